// The system body the Mac build's Platform operations run on.
#include "CocoaSystem.h"

#ifndef TESSARINE_BUNDLE_IDENTIFIER
#error "TESSARINE_BUNDLE_IDENTIFIER: the plug-in bundle's identifier, a build setting"
#endif

MacSystem& cocoaSystem()
{
    static CocoaSystem instance(TESSARINE_BUNDLE_IDENTIFIER);
    return instance;
}
