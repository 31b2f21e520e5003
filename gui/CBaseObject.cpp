/*
 * Keeps a process-wide count of living objects and deletes each one when its last reference is
 * dropped.
 */
#include "CBaseObject.h"

#include <atomic>

namespace {
std::atomic<long> g_liveObjects{0};
}

CBaseObject::CBaseObject() { ++g_liveObjects; }

// The copy starts with one reference of its own; the source's count is not taken over.
CBaseObject::CBaseObject(const CBaseObject&) { ++g_liveObjects; }

CBaseObject::~CBaseObject() { --g_liveObjects; }

void CBaseObject::forget()
{
    if (nbReference > 0 && --nbReference == 0)
        delete this;
}

long CBaseObject::getLiveObjectCount() { return g_liveObjects.load(); }
