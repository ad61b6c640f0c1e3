// The mouse cursor: system shapes, frame cursors, the show counter, the
// hardware or software cursor (see FrameCursor.h).
#include "Engine/Frame/FrameCursor.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"

#include <string>

namespace {

constexpr uint32_t kHardwareCursorCap = 0x40;
constexpr uint32_t kCursorSortGroup = 11;
constexpr uint32_t kTextureFlags = 0x44;

// One cursor image with its hot spot. The art holds its own reference to
// the texture it shows.
struct CursorArt {
    // Both hot spot values count pixels from the image's top-left corner; ApplyArtToModel divides
    // them by a fixed 32, whatever the texture's real size.
    int32_t hotX = 0;
    int32_t hotY = 0;
    HGrTexture texture = nullptr;
    // Set when the device has not yet been given this image and hot spot. Only
    // FrameCursorUpdateDevice clears it, and only the hardware path reads it.
    bool dirty = true;
    bool isDefault = false;
};

// Holds the reference that the load hook returned, until the last cursor part is destroyed. A null
// texture is kept as well, so a load that gave nothing is not repeated for that name.
struct CachedImage {
    std::u16string name;
    HGrTexture texture;
};

// Shared by all functions here. activeArt points either into sysArt or at an art owned by a frame,
// so it must be moved elsewhere before that frame's art is deleted. A null swModel selects the
// hardware path: changes then wait in the art's dirty flag instead of going to a model.
struct CursorState {
    CursorArt sysArt[FRAME_CURSORS];
    CursorArt* activeArt = nullptr;
    // Zero means that no frame is active. A frame can be active without art of its own, in which
    // case shape 0 is shown.
    FrameId activeFrame = 0;
    uint32_t currentShape = 0;
    // The cursor is visible at zero and above, so it starts out visible and one hide takes it to
    // -1.
    int32_t showCounter = 0;
    HGrModel swModel = nullptr;
    bool swDecided = false;
    MathVec2 pointer = {0, 0};
    TArray<CachedImage> cache{8};
    uint32_t cursorCount = 0;
};

CursorState& U() {
    static CursorState s_state;
    return s_state;
}

// Returns the frame's part slot by reference, so assigning to the result stores the pointer in the
// frame itself.
CursorArt*& ArtOf(Frame* frame) {
    return reinterpret_cast<CursorArt*&>(FramePartData(frame, FRAME_PART_CURSOR));
}

CursorArt*& ArtOf(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    return ArtOf(FrameLookup(frameId));
}

void SetTexture(CursorArt* art, HGrTexture texture) {
    HGrTexture old = art->texture;
    // The new reference is taken before the old one is closed. If both are the same texture and
    // the art held the last reference, the reverse order would duplicate a dead handle.
    art->texture = texture ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(texture))) : nullptr;
    if (old)
        HandleClose(HandleRecOf(old));
}

void ReleaseArt(CursorArt* art) {
    SetTexture(art, nullptr);
}

// Copies the image (here: the texture's picture, shared) into the art.
void CopyImage(CursorArt* art, HGrTexture texture) {
    SetTexture(art, texture);
    art->dirty = true;
}

// Names are compared without regard to case. The returned handle stays the cache's; a caller that
// keeps it takes its own reference through SetTexture.
HGrTexture CachedTexture(const char16_t file[]) {
    CursorState& u = U();
    for (const CachedImage& image : u.cache) {
        if (!StrCmpI(image.name.c_str(), file))
            return image.texture;
    }
    HGrTexture texture =
        FrameTextureHooksGet().loadArt ? FrameTextureHooksGet().loadArt(file, kTextureFlags) : nullptr;
    u.cache.Add(CachedImage{file, texture});
    return texture;
}

float CursorUnits() {
    return float(FRAME_CURSOR_SIZE) * FrameGetUiScale();
}

void ApplyArtToModel(const CursorArt* art) {
    CursorState& u = U();
    if (!u.swModel)
        return;
    const float s = CursorUnits();
    // The centre of the hot-spot pixel lies on the pointer; rows count from
    // the image's top, which is the quad's y1 side.
    GrModelSetOffset(u.swModel, {-(float(art->hotX) / 32 + 1.0f / 64) * s,
                                 -(1 - float(art->hotY) / 32 - 1.0f / 64) * s, 0});
}

void PlaceModel() {
    CursorState& u = U();
    if (!u.swModel)
        return;
    const MathVec2 screen = FrameGetScreenSize();
    // The pointer is stored as a fraction of the screen: 0.5 on a screen 800 units wide places the
    // model at 400.
    GrModelSetPlacement(u.swModel, {u.pointer.x * screen.x, u.pointer.y * screen.y});
}

void CreateModel() {
    const float s = CursorUnits();
    const GrQuad quad = {{0, 0, s, s}, 0, 0, 1, 1};
    U().swModel = GrModelCreateQuads(1, &quad, 0, kCursorSortGroup);
}

void MakeActive(CursorArt* art) {
    CursorState& u = U();
    // Activating the art already shown does nothing. Code that needs it applied again must first
    // clear activeArt, as Restore does.
    if (u.activeArt == art)
        return;
    u.activeArt = art;
    if (u.swModel)
        ApplyArtToModel(art);
    else
        art->dirty = true;
}

// The gamepad cursor repeats the mouse cursor's art in its corner, except
// the default arrow (it has its own).
void TellGamepad(const CursorArt* art) {
    // A null texture takes the art off the gamepad cursor. This happens for no art, for default
    // art and for art without an image.
    FrameSetGamepadOverlayArt(art && !art->isDefault ? art->texture : nullptr);
}

// The art changed its image or hot spot while it may be shown.
void ArtChanged(CursorArt* art) {
    // On the hardware path this does nothing, so callers must also set dirty for the change to
    // reach the device.
    if (U().activeArt == art && U().swModel)
        ApplyArtToModel(art);
}

// Frame part hooks --------------------------------------------------------------------

void Construct(Frame* frame, Frame*) {
    CursorState& u = U();
    ArtOf(frame) = nullptr;
    // Only the step from 0 to 1 goes on to set up the shared state; later frames just raise the
    // count.
    if (u.cursorCount++)
        return;
    // System shapes assigned before the first cursor part exists are dropped here. currentShape,
    // pointer and showCounter keep their values.
    for (CursorArt& art : u.sysArt) {
        ReleaseArt(&art);
        art = CursorArt{};
        // Marks all system shapes, not just the arrow, so none of them is passed on to the gamepad
        // cursor.
        art.isDefault = true;
    }
    u.activeArt = nullptr;
    u.activeFrame = 0;
    uint32_t caps = 0;
    HGrDevice device = FrameGetDevice();
    if (device)
        GrDevGetAdapterInfo(GrDevGetInterface(device), 0, 0, nullptr, &caps, nullptr);
    // Without a device caps stays 0, which also leads to the software model.
    if (!(caps & kHardwareCursorCap)) {
        CreateModel();
        PlaceModel();
    }
    // Comes after the model is created, so that the software path sets the offset at once;
    // otherwise the art is only marked dirty.
    MakeActive(&u.sysArt[u.currentShape]);
}

void Destruct(Frame* frame) {
    CursorState& u = U();
    CursorArt* art = ArtOf(frame);
    // The second test covers an active frame that has no art of its own. The switch must come
    // before the delete below, or activeArt would be left pointing at freed memory.
    if ((art && u.activeArt == art) || u.activeFrame == frame->id) {
        u.activeFrame = 0;
        MakeActive(&u.sysArt[u.currentShape]);
        TellGamepad(nullptr);
    }
    if (art) {
        ReleaseArt(art);
        delete art;
        ArtOf(frame) = nullptr;
    }
    ASSERTMSG(u.cursorCount, "s_cursorCount");
    // The rest runs only when the last cursor part goes: it closes the model and gives back the
    // textures held by the system shapes and the cache.
    if (--u.cursorCount)
        return;
    TellGamepad(nullptr);
    GrModelClose(u.swModel);
    u.swModel = nullptr;
    u.activeArt = nullptr;
    for (CursorArt& sys : u.sysArt)
        ReleaseArt(&sys);
    for (CachedImage& image : u.cache) {
        if (image.texture)
            HandleClose(HandleRecOf(image.texture));
    }
    u.cache.Clear();
}

const FramePartHooks kHooks = {Construct, nullptr, nullptr, nullptr, nullptr, Destruct, false};

// hadArt tells the caller how to show the result. New art on an active frame needs MakeActive,
// because a system shape was on show until then; existing art only needs ArtChanged.
CursorArt* EnsureArt(FrameId frameId, bool* hadArt) {
    CursorArt*& art = ArtOf(frameId);
    *hadArt = art != nullptr;
    if (!art)
        art = new CursorArt;
    return art;
}

bool IsActiveFrame(FrameId frameId) {
    return U().activeFrame == frameId;
}

}  // namespace

void FrameCursorRegister() {
    FramePartRegister(FRAME_PART_CURSOR, &kHooks);
}

// Frame cursors --------------------------------------------------------------------------

void FrameSetCursor(FrameId frameId, uint32_t shape) {
    ASSERTMSG(shape < FRAME_CURSORS, "cursor < arrsize(s_sysArt)");
    CursorState& u = U();
    bool hadArt;
    CursorArt* art = EnsureArt(frameId, &hadArt);
    // The frame gets a copy of the shape, with its own texture reference. A later
    // FrameSetSystemCursorFile for this shape does not alter frames that already use it.
    const CursorArt& sys = u.sysArt[shape];
    SetTexture(art, sys.texture);
    art->hotX = sys.hotX;
    art->hotY = sys.hotY;
    art->dirty = true;
    art->isDefault = shape == 0;
    if (IsActiveFrame(frameId)) {
        if (!hadArt)
            MakeActive(art);
        else
            ArtChanged(art);
        TellGamepad(art);
    }
}

void FrameSetCursorTexture(FrameId frameId, HGrTexture texture) {
    ASSERTMSG(texture, "texture");
    CursorState& u = U();
    bool hadArt;
    CursorArt* art = EnsureArt(frameId, &hadArt);
    if (!hadArt) {
        // Starts as a copy of the arrow.
        SetTexture(art, u.sysArt[0].texture);
        art->hotX = u.sysArt[0].hotX;
        art->hotY = u.sysArt[0].hotY;
        art->isDefault = u.sysArt[0].isDefault;
    }
    CopyImage(art, texture);
    if (IsActiveFrame(frameId)) {
        if (!hadArt) {
            MakeActive(art);
        } else {
            ArtChanged(art);
        }
        TellGamepad(art);
    }
}

void FrameSetCursorFile(FrameId frameId, const char16_t file[]) {
    ASSERTMSG(file, "filename");
    HGrTexture texture = CachedTexture(file);
    if (texture) {
        FrameSetCursorTexture(frameId, texture);
        return;
    }
    // No image could be made: the frame still gets its own arrow.
    bool hadArt;
    CursorArt* art = EnsureArt(frameId, &hadArt);
    if (!hadArt) {
        *art = U().sysArt[0];
        // The struct copy brought over the system art's handle without a reference. Clearing it
        // keeps SetTexture from closing a handle this art does not own; the next line then takes a
        // proper reference.
        art->texture = nullptr;
        SetTexture(art, U().sysArt[0].texture);
        if (IsActiveFrame(frameId))
            MakeActive(art);
    }
}

void FrameSetCursorImage(FrameId frameId, const char16_t file[], FrameCursorHotSpot hotSpot) {
    ASSERTMSG(file, "filename");
    bool hadArt;
    CursorArt* art = EnsureArt(frameId, &hadArt);
    if (!hadArt)
        art->isDefault = false;
    CopyImage(art, CachedTexture(file));
    art->hotX = hotSpot.x;
    art->hotY = hotSpot.y;
    art->dirty = true;
    ArtChanged(art);
    if (U().activeArt == art)
        TellGamepad(art);
    // Makes the frame active even if it was not before, so setting an image this way also puts it
    // on show.
    FrameCursorActivate(frameId);
}

void FrameClearCursor(FrameId frameId) {
    CursorState& u = U();
    CursorArt*& art = ArtOf(frameId);
    if (!art)
        return;
    if (u.activeArt == art) {
        // An active frame without art shows shape 0, as in FrameCursorActivate; otherwise the
        // current system shape returns. This has to precede the delete.
        MakeActive(&u.sysArt[u.activeFrame == frameId ? 0 : u.currentShape]);
        TellGamepad(nullptr);
    }
    ReleaseArt(art);
    delete art;
    // art refers to the frame's slot, so this empties the slot and a later call finds no stale
    // pointer.
    art = nullptr;
}

void FrameSetSystemCursorFile(uint32_t shape, const char16_t file[], FrameCursorHotSpot hotSpot) {
    ASSERTMSG(file, "filename");
    ASSERTMSG(shape < FRAME_CURSORS, "cursor < arrsize(s_sysArt)");
    CursorArt* art = &U().sysArt[shape];
    CopyImage(art, CachedTexture(file));
    art->hotX = hotSpot.x;
    art->hotY = hotSpot.y;
    art->dirty = true;
    ArtChanged(art);
}

void FrameSetSystemCursor(uint32_t shape) {
    ASSERTMSG(shape < FRAME_CURSORS, "cursor < arrsize(s_sysArt)");
    CursorState& u = U();
    u.currentShape = shape;
    // While a frame is active the shape is only recorded, and appears once FrameCursorActivate(0)
    // runs. With no cursor part yet, Construct picks it up.
    if (!u.activeFrame && u.cursorCount)
        MakeActive(&u.sysArt[shape]);
}

uint32_t FrameGetSystemCursor() {
    return U().currentShape;
}

void FrameCursorActivate(FrameId frameId) {
    CursorState& u = U();
    if (!frameId) {
        u.activeFrame = 0;
        MakeActive(&u.sysArt[u.currentShape]);
        TellGamepad(nullptr);
        return;
    }
    CursorArt* art = ArtOf(frameId);
    // A frame without its own art shows the arrow, not the current system shape.
    MakeActive(art ? art : &u.sysArt[0]);
    u.activeFrame = frameId;
    TellGamepad(art ? art : &u.sysArt[0]);
}

void FrameCursorMove(float x, float y) {
    CursorState& u = U();
    u.pointer = {x, y};
    // On the hardware path there is no model to place, so the call only records the position.
    PlaceModel();
}

FrameCursorHotSpot FrameCursorGetHotSpot() {
    const CursorArt* art = U().activeArt;
    return art ? FrameCursorHotSpot{art->hotX, art->hotY} : FrameCursorHotSpot{0, 0};
}

// No reference is added for the caller; the handle remains the art's.
HGrTexture FrameCursorGetTexture() {
    const CursorArt* art = U().activeArt;
    return art ? art->texture : nullptr;
}

FrameId FrameCursorGetActiveFrame() {
    return U().activeFrame;
}

HGrModel FrameCursorGetModel() {
    return U().swModel;
}

// Show counter and the render step -------------------------------------------------------------

void FrameCursorShow(bool show) {
    CursorState& u = U();
    const bool before = u.showCounter >= 0;
    // From 0, two hides give -2 and one show gives -1, still hidden; a second show reaches 0 and
    // the cursor returns.
    u.showCounter += show ? 1 : -1;
    const bool now = u.showCounter >= 0;
    // Only a change of visibility reaches the device and the frames; nested
    // hides and shows just count.
    if (before == now)
        return;
    if (!u.swModel) {
        // Hiding clears the device cursor at once, while showing only marks the art, which the
        // next FrameCursorUpdateDevice sends.
        if (now && u.activeArt)
            u.activeArt->dirty = true;
        else if (!now && FrameGetDevice())
            GrDevSetCursor(FrameGetDevice(), nullptr, 0, 0);
    }
    if (FrameMsgLiveFrames())
        FrameBroadcastSys(FRAME_MSG_CURSOR_SHOW, reinterpret_cast<void*>(uintptr_t(now ? 1 : 0)), nullptr);
}

bool FrameIsCursorShown() {
    return U().showCounter >= 0;
}

void FrameCursorUpdateDevice(float) {
    CursorState& u = U();
    CursorArt* art = u.activeArt;
    // Art that changes while hidden stays dirty, so the change is sent after the cursor is shown
    // again.
    if (u.swModel || u.showCounter < 0 || !art || !art->dirty)
        return;
    // Without an image the device keeps the system's cursor.
    if (!art->texture)
        return;
    GrDevSetCursor(FrameGetDevice(), art->texture, art->hotX, art->hotY);
    art->dirty = false;
}

void FrameCursorDraw(float) {
    CursorState& u = U();
    if (!u.swModel || u.showCounter < 0)
        return;
    GrDevDrawModels(FrameGetDevice(), 1, &u.swModel, GR_DRAW_KEEP_DEPTHS);
}

void FrameCursorRebuild() {
    CursorState& u = U();
    if (!u.swModel)
        return;
    ASSERTMSG(u.activeArt, "s_activeArt");
    GrModelClose(u.swModel);
    // The new quad takes its size from the current UI scale. It has neither offset nor position
    // yet, so both are applied again below.
    CreateModel();
    ApplyArtToModel(u.activeArt);
    PlaceModel();
}

// The mouse router's view of the cursor ------------------------------------------------------

namespace {

// After a drag the shape of the frame under the pointer comes back.
void Restore() {
    CursorState& u = U();
    // The active frame may have been destroyed in the meantime; an invalid id falls back to 0, the
    // system shape.
    const FrameId frameId = u.activeFrame && FrameIsValid(u.activeFrame) ? u.activeFrame : 0;
    // Without this, MakeActive would return early when the same art is still active, and nothing
    // would be applied again.
    u.activeArt = nullptr;
    FrameCursorActivate(frameId);
}

}  // namespace

void FrameCursorInstallHooks() {
    // Static, so the pointer handed over stays valid after this function returns.
    static const FrameCursorHooks hooks = {FrameCursorActivate, FrameSetSystemCursor, FrameCursorShow,
                                           FrameCursorMove, Restore};
    FrameSetCursorHooks(&hooks);
}

// The built-in arrow --------------------------------------------------------------------------

const uint8_t* FrameCursorArrowBlocks() {
    // Index words of the 8 x 8 blocks, row by row; colour 0 black, colour 1
    // white, index 3 transparent.
    static const uint32_t kIndices[64] = {
        0x14C4F0FC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0x54545454, 0x15C5F1FC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0x54545454, 0x15555555, 0x00C5F1FC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xF0C41454, 0x53531414, 0xFCFCFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFC, 0x3F3F4F4F, 0xC5C5F1F1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFF0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
    };
    static uint8_t s_blocks[512];
    static bool s_built = false;
    // The blocks are built on the first call; later calls return the same buffer, which the caller
    // must not free.
    if (!s_built) {
        for (unsigned i = 0; i < 64; ++i) {
            // Each block takes 8 bytes, four of colours and four of indices, so the 64 blocks fill
            // the 512 bytes exactly; the last starts at 504.
            uint8_t* block = s_blocks + i * 8;
            // colour 0 = 0x0000 (black), colour 1 = 0xFFFF (white): c0 <= c1
            // selects the three-colour mode with index 3 transparent.
            block[0] = 0x00, block[1] = 0x00, block[2] = 0xFF, block[3] = 0xFF;
            // Writes the low byte first by shifting, so the layout does not depend on the
            // machine's byte order.
            for (unsigned b = 0; b < 4; ++b)
                block[4 + b] = uint8_t(kIndices[i] >> (8 * b));
        }
        s_built = true;
    }
    return s_blocks;
}
