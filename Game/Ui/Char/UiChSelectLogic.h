// What the character select screen decides, apart from how it is drawn: the
// list and its order, the selection and the buttons that follow it, the
// play, delete and rename flows and the handling of the shell's results.
// The screen's frame feeds it clicks and posted results; it talks to the
// client shell and to its parent, cards and dialogs through a host.
#pragma once

#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChCards.h"
#include "Game/Ui/Char/UiChList.h"

#include <cstdint>
#include <vector>

// Notifications to the pre-game parent.
enum : uint32_t {
    CHSELECT_NOTIFY_EDIT_ACCOUNT = 7,
    CHSELECT_NOTIFY_MODEL = 8,
    CHSELECT_NOTIFY_CREATE = 9,
    CHSELECT_NOTIFY_LIST = 10,
    CHSELECT_NOTIFY_DELETED = 11,
    CHSELECT_NOTIFY_LOGOUT = 12,
    // The store: param points at its three-word creation record {0, the
    // account's promotion bits as the store's option flags, 1 to open on
    // the promotion page}.
    CHSELECT_NOTIFY_STORE = 13,
    CHSELECT_NOTIFY_RENAMED = 14,
    CHSELECT_NOTIFY_PLAY = 15,
    CHSELECT_NOTIFY_SELECTED = 16,
};

// Children the screen opens and closes.
enum : uint32_t {
    CHSELECT_CHILD_DELETE = 15,
    CHSELECT_CHILD_PAID_RENAME = 19,
    CHSELECT_CHILD_RENAME = 20,
    CHSELECT_CHILD_WAIT_DELETE = 24,
    CHSELECT_CHILD_WAIT_PLAY = 25,
};

// Result kinds of the client shell that the screen handles.
enum : uint32_t {
    CHSELECT_RESULT_SLOTS_BOUGHT = 20,
    CHSELECT_RESULT_ACCOUNT_CHANGED = 26,
    CHSELECT_RESULT_DELETE = 33,
    CHSELECT_RESULT_CHOOSE = 35,
    CHSELECT_RESULT_CREATED = 36,
    CHSELECT_RESULT_PROMOTION = 193,
};

constexpr uint32_t CHSELECT_PLAY_STATUS_RENAME = 107;
constexpr uint32_t CHSELECT_ACCOUNT_FEATURE_SLOTS = 1;
constexpr uint32_t CHSELECT_ACCOUNT_FEATURE_RENAMES = 89;
constexpr uint32_t CHSELECT_FRIEND_STATUSES = 4;

#pragma pack(push, 1)
struct UiChPlayRecord {
    uint32_t key[4];
    char16_t name[UI_CH_NAME_CHARS];
    uint32_t dataBytes;
    uint8_t data[NET_CHARACTER_SUMMARY_MAX];
    uint32_t friendStatus;
};
static_assert(sizeof(UiChPlayRecord) == 128);

struct UiChRenameRecord {
    char16_t oldName[UI_CH_NAME_CHARS];
    char16_t newName[UI_CH_NAME_CHARS];
};
static_assert(sizeof(UiChRenameRecord) == 80);
#pragma pack(pop)

struct UiChButtons {
    bool playShown;  // "Play" and "CharCreate"; else the NoChar pair
    bool createEnabled;
    bool deleteEnabled;   // "CharDelete" and "CharRename"
    bool accountEnabled;  // "EditAcct" and "Logout"
    bool playEnabled;     // "Play", "PlayNoChar" and "StatusOverride"
    bool renameVisible;   // paid renames are left
};

class UiChSelectHost {
public:
    virtual ~UiChSelectHost() = default;
    // Client shell.
    virtual std::vector<NetCharacterSummary> ReadSummaries() = 0;
    virtual bool GetSummary(const char16_t name[], NetCharacterSummary* out) = 0;
    virtual void GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) = 0;
    virtual uint32_t GetFeatureCount(uint32_t feature) = 0;
    virtual uint32_t GetRenamesUsed() = 0;
    virtual void RequestDelete(const char16_t name[]) = 0;
    virtual void RequestChoose(const char16_t name[]) = 0;
    virtual void RequestCancel(uint32_t kind) = 0;
    virtual uint32_t GetSortMode() = 0;
    virtual void SetSortMode(uint32_t mode) = 0;
    virtual UiChSlotStore& SlotStore() = 0;
    // Asks for the store's promotion bits (posted result 193) where the
    // store sells to the account's territory.
    virtual void RequestPromotionBits() {}
    // Parent, panels and dialogs. Notify returns false when the screen was
    // destroyed meanwhile, after which the logic does nothing more.
    virtual bool Notify(uint32_t code, const void* payload) = 0;
    virtual void ShowInfo(const char16_t* name) = 0;  // null hides the info panel
    virtual void OpenChild(uint32_t child, const char16_t name[]) = 0;
    virtual void CloseChild(uint32_t child) = 0;
    virtual void ShowError(uint32_t kind, uint32_t code) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void ShowSlotCount(uint32_t totalSlots, uint32_t charCount) = 0;
    // The store promotion panel for the bits (made on the first call).
    virtual void ShowPromotion(uint32_t bits) { (void)bits; }
};

class UiChSelectLogic {
public:
    explicit UiChSelectLogic(UiChSelectHost& host) : m_host(host) {}

    // Builds the list in the saved sort mode; true when the account has no
    // character, so that the screen goes straight to creation.
    bool Create();
    void Rebuild(uint32_t mode);
    void Select(const char16_t* name, bool notify);
    UiChButtons Buttons() const;
    void SetEnabled(bool enabled);

    // Player actions.
    void ChooseFromSelector(int32_t index, bool activate);
    void ChangeSort(uint32_t mode);
    void ClickPlay();
    void ClickCreate();
    void ClickDelete();
    void ClickRename();
    void SetFriendStatus(uint32_t status) { m_friendStatus = status; }
    // Dialog reports: the delete dialog confirmed the name; a rename dialog
    // reports the server's accepted rename; a wait dialog's cancel.
    void DeleteConfirmed(const char16_t name[]);
    void Renamed(const UiChRenameRecord& names);
    void WaitCancelled(uint32_t child);
    // A posted result of the client shell: its kind and payload bytes.
    void OnResult(uint32_t kind, const uint8_t* payload, size_t bytes);
    void RefreshAccount();

    uint32_t CharCount() const { return m_charCount; }
    uint32_t TotalSlots() const { return m_totalSlots; }
    uint32_t SortMode() const { return m_sortMode; }
    const char16_t* SelectedName() const { return m_selectedChar; }
    const UiChCards& Cards() const { return m_cards; }
    uint32_t PromotionBits() const { return m_promotionBits; }

private:
    void Enter();
    void RemoveDeleted(const char16_t name[]);

    UiChSelectHost& m_host;
    UiChCards m_cards;
    char16_t m_selectedChar[64] = {};
    int32_t m_selectedSlot = 0;
    uint32_t m_charCount = 0;
    uint32_t m_totalSlots = 0;
    uint32_t m_sortMode = UI_CH_SORT_CUSTOM;
    uint32_t m_friendStatus = 1;  // the status list's first entry
    uint32_t m_promotionBits = 0;
    bool m_enabled = true;
    bool m_destroyed = false;
};
