/*
 * Checks the storage menu's model as plain functions, with no frames or game view behind them. A
 * set of dialog indexes plays the part of the open dialogs and reaches the model through its
 * callback and context pointer. Each test walks a table of cases, covering in turn the entries
 * with their enabled flags, the broadcast for a chosen entry, and the broadcasts that rebuild a
 * menu of either type.
 */
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The context is the address of the set that Entries received, so the cast holds only for calls
// made through that helper.
bool IsOpen(unsigned dialog, void* context) {
    return static_cast<std::set<unsigned>*>(context)->count(dialog) != 0;
}

// The entries as "code" or "code-" for a disabled one.
std::string Entries(unsigned type, uint32_t agent, uint32_t mapKind, std::set<unsigned> open) {
    std::string text;
    // The set came in by value, which gives a non-const address to hand over as the void context.
    // Codes 1 (disabled) and 3 become "1- 3".
    for (const TemplatesMenuEntry& e : TemplatesStorageMenuEntries(type, agent, mapKind, IsOpen, &open))
        text += (text.empty() ? "" : " ") + std::to_string(e.code) + (e.enabled ? "" : "-");
    return text;
}

TEST(TemplatesStorageMenu, EntriesFollowTheTypeTheCharacterTheMapAndTheOpenDialogs) {
    struct Case {
        const char* what;
        unsigned type;
        uint32_t agent, mapKind;
        std::set<unsigned> open;
        const char* expected;
    };
    // Type 0 is skill and 1 is equipment. With dialogs 3 and 6 open a type 0 menu loses load and
    // save, but a type 1 menu asks for 2 and 5 and keeps both.
    const Case cases[] = {
        {"with a character: load, save, manage, code", 0, 5, 0, {}, "1 3 2 0"},
        {"without a character only manage and code", 1, 0, 0, {}, "2 0"},
        {"no type: only manage", 2, 5, 0, {}, "2"},
        {"in a game map load is disabled", 0, 5, 1, {}, "1- 3 2 0"},
        {"an equipment code dialog disables a skill menu's code entry", 0, 5, 0, {0}, "1 3 2 0-"},
        {"a skill code dialog does not (index 0 for both)", 0, 5, 0, {1}, "1 3 2 0"},
        {"skill load and save dialogs", 0, 5, 0, {3, 6}, "1- 3- 2 0"},
        {"equipment load and save dialogs", 1, 5, 0, {2, 5}, "1- 3- 2 0"},
        {"the other type's dialogs leave the entries", 1, 5, 0, {3, 6}, "1 3 2 0"},
        {"the manager", 1, 0, 0, {4}, "2- 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(c.type, c.agent, c.mapKind, c.open), c.expected) << c.what;
}

TEST(TemplatesStorageMenu, ChoosingSendsTheDialogsBroadcast) {
    struct Case {
        uint32_t code;
        TemplatesMenuBroadcast expected;
    };
    // Type 1 and agent 5 differ, so two swapped words would fail the comparison. Manage expects 0
    // in its second word because it carries no agent.
    const Case cases[] = {
        {TEMPLATES_MENU_CODE, {UI_MSG_TEMPLATES_CODE_OPEN, 5, 1}},
        {TEMPLATES_MENU_LOAD, {UI_MSG_TEMPLATES_LOAD_OPEN, 1, 5}},
        {TEMPLATES_MENU_MANAGE, {UI_MSG_TEMPLATES_MANAGE_OPEN, 1, 0}},
        {TEMPLATES_MENU_SAVE, {UI_MSG_TEMPLATES_SAVE_OPEN, 1, 5}},
    };
    for (const Case& c : cases) {
        const TemplatesMenuBroadcast b = TemplatesStorageMenuChoose(c.code, 1, 5);
        EXPECT_EQ(b.message, c.expected.message) << c.code;
        EXPECT_EQ(b.word0, c.expected.word0) << c.code;
        EXPECT_EQ(b.word1, c.expected.word1) << c.code;
    }
}

TEST(TemplatesStorageMenu, OnlyItsOwnTypesDialogsRebuildAnOpenDropDown) {
    struct Case {
        uint32_t message, word0, word1;
        bool skill, equip;
    };
    // The 9 sits in the word that holds the agent. Reading it as the type would match neither menu
    // and fail the row. The query broadcast must rebuild nothing.
    const Case cases[] = {
        {UI_MSG_TEMPLATES_DIALOG_CLOSE, 0, 0, false, true}, {UI_MSG_TEMPLATES_DIALOG_CLOSE, 1, 0, true, false},
        {UI_MSG_TEMPLATES_DIALOG_CLOSE, 2, 0, false, true}, {UI_MSG_TEMPLATES_DIALOG_CLOSE, 3, 0, true, false},
        {UI_MSG_TEMPLATES_DIALOG_CLOSE, 4, 0, true, true},  {UI_MSG_TEMPLATES_DIALOG_CLOSE, 5, 0, false, true},
        {UI_MSG_TEMPLATES_DIALOG_CLOSE, 6, 0, true, false}, {UI_MSG_TEMPLATES_LOAD_OPEN, 0, 9, true, false},
        {UI_MSG_TEMPLATES_SAVE_OPEN, 1, 9, false, true},    {UI_MSG_TEMPLATES_MANAGE_OPEN, 0, 0, true, true},
        {UI_MSG_TEMPLATES_CODE_OPEN, 9, 1, false, true},    {UI_MSG_TEMPLATES_DIALOG_QUERY, 0, 0, false, false},
    };
    // Each row is run once as a skill menu (0) and once as an equipment menu (1).
    for (const Case& c : cases) {
        EXPECT_EQ(TemplatesStorageMenuConcerns(c.message, c.word0, c.word1, 0), c.skill) << c.message << " " << c.word0;
        EXPECT_EQ(TemplatesStorageMenuConcerns(c.message, c.word0, c.word1, 1), c.equip) << c.message << " " << c.word0;
    }
}

}  // namespace
