// The chat window: the heads-up element through which the player writes
// chat. A one-line message edit, a name edit for the whisper partner, six
// channel tabs, six channel filter boxes, a state button and the chat log.
// It turns what the player types into one chat line with its channel's
// designator and hands it to the chat sender, handles a few command words
// itself, keeps the chosen channel and its open state in the preferences
// and the unfinished text across a rebuild of the heads-up display. The
// game view makes it as its child 13 and drives it with the private
// messages GM_CHAT_MSG_* (GmView.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Chat/GmChatTables.h"

#include <cstdint>

// Window states.
enum : int32_t {
    GM_CHAT_CLOSED = 0,  // the state button and the log
    GM_CHAT_FULL = 1,    // edits, tabs, filter boxes, the log in full
    GM_CHAT_LINE = 2,    // edits and tabs; closes after a line or Escape
    GM_CHAT_UNSET = 3,   // only while it is made
};

// Children by child code.
enum : uint32_t {
    GM_CHAT_CHILD_STATE = 0,
    GM_CHAT_CHILD_MESSAGE = 1,
    GM_CHAT_CHILD_NAME = 2,
    GM_CHAT_CHILD_FILTERS = 3,
    GM_CHAT_CHILD_LOG = 4,
    GM_CHAT_CHILD_TABS = 5,
    GM_CHAT_CHILD_WARNING = 0x1000000,  // an edit's warning beside it
};

// Notifications of the edits to the window (above the edit box's own).
enum : uint32_t {
    GM_CHAT_NOTIFY_COLOR = 13,  // out: uint32_t colour, 0 draws as usual
    GM_CHAT_NOTIFY_KEY = 14,    // param: const FrameKeyCodeRec*
};
// Messages of the edits' chat class.
enum : uint32_t {
    GM_CHAT_EDIT_MSG_INVALIDATE = 98,
    GM_CHAT_EDIT_MSG_WARNING = 99,  // data: text id as a value; CHAT_TEXT_NO_TEXT removes it
};

// Broadcasts.
constexpr uint32_t GM_MSG_OPEN_VOTE = 0x1000006d;  // GmChatOpenVote
constexpr uint32_t GM_MSG_EXAMINE = 0x10000194;
constexpr uint32_t GM_MSG_TOGGLE_EXAMINE = 0x10000195;
constexpr uint32_t GM_MSG_OPEN_HELP = 0x10000199;
constexpr uint32_t CHAT_MSG_APPEND_TEXT = 0x1000018c;  // data: const char16_t*
struct GmChatOpenVote {
    uint32_t zero;
    const char16_t* name;
};

// Key action that opens the line with "/".
constexpr uint32_t GM_CHAT_ACTION_SLASH = 192;
// Key action held for callouts.
constexpr uint32_t GM_CHAT_ACTION_CALLOUT = 148;
constexpr uint32_t GM_CHAT_URL_WIKI = 20;
constexpr uint32_t GM_CHAT_PREF_OUTPOST_HINT = 47;
constexpr uint32_t GM_CHAT_TEXT_TOO_LONG = 63457;

// What the window asks of the rest of the client; a null member answers no
// (or does nothing). GmChatDefaultServices fills them from this client.
struct GmChatServices {
    bool (*isObserving)();
    bool (*inOutpost)();
    bool (*isGameMaster)();
    uint32_t (*target)();        // the current target, 0: none
    bool (*targetIsManual)();    // the player chose it
    uint32_t (*territory)();     // of the current district
    bool (*internationalDistrict)();
    // Sends a chat line; false when it could not go.
    bool (*send)(const char16_t line[], uint32_t target);
    void (*showMessage)(uint32_t channel, TextCodedString coded);
    void (*openUrl)(const char address[]);
    void (*chatDump)();
};
GmChatServices GmChatDefaultServices();
// Null restores the defaults.
void GmChatSetServices(const GmChatServices* services);

int32_t GmChatProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatEditProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatFiltersProc(const FrameMsgHdr& hdr, void* data, void* out);

// Registers the window on its heads-up row of the game view.
void GmChatInstall();

// 0 while the player observes, else whether a key bound to the callout
// action is held: other heads-up elements turn a click into a callout then.
uint32_t GmIsCalloutKeyDown();

// What the window holds (tests and the window's own callers).
int32_t GmChatGetState(FrameId chat);
uint32_t GmChatGetTab(FrameId chat);
uint32_t GmChatGetLineFlags(FrameId chat);
