/*
 * Counts references and live objects atomically, and deletes an object with its last reference.
 */
#include "CBaseObject.h"

#include <atomic>

namespace {
std::atomic<long> g_liveObjects{0};
}

CBaseObject::CBaseObject() { ++g_liveObjects; }

CBaseObject::CBaseObject(const CBaseObject&) { ++g_liveObjects; }

CBaseObject::~CBaseObject() { --g_liveObjects; }

void CBaseObject::forget()
{
    // Never below zero: a count already at zero stays there.
    long count = nbReference.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so of two threads dropping from 2, only the one that
    // exchanges 1 for 0 deletes.
    while (count > 0)
        if (nbReference.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
            if (count == 1)
                delete this;
            return;
        }
}

long CBaseObject::getLiveObjectCount() { return g_liveObjects.load(); }
