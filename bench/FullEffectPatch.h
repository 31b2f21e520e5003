// The benchmarks' patch: the start values with a pluck, a sustained horn,
// the output levels up and every effect on (body EQ with its wobble,
// reverb, chorus and the output section), set on anything with
// setParameter(id, value): the plug-in itself or a host driving it.
#pragma once

#include <utility>

#include "ParamId.h"
#include "ParamTable.h"

template <typename Target>
void setFullEffectPatch(Target& target)
{
    for (int id = 0; id < ParamIds::kHostCount; id++)
        if (paramHasDefault(id))
            target.setParameter(id, paramDefault(id));
    using namespace ParamIds;
    static const std::pair<int, float> patch[] = {
        {kPluckSymm, 0.5f}, {kPluckWidth, 0.3f}, {kPluckFloor, 0.3f}, {kPluckGain, 0.8f}, {kStringGain, 0.7f},
        {kMasterGain, 0.8f}, {kEqOn, 1.f}, {kFxOn, 1.f}, {kFxAb, 1.f}, {kOutputEqOn, 1.f}, {kEqAb, 0.5f},
        {kEnvR, 0.5f}, {kEnvS, 1.f}, {kPoly, 1.f}, {kLipsPe, 1.f}, {kLipsResonance, 0.5f}, {kLipsBr, 0.5f},
        {kHornBr, 0.5f}, {kNoiseHorn, 0.3f}};
    for (auto [id, v] : patch)
        target.setParameter(id, v);
}
