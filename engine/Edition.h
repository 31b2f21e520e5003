// The three editions of the plug-in are built from the same sources and
// differ only here, chosen at build time with TESSARINE_EDITION:
//   1  the Audio Unit edition's plug-in (also the Linux plug-in): two
//      outputs, keeps the current program across suspend and resume;
//   2  the VST edition: two outputs, reloads program 0 on every resume;
//   3  the second VST edition: a third output with the mono sum, keeps the
//      current program.
#pragma once

#ifndef TESSARINE_EDITION
#define TESSARINE_EDITION 1
#endif

namespace Edition {
constexpr int kId = TESSARINE_EDITION;
constexpr bool kThirdOutput = kId == 3;
constexpr int kOutputs = kThirdOutput ? 3 : 2;
constexpr bool kReloadProgramOnResume = kId == 2;
} // namespace Edition
