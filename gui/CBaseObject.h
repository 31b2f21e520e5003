// Reference counting of every kit object (views, bitmaps, fonts, contexts).
#pragma once

class CBaseObject {
public:
    CBaseObject();
    CBaseObject(const CBaseObject&);
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject();

    // A new object holds one reference; forget() drops one and deletes the
    // object with its last. The count is not atomic: objects live on the
    // user-interface thread.
    virtual void remember() { ++nbReference; }
    virtual void forget();
    long getNbReference() const { return nbReference; }

    // Number of kit objects alive in the process; tests compare it before
    // and after a scenario to find leaks.
    static long getLiveObjectCount();

private:
    long nbReference = 1;
};
