// The comm module: the sending end of every chat line. It sends what the
// player types (and the client commands other windows phrase as chat lines)
// to the game server, keeps the last 16 sent lines so that the server can
// ask for one to be passed on to the authentication server, and shows
// client-made coded lines in the chat windows. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcProto.h"

constexpr unsigned COMM_RING_LINES = 16;
constexpr unsigned COMM_CHAT_CHARS = 137;  // characters of a line that are sent
constexpr uint32_t COMM_MSG_SEND_CHAT = 0x64;
constexpr uint32_t COMM_MSG_FORWARD = 0x105;

// The chat rows of protocol 0: send 0x64, receive 0x105.
const GcProtoModule* CommCliModule();

// Keeps a copy in the ring and sends message 0x64 {parameter, text cut to
// 137 characters}. False when there is no game connection.
bool CommCliSendChat(const char16_t text[], uint32_t parameter);
// Broadcasts a client-made coded line to the chat windows of a channel,
// with player numbers resolved to names. The text must be valid.
void CommCliShowMessage(uint32_t channel, TextCodedString coded);
// The text id that explains a result code of the authentication server.
uint32_t CommCliGetResultTextId(uint32_t code);
// Empties the ring and starts it again at slot 0.
void CommCliReset();
// Frees the ring's lines and keeps the next slot.
void CommCliFree();
// A line of the ring; null when the slot is empty (tests).
const char16_t* CommCliGetRingLine(unsigned slot);
unsigned CommCliGetNextSlot();
