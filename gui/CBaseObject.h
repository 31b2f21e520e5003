// Reference counting of every kit object (views, bitmaps, fonts, contexts).
#pragma once

#include <atomic>

class CBaseObject {
public:
    CBaseObject();
    CBaseObject(const CBaseObject&);
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject();

    // A new object holds one reference; forget() drops one and deletes the
    // object with its last. Most objects live on one user-interface thread,
    // but the kit's shared ones (the stock fonts) are counted by the
    // editors of every instance in the process, each on its own thread, so
    // the count is atomic.
    virtual void remember() { nbReference.fetch_add(1, std::memory_order_relaxed); }
    virtual void forget();
    long getNbReference() const { return nbReference.load(std::memory_order_relaxed); }

    // Number of kit objects alive in the process; tests compare it before
    // and after a scenario to find leaks.
    static long getLiveObjectCount();

private:
    std::atomic<long> nbReference{1};
};
