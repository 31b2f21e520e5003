// The benchmarks' patch: the start values with a pluck, a sustained horn,
// the output levels up and every effect on (body EQ with its wobble,
// reverb, chorus and the output section), set on anything with
// setParameter(id, value): the plug-in itself or a host driving it.
#pragma once

#include <utility>

#include "ParamTable.h"

template <typename Target>
void setFullEffectPatch(Target& target)
{
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            target.setParameter(id, paramDefault(id));
    static const std::pair<int, float> patch[] = {{7, 0.5f},  {8, 0.3f},  {9, 0.3f}, {10, 0.8f}, {33, 0.7f},
                                                  {59, 0.8f}, {53, 1.f},  {57, 1.f}, {87, 1.f},  {177, 1.f},
                                                  {86, 0.5f}, {50, 0.5f}, {49, 1.f}, {58, 1.f},
                                                  {20, 1.f},  {19, 0.5f}, {21, 0.5f}, {37, 0.5f}, {16, 0.3f}};
    for (auto [id, v] : patch)
        target.setParameter(id, v);
}
