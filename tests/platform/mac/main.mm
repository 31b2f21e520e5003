// The main of the Cocoa body's tests: they run in a scratch user domain
// (GnustepScratch.h).
#include "support/CocoaTestMain.h"
#include "support/GnustepScratch.h"

int main(int argc, char** argv)
{
    const int parent = gnustepScratch::runInScratchDomain(argv);
    return parent >= 0 ? parent : runWithSharedApplication(argc, argv);
}
