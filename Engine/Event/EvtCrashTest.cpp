/*
 * Checks the crash section's text by calling the writer directly on a default context with a few
 * fields filled in, so no crash or registered section is involved.
 */
#include "Engine/Event/EvtCrash.h"

#include "Engine/Event/EvtContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EvtCrash, GameContextGivesMapFlagsAndTimeSinceCreation) {
    struct Case {
        uint32_t mapId, flags, creationTime, time;
        const char* text;
    };
    // In the second case 3725999 - 1000 leaves 3724999 ms, truncated to 3724 s: 1 h, 2 min, 4 s.
    // Hours widen past two digits instead of rolling into days.
    const Case kCases[] = {
        {0, 0, 0, 0, "MapId: 0\r\nFlags: 0x0\r\nElapsedTime: 00:00:00\r\n"},
        {7, 0x41, 1000, 3725999, "MapId: 7\r\nFlags: 0x41\r\nElapsedTime: 01:02:04\r\n"},
        // The millisecond clock wraps between creation and the last run.
        {4294967295u, 0x1241, 4294967000u, 704, "MapId: 4294967295\r\nFlags: 0x1241\r\nElapsedTime: 00:00:01\r\n"},
        {3, 1, 0, 100u * 3600 * 1000, "MapId: 3\r\nFlags: 0x1\r\nElapsedTime: 100:00:00\r\n"},
    };
    for (const Case& c : kCases) {
        EventContext context;
        context.mapId = c.mapId;
        context.flags = c.flags;
        context.creationTime = c.creationTime;
        context.time = c.time;
        char buffer[128];
        const size_t written = EvtWriteGameContext(&context, buffer, sizeof(buffer));
        EXPECT_EQ(std::string(buffer, written), c.text);
        EXPECT_EQ(buffer[written], 0);
    }
}

TEST(EvtCrash, ShortBufferIsFilledAndTerminated) {
    EventContext context;
    context.mapId = 12345;
    char buffer[10];
    const size_t written = EvtWriteGameContext(&context, buffer, sizeof(buffer));
    // Ten bytes hold nine characters and the terminator, which cuts 12345 after two digits.
    EXPECT_EQ(written, 9u);
    EXPECT_EQ(std::string(buffer), "MapId: 12");
    EXPECT_EQ(EvtWriteGameContext(nullptr, buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(buffer[0], 0);
}

}  // namespace
