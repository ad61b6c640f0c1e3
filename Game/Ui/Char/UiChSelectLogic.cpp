// The select screen's decisions: list and selection, buttons, play, delete,
// rename and the shell's results.
#include "Game/Ui/Char/UiChSelectLogic.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cstring>

namespace {

// WaitCancelled passes one of these two to RequestCancel, depending on which wait dialog was
// cancelled.
constexpr uint32_t kCancelDelete = 12;
constexpr uint32_t kCancelChoose = 17;

// A name from a payload: at most 20 units, cut at the last when the sender
// left out the terminator.
void CopyName(char16_t dst[UI_CH_NAME_CHARS], const uint8_t* src) {
    // Reads 40 bytes without a length, so the caller must have checked the payload first, as
    // OnResult does.
    for (unsigned i = 0; i < UI_CH_NAME_CHARS; ++i)
        dst[i] = static_cast<char16_t>(ByteGetLe16(src + 2 * i));
    dst[UI_CH_NAME_CHARS - 1] = 0;
}

}  // namespace

// True means the account was empty and the screen went straight to creation. False covers both an
// ordinary start and a screen destroyed during Rebuild; m_destroyed tells them apart.
bool UiChSelectLogic::Create() {
    m_host.RequestPromotionBits();
    // With no selection to keep, Rebuild falls back to the account's current character.
    m_selectedChar[0] = 0;
    Rebuild(m_host.GetSortMode());
    if (m_destroyed)
        return false;
    if (m_charCount == 0) {
        ClickCreate();
        return true;
    }
    return false;
}

// Reads the account anew and announces every slot. Each Notify may end with the screen destroyed,
// so a false result sets m_destroyed and stops at once; callers that go on afterwards must test
// that flag.
void UiChSelectLogic::Rebuild(uint32_t mode) {
    m_sortMode = mode;
    m_totalSlots = UiChListTotalSlots(m_host.GetFeatureCount(CHSELECT_ACCOUNT_FEATURE_SLOTS));
    std::vector<UiChListEntry> list;
    UiChListBuild(&list, m_host.ReadSummaries(), m_totalSlots, &m_charCount);
    m_host.ShowSlotCount(m_totalSlots, m_charCount);
    UiChListOrder(&list, mode, m_host.SlotStore());
    if (!m_host.Notify(CHSELECT_NOTIFY_LIST, nullptr)) {
        m_destroyed = true;
        return;
    }
    m_cards.Clear();
    for (const UiChListEntry& e : list) {
        // Empty slots are announced and added too, as null, so card indexes and slot numbers
        // agree.
        const NetCharacterSummary* summary = UiChListEntryHasName(e) ? &e.summary : nullptr;
        if (!m_host.Notify(CHSELECT_NOTIFY_MODEL, summary)) {
            m_destroyed = true;
            return;
        }
        m_cards.Add(summary);
    }
    if (m_selectedChar[0]) {
        // Select writes into m_selectedChar, so the name is copied out first to keep source and
        // destination apart.
        char16_t name[64];
        StrCopy(name, m_selectedChar, 64);
        Select(name, true);
    } else {
        char16_t current[UI_CH_NAME_CHARS] = {};
        m_host.GetCurrentCharacter(current);
        current[UI_CH_NAME_CHARS - 1] = 0;
        NetCharacterSummary summary{};
        // A current character that has no summary or is hidden is not selected.
        if (current[0] && m_host.GetSummary(current, &summary) && summary.hidden == 0)
            Select(current, true);
        else
            Select(nullptr, true);
    }
    if (m_destroyed)
        return;
    // Without a selected card the index is negative, and slot 0 is used instead.
    m_selectedSlot = std::max<int32_t>(m_cards.GetSelection(), 0);
}

// Null and an empty name both mean no selection. The card is marked last, because the notification
// before it may have destroyed the screen.
void UiChSelectLogic::Select(const char16_t* name, bool notify) {
    StrCopy(m_selectedChar, name ? name : u"", 64);
    m_host.ShowInfo(m_selectedChar[0] ? m_selectedChar : nullptr);
    if (notify && !m_host.Notify(CHSELECT_NOTIFY_SELECTED, m_selectedChar[0] ? m_selectedChar : nullptr)) {
        m_destroyed = true;
        return;
    }
    m_cards.Select(m_selectedChar[0] ? m_selectedChar : nullptr);
}

UiChButtons UiChSelectLogic::Buttons() const {
    bool selected = m_selectedChar[0] != 0;
    UiChButtons b{};
    b.playShown = selected;
    // Three characters in four slots leave creation enabled; four in four do not.
    b.createEnabled = m_enabled && m_charCount < m_totalSlots;
    b.deleteEnabled = m_enabled && m_charCount > 0 && selected;
    b.accountEnabled = m_enabled;
    b.playEnabled = m_enabled && selected;
    // Visibility depends only on the renames left, so the button stays in view while a dialog has
    // the screen disabled.
    b.renameVisible = m_host.GetFeatureCount(CHSELECT_ACCOUNT_FEATURE_RENAMES) > m_host.GetRenamesUsed();
    return b;
}

void UiChSelectLogic::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_host.SetEnabled(enabled);
}

void UiChSelectLogic::ChooseFromSelector(int32_t index, bool activate) {
    const char16_t* name = m_cards.NameAt(index);
    Select(name, true);
    if (m_destroyed)
        return;
    // Keeps the index of an empty card as well, which has no name to find it by. ClickCreate falls
    // back on it when the cards report no selection.
    m_selectedSlot = std::max<int32_t>(index, 0);
    if (activate) {
        // Activating an occupied card plays its character; activating an empty one starts
        // creation.
        if (name)
            ClickPlay();
        else
            ClickCreate();
    }
}

void UiChSelectLogic::ChangeSort(uint32_t mode) {
    // An unknown mode is dropped before it can be saved or used to order the list.
    if (mode >= UI_CH_SORTS) {
        LogWrite(LOG_ERROR, "Character sort mode %u ignored", mode);
        return;
    }
    m_host.SetSortMode(mode);
    Rebuild(mode);
}

void UiChSelectLogic::ClickCreate() {
    int32_t slot = m_cards.GetSelection();
    uint32_t chosen = static_cast<uint32_t>(slot < 0 ? m_selectedSlot : slot);
    if (!m_host.Notify(CHSELECT_NOTIFY_CREATE, &chosen)) {
        m_destroyed = true;
        return;
    }
    // Clearing the name lets the next Rebuild, such as the one after a creation, pick the
    // account's current character over the earlier selection.
    m_selectedChar[0] = 0;
}

void UiChSelectLogic::ClickDelete() {
    if (!m_selectedChar[0])
        return;
    m_host.OpenChild(CHSELECT_CHILD_DELETE, m_selectedChar);
}

void UiChSelectLogic::ClickRename() {
    if (!m_selectedChar[0])
        return;
    m_host.OpenChild(CHSELECT_CHILD_PAID_RENAME, m_selectedChar);
}

void UiChSelectLogic::ClickPlay() {
    if (!m_selectedChar[0]) {
        LogWrite(LOG_ERROR, "Play without a selected character ignored");
        return;
    }
    NetCharacterSummary summary{};
    if (!m_host.GetSummary(m_selectedChar, &summary)) {
        LogWrite(LOG_ERROR, "Play: no summary for the selected character");
        return;
    }
    // This status opens the forced rename and does not go on to play; the player presses Play
    // again once it is done.
    if (summary.value == CHSELECT_PLAY_STATUS_RENAME) {
        m_host.OpenChild(CHSELECT_CHILD_RENAME, m_selectedChar);
        return;
    }
    if (summary.value != 0) {
        m_host.ShowError(CHSELECT_RESULT_CHOOSE, summary.value);
        return;
    }
    char16_t current[UI_CH_NAME_CHARS] = {};
    m_host.GetCurrentCharacter(current);
    current[UI_CH_NAME_CHARS - 1] = 0;
    // The account already has this character chosen, so no request or wait is needed.
    if (StrCmp(current, m_selectedChar) == 0) {
        Enter();
        return;
    }
    // The screen stays disabled until OnResult receives the answer, so a second request cannot be
    // started from its buttons meanwhile.
    SetEnabled(false);
    m_host.OpenChild(CHSELECT_CHILD_WAIT_PLAY, m_selectedChar);
    m_host.RequestChoose(m_selectedChar);
}

void UiChSelectLogic::Enter() {
    NetCharacterSummary summary{};
    // Looked up again, as a choose answer may arrive long after ClickPlay read the summary.
    if (!m_host.GetSummary(m_selectedChar, &summary) ||
        StrCmp(summary.name, m_selectedChar, UI_CH_NAME_CHARS) != 0) {
        LogWrite(LOG_ERROR, "Play: the summary does not name the chosen character; not entering");
        return;
    }
    if (m_friendStatus >= CHSELECT_FRIEND_STATUSES) {
        LogWrite(LOG_ERROR, "Play: friend status %u ignored", m_friendStatus);
        return;
    }
    UiChPlayRecord record{};
    std::memcpy(record.key, summary.guid, sizeof(record.key));
    StrCopy(record.name, summary.name, UI_CH_NAME_CHARS);
    // The server's data length may claim more than the block holds.
    record.dataBytes = std::min<uint32_t>(summary.summaryBytes, NET_CHARACTER_SUMMARY_MAX);
    std::memcpy(record.data, summary.summary, record.dataBytes);
    record.friendStatus = m_friendStatus;
    if (!m_host.Notify(CHSELECT_NOTIFY_PLAY, &record))
        m_destroyed = true;
}

void UiChSelectLogic::DeleteConfirmed(const char16_t name[]) {
    SetEnabled(false);
    m_host.OpenChild(CHSELECT_CHILD_WAIT_DELETE, name);
    m_host.RequestDelete(name);
}

void UiChSelectLogic::Renamed(const UiChRenameRecord& names) {
    // A private copy allows both names to be terminated without touching the caller's record.
    UiChRenameRecord r = names;
    r.oldName[UI_CH_NAME_CHARS - 1] = 0;
    r.newName[UI_CH_NAME_CHARS - 1] = 0;
    // The saved slot bytes lie in name order, so a new name can move a character's byte even
    // though its card stays where it is.
    UiChListRenameCharacter(r.oldName, r.newName, m_host.ReadSummaries(), m_totalSlots, m_host.SlotStore());
    // The panel is closed and opened again so that it is set up under the new name.
    m_host.ShowInfo(nullptr);
    m_host.ShowInfo(r.newName);
    StrCopy(m_selectedChar, r.newName, 64);
    if (!m_host.Notify(CHSELECT_NOTIFY_RENAMED, &r)) {
        m_destroyed = true;
        return;
    }
    m_cards.Rename(r.oldName, r.newName);
}

// Only asks for the cancellation. The wait dialog's closing and the re-enabling of the screen are
// left to OnResult.
void UiChSelectLogic::WaitCancelled(uint32_t child) {
    if (child == CHSELECT_CHILD_WAIT_DELETE)
        m_host.RequestCancel(kCancelDelete);
    if (child == CHSELECT_CHILD_WAIT_PLAY)
        m_host.RequestCancel(kCancelChoose);
}

void UiChSelectLogic::RefreshAccount() {
    uint32_t total = UiChListTotalSlots(m_host.GetFeatureCount(CHSELECT_ACCOUNT_FEATURE_SLOTS));
    // Only the added slots are announced: from 2 to 4 sends two empty cards. A smaller total adds
    // nothing and leaves m_totalSlots unchanged until the next Rebuild.
    for (uint32_t i = m_totalSlots; i < total; ++i) {
        if (!m_host.Notify(CHSELECT_NOTIFY_MODEL, nullptr)) {
            m_destroyed = true;
            return;
        }
        m_cards.Add(nullptr);
    }
    if (total > m_totalSlots)
        m_totalSlots = total;
    m_host.ShowSlotCount(m_totalSlots, m_charCount);
}

void UiChSelectLogic::OnResult(uint32_t kind, const uint8_t* payload, size_t bytes) {
    if (m_destroyed)
        return;
    switch (kind) {
        case CHSELECT_RESULT_SLOTS_BOUGHT:
        case CHSELECT_RESULT_ACCOUNT_CHANGED:
            RefreshAccount();
            return;
        case CHSELECT_RESULT_CREATED:
            Rebuild(m_sortMode);
            return;
        default:
            break;
    }
    // Results meant for others are passed over before the length check, so they leave no log
    // entry.
    if (kind != CHSELECT_RESULT_DELETE && kind != CHSELECT_RESULT_CHOOSE && kind != CHSELECT_RESULT_PROMOTION)
        return;
    if (bytes < 4) {
        LogWrite(LOG_ERROR, "Result of kind %u with %u bytes dropped", kind, static_cast<unsigned>(bytes));
        return;
    }
    uint32_t code = ByteGetLe32(payload);
    if (kind == CHSELECT_RESULT_PROMOTION) {
        if (bytes < 8) {
            LogWrite(LOG_ERROR, "Promotion result of %u bytes dropped", static_cast<unsigned>(bytes));
            return;
        }
        m_promotionBits = ByteGetLe32(payload + 4);
        m_host.ShowPromotion(m_promotionBits);
        return;
    }
    if (kind == CHSELECT_RESULT_DELETE) {
        // The dialog closes and the screen is enabled before the code is examined, so a refused or
        // malformed answer does not leave it locked. Code 1 ends quietly, without an error.
        m_host.CloseChild(CHSELECT_CHILD_WAIT_DELETE);
        SetEnabled(true);
        if (code == 0) {
            // A success needs the code and a whole name field, 4 + 2 * 20 = 44 bytes, before
            // CopyName may read it.
            if (bytes < 4 + 2 * UI_CH_NAME_CHARS) {
                LogWrite(LOG_ERROR, "Delete result without a name dropped");
                return;
            }
            char16_t name[UI_CH_NAME_CHARS];
            CopyName(name, payload + 4);
            RemoveDeleted(name);
        } else if (code != 1) {
            m_host.ShowError(kind, code);
        }
        return;
    }
    m_host.CloseChild(CHSELECT_CHILD_WAIT_PLAY);
    SetEnabled(true);
    if (code == 0) {
        // The selection may have been cleared while the answer was on its way.
        if (m_selectedChar[0])
            Enter();
    } else if (code != 1) {
        m_host.ShowError(kind, code);
    }
}

void UiChSelectLogic::RemoveDeleted(const char16_t name[]) {
    if (!m_host.Notify(CHSELECT_NOTIFY_DELETED, name)) {
        m_destroyed = true;
        return;
    }
    m_cards.Remove(name);
    // Cleared before the final Rebuild, which would otherwise try to select the deleted name
    // again.
    m_selectedChar[0] = 0;
    m_host.ShowInfo(nullptr);
    UiChListRemoveCharacter(name, m_host.ReadSummaries(), m_totalSlots, m_host.SlotStore());
    if (m_charCount > 0)
        --m_charCount;
    // The last character is gone, so the parent is sent to creation in slot 0 before the list is
    // rebuilt with empty cards.
    if (m_charCount == 0) {
        m_cards.Select(nullptr);
        uint32_t slot = 0;
        if (!m_host.Notify(CHSELECT_NOTIFY_CREATE, &slot)) {
            m_destroyed = true;
            return;
        }
    }
    Rebuild(m_sortMode);
}
