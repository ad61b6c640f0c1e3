// The start menu's items (see GmStartMenu.h).
#include "Game/Ui/Game/View/GmStartMenu.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharScoreCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <cmath>

namespace {

// Decides from a table of flag bits and the s_world queries whether a start menu item shows and
// may be used, then runs the chosen one or places its shortcut icon. A chosen item passes the
// GmStartMenuCanUseItem gate and ends in a window toggle, a broadcast or a key action. A shortcut
// is both a child frame of the view and a window preference: moving and removing write the
// preference, and GmStartMenuCreateShortcut reads it back to place the icon.
struct Item {
    uint32_t windowPref, text, action, flags;
};
// The index is the item number. Items 10 and 11 share preference 48 and action 194, and items 13
// and 14 share 50 and 191. Their flags make each pair exclusive: the first by observing, the
// second by map kind.
constexpr Item kItems[START_MENU_ITEMS] = {
    {38, 843, 184, 0x4048}, {39, 844, 138, 0x48}, {40, 35893, 143, 0x40}, {41, 846, 135, 0},
    {42, 847, 185, 0},      {43, 848, 186, 0},    {44, 69098, 228, 0},    {45, 849, 139, 0x48},
    {46, 850, 140, 0},      {47, 851, 182, 0x4},  {48, 852, 194, 0x480},  {48, 853, 194, 0x100},
    {49, 854, 141, 0},      {50, 855, 191, 0x10}, {50, 47732, 191, 0x1200}, {52, 856, 142, 0x40},
    {53, 1151, 189, 0x2000},
};
constexpr uint32_t kTextDeckGameType = 78943;
constexpr uint32_t kShortcutNone = 0x2;
constexpr uint32_t kItemParty = 14;
constexpr uint32_t kUiMsgOpenMenuA = 0x1000016f, kUiMsgOpenMenuB = 0x10000170;

FrameProc s_iconProc = nullptr;

bool Ask(bool (*query)()) {
    return query && query();
}
uint32_t Word(uint32_t (*query)()) {
    return query ? query() : 0;
}

GmStartMenuWorld DefaultWorld() {
    GmStartMenuWorld w{};
    w.missionFlag2 = [] { return MissionCliHasFlag2() != 0; };
    w.gameMaster = [] { return MissionCliIsGameMaster() != 0; };
    w.mapKind = MissionCliGetMap;
    w.observing = [] { return MissionCliIsObserver() != 0; };
    w.mobilePlatform = GcPlatformIsMobile;
    // The score chart's item needs a team with a score history.
    w.hasScore = [] {
        uint32_t cursor = 0;
        return CharCliScoreEnumTeams(&cursor) != 0;
    };
    return w;
}

GmStartMenuWorld s_world = DefaultWorld();

const Item& ItemOf(uint32_t item) {
    ASSERTMSG(item < START_MENU_ITEMS, "item < START_MENU_ITEMS");
    return kItems[item];
}

int32_t IconStandInProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// A window that exists is asked to close, a missing one to open. On the mobile HUD the test is for
// the touch menu as a whole, so an open one is closed whichever page was wanted.
void Toggle(FrameId view, uint32_t row, uint32_t page) {
    if (GmViewIsMobileHud()) {
        DialogShowTouchMenu(view, !FrameGetChild(view, GM_VIEW_CODE_TOUCH_MENU), page);
        return;
    }
    DialogShow(view, row, !DialogGetFrame(view, row), 0);
}

}  // namespace

void GmStartMenuSetWorld(const GmStartMenuWorld* world) {
    // The struct is copied, so the caller's may go away, but the functions it points to must stay
    // valid.
    s_world = world ? *world : DefaultWorld();
}

uint32_t GmStartMenuGetWindowPref(uint32_t item) {
    return ItemOf(item).windowPref;
}

uint32_t GmStartMenuGetItemAction(uint32_t item) {
    return ItemOf(item).action;
}

TextCodedString GmStartMenuGetItemText(uint32_t item) {
    if (item == 2 && Word(s_world.mapGameType))
        return TextEncodeId(kTextDeckGameType);
    return TextEncodeId(ItemOf(item).text);
}

// Each flag bit adds one condition, and the first that fails hides the item. Item 0 has 0x4048, of
// which only 0x4000 is tested here, so just a mobile platform hides it; 0x40 and 0x8 are left to
// GmStartMenuIsItemUsable.
bool GmStartMenuIsItemShown(uint32_t item) {
    const uint32_t flags = ItemOf(item).flags;
    const uint32_t kind = Word(s_world.mapKind);
    const bool observing = Ask(s_world.observing);
    if ((flags & 0x1) && !Ask(s_world.missionFlag2))
        return false;
    if ((flags & 0x2) && !Ask(s_world.missionFlag2) && !Ask(s_world.gameMaster))
        return false;
    if ((flags & 0x10) && kind != 1)
        return false;
    if ((flags & 0x200) && kind != 0)
        return false;
    if ((flags & 0x100) && !observing)
        return false;
    if ((flags & 0x80) && observing)
        return false;
    if ((flags & 0x4000) && Ask(s_world.mobilePlatform))
        return false;
    return true;
}

// Works like GmStartMenuIsItemShown with the remaining bits. Item 16 has 0x2000: it is usable on a
// map of kind 1 whose word 4 has 0x40000, and elsewhere only with a score.
bool GmStartMenuIsItemUsable(uint32_t item) {
    const uint32_t flags = ItemOf(item).flags;
    const uint32_t kind = Word(s_world.mapKind), word4 = Word(s_world.mapWord4);
    const bool professionMap = kind == 1 && (word4 & 0x40000);
    if ((flags & 0x800) && !professionMap)
        return false;
    if ((flags & 0x400) && kind != 0)
        return false;
    if ((flags & 0x40) && Ask(s_world.observing))
        return false;
    if ((flags & 0x4) && Word(s_world.mapWord3) == 4)
        return false;
    if ((flags & 0x1000) && (word4 & 0x80000))
        return false;
    if ((flags & 0x2000) && !professionMap && !Ask(s_world.hasScore))
        return false;
    if ((flags & 0x8) && kind == 1 && Word(s_world.mapGameType) != 0)
        return false;
    return true;
}

bool GmStartMenuCanUseItem(uint32_t item) {
    if (!GmStartMenuIsItemShown(item) || !GmStartMenuIsItemUsable(item))
        return false;
    return item != kItemParty || Ask(s_world.inParty);
}

void GmStartMenuGetItemHotkey(uint32_t item, uint32_t* action, uint32_t* key) {
    *action = ItemOf(item).action;
    uint32_t enumIndex = 0, osKey = 0;
    *key = FrameEnumOsKey(*action, &enumIndex, &osKey) ? osKey : GM_START_MENU_NO_KEY;
}

uint32_t GmStartMenuFindItemByAction(uint32_t action, uint32_t* cursor) {
    uint32_t seen = 0;
    for (uint32_t item = 0; item < START_MENU_ITEMS; ++item) {
        if (kItems[item].action != action)
            continue;
        // The cursor counts matches, not table positions. For action 194 a cursor of 0 gives item
        // 10, 1 gives item 11, and 2 gives GM_START_MENU_NO_ITEM and stays as it was.
        if (seen++ == *cursor) {
            ++*cursor;
            return item;
        }
    }
    return GM_START_MENU_NO_ITEM;
}

bool GmStartMenuHasShortcut(uint32_t item) {
    const uint32_t pref = ItemOf(item).windowPref;
    if (!PrefIsInitialized())
        return false;
    PrefWindowState state;
    PrefGetWindow(pref, &state);
    return !(state.flags & kShortcutNone);
}

void GmStartMenuSetIconProc(FrameProc proc) {
    s_iconProc = proc;
}

FrameId GmStartMenuCreateShortcut(uint32_t item, FrameId view, uint32_t childCode) {
    const uint32_t pref = ItemOf(item).windowPref;
    // Clears out the children with this code, so a second call replaces the icon instead of
    // stacking another. The loop ends when the lookup finds none.
    while (const FrameId old = FrameGetChild(view, childCode))
        FrameDestroy(old);
    const FrameId icon = FrameCreate(view, 0, childCode, s_iconProc ? s_iconProc : IconStandInProc, item, nullptr);
    if (PrefIsInitialized()) {
        PrefWindowState s;
        PrefGetWindow(pref, &s);
        uint32_t anchors = 0;
        // These bits must match the ones GmStartMenuMoveShortcut writes. Vertically the lower bit,
        // 0x8, is the far edge and 0x20 the near one, the reverse of the horizontal pair 0x4 and
        // 0x10.
        anchors |= (s.flags & 0x2) ? uint32_t(FRAME_ANCHOR_FORM) : 0u;
        anchors |= (s.flags & 0x4) ? uint32_t(FRAME_ANCHOR_X_NEAR) : 0u;
        anchors |= (s.flags & 0x8) ? uint32_t(FRAME_ANCHOR_Y_FAR) : 0u;
        anchors |= (s.flags & 0x10) ? uint32_t(FRAME_ANCHOR_X_FAR) : 0u;
        anchors |= (s.flags & 0x20) ? uint32_t(FRAME_ANCHOR_Y_NEAR) : 0u;
        FrameSetPosition(icon, {anchors, s.x1, s.y2, s.x2, s.y1});
    }
    return icon;
}

// The axes are judged apart and their bits joined. With a width of 24 in a view of 800, x = 10 is
// 10 from the near edge, 766 from the far one and 378 from the centre, so it gets the near bit; x
// = 390 is 2 from the centre and gets none. A tie between the edges goes to near, and a tie with
// the centre goes to the edge.
uint32_t GmStartMenuDropAnchors(MathVec2 p, MathVec2 size, MathVec2 view) {
    auto axis = [](float pos, float extent, float total, uint32_t nearBit, uint32_t farBit) {
        const float toNear = std::fabs(pos), toFar = std::fabs(pos + extent - total);
        const float toCentre = std::fabs(pos + extent / 2 - total / 2);
        const bool nearWins = toNear <= toFar;
        const float edge = nearWins ? toNear : toFar;
        if (toCentre < edge)
            return 0u;
        return nearWins ? nearBit : farBit;
    };
    return axis(p.x, size.x, view.x, FRAME_ANCHOR_X_NEAR, FRAME_ANCHOR_X_FAR) |
           axis(p.y, size.y, view.y, FRAME_ANCHOR_Y_NEAR, FRAME_ANCHOR_Y_FAR);
}

void GmStartMenuMoveShortcut(uint32_t item, FrameId view, uint32_t childCode, MathVec2 point) {
    const uint32_t pref = ItemOf(item).windowPref;
    const FrameId icon = GmStartMenuCreateShortcut(item, view, childCode);
    const MathVec2 viewSize = GmViewGetSize();
    const MathVec2 size = FrameMeasureUnconstrained(icon);
    const uint32_t anchors = GmStartMenuDropAnchors(point, size, viewSize);
    FrameSetRectAnchored(icon, point, size, anchors);
    if (!PrefIsInitialized())
        return;
    // Read back only after the rectangle is set, so that the preference stores the position in the
    // frame's own anchored form.
    FramePosition pos;
    FrameGetPosition(icon, &pos);
    // Bit 0x2 stays clear here, which is what makes GmStartMenuHasShortcut answer true afterwards.
    uint32_t flags = 1;
    flags |= (anchors & FRAME_ANCHOR_X_NEAR) ? 0x4 : 0;
    flags |= (anchors & FRAME_ANCHOR_Y_NEAR) ? 0x20 : 0;
    flags |= (anchors & FRAME_ANCHOR_X_FAR) ? 0x10 : 0;
    flags |= (anchors & FRAME_ANCHOR_Y_FAR) ? 0x8 : 0;
    const PrefWindowState state = {flags, pos.x0, pos.y1, pos.x1, pos.y0};
    PrefSetWindow(pref, &state);
}

void GmStartMenuRemoveShortcut(uint32_t item, FrameId view, uint32_t childCode) {
    const uint32_t pref = ItemOf(item).windowPref;
    if (const FrameId icon = FrameGetChild(view, childCode))
        FrameDestroy(icon);
    if (PrefIsInitialized()) {
        // The 3 includes bit 0x2, so GmStartMenuHasShortcut answers false from now on.
        const PrefWindowState state = {3, 0, 0, 0, 0};
        PrefSetWindow(pref, &state);
    }
}

void GmViewOnStartMenuItem(FrameId view, uint32_t item) {
    // The range check comes first because GmStartMenuCanUseItem asserts on a bad item.
    if (item >= START_MENU_ITEMS || !GmStartMenuCanUseItem(item))
        return;
    struct Entry {
        uint32_t row, page;
    };
    // Indexed by item: the dialog row for the desktop and the page for the touch menu. The zero
    // entries are items 3, 8, 11, 12 and 13, which the switch handles itself; one taken out of the
    // switch would need a real entry.
    static constexpr Entry kToggles[START_MENU_ITEMS] = {
        {19, 5}, {8, 4},  {10, 15}, {0, 0},  {13, 1},  {14, 2},  {16, 3},  {17, 5}, {0, 0},
        {23, 8}, {26, 9}, {0, 0},   {0, 0},  {0, 0},   {30, 11}, {40, 13}, {42, 14},
    };
    switch (item) {
    case 3:
        FrameBroadcast(kUiMsgOpenMenuA, nullptr, nullptr);
        return;
    case 8:
    case 11:
    case 13:
        // The full-screen map, the leave confirmation and the party window
        // belong to the view's flows; their owners act on the key action.
        GmViewOnKeyAction(view, kItems[item].action, 0);
        return;
    case 12:
        if (GmViewIsMobileHud())
            DialogShowTouchMenu(view, !FrameGetChild(view, GM_VIEW_CODE_TOUCH_MENU), 10);
        else
            FrameBroadcast(kUiMsgOpenMenuB, nullptr, nullptr);
        return;
    default:
        Toggle(view, kToggles[item].row, kToggles[item].page);
        return;
    }
}

void GmViewOnStartMenuNotify(FrameId view, uint32_t notifyId, uintptr_t param) {
    if (notifyId == GM_START_MENU_NOTIFY_CHOSEN) {
        GmViewOnStartMenuItem(view, uint32_t(param));
    } else if (notifyId == GM_START_MENU_NOTIFY_DROPPED && param) {
        const auto* drop = reinterpret_cast<const GmStartMenuDrop*>(param);
        // A drop with a bad item is ignored here, since placing it would assert; a chosen item is
        // range-checked by GmViewOnStartMenuItem. Adding the item to the first code gives each
        // shortcut its own child code.
        if (drop->item < START_MENU_ITEMS)
            GmStartMenuMoveShortcut(drop->item, view, GM_VIEW_CODE_SHORTCUT_FIRST + drop->item, drop->point);
    }
}
