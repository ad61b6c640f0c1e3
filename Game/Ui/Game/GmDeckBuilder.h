// The deck builder window: where the player puts together the skill bar of
// the controlled character or a hero. It shows the agent's secondary
// profession list (a choice sends the secondary profession request), the
// skills the agent may put on its bar in a skill list (dragged out only in
// town; in a combat area a notice says nothing can be changed) or, with
// preference flag 12 off, the eight bar rows with their descriptions, and
// remembers per agent which skill was selected. The template storage button
// opens the skill template dialogs for the window's agent (see
// GmDeckBuilderSetTemplateButton). The attribute panel is an empty
// stand-in until its window exists. The agent selector at the top is the
// party roster (GmPosseRoster.h), shown while there is a hero to choose,
// outside maps that allow only the bar: the window edits the agent the
// roster selects. The create parameter is
// an agent id that the roster is asked to select (0: the roster's current
// selection, or the controlled character without one). Procedure
// GmDeckBuilderProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>
#include <utility>
#include <vector>

enum : uint32_t {
    GM_DECK_CODE_ATTRIBUTES = 0,
    GM_DECK_CODE_PROFESSIONS = 1,
    GM_DECK_CODE_DIVIDER = 2,
    GM_DECK_CODE_LABEL = 3,
    GM_DECK_CODE_SELECTOR = 4,
    GM_DECK_CODE_SKILLS = 5,
    GM_DECK_CODE_TEMPLATES = 6,
};
// Children of the skill panel.
enum : uint32_t {
    GM_DECK_PANEL_CODE_TOGGLE = 0,
    GM_DECK_PANEL_CODE_BAR_ROWS = 1,
    GM_DECK_PANEL_CODE_BAR = 2,
    GM_DECK_PANEL_CODE_LIST = 3,
    GM_DECK_PANEL_CODE_EMPTY = 4,
    GM_DECK_PANEL_CODE_NO_EDITING = 5,
};
// Rows of the bar list: the texts of hotkeys 0..7.
constexpr uint32_t GM_DECK_BAR_CODE_TEXT_FIRST = 8;
enum : uint32_t {
    GM_DECK_TEXT_TITLE = 35886,
    GM_DECK_TEXT_TITLE_BAR_ONLY = 78942,
    GM_DECK_TEXT_LABEL = 44161,
    GM_DECK_TEXT_LIST_TITLE = 44160,  // coded 1 the agent's name
    GM_DECK_TEXT_EMPTY = 43670,
    GM_DECK_TEXT_NO_EDITING = 43669,
    GM_DECK_TEXT_NO_EDITING_BAR_ONLY = 78941,
    GM_DECK_TEXT_ROW = 58889,  // coded 1 the name, coded 2 the description
    GM_DECK_TEXT_ROW_EMPTY = 58888,
    GM_DECK_TEXT_ROW_EMPTY_BAR_ONLY = 78940,
};
constexpr uint32_t GM_DECK_PREF_SHOW_LIST = 12;  // flag: the skill list (on) or the bar rows (off)
enum : uint32_t {
    UI_MSG_DECK_BUILDER_AGENT = 0x1000018e,  // the agent edited, 0 when the window goes
    UI_MSG_DECK_BUILDER_QUERY = 0x1000018f,  // out: uint32_t, the agent edited
};
constexpr uint32_t GM_DECK_REMEMBERED = 8;  // the controlled character and seven heroes

// What the window reads and sends; defaults to the character, account and
// mission clients and the preferences.
struct GmDeckBuilderWorld {
    uint32_t (*controlledAgent)();
    // The hero slot 1..7 of a hero agent; 0 for an agent that is no hero.
    uint32_t (*heroSlot)(uint32_t agent);
    // The hero's record flag word; false when there is no record.
    bool (*heroFlagWord)(uint32_t agent, uint32_t* word);
    uint32_t (*primary)(uint32_t agent);
    uint32_t (*secondary)(uint32_t agent);
    uint32_t (*unlockedProfessions)(uint32_t agent);  // bit 1 << profession
    TextCodedString (*agentName)(uint32_t agent);
    bool (*inCombatArea)();  // a map of combat: no editing
    bool (*barOnlyMap)();
    bool (*variantMode)();
    uint32_t (*sealedSeed)();                                 // 0 outside a sealed-deck map
    std::vector<std::pair<uint32_t, uint32_t>> (*learned)();  // {skill, copies}
    const std::vector<uint32_t>& (*unlockedSkills)();
    uint32_t (*hotkeySkill)(uint32_t agent, uint32_t hotkey);
    bool (*prefFlag)(uint32_t pref);
    void (*setPrefFlag)(uint32_t pref, bool on);
    void (*sendSecondary)(uint32_t agent, uint32_t profession);
    // The eight remembered selections (the game context's).
    uint32_t* (*remembered)();
};
void GmDeckBuilderSetWorld(const GmDeckBuilderWorld* world);  // null: the defaults
// The procedure of the template storage button (child 6, "SaveLoad"), which
// windows created from now on get: it is told the skill template type
// (message 85 with 0) at creation and the window's agent (message 84) with
// each new agent. Null: an empty stand-in (the templates are not installed).
void GmDeckBuilderSetTemplateButton(FrameProc proc);
// The skill bar of the skill panel (child 2; null: an empty stand-in that
// takes no room), into whose slots skills are dragged from the list.
void GmDeckBuilderSetSkillBar(FrameProc proc);
const GmDeckBuilderWorld& GmDeckBuilderGetWorld();

int32_t GmDeckBuilderProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t GmDeckBuilderGetAgent(FrameId window);
void GmDeckBuilderSetAgent(FrameId window, uint32_t agent);
