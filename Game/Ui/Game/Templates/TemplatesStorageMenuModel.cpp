// The template storage menu's entries and broadcasts.
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"

#include "Game/Account/AcctTemplate.h"
#include "Game/Char/CharMapKind.h"

namespace {

struct EntryInfo {
    uint32_t textId;
    uint32_t icon;
};
// Indexed directly by the TEMPLATES_MENU_* value, so the rows must stay in code order: manage is
// code 2 and reads {54456, 3}. The icon is a separate index and need not equal the code, as save
// (code 3) has icon 2.
const EntryInfo kEntries[] = {
    {59953, 4},  // code
    {54455, 1},  // load
    {54456, 3},  // manage
    {54457, 2},  // save
};

constexpr unsigned DIALOG_CODE = 0;
constexpr unsigned DIALOG_MANAGE = 4;

}  // namespace

// Tests only for equipment, so another type takes the skill index: load gives 2 for equipment and
// 3 otherwise, save 5 or 6. A code other than code, load and save gives the manager's index.
unsigned TemplatesStorageMenuDialog(uint32_t code, unsigned type) {
    const bool equip = type == ACCOUNT_TEMPLATE_TYPE_EQUIP;
    switch (code) {
    case TEMPLATES_MENU_CODE:
        return DIALOG_CODE;
    case TEMPLATES_MENU_LOAD:
        return equip ? 2 : 3;
    case TEMPLATES_MENU_SAVE:
        return equip ? 5 : 6;
    default:
        return DIALOG_MANAGE;
    }
}

std::vector<TemplatesMenuEntry> TemplatesStorageMenuEntries(unsigned type, uint32_t agent, uint32_t mapKind,
                                                            TemplatesDialogOpen isOpen, void* context) {
    // The order of the codes here is the order of the entries returned.
    std::vector<uint32_t> codes;
    if (type >= ACCOUNT_TEMPLATE_TYPES)
        codes = {TEMPLATES_MENU_MANAGE};
    else if (!agent)
        codes = {TEMPLATES_MENU_MANAGE, TEMPLATES_MENU_CODE};
    else
        codes = {TEMPLATES_MENU_LOAD, TEMPLATES_MENU_SAVE, TEMPLATES_MENU_MANAGE, TEMPLATES_MENU_CODE};
    std::vector<TemplatesMenuEntry> entries;
    for (uint32_t code : codes) {
        // Asked once while the list is built, so the flag is a snapshot and a later change needs a
        // new list.
        bool enabled = !isOpen(TemplatesStorageMenuDialog(code, type), context);
        if (code == TEMPLATES_MENU_LOAD && mapKind == MISSION_MAP_GAME)
            enabled = false;
        entries.push_back({code, kEntries[code].textId, kEntries[code].icon, enabled});
    }
    return entries;
}

// The word order differs by message. For agent 5 and type 1 the code broadcast carries {5, 1},
// while load and save carry {1, 5}.
TemplatesMenuBroadcast TemplatesStorageMenuChoose(uint32_t code, unsigned type, uint32_t agent) {
    switch (code) {
    case TEMPLATES_MENU_CODE:
        return {UI_MSG_TEMPLATES_CODE_OPEN, agent, type};
    case TEMPLATES_MENU_LOAD:
        return {UI_MSG_TEMPLATES_LOAD_OPEN, type, agent};
    case TEMPLATES_MENU_SAVE:
        return {UI_MSG_TEMPLATES_SAVE_OPEN, type, agent};
    default:
        return {UI_MSG_TEMPLATES_MANAGE_OPEN, type, 0};
    }
}

bool TemplatesStorageMenuConcerns(uint32_t message, uint32_t word0, uint32_t word1, unsigned type) {
    switch (message) {
    case UI_MSG_TEMPLATES_DIALOG_CLOSE:
        // Each menu has a manage entry, so the manager closing concerns every type, including 2.
        if (word0 == DIALOG_MANAGE)
            return true;
        if (type == ACCOUNT_TEMPLATE_TYPE_SKILL)
            return word0 == 1 || word0 == 3 || word0 == 6;
        if (type == ACCOUNT_TEMPLATE_TYPE_EQUIP)
            return word0 == 0 || word0 == 2 || word0 == 5;
        return false;
    case UI_MSG_TEMPLATES_LOAD_OPEN:
    case UI_MSG_TEMPLATES_SAVE_OPEN:
        return word0 == type;
    case UI_MSG_TEMPLATES_MANAGE_OPEN:
        return true;
    case UI_MSG_TEMPLATES_CODE_OPEN:
        // The agent comes first in this broadcast, so the type is in the second word.
        return word1 == type;
    default:
        return false;
    }
}
