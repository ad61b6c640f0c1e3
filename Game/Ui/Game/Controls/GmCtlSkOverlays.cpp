// The skill image's shared overlay lists and its simple overlays (see
// GmCtlSkOverlays.h).
#include "Game/Ui/Game/Controls/GmCtlSkOverlays.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Controls/GmCtlSkEffectRules.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"
#include "Game/Ui/UiInput.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the simple overlays of a skill image from image lists that the overlay frames share.
// GmCtlSkOverlayProc turns a child code into a frame procedure; a procedure that uses a shared
// list acquires it on create and releases it on destroy, so a list lives as long as some overlay
// needs it. Painting goes through AddImage, which looks the list up and takes no reference, and so
// depends on the frame's own acquire. The key cap gets its icon from the input code instead, and
// the duration bar leaves its drawing to a progress child.
struct ListSpec {
    uint32_t art;
    FrameImageDims image, page;
    uint32_t images;
    uint32_t format, texOp, flags;
};
// By GmCtlSkOverlayList. The hotkey-disabled and activating marks keep
// lists of their own over the same art.
constexpr ListSpec LISTS[GM_CTL_SK_LISTS] = {
    {GM_CTL_SK_ART_MARKS, {32, 32}, {64, 64}, 4, 0, 7, 410},
    {GM_CTL_SK_ART_FILL, {64, 64}, {256, 256}, 16, 15, 13, 394},
    {GM_CTL_SK_ART_VEIL, {56, 56}, {64, 64}, 1, 15, 7, 410},
    {GM_CTL_SK_ART_MARK_5, {56, 56}, {64, 64}, 1, 2, 7, 384},
    {GM_CTL_SK_ART_DOWNLOAD, {56, 56}, {64, 64}, 1, 19, 7, 410},
    {GM_CTL_SK_ART_HOVER, {64, 64}, {64, 64}, 1, 21, 14, 0x100180},
    {GM_CTL_SK_ART_PENDING, {64, 64}, {256, 256}, 16, 21, 14, 0x100180},
    {GM_CTL_SK_ART_MARKS, {32, 32}, {64, 64}, 4, 0, 7, 410},
    {GM_CTL_SK_ART_GLOW, {64, 64}, {64, 64}, 1, 21, 14, 0x100180},
    {GM_CTL_SK_ART_PROVIDED, {32, 32}, {128, 64}, 6, 0, 7, 410},
    {GM_CTL_SK_ART_REQUIRED, {32, 32}, {128, 64}, 6, 0, 7, 410},
    {GM_CTL_SK_ART_WEAPON, {21, 64}, {128, 128}, 9, 19, 7, 410},
    {GM_CTL_SK_ART_FAILED, {56, 56}, {64, 64}, 1, 0, 7, 410},
    {GM_CTL_SK_ART_HIGHLIGHT, {56, 56}, {64, 64}, 1, 2, 7, 410},
    {GM_CTL_SK_ART_BURST, {64, 64}, {64, 64}, 1, 21, 14, 0x100180},
};

// One slot per list. The list is made when references goes from 0 to 1 and closed when it returns
// to 0, so a handle got from here must not be kept past the holder's own release.
struct SharedList {
    HFrameImageList list = nullptr;
    uint32_t references = 0;
};
// Indexed by GmCtlSkOverlayList, like LISTS, so the enum and both tables must keep the same order.
// The counts are plain integers without a lock.
SharedList s_lists[GM_CTL_SK_LISTS];

constexpr uint32_t LAYER = 0;
// With sixteen images of 0.0625 s, one full cycle takes at least a second.
constexpr float PENDING_FRAME_SECONDS = 1.0f / 16;
constexpr uint32_t DURATION_BAR_STYLES = 0x100;
constexpr uint32_t DURATION_COLOR = 0xFF60A0E0;

// Stretches one image over the client area, moved to origin 0,0. Without a list it adds nothing
// and leaves outModel as it was, so callers start the handle at null and test it. A caller that
// asks for the model must close it.
void AddImage(FrameId frameId, GmCtlSkOverlayList list, uint32_t index, HGrModel* outModel = nullptr) {
    const HFrameImageList images = GmCtlSkOverlayListGet(list);
    if (!images)
        return;
    const MathRect client = FrameGetClientRect(frameId);
    const MathRect rect = {0, 0, client.x1 - client.x0, client.y1 - client.y0};
    FrameAddImageListModel(frameId, rect, images, index, LAYER, outModel);
}

// Bit 0 of the mask stands for layer 0, the same layer as LAYER; the two must change together. A
// repaint without a record counts as no repaint.
bool RepaintsLayer0(const void* data) {
    return data && (static_cast<const FrameRepaintRec*>(data)->layers & 0x1);
}

// ---- Static marks and the veil: one image of a list over the rect. --------

struct StaticMark {
    GmCtlSkOverlayList list;
    // Zero-based index within the list, below that list's image count in LISTS.
    uint32_t image;
};

// Resolved at compile time for each StaticMarkProc instance. The hotkey-disabled and activating
// marks take images 3 and 1 of the same four-image art.
template <uint32_t Code>
constexpr StaticMark MarkOf() {
    switch (Code) {
    case GM_CTL_SK_CHILD_HOTKEY_DISABLED:
        return {GM_CTL_SK_LIST_HOTKEY_DISABLED, 3};
    case GM_CTL_SK_CHILD_NOT_ALLOWED:
        return {GM_CTL_SK_LIST_VEIL, 0};
    case GM_CTL_SK_CHILD_MARK_5:
        return {GM_CTL_SK_LIST_MARK_5, 0};
    case GM_CTL_SK_CHILD_HOVER:
        return {GM_CTL_SK_LIST_HOVER, 0};
    case GM_CTL_SK_CHILD_ACTIVATING:
        return {GM_CTL_SK_LIST_ACTIVATING, 1};
    case GM_CTL_SK_CHILD_GLOW:
        return {GM_CTL_SK_LIST_GLOW, 0};
    // The highlight has no case of its own and lands here. A new static mark without a case above
    // would silently draw the highlight too.
    default:
        return {GM_CTL_SK_LIST_HIGHLIGHT, 0};
    }
}

// Keeps nothing in hdr.param: the mark is fixed by the template argument, so the shared list's
// reference is the one thing to give back on destroy.
template <uint32_t Code>
int32_t StaticMarkProc(const FrameMsgHdr& hdr, void* data, void* out) {
    constexpr StaticMark mark = MarkOf<Code>();
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        GmCtlSkOverlayListAcquire(mark.list);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case FRAME_MSG_DESTROY:
        GmCtlSkOverlayListRelease(mark.list);
        break;
    case FRAME_MSG_REPAINT:
        if (RepaintsLayer0(data)) {
            HGrModel model = nullptr;
            AddImage(hdr.frameId, mark.list, mark.image, &model);
            if (model) {
                if (Code == GM_CTL_SK_CHILD_NOT_ALLOWED) {
                    // The colour's alpha byte: the veil's art at half its opacity.
                    GrModelSetColor(model, GM_CTL_SK_VEIL_COLOR & 0xFFFFFF);
                    // The shift takes 128 out of 0x80FFFFFF, and the division scales the alpha the
                    // model already has: 255 becomes 128, and 200 becomes about 100. The colour
                    // call above masks this byte off, as opacity is set here.
                    GrModelSetAlpha(model, (GM_CTL_SK_VEIL_COLOR >> 24) * GrModelGetAlpha(model) / 255);
                }
                // The handle from AddImage belongs to this procedure, so it is closed after the
                // colour changes.
                GrModelClose(model);
            }
        }
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---- The pending mark: sixteen images, a sixteenth of a second each. -------

struct Pending {
    // Index of the image shown, 0 to 15.
    uint32_t image;
    // Seconds the current image has been up; after each tick it is below PENDING_FRAME_SECONDS.
    float clock;
};

int32_t PendingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Null while the create message runs, since the object is made there, and again once destroy
    // has cleared the slot.
    Pending* p = hdr.param ? reinterpret_cast<Pending*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        // A slot already in use would lose its object when the pointer is overwritten. The new
        // object starts at a random image and a random point within it, so marks created together
        // need not move in step.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new Pending{RandGetU32() & 15, RandGetFloatRange(0, PENDING_FRAME_SECONDS)});
        GmCtlSkOverlayListAcquire(GM_CTL_SK_LIST_PENDING);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case FRAME_MSG_DESTROY:
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
        GmCtlSkOverlayListRelease(GM_CTL_SK_LIST_PENDING);
        delete p;
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_TICK:
        if (p && data) {
            const float dt = static_cast<const FrameTickRec*>(data)->smoothed;
            // A NaN added to the clock would stay there and make the comparison below false for
            // good, so bad and negative steps count as zero.
            p->clock += std::isfinite(dt) && dt > 0 ? dt : 0.0f;
            // The clock restarts from zero and the overshoot is dropped, so a tick moves on by one
            // image at most. With ticks of 0.05 s the clock reads 0.05, then 0.10, and the image
            // changes on every second tick.
            if (p->clock >= PENDING_FRAME_SECONDS) {
                // The mask wraps 15 back to 0, which works because the image count is a power of
                // two.
                p->image = (p->image + 1) & 15;
                p->clock = 0;
                FrameInvalidateLayers(hdr.frameId, 0x1);
            }
        }
        break;
    case FRAME_MSG_REPAINT:
        if (p && RepaintsLayer0(data))
            AddImage(hdr.frameId, GM_CTL_SK_LIST_PENDING, p->image);
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---- The key cap of the skill's key. --------------------------------------

constexpr uint32_t KEY_CAP_MAX = 24;

// The param slot holds the action id itself, not a pointer, so there is nothing to free on
// destroy. Zero means no action, and nothing is drawn then.
int32_t KeyCapProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_MODE);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_KEYMAP_CHANGED);
        break;
    case FRAME_MSG_DESTROY:
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_MODE);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_KEYMAP_CHANGED);
        if (hdr.param)
            *hdr.param = 0;
        break;
    case GM_CTL_SK_KEY_CAP_MSG_SET_ACTION: {
        const uint32_t action = uint32_t(reinterpret_cast<uintptr_t>(data));
        // Valid ids run from 128 to 297; 0 clears the cap.
        ASSERTMSG((action >= 128 && action < 298) || action == 0,
                  "(actionId >= CONST_KEY_FIRST && actionId < CONST_KEY_TERM) || actionId == 0");
        if (hdr.param && *hdr.param != action) {
            *hdr.param = action;
            FrameInvalidateLayers(hdr.frameId, 0x1);
        }
        return 1;
    }
    // The action stays the same here, but the icon that stands for it may not, so a cap with an
    // action is painted again.
    case FRAME_MSG_GAMEPAD_MODE:
    case FRAME_MSG_KEYMAP_CHANGED:
        if (hdr.param && *hdr.param)
            FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    // Asks for at most 24 by 24 and less where space is short: 40 by 16 available gives 24 by 16.
    // Without a place for the answer the base procedure handles the message.
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = std::min(rec->availableWidth, float(KEY_CAP_MAX));
            rec->desired[1] = std::min(rec->availableHeight, float(KEY_CAP_MAX));
            return 1;
        }
        break;
    case FRAME_MSG_REPAINT:
        if (hdr.param && *hdr.param && RepaintsLayer0(data)) {
            // The icon is looked up on each repaint and not stored, which is why the messages
            // above need only invalidate the layer. The list comes from the input code and is not
            // counted or closed here.
            HFrameImageList list = nullptr;
            uint32_t index = 0, osKey = 0;
            FrameGamepadKeyEnum binding{};
            if (!UiInputGetHotkeyIcon(uint32_t(*hdr.param), &list, &index, &osKey, &binding) || !list)
                return 0;
            // An osKey of 0 marks a gamepad binding; its modifier then decides the opacity.
            const bool gamepad = osKey == 0;
            // The slot is checked against the modifier count before it is used to ask for the
            // modifier's state.
            const bool held = binding.slot == FRAME_GAMEPAD_MODIFIER_NONE ||
                              (binding.slot < OS_GAMEPAD_MODIFIER_COUNT && FrameIsGamepadModifierActive(binding.slot));
            FrameSetOpacity(hdr.frameId, GmCtlSkKeyCapOpacity(osKey, gamepad, held));
            const MathRect client = FrameGetClientRect(hdr.frameId);
            FrameAddImageListModel(hdr.frameId, {0, 0, client.x1 - client.x0, client.y1 - client.y0}, list, index,
                                   LAYER, nullptr);
        }
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---- The duration bar: a rectangle bar near the image's bottom edge. ------

int32_t DurationProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        // The bar is child 0, the code by which the later messages find it.
        const FrameId bar = FrameCreate(hdr.frameId, DURATION_BAR_STYLES, 0, UiCtlProgressRectProc, 0, nullptr);
        FrameSetMouseFlags(bar, 0, ~0u);
        CtlProgressSetMax(bar, GM_CTL_SK_DURATION_MAX);
        CtlProgressSetPos(bar, 0);
        const uint32_t color = DURATION_COLOR;
        FrameSend(bar, UI_CTL_PROGRESS_RECT_MSG_SET_COLOR, const_cast<uint32_t*>(&color), nullptr);
        break;
    }
    case GM_CTL_SK_DURATION_MSG_SET_COLOR:
        if (const FrameId bar = FrameGetChild(hdr.frameId, 0))
            FrameSend(bar, UI_CTL_PROGRESS_RECT_MSG_SET_COLOR, data, nullptr);
        return 1;
    case GM_CTL_SK_DURATION_MSG_SET_TIME:
        // The payload is two floats. The bar's present position goes into the calculation too, so
        // it must be read before CtlProgressSetPos replaces it.
        if (const FrameId bar = FrameGetChild(hdr.frameId, 0); bar && data) {
            const float* pair = static_cast<const float*>(data);
            const GmCtlSkDurationBar set = GmCtlSkDurationSet(pair[0], pair[1], CtlProgressGetPos(bar));
            if (set.flash)
                FrameSend(bar, UI_CTL_PROGRESS_RECT_MSG_FLASH, nullptr, nullptr);
            CtlProgressSetPos(bar, set.value);
            // From here the bar moves by itself at this rate, with no further message needed per
            // frame.
            CtlProgressSetIncrementsPerSecond(bar, set.rate);
        }
        return 1;
    case FRAME_MSG_LAYOUT:
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
            if (const FrameId bar = FrameGetChild(hdr.frameId, 0)) {
                const float k = FrameGetUiScale();
                const float w = rec->clientWidth, h = rec->clientHeight;
                // The bar keeps its own measured height; its width alone follows the image.
                const float barHeight = FrameMeasureUnconstrained(bar).y;
                // The bar is centred at 85% of the width: for w = 64 it starts at 4.8 and is 54.4
                // wide. The bottom gap is 4% of the height, rounded down to a whole multiple of
                // the UI scale: h = 64 and k = 1 give 2.56, so 2.
                FrameSetRect(bar, {w * 0.5f - w * 0.85f * 0.5f, std::floor(h * 0.04f / k) * k}, {w * 0.85f, barHeight});
            }
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Stands in for child codes that have no drawing here, so GmCtlSkOverlayProc never returns null.
int32_t NoDrawProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

}  // namespace

void GmCtlSkOverlayListAcquire(GmCtlSkOverlayList list) {
    ASSERT(list < GM_CTL_SK_LISTS);
    SharedList& shared = s_lists[list];
    // The old count is tested, so the first caller alone makes the list; later ones just add to
    // the count.
    if (shared.references++ == 0) {
        const ListSpec& spec = LISTS[list];
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(spec.art, path);
        shared.list = FrameImageListCreate(spec.format, spec.texOp, spec.flags, spec.image, spec.page, path, spec.images);
    }
}

void GmCtlSkOverlayListRelease(GmCtlSkOverlayList list) {
    ASSERT(list < GM_CTL_SK_LISTS);
    SharedList& shared = s_lists[list];
    // A release without an acquire would wrap the unsigned count below zero, and the list would
    // then not be closed when it should be.
    ASSERTMSG(shared.references, "sm_imageList");
    if (--shared.references == 0) {
        if (shared.list)
            FrameImageListClose(shared.list);
        shared.list = nullptr;
    }
}

// Returns null for a bad index and for a list that nobody holds; AddImage takes null as nothing to
// draw.
HFrameImageList GmCtlSkOverlayListGet(GmCtlSkOverlayList list) {
    return list < GM_CTL_SK_LISTS ? s_lists[list].list : nullptr;
}

uint32_t GmCtlSkOverlayListReferences(GmCtlSkOverlayList list) {
    return list < GM_CTL_SK_LISTS ? s_lists[list].references : 0;
}

// The gamepad flag matters only when osKey is 0: (0, true, false) gives 0.5, while (0, true, true)
// and a nonzero osKey give 1.
float GmCtlSkKeyCapOpacity(uint32_t osKey, bool gamepad, bool modifierActive) {
    return osKey || !gamepad || modifierActive ? 1.0f : 0.5f;
}

// The switch is needed because a template argument must be a constant while the code is known only
// at run time. A new static mark needs a case both here and in MarkOf.
FrameProc GmCtlSkOverlayProc(uint32_t code) {
    switch (code) {
    case GM_CTL_SK_CHILD_HOTKEY_DISABLED:
        return StaticMarkProc<GM_CTL_SK_CHILD_HOTKEY_DISABLED>;
    case GM_CTL_SK_CHILD_DURATION:
        return DurationProc;
    case GM_CTL_SK_CHILD_NOT_ALLOWED:
        return StaticMarkProc<GM_CTL_SK_CHILD_NOT_ALLOWED>;
    case GM_CTL_SK_CHILD_MARK_5:
        return StaticMarkProc<GM_CTL_SK_CHILD_MARK_5>;
    case GM_CTL_SK_CHILD_KEY_CAP:
        return KeyCapProc;
    case GM_CTL_SK_CHILD_HOVER:
        return StaticMarkProc<GM_CTL_SK_CHILD_HOVER>;
    case GM_CTL_SK_CHILD_PENDING:
        return PendingProc;
    case GM_CTL_SK_CHILD_ACTIVATING:
        return StaticMarkProc<GM_CTL_SK_CHILD_ACTIVATING>;
    case GM_CTL_SK_CHILD_GLOW:
        return StaticMarkProc<GM_CTL_SK_CHILD_GLOW>;
    case GM_CTL_SK_CHILD_HIGHLIGHT:
        return StaticMarkProc<GM_CTL_SK_CHILD_HIGHLIGHT>;
    default:
        return NoDrawProc;
    }
}
