// The fill, recharge clock, requirement marks and flash burst procedures.
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageRules.h"
#include "Game/Ui/Game/Controls/GmCtlSkOverlays.h"
#include "Game/Ui/Game/GmClockSweep.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets the burst's whole pace: opacity and part transforms both divide elapsed time by it, and the
// tick destroys the frame once it is passed, so a change here keeps all three in step.
constexpr float BURST_SECONDS = 3.0f;

// The frame's param slot holds the state's address as an integer. The result is null without a
// slot, and also before create and after destroy, when the slot is zero, so procedures test it
// before use.
template <class T>
T* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<T*>(*hdr.param) : nullptr;
}

// The common pattern: state made at create, freed at destroy, no input.
template <class T>
bool Lifecycle(const FrameMsgHdr& hdr) {
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new T);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        return true;
    }
    if (hdr.msgId == FRAME_MSG_DESTROY) {
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
        // The slot is cleared after the delete so that a message arriving later finds null instead
        // of freed state.
        delete StateOf<T>(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return true;
    }
    return false;
}

// A tick without a record counts as zero seconds, so it advances nothing.
float TickSeconds(const void* data) {
    return data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f;
}

// Seconds since the burst was created. Opacity and the part transforms are computed from this
// alone, so nothing else has to be kept between paints.
struct FlashState {
    float t = 0;
};

// The wait before each look at the archive. A file that arrives just after one look is noticed
// about a second later, and only then does the fade begin.
constexpr float DOWNLOAD_POLL_SECONDS = 1.0f;
constexpr float DOWNLOAD_FADE_SECONDS = 1.5f;
constexpr uint32_t FADE_OUT = 1;

// File id 0 means no file and answers false without asking the archive.
bool ArchiveHasFile(uint32_t fileId) {
    return fileId && FileExistsId(nullptr, fileId, 0);
}
// One hook shared by every download mark, replaced through GmCtlSkSetFileExistsFunc. It is never
// null, so GmCtlSkFileExists calls it without a test.
GmCtlSkFileExistsFunc s_fileExists = ArchiveHasFile;

// Bit 0 is the same layer that the procedures pass to FrameInvalidateLayers as 0x1. A repaint that
// leaves it out, or has no record, must add no models.
bool RepaintsLayer0(const void* data) {
    return data && (static_cast<const FrameRepaintRec*>(data)->layers & 0x1);
}

// The client rect at the client origin.
MathRect ClientRect(FrameId frameId) {
    const MathRect c = FrameGetClientRect(frameId);
    return {0, 0, c.x1 - c.x0, c.y1 - c.y0};
}

// The fill: the image's first texel row stretched over the part above the
// fill's share, the image's lower part below it.
void PaintFill(FrameId frameId, const GmCtlSkFill& fill) {
    const HFrameImageList list = GmCtlSkOverlayListGet(GM_CTL_SK_LIST_FILL);
    if (!list)
        return;
    MathVec2 size{}, pos{};
    const uint32_t material = FrameImageListGetTexCoords(list, fill.image, &size, &pos);
    if (!material)
        return;
    const MathRect r = ClientRect(frameId);
    const GmCtlSkFillQuads q = GmCtlSkFillLayout(fill, r.y0, r.y1);
    // A texture height of 0 makes the whole quad sample one row, so the part above q.e shows that
    // row stretched however tall it is.
    FrameAddMaterialModel(frameId, {r.x0, q.e, r.x1, r.y1}, material, pos, {size.x, 0}, 0, nullptr);
    FrameAddMaterialModel(frameId, {r.x0, r.y0, r.x1, q.e}, material, pos, {size.x, size.y * q.sourceHeight}, 0,
                          nullptr);
}

// Half the client rect's diagonal in pixels.
float RadiusPixels(FrameId frameId) {
    const MathRect r = ClientRect(frameId);
    const float pixel = FrameGetUiScale();
    return 0.5f * std::hypot(r.x1 - r.x0, r.y1 - r.y0) / (pixel > 0 ? pixel : 1.0f);
}

// The recharge clock: the part of the image whose time has not run out,
// darkened: the sweep's triangles as pixel rows of one solid colour (the
// frames' layers hold quads).
void PaintRecharge(FrameId frameId, const GmCtlSkRecharge& clock) {
    const MathRect r = ClientRect(frameId);
    GmClockTriangle triangles[GM_CLOCK_MAX_TRIANGLES];
    const GmClockRect rect = {r.x0, r.y0, r.x1, r.y1};
    const unsigned count = GmClockSweep(clock.elapsed, clock.total, rect, triangles);
    if (!count)
        return;
    // Capacity of the two stack arrays below. It is also handed to GmClockSweepSpans as its limit,
    // so the three uses must keep the same number.
    constexpr unsigned MAX_SPANS = 512;
    MathRect spans[MAX_SPANS];
    const float pixel = FrameGetUiScale();
    const unsigned n = GmClockSweepSpans(triangles, count, rect, pixel > 0 ? pixel : 1.0f, spans, MAX_SPANS);
    if (!n)
        return;
    GrQuad quads[MAX_SPANS];
    // Texture corners are filler here: the model is made with material 0 and takes its look from
    // the colour set below.
    for (unsigned i = 0; i < n; ++i)
        quads[i] = {spans[i], 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(n, quads, 0, 0);
    if (!model)
        return;
    // The constant carries alpha in its top byte and colour in the low 24 bits. The two are
    // applied separately, colour here and alpha after the add.
    GrModelSetColor(model, GM_CTL_SK_RECHARGE_COLOR & 0xFFFFFF);
    FrameContentAddModels(frameId, 1, &model, 0, true);
    // Multiplies into the alpha the model has once it is in the frame's content, rather than
    // overwriting it. With a top byte of 128, a model at full 255 ends at 128 and one at half
    // strength at about 64.
    GrModelSetAlpha(model, (GM_CTL_SK_RECHARGE_COLOR >> 24) * GrModelGetAlpha(model) / 255);
}

// The requirement marks: the failure veil, the provided combo's mark at the
// bottom right, and the weapon's tall strip at the left edge or else the
// required combo's mark at the top left.
void PaintMarks(FrameId frameId, const GmCtlSkMarkRecord& m) {
    const MathRect r = ClientRect(frameId);
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    constexpr float FOUR_SEVENTHS = 0.5714286f, EIGHT_SEVENTHS = 1.1428572f;
    // A list that is not available skips its own mark and leaves the others drawn.
    const auto add = [&](GmCtlSkOverlayList list, uint32_t image, const MathRect& rect) {
        if (const HFrameImageList images = GmCtlSkOverlayListGet(list))
            FrameAddImageListModel(frameId, rect, images, image, 0, nullptr);
    };
    if (m.failed)
        add(GM_CTL_SK_LIST_FAILED, 0, r);
    if (m.provided != GM_CTL_SK_MARK_COMBO_NONE)
        add(GM_CTL_SK_LIST_PROVIDED_COMBO, GmCtlSkMarksProvidedImage(m.provided),
            {r.x1 - FOUR_SEVENTHS * w, r.y0, r.x1, r.y0 + FOUR_SEVENTHS * h});
    if (m.weapon != GM_CTL_SK_MARK_WEAPON_NONE)
        add(GM_CTL_SK_LIST_WEAPON, GmCtlSkMarksWeaponImage(m.weapon), {r.x0, r.y0, r.x0 + 0.375f * w, r.y0 + EIGHT_SEVENTHS * h});
    else if (m.required != GM_CTL_SK_MARK_COMBO_NONE)
        add(GM_CTL_SK_LIST_REQUIRED_COMBO, GmCtlSkMarksRequiredImage(m.required),
            {r.x0, r.y1 - FOUR_SEVENTHS * h, r.x0 + FOUR_SEVENTHS * w, r.y1});
}

// Create acquires and destroy releases by walking this one array, which keeps the holds balanced.
// A list newly drawn in PaintMarks has to be added here too.
constexpr GmCtlSkOverlayList MARK_LISTS[] = {GM_CTL_SK_LIST_FAILED, GM_CTL_SK_LIST_PROVIDED_COMBO,
                                             GM_CTL_SK_LIST_WEAPON, GM_CTL_SK_LIST_REQUIRED_COMBO};

}  // namespace

int32_t GmCtlSkFillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Lifecycle<GmCtlSkFill>(hdr)) {
        if (hdr.msgId == FRAME_MSG_CREATE) {
            GmCtlSkFill* fill = StateOf<GmCtlSkFill>(hdr);
            // A random image from 0 to 15 and a random clock start of up to a sixteenth of a
            // second keep fills created together from animating in step.
            fill->image = RandGetU32() & 15;
            fill->animClock = RandGetFloatRange(0, 1.0f / 16);
            GmCtlSkOverlayListAcquire(GM_CTL_SK_LIST_FILL);
            FrameInvalidateLayers(hdr.frameId, 0x1);
        } else {
            GmCtlSkOverlayListRelease(GM_CTL_SK_LIST_FILL);
        }
        return FrameCallBase(hdr, data, out);
    }
    GmCtlSkFill* fill = StateOf<GmCtlSkFill>(hdr);
    if (!fill)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        // Invalidates only when the tick reports a change, so a fill that looks the same is not
        // repainted each frame.
        if (GmCtlSkFillTick(fill, TickSeconds(data)))
            FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case GM_CTL_SK_FILL_MSG_SET_FRACTION:
        ASSERT(data);
        if (GmCtlSkFillSetFraction(fill, *static_cast<const float*>(data)))
            FrameInvalidateLayers(hdr.frameId, 0x1);
        return 1;
    case GM_CTL_SK_FILL_MSG_SET_TIMER:
        ASSERT(data);
        // Setting the timer asks for no repaint; its effect shows through later ticks.
        GmCtlSkFillSetTimer(fill, *static_cast<const float*>(data));
        return 1;
    case GM_CTL_SK_FILL_MSG_GET_STATE:
        if (out)
            *static_cast<GmCtlSkFill*>(out) = *fill;
        return 1;
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data))
            PaintFill(hdr.frameId, *fill);
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Creation alone draws nothing new: the clock gets its times and its first invalidate from the
// start message. Ticks then advance it until it runs out and the parent is told.
int32_t GmCtlSkRechargeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Lifecycle<GmCtlSkRecharge>(hdr))
        return FrameCallBase(hdr, data, out);
    GmCtlSkRecharge* clock = StateOf<GmCtlSkRecharge>(hdr);
    if (!clock)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        if (GmCtlSkRechargeAdvance(clock, TickSeconds(data))) {
            // Unregistering first means no further tick can report the end again. The notify may
            // destroy this frame and free the clock, so nothing may touch it afterwards and the
            // case returns at once.
            FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
            FrameNotify(hdr.frameId, FRAME_NOTIFY_EX, 0, nullptr);  // the parent destroys us
            return 0;
        }
        // Drawn again only once the hand has moved far enough to change a
        // pixel: a long recharge redraws now and then, not every frame.
        if (GmCtlSkRechargeMoved(*clock, RadiusPixels(hdr.frameId)))
            FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case GM_CTL_SK_RECHARGE_MSG_START: {
        ASSERT(data);
        const float* pair = static_cast<const float*>(data);
        GmCtlSkRechargeStart(clock, pair[0], pair[1]);
        // The field holds the elapsed time at the last paint. The value -1 says this run has not
        // been painted yet, so a leftover time from the previous run is not compared with the new
        // one.
        clock->drawn = -1;
        FrameInvalidateLayers(hdr.frameId, 0x1);
        return 1;
    }
    case GM_CTL_SK_RECHARGE_MSG_GET_STATE:
        if (out)
            *static_cast<GmCtlSkRecharge*>(out) = *clock;
        return 1;
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data)) {
            PaintRecharge(hdr.frameId, *clock);
            // Recorded even when PaintRecharge found nothing to draw, since the next movement is
            // measured from this repaint.
            clock->drawn = clock->elapsed;
        }
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Does not use Lifecycle because the marks change only by message and need no tick.
int32_t GmCtlSkMarksProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new GmCtlSkMarkRecord{6, 6, 9, 1});
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        for (GmCtlSkOverlayList list : MARK_LISTS)
            GmCtlSkOverlayListAcquire(list);
        return FrameCallBase(hdr, data, out);
    }
    if (hdr.msgId == FRAME_MSG_DESTROY) {
        for (GmCtlSkOverlayList list : MARK_LISTS)
            GmCtlSkOverlayListRelease(list);
        delete StateOf<GmCtlSkMarkRecord>(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    }
    GmCtlSkMarkRecord* marks = StateOf<GmCtlSkMarkRecord>(hdr);
    if (!marks)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case GM_CTL_SK_MARKS_MSG_GET_FAILED:
        ASSERTMSG(out, "requirementsFailed");
        *static_cast<uint32_t*>(out) = marks->failed;
        return 1;
    case GM_CTL_SK_MARKS_MSG_SET: {
        ASSERT(data);
        // The sender can pass out to learn whether the record differed; an unchanged record costs
        // no repaint.
        const bool changed = GmCtlSkMarksSet(marks, *static_cast<const GmCtlSkMarkRecord*>(data));
        if (changed)
            FrameInvalidate(hdr.frameId);
        if (out)
            *static_cast<uint32_t*>(out) = changed ? 1 : 0;
        return 1;
    }
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data))
            PaintMarks(hdr.frameId, *marks);
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Null restores the archive lookup. Marks already on screen use the new function at their next
// poll.
void GmCtlSkSetFileExistsFunc(GmCtlSkFileExistsFunc func) {
    s_fileExists = func ? func : ArchiveHasFile;
}

bool GmCtlSkFileExists(uint32_t fileId) {
    return s_fileExists(fileId);
}

// Keeps no allocated state: the slot holds the awaited file id itself, so StateOf must not be used
// here and there is nothing to delete. A nonzero slot also marks the frame as live for the timer
// and for destroy.
int32_t GmCtlSkDownloadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        const uint32_t fileId = uint32_t(data ? *static_cast<uintptr_t*>(data) : 0);
        ASSERTMSG(fileId, "m_pendingFileId");
        *hdr.param = fileId;
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameSetTimer(hdr.frameId, 0, DOWNLOAD_POLL_SECONDS);
        GmCtlSkOverlayListAcquire(GM_CTL_SK_LIST_DOWNLOAD);
        FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    }
    case FRAME_MSG_DESTROY:
        // Must run before the slot is cleared, because the id in it is the sign that the list is
        // held.
        if (hdr.param && *hdr.param)
            GmCtlSkOverlayListRelease(GM_CTL_SK_LIST_DOWNLOAD);
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data)) {
            if (const HFrameImageList list = GmCtlSkOverlayListGet(GM_CTL_SK_LIST_DOWNLOAD))
                FrameAddImageListModel(hdr.frameId, ClientRect(hdr.frameId), list, 0, 0, nullptr);
        }
        return 0;
    case FRAME_MSG_TIMER:
        if (hdr.param && *hdr.param) {
            // The timer is set again only while the file is absent, so polling ends by itself when
            // the fade starts.
            if (GmCtlSkFileExists(uint32_t(*hdr.param)))
                FrameFadeOpacity(hdr.frameId, 1, 0, DOWNLOAD_FADE_SECONDS, FADE_OUT);
            else
                FrameSetTimer(hdr.frameId, 0, DOWNLOAD_POLL_SECONDS);
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Fades in over the first tenth of the burst, holds, and fades out over the last tenth. At 0.15 s,
// u is 0.05 and a is 0.5, giving 127; at 1.5 s it is 255; at 3 s and later it is 0. Negative times
// count as 0.
uint32_t GmCtlSkCaptureOpacity(float t) {
    const float u = std::min(std::max(t, 0.0f) / BURST_SECONDS, 1.0f);
    float a = u <= 0.1f ? u / 0.1f : u <= 0.9f ? 1.0f : 1.0f - (u - 0.9f) / 0.1f;
    a = std::clamp(a, 0.0f, 1.0f);
    return uint32_t(std::floor(a * 255));
}

// Writes a matrix with its translation in elements 12 to 14, taking a unit quad at the origin to
// the image's centre. Parts 0 and 1 shrink from 1 to 0.75 and turn opposite ways, by 180 and 108
// degrees. Part 2 shrinks from 1.5 to 0.75 over 90 degrees. For 56 x 56, k starts at 44.8 for
// parts 0 and 1 and at 67.2 for part 2, and all end at 33.6.
void GmCtlSkCapturePartTransform(unsigned part, float t, float w, float h, float out[16]) {
    constexpr float PI = 3.1415927f;
    const float u = std::min(std::max(t, 0.0f) / BURST_SECONDS, 1.0f);
    float s = 1 - u * 0.25f;
    float theta = u * PI;
    if (part == 1) {
        theta = -(u * PI * 3 / 5);
    } else if (part == 2) {
        s = ((1 - u) * 0.5f + 0.5f) * 1.5f;
        theta = u * PI * 0.5f;
    }
    const float k = (w + h) * 0.5f * 0.8f * s;
    // A turn by theta about (0, 0, -1) is a turn by -theta about +z.
    const float c = std::cos(-theta), sn = std::sin(-theta);
    const float m[16] = {c * k, sn * k, 0, 0, -sn * k, c * k, 0, 0, 0, 0, k, 0, w * 0.5f, h * 0.5f, 0, 1};
    std::copy(m, m + 16, out);
}

namespace {

// The burst: the burst art on a unit quad about the origin, once per part,
// each turned and scaled about the image's centre by its part transform and
// drawn at the burst's opacity.
void PaintBurst(FrameId frameId, float t) {
    const HFrameImageList list = GmCtlSkOverlayListGet(GM_CTL_SK_LIST_BURST);
    if (!list)
        return;
    MathVec2 size{}, pos{};
    const uint32_t material = FrameImageListGetTexCoords(list, 0, &size, &pos);
    if (!material)
        return;
    const MathRect r = ClientRect(frameId);
    const uint32_t opacity = GmCtlSkCaptureOpacity(t);
    const GrQuad quad = {{-0.5f, -0.5f, 0.5f, 0.5f}, pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    for (unsigned part = 0; part < GM_CTL_SK_BURST_PARTS; ++part) {
        float m[16];
        GmCtlSkCapturePartTransform(part, t, r.x1 - r.x0, r.y1 - r.y0, m);
        HGrModel model = GrModelCreateQuads(1, &quad, material, 0);
        if (!model)
            return;
        // The part transform stores its translation last, while these rows want it as their fourth
        // value, so the elements are read four apart, which transposes the matrix.
        const GrMatrixRow row0 = {m[0], m[4], m[8], m[12]};
        const GrMatrixRow row1 = {m[1], m[5], m[9], m[13]};
        const GrMatrixRow row2 = {m[2], m[6], m[10], m[14]};
        // Push and pop leave the world transform as it was for later drawing. The identity between
        // them makes the model take the part transform alone, not combined with whatever was
        // current.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, row0, row1, row2);
        GrModelSetTransform(model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        FrameContentAddModels(frameId, 1, &model, 0, true);
        GrModelSetAlpha(model, opacity * GrModelGetAlpha(model) / 255);
    }
}

}  // namespace

int32_t GmCtlSkCaptureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        GmCtlSkOverlayListAcquire(GM_CTL_SK_LIST_BURST);
    // Has to come before Lifecycle, which zeroes the slot on destroy; after it this test would
    // fail and the list would stay held.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.param && *hdr.param)
        GmCtlSkOverlayListRelease(GM_CTL_SK_LIST_BURST);
    if (Lifecycle<FlashState>(hdr)) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            FrameInvalidateLayers(hdr.frameId, 0x1);
        return FrameCallBase(hdr, data, out);
    }
    FlashState* flash = StateOf<FlashState>(hdr);
    if (!flash)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        // Clamping at zero keeps the burst from running backwards.
        flash->t += std::max(TickSeconds(data), 0.0f);
        if (flash->t > BURST_SECONDS) {
            // The burst ends itself without telling its parent. Destroy frees the flash state, so
            // the case returns without reading it again.
            FrameDestroy(hdr.frameId);
            return 0;
        }
        FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data))
            PaintBurst(hdr.frameId, flash->t);
        return 0;
    case GM_CTL_SK_FLASH_MSG_GET_OPACITY:
        if (out)
            *static_cast<uint32_t*>(out) = GmCtlSkCaptureOpacity(flash->t);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
