// The decisions of the delete and rename dialogs of the character screens:
// the delete dialog's confirm-by-typing check, and the forced and paid
// rename dialogs' accept rules, requests and results.
#pragma once

#include "Game/Ui/Char/UiChSelectLogic.h"

#include <cstdint>

// True when the typed text, normalised as names are stored (white space
// runs as one blank, trimmed, each word capitalised), is exactly the name.
bool UiChDeleteNameMatches(const char16_t typed[], const char16_t name[]);

enum : uint32_t {
    CHRENAME_RESULT_FORCED = 37,
    CHRENAME_RESULT_PAID = 203,
    CHRENAME_NOTIFY_DONE = 7,
    CHRENAME_NOTIFY_CANCEL = 8,
};

class UiChRenameHost {
public:
    virtual ~UiChRenameHost() = default;
    virtual void RequestRename(const char16_t oldName[], const char16_t newName[], bool paid) = 0;
    // False when the dialog was destroyed meanwhile.
    virtual bool Notify(uint32_t code, const void* payload) = 0;
    virtual void OpenWait() = 0;
    virtual void CloseWait() = 0;
    virtual void OpenConfirm() = 0;
    virtual void ShowError(uint32_t kind, uint32_t code) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual uint32_t GetRenamesBought() = 0;
    virtual uint32_t GetRenamesUsed() = 0;
    virtual void AddRenameUsed() = 0;
    virtual void Close() = 0;
};

class UiChRenameLogic {
public:
    UiChRenameLogic(UiChRenameHost& host, bool paid, const char16_t oldName[]);

    void SetEnabled(bool enabled);
    // The name entry's text and whether the name rules accept it.
    void SetNewName(const char16_t name[], bool acceptable);
    // Paid rename: the old name typed again.
    void SetTypedOldName(const char16_t typed[]);

    bool TypedOldNameMatches() const { return m_typedMatches; }
    // Bought renames not yet used; 0 when more were used than bought.
    uint32_t RenamesLeft() const;
    bool AcceptEnabled() const;

    // Accept: the forced rename asks the server; the paid one asks the
    // player once more first, and asks the server on Confirm.
    void Accept();
    void Confirm();
    void Cancel();
    void OnResult(uint32_t kind, const uint8_t* payload, size_t bytes);

private:
    void Send();

    UiChRenameHost& m_host;
    bool m_paid;
    bool m_enabled = true;
    bool m_pending = false;
    bool m_nameAcceptable = false;
    bool m_typedMatches = false;
    char16_t m_oldCharacterName[UI_CH_NAME_CHARS] = {};
    char16_t m_newName[UI_CH_NAME_CHARS] = {};
};
