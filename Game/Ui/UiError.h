// Error texts and message boxes: the result of a failed server operation
// turned into a coded text (by the operation's context and the result
// record) and shown in a box under a window. A box is a frame whose only
// child is a message dialog; it tells its parent by notification (7 closed
// or "No", 8 "Yes") and destroys itself. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Contexts: which operation failed.
enum UiErrorContext : uint32_t {
    UI_ERROR_CONTEXT_ACCOUNT = 13,
    UI_ERROR_CONTEXT_LOGIN = 14,
    UI_ERROR_CONTEXT_CREATE_ACCOUNT = 16,
    UI_ERROR_CONTEXT_CHARACTER = 18,
    UI_ERROR_CONTEXT_SERVER_22 = 22,
    UI_ERROR_CONTEXT_CONNECT = 29,
    UI_ERROR_CONTEXT_SERVER_30 = 30,
    UI_ERROR_CONTEXT_LEFT = 31,
    UI_ERROR_CONTEXT_DISTRICT = 35,
    UI_ERROR_CONTEXT_NAMED = 37,
    UI_ERROR_CONTEXT_STORE = 55,           // shop init: {code, sub-code}
    UI_ERROR_CONTEXT_STORE_CATALOG = 56,   // the catalogue: {code, currency, ...}, no sub-code
    UI_ERROR_CONTEXT_STORE_2 = 59,         // checkout: {code, sub-code, ...}
    UI_ERROR_CONTEXT_STORE_CHECKOUT = 61,  // the checkout page's own box over the same record
    UI_ERROR_CONTEXT_NAMED_2 = 203,
    UI_ERROR_CONTEXT_SERVER_209 = 209,
};

// The login result record and where its fields lie.
constexpr size_t UI_LOGIN_RESULT_BYTES = 352;

// Error codes with boxes of their own.
constexpr uint32_t UI_ERROR_CODE_AUTHENTICATOR = 14;
constexpr uint32_t UI_ERROR_CODE_RESTART = 58;
constexpr uint32_t UI_ERROR_CODE_QUESTION = 104;

// Box styles (the box frame's own style bits).
constexpr uint32_t UI_ERROR_BOX_NO_ICON = 0x1000;
constexpr uint32_t UI_ERROR_BOX_WIDE = 0x2000;

// What the text of a record says, as a coded text owned by the caller.
struct UiErrorText {
    std::u16string coded;
    uint32_t shownCode;
    std::string location;  // the login's location words as shown, or empty
};

// The text of a code alone.
std::u16string UiErrorGetCodeText(uint32_t code);
uint32_t UiErrorGetCodeTextId(uint32_t code);
// A ban's text for its duration value and type.
std::u16string UiErrorGetBanText(uint32_t duration, uint32_t banType);
// A store sub-code's text id, 0 without a row.
uint32_t UiErrorGetStoreTextId(uint32_t subCode);
// The text of a failed operation: record holds bytes bytes (a record
// shorter than a field reads that field as zero; a literal in the record is
// read only within it and ends at its record's end).
UiErrorText UiErrorGetText(uint32_t context, const void* record, size_t bytes);
// The text with the code appended ("%03d").
std::u16string UiErrorAddCodeSuffix(const std::u16string& coded, uint32_t code);

// Boxes under parent with the child code; each returns the box frame.
FrameId UiErrorShow(FrameId parent, uint32_t childCode, uint32_t context, const void* record, size_t bytes);
FrameId UiErrorShowCode(FrameId parent, uint32_t childCode, uint32_t code);
FrameId UiErrorBoxCreate(FrameId parent, uint32_t childCode, const char16_t codedText[], uint32_t code);
FrameId UiMessageBoxCreate(FrameId parent, uint32_t childCode, TextCodedString codedText, bool withoutIcon,
                           bool wide);
// The authenticator box: the servers want the player to prove the login
// again (error code 14). It holds the re-login dialog as its child 0 and
// tells its parent 8 when the player logged in again, 7 when cancelled,
// then ends. Without a dialog set (UiErrorSetAuthenticatorDialog) it is an
// error box with the code's text.
FrameId UiErrorShowAuthenticator(FrameId parent, uint32_t childCode);
// The re-login dialog the authenticator box holds: its procedure and frame
// (and form) name. It notifies 7 when logged in again and 8 when cancelled.
// The account screens set theirs; null takes it away.
void UiErrorSetAuthenticatorDialog(FrameProc proc, const char16_t name[]);

// The box procedures, for tests.
int32_t UiErrorBoxProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiErrorQuestionBoxProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiErrorRestartBoxProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiErrorAuthBoxProc(const FrameMsgHdr& hdr, void* data, void* out);

// How the restart box starts the program again: the running program with
// no arguments. True when the new process started. Tests replace it.
using UiErrorRelaunchFunc = bool (*)();
void UiErrorSetRelaunch(UiErrorRelaunchFunc relaunch);
bool UiErrorRelaunchSelf();
