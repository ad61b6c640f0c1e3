// The cinematic client's context and messages: receiving a script, its
// actors, start, tracks, skip and end.
#include "Game/Cinematic/CiCli.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Cinematic/CiScript.h"
#include "Game/Cinematic/CiWorld.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Net/Msg/MsgConn.h"

namespace {

// A parsed script and its playback; the playback refers to the script, so
// both live and die together.
struct CineRun {
    // Declared before the playback, so it is destroyed after it and the playback's pointer stays
    // valid to the end.
    CineScript script;
    std::unique_ptr<CinePlayback> playback;
};

// A run exists from the moment a script has been parsed, not only while it plays. The received
// bytes belong to a script still arriving and are independent of the run.
struct Context {
    uint32_t agentId = 0;
    std::unique_ptr<CineRun> run;
    std::vector<uint8_t> received;
    bool overflowed = false;  // the script being received grew too large and was dropped
};
// The context lives for the process: a cinematic still running when the
// program ends must not be torn down by a static destructor after the sound
// system's own state is gone.
Context& s_cine = *new Context;

#pragma pack(push, 1)
// The structs mirror the unpacked messages, where an integer takes 32 bits even if its field code
// below says one or two bytes.
struct MsgWord {
    uint32_t id;
    uint32_t value;
};
struct MsgPair {
    uint32_t id;
    uint32_t a;
    uint32_t b;
};
struct MsgActor {
    uint32_t id;
    uint32_t token;
    uint32_t agentId;
    char16_t name[CINE_ACTOR_NAME_UNITS];
};
// Message 0x103: {u32 id, u32 count, then count bytes (at most a chunk)}.
struct MsgScriptHead {
    uint32_t id;
    uint32_t count;
};
#pragma pack(pop)

// Any entry of the table may be null, so callers test it before the call.
const CineWorldApi& World() {
    return CineGetWorldApi();
}

// StartRun reports true; StopRunning, CinematicCliUpdate and CinematicCliStop report false once
// EndRun is through.
void SetDownloadCinematic(bool running) {
    if (World().dnSetCinematic)
        World().dnSetCinematic(running);
}

// Restores the volumes, leaves cinematic mode and deletes the script.
void EndRun() {
    // Needs a run, which the callers check. The volumes come first because the playback that
    // restores them is deleted below. Telling the UI and the download side is left to the callers.
    s_cine.run->playback->RestoreVolumes();
    if (World().mapLeaveCinematic)
        World().mapLeaveCinematic();
    if (World().avLeaveCinematic)
        World().avLeaveCinematic();
    s_cine.run.reset();
}

// A new script or an empty start while one runs ends it at once.
void StopRunning() {
    if (!s_cine.run)
        return;
    LogWrite(LOG_DEBUG, "Cinematic already running (map #%d)",
             int(World().mapMissionId ? World().mapMissionId() : 0));
    // The run is gone before the broadcast, so a listener that asks CinematicCliIsRunning() on
    // UI_MSG_CINE_END gets false.
    s_cine.run->playback->SkipToEnd();
    EndRun();
    FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr);
    SetDownloadCinematic(false);
}

// Replaces the current run without ending it, so callers go through StopRunning first. The
// playback keeps the script's address, which stays the same because only the owning pointer moves.
// Null with size 0 makes a run from an empty script.
void CreateRun(const uint8_t* bytes, size_t size) {
    auto run = std::make_unique<CineRun>();
    auto ground = World().mapGroundHeight;
    CineScriptParse(bytes, size, ground ? CineGroundHeight(ground) : CineGroundHeight(), &run->script);
    run->playback = std::make_unique<CinePlayback>(&run->script);
    s_cine.run = std::move(run);
}

// Needs a run. startWord is 1 for a received script and 0 for an empty start; it travels as the
// pointer value itself, so listeners must not dereference it.
void StartRun(uint32_t startWord) {
    s_cine.run->playback->Start();
    if (World().mapEnterCinematic)
        World().mapEnterCinematic();
    if (World().avEnterCinematic)
        World().avEnterCinematic();
    FrameBroadcast(UI_MSG_CINE_START, reinterpret_cast<void*>(uintptr_t(startWord)), nullptr);
    SetDownloadCinematic(true);
}

// Guards the handlers that dereference the run, since the messages can arrive before a script is
// complete.
bool NeedsScript(uint32_t id) {
    if (s_cine.run)
        return true;
    LogWrite(LOG_ERROR, "Cinematic: message 0x%x without a script ignored", id);
    return false;
}

// Collects a script chunk by chunk; a message with count 0 closes it. Chunks of 100 and 50 bytes
// and then a 0 give one parse of 150 bytes. The first chunk already ends a running cinematic.
void ReceiveScript(const MsgScriptHead& m, const uint8_t* bytes) {
    StopRunning();
    const uint32_t count = m.count < CINE_SCRIPT_CHUNK ? m.count : CINE_SCRIPT_CHUNK;
    if (count) {
        // After an overflow the remaining chunks are ignored up to the closing message. That one
        // then builds a run from no bytes and clears the flag, so a later start still finds a run.
        if (s_cine.overflowed)
            return;
        // Tested before the bytes are added, so the buffer never exceeds the limit; a script of
        // exactly that size is accepted.
        if (s_cine.received.size() + count > CINE_MAX_SCRIPT_BYTES) {
            LogWrite(LOG_ERROR, "Cinematic: script longer than %zu bytes dropped", CINE_MAX_SCRIPT_BYTES);
            s_cine.received.clear();
            s_cine.received.shrink_to_fit();
            s_cine.overflowed = true;
            return;
        }
        s_cine.received.insert(s_cine.received.end(), bytes, bytes + count);
        return;
    }
    CreateRun(s_cine.received.data(), s_cine.received.size());
    s_cine.received.clear();
    s_cine.received.shrink_to_fit();
    s_cine.overflowed = false;
}

// These come before the tables because constants in one file are initialised in the order they are
// written.
const uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
const uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
const uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
const uint32_t s_skip[] = {CINE_MSG_SKIP};
const uint32_t s_skipToEnd[] = {CINE_MSG_SKIP_TO_END};
const uint32_t s_skipCount[] = {CINE_MSG_SKIP_COUNT, U8, U8};
const uint32_t s_playTrack[] = {CINE_MSG_PLAY_TRACK, U8};
const uint32_t s_startEmpty[] = {CINE_MSG_START_EMPTY, U8};
const uint32_t s_addActor[] = {CINE_MSG_ADD_ACTOR, U32, U16,
                               MsgFieldCode(MSG_FIELD_STRING, 1, CINE_ACTOR_NAME_UNITS)};
const uint32_t s_start[] = {CINE_MSG_START};
const uint32_t s_script[] = {CINE_MSG_SCRIPT, MsgFieldCode(MSG_FIELD_COUNT, 0, CINE_SCRIPT_CHUNK),
                             MsgFieldCode(MSG_FIELD_ARRAY, 0, 0)};
const uint32_t s_requestEnd[] = {CINE_MSG_REQUEST_END};

const MsgSendDef s_sends[] = {{s_skip, 1}};
// Each number is the length of its field array, the message id included: s_skipCount has the id
// and two bytes, hence 3. It must change along with the array, as must the 1 and 8 in the module
// below.
const MsgRecvDef s_recvs[] = {
    {s_skipToEnd, 1, CinematicCliRecv}, {s_skipCount, 3, CinematicCliRecv}, {s_playTrack, 2, CinematicCliRecv},
    {s_startEmpty, 2, CinematicCliRecv}, {s_addActor, 4, CinematicCliRecv}, {s_start, 1, CinematicCliRecv},
    {s_script, 3, CinematicCliRecv},     {s_requestEnd, 1, CinematicCliRecv},
};
const GcProtoModule s_module = {"cinematic", s_sends, 1, s_recvs, 8};

}  // namespace

const GcProtoModule* CinematicCliModule() {
    return &s_module;
}

// The single handler for all received messages, told apart by their first word. Copying with
// memcpy makes no demand on the alignment of msg. The result is 1 even for an ignored or unknown
// message.
int CinematicCliRecv(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    switch (id) {
        case CINE_MSG_SKIP_TO_END:
            if (s_cine.run)
                s_cine.run->playback->SkipToEnd();
            break;
        case CINE_MSG_SKIP_COUNT: {
            MsgPair m;
            memcpy(&m, msg, sizeof(m));
            // A script that is loaded but not playing gets no skip count. The count lives on the
            // stack, so listeners must copy what they want to keep.
            if (s_cine.run && (s_cine.run->playback->Flags() & CINE_FLAG_PLAYING)) {
                CineSkipCount count{m.a, m.b};
                FrameBroadcast(UI_MSG_CINE_SKIP_COUNT, &count, nullptr);
            }
            break;
        }
        case CINE_MSG_PLAY_TRACK: {
            MsgWord m;
            memcpy(&m, msg, sizeof(m));
            if (NeedsScript(id))
                s_cine.run->playback->PlayTrack(m.value);
            break;
        }
        case CINE_MSG_START_EMPTY: {
            MsgWord m;
            memcpy(&m, msg, sizeof(m));
            StopRunning();
            // Drops a half-received script, whose bytes would otherwise become the head of the
            // next one.
            s_cine.received.clear();
            s_cine.overflowed = false;
            CreateRun(nullptr, 0);
            StartRun(0);
            // Sent after the start broadcast, so the UI hears of the cinematic before it hears
            // that skipping is off.
            if (m.value)
                FrameBroadcast(UI_MSG_CINE_NO_SKIP, nullptr, nullptr);
            break;
        }
        case CINE_MSG_ADD_ACTOR: {
            MsgActor m;
            memcpy(&m, msg, sizeof(m));
            // The name may fill its field completely, so the last unit is given up for the
            // terminator.
            m.name[CINE_ACTOR_NAME_UNITS - 1] = 0;
            if (NeedsScript(id))
                CineScriptAddActor(&s_cine.run->script, m.token, m.agentId, m.name);
            break;
        }
        case CINE_MSG_START:
            if (NeedsScript(id))
                StartRun(1);
            break;
        case CINE_MSG_SCRIPT: {
            MsgScriptHead m;
            memcpy(&m, msg, sizeof(m));
            // The chunk follows the packed 8-byte header directly.
            ReceiveScript(m, static_cast<const uint8_t*>(msg) + sizeof(m));
            break;
        }
        case CINE_MSG_REQUEST_END:
            if (NeedsScript(id))
                s_cine.run->playback->RequestEnd();
            break;
        default:
            break;
    }
    return 1;
}

// True as soon as a script is complete, even before its start message.
bool CinematicCliIsRunning() {
    return s_cine.run != nullptr;
}

// Without a run only flags is written; the camera outputs keep what the caller put there. The end
// is tested after the update, so the last frame still goes through the playback.
void CinematicCliUpdate(float elapsed, MathVec3* position, MathVec3* lookAt, float* fov, uint32_t* flags) {
    *flags = 0;
    if (!s_cine.run)
        return;
    CinePlayback& playback = *s_cine.run->playback;
    playback.Update(elapsed, position, lookAt, fov);
    if (playback.Flags() & CINE_FLAG_LOOK_AT_MOVING)
        *flags |= CINE_UPDATE_LOOK_AT_MOVING;
    if (!playback.EndDue())
        return;
    *flags |= CINE_UPDATE_ENDED;
    // Deletes the playback, so the reference above must not be used from here on.
    EndRun();
    FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr);
    SetDownloadCinematic(false);
}

// Ends things without skipping ahead and without UI_MSG_CINE_END, unlike StopRunning. It also
// forgets a partly received script and the agent.
void CinematicCliStop() {
    if (s_cine.run) {
        EndRun();
        SetDownloadCinematic(false);
    }
    s_cine.received.clear();
    s_cine.received.shrink_to_fit();
    s_cine.overflowed = false;
    s_cine.agentId = 0;
}

// Only sends the request; the local run goes on until a message or its own end stops it. True
// means that the message was given to the connection.
bool CinematicCliSendSkip() {
    if (!s_cine.run)
        return false;
    MsgConn* conn = GcGameCmdGetMsgConn();
    if (!conn)
        return false;
    const uint32_t msg = CINE_MSG_SKIP;
    MsgConnSend(conn, sizeof(msg), &msg);
    return true;
}

// Event 0 remembers the agent and event 1 forgets it, whichever id comes with it; other events
// change nothing.
void CinematicCliAgentEvent(uint32_t event, uint32_t agentId) {
    if (event == 0)
        s_cine.agentId = agentId;
    else if (event == 1)
        s_cine.agentId = 0;
}

uint32_t CinematicCliGetAgentId() {
    return s_cine.agentId;
}

// Only drops the state: no volumes are restored, no world function is called and nothing is
// broadcast. CinematicCliStop does the orderly ending.
void CinematicCliReset() {
    s_cine.run.reset();
    s_cine = Context{};
}

// The pointer belongs to the run and dangles once that ends or is replaced, so fetch it anew
// instead of keeping it.
const CinePlayback* CinematicCliGetPlayback() {
    return s_cine.run ? s_cine.run->playback.get() : nullptr;
}

const CineScript* CinematicCliGetScript() {
    return s_cine.run ? &s_cine.run->script : nullptr;
}
