// The observer windows' fake world (see ObWorldTestUtil.h).
#include <deque>

#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"

namespace {

// One static world backs a table of plain functions, which carry no state of their own: tests fill
// or change it through the reference from ObTestWorldInstall, and the windows read it through
// ObGetWorld. Requests and camera switches are recorded there for the test to check.
ObTestWorld s_world;
// The records point into these strings. A deque leaves its elements in place when it grows at the
// end, so earlier pointers stay valid.
std::deque<std::u16string> s_names;

uint32_t Count() {
    return uint32_t(s_world.games.size());
}
bool GetGame(uint32_t index, MissionObserveRecord* out) {
    if (index >= s_world.games.size())
        return false;
    *out = s_world.games[index];
    return true;
}
bool FindGame(uint32_t key, MissionObserveRecord* out) {
    for (const MissionObserveRecord& g : s_world.games) {
        if (g.key == key) {
            *out = g;
            return true;
        }
    }
    return false;
}
void RequestList() {
    ++s_world.listRequests;
}
bool Observe(uint32_t key) {
    // A refused request leaves no entry in observed.
    if (s_world.observeFails)
        return false;
    s_world.observed.push_back(key);
    return true;
}
void Camera(bool on) {
    s_world.camera.push_back(on);
}
uint32_t Now() {
    return s_world.nowMs;
}

const ObWorld kFake = {Count, GetGame, FindGame, RequestList, Observe, Camera, Now};

}  // namespace

ObTestWorld& ObTestWorldInstall() {
    s_world = ObTestWorld{};
    s_names.clear();
    ObSetWorld(&kFake);
    return s_world;
}

void ObTestWorldRemove() {
    ObSetWorld(nullptr);
    s_world = ObTestWorld{};
    s_names.clear();
}

// The reference points into the games vector, so it holds only until the next game is added.
MissionObserveRecord& ObTestWorldAddGame(uint32_t key, uint32_t type, int32_t event, uint32_t minutes,
                                         uint32_t teams) {
    MissionObserveRecord g = {};
    g.key = key;
    g.mission = 0;
    g.type = type;
    g.event = event;
    g.minutes = minutes;
    g.teamCount = teams;
    for (uint32_t t = 0; t < 2; ++t) {
        // Only the key's last digit shows: key 12 gives "Side A-2" and "Side B-2", the same as key
        // 2.
        s_names.push_back(u"Side " + std::u16string(1, char16_t(u'A' + t)) + u"-" +
                          std::u16string(1, char16_t(u'0' + key % 10)));
        g.teams[t].name = t < teams ? s_names.back().c_str() : u"";
        g.teams[t].colorId = t < teams ? t + 1 : 0;
        g.teams[t].hasTabard = t == 0 && teams > 0;
    }
    s_world.games.push_back(g);
    return s_world.games.back();
}
