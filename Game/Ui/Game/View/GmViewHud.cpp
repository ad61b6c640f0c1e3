// The heads-up display table (see GmViewHud.h).
#include "Game/Ui/Game/View/GmViewHud.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"

namespace {

// Describes the heads-up display as a constant table and keeps a second table of element
// procedures indexed by child code. Whoever builds the display goes through the rows in order,
// asks GmHudRowApplies whether a row is wanted under the given GmHudEnv, takes its styles from
// GmHudRowStyles and its procedure from GmViewGetHudProc. The rows do not change at run time; the
// procedures do, so a registration has to come before the lookup that should find it. The
// condition and style functions read nothing but their arguments.
constexpr int32_t N = GM_HUD_NO_LAYER;
// The short names keep the rows readable. "No layer" has to lie outside the layers in use, which
// run from -3 to 10 with negative ones among them, while 0 is free to mean "no title".
constexpr uint32_t T = GM_HUD_NO_TITLE;

// Creation order. Rows 1 and 2 replace rows 3 to 25 for an observer.
constexpr GmHudRow kRows[GM_HUD_ROWS] = {
    // order, condition, code, name, nameless, styles, outpost, mobile, title, layer, after, built-in, param
    {1, GM_HUD_OBSERVING, 96, u"ObserveAuto", false, 0, 0, 0, 743, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {2, GM_HUD_OBSERVING, 98, u"ObservedPartiesHud", false, 0, 0, 0, 744, -3, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {3, GM_HUD_PLAYER, 103, u"NpcDialogue1", false, 0, 0, 0, 731, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_QUEUE, {3, 0}},
    {4, GM_HUD_PLAYER, 104, u"NpcDialogue2", false, 0, 0, 0, 732, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_QUEUE, {3, 0}},
    {5, GM_HUD_PLAYER, 11, u"Bundle", false, 0, 0, 0, 734, 2, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {6, GM_HUD_PLAYER_MOBILE, 84, u"JoystickRegion", false, 0, 0, 0, T, -1, GM_HUD_AFTER_JOYSTICK_MODE, GM_HUD_BUILTIN_NONE, {1, 0x40400000}},
    {7, GM_HUD_PLAYER_MOBILE, 12, u"CameraSwipeZone", false, 0, 0, 0, T, -1, GM_HUD_AFTER_SWIPE, GM_HUD_BUILTIN_NONE, {}},
    {8, GM_HUD_PLAYER_MOBILE, 93, u"MobileActionCluster", false, 0, 0, 0, T, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {9, GM_HUD_PLAYER_MOBILE, 94, nullptr, false, 0, 0, 0, T, 8, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {10, GM_HUD_PLAYER_MOBILE, 95, nullptr, false, 0, 0, 0, T, 8, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {1, 0}},
    {11, GM_HUD_PLAYER, 14, u"Compass", true, 0, 0, 0, 735, -1, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    // The effect bars make the small icons (bar style 0x4000), whose
    // indicator numbers take the frame's own text style: in the header style
    // of the large icons a morale of "+10%" is wider than an icon of the
    // full 52 units and was cut to what fits.
    {12, GM_HUD_PLAYER, 77, u"Effects", true, 0x5000, 0x5000, 0x5000, 737, -2, GM_HUD_AFTER_AGENT_84, GM_HUD_BUILTIN_NONE, {}},
    {13, GM_HUD_PLAYER, 106, u"Hint", false, 0, 0, 0, 741, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_QUEUE, {2, 1}},
    {14, GM_HUD_PLAYER, 85, u"LevelProgress", true, 0, 0, 0, 739, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {15, GM_HUD_PLAYER, 90, u"MissionProgress", true, 0, 0, 0, 742, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {16, GM_HUD_PLAYER_GAMEPAD, 102, u"ProximityInteractions", true, 0, 0, 0, 79569, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {17, GM_HUD_PLAYER_DESKTOP, 112, u"SkillBar", false, 0xc000, 0xe000, 0xc000, 745, N, GM_HUD_AFTER_AGENT_85, GM_HUD_BUILTIN_NONE, {}},
    {18, GM_HUD_PLAYER, 115, u"SkillWarmup", false, 0, 0, 0, 747, 1, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {19, GM_HUD_PLAYER, 114, u"SkillUpkeep", true, 0x7000, 0x7000, 0x7000, 748, N, GM_HUD_AFTER_AGENT_84, GM_HUD_BUILTIN_NONE, {}},
    {20, GM_HUD_PLAYER, 119, u"StatEnergy", true, 0x92000, 0x92000, 0x1092000, 738, 1, GM_HUD_AFTER_AGENT_84, GM_HUD_BUILTIN_NONE, {}},
    {21, GM_HUD_PLAYER, 120, u"StatHealth", true, 0xa2000, 0xa2000, 0x8a2000, 740, 1, GM_HUD_AFTER_AGENT_84, GM_HUD_BUILTIN_NONE, {}},
    {22, GM_HUD_PLAYER, 124, u"BtnTrade", false, 0x40000, 0x40000, 0x40000, 39368, N, GM_HUD_AFTER_TRADE_HIDDEN, GM_HUD_BUILTIN_NONE, {}},
    {23, GM_HUD_PLAYER_WEAPONS, 125, u"WeaponBar", false, 0, 0, 0, 752, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {24, GM_HUD_PLAYER, 123, u"TaskTracker", false, 0, 0, 0, 79570, -1, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {25, GM_HUD_PLAYER, 82, u"InputGuide", false, 0, 0, 0, 79568, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {26, GM_HUD_ALWAYS, 105, u"Blurb", false, 0, 0, 0, 733, N, GM_HUD_AFTER_BLURB, GM_HUD_BUILTIN_QUEUE, {0, 0}},
    {27, GM_HUD_ALWAYS, 13, u"Chat", true, 0, 0, 0, 845, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {28, GM_HUD_ALWAYS, 15, u"DamageMonitor", false, 0, 0, 0, 51742, 1, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {29, GM_HUD_OUTPOST_DISTRICT, 78, u"District", false, 0x2000, 0x2000, 0x2000, 736, N, GM_HUD_AFTER_DISTRICT, GM_HUD_BUILTIN_DISTRICT, {}},
    {30, GM_HUD_ALWAYS, 79, u"DnStat", false, 0, 0, 0, 57883, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {31, GM_HUD_ALWAYS, 16, u"StClock", false, 0x800, 0x800, 0x800, 78872, 10, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {32, GM_HUD_OUTPOST_STORAGE, 20 + 19, nullptr, false, 0, 0, 0, T, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {33, GM_HUD_ALWAYS, 91, u"MissionStatus", false, 0, 0, 0, 59866, 4, GM_HUD_AFTER_MISSION_STATUS, GM_HUD_BUILTIN_PLACEMENT, {}},
    {34, GM_HUD_ALWAYS, 107, u"NotifyText", false, 0, 0, 0, 51771, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_QUEUE, {0, 0}},
    {35, GM_HUD_PERF, 7, u"Perf", false, 0, 0, 0, T, 9, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {36, GM_HUD_ALWAYS, 113, u"SkillMonitor", true, 0, 0, 0, 746, 1, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {37, GM_HUD_ALWAYS, 121, u"StartMenuBar", true, 0x20, 0x20, 0x20, 749, 8, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {38, GM_HUD_ALWAYS, 122, u"Target", true, 0, 0, 0x1000, 750, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
    {39, GM_HUD_SHORTCUTS, 126, nullptr, false, 0, 0, 0, T, N, GM_HUD_AFTER_NONE, GM_HUD_BUILTIN_NONE, {}},
};

// Codes below the directly mapped range's end.
FrameProc s_procs[146] = {};

}  // namespace

// Returns the first of GM_HUD_ROWS rows in static storage, so the pointer stays valid but the
// caller must bring the count. When adding a row, raise that constant too: too small a count does
// not compile, while too large a one leaves zeroed rows at the end, which would read as observer
// rows with code 0.
const GmHudRow* GmHudGetRows() {
    return kRows;
}

// Searches by child code and gives null for an unknown one, so callers must check. The storage row
// (code 39) and the shortcuts row (126) are passed over: asking for either code returns null
// although the table holds it.
const GmHudRow* GmHudFindRow(uint32_t code) {
    for (const GmHudRow& row : kRows)
        if (row.code == code && row.condition != GM_HUD_OUTPOST_STORAGE && row.condition != GM_HUD_SHORTCUTS)
            return &row;
    return nullptr;
}

// Decides from the environment alone, so the same row and environment give the same answer. The
// switch has no default, which lets a compiler warn when a new condition is not handled here.
bool GmHudRowApplies(const GmHudRow& row, const GmHudEnv& env) {
    switch (row.condition) {
    case GM_HUD_OBSERVING:
        return env.observing;
    case GM_HUD_PLAYER:
        // The exact opposite of the observer's condition: the two groups are never made together.
        return !env.observing;
    case GM_HUD_PLAYER_MOBILE:
        return !env.observing && env.mobileHud;
    case GM_HUD_PLAYER_GAMEPAD:
        // The touch layout is not asked, so this row can appear beside either layout; the feature
        // must be on and a gamepad active as well.
        return !env.observing && env.gamepadFeature && env.gamepadActive;
    case GM_HUD_PLAYER_DESKTOP:
        return !env.observing && !env.mobileHud;
    case GM_HUD_PLAYER_WEAPONS:
        // The desktop condition narrowed further: in a game map of another type the skill bar is
        // still made, but the weapon bar is not.
        return !env.observing && !env.mobileHud && !env.gameMapOfOtherType;
    case GM_HUD_ALWAYS:
        return true;
    case GM_HUD_OUTPOST_DISTRICT:
        // Both are needed: an outpost without a district makes no selector.
        return env.outpost && env.hasDistrict;
    case GM_HUD_OUTPOST_STORAGE:
        return env.outpost && env.storageAvailable;
    case GM_HUD_PERF:
        return env.perf;
    case GM_HUD_SHORTCUTS:
        // Passes like GM_HUD_ALWAYS; the condition is kept apart because GmHudFindRow skips rows
        // by it.
        return true;
    }
    // Reached for a value outside the enumeration, which then makes no element.
    return false;
}

// The touch layout is asked before the outpost, so it wins where both hold. The skill bar has
// 0xc000 on a normal map and 0xe000 in an outpost, but 0xc000 again in an outpost with the touch
// layout.
uint32_t GmHudRowStyles(const GmHudRow& row, const GmHudEnv& env) {
    if (env.mobileHud)
        return row.stylesMobile;
    return env.outpost ? row.stylesOutpost : row.styles;
}

void GmViewRegisterHudProc(uint32_t code, FrameProc proc) {
    // The bound is the size of s_procs, so a larger code would write past the table. The rows' own
    // codes end at 126. Change this number together with the array and the check in
    // GmViewGetHudProc.
    ASSERTMSG(code < 146, "controlCode < CONTROL_DIRECTLY_MAPPED_TERM");
    s_procs[code] = proc;
}

FrameProc GmViewGetHudProc(uint32_t code) {
    // A code out of range gives null instead of asserting, the same answer as for a code nobody
    // registered.
    return code < 146 ? s_procs[code] : nullptr;
}

// Hands each message to the base class, so the frame takes its place in the layout without any
// behaviour of its own.
int32_t GmViewHudStandInProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}
