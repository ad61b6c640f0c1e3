// The name creator: the control in which a player types a new character
// name, guild name or guild tag. It offers the name modes (scripts) the
// account's territory allows in a drop list, checks the typed name against
// the name rules shared with the servers on every change, marks the
// offending characters in the edit box (character style 1), shows how many
// characters remain and lists every rule of the chosen mode with a passed or
// failed mark. The hosting window reads back the name, its length and the
// verdict, and hears notification 7 on every change.
//
// Create parameter: the creator type (UI_NAME_CREATOR_TYPE_*; 0 when null).
// Used by character creation, the rename dialogs and guild registration.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_NAME_CREATOR_TYPE_CHARACTER = 0,
    UI_NAME_CREATOR_TYPE_GUILD_NAME = 1,
    UI_NAME_CREATOR_TYPE_GUILD_TAG = 2,
};

enum : uint32_t {
    UI_NAME_CREATOR_MSG_GET_NAME = 84,         // data: capacity in units as a value; out: char16_t buffer
    UI_NAME_CREATOR_MSG_GET_NAME_LENGTH = 85,  // out: uint32_t
    UI_NAME_CREATOR_MSG_IS_VALID = 86,         // out: uint32_t
    UI_NAME_CREATOR_MSG_RELEASE_FOCUS = 87,    // the name edit gives up the keyboard focus
};
// To the parent when the mode or the name changed (after the new verdict).
constexpr uint32_t UI_NAME_CREATOR_NOTIFY_CHANGED = 7;

// Child codes.
enum : uint32_t {
    UI_NAME_CREATOR_CODE_MODES = 0,
    UI_NAME_CREATOR_CODE_EDIT = 1,
    UI_NAME_CREATOR_CODE_NOTE = 2,
    UI_NAME_CREATOR_CODE_LABEL = 3,
    UI_NAME_CREATOR_CODE_STATUS = 4,
    UI_NAME_CREATOR_CODE_RULE_FIRST = 5,  // + the rule check
    UI_NAME_CREATOR_CODE_RULE_TERM = 11,
};

// Rule checks, one line each: longest, shortest, foreign characters or
// digits, native character, two words, spaces.
constexpr uint32_t UI_NAME_RULE_CHECKS = 6;
constexpr uint32_t UI_NAME_RULE_MODE_NONE = 5;

enum : uint32_t {
    UI_NAME_RULE_MSG_SET_MODE = 84,    // data: the name mode as a value (0-5)
    UI_NAME_RULE_MSG_SET_PASSED = 85,  // data: 0 or 1 as a value
};
enum : uint32_t {
    UI_NAME_RULE_CODE_IMAGE = 0,
    UI_NAME_RULE_CODE_TEXT = 1,
};
constexpr uint32_t UI_NAME_RULE_ART = 157942;
constexpr int32_t UI_NAME_RULE_IMAGE_PASSED = 1;
constexpr int32_t UI_NAME_RULE_IMAGE_FAILED = 3;

// Texts.
enum : uint32_t {
    UI_NAME_CREATOR_TEXT_LABEL = 1165,
    UI_NAME_CREATOR_TEXT_MODE_FIRST = 1166,    // + the name mode
    UI_NAME_CREATOR_TEXT_VACANT = 1171,        // one number: characters left
    UI_NAME_CREATOR_TEXT_FULL = 1172,
    UI_NAME_CREATOR_TEXT_BAD_LENGTH = 1173,
    UI_NAME_CREATOR_TEXT_NOTE_FIRST = 1175,    // + the name mode - 1 (modes 1-4)
    UI_NAME_RULE_TEXT_NO_MODE = 3,
};

int32_t UiNameCreatorProc(const FrameMsgHdr& hdr, void* data, void* out);
// One rule line; create parameter: const UiNameRuleCreate*.
int32_t UiNameRuleProc(const FrameMsgHdr& hdr, void* data, void* out);
struct UiNameRuleCreate {
    uint32_t rulesCheck;
    uint32_t creatorType;
};

// Copies the name: at most capacity - 1 units, always terminated.
void UiNameCreatorGetName(FrameId frameId, char16_t* name, uint32_t capacity);
uint32_t UiNameCreatorGetNameLength(FrameId frameId);
// True when the name breaks no rule of the chosen mode.
bool UiNameCreatorIsNameValid(FrameId frameId);
void UiNameCreatorReleaseFocus(FrameId frameId);

// The rules a creator type applies in a name mode (the name rules' flags).
uint32_t UiNameCreatorGetRuleFlags(uint32_t creatorType, uint32_t nameMode);
// The rule lines of a set of rule flags, in the order they stand: each
// line's rule check and the flags it answers for. Returns the count.
struct UiNameRuleLine {
    uint32_t rulesCheck;
    uint32_t flags;
};
uint32_t UiNameCreatorRuleLines(uint32_t ruleFlags, UiNameRuleLine lines[UI_NAME_RULE_CHECKS]);
// The coded-text id a rule line shows (passed adds one), and its number
// parameter (-1 for none).
uint32_t UiNameRuleTextId(uint32_t rulesCheck, uint32_t nameMode, uint32_t creatorType, bool passed);
int32_t UiNameRuleTextParam(uint32_t rulesCheck, uint32_t nameMode, uint32_t creatorType);

// Where the account territory comes from (null: the network client's).
void UiNameCreatorSetTerritorySource(int32_t (*getAccountTerritory)());
