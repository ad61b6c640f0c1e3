// The sound script compiler and machine (see SndScript.h).
#include "Engine/Sound/SndScript.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Sound/SndUtility.h"

namespace {

// Keys that tell the two handle types apart: a lookup passes the key its object was created with.
constexpr uint32_t kCodeKey = HandleKey("scod");
constexpr uint32_t kContextKey = HandleKey("sctx");
constexpr unsigned kMaxPath = 260;
// Delays in milliseconds that SndRunScript hands back: 500 while WAITCHILDREN blocks, 100 when the
// code has ended but something still plays.
constexpr uint32_t kWaitChildrenMs = 500;
constexpr uint32_t kWaitRemainMs = 100;
// The same limit as SND_MUSIC_MAX_FADE_MS in SndMusic.h; the two need to change together.
constexpr uint32_t kMaxFadeMusicMs = 3500;
constexpr uint32_t kFlags3d = SND_FLAG_3D | SND_FLAG_RANGE;
constexpr uint32_t kFlags3dMoving = SND_FLAG_3D | SND_FLAG_MOVING | SND_FLAG_RANGE;

// A compiled script, not changed after SndCompileScript and so shared by every context that runs
// it. text holds all strings one after another, each ended by a null, and starts holds the offset
// of each, so a string index in the code is an index into starts.
class CSndScriptCode final : public CHandleObject {
public:
    std::vector<uint8_t> code;
    std::u16string text;
    std::vector<uint32_t> starts;
    std::u16string directory;
};

// One running instance of a script. info collects the settings for the next sound, children and
// music are what it has started, and pc, depth, stack and variables are the machine's state, which
// survives between runs so that a script can wait and go on.
class CSndScriptContext final : public CHandleObject {
public:
    ~CSndScriptContext() override;

    // A duplicate handle of its own, which keeps the object behind the raw code pointer alive
    // after the caller closes the script.
    HSndScriptCode codeHandle = nullptr;
    CSndScriptCode* code = nullptr;
    SndPlayInfo info;
    std::vector<HSound> children;
    HMusic music = nullptr;
    bool signal = false;
    int32_t signalValue = 0;
    // The flags that info.flags returns to after each PLAY.
    uint32_t baseFlags = 0;
    // 3 means the category has not been asked for its 3D mode yet; PlayChild asks at the first
    // sound that is not music.
    int32_t mode3d = 3;
    uint32_t pc = 0;
    uint32_t depth = 0;
    int32_t stack[SND_SCRIPT_STACK] = {};
    int32_t variables[SND_SCRIPT_VARIABLES] = {};
    std::unordered_map<uint32_t, int32_t> locals;
};

const SndScriptHost* s_host = nullptr;
// Live contexts: raised by SndCreateScriptContext and lowered by the destructor, so it also covers
// contexts whose script has ended but which are still open.
unsigned s_contexts = 0;
RandPm s_random = {0, 1};

// Looked up at each use, so a host set by SndScriptSetHost also takes over sounds that contexts
// already hold; null goes back to the system host.
const SndScriptHost& Host() {
    return s_host ? *s_host : SndScriptSystemHost();
}

CSndScriptCode* CodeObject(HSndScriptCode code) {
    return static_cast<CSndScriptCode*>(HandleLookup(HandleRecOf(code), kCodeKey));
}

CSndScriptContext* ContextObject(HSndScriptContext context) {
    return static_cast<CSndScriptContext*>(HandleLookup(HandleRecOf(context), kContextKey));
}

// Closes the sounds and the music and forgets their handles, so a second call finds nothing to do.
void CloseChildren(CSndScriptContext* ctx) {
    for (HSound child : ctx->children)
        Host().close(child);
    ctx->children.clear();
    if (ctx->music) {
        Host().closeMusic(ctx->music);
        ctx->music = nullptr;
    }
}

void ClearEnvelopes(SndPlayInfo* info) {
    info->volumeEnv = {};
    info->frequencyEnv = {};
    info->panEnv = {};
}

// A value in [lo, hi] from the scripts' generator, both ends included, for
// any pair of 32-bit bounds.
int64_t Draw(int64_t lo, int64_t hi) {
    // The bounds are 64 bits wide because the full 32-bit range holds 2^32 values, which 32 bits
    // cannot count. A width that fits an int uses the generator's own range function; a wider one
    // joins two draws into enough bits and takes the remainder.
    const uint64_t width = uint64_t(hi - lo) + 1;
    if (width <= 0x7FFFFFFF)
        return RandPmGetRange(&s_random, int(lo), int(hi));
    const uint64_t bits = (uint64_t(RandPmNext(&s_random)) << 31) ^ RandPmNext(&s_random);
    return lo + int64_t(bits % width);
}

// The machine's stack: a push onto a full stack is dropped; a pop from an
// empty one yields slot 0.
struct Stack {
    CSndScriptContext* ctx;
    void Push(int32_t value) {
        if (ctx->depth < SND_SCRIPT_STACK)
            ctx->stack[ctx->depth++] = value;
    }
    int32_t Pop() { return ctx->depth ? ctx->stack[--ctx->depth] : ctx->stack[0]; }
    // Pops b and replaces a by the result; a missing operand is slot 0 and
    // the result then lands in slot 0 as the only value.
    template <class F>
    void Binary(F op) {
        const int32_t b = Pop();
        // Pop does not clear the slot it reads, so with 5 as the only value a SUB takes b = 5,
        // finds the stack empty, reads slot 0 as 5 again and leaves 0.
        if (!ctx->depth) {
            ctx->stack[0] = op(ctx->stack[0], b);
            ctx->depth = 1;
        } else {
            ctx->stack[ctx->depth - 1] = op(ctx->stack[ctx->depth - 1], b);
        }
    }
};

// Out of range values are replaced and not clamped: in the range 0 to 1, 75 gives 0.75, but 150
// gives the fallback.
float Hundredths(int32_t value, float lo, float hi, float otherwise) {
    const float v = float(value) / 100.0f;
    return v >= lo && v <= hi ? v : otherwise;
}

// A level above full becomes silent, not full, just as one below the range does.
int32_t Millibels(int32_t value) {
    return value >= SND_MB_SILENT && value <= SND_MB_FULL ? value : SND_MB_SILENT;
}

// Counts handles and not playing sounds, so it is only current once SndRunScript has removed the
// finished ones.
bool HasRemaining(const CSndScriptContext* ctx) {
    return !ctx->children.empty() || ctx->music;
}

// Null for an unknown index or a path that does not fit. The result points either into the
// script's text or into buffer, so buffer needs kMaxPath characters and must live as long as the
// name is used.
const char16_t* ResolveName(const CSndScriptCode* code, uint32_t index, char16_t* buffer) {
    if (index >= code->starts.size())
        return nullptr;
    const char16_t* name = code->text.c_str() + code->starts[index];
    if (code->directory.empty())
        return name;
    if (!PathCombine(buffer, code->directory.c_str(), name, kMaxPath))
        return nullptr;
    return buffer;
}

// A context holds one music track at most: the previous one is closed before the new one is asked
// for, even when the new name then cannot be resolved. The type bits of info.flags are replaced
// and the other flags are passed on with it.
void PlayMusic(CSndScriptContext* ctx, uint32_t index, int32_t w3, int32_t w4, int32_t w5) {
    char16_t buffer[kMaxPath];
    ctx->info.flags = (ctx->info.flags & ~SND_FLAG_TYPE_MASK) | SND_TYPE_MUSIC;
    if (ctx->music) {
        Host().closeMusic(ctx->music);
        ctx->music = nullptr;
    }
    const char16_t* name = ResolveName(ctx->code, index, buffer);
    if (name)
        ctx->music = Host().playMusic(name, ctx->info.flags, w3, w4, w5);
}

// Starts the sound with the settings collected in info. When the type is music, set by a category
// or by an earlier PLAYMUSIC, the name goes to PlayMusic instead and does not count as a child.
void PlayChild(CSndScriptContext* ctx, uint32_t index) {
    if ((ctx->info.flags & SND_FLAG_TYPE_MASK) == SND_TYPE_MUSIC) {
        ctx->info.flags |= SND_FLAG_NO_PLUGIN;
        PlayMusic(ctx, index, 0, 0, 0);
        return;
    }
    if (ctx->mode3d == 3) {
        ctx->mode3d = Host().category3dMode(ctx->info.categoryKey);
        if (ctx->mode3d == 1)
            ctx->info.flags |= kFlags3d;
        else if (ctx->mode3d == 2)
            ctx->info.flags |= kFlags3dMoving;
    }
    // Finished children are removed only at the start of a run, so sounds that ended during this
    // run still count towards the limit.
    if (ctx->children.size() >= SND_SCRIPT_MAX_CHILDREN) {
        LOG_ONCE(LOG_ERROR, "Sound script already plays %u sounds; another is not started",
                 unsigned(ctx->children.size()));
        return;
    }
    char16_t buffer[kMaxPath];
    const char16_t* name = ResolveName(ctx->code, index, buffer);
    if (!name)
        return;
    HSound child = Host().play(name, ctx->info);
    if (child)
        ctx->children.push_back(child);
}

// Executes the instruction at pc. Returns the delay that ends this run, or
// 0 to go on.
uint32_t Execute(CSndScriptContext* ctx, uint32_t* next) {
    // Operand bytes are read without a check here; SndRunScript has made sure beforehand that the
    // whole instruction lies inside the code.
    const uint8_t* code = ctx->code->code.data();
    const uint32_t pc = ctx->pc;
    const uint8_t op = code[pc];
    Stack s{ctx};
    SndPlayInfo& info = ctx->info;
    const SndScriptHost& host = Host();
    *next = pc + SndScriptInstructionBytes(op);
    switch (op) {
    // The operand byte is checked against the number of variables, and an index beyond them means
    // variable 0; STOREVAR does the same.
    case SND_CMD_PUSHVAR:
        s.Push(ctx->variables[code[pc + 1] < SND_SCRIPT_VARIABLES ? code[pc + 1] : 0]);
        break;
    // Copies the top value and leaves it on the stack; a script that no longer needs it has to
    // drop it.
    case SND_CMD_STOREVAR:
        ctx->variables[code[pc + 1] < SND_SCRIPT_VARIABLES ? code[pc + 1] : 0] =
            ctx->depth ? ctx->stack[ctx->depth - 1] : ctx->stack[0];
        break;
    case SND_CMD_PUSH:
        s.Push(int32_t(uint32_t(code[pc + 1]) | uint32_t(code[pc + 2]) << 8 | uint32_t(code[pc + 3]) << 16 |
                       uint32_t(code[pc + 4]) << 24));
        break;
    case SND_CMD_POP:
    case SND_CMD_DROP:
        s.Pop();
        break;
    case SND_CMD_ADD:  // wraps
        s.Binary([](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); });
        break;
    case SND_CMD_SUB:
        s.Binary([](int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); });
        break;
    case SND_CMD_LESS:
        s.Binary([](int32_t a, int32_t b) { return int32_t(a < b); });
        break;
    case SND_CMD_EQUAL:
        s.Binary([](int32_t a, int32_t b) { return int32_t(a == b); });
        break;
    case SND_CMD_NOTEQUAL:
        s.Binary([](int32_t a, int32_t b) { return int32_t(a != b); });
        break;
    case SND_CMD_JZ:
    case SND_CMD_JNZ:
    case SND_CMD_JMP: {
        // An absolute offset from the start of the code, low byte first: the bytes 0x10 0x01 jump
        // to 0x110. A target at or past the end simply ends the script in SndRunScript's loop.
        const uint32_t target = uint32_t(code[pc + 1]) | uint32_t(code[pc + 2]) << 8;
        bool jump = true;
        // Only the conditional jumps take a value from the stack.
        if (op != SND_CMD_JMP) {
            const int32_t value = s.Pop();
            jump = op == SND_CMD_JZ ? value == 0 : value != 0;
        }
        if (jump)
            *next = target;
        break;
    }
    case SND_CMD_END:
        *next = SND_SCRIPT_STOPPED;
        break;
    // The result is never 0, since 0 would tell the caller to go on. Times outside 1 to 300000 ms
    // become 1, and the next run continues after this instruction.
    case SND_CMD_WAIT: {
        const int32_t ms = s.Pop();
        return ms >= 1 && ms <= 300000 ? uint32_t(ms) : 1;
    }
    // The bounds may be pushed in either order.
    case SND_CMD_RANDOM: {
        const int32_t b = s.Pop();
        const int32_t a = s.Pop();
        s.Push(int32_t(Draw(std::min(a, b), std::max(a, b))));
        break;
    }
    // Draws a value that differs from the previous one, which the script pushes before the two
    // bounds.
    case SND_CMD_RANDOMOTHER: {
        const int32_t b = s.Pop();
        const int32_t a = s.Pop();
        const int64_t previous = s.Pop();
        const int64_t lo = std::min(a, b), hi = std::max(a, b);
        int64_t r = Draw(lo, hi);
        if (r == previous) {
            // A repeat is moved up and wrapped past hi. For 1 to 4 with 4 drawn twice, a step of 2
            // gives 6, and 6 - 4 = 2. The step is smaller than the size of the range, so it cannot
            // come back to the same value unless lo equals hi; then the step is 1 and wraps to
            // that one value.
            r += Draw(1, std::max<int64_t>(hi - lo - 1, 1));
            if (r > hi)
                r -= hi - lo + 1;
        }
        s.Push(int32_t(r));
        break;
    }
    case SND_CMD_PLAY:
        PlayChild(ctx, uint32_t(s.Pop()));
        // Settings made before a PLAY hold for that sound only. Numbers such as info.volume stay
        // in info, but the flags that put them to use are gone and the envelopes are empty.
        info.flags = ctx->baseFlags;
        ClearEnvelopes(&info);
        break;
    // Hundredths from -100 to 100; anything else becomes -1.0.
    case SND_CMD_SETPAN:
        info.pan = Hundredths(s.Pop(), -1.0f, 1.0f, -1.0f);
        info.flags |= SND_FLAG_PAN;
        break;
    // Hundredths of linear volume, turned into millibels; 150 counts as 0 and not as full volume.
    case SND_CMD_SETVOLUME:
        info.volume = SndVolumeToMb(Hundredths(s.Pop(), 0.0f, 1.0f, 0.0f));
        info.flags |= SND_FLAG_VOLUME;
        break;
    case SND_CMD_SETPITCH:
        info.frequency = Hundredths(s.Pop(), 0.2f, 2.0f, 0.2f);
        info.flags |= SND_FLAG_FREQUENCY;
        break;
    case SND_CMD_SET3D: {
        const int32_t mode = s.Pop();
        // Pan wins over 3D: once SETPAN or PANENV has run for this sound, the 3D mode is ignored.
        // Modes other than 1 and 2 change nothing.
        if (!(info.flags & SND_FLAG_PAN)) {
            if (mode == 1)
                info.flags |= kFlags3d;
            else if (mode == 2)
                info.flags |= kFlags3dMoving;
        }
        break;
    }
    case SND_CMD_SETDURATION: {
        const int32_t ms = s.Pop();
        info.duration = uint32_t(ms);
        // A duration of 0 means the sound loops; any other value makes it timed.
        info.flags |= ms ? SND_FLAG_TIMED : SND_FLAG_LOOPING;
        break;
    }
    // Each of the three envelope instructions adds one key. The level is on top of the stack and
    // its time below, so scripts push the time first; keys keep the order in which the script adds
    // them.
    case SND_CMD_VOLENV: {
        const int32_t level = Millibels(s.Pop());
        const uint32_t time = uint32_t(s.Pop());
        info.volumeEnv.keys.push_back({level, time});
        info.volumeEnv.active = true;
        info.flags |= SND_FLAG_VOLUME_ENV | SND_FLAG_VOLUME;
        break;
    }
    case SND_CMD_PANENV: {
        const float pan = Hundredths(s.Pop(), -1.0f, 1.0f, -1.0f);
        const uint32_t time = uint32_t(s.Pop());
        info.panEnv.keys.push_back({pan, time});
        info.panEnv.active = true;
        info.flags |= SND_FLAG_PAN_ENV | SND_FLAG_PAN;
        break;
    }
    case SND_CMD_PITCHENV: {
        const float ratio = Hundredths(s.Pop(), 0.2f, 2.0f, 0.2f);
        const uint32_t time = uint32_t(s.Pop());
        info.frequencyEnv.keys.push_back({ratio, time});
        info.frequencyEnv.active = true;
        info.flags |= SND_FLAG_FREQUENCY_ENV | SND_FLAG_FREQUENCY;
        break;
    }
    case SND_CMD_SETVOLUMEMB:
        info.volume = Millibels(s.Pop());
        info.flags |= SND_FLAG_VOLUME;
        break;
    case SND_CMD_SETCATEGORY: {
        const uint32_t key = uint32_t(s.Pop());
        info.categoryKey = key;
        // The category decides the type. Masking the host's answer keeps it from setting other
        // flags.
        info.flags = (info.flags & ~SND_FLAG_TYPE_MASK) | SND_FLAG_CATEGORY | (host.categoryType(key) & SND_FLAG_TYPE_MASK);
        break;
    }
    case SND_CMD_GETMUSICSTATE:
        s.Push(host.getMusicState());
        break;
    case SND_CMD_PLAYMUSIC: {
        // Each pop is a statement of its own because the order in which function arguments are
        // evaluated is not fixed.
        const uint32_t index = uint32_t(s.Pop());
        const int32_t w3 = s.Pop();
        const int32_t w4 = s.Pop();
        const int32_t w5 = s.Pop();
        PlayMusic(ctx, index, w3, w4, w5);
        break;
    }
    case SND_CMD_WAITCHILDREN:
        if (HasRemaining(ctx)) {
            *next = pc;
            return kWaitChildrenMs;
        }
        break;
    case SND_CMD_SIGNAL:
        ctx->signalValue = s.Pop();
        ctx->signal = true;
        break;
    case SND_CMD_MUSICPLAYING:
        // Looks only at the music of this script and gives 0 when it has none, whatever else is
        // playing.
        s.Push(ctx->music && host.musicPlaying(ctx->music) ? 1 : 0);
        break;
    case SND_CMD_STOPMUSIC:
        host.stopAllMusic(0);
        break;
    case SND_CMD_SETMUSICSTATE:
        host.setMusicState(s.Pop());
        break;
    case SND_CMD_ISIMPORTANT:
        // Pushes the flag's own bit and not 1, so scripts should test it against zero.
        s.Push(int32_t(info.flags & SND_FLAG_IMPORTANT));
        break;
    case SND_CMD_GETMUSICFLAGS:
        s.Push(host.getValue(SND_KEY_MUSIC_FLAGS));
        break;
    case SND_CMD_TESTMUSICFLAG: {
        // Masking to 0 to 31 keeps the shift defined: 33 tests bit 1. The result is the bit's
        // value, so bit 3 pushes 8 when set.
        const uint32_t bit = uint32_t(s.Pop()) & 31;
        s.Push(int32_t(uint32_t(host.getValue(SND_KEY_MUSIC_FLAGS)) & (1u << bit)));
        break;
    }
    case SND_CMD_SETFILTER:
        info.flags |= SND_FLAG_FILTER;
        break;
    case SND_CMD_CALLBACK:
        host.invokeCallback(uint32_t(s.Pop()));
        break;
    case SND_CMD_FADEMUSIC: {
        const uint32_t ms = uint32_t(s.Pop());
        // The time is unsigned here, so a negative one becomes very large and ends at the limit of
        // 3500 ms.
        host.stopAllMusic(std::min(ms, kMaxFadeMusicMs));
        break;
    }
    case SND_CMD_FADETYPE: {
        const int32_t type = s.Pop();
        const int32_t volume = s.Pop();
        const int32_t ms = s.Pop();
        // A type or volume out of range is ignored rather than passed on.
        if (type >= 0 && type < int32_t(SND_NUM_TYPES) && volume >= 0 && volume <= 100)
            host.fadeType(unsigned(type), float(volume) / 100.0f, uint32_t(ms));
        else
            LOG_ONCE(LOG_ERROR, "Sound script fades type %d to %d%%: ignored", type, volume);
        break;
    }
    case SND_CMD_FADEOCCLUSION: {
        const float level = float(s.Pop()) / 100.0f;
        const uint32_t ms = uint32_t(s.Pop());
        // Unlike volume and pan, the level is clamped: 150 becomes 1.0.
        host.fadeOcclusion(std::clamp(level, 0.0f, 1.0f), ms);
        break;
    }
    case SND_CMD_SETRANGE:
        // The operand is scaled by 12, so 10 gives a range of 120. It stays in info for later
        // sounds too, as PLAY resets only flags and envelopes.
        info.range = float(s.Pop()) * 12.0f;
        break;
    case SND_CMD_SETLOCAL: {
        // The key is on top with the value below it, and it is popped into a variable first so
        // that the order is certain.
        const uint32_t key = uint32_t(s.Pop());
        ctx->locals[key] = s.Pop();
        break;
    }
    case SND_CMD_GETLOCAL: {
        // A key that was never set reads as 0 and is not added to the map.
        const auto it = ctx->locals.find(uint32_t(s.Pop()));
        s.Push(it == ctx->locals.end() ? 0 : it->second);
        break;
    }
    case SND_CMD_SETGLOBAL: {
        const uint32_t key = uint32_t(s.Pop());
        host.setValue(key, s.Pop());
        break;
    }
    case SND_CMD_GETGLOBAL:
        s.Push(host.getValue(uint32_t(s.Pop())));
        break;
    default:
        *next = SND_SCRIPT_STOPPED;
        break;
    }
    return 0;
}

}  // namespace

// Children and music are closed through the host, so the host in use must still be there when the
// last handle to a context closes.
CSndScriptContext::~CSndScriptContext() {
    CloseChildren(this);
    if (codeHandle)
        HandleClose(HandleRecOf(codeHandle));
    --s_contexts;
}

// Opcode plus operands: one byte for a variable index, four for a pushed number, two for a jump
// target. Execute steps by this size and SndRunScript checks against it, so a new instruction with
// operands has to be added here.
uint32_t SndScriptInstructionBytes(uint8_t op) {
    switch (op) {
    case SND_CMD_PUSHVAR:
    case SND_CMD_STOREVAR:
        return 2;
    case SND_CMD_PUSH:
        return 5;
    case SND_CMD_JZ:
    case SND_CMD_JNZ:
    case SND_CMD_JMP:
        return 3;
    default:
        return 1;
    }
}

void SndScriptSetHost(const SndScriptHost* host) {
    s_host = host;
}

// Copies both chunks, so the container is not needed afterwards. A missing chunk is no error:
// without strings no name resolves, and without code the script ends at once.
HSndScriptCode SndCompileScript(const char16_t name[], HRiff container) {
    auto* code = new CSndScriptCode;
    // Names in a script are relative to the script's own folder. A script named by a file id has
    // none, and its names are then used as they are.
    if (name && !FileIdFromPath(name)) {
        char16_t dir[kMaxPath];
        if (PathGetDir(dir, name, kMaxPath))
            code->directory = dir;
    }
    uint32_t bytes = 0;
    if (const uint8_t* strings = RiffLockChunk(container, SND_SCRIPT_CHUNK_STRINGS, &bytes)) {
        code->text.resize(bytes / 2);
        memcpy(code->text.data(), strings, code->text.size() * sizeof(char16_t));
        RiffUnlockChunk(container, SND_SCRIPT_CHUNK_STRINGS);
        // Ends a last string that lacks its null, so the scan below always stops inside the text.
        code->text.push_back(u'\0');
        // The + 1 leaves out the null added above. With "a.mp3" and its own null the text is 7
        // long: one start at 0, then pos is 6 and the loop ends. Empty strings get a start too,
        // which keeps later indexes right.
        for (uint32_t pos = 0; pos + 1 < code->text.size();) {
            code->starts.push_back(pos);
            while (code->text[pos])
                ++pos;
            ++pos;
        }
    }
    if (const uint8_t* body = RiffLockChunk(container, SND_SCRIPT_CHUNK_CODE, &bytes)) {
        code->code.assign(body, body + bytes);
        RiffUnlockChunk(container, SND_SCRIPT_CHUNK_CODE);
    }
    // Code without an end of its own runs into this END, and the code is never empty.
    code->code.push_back(SND_CMD_END);
    return HandleFromRec<HSndScriptCode>(HandleCreate(code, "HSndScriptCode", kCodeKey));
}

void SndCloseScript(HSndScriptCode code) {
    if (code)
        HandleClose(HandleRecOf(code));
}

uint32_t SndScriptCodeBytes(HSndScriptCode code) {
    return uint32_t(CodeObject(code)->code.size());
}

const char16_t* SndScriptString(HSndScriptCode code, uint32_t index) {
    const CSndScriptCode* obj = CodeObject(code);
    return index < obj->starts.size() ? obj->text.c_str() + obj->starts[index] : nullptr;
}

HSndScriptContext SndCreateScriptContext(HSndScriptCode code, const MathVec3& position, float range,
                                         uint32_t soundFlags) {
    // Checked before anything is allocated, so a refused context leaves the count as it was.
    if (s_contexts >= SND_SCRIPT_MAX_CONTEXTS) {
        LOG_ONCE(LOG_ERROR, "%u sound scripts already run; another is not started", s_contexts);
        return nullptr;
    }
    auto* ctx = new CSndScriptContext;
    ++s_contexts;
    ctx->codeHandle = HandleFromRec<HSndScriptCode>(HandleDuplicate(HandleRecOf(code)));
    ctx->code = CodeObject(code);
    // Of the caller's flags only the bits in this mask get through; the type starts as effects
    // until the script picks a category or music.
    ctx->baseFlags = (soundFlags & 0x8001a000u) | SND_TYPE_EFFECTS;
    ctx->info.flags = ctx->baseFlags;
    ctx->info.position = position;
    ctx->info.range = range;
    return HandleFromRec<HSndScriptContext>(HandleCreate(ctx, "HSndScriptContext", kContextKey));
}

void SndCloseScriptContext(HSndScriptContext context) {
    if (context)
        HandleClose(HandleRecOf(context));
}

unsigned SndScriptContextCount() {
    return s_contexts;
}

// Runs the script until it waits or ends. The result is the delay in milliseconds before the next
// call, and 0 once the code has ended and nothing it started remains. Finished sounds and music
// are let go of first, because WAITCHILDREN and the result depend on what is still held.
uint32_t SndRunScript(HSndScriptContext context) {
    CSndScriptContext* ctx = ContextObject(context);
    const SndScriptHost& host = Host();
    for (size_t i = 0; i < ctx->children.size();) {
        // The index stays put after an erase, since the next child has moved into its place.
        if (host.isPlaying(ctx->children[i])) {
            ++i;
            continue;
        }
        host.close(ctx->children[i]);
        ctx->children.erase(ctx->children.begin() + ptrdiff_t(i));
    }
    if (ctx->music && !host.musicPlaying(ctx->music)) {
        host.closeMusic(ctx->music);
        ctx->music = nullptr;
    }
    const uint32_t size = uint32_t(ctx->code->code.size());
    for (uint32_t count = 1; ctx->pc < size;) {
        const uint8_t op = ctx->code->code[ctx->pc];
        // An unknown opcode or one whose operands reach past the end stops the script, so a PUSH
        // with two bytes left is not executed.
        if (op >= SND_CMD_COUNT || ctx->pc + SndScriptInstructionBytes(op) > size) {
            ctx->pc = SND_SCRIPT_STOPPED;
            break;
        }
        uint32_t next = 0;
        const uint32_t delay = Execute(ctx, &next);
        ctx->pc = next;
        if (delay)
            return delay;
        // Guards against a loop without a wait. count starts at 1, so a limit of 3 would stop the
        // script after its second instruction in one run; each run counts anew.
        if (++count >= SND_SCRIPT_INSTRUCTION_LIMIT) {
            ctx->pc = SND_SCRIPT_STOPPED;
            break;
        }
    }
    return HasRemaining(ctx) ? kWaitRemainMs : 0;
}

// Reading clears the signal, so each one is reported once, and two raised before a call count as
// one. The value stays readable afterwards.
bool SndScriptTakeSignal(HSndScriptContext context) {
    CSndScriptContext* ctx = ContextObject(context);
    const bool signal = ctx->signal;
    ctx->signal = false;
    return signal;
}

int32_t SndScriptSignalValue(HSndScriptContext context) {
    return ContextObject(context)->signalValue;
}

// The script cannot go on until it is reset. Sounds fade over fadeMs, while the music is closed
// and so uses its own fade.
void SndStopScript(HSndScriptContext context, uint32_t fadeMs) {
    CSndScriptContext* ctx = ContextObject(context);
    ctx->pc = SND_SCRIPT_STOPPED;
    for (HSound child : ctx->children)
        Host().stop(child, fadeMs);
    ctx->children.clear();
    if (ctx->music) {
        Host().closeMusic(ctx->music);
        ctx->music = nullptr;
    }
}

// Back to the first instruction with an empty stack. The slots are zeroed as well as the depth,
// because popping an empty stack reads slot 0.
void SndResetScript(HSndScriptContext context) {
    CSndScriptContext* ctx = ContextObject(context);
    CloseChildren(ctx);
    ctx->pc = 0;
    ctx->depth = 0;
    memset(ctx->stack, 0, sizeof(ctx->stack));
    memset(ctx->variables, 0, sizeof(ctx->variables));
}

// Stored in info for sounds still to come and passed on to those already playing.
void SndScriptSetPosition(HSndScriptContext context, const MathVec3& position) {
    CSndScriptContext* ctx = ContextObject(context);
    ctx->info.position = position;
    for (HSound child : ctx->children)
        Host().setPosition(child, position);
}

// Reaches only the sounds and music held now; info is not changed, so later sounds start with the
// volume the script gives them.
void SndScriptSetVolume(HSndScriptContext context, float volume) {
    CSndScriptContext* ctx = ContextObject(context);
    for (HSound child : ctx->children)
        Host().setVolume(child, volume);
    if (ctx->music)
        Host().setMusicVolume(ctx->music, volume);
}

// The first level that is not 0, in the order the sounds were started, and not the loudest of
// them.
float SndScriptGetLevel(HSndScriptContext context) {
    for (HSound child : ContextObject(context)->children)
        if (const float level = Host().getLevel(child))
            return level;
    return 0.0f;
}

// Lets the game hand a value to the script, which reads it with GETLOCAL under the same key.
void SndScriptSetLocal(HSndScriptContext context, uint32_t key, int32_t value) {
    ContextObject(context)->locals[key] = value;
}

// An index out of range reads variable 0, as PUSHVAR does.
int32_t SndScriptGetVariable(HSndScriptContext context, uint32_t index) {
    return ContextObject(context)->variables[index < SND_SCRIPT_VARIABLES ? index : 0];
}

uint32_t SndScriptChildCount(HSndScriptContext context) {
    return uint32_t(ContextObject(context)->children.size());
}

uint32_t SndScriptProgramCounter(HSndScriptContext context) {
    return ContextObject(context)->pc;
}

// All contexts draw from this one generator, so a seed repeats the same values only if the scripts
// also run in the same order.
void SndSeedScriptRandom(uint32_t seed) {
    RandPmSeed(&s_random, seed);
}
