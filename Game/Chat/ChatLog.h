// The chat log: the last 512 chat lines of the current game with their comm
// channel and arrival time, so that the chat window can be rebuilt and the
// player can save the chat to a text file (a chat dump); and what the
// authentication server puts into the chat: relayed chat lines (posted record
// 45), held while delivery is off, and notices (records 46, 48 and 50).
// Created when the game UI enters the game, destroyed with the UI root.
// Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Text/Text.h"

constexpr unsigned CHAT_LOG_LINES = 512;
// Relayed lines held while delivery is off; past it the oldest held line goes.
constexpr unsigned CHAT_HELD_LINES = 512;
constexpr uint32_t COMM_TYPES = 15;
constexpr uint32_t CHAT_CHANNEL_NONE = 7;
constexpr uint32_t CHAT_CHANNEL_NOTICE = 10;
constexpr uint32_t CHAT_CHANNEL_RELAYED = 14;
constexpr uint32_t CHAT_SENDER_KEEP_MS = 180000;
constexpr uint32_t CHAT_SENDER_SOUND_FILE_ID = 152357;
constexpr uint32_t CHAT_SENDER_SOUND_FLAGS = 0x40;
constexpr uint32_t CHAT_PREF_FRIENDS_ONLY = 85;  // boolean preference: relayed chat only from friends

void ChatLogInit();
void ChatLogShutdown();
bool ChatLogExists();

// Stores a line (channel 7, and channels from COMM_TYPES on, are never
// stored); the oldest of 512 goes.
void ChatLogAddLine(TextCodedString coded, uint32_t channel);
// Counts the lines stored since the log started (wraps): a reader that
// remembers it sees whether lines arrived.
uint32_t ChatLogGetSerial();
// From the oldest: start with index 0; each call moves past the line it
// returns. At the end: null, channel COMM_TYPES and time 0.
TextCodedString ChatLogGetLine(uint32_t* index, uint32_t* channel, uint64_t* time);

// Relayed chat waits while delivery is off; releasing shows what waited in
// arrival order.
void ChatLogHold();
void ChatLogRelease();

uint32_t ChatLogIsChannelHidden(uint32_t channel);
uint32_t ChatLogGetChannelPref(uint32_t channel);  // the preference id, or 108 (none)
bool ChatIsChannelValid(uint32_t channel);

// A player name without its decorations: words up to the first one that
// begins with "(" or "[", trailing blanks dropped; cut to the capacity and
// always terminated.
void ChatCopyName(char16_t dst[], const char16_t src[], unsigned dstChars);

// Posted records 45, 46, 48 and 50; others are left alone (false).
bool ChatLogOnPosted(uint32_t code, const void* payload, uint32_t bytes);

// Saves the log as a chat dump in "ChatDumps" of the user data folder.
void ChatLogDump();
// The dump's coded text: the lines oldest first, each followed by text 2
// twice, lines on hidden channels left out; empty when nothing is to be saved.
void ChatLogBuildDump(TextBuffer* out);
// The next dump's number in a folder of "hm???.txt" files: one above the
// highest below 1000, else the lowest free; 0 when 1..999 are all used.
uint32_t ChatDumpPickNumber(const char16_t folder[]);
// Writes the display text to the folder's next dump (line feeds as CR LF,
// UTF-16LE, terminator included) and says so in the chat; false when the
// folder is full or the file cannot be written. path gets the file written.
bool ChatDumpWrite(const char16_t folder[], const char16_t text[], std::u16string* path);

// What the relayed chat asks of the rest of the client. Empty functions
// answer no and play nothing.
struct ChatLogSources {
    std::function<bool(const char16_t* name)> inOwnParty;
    std::function<bool(const char16_t* name)> isTradePartner;
    std::function<void(const char16_t* fileIdPath, uint32_t flags)> playSound;
    std::function<uint32_t()> nowMs;
    std::function<void()> platformLogin;  // notice 123; empty: the network client's
};
void ChatLogSetSources(ChatLogSources sources);
