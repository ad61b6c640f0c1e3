// The UI root's feed of the chat log: the log and the chat edit line start
// when the UI enters a game, and every chat broadcast of the character
// client becomes one line of the log, formatted with the sender.
#pragma once

#include <cstdint>

// The playing-state broadcast {playing, other}: either word non-zero starts
// the chat log (once per game) and its feed.
void UiRootChatOnPlayingState(const uint32_t words[2]);
// A broadcast of the character client (COMM_MSG_TEXT and the three chat
// messages); true when it was one of them. Lines arrive only while the feed
// is on.
bool UiRootChatOnBroadcast(uint32_t msgId, const void* data);
// Leaving a game holds relayed lines; entering the world delivers them.
void UiRootChatHold();
void UiRootChatRelease();
// The root goes: the log and the edit history are cleared.
void UiRootChatShutdown();
// Whether the feed is on (for tests).
bool UiRootChatIsFeeding();

// Text ids of the formatted lines.
constexpr uint32_t UI_CHAT_TEXT_LINE = 1643;           // %str2%: %str1%
constexpr uint32_t UI_CHAT_TEXT_OBSERVER_LINE = 1644;  // an observer's line
constexpr uint32_t UI_CHAT_TEXT_SUFFIXED = 2067;       // %str1% %str2%
