// Tempo sync of the LFOs: the sync index trunc(5 v + 0.5) from 1 to 5
// selects the division of the beat ("1/8", "1/8T", "1/16", "1/16T",
// "1/32"); any other index means no tempo-sync update (divisor 0).
#pragma once

inline int lfoSyncDivisor(int syncIndex)
{
    static const int kDivisors[5] = {2, 3, 4, 6, 8};
    return (syncIndex >= 1 && syncIndex <= 5) ? kDivisors[syncIndex - 1] : 0;
}
