// Test fixtures of the party and guild clients.
#include "Game/Party/PartyTestUtil.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyProto.h"

namespace {

// Tap takes no fixture argument, so SetUp leaves the running fixture and its byte list here; both
// are valid only between SetUp and TearDown.
PartyGuildTest* s_current = nullptr;
std::vector<std::vector<uint8_t>>* s_out = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* b = static_cast<const uint8_t*>(msg);
    s_out->emplace_back(b, b + bytes);
    // The character fixture's view of the same message, as words.
    std::vector<uint32_t> words(bytes / 4);
    // Only whole words are copied: a 10-byte message gives two words here, while the byte copy
    // above keeps all ten.
    memcpy(words.data(), msg, words.size() * 4);
    s_current->sent.push_back(words);
}

}  // namespace

// Each slot is zeroed after its context is destroyed, so no later PropGet returns the freed
// pointer.
void PartyTestFreeContexts() {
    PartyCliContextDestroy(PropGet(PROP_SLOT_PARTY));
    PropSet(PROP_SLOT_PARTY, 0);
    GuildCliContextDestroy(PropGet(PROP_SLOT_GUILD));
    PropSet(PROP_SLOT_GUILD, 0);
}

void PartyGuildTest::SetUp() {
    CharModTest::SetUp();
    s_current = this;
    s_out = &out;
    // Installed after both pointers are set, because Tap dereferences them without a check.
    GcGameSetSendTap(Tap);
    m_log = LogQueueCreate(0);
    PartyCliSetWorld(PartyCliWorld{});
    GuildCliSetWorld(GuildCliWorld{});
    PartyTestFreeContexts();
}

void PartyGuildTest::TearDown() {
    PartyTestFreeContexts();
    PartyCliSetWorld(PartyCliWorld{});
    GuildCliSetWorld(GuildCliWorld{});
    // The tap is removed before s_out and s_current are cleared, so no send can reach Tap with
    // null pointers.
    GcGameSetSendTap(nullptr);
    LogQueueDestroy(m_log);
    s_out = nullptr;
    s_current = nullptr;
    CharModTest::TearDown();
}

// Drains the whole queue: lines of other severities are consumed and dropped too, so a second call
// sees only newer lines.
std::vector<std::u16string> PartyGuildTest::Errors() {
    std::vector<std::u16string> lines;
    unsigned severity;
    while (const char16_t* text = LogQueueGet(m_log, &severity))
        if (severity == LOG_ERROR)
            lines.emplace_back(text);
    return lines;
}

TestCharMsg PartyTestMsg(uint32_t id) {
    // Party rows are searched first; the guild table is consulted only when they have no such id.
    const MsgRecvDef* row = PartyProtoRecvRow(id);
    if (!row)
        row = GuildProtoRecvRow(id);
    ASSERTMSG(row, "a party or guild receive row");
    return TestCharMsg(row);
}

void PartyTestSend(uint32_t id, std::initializer_list<uint32_t> values) {
    TestCharMsg msg = PartyTestMsg(id);
    for (uint32_t v : values)
        msg.U(v);
    msg.Send();
}

void PartyTestDescribe(uint32_t party, const std::vector<uint32_t>& players, const std::vector<PartyTestHero>& heroes,
                       const std::vector<uint32_t>& henchmen) {
    PartyTestSend(0x1d1, {party});
    for (uint32_t p : players)
        PartyTestSend(0x1ca, {party, p, 0});
    for (const PartyTestHero& h : heroes)
        PartyTestSend(0x1c1, {party, h.owner, h.agent, h.heroId, 0});
    // Built by hand because this row has a string field and PartyTestSend writes integers only.
    for (uint32_t h : henchmen)
        PartyTestMsg(0x1be).U(party).U(h).S(u"Henchman").U(1).U(2).Send();
    PartyTestSend(0x1d2, {party});
}
