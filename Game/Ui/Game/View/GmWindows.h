// The in-game window registry: every floating window of the game view
// (inventory, guild, quest log, templates, commanders, trade, vendor, ...)
// is one row of a constant table and is opened, closed, toggled and
// remembered only through the operations here. Registry window d is the
// view's child d + 19. The windows' own procedures belong to the units that
// build them and are registered by row (GmViewRegisterWindowProc); a row
// without one opens a labelled stand-in game dialog, so that a window opened
// by its key shows. Opening and closing log "Window: <name> opened" and
// "Window: <name> closed". Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_WINDOWS = 58;
constexpr uint32_t GM_WINDOW_NO_KEY = 298;
constexpr uint32_t GM_WINDOW_NO_MENU_ITEM = 17;
constexpr uint32_t GM_WINDOW_NO_PREF = 105;
constexpr uint32_t GM_WINDOW_NO_TITLE = 100298;
constexpr uint32_t GM_WINDOW_NO_PAGE = 0;

enum : uint32_t {
    GM_WINDOW_FLAG_REMEMBER = 0x1,   // visibility kept in the window preference
    GM_WINDOW_FLAG_REOPEN = 0x2,     // reopened on entering a map without a start-menu item
    GM_WINDOW_FLAG_NO_FOCUS = 0x4,   // no gamepad focus when it opens
};

// Rows the view's rules name.
enum : uint32_t {
    GM_WINDOW_AGENT_COMMANDER_FIRST = 0,  // slots 0..6
    GM_WINDOW_ANNOUNCEMENT = 7,
    GM_WINDOW_ATTRIBUTES = 8,
    GM_WINDOW_DECK_BUILDER = 10,
    GM_WINDOW_FEAT_BOARD = 12,
    GM_WINDOW_FRIENDS = 13,
    GM_WINDOW_GUILD = 14,
    GM_WINDOW_HAIR_STYLE = 15,
    GM_WINDOW_HELP_GUIDE = 16,
    GM_WINDOW_INVENTORY = 17,
    GM_WINDOW_INV_ACCOUNT = 18,
    GM_WINDOW_ALL_BAGS = 19,
    GM_WINDOW_AUX_INVENTORY = 20,
    GM_WINDOW_INV_UPGRADE = 22,
    GM_WINDOW_MAP = 23,
    GM_WINDOW_MERCENARY_ROSTER = 24,
    GM_WINDOW_NPC = 25,
    GM_WINDOW_OBSERVE_SELECT = 26,
    GM_WINDOW_PARTY_BATTLE = 27,
    GM_WINDOW_PARTY_MENU = 28,
    GM_WINDOW_PVP_ITEM_CREATE = 39,
    GM_WINDOW_QUEST = 40,
    GM_WINDOW_SALVAGE = 41,
    GM_WINDOW_SCORE_CHART = 42,
    GM_WINDOW_TEMPLATES_MANAGE = 51,
    GM_WINDOW_SELECT_MISSION = 43,
    GM_WINDOW_SKILL_CAPTURE = 44,
    GM_WINDOW_SKILL_PLACE = 45,
    GM_WINDOW_SKILL_TOME = 46,
    GM_WINDOW_MINIONS = 29,
    GM_WINDOW_PARTY_SEARCH = 30,
    GM_WINDOW_TRADE = 54,
    GM_WINDOW_VENDOR = 55,
    GM_WINDOW_NPC_SERVICE = 56,
    GM_WINDOW_VOTE = 57,
    GM_WINDOW_AUTO_TOURN = 9,
};

struct GmWindowDef {
    const char16_t* name;
    uint32_t classFlags;
    uint32_t styles;
    uint32_t flags;
    uint32_t titleText;
    uint32_t keyAction;
    uint32_t menuItem;
    uint32_t windowPref;
    uint32_t touchPage;  // GM_WINDOW_NO_PAGE: none
};
const GmWindowDef& GmWindowGetDef(uint32_t dialog);
// The dialog class flags a row's window gets: no pinning without a window
// preference or with the "DialogPinning" preference off.
uint32_t GmWindowClassFlags(uint32_t dialog, bool pinning);

// The window procedure of a row (null: the stand-in).
void GmViewRegisterWindowProc(uint32_t dialog, FrameProc proc);
int32_t GmWindowStandInProc(const FrameMsgHdr& hdr, void* data, void* out);
// The registered procedure of a window (null: none yet).
FrameProc GmViewGetWindowProc(uint32_t dialog);
// The first window shown on a touch-menu page, GM_WINDOWS for none.
uint32_t GmWindowOfTouchPage(uint32_t page);

// Whether the start menu offers an item, for reopening remembered windows
// (null: the start menu's own rule, GmStartMenuIsItemShown).
void GmWindowsSetMenuOffers(bool (*offers)(uint32_t menuItem));

FrameId DialogGetFrame(FrameId view, uint32_t dialog);
FrameId DialogShow(FrameId view, uint32_t dialog, bool show, uintptr_t param);
FrameId DialogToggle(FrameId view, uint32_t dialog, uintptr_t param);
FrameId DialogShowTouchMenu(FrameId view, bool show, uint32_t page);
void DialogCloseNpcWindows(FrameId view);
bool DialogCloseAll(FrameId view, bool keepMinions);
void DialogApplySavedPlacement(FrameId frame, bool widthResizable, bool heightResizable, uint32_t windowPref);
void DialogSavePlacement(FrameId frame, uint32_t windowPref);
void DialogRefreshCaptions(FrameId view);
// Saves a moved or resized child's placement (the dialog class's report).
void DialogOnPlaced(FrameId view, FrameId frame);
// Reopens the remembered windows on entering a map.
void DialogReopenRemembered(FrameId view);
uint32_t TemplatesDialogToRegistry(uint32_t templatesDialog);
