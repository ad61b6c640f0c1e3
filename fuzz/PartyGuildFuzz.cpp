// libFuzzer target for the party and guild clients: the input is a
// sequence of steps, each a message of one of their receive rows (fields
// taken from the input at their wire widths, strings of any length up to
// their field, sometimes without a terminator), a call of the character
// client's entry points, or a request of the windows (the steps are
// Game/Party/PartyFuzzStepsTestUtil.h's, which the party windows' target
// shares). After every step the derived member list and both its indexes
// must equal a rebuild from the party records, and every request that goes
// out must have its row's size.
// After each input both contexts are freed, so memory stays bounded by the
// input's length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/Rtl/Prop.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyFuzzStepsTestUtil.h"

namespace {

void Tap(const void* msg, unsigned bytes) {
    if (!PartyFuzzRequestHasRowSize(msg, bytes))
        __builtin_trap();
}

bool Setup() {
    GcGameSetSendTap(Tap);
    FrameRootCreate();
    return true;
}

// The member list of a party against a rebuild from its records.
void CheckMembers(uint32_t party) {
    std::vector<PartyMemberEntry> want;
    auto add = [&](uint32_t kind, uint32_t id) { want.push_back({uint32_t(want.size()), kind, id}); };
    for (uint32_t i = 0; const PartyPlayerEntry* p = PartyCliGetPlayer(party, i); ++i) {
        add(PARTY_MEMBER_PLAYER, p->playerId);
        for (uint32_t h = 0; const PartyHeroEntry* hero = PartyCliGetHero(party, h); ++h)
            if (hero->ownerPlayerId == p->playerId)
                add(PARTY_MEMBER_AGENT, hero->agentId);
    }
    for (uint32_t i = 0; const PartyHenchmanEntry* h = PartyCliGetHenchman(party, i); ++i)
        add(PARTY_MEMBER_AGENT, h->agentId);
    for (uint32_t i = 0; const uint32_t* m = PartyCliGetMinion(party, i); ++i)
        add(PARTY_MEMBER_AGENT, *m);
    if (PartyCliGetMemberCount(party) != want.size())
        __builtin_trap();
    for (const PartyMemberEntry& w : want) {
        const PartyMemberEntry* got = PartyCliGetMember(party, w.position);
        if (!got || got->kind != w.kind || got->id != w.id)
            __builtin_trap();
        const PartyMemberEntry* found = w.kind == PARTY_MEMBER_PLAYER ? PartyCliFindMemberByPlayer(party, w.id)
                                                                       : PartyCliFindMemberByAgent(party, w.id);
        if (!found || found->kind != w.kind || found->id != w.id)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    const std::vector<const MsgRecvDef*>& rows = PartyFuzzRecvRows();
    PartyFuzzInput in{data, data + size};
    while (!in.Empty()) {
        const uint32_t step = in.Byte();
        if (step < rows.size())
            PartyFuzzMessage(rows[step], in);
        else if (!PartyFuzzCall(step - uint32_t(rows.size()), in))
            __builtin_trap();
        for (uint32_t party = 0; party < 8; ++party)
            CheckMembers(party);
        TextRecycleBuffers();
    }
    PartyCliContextDestroy(PropGet(PROP_SLOT_PARTY));
    PropSet(PROP_SLOT_PARTY, 0);
    GuildCliContextDestroy(PropGet(PROP_SLOT_GUILD));
    PropSet(PROP_SLOT_GUILD, 0);
    return 0;
}
