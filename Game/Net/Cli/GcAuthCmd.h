// The authentication-server protocol from the client's side: the session
// kept per connected socket, the hello after the key exchange, the
// heartbeat, the server-profile transfer into file 10, and the handlers of
// every server message.
#pragma once

#include <cstdint>

#include "Base/Os/Socket.h"

constexpr uint32_t GC_PROFILE_FILE_ID = 10;
constexpr uint32_t GC_PROFILE_RAW_MAX = 0x8000;
constexpr float GC_HEARTBEAT_SECONDS = 120.0000076f;

// Registers protocol 3 (the client's send and receive tables) and reads the
// stored profile's CRC.
void GcAuthCmdRegister();
void GcAuthCmdUnregister();
int GcAuthCmdProc(uint32_t code, IoSocket* sock, uint32_t bytes, const void* data, uintptr_t* userWord);
// 0 with the session's connection id when one is current; -1 while one is
// connecting; else the connection layer's error (26 or 58).
int32_t GcAuthCmdQueryServerError(uint32_t* sessionId);
void GcAuthCmdLogout();
// The current session's value (message 0x1); 0 without a session.
uint32_t GcAuthCmdGetSessionValue();
bool GcAuthCmdIsLoggedIn();
// Sends one message of protocol 3 on the current session; false without one.
bool GcAuthCmdSend(uint32_t bytes, const void* msg);
void GcAuthCmdSetLanguage(uint32_t language);
// The fuzz target's entry: a session without a socket whose decrypted
// stream bytes are decoded and handled as the server's messages.
void GcAuthCmdFuzzBegin();
bool GcAuthCmdFuzzFeed(const void* data, unsigned bytes);
void GcAuthCmdFuzzEnd();
// The 16-byte machine identifier (file 2, stream 1).
void GcAuthCmdGetMachineId(uint8_t out[16]);
