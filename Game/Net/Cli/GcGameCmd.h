// The game-server connection (protocol 0): the one encrypted message
// connection on which every game module sends its requests and receives the
// world. It is started by the network client's game-connect request, hands
// its message connection to the game modules, keeps why it ended, answers
// the server's connection-control messages, sends the two client-
// information messages once per run, and leaves gracefully.
#pragma once

#include <cstdint>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Socket.h"

struct MsgConn;

// Reasons the connection ended (the status), besides a server's own code.
enum : int32_t {
    GC_GAME_STATUS_OK = 0,
    GC_GAME_STATUS_LEFT = 1,            // the client left with mode 0
    GC_GAME_STATUS_CONNECT_FAILED = 5,  // the connect failed after its retries
    GC_GAME_STATUS_CLOSED = 7,          // the socket closed, or the client left otherwise
};

constexpr float GC_GAME_CLOSE_SECONDS = 4.0f;
constexpr unsigned GC_GAME_VALUE_HISTORY = 10;
constexpr uint32_t GC_GAME_VALUE_MAX = 5000;

// What the client tells the server about itself, and how it answers the
// server's ping; filled by the network client's start from its settings.
struct GcGameFacts {
    bool handheld = false;
    uint32_t gamepads = 0;
    const char16_t* osLabel = u"Windows";
    const char16_t* userAgent = nullptr;  // null: "<short name>/<build>.0 (Win32)"
    uint32_t (*frameTime)() = nullptr;    // null or 0: 40
    bool (*pointerOverUi)() = nullptr;    // null: 0
};

void GcGameCmdInit(const GcGameFacts& facts);
void GcGameCmdShutdown();
// Fatal while a connect is pending.
void GcGameCmdConnect(uint32_t transId, const ExeAddr* address, uint32_t bytes, const void* connectData);
int GcGameCmdProc(uint32_t code, IoSocket* sock, uint32_t bytes, const void* data, uintptr_t* userWord);
// Null until the connection is open; every game module sends through it.
MsgConn* GcGameCmdGetMsgConn();
int32_t GcGameCmdGetStatus();
bool GcGameCmdIsConnecting();
// True between the end of the key exchange and the first disconnect.
bool GcGameCmdIsInGame();
// The game server's address while connected to it and not leaving (false:
// none).
bool GcGameCmdGetServerAddress(ExeAddr* out);
// Mode 0: leave gracefully (message 0x8, the socket closes within 4 s);
// positive: close at once; negative: send 0x8 and close at once.
void GcGameCmdDisconnect(int32_t mode);
// The reported value: the current one and the average of the leading
// entries up to the first zero (0 when the current one is 0).
void GcGameCmdGetValue(uint32_t* current, uint32_t* average);
void GcGameCmdClearValues();
// True once the client-information messages went out in this run.
bool GcGameCmdSentClientInfo();
// Forgets the run identity (tests that start a new run).
void GcGameCmdResetRunForTests();

// Receive handlers of the connection-control rows.
int GcGameCmdRecvRequestDone(const void* msg, void* param);
int GcGameCmdRecvDisconnect(const void* msg, void* param);
int GcGameCmdRecvPing(const void* msg, void* param);
int GcGameCmdRecvValue(const void* msg, void* param);
int GcGameCmdRecvNotice(const void* msg, void* param);
