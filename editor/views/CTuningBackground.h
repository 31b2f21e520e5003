// The picture behind the tuning bars, shown with them.
#pragma once

#include "PlainPanel.h"

class CTuningBackground : public PlainPanel {
public:
    using PlainPanel::PlainPanel;

    CLASS_METHODS(CTuningBackground, PlainPanel)
};
