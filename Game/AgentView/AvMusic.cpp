// Battle music (see AvMusic.h).
#include "Game/AgentView/AvMusic.h"

#include "Base/Rtl/Log.h"
#include "Engine/Sound/Snd.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvManager.h"
#include "Game/Const/ConstVisual.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kPartyMask = 0x1F981;  // allies and players' characters, not shown dead
constexpr uint32_t kFoeMask = 0x1F808;    // foes not shown dead
constexpr float kScanPeriod = 1.0f;
constexpr float kFoeReach = 2400.0f;
constexpr float kFoeNear = 1200.0f;
constexpr uint32_t kBossFactor = 4;
// Equal to kBattleHold, so a fresh start looks like a fight long over: the alert alone starts no
// battle until AvMusicResetCombatTime sets the time to 0.
constexpr double kCombatStart = 30.0;
constexpr double kBattleHold = 30.0;     // a battle lasts while blows fall this often
constexpr double kQuietEnd = 5.0;        // or this long at a low intensity
// Above kQuietIntensity on purpose of the switch: an intensity of 0.3 keeps a running battle but
// starts none, so the flag does not flutter around one threshold.
constexpr float kBattleStart = 0.5f;
constexpr float kQuietIntensity = 0.1f;
constexpr float kCallbackIntensity = 0.2f;
constexpr float kIntense = 1.5f;
constexpr float kEventReach = 1800.0f;
constexpr float kEventLife = 12.0f;
constexpr uint32_t kEventsPerCategory = 4;

struct EventRecord {
    uint32_t agent = 0;
    uint32_t category = 0;
    float expiry = 0;
    uint64_t order = 0;  // age within its category
    bool used = false;
};

// Module state shared by the update, the script callback and the event calls. scan is a buffer
// used again by both halves of Scan; eventTime is a clock of its own that advances only while
// events are kept.
struct Music {
    float scanTimer = 0;
    float intensity = 0;
    bool battle = false;
    double combatTime = kCombatStart;
    float eventTime = 0;
    uint64_t nextOrder = 0;
    EventRecord events[AV_MUSIC_EVENT_RECORDS];
    std::vector<uint32_t> scan;
};
Music s_m;

// Events are held only in music states 1 and 3. The first update in another state drops every
// record.
bool EventsKept() {
    const int32_t state = SndGetMusicState();
    return state == 1 || state == 3;
}

// Maps an event key to a category from 0 to 6, or -1 for a key that is not recorded. Two keys
// share category 2 and so share its four records.
int32_t CategoryOf(uint32_t key) {
    switch (key) {
    case 0x363540B9: return 0;
    case 0x303BDCAA: return 1;
    case 0x31939CBB:
    case 0x43394F1D: return 2;
    case 0x36B83630: return 3;
    case 0x31D95054: return 4;
    case 0xBD7C136B: return 5;
    case 0x9D210D0E: return 6;
    default: return -1;
    }
}

void ReturnAll() {
    for (EventRecord& r : s_m.events)
        r = EventRecord{};
}

// The party's strength against the foes near the camera; true when a boss
// was among them.
bool Scan() {
    uint32_t party = 0;
    s_m.scan.clear();
    AvEnumAgents(kPartyMask, &s_m.scan);
    for (uint32_t agent : s_m.scan) {
        const AvChar* view = AvFindChar(agent);
        if (view && (view->StateFlags() & AV_CHAR_PARTY))
            party += AvGetCharLevel(agent);
    }
    // With no party member found the strength counts as 1, which avoids a division by zero: one
    // level 12 foe nearby then gives an intensity of 12.
    party = std::max(party, 1u);
    uint32_t foes = 0;
    bool boss = false;
    s_m.scan.clear();
    AvEnumAgents(kFoeMask, &s_m.scan);
    for (uint32_t agent : s_m.scan) {
        const AvChar* view = AvFindChar(agent);
        if (!view)
            continue;
        const float d = AvCameraDistance(view->Pos());
        // Written as a negated less-than so that a NaN distance is skipped too. The reach itself
        // is outside.
        if (!(d < kFoeReach))
            continue;
        uint32_t f = AvGetCharLevel(agent);
        if (view->StateFlags() & AV_CHAR_BOSS) {
            f *= kBossFactor;
            boss = true;
        }
        // The division is on integers and comes after the boss factor: a level 12 foe at 1500 adds
        // 4, a boss of that level 48 / 3 = 16.
        foes += d > kFoeNear ? f / 3 : f;
    }
    s_m.intensity = float(foes) / float(party);
    return boss;
}

// A music script asks: a battle that has gone quiet ends.
void MusicCallback(uintptr_t) {
    // Needs no quiet time, unlike the update's own ending, but accepts a higher intensity (0.2
    // against 0.1). The intensity is the last stored one, up to a scan period old.
    // AV_MUSIC_KEY_BATTLE follows at the next update.
    if (s_m.battle && SndGetMusicState() == AV_MUSIC_STATE_BATTLE && s_m.intensity <= kCallbackIntensity) {
        s_m.battle = false;
        SndSetMusicState(AV_MUSIC_STATE_PEACE, 0);
    }
}

}  // namespace

void AvMusicInit() {
    s_m.scanTimer = 0;
    s_m.intensity = 0;
    s_m.battle = false;
    s_m.combatTime = kCombatStart;
    s_m.eventTime = 0;
    ReturnAll();
    s_m.scan.reserve(64);
    SndRegisterCallback(MusicCallback, AV_MUSIC_CALLBACK_KEY, 0);
}

// The callback goes first, so that no script call reaches the module while its state is being
// dropped.
void AvMusicShutdown() {
    SndUnregisterCallback(AV_MUSIC_CALLBACK_KEY);
    s_m.scan.clear();
    s_m.scan.shrink_to_fit();
    ReturnAll();
}

void AvMusicUpdate(float frame) {
    // A negative, NaN or huge frame time counts as 0; otherwise a single bad frame would spoil all
    // three running clocks.
    const float dt = frame > 0 && frame < 1e6f ? frame : 0.0f;
    s_m.scanTimer += dt;
    bool boss = false;
    // Intensity 0 keeps a battle from starting here. The scan timer runs on, so a long stay leads
    // to a scan on the first update outside.
    if (AvMapGetKind() == AV_MAP_OUTPOST) {
        s_m.intensity = 0;
    } else if (s_m.scanTimer >= kScanPeriod) {
        // Back to 0 rather than down by a period: a 5 s frame makes one scan, not five.
        s_m.scanTimer = 0;
        boss = Scan();
    }
    s_m.combatTime += dt;
    if (s_m.battle) {
        // Without an alert, 30 s since the last blow end the battle whatever the intensity. At a
        // low intensity 5 s are enough, even with the alert still on.
        if ((!AvIsAlert() && s_m.combatTime >= kBattleHold) ||
            (s_m.intensity <= kQuietIntensity && s_m.combatTime >= kQuietEnd))
            s_m.battle = false;
    } else if (AvIsAlert() && s_m.combatTime < kBattleHold && s_m.intensity >= kBattleStart) {
        s_m.battle = true;
    }
    // Only states 0 and 2 are switched between. Any other state, such as one from a server
    // setting, stays, while the battle flag and its global value are still kept up.
    const int32_t state = SndGetMusicState();
    if (s_m.battle && state == int32_t(AV_MUSIC_STATE_PEACE)) {
        SndSetValue(AV_MUSIC_KEY_BOSS, 0);
        SndSetValue(AV_MUSIC_KEY_INTENSE, 0);
        SndSetMusicState(AV_MUSIC_STATE_BATTLE, 0);
    } else if (!s_m.battle && state == int32_t(AV_MUSIC_STATE_BATTLE)) {
        SndSetValue(AV_MUSIC_KEY_BOSS, boss);
        SndSetValue(AV_MUSIC_KEY_INTENSE, s_m.intensity >= kIntense);
        SndSetMusicState(AV_MUSIC_STATE_PEACE, 0);
    }
    SndSetValue(AV_MUSIC_KEY_BATTLE, s_m.battle);
    if (!EventsKept()) {
        ReturnAll();
        return;
    }
    s_m.eventTime += dt;
    for (EventRecord& r : s_m.events)
        if (r.used && r.expiry <= s_m.eventTime)
            r = EventRecord{};
}

void AvMusicResetCombatTime() {
    s_m.combatTime = 0;
}

void AvMusicSetSetting(uint32_t index) {
    uint32_t state = 0, flags = 0;
    if (!ConstMusicGetSetting(index, &state, &flags)) {
        LogWrite(LOG_ERROR, "AgentView: music setting %u ignored: settings run from 0 to %u", index,
                 CONST_MUSIC_SETTINGS - 1);
        return;
    }
    SndSetMusicState(int32_t(state), int32_t(flags));
}

void AvMusicRecordEvent(uint32_t agent, uint32_t eventKey, const MathVec3& pos) {
    if (!EventsKept())
        return;
    // The category is checked before its cast to unsigned, where -1 would become a huge number.
    // The negated distance test also turns away NaN.
    const int32_t category = CategoryOf(eventKey);
    if (category < 0 || !(AvCameraDistance(pos) <= kEventReach))
        return;
    // A full category gives up its oldest; an agent keeps one record.
    uint32_t inCategory = 0;
    EventRecord* oldest = nullptr;
    for (EventRecord& r : s_m.events) {
        if (!r.used || r.category != uint32_t(category))
            continue;
        ++inCategory;
        if (!oldest || r.order < oldest->order)
            oldest = &r;
    }
    if (inCategory >= kEventsPerCategory && oldest)
        *oldest = EventRecord{};
    // Clears the agent's record in whatever category it was, so a new event moves the agent
    // instead of adding a second record.
    AvMusicForgetAgent(agent);
    // A free record is left here: 7 categories of at most 4 fill all 28, and this category now
    // holds at most 3.
    for (EventRecord& r : s_m.events) {
        if (r.used)
            continue;
        r = {agent, uint32_t(category), s_m.eventTime + kEventLife, s_m.nextOrder++, true};
        return;
    }
}

void AvMusicForgetAgent(uint32_t agent) {
    for (EventRecord& r : s_m.events)
        if (r.used && r.agent == agent)
            r = EventRecord{};
}

float AvMusicGetIntensity() {
    return s_m.intensity;
}

bool AvMusicInBattle() {
    return s_m.battle;
}

uint32_t AvMusicEventCount(uint32_t category) {
    uint32_t n = 0;
    for (const EventRecord& r : s_m.events)
        n += r.used && r.category == category;
    return n;
}

bool AvMusicHasEvent(uint32_t agent) {
    for (const EventRecord& r : s_m.events)
        if (r.used && r.agent == agent)
            return true;
    return false;
}
