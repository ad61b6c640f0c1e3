// The attribute windows' fake clients (see AttribTestUtil.h).
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"

#include "Game/Char/CharProf.h"

namespace {

// Answers the AttribWorld calls from the public fields of whichever AttribFakeWorld is alive, and
// writes the windows' requests down as strings without acting on them. The constructor publishes
// the object through s_fake and installs the table, and the destructor takes both away again. The
// table's lambdas capture nothing and reach the fields through F(), so one fake can serve at a
// time and two lifetimes must not overlap.
AttribFakeWorld* s_fake = nullptr;

// Valid only while an AttribFakeWorld is alive; outside that time s_fake is null.
AttribFakeWorld& F() {
    return *s_fake;
}

// The entries are matched to AttribWorld's members by position. Neighbours with the same
// signature, such as lower and raise, would trade places without a compile error if reordered.
const AttribWorld kFakeWorld = {
    [](uint32_t agent, std::vector<CharAttribEntry>* out) {
        const auto it = F().attribs.find(agent);
        *out = it == F().attribs.end() ? std::vector<CharAttribEntry>{} : it->second;
    },
    [](uint32_t agent, uint32_t attrib, CharAttribEntry* out) {
        const auto it = F().attribs.find(agent);
        if (it == F().attribs.end())
            return false;
        // The first entry with the id wins. When none matches, out keeps what the caller put
        // there.
        for (const CharAttribEntry& e : it->second)
            if (e.attrib == attrib) {
                *out = e;
                return true;
            }
        return false;
    },
    [](uint32_t agent) {
        // Looks up with find, since operator[] would add an entry for every agent asked about.
        const auto it = F().points.find(agent);
        return it == F().points.end() ? 0 : it->second;
    },
    [] { return F().outpost; },
    [] { return F().gameFlag; },
    [] { return F().mapFlags; },
    [](uint32_t agent, uint32_t attrib) {
        // Agent first, then attribute. Levels and points stay as they were; a test that wants an
        // effect changes the fields itself.
        F().requests.push_back("lower " + std::to_string(agent) + " " + std::to_string(attrib));
    },
    [](uint32_t agent, uint32_t attrib) {
        F().requests.push_back("raise " + std::to_string(agent) + " " + std::to_string(attrib));
    },
    [] { return F().controlledAgent; },
    [] { return F().playerName.empty() ? nullptr : F().playerName.c_str(); },
    [](uint32_t agent, uint32_t* primary, uint32_t* secondary) {
        const auto it = F().professions.find(agent);
        *primary = it == F().professions.end() ? CHAR_PROFESSION_NONE : it->second.first;
        *secondary = it == F().professions.end() ? 0 : it->second.second;
    },
    [](uint32_t index) {
        const auto it = F().stats.find(index);
        return it == F().stats.end() ? 0u : it->second;
    },
    [](uint32_t, uint64_t* start, uint64_t* next) {
        *start = F().stepStart;
        *next = F().stepNext;
    },
    [](uint32_t index) {
        const auto it = F().factionMax.find(index);
        return it == F().factionMax.end() ? 0u : it->second;
    },
    [] { return F().mapCountsFactions; },
    [] { return F().accountName; },
    [](uint32_t index) { return index < 6 ? F().accountValues[index] : 0u; },
    [] {
        // The map iterates by key, so the indices come out in ascending order.
        std::vector<uint32_t> titles;
        for (const auto& [index, title] : F().titles)
            titles.push_back(index);
        return titles;
    },
    [](uint32_t index, AttribTitle* out) {
        const auto it = F().titles.find(index);
        if (it == F().titles.end())
            return false;
        *out = it->second;
        return true;
    },
    [](uint32_t index) {
        const auto it = F().titleBarTexts.find(index);
        return it == F().titleBarTexts.end() ? std::u16string() : it->second;
    },
    [](uint32_t index) {
        const auto it = F().titleTipTexts.find(index);
        return it == F().titleTipTexts.end() ? std::u16string() : it->second;
    },
    [](uint32_t tier, bool) {
        const auto it = F().tierNames.find(tier);
        return it == F().tierNames.end() ? std::u16string() : it->second;
    },
    [] { return F().displayedTier; },
    [](uint32_t index) { F().requests.push_back("display " + std::to_string(index)); },
    [] { F().requests.push_back("hide"); },
};

}  // namespace

AttribFakeWorld::AttribFakeWorld() {
    s_fake = this;
    AttribWorldSet(&kFakeWorld);
}

AttribFakeWorld::~AttribFakeWorld() {
    AttribWorldSet(nullptr);
    s_fake = nullptr;
}

// The swap empties requests, so each call returns just what was recorded since the previous one.
std::vector<std::string> AttribFakeWorld::Take() {
    std::vector<std::string> taken;
    taken.swap(requests);
    return taken;
}
