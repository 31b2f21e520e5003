// The main of the widget kit's tests on its Cocoa backend.
#include "support/CocoaTestMain.h"

int main(int argc, char** argv) { return runWithSharedApplication(argc, argv); }
