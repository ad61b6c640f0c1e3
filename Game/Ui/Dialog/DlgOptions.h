// The options window: a game dialog with a row of page tabs (general,
// graphics, sound, key bindings, window customization and, with the
// gamepad feature, gamepad) and a version line. Every control of every
// page writes its preference at once; the window has no OK or Cancel.
// UiOptionsOnAction opens, toggles or ignores the window and the small
// game menu for the menu, options and customize key actions; the root
// frame's menu class (UiRootMenuProc, pushed by UiOptionsInstall) hands it
// those hotkeys and broadcasts. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Key actions of the key-binding table handled here.
constexpr uint32_t CONST_KEY_MENU = 135;
constexpr uint32_t CONST_KEY_OPTIONS = 141;
constexpr uint32_t CONST_KEY_CUSTOMIZE = 193;

// Style bits of the options window besides the popup bit 0x20.
enum : uint32_t {
    DLG_OPTIONS_STYLE_PREGAME = 0x1000,    // opened outside the game world
    DLG_OPTIONS_STYLE_CUSTOMIZE = 0x2000,  // opened on the customization page
};

// Children of the root frame, and of the window.
enum : uint32_t {
    UI_ROOT_CHILD_OPTIONS = 0,
    UI_ROOT_CHILD_GAME_MENU = 1,
    DLG_OPTIONS_CODE_VERSION = 0,
    DLG_OPTIONS_CODE_PAGES = 1,
};

// Pages, in tab order (page code = tab index).
enum : uint32_t {
    DLG_OPTIONS_PAGE_GENERAL = 0,
    DLG_OPTIONS_PAGE_GRAPHICS = 1,
    DLG_OPTIONS_PAGE_SOUND = 2,
    DLG_OPTIONS_PAGE_KEYS = 3,
    DLG_OPTIONS_PAGE_CUSTOMIZE = 4,
    DLG_OPTIONS_PAGE_GAMEPAD = 5,
    DLG_OPTIONS_PAGES = 6,
};

// Window preferences of the window's place: in the world, and outside it.
constexpr uint32_t DLG_OPTIONS_PREF_WINDOW_GAME = 72;
constexpr uint32_t DLG_OPTIONS_PREF_WINDOW_PREGAME = 73;
// The flags of a stored place (plus 1 when visible, 0x40 kept from before).
constexpr uint32_t DLG_OPTIONS_PLACE_FLAGS = 12;

// Broadcasts: {u32 1 when the customization page became the shown page};
// {u32 new chat filter level}.
constexpr uint32_t UI_MSG_OPTIONS_CUSTOMIZE_SHOWN = 0x10000178;
constexpr uint32_t UI_MSG_CHAT_FILTER_CHANGED = 0x1000013D;
// Broadcasts that ask for the game menu and for the options window.
constexpr uint32_t UI_MSG_OPEN_GAME_MENU = 0x1000016F;
constexpr uint32_t UI_MSG_OPEN_OPTIONS = 0x10000170;

// Opens, toggles or ignores a window for a key action in the current UI
// state; the rule itself for a given state.
void UiOptionsOnAction(FrameId screenFrame, uint32_t action);
void UiOptionsOnActionInState(FrameId screenFrame, uint32_t action, uint32_t uiState);

int32_t DlgOptionsProc(const FrameMsgHdr& hdr, void* data, void* out);
void DlgOptionsSavePosition(FrameId frameId, uint32_t windowPref);
// The frame of a page of an open window (inside its scroll view when it
// has one); 0 when the page is absent.
FrameId DlgOptionsGetPage(FrameId window, uint32_t page);
// The page last shown in a window not opened for customization (kept for
// the process); tests reset it.
uint32_t DlgOptionsGetLastPage();
void DlgOptionsResetLastPage();

// The root frame's menu class: registers the three key actions as hotkeys
// and passes them, and the two opening broadcasts, to UiOptionsOnAction.
int32_t UiRootMenuProc(const FrameMsgHdr& hdr, void* data, void* out);
// Pushes UiRootMenuProc on the UI's root frame "Root" (once); the options
// window and the game menu become its children 0 and 1. Null: the frame
// system's top frame (tests without a UI root). The UI root is itself child
// 0 of the top frame, so the window must never go there while it exists.
void UiOptionsInstall(FrameId uiRoot);

// The services the pages change besides the preferences; any member may be
// null (then nothing else is told). The camera's field of view in degrees
// and its rotation speed as a factor.
struct DlgOptionsHooks {
    void (*setCameraFov)(float degrees);
    void (*setCameraRotationSpeed)(float factor);
    int32_t (*getAccountTerritory)();  // null: the game client's
};
void DlgOptionsSetHooks(const DlgOptionsHooks* hooks);
const DlgOptionsHooks& DlgOptionsGetHooks();
