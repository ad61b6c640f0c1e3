// The entries of the template storage menu (the drop menu through which the
// skills window and the equipment panel open the template dialogs for one
// character and one template type), which of them are enabled, what
// choosing one broadcasts, and which broadcasts rebuild an open drop-down.
//
// The template dialogs are known by their index in the game view's window
// rows: 0 "TempltCodeEquip", 1 "TempltCodeSkill", 2 "TempltLoadEquip",
// 3 "TempltLoadSkill", 4 "TempltManage", 5 "TempltSaveEquip",
// 6 "TempltSaveSkill". Game thread only.
#pragma once

#include <cstdint>
#include <vector>

// The game view's template broadcasts.
enum : uint32_t {
    UI_MSG_TEMPLATES_DIALOG_CLOSE = 0x100001B7,  // {dialog index}
    UI_MSG_TEMPLATES_DIALOG_QUERY = 0x100001B8,  // {dialog index, out open}
    UI_MSG_TEMPLATES_LOAD_OPEN = 0x100001B9,     // {type, agent}
    UI_MSG_TEMPLATES_MANAGE_OPEN = 0x100001BA,   // {type}
    UI_MSG_TEMPLATES_SAVE_OPEN = 0x100001BB,     // {type, agent}
    UI_MSG_TEMPLATES_CODE_OPEN = 0x100001BC,     // {agent, type, code, ...}
};

constexpr unsigned GM_INT_TEMPLATES_DIALOGS = 7;

enum : uint32_t {
    TEMPLATES_MENU_CODE = 0,
    TEMPLATES_MENU_LOAD = 1,
    TEMPLATES_MENU_MANAGE = 2,
    TEMPLATES_MENU_SAVE = 3,
};

struct TemplatesMenuEntry {
    uint32_t code;  // TEMPLATES_MENU_*
    uint32_t textId;
    uint32_t icon;  // index into the menu's icons (two images each)
    bool enabled;
};

// The template dialog whose open state disables an entry. The code entry
// asks for dialog 0 whatever the type: an open equipment code dialog also
// disables a skill menu's code entry.
unsigned TemplatesStorageMenuDialog(uint32_t code, unsigned type);

// The entries for a type (0, 1; 2 = none) and a character (0 = none):
// type 2 only manage; without a character manage and code; with one load,
// save, manage and code. An entry is disabled while its dialog is open, and
// the load entry also in a game map (a map kind of 1).
using TemplatesDialogOpen = bool (*)(unsigned dialogIndex, void* context);
std::vector<TemplatesMenuEntry> TemplatesStorageMenuEntries(unsigned type, uint32_t agent, uint32_t mapKind,
                                                            TemplatesDialogOpen isOpen, void* context);

// What choosing an entry broadcasts: the message and its first two words.
struct TemplatesMenuBroadcast {
    uint32_t message;
    uint32_t word0, word1;
};
TemplatesMenuBroadcast TemplatesStorageMenuChoose(uint32_t code, unsigned type, uint32_t agent);

// Whether a broadcast (its message and first two words) rebuilds the open
// drop-down of a menu of the type.
bool TemplatesStorageMenuConcerns(uint32_t message, uint32_t word0, uint32_t word1, unsigned type);
