// The character creation screen's logic, apart from its frames: the panel
// table and which panels each step shows, step navigation from the panels'
// notifications, the create request with the new character's slot order,
// and the server's answers (created, refused) and the play request that
// follows. The screen frame feeds its messages here; tests and the fuzz
// target drive it headless through a host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Mission/MissionCreateMsg.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrSlotOrder.h"
#include "Game/Ui/UiGame.h"

constexpr unsigned CR_PANELS = 15;
constexpr unsigned CR_NAME_UNITS = 20;
// The summary bytes a created character's reply may carry.
constexpr unsigned CR_SUMMARY_MAX = 64;

// Child codes of the panel table.
enum : uint32_t {
    CR_PANEL_APPEARANCE = 0,
    CR_PANEL_BODY_SCALE = 1,
    CR_PANEL_CAMERA_HELP = 2,
    CR_PANEL_CHAPTER = 3,
    CR_PANEL_DOLL = 4,
    CR_PANEL_ITEM_COLOR = 5,
    CR_PANEL_NAME = 6,
    CR_PANEL_PROFESSION = 7,
    CR_PANEL_SEX = 8,
    CR_PANEL_STATE = 9,
    CR_PANEL_STATE_CANCEL = 10,
    CR_PANEL_STATE_CREATE = 11,
    CR_PANEL_STATE_NEXT = 12,
    CR_PANEL_STATE_PREV = 13,
    CR_PANEL_STATE_TITLE = 14,
    CR_CHILD_WAIT = 16,
    CR_CHILD_CREATE_ERROR = 17,
    CR_CHILD_PLAY_ERROR = 18,
};

struct CrPanelRow {
    const char* name;
    uint32_t stepMask;  // bit n: shown in step n
    bool mobileHidden;
    bool dialog;
    uint32_t layer;     // 0: none given
};
const CrPanelRow& CrPanelGetRow(unsigned child);

struct CrStepRow {
    const char* form;
    uint32_t titleTextId;
};
const CrStepRow& CrStepGetRow(unsigned step);

// Bit n set: panel n is shown in the step.
uint32_t CrPanelsShownInStep(unsigned step, bool mobile);

// Broadcasts the screen hears.
constexpr uint32_t CR_UI_MSG_PROFESSIONS = 0x1000004e;     // {agent, primary, secondary}
constexpr uint32_t CR_UI_MSG_ITEM_CHANGED = 0x100000f5;    // {item}
constexpr uint32_t CR_UI_MSG_ITEM_ADDED = 0x100000f6;      // {item}
constexpr uint32_t CR_UI_MSG_ITEM_REMOVED = 0x100000f7;    // {item}
constexpr uint32_t CR_UI_MSG_CREATED = MISSION_MSG_CHARACTER_CREATED;             // CrCreatedMsg
constexpr uint32_t CR_UI_MSG_CREATE_FAILED = MISSION_MSG_CHARACTER_CREATE_FAILED;  // {error code}
constexpr uint32_t CR_RESULT_PLAY = 35;

// The mission client's broadcast of a created character (server message
// 0x187), in the mission client's own layout.
using CrCreatedMsg = MissionCharacterCreated;

// What the screen keeps of the server's reply and hands its owner, with
// where the reply's summary puts the new character.
using CrCreationRecord = UiCreatedCharacter;
static_assert(CR_NAME_UNITS == UI_CREATED_NAME_UNITS && CR_SUMMARY_MAX == UI_CREATED_SUMMARY_MAX);

// What the screen needs beyond the context's host.
class CrScreenHost {
public:
    virtual ~CrScreenHost() = default;
    virtual void PlayButtonSound() = 0;
    // Notification to the owner: 7 ended without a character, 8 cancelled,
    // 9 created (with the record).
    virtual void NotifyOwner(uint32_t code, const CrCreationRecord* record) = 0;
    // Names of the account's characters (state word 0), and the old
    // SlotOrder bytes up to the first zero byte.
    virtual std::vector<std::u16string> CharacterNames() = 0;
    virtual std::vector<uint8_t> ReadSlotOrder() = 0;
    // The new order, one byte per name (names in the same order).
    virtual void WriteSlotOrder(const std::vector<std::u16string>& names, const std::vector<uint8_t>& order) = 0;
    // The slot the pre-game scene picks for the new character.
    virtual uint32_t NewCharacterSlot() = 0;
    // Game-server 0x8b: the name and 8 bytes (appearance word, 0).
    virtual bool SendCreate(const std::u16string& name, const uint8_t data[8]) = 0;
    virtual void SetSecurityCharacterName(const std::u16string& name) = 0;
    virtual uint32_t PlayerAgent() = 0;
    virtual void StartPlay(const std::u16string& name) = 0;
    virtual void ShowCreateError(uint32_t code, const std::u16string& name) = 0;
    virtual void ShowPlayError(uint32_t code) = 0;
    virtual void ShowWait(bool shown) = 0;
    // All panels enabled or disabled; "StateCreate" only with CanCreate.
    virtual void EnablePanels(bool enabled) = 0;
};

constexpr uint32_t CR_SCREEN_CANCELLED = 1;
constexpr uint32_t CR_SCREEN_PLAY_PENDING = 2;

struct CrScreen {
    CrContext context;
    CrScreenHost* host = nullptr;
    uint32_t flags = 0;
    std::u16string typedName;
    CrCreationRecord reply;
    uint32_t creates = 0;  // create requests sent
};

// Builds the state: the context, PvP flag (moves the step to 0).
void CrScreenCreate(CrScreen* screen, CrHost* contextHost, CrScreenHost* host, uint32_t pregameFrame, bool pvp);

// A notification (code) from child `child`.
void CrScreenOnNotify(CrScreen* screen, uint32_t child, uint32_t code, const std::u16string& typedName);

// Sends the create request with the typed name; refused (false, with a log
// line) while the context cannot create.
bool CrScreenSendCreate(CrScreen* screen);

// A UI broadcast; `bytes` is the payload's size. Malformed payloads are
// refused with a log line (false).
bool CrScreenOnBroadcast(CrScreen* screen, uint32_t msg, const void* data, size_t bytes);

// The posted result of the play request.
void CrScreenOnPlayResult(CrScreen* screen, uint32_t code);
