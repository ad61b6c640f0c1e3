// The edit side of the chat: what the chat window must not lose when it is
// rebuilt (the sent-line history the player steps through, the half-typed
// message and whisper name) and what it offers while the player types (the
// recent whisper partners and the name set for completion: recent partners,
// party players, online friends and guild members). Process-wide state,
// reset when a game starts and ends. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Text/Text.h"

constexpr unsigned CHAT_HISTORY_LINES = 50;
constexpr unsigned CHAT_RECENT_NAMES = 8;
constexpr unsigned CHAT_NAME_CHARS = 20;
constexpr uint32_t CHAT_TEXT_NAME = 8;  // the coded form of one name: text 8 with the name as literal 1

// Broadcast with a ChatNameSet whenever a rebuild changes the set.
constexpr uint32_t UI_MSG_CHAT_NAME_SET = 0x1000007d;

// Coded strings one after the other, each with its terminator.
struct ChatNameSet {
    std::vector<TextWord> words;
};

// Sent lines. Older steps back and returns the recalled line (the oldest
// again at the oldest end); Newer steps forward and returns the line stepped
// over, null at the newest end. Reset ends browsing (after a send or cancel).
void ChatEditHistoryAdd(const char16_t line[]);  // not empty
const char16_t* ChatEditHistoryOlder();
const char16_t* ChatEditHistoryNewer();
void ChatEditHistoryReset();

// Fragments kept while the chat window is gone; before one is kept the
// getters give an empty text without the focus.
void ChatEditSetMessageFragment(const char16_t text[], uint32_t focus);
void ChatEditSetWhisperFragment(const char16_t text[], uint32_t focus);
uint32_t ChatEditGetMessageFragment(std::u16string* text);
uint32_t ChatEditGetWhisperFragment(std::u16string* text);

// Names.
void ChatEditAddRecentName(const char16_t name[]);
const char16_t* ChatEditGetLastWhisperName();
void ChatEditGetNameSet(ChatNameSet* out);
void ChatEditEnableNames();
void ChatEditDisableNames();
void ChatEditRefreshNames();
// Posted records 38 and 44 (friend notices) rebuild the name set.
void ChatEditOnPosted(uint32_t code);
// Empties history, partners, fragments and the name set.
void ChatEditReset();

// Where the other names come from. Each feeds names to add; the party's are
// its other players' names as shown (decorations cut by ChatCopyName).
struct ChatNameSources {
    std::function<std::u16string()> ownName;
    std::function<void(const std::function<void(const char16_t*)>& add)> partyNames;
    std::function<void(const std::function<void(const char16_t*)>& add)> guildNames;
};
// Empty functions read nothing; the friends list is always read.
void ChatEditSetNameSources(ChatNameSources sources);
