// The start menu's items: the fixed list of 17 entries (each opens one
// in-game window, known by its window preference), when an entry shows and
// when it may be used, its label and hotkey, the lookup of items by key
// action, and the shortcut icons the player drops on the game view
// (children 126 + item, placed from the item's window preference). The
// menu frames are another unit's; the shortcut icon's procedure is
// registered (GmStartMenuSetIconProc), a stand-in frame until then. What the
// conditions read comes through GmStartMenuWorld. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t START_MENU_ITEMS = 17;
constexpr uint32_t GM_START_MENU_NO_ITEM = 17;
constexpr uint32_t GM_START_MENU_NO_KEY = 117;

// What the item conditions read; null members answer 0 / false.
struct GmStartMenuWorld {
    bool (*missionFlag2)();
    bool (*gameMaster)();
    uint32_t (*mapKind)();      // 0 outpost, 1 game map
    bool (*observing)();
    bool (*mobilePlatform)();
    uint32_t (*mapWord3)();     // the map record's flags word
    uint32_t (*mapWord4)();     // the map record's word 4
    uint32_t (*mapGameType)();
    bool (*hasScore)();         // the character's score list has an entry
    bool (*inParty)();
};
// Null puts the client's own answers back.
void GmStartMenuSetWorld(const GmStartMenuWorld* world);

uint32_t GmStartMenuGetWindowPref(uint32_t item);
uint32_t GmStartMenuGetItemAction(uint32_t item);
TextCodedString GmStartMenuGetItemText(uint32_t item);
bool GmStartMenuIsItemShown(uint32_t item);
bool GmStartMenuIsItemUsable(uint32_t item);
bool GmStartMenuCanUseItem(uint32_t item);
void GmStartMenuGetItemHotkey(uint32_t item, uint32_t* action, uint32_t* key);
// The cursor-th item with the action (the cursor advances); 17 when none.
uint32_t GmStartMenuFindItemByAction(uint32_t action, uint32_t* cursor);

bool GmStartMenuHasShortcut(uint32_t item);
FrameId GmStartMenuCreateShortcut(uint32_t item, FrameId view, uint32_t childCode);
void GmStartMenuMoveShortcut(uint32_t item, FrameId view, uint32_t childCode, MathVec2 point);
void GmStartMenuRemoveShortcut(uint32_t item, FrameId view, uint32_t childCode);
// The anchors a shortcut dropped at point (its top-left) with its size
// gets in a view of viewSize: the nearest edge on each axis, none when the
// centre is strictly nearer (FRAME_ANCHOR_* bits).
uint32_t GmStartMenuDropAnchors(MathVec2 point, MathVec2 size, MathVec2 viewSize);
void GmStartMenuSetIconProc(FrameProc proc);

// Notifications of the start button to the game view: an entry dropped
// outside the menu (param: const GmStartMenuDrop*, the point in the view's
// coordinates), and a usable entry chosen (param: the item).
enum : uint32_t {
    GM_START_MENU_NOTIFY_DROPPED = 10,
    GM_START_MENU_NOTIFY_CHOSEN = 11,
};
struct GmStartMenuDrop {
    uint32_t item;
    MathVec2 point;
};
// The view's handling of them: the item run, or its shortcut placed.
void GmViewOnStartMenuNotify(FrameId view, uint32_t notifyId, uintptr_t param);

// Runs a start-menu item on the game view (nothing unless usable).
void GmViewOnStartMenuItem(FrameId view, uint32_t item);
