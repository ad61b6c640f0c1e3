// The device command stream: the vocabulary shared by the renderer core,
// which writes command records into its device queues, and every back-end,
// which executes them. A back-end implements one entry function of type
// GrDdiExecuteFunc; it walks the records (GrDdiExec.h helps), answers each
// with a DDI_RESULT_* code and calls back into the renderer through the
// GrDdiCallbacks table it receives with DDI_CMD_CREATE.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Back-end interface ids.
enum : int32_t {
    DDI_INTERFACE_NONE = 0,  // "choose one" when creating a device
    DDI_INTERFACE_DX9 = 1,
    DDI_INTERFACE_GLES3 = 2,
    DDI_INTERFACE_NULL = 3,
    DDI_INTERFACES = 4,
};

constexpr uint32_t DDI_INVALID_ID = 0xFFFFFFFF;

// Command numbers. 19 and 31 are no commands.
enum : uint32_t {
    DDI_CMD_CLEAR = 0,
    DDI_CMD_SET_CLIP_PLANES = 1,
    DDI_CMD_RELEASE_WINDOW = 2,
    DDI_CMD_COPY_BACKBUFFER = 3,
    DDI_CMD_SET_CURSOR = 4,
    DDI_CMD_DESTROY = 5,
    DDI_CMD_DISABLE_CAPS = 6,
    DDI_CMD_GET_INFO = 7,
    DDI_CMD_GET_WINDOW = 8,
    DDI_CMD_SET_FOG = 9,
    DDI_CMD_SET_HAZE = 10,
    DDI_CMD_WINDOW_OP = 11,
    DDI_CMD_CREATE = 12,
    DDI_CMD_RESET = 13,
    DDI_CMD_SET_PERF_HUD = 14,
    DDI_CMD_END_FRAME = 15,
    DDI_CMD_CAPTURE = 16,
    DDI_CMD_UPDATE = 17,
    DDI_CMD_SET_RENDER_TARGET = 18,
    DDI_CMD_SET_VIEWPORT = 20,
    DDI_CMD_DRAW_BATCH = 21,
    DDI_CMD_SET_COLLAGE = 22,    // inside a batch only
    DDI_CMD_DRAW = 23,           // inside a batch only: a dynaset
    DDI_CMD_DRAW_INDEXED = 24,   // inside a batch only: a geoset
    DDI_CMD_SELECT_SHADER = 25,  // inside a batch only
    DDI_CMD_PROBE_CAPS = 26,
    DDI_CMD_ENUM_MODES = 27,
    DDI_CMD_FREE = 28,
    DDI_CMD_SET_LIGHT = 29,
    DDI_CMD_PERF_GRAPH = 30,
    DDI_CMD_PREPARE_SHADER = 32,
    DDI_CMD_TOUCH_TEXTURES = 33,
    DDI_CMD_TEXTURE_REGION = 34,
    DDI_CMDS = 35,
};
// The back-ends' names for the batch sub-records.
constexpr uint32_t DDI_CMD_SET_MATERIAL = DDI_CMD_SET_COLLAGE;
constexpr uint32_t DDI_CMD_DRAW_DYNASET = DDI_CMD_DRAW;
constexpr uint32_t DDI_CMD_DRAW_GEOSET = DDI_CMD_DRAW_INDEXED;
constexpr uint32_t DDI_CMD_SET_SHADER = DDI_CMD_SELECT_SHADER;

// Result of one record; an entry returns the last record's result with 2 and
// 3 counted as 0.
enum : int32_t {
    DDI_RESULT_OK = 0,
    DDI_RESULT_NOT_RESTORED = 1,  // only DDI_CMD_UPDATE: send the changes again
    DDI_RESULT_DEVICE_LOST = 2,
    DDI_RESULT_NEEDS_RESET = 3,
    DDI_RESULT_NO_DEVICE = 4,
    DDI_RESULT_NO_INTERFACE = 5,
    DDI_RESULT_NO_MORE = 6,
    DDI_RESULT_UNSUPPORTED = 7,
    DDI_RESULT_OUT_OF_VIDEO_MEMORY = 8,
    DDI_RESULT_FAILED = 9,
};

// Capability bit of a software reference device; such a back-end is never chosen.
constexpr uint32_t DDI_CAPS_REFERENCE_DEVICE = 0x80000;

// Operations of DDI_CMD_WINDOW_OP (input-method composition on the window).
enum : uint32_t {
    DDI_WINDOW_OP_IME_OFF = 0,
    DDI_WINDOW_OP_IME_ON = 1,
    DDI_WINDOW_OP_CLOSE_CANDIDATES = 2,
    DDI_WINDOW_OP_SELECT_CANDIDATE = 3,
    DDI_WINDOW_OP_SELECT_CANDIDATE_PAGE = 4,
    DDI_WINDOW_OP_CANCEL_COMPOSITION = 5,
    DDI_WINDOW_OP_COMPLETE_COMPOSITION = 6,
    DDI_WINDOW_OPS = 7,
};
// Operations of DDI_CMD_WINDOW_OP on a picture of the whole window that the
// back-end keeps, named by a 64-bit fingerprint (a: its low half, b: its
// high half): keep the window as drawn so far; put the kept picture on the
// window. A back-end that keeps no pictures answers DDI_RESULT_UNSUPPORTED.
enum : uint32_t {
    DDI_WINDOW_OP_KEEP_PICTURE = 0x100,
    DDI_WINDOW_OP_PUT_PICTURE = 0x101,
};

// DDI_CMD_CLEAR flags.
enum : uint32_t {
    DDI_CLEAR_COLOR = 1,
    DDI_CLEAR_DEPTH = 2,
    DDI_CLEAR_STENCIL = 4,
};

// ---------------------------------------------------------------------------
// Records. Every record is a run of 32-bit words: {bytes, command, payload},
// bytes counting the header and always a multiple of 4; records follow each
// other with no gap, so a record is only 4-byte aligned.
//
// Addresses travel as DdiPtr: always 8 bytes (two u32 words, low word first),
// whatever the build's pointer width, so a record's size never depends on the
// platform. The stream never leaves the process, so an address is meaningful
// only within the submission that carries it. Records whose payload holds an
// address are therefore longer than the classic 32-bit layout: CREATE 20,
// GET_WINDOW 16, CAPTURE 36, PROBE_CAPS 40, ENUM_MODES 48, PERF_GRAPH 20,
// GET_INFO 28 bytes, and the draw record 52 bytes. The callback table is a
// C++ structure of 44 function pointers handed over by address.
// ---------------------------------------------------------------------------
struct DdiPtr {
    uint32_t lo;
    uint32_t hi;

    void Set(const void* address) {
        const uint64_t value = reinterpret_cast<uintptr_t>(address);
        lo = uint32_t(value);
        hi = uint32_t(value >> 32);
    }
    template <class T>
    T* Get() const {
        return reinterpret_cast<T*>(uintptr_t((uint64_t(hi) << 32) | lo));
    }
};
static_assert(sizeof(DdiPtr) == 8 && alignof(DdiPtr) == 4);

struct GrDdiCommand {
    uint32_t bytes;
    uint32_t command;
};

struct DdiCmdClear : GrDdiCommand {
    uint32_t flags;  // DDI_CLEAR_*; depth clears to 1.0, stencil to 0
    uint32_t color;  // ARGB
};
struct DdiCmdSetClipPlanes : GrDdiCommand {
    uint32_t applyNow;
    uint32_t count;
    // count planes of four f32 {a, b, c, d} follow
    float (*Planes())[4] { return reinterpret_cast<float (*)[4]>(this + 1); }
    const float (*Planes() const)[4] { return reinterpret_cast<const float (*)[4]>(this + 1); }
};
struct DdiCmdCopyBackBuffer : GrDdiCommand {
    uint32_t textureId;
};
struct DdiCmdSetCursor : GrDdiCommand {
    uint32_t textureId;  // DDI_INVALID_ID: no cursor texture
    int32_t hotX;
    int32_t hotY;
};
struct DdiCmdDisableCaps : GrDdiCommand {
    uint32_t caps;  // only bits of 0x3008000; 0x2000000 implies 0x1000000
};
struct DdiCmdGetInfo : GrDdiCommand {
    DdiPtr flag;      // uint32_t* out
    uint32_t chars;   // capacity of text
    DdiPtr text;      // char16_t* out
};
struct DdiCmdGetWindow : GrDdiCommand {
    DdiPtr window;  // void** out: the native window, null when none
};
struct DdiCmdSetFog : GrDdiCommand {
    uint32_t color;
    float start;
    float end;  // fog is on when end != 0 and end >= start
    uint32_t applyNow;
};
struct DdiCmdSetHaze : GrDdiCommand {
    float start;
    float end;  // haze is on when end > start
    uint32_t applyNow;
};
struct DdiCmdWindowOp : GrDdiCommand {
    uint32_t op;  // DDI_WINDOW_OP_*
    uint32_t a;
    uint32_t b;
};
struct GrDdiCallbacks;
struct DdiCmdCreate : GrDdiCommand {
    uint32_t adapter;
    DdiPtr callbacks;  // const GrDdiCallbacks*
};
struct DdiCmdSetPerfHud : GrDdiCommand {
    uint32_t on;
};
struct DdiCmdEndFrame : GrDdiCommand {
    uint32_t skipPresent;  // 1 when the device was reset during the frame
};
// Called by the back-end with the record's destination (bits, format, the
// address of the record's width and height) and what it read of the target:
// source bits (null when it could not read any), format, {width, height} and
// pitch in bytes.
using GrCaptureCallback = void (*)(void* destBits, uint32_t destFormat, const uint32_t destSize[2],
                                   const void* sourceBits, uint32_t sourceFormat, const uint32_t sourceSize[2],
                                   uint32_t sourcePitch);
struct DdiCmdCapture : GrDdiCommand {
    DdiPtr callback;  // GrCaptureCallback
    uint32_t format;  // destination pixel format
    uint32_t width;   // width and height are passed to the callback by address
    uint32_t height;
    DdiPtr bits;  // destination pixels
};
struct DdiCmdUpdate : GrDdiCommand {
    uint32_t mask;  // pending-change bits
};
struct DdiCmdSetRenderTarget : GrDdiCommand {
    uint32_t colorId;  // DDI_INVALID_ID: the back buffer
    uint32_t depthId;  // DDI_INVALID_ID: none
    uint32_t useDepthBuffer;
};
struct DdiCmdSetViewport : GrDdiCommand {
    float x0, y0, x1, y1;  // fractions 0 .. 1 of the target
    uint32_t applyNow;
};
// The header of a batch; sub-records follow until total bytes from the start
// of the header are used up. An executor moves on by total.
struct DdiCmdDrawBatch : GrDdiCommand {
    uint32_t ambient;  // ARGB
    uint32_t total;
};
struct DdiCmdSetCollage : GrDdiCommand {
    uint32_t collageId;
    float nearestDepth;
};
struct DdiCmdSelectShader : GrDdiCommand {
    uint32_t shaderId;
    uint32_t shaderFlags;  // 0x80000 lit; bits 17 and 18 texture-factor handling
};
struct DdiCmdDraw : GrDdiCommand {
    uint32_t modelId;
    uint32_t submodel;
    uint32_t geometryId;   // dynaset id (DDI_CMD_DRAW) or geoset id (DDI_CMD_DRAW_INDEXED)
    uint32_t transformId;  // the view the item was culled against
    uint32_t renderFlags;  // 0x2000 colour halved; 0x1000 no directional lights
    uint32_t color;        // ARGB, already halved when flag 0x2000 is set
    uint32_t run;          // run number within the batch
    uint32_t lightMask;    // bit per light slot
    DdiPtr table;          // the item's per-draw table
    uint32_t tableCount;
};
struct DdiCmdProbeCaps : GrDdiCommand {
    uint32_t adapter;
    uint32_t nameChars;
    DdiPtr name;         // char16_t* out or null
    DdiPtr caps;         // uint32_t* out or null
    DdiPtr videoMemory;  // uint32_t* out or null
};
struct DdiCmdEnumModes : GrDdiCommand {
    uint32_t adapter;
    uint32_t mode;
    DdiPtr width;  // uint32_t* out, each
    DdiPtr height;
    DdiPtr colorBits;
    DdiPtr refreshRate;
};
struct DdiCmdFree : GrDdiCommand {
    uint32_t type;  // id type 4, 6, 7 or 10
    uint32_t id;
};
struct DdiCmdSetLight : GrDdiCommand {
    uint32_t slot;
    uint32_t words[12];  // the light as the light module keeps it
};
struct DdiCmdPerfGraph : GrDdiCommand {
    uint32_t graphId;
    DdiPtr values;  // const float*: one per series
};
struct DdiCmdPrepareShader : GrDdiCommand {
    uint32_t shaderId;
};
struct DdiCmdTouchTextures : GrDdiCommand {
    uint32_t wordCount;
    // wordCount words follow: bit k of word w is texture id 32w + k
    uint32_t* Words() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* Words() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};
struct DdiCmdTextureRegion : GrDdiCommand {
    uint32_t textureId;
    uint32_t x0, y0, x1, y1;
};

#define DDI_CHECK_RECORD(type, size) \
    static_assert(sizeof(type) == (size) && alignof(type) == 4 && std::is_trivially_copyable_v<type>)
DDI_CHECK_RECORD(GrDdiCommand, 8);
DDI_CHECK_RECORD(DdiCmdClear, 16);
DDI_CHECK_RECORD(DdiCmdSetClipPlanes, 16);
DDI_CHECK_RECORD(DdiCmdCopyBackBuffer, 12);
DDI_CHECK_RECORD(DdiCmdSetCursor, 20);
DDI_CHECK_RECORD(DdiCmdDisableCaps, 12);
DDI_CHECK_RECORD(DdiCmdGetInfo, 28);
DDI_CHECK_RECORD(DdiCmdGetWindow, 16);
DDI_CHECK_RECORD(DdiCmdSetFog, 24);
DDI_CHECK_RECORD(DdiCmdSetHaze, 20);
DDI_CHECK_RECORD(DdiCmdWindowOp, 20);
DDI_CHECK_RECORD(DdiCmdCreate, 20);
DDI_CHECK_RECORD(DdiCmdSetPerfHud, 12);
DDI_CHECK_RECORD(DdiCmdEndFrame, 12);
DDI_CHECK_RECORD(DdiCmdCapture, 36);
DDI_CHECK_RECORD(DdiCmdUpdate, 12);
DDI_CHECK_RECORD(DdiCmdSetRenderTarget, 20);
DDI_CHECK_RECORD(DdiCmdSetViewport, 28);
DDI_CHECK_RECORD(DdiCmdDrawBatch, 16);
DDI_CHECK_RECORD(DdiCmdSetCollage, 16);
DDI_CHECK_RECORD(DdiCmdSelectShader, 16);
DDI_CHECK_RECORD(DdiCmdDraw, 52);
DDI_CHECK_RECORD(DdiCmdProbeCaps, 40);
DDI_CHECK_RECORD(DdiCmdEnumModes, 48);
DDI_CHECK_RECORD(DdiCmdFree, 16);
DDI_CHECK_RECORD(DdiCmdSetLight, 60);
DDI_CHECK_RECORD(DdiCmdPerfGraph, 20);
DDI_CHECK_RECORD(DdiCmdPrepareShader, 12);
DDI_CHECK_RECORD(DdiCmdTouchTextures, 12);
DDI_CHECK_RECORD(DdiCmdTextureRegion, 28);
#undef DDI_CHECK_RECORD

// Reads a record of a known type out of a buffer (records are only 4-byte
// aligned and never overlap the copy).
template <class T>
inline T DdiRead(const void* record) {
    T value;
    memcpy(&value, record, sizeof(T));
    return value;
}

// The bytes a record of this command must have, given its first payload word
// where the size depends on it (clip planes, touched textures); 0 for a
// command number that is no command. DDI_CMD_DRAW_BATCH answers its header
// size.
uint32_t GrDdiRecordBytes(uint32_t command, uint32_t firstPayloadWord);
// The command's name ("CLEAR", "DRAW_BATCH", ...), or null for no command.
const char* GrDdiCommandName(uint32_t command);

// Checks a buffer of records as a writer must produce them: sizes as the
// commands require, batches whose total covers whole sub-records, batch
// sub-records only inside a batch. Returns false and names the first fault
// in why (when given).
bool GrDdiCheckRecords(uint32_t bytes, const void* records, const char** why = nullptr);

// A back-end's entry: executes `bytes` bytes of records for one device
// context id (probes use 0) and returns the last record's result.
using GrDdiExecuteFunc = int32_t (*)(uint32_t contextId, uint32_t bytes, const void* records);
