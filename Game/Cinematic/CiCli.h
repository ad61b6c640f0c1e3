// The cinematic client: the game server sends a script in chunks, names the
// actors it refers to, starts it and plays its tracks; the client moves the
// camera, plays sounds and animations, shows subtitles and fades, while the
// player may vote to skip. The game camera asks for its view every frame
// while one runs. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Game/Net/Cli/GcProto.h"

enum : uint32_t {
    UI_MSG_CINE_SKIP_COUNT = 0x10000074,  // CineSkipCount
    UI_MSG_CINE_START = 0x10000075,       // data word: 1 a script started, 0 started without one
    UI_MSG_CINE_END = 0x10000079,         // no data
    UI_MSG_CINE_NO_SKIP = 0x1000007a,     // no data
};

struct CineSkipCount {
    uint32_t a;
    uint32_t b;
};

// Flags of CinematicCliUpdate.
enum : uint32_t {
    CINE_UPDATE_ENDED = 0x1,
    CINE_UPDATE_LOOK_AT_MOVING = 0x2,
};

// Message ids of the cinematic rows.
enum : uint32_t {
    CINE_MSG_SKIP = 0x63,
    CINE_MSG_SKIP_TO_END = 0xfd,
    CINE_MSG_SKIP_COUNT = 0xfe,
    CINE_MSG_PLAY_TRACK = 0xff,
    CINE_MSG_START_EMPTY = 0x100,
    CINE_MSG_ADD_ACTOR = 0x101,
    CINE_MSG_START = 0x102,
    CINE_MSG_SCRIPT = 0x103,
    CINE_MSG_REQUEST_END = 0x104,
};
constexpr unsigned CINE_SCRIPT_CHUNK = 1024;
constexpr unsigned CINE_ACTOR_NAME_UNITS = 80;
// Received script bytes beyond this are dropped with the script.
constexpr size_t CINE_MAX_SCRIPT_BYTES = 256 * 1024;

// The cinematic rows of protocol 0: send 0x63, receive 0xfd to 0x104.
const GcProtoModule* CinematicCliModule();

// A script exists (received and not yet ended).
bool CinematicCliIsRunning();
// Advances a running cinematic by elapsed seconds and gives the camera.
// flags: CINE_UPDATE_ENDED when it ended in this call. Nothing happens (flags
// 0, outputs untouched) when no script exists.
void CinematicCliUpdate(float elapsed, MathVec3* position, MathVec3* lookAt, float* fov, uint32_t* flags);
// Ends a running cinematic at once without the end broadcast and forgets
// received bytes and the cinematic agent (a map change).
void CinematicCliStop();
// The player asks to skip; sent only while a script exists.
bool CinematicCliSendSkip();

// The cinematic agent (agent definition 5): event 0 sets its id, event 1 clears it.
void CinematicCliAgentEvent(uint32_t event, uint32_t agentId);
uint32_t CinematicCliGetAgentId();

// Message handlers (also the test and fuzz entries); msg is the decoded
// message struct.
int CinematicCliRecv(const void* msg, void* param);
// Everything back to program start (tests).
void CinematicCliReset();
// The running script's playback state (tests).
class CinePlayback;
struct CineScript;
const CinePlayback* CinematicCliGetPlayback();
const CineScript* CinematicCliGetScript();
