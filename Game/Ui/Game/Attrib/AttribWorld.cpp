// The attribute list's table over the character and mission clients (see
// AttribWorld.h).
#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/GmAgentDoll.h"

namespace {

// Supplies the table of functions through which the attribute windows read and change the
// character. By default its entries call the character and mission clients, with small adapters
// that turn null results and bad indices into false, 0 or empty strings. AttribWorldSet can put
// another table in its place, and AttribWorldGet picks the current one at each call.
constexpr uint32_t kFactionWorld = 2;
// The appearance value that picks the long form of a tier's name.
constexpr uint32_t kAppearanceTitleForm = 6;

void EnumAttribs(uint32_t agent, std::vector<CharAttribEntry>* out) {
    // Cleared first, so a reused vector holds just this agent's entries, and an agent without any
    // leaves it empty.
    out->clear();
    unsigned cursor = 0;
    while (const CharAttribEntry* entry = CharCliAttribEnum(agent, &cursor))
        out->push_back(*entry);
}

bool GetAttrib(uint32_t agent, uint32_t attrib, CharAttribEntry* out) {
    // An id past the attribute table does not reach the client. On failure the caller's entry
    // stays as it was.
    const CharAttribEntry* entry = attrib < CHAR_ATTRIBS ? CharCliAttribGetEntry(agent, attrib) : nullptr;
    if (!entry)
        return false;
    *out = *entry;
    return true;
}

bool GetTitle(uint32_t index, AttribTitle* out) {
    const CharTitle* t = CharCliGetTitle(index);
    if (!t)
        return false;
    // Copies values 0 to 5 and 7, passing over 6. The last member starts at 0 and stays so when
    // the tier has no text.
    const uint32_t* v = t->values;
    *out = AttribTitle{v[0], v[1], v[2], v[3], v[4], v[5], v[7], 0};
    if (const CharTitleText* tier = CharCliTitleTextGet(out->tier))
        out->tierMax = tier->max;
    return true;
}

// The entries are matched to the members of AttribWorld by position, so both must keep the same
// order.
const AttribWorld kClients = {
    EnumAttribs,
    GetAttrib,
    CharCliAttribGetPointsAvail,
    [] { return MissionCliGetMap() == 0; },
    [] { return MissionCliTestGameFlag() != 0; },
    MissionCliGetMapFlags,
    // A change the character client refuses (no points, the maximum,
    // nothing raised) does nothing and shows nothing.
    [](uint32_t agent, uint32_t attrib) { CharCliAttribLower(agent, attrib); },
    [](uint32_t agent, uint32_t attrib) { CharCliAttribRaise(agent, attrib); },
    [] { return GmAgentDollDefaultWorld().controlledAgent(); },
    [] { return static_cast<const char16_t*>(CharCliPlayerGetName(MissionCliGetPlayerId())); },
    [](uint32_t agent, uint32_t* primary, uint32_t* secondary) {
        *primary = CharCliAgentGetPrimaryProfession(agent);
        *secondary = CharCliAgentGetSecondaryProfession(agent);
    },
    CharCliGetStat,
    CharCliGetLevelRange,
    CharCliGetSheetValue,
    [] {
        const uint32_t mission = MissionCliGetMission();
        // The range check guards the lookup, and a mission outside it counts as not being in the
        // faction world.
        const ConstMissionData* data = mission < MISSIONS ? ConstMissionGetClientData(mission) : nullptr;
        return data && data->world == kFactionWorld;
    },
    [] {
        const char16_t* name = CharCliGetContextHead();
        // A string cannot be built from a null pointer, so a missing name becomes an empty one.
        return std::u16string(name ? name : u"");
    },
    [](uint32_t index) {
        const CharAcctName* account = CharCliGetAccountNameData();
        return account && index < CHAR_ACCT_VALUES ? account->values[index] : 0u;
    },
    [] {
        std::vector<uint32_t> titles;
        uint32_t cursor = 0;
        // The enumeration ends at 0xffffffff and not at 0, so index 0 is listed like the others.
        for (uint32_t i; (i = CharCliTitleEnum(&cursor)) != 0xffffffffu;)
            titles.push_back(i);
        return titles;
    },
    GetTitle,
    [](uint32_t index) { return std::u16string(CharCliTitleGetName(index)); },
    [](uint32_t index) { return std::u16string(CharCliTitleGetDescription(index)); },
    [](uint32_t tier, bool longForm) {
        // A tier without text gives an empty string before the formatter is called.
        if (!CharCliTitleTextGet(tier))
            return std::u16string();
        return std::u16string(
            CharCliTitleTextFormat(tier, CharCliAppearanceGet(kAppearanceTitleForm, 0) != 0, longForm));
    },
    [] { return CharCliPlayerGetValue(MissionCliGetPlayerId()); },
    CharCliTitleDisplay,
    CharCliTitleHide,
};

const AttribWorld* s_world = nullptr;

}  // namespace

const AttribWorld& AttribWorldGet() {
    return s_world ? *s_world : kClients;
}

// Keeps the pointer without copying the table, which must therefore outlive its use. Null brings
// the clients back.
void AttribWorldSet(const AttribWorld* world) {
    s_world = world;
}
