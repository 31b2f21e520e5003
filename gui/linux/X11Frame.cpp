#include "CPlatformFrame.h"

CPlatformFrame* CPlatformFrame::create(CFrame*, void*, const CRect&) { return nullptr; }
