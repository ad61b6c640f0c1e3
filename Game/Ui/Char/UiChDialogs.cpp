// Delete and rename dialog decisions.
#include "Game/Ui/Char/UiChDialogs.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Net/GameLib/Name.h"

#include <vector>

namespace {

// The typed text normalised; any length is taken (the edit box bounds it).
std::u16string Normalised(const char16_t typed[]) {
    // Null counts as empty text.
    std::u16string text(typed ? typed : u"");
    std::vector<char16_t> buffer(text.begin(), text.end());
    // NameCapitalize works in place on terminated text, hence the writable copy with its own
    // terminator. The result is read back up to the new terminator, since joining blanks can
    // shorten it: "  ann    lee " becomes "Ann Lee".
    buffer.push_back(0);
    NameCapitalize(buffer.data());
    return std::u16string(buffer.data());
}

}  // namespace

// Only the typed side is normalised; the name is compared as given. A null or empty name matches
// nothing, so an empty box can never confirm.
bool UiChDeleteNameMatches(const char16_t typed[], const char16_t name[]) {
    return name && name[0] && Normalised(typed) == std::u16string(name);
}

// Holds the host by reference, so the host must outlive this object. The old name is copied and
// stays fixed.
UiChRenameLogic::UiChRenameLogic(UiChRenameHost& host, bool paid, const char16_t oldName[])
    : m_host(host), m_paid(paid) {
    StrCopy(m_oldCharacterName, oldName ? oldName : u"", UI_CH_NAME_CHARS);
}

void UiChRenameLogic::SetEnabled(bool enabled) {
    m_enabled = enabled;
}

void UiChRenameLogic::SetNewName(const char16_t name[], bool acceptable) {
    StrCopy(m_newName, name ? name : u"", UI_CH_NAME_CHARS);
    m_nameAcceptable = acceptable;
}

void UiChRenameLogic::SetTypedOldName(const char16_t typed[]) {
    m_typedMatches = UiChDeleteNameMatches(typed, m_oldCharacterName);
}

uint32_t UiChRenameLogic::RenamesLeft() const {
    uint32_t bought = m_host.GetRenamesBought(), used = m_host.GetRenamesUsed();
    // Unsigned subtraction would wrap: 1 bought and 3 used would give 4294967294 instead of 0.
    return bought > used ? bought - used : 0;
}

bool UiChRenameLogic::AcceptEnabled() const {
    if (!m_enabled || m_pending || !m_nameAcceptable || !m_newName[0] ||
        StrCmp(m_newName, m_oldCharacterName, UI_CH_NAME_CHARS) == 0)
        return false;
    if (!m_paid)
        return true;
    // More used than bought (a count the server lowered) leaves none.
    return m_typedMatches && RenamesLeft() > 0;
}

// The paid path changes no state here, so dropping the question needs no undoing.
void UiChRenameLogic::Accept() {
    if (!AcceptEnabled())
        return;
    if (m_paid)
        m_host.OpenConfirm();
    else
        Send();
}

// Checks the rules again, because the name or the counts may have changed while the question was
// open.
void UiChRenameLogic::Confirm() {
    if (m_paid && AcceptEnabled())
        Send();
}

// Both flags are set before the host is called, so a second Accept from within a host call is
// refused, and a result that arrives during RequestRename already finds the request pending.
void UiChRenameLogic::Send() {
    m_enabled = false;
    m_pending = true;
    m_host.SetEnabled(false);
    m_host.OpenWait();
    m_host.RequestRename(m_oldCharacterName, m_newName, m_paid);
}

// Notify returning false means the dialog is already gone, and then it must not be closed again.
void UiChRenameLogic::Cancel() {
    if (m_host.Notify(CHRENAME_NOTIFY_CANCEL, nullptr))
        m_host.Close();
}

void UiChRenameLogic::OnResult(uint32_t kind, const uint8_t* payload, size_t bytes) {
    // Drops results of the other rename kind and results nobody waits for, such as a second answer
    // to one request.
    if (kind != (m_paid ? CHRENAME_RESULT_PAID : CHRENAME_RESULT_FORCED) || !m_pending)
        return;
    // Ends the wait before the payload is looked at, so a refused or malformed result still leaves
    // the dialog usable for another try.
    m_pending = false;
    m_host.CloseWait();
    m_enabled = true;
    m_host.SetEnabled(true);
    if (bytes < 4) {
        LogWrite(LOG_ERROR, "Rename result of %u bytes dropped", static_cast<unsigned>(bytes));
        return;
    }
    uint32_t code = ByteGetLe32(payload);
    // Code 1 ends the wait quietly, with neither an error nor a notification.
    if (code == 1)
        return;
    if (code != 0) {
        m_host.ShowError(kind, code);
        return;
    }
    UiChRenameRecord names{};
    if (bytes < 4 + sizeof(names)) {
        LogWrite(LOG_ERROR, "Rename result without names dropped");
        return;
    }
    // The payload carries the new name first, then the old.
    for (unsigned i = 0; i < UI_CH_NAME_CHARS; ++i) {
        names.newName[i] = static_cast<char16_t>(ByteGetLe16(payload + 4 + 2 * i));
        names.oldName[i] = static_cast<char16_t>(ByteGetLe16(payload + 4 + 2 * UI_CH_NAME_CHARS + 2 * i));
    }
    // The payload may fill a name field without a terminator, and the comparisons and the parent
    // need one.
    names.newName[UI_CH_NAME_CHARS - 1] = names.oldName[UI_CH_NAME_CHARS - 1] = 0;
    // Both names must be those of the request, so an answer about another character is not
    // reported as this one's success.
    if (StrCmp(names.oldName, m_oldCharacterName, UI_CH_NAME_CHARS) != 0 ||
        StrCmp(names.newName, m_newName, UI_CH_NAME_CHARS) != 0) {
        LogWrite(LOG_ERROR, "Rename result for other names dropped");
        return;
    }
    bool alive = m_host.Notify(CHRENAME_NOTIFY_DONE, &names);
    // The rename is spent whether or not the parent kept the dialog.
    if (m_paid)
        m_host.AddRenameUsed();
    if (alive)
        m_host.Close();
}
