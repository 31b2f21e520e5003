// The lane stages for processors with AVX2, chosen at run time. Only this
// file's own functions carry the instruction set; no multiply-add is
// contracted (the build's floating-point flags), so the bits are those of
// the SSE2 stages.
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

#if defined(__x86_64__) || defined(__i386__)
#define LANE_TARGET __attribute__((target("avx2")))
#else
#define LANE_TARGET
#endif
#define LANE_ENTRY(name) name##Avx2
#define LANE_HALF_WIDTH 0
#include "VoiceLaneStages.inc"
