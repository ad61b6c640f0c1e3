// The modules of protocol 0 register their rows without overlap, each within
// its owner's id ranges, and together fill the channel's tables.
#include "Game/Proto/GameProto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Net/Msg/MsgDef.h"

namespace {

// Where each module may have ids.
struct Owner {
    const char* module;
    std::vector<std::pair<uint32_t, uint32_t>> sends, recvs;
};

bool InRanges(uint32_t id, const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    for (const auto& [low, high] : ranges)
        if (id >= low && id <= high)
            return true;
    return false;
}

TEST(GameProto, ModulesRegisterInTheirOwnersRangesWithoutOverlap) {
    // The connection's own two modules come first, then the list's.
    const std::vector<Owner> owners = {
        {"connection control", {{0x08, 0x09}}, {{0x0a, 0x0e}}},
        {"client information", {{0x0a, 0x0b}}, {}},
        {"account", {}, {{0x0f, 0x1d}}},
        {"character", {{0x0e, 0x2c}, {0x2e, 0x62}, {0xc0, 0xc1}}, {{0x30, 0x4d}, {0x4f, 0x53}, {0x55, 0x7d}, {0x7f, 0xfc}}},
        {"chat", {{0x64, 0x64}}, {{0x105, 0x105}}},
        {"cinematic", {{0x63, 0x63}}, {{0xfd, 0x104}}},
        {"party", {{0x98, 0xb2}}, {{0x1b1, 0x1e4}}},
        {"gadget", {}, {{0x106, 0x114}}},
        {"mission", {{0x88, 0x96}}, {{0x16d, 0x17a}, {0x17c, 0x1b0}}},
        {"item", {{0x65, 0x75}, {0x77, 0x87}}, {{0x134, 0x148}, {0x14a, 0x16c}}},
        {"trade", {{0x00, 0x07}}, {{0x00, 0x09}}},
        {"guild", {{0xb3, 0xbf}}, {{0x115, 0x133}}},
        {"agent", {{0x0c, 0x0d}}, {{0x1e, 0x2f}}},
    };
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    ASSERT_EQ(modules.size(), owners.size());

    std::vector<int> sendOwner(0x1000, -1), recvOwner(0x1000, -1);
    unsigned sends = 0, recvs = 0, sendSlots = 0, recvSlots = 0;
    for (size_t m = 0; m < modules.size(); ++m) {
        EXPECT_STREQ(modules[m]->name, owners[m].module);
        for (unsigned r = 0; r < modules[m]->sendCount; ++r) {
            const uint32_t id = modules[m]->sends[r].def[0];
            ASSERT_LT(id, sendOwner.size());
            EXPECT_TRUE(InRanges(id, owners[m].sends)) << modules[m]->name << " sends 0x" << std::hex << id;
            EXPECT_EQ(sendOwner[id], -1) << "send 0x" << std::hex << id << " listed twice";
            sendOwner[id] = int(m);
            ++sends;
            sendSlots = std::max(sendSlots, id + 1);
        }
        for (unsigned r = 0; r < modules[m]->recvCount; ++r) {
            const uint32_t id = modules[m]->recvs[r].def[0];
            ASSERT_LT(id, recvOwner.size());
            EXPECT_TRUE(InRanges(id, owners[m].recvs)) << modules[m]->name << " receives 0x" << std::hex << id;
            EXPECT_EQ(recvOwner[id], -1) << "receive 0x" << std::hex << id << " listed twice";
            recvOwner[id] = int(m);
            ++recvs;
            recvSlots = std::max(recvSlots, id + 1);
        }
    }

    // Registered together: the tables end at the highest ids and hold every row.
    GcProtoRegister(modules.data(), unsigned(modules.size()));
    unsigned maxRecv;
    MsgChannel* channel = MsgChannelAcquire(GC_PROTOCOL_GAME, nullptr, &maxRecv);
    ASSERT_TRUE(channel);
    EXPECT_EQ(MsgChannelSendSlots(channel), sendSlots);
    EXPECT_EQ(MsgChannelRecvSlots(channel), recvSlots);
    unsigned registeredSends = 0, registeredRecvs = 0;
    for (unsigned id = 0; id < sendSlots; ++id)
        if (sendOwner[id] >= 0)
            registeredSends += MsgChannelGetSendDef(channel, id)->def[0] == id;
    for (unsigned id = 0; id < recvSlots; ++id) {
        registeredRecvs += recvOwner[id] >= 0;
        EXPECT_EQ(MsgChannelGetRecvDef(channel, id) != nullptr, recvOwner[id] >= 0) << std::hex << id;
    }
    EXPECT_EQ(registeredSends, sends);
    EXPECT_EQ(registeredRecvs, recvs);
    MsgChannelRelease(channel);
    MsgChannelUnregister(GC_PROTOCOL_GAME, nullptr);
}

}  // namespace
