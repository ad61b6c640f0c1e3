// The list of games that can be observed, and the three tables of named
// server settings.
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"

namespace {

// The name as 8-bit text, at most 127 characters; units above 0xff become '?'.
std::string Narrow(const char16_t name[]) {
    std::string out;
    for (size_t i = 0; name[i] && out.size() < MISSION_SETTING_NAME_MAX; ++i)
        out += name[i] < 0x100 ? char(name[i]) : '?';
    return out;
}

// Cuts a lookup name at the same length as Narrow cuts a stored one. A name of 130 characters is
// stored under its first 127 and is still found by its full text. Names that differ only after
// that point share one entry. Null becomes the empty name.
std::string Bounded(const char name[]) {
    std::string out(name ? name : "");
    if (out.size() > MISSION_SETTING_NAME_MAX)
        out.resize(MISSION_SETTING_NAME_MAX);
    return out;
}

template <class Table, class Value>
void Store(Table& table, const std::string& name, const Value& value) {
    // The name is looked up before the limit is checked, so a full table still accepts new values
    // for names it holds and refuses only new names.
    auto it = table.find(name);
    if (it != table.end()) {
        it->second = value;
        return;
    }
    if (table.size() >= MISSION_SETTINGS_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: more than %u server settings; \"%s\" is dropped", MISSION_SETTINGS_MAX,
                 name.c_str());
        return;
    }
    table.emplace(name, value);
}

}  // namespace

// Adds a game to the pending list, which readers do not see until MissionObserveCommit. There must
// be a non-null name for each team counted, up to MISSION_OBSERVE_TEAMS.
void MissionObserveAdd(const MissionObserveData& data, const char16_t* const names[]) {
    MissionStores& s = MissionCtx().stores;
    if (s.observePending.size() >= MISSION_OBSERVE_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: more than %u observable games pending; dropped", MISSION_OBSERVE_MAX);
        return;
    }
    auto game = std::make_unique<MissionObserveGame>();
    game->key = data.gameKey;
    game->data = data;
    // The names share one buffer that can move while it grows, so only offsets are noted here and
    // the pointers are set after the last append. "Red" and "Blue" get offsets 0 and 4, each name
    // ending in its own zero.
    size_t offsets[MISSION_OBSERVE_TEAMS] = {};
    for (uint32_t t = 0; t < data.teamCount && t < MISSION_OBSERVE_TEAMS; ++t) {
        offsets[t] = game->names.size();
        game->names += names[t];
        game->names += u'\0';
    }
    for (uint32_t t = 0; t < MISSION_OBSERVE_TEAMS; ++t) {
        if (t < data.teamCount)
            game->data.teams[t].name = game->names.c_str() + offsets[t];
        else
            game->data.teams[t] = MissionObserveTeam{};
    }
    s.observePending.push_back(std::move(game));
}

// Replaces the visible list with the pending one. The old games are destroyed, so pointers from
// the get and find calls, and the names in them, end here. An empty pending list empties the
// visible one and is announced as well.
void MissionObserveCommit() {
    MissionStores& s = MissionCtx().stores;
    s.observed.clear();
    s.observedByKey.clear();
    for (std::unique_ptr<MissionObserveGame>& game : s.observePending) {
        // The raw pointer is taken before the move, which leaves game null. The object itself
        // stays where it is, so the pointer holds. If a key comes twice, the lookup finds the
        // later game while the index list has both.
        s.observedByKey[game->key] = game.get();
        s.observed.push_back(std::move(game));
    }
    s.observePending.clear();
    MissionBroadcast(MISSION_MSG_OBSERVE_READY, nullptr);
}

uint32_t MissionCliGetObserveCount() {
    return uint32_t(MissionCtx().stores.observed.size());
}

const MissionObserveData* MissionCliGetObserveGame(uint32_t index) {
    const MissionStores& s = MissionCtx().stores;
    return index < s.observed.size() ? &s.observed[index]->data : nullptr;
}

const MissionObserveData* MissionCliFindObserveGame(uint32_t gameKey) {
    const MissionStores& s = MissionCtx().stores;
    auto it = s.observedByKey.find(gameKey);
    return it == s.observedByKey.end() ? nullptr : &it->second->data;
}

void MissionCliRequestObserveList() {
    MissionStores& s = MissionCtx().stores;
    const uint32_t now = MissionSys().nowMs();
    // A time of 0 means never asked, which is why a clock reading of 0 is stored as 1 below. The
    // unsigned difference stays right when the clock wraps: from 0xfffffff0 to 0x10 is 32 ms.
    // Within the window the list at hand is announced again without asking the server.
    if (s.observeListTime && now - s.observeListTime < MISSION_OBSERVE_FRESH_MS) {
        MissionBroadcast(MISSION_MSG_OBSERVE_READY, nullptr);
        return;
    }
    const uint32_t msg = MISSION_CLI_OBSERVE_LIST;
    MissionSend(&msg, 4);
    s.observeListTime = now ? now : 1;
}

bool MissionCliObserveGame(uint32_t gameKey) {
    // Only committed games count; one still pending is refused.
    if (!MissionCliFindObserveGame(gameKey)) {
        LogWrite(LOG_ERROR, "MissionCli: game %u is not in the observable list; not asked for", gameKey);
        return false;
    }
    const uint32_t msg[2] = {MISSION_CLI_OBSERVE, gameKey};
    return MissionSend(msg, sizeof(msg));
}

void MissionSettingSetNumber(unsigned table, const char16_t name[], uint32_t value) {
    MissionStores& s = MissionCtx().stores;
    // Table 0 is numbersA and any other value selects numbersB.
    Store(table ? s.numbersB : s.numbersA, Narrow(name), value);
}

void MissionSettingSetText(const char16_t name[], const char16_t text[]) {
    std::u16string value(text);
    // Leaves room for the terminator within MISSION_SETTING_TEXT_CHARS units.
    if (value.size() > MISSION_SETTING_TEXT_CHARS - 1)
        value.resize(MISSION_SETTING_TEXT_CHARS - 1);
    Store(MissionCtx().stores.texts, Narrow(name), value);
}

uint32_t MissionCliFindName(const char name[], uint32_t defaultValue) {
    const auto& table = MissionCtx().stores.numbersB;
    auto it = table.find(Bounded(name));
    return it == table.end() ? defaultValue : it->second;
}

// Turns the number into 0 or 1: a stored 5 gives 1, and a stored 0 gives 0 even when the default
// is set. The default counts only for a missing name.
uint32_t MissionCliIsNameSet(const char name[], uint32_t defaultFlag) {
    return MissionCliFindName(name, defaultFlag ? 1 : 0) ? 1 : 0;
}

// On a miss the caller's value is left as it was.
bool MissionCliFindNumberA(const char name[], uint32_t* value) {
    const auto& table = MissionCtx().stores.numbersA;
    auto it = table.find(Bounded(name));
    if (it == table.end())
        return false;
    *value = it->second;
    return true;
}

// The text belongs to the table and holds until its entry is changed or removed.
const char16_t* MissionCliFindText(const char name[]) {
    const auto& table = MissionCtx().stores.texts;
    auto it = table.find(Bounded(name));
    return it == table.end() ? nullptr : it->second.c_str();
}

// The named settings are not touched here. Clearing the request time lets the next list request go
// out at once.
void MissionStoresReset(MissionStores& s) {
    s.clock.reset();
    s.feats.clear();
    for (std::unique_ptr<MissionBar>& bar : s.bars)
        bar.reset();
    s.observed.clear();
    s.observedByKey.clear();
    s.observePending.clear();
    s.observeListTime = 0;
}
