// The lane stages for every x86-64 processor (SSE2) and any other target
// the compiler builds for: the vector types lowered as the target allows.
// Vectors are passed by value only to helpers that are always inlined, so
// their calling convention does not matter.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include <cstdint>

#include "VoiceLaneState.h"
#include "Wavetables.h"
#include "readAt.h"

#define LANE_TARGET
#define LANE_ENTRY(name) name##Sse2
#define LANE_HALF_WIDTH 1
#include "VoiceLaneStages.inc"
