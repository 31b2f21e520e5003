// What the editor tests of every edition check once a knob has been dragged
// and the editor closed: the host saw the drag as automation of that one
// parameter, moved up from where it was, and the parameter holds the last
// value sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "PluginHost.h"

inline void expectDragAutomated(PluginHost& host, int32_t id)
{
    const HostState seen = host.snapshotState();
    ASSERT_FALSE(seen.automation.empty());
    for (const AutomationRecord& r : seen.automation)
        EXPECT_EQ(r.index, id);
    EXPECT_GT(seen.automation.back().value, 0.1f);
    EXPECT_FLOAT_EQ(host.getParameter(id), seen.automation.back().value);
}
