// Sound scripts: a sound file can be a small byte-code program that chooses,
// shapes and plays other sounds as its children, waits, loops, draws random
// numbers, reads and writes values, drives music and fades types. The cache
// compiles a script once (HSndScriptCode); each sound that plays it runs its
// own context (HSndScriptContext) on the game thread. Everything a script
// does outside itself goes through a host table, which the sound system
// fills and tests replace.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndInt.h"

HANDLE_DECLARE(HSndScriptCode);
HANDLE_DECLARE(HSndScriptContext);
HANDLE_DECLARE(HMusic);

constexpr uint32_t SND_SCRIPT_CHUNK_STRINGS = 1;
constexpr uint32_t SND_SCRIPT_CHUNK_CODE = 2;
constexpr uint32_t SND_SCRIPT_CONTAINER_TYPE = 8;
constexpr uint32_t SND_SCRIPT_STACK = 32;
constexpr uint32_t SND_SCRIPT_VARIABLES = 32;
constexpr uint32_t SND_SCRIPT_STOPPED = 0xFFFFFFFF;
// One run executes at most this many instructions less one.
constexpr uint32_t SND_SCRIPT_INSTRUCTION_LIMIT = 500;
// A context plays at most this many children at once, and at most this many
// script contexts live at once: a script that plays itself stays bounded.
constexpr uint32_t SND_SCRIPT_MAX_CHILDREN = 32;
constexpr uint32_t SND_SCRIPT_MAX_CONTEXTS = 255;

enum SndScriptOp : uint8_t {
    SND_CMD_PUSHVAR = 0,
    SND_CMD_STOREVAR = 1,
    SND_CMD_PUSH = 2,
    SND_CMD_POP = 3,
    SND_CMD_ADD = 4,
    SND_CMD_SUB = 5,
    SND_CMD_LESS = 6,
    SND_CMD_JZ = 7,
    SND_CMD_JNZ = 8,
    SND_CMD_JMP = 9,
    SND_CMD_END = 10,
    SND_CMD_WAIT = 11,
    SND_CMD_RANDOM = 12,
    SND_CMD_PLAY = 13,
    SND_CMD_SETPAN = 14,
    SND_CMD_SETVOLUME = 15,
    SND_CMD_SETPITCH = 16,
    SND_CMD_SET3D = 17,
    SND_CMD_DROP = 18,
    SND_CMD_SETDURATION = 19,
    SND_CMD_VOLENV = 20,
    SND_CMD_PANENV = 21,
    SND_CMD_PITCHENV = 22,
    SND_CMD_SETVOLUMEMB = 23,
    SND_CMD_SETCATEGORY = 24,
    SND_CMD_GETMUSICSTATE = 25,
    SND_CMD_PLAYMUSIC = 26,
    SND_CMD_WAITCHILDREN = 27,
    SND_CMD_EQUAL = 28,
    SND_CMD_SIGNAL = 29,
    SND_CMD_MUSICPLAYING = 30,
    SND_CMD_STOPMUSIC = 31,
    SND_CMD_SETMUSICSTATE = 32,
    SND_CMD_ISIMPORTANT = 33,
    SND_CMD_GETMUSICFLAGS = 34,
    SND_CMD_TESTMUSICFLAG = 35,
    SND_CMD_SETFILTER = 36,
    SND_CMD_CALLBACK = 37,
    SND_CMD_FADEMUSIC = 38,
    SND_CMD_RANDOMOTHER = 39,
    SND_CMD_NOTEQUAL = 40,
    SND_CMD_FADETYPE = 41,
    SND_CMD_FADEOCCLUSION = 42,
    SND_CMD_SETRANGE = 43,
    SND_CMD_SETLOCAL = 44,
    SND_CMD_GETLOCAL = 45,
    SND_CMD_SETGLOBAL = 46,
    SND_CMD_GETGLOBAL = 47,
    SND_CMD_COUNT = 48,
};

// Bytes of the instruction that starts with `op`, its opcode included.
uint32_t SndScriptInstructionBytes(uint8_t op);

// What scripts do outside themselves.
struct SndScriptHost {
    // Starts a child sound; null when nothing started (or no handle).
    HSound (*play)(const char16_t name[], const SndPlayInfo& info);
    bool (*isPlaying)(HSound sound);
    void (*close)(HSound sound);
    void (*stop)(HSound sound, uint32_t fadeMs);
    bool (*setPosition)(HSound sound, const MathVec3& position);
    void (*setVolume)(HSound sound, float volume);
    float (*getLevel)(HSound sound);
    // Music: start a track (the music block's words 3 to 5 are set first);
    // whether a track still plays; close its handle (the track ends with its
    // own fade); stop all music, the current track fading over ms (0 = its
    // own fade); the user volume of a track.
    HMusic (*playMusic)(const char16_t name[], uint32_t flags, int32_t w3, int32_t w4, int32_t w5);
    bool (*musicPlaying)(HMusic music);
    void (*closeMusic)(HMusic music);
    void (*stopAllMusic)(uint32_t fadeMs);
    void (*setMusicVolume)(HMusic music, float volume);
    // Values, music state, callbacks, fades.
    int32_t (*getValue)(uint32_t key);
    void (*setValue)(uint32_t key, int32_t value);
    int32_t (*getMusicState)();
    void (*setMusicState)(int32_t state);
    void (*invokeCallback)(uint32_t key);
    void (*fadeType)(unsigned type, float volume, uint32_t ms);
    void (*fadeOcclusion)(float level, uint32_t ms);
    // A category's sound type and 3-D mode (0..2).
    uint32_t (*categoryType)(uint32_t key);
    int32_t (*category3dMode)(uint32_t key);
};
// The host over the sound system's front door.
const SndScriptHost& SndScriptSystemHost();
void SndScriptSetHost(const SndScriptHost* host);

// Compiles the script in an open container (strings from chunk 1, code from
// chunk 2). `name` is the script's path, whose directory its strings are
// relative to, or a file-id path.
HSndScriptCode SndCompileScript(const char16_t name[], HRiff container);
void SndCloseScript(HSndScriptCode code);
uint32_t SndScriptCodeBytes(HSndScriptCode code);
// The string with that number, or null past the table.
const char16_t* SndScriptString(HSndScriptCode code, uint32_t index);

// A running context, or null when the live contexts are at their limit.
HSndScriptContext SndCreateScriptContext(HSndScriptCode code, const MathVec3& position, float range,
                                         uint32_t soundFlags);
void SndCloseScriptContext(HSndScriptContext context);
unsigned SndScriptContextCount();

// One run: 0 when the script has finished, else ms until the next run.
uint32_t SndRunScript(HSndScriptContext context);
bool SndScriptTakeSignal(HSndScriptContext context);
int32_t SndScriptSignalValue(HSndScriptContext context);
void SndStopScript(HSndScriptContext context, uint32_t fadeMs);
void SndResetScript(HSndScriptContext context);
void SndScriptSetPosition(HSndScriptContext context, const MathVec3& position);
void SndScriptSetVolume(HSndScriptContext context, float volume);
float SndScriptGetLevel(HSndScriptContext context);
void SndScriptSetLocal(HSndScriptContext context, uint32_t key, int32_t value);
int32_t SndScriptGetVariable(HSndScriptContext context, uint32_t index);
uint32_t SndScriptChildCount(HSndScriptContext context);
uint32_t SndScriptProgramCounter(HSndScriptContext context);
void SndSeedScriptRandom(uint32_t seed);
