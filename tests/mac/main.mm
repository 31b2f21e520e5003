// The main of the Mac edition's editor tests: in a scratch user domain
// (GnustepScratch.h), with the plug-in's bundle laid out on disk and
// opened, as a Cocoa host has it before it loads the plug-in.
#include "MacEditionBundle.h"
#include "support/CocoaTestMain.h"
#include "support/GnustepScratch.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const int parent = gnustepScratch::runInScratchDomain(argv);
    if (parent >= 0)
        return parent;
    return runWithSharedApplication(argc, argv, [] {
        std::string error;
        const bool opened = openMacEditionBundle(gnustepScratch::folder(), &error);
        if (!opened)
            fprintf(stderr, "%s\n", error.c_str());
        return opened;
    });
}
