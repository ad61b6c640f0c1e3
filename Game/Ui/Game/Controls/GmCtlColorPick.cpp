// The colour picker (see GmCtlColorPick.h). The class art is one image list
// shared by every picker; each picker keeps its own list of tinted swatches,
// one image per cell, which its cells draw from.
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstItem.h"
#include "Game/Ui/Controls/UiCtlAnimSelection.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds one child button per colour and gives each cell the addresses of two image lists: the
// shared art and the picker's own tinted swatches. A cell reads its checked, pushed, hovered and
// focused state while repainting, sets its spring's target from it, and draws at the spring's
// current size; ticks then move the spring and ask for further repaints. A click travels from the
// cell to the picker, which records the index and notifies its own parent. The art list opens when
// the picker class is registered and closes when it is unregistered, so pickers must live between
// the two.
constexpr uint32_t kImageSide = 32;
// Indices into the art strip. The template is never drawn directly, only copied and tinted; image
// 1 of the four is not used here.
constexpr uint32_t kArtFrame = 0, kArtFrameLit = 2, kArtTemplate = 3;
constexpr uint32_t kArtImages = 4;
// Image lists: DXT3 pages, texture operation 7, the UI's alpha-blended layer.
constexpr uint32_t kListFormat = GR_FORMAT_DXT3, kListTexOp = 7, kListFlags = 18;
constexpr uint32_t kCellStyles = CTL_BTN_STYLE_RADIO | CTL_BTN_STYLE_NO_BOX | CTL_BTN_STYLE_CLICK_ON_PRESS;
// Bit numbers in the repaint record's layer mask, hence the 1u << at each test.
constexpr uint32_t kLayerSwatch = 0, kLayerFrame = 1;
constexpr uint32_t kSelectionLayer = 2;

// Cells keep the address of this variable, not its value, so after the class closes the list they
// read null and draw no frame.
HFrameImageList s_artList = nullptr;

// One swatch button. Its base, the button procedure, owns the checked and pushed state; this class
// only queries it and turns it into images, a ring and a size.
class CColorCell : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        m_imageIndex = uint32_t(createParam);
        // Value and target start equal and the velocity at 0, so a new cell stays still until a
        // repaint moves the target.
        m_spring = {GM_CTL_COLOR_PICK_SMOOTH_TIME, GM_CTL_COLOR_PICK_SCALE_REST, GM_CTL_COLOR_PICK_SCALE_REST, 0};
        const FrameId selection = FrameCreate(hdr.frameId, FRAME_STYLE_HIDDEN, 0, UiCtlAnimSelectionProc, 0, nullptr);
        FrameSetLayer(selection, kSelectionLayer);
        // The ring lies over the whole cell; if it took the pointer, presses and hovering would
        // reach it instead of the button.
        FrameSetMouseFlags(selection, 0, 0xFFFFFFFF);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK); }

    // The button draws nothing of its own: no box, no insets.
    int32_t OnPaint(const FrameMsgHdr&, FramePaintRec*) { return 0; }

    // The only place where the spring's target changes. A change of state therefore starts the
    // growth only once the cell has been invalidated and repainted.
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        uint32_t checked = 0, pushed = 0;
        FrameSend(frameId, CTL_BTN_MSG_IS_CHECKED, nullptr, &checked);
        FrameSend(frameId, CTL_BTN_MSG_IS_PUSHED, nullptr, &pushed);
        const FrameId selection = FrameGetChild(frameId, 0);
        uint32_t art = kArtFrame;
        // Pushed counts like checked, so the ring already shows while the button is held down.
        // Hover and focus light the frame and grow the cell, but show no ring.
        if (checked || pushed) {
            FrameShow(selection, true);
            FrameSetLayer(frameId, 1);
            art = kArtFrameLit;
            m_spring.target = 1.0f;
        } else {
            FrameShow(selection, false);
            const bool lit = FrameIsMouseOver(frameId) || FrameIsFocused(frameId);
            FrameSetLayer(frameId, lit ? 1 : 0);
            art = lit ? kArtFrameLit : kArtFrame;
            m_spring.target = lit ? 1.0f : GM_CTL_COLOR_PICK_SCALE_REST;
        }
        // Uses the moving value, not the target: a 32 x 32 cell at rest (0.85) draws its images
        // from 2.4 to 29.6 on both axes.
        const MathRect rect = GmCtlColorPickScaledRect(rec->width, rec->height, m_spring.value);
        // Two null checks: the pointer is null until the picker has sent its images, and the list
        // behind it may not be open. A layer whose bit is clear was not asked for and gets no
        // model.
        if (m_artList && *m_artList && (rec->layers & (1u << kLayerFrame)))
            FrameAddImageListModel(frameId, rect, *m_artList, art, kLayerFrame, nullptr);
        if (!m_plain && m_swatchList && *m_swatchList && (rec->layers & (1u << kLayerSwatch)))
            FrameAddImageListModel(frameId, rect, *m_swatchList, m_imageIndex, kLayerSwatch, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Velocity is tested as well as distance, so a spring passing through its target is not taken
    // for one at rest. Once both are within 1e-4 the cell stops invalidating itself, and idle
    // cells cost no repaints.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        const bool moving = std::fabs(m_spring.value - m_spring.target) > 1e-4f || std::fabs(m_spring.velocity) > 1e-4f;
        if (moving) {
            SmoothDampStep(&m_spring, rec->raw);
            FrameInvalidate(hdr.frameId);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The ring takes the full client size, so it does not shrink with the spring as the images
        // do.
        if (const FrameId selection = FrameGetChild(hdr.frameId, 0))
            FrameSetRect(selection, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return CtlInstance::OnLayout(hdr, rec);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_GET_INSETS)
            return 0;
        if (hdr.msgId == GM_CTL_COLOR_CELL_MSG_SET_IMAGES && data) {
            const auto* images = static_cast<const GmCtlColorCellImages*>(data);
            // Keeps the addresses of the two list variables, not the handles. The second lies
            // inside the picker object, so a cell must not repaint after that object is gone.
            m_artList = static_cast<HFrameImageList*>(images->artList);
            m_swatchList = static_cast<HFrameImageList*>(images->swatchList);
            m_plain = images->plain != 0;
            // Needed even if both addresses are unchanged, since the picker may have put new
            // pictures under the same indices.
            FrameInvalidate(hdr.frameId);
            return 1;
        }
        if (hdr.msgId == GM_CTL_COLOR_CELL_MSG_GET_SCALE && out) {
            *static_cast<float*>(out) = m_spring.value;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

    SmoothDamp m_spring = {};

private:
    HFrameImageList* m_artList = nullptr;
    HFrameImageList* m_swatchList = nullptr;
    // This cell's picture in the picker's swatch list, fixed at creation; a change of colour
    // replaces the picture, not the index.
    uint32_t m_imageIndex = 0;
    bool m_plain = false;
};

// Class creation is answered here, as it sets up the base button beneath the cell; every other
// message goes to the instance, whose FrameCallBase calls lead on to CtlBtnProc.
int32_t ColorCellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= kCellStyles;
        *rec->baseProc = CtlBtnProc;
        *rec->baseParam = 0;  // the cell's parameter is its image, not a label
        return 0;
    }
    return CtlInstanceProc<CColorCell>(hdr, data, out);
}

// A cell's index serves as its child code, its place in the colour array and its image in the
// swatch list. m_selection is -1 or an index below m_colorCount once SetColors has run.
class CColorPick : public CtlInstance {
public:
    ~CColorPick() override {
        if (m_swatches)
            FrameImageListClose(m_swatches);
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const auto* param = reinterpret_cast<const GmCtlColorPickCreateParam*>(createParam);
        ASSERTMSG(param, "createParam");
        m_colorCount = param->colorCount;
        m_lineCount = std::max(param->lineCount, 1u);
        m_plainFirst = param->plainFirstCell != 0;
        m_guild = param->guildColors != 0;
        // Provisional: SetColors below sends cell 0 an uncheck for it, then stores the real
        // initial selection or -1.
        m_selection = 0;
        m_swatches = FrameImageListCreateEmpty(kListFormat, kListTexOp, kListFlags, {kImageSide, kImageSide});
        // The cells must exist before SetColors, which finds them by child code. SetColors writes
        // picture i while cell i draws the index allocated here, so the new list has to hand out
        // 0, 1, 2 and so on.
        for (uint32_t i = 0; i < m_colorCount; ++i) {
            const uint32_t image = FrameImageListAllocIndex(m_swatches);
            FrameCreate(hdr.frameId, 0, i, ColorCellProc, image, nullptr);
        }
        SetColors(param->colors, param->selection);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0 && m_colorCount)
            for (uint32_t i = 0; i < m_colorCount; ++i) {
                const MathRect r = GmCtlColorPickCellRect(i, m_colorCount, m_lineCount, w, h);
                if (const FrameId cell = FrameGetChild(hdr.frameId, i))
                    FrameSetRect(cell, {r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0});
            }
        return CtlInstance::OnLayout(hdr, rec);
    }

    // Records the selection before notifying, so a parent that asks for it inside its handler gets
    // the new index. The cell's own click notice stops here; the parent sees only the picker's.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && rec->childCode < m_colorCount) {
            m_selection = int32_t(rec->childCode);
            FrameNotify(hdr.frameId, FRAME_NOTIFY_EX, rec->childCode, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GM_CTL_COLOR_PICK_MSG_GET_SELECTION:
            if (out)
                *static_cast<int32_t*>(out) = m_selection;
            return 1;
        case GM_CTL_COLOR_PICK_MSG_SET_SELECTION: {
            // The index is unsigned, so -1 arrives as a huge number and fails the assertion; to
            // clear the selection, call SetColors with -1.
            const uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(data));
            ASSERTMSG(index < m_colorCount, "colorIndex < m_colorCount");
            // m_selection is not set here: the simulated click comes back through OnNotify, which
            // stores it and tells the parent.
            if (const FrameId cell = FrameGetChild(hdr.frameId, index))
                FrameSend(cell, CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        }
        case GM_CTL_COLOR_PICK_MSG_SET_COLORS:
            if (data) {
                const auto* colors = static_cast<const GmCtlColorPickColors*>(data);
                SetColors(colors->colors, colors->selection);
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    // The white template of the class art as a 32 x 32 texture of its own;
    // null where there are no textures (the recording back-end).
    static HGrTexture MakeTemplate() {
        if (!s_artList)
            return nullptr;
        MathVec2 texSize, texPos;
        HGrTexture image = FrameImageListGetImage(s_artList, kArtTemplate, &texSize, &texPos);
        if (!image)
            return nullptr;
        HGrTexture blank = GrTextureCreateBlank(kListFormat, {kImageSide, kImageSide}, 0,
                                                GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_BLIT_SOURCE);
        if (blank) {
            // The position counts in images and is turned into texels: (3, 0) would give the
            // rectangle 96, 0 to 128, 32.
            const uint32_t x0 = uint32_t(std::floor(texPos.x * float(kImageSide)));
            const uint32_t y0 = uint32_t(std::floor(texPos.y * float(kImageSide)));
            const uint32_t rect[4] = {x0, y0, x0 + kImageSide, y0 + kImageSide};
            GrTextureBlt(blank, {0, 0}, image, rect, 0, 0);
        }
        // Releases the handle from FrameImageListGetImage whether or not the blank was made. The
        // returned texture belongs to the caller.
        GrTextureClose(image);
        return blank;
    }

    // Replaces tints and selection together, without notifying the parent. With no template or
    // null colours the tinting is skipped, but the images are still sent and the selection still
    // changes.
    void SetColors(const uint32_t colors[], int32_t selection) {
        const FrameId frameId = m_frameId;
        HGrTexture swatch = MakeTemplate();
        // Uses the old m_selection, so it must come before the new value is stored at the end.
        if (m_selection != -1)
            if (const FrameId cell = FrameGetChild(frameId, uint32_t(m_selection)))
                FrameSend(cell, CTL_BTN_MSG_SET_CHECKED, nullptr, nullptr);
        for (uint32_t i = 0; i < m_colorCount; ++i) {
            if (swatch && colors) {
                // The adjustment changes a texture in place, so each colour works on its own clone
                // and the template stays white for the next one.
                HGrTexture tinted = GrTextureClone(swatch);
                float adjust[5];
                GmCtlColorPickUnpack(colors[i], m_guild, adjust);
                GrTextureAdjustColors(tinted, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
                FrameImageListSetImage(m_swatches, i, tinted, {0, 0}, 0, 0);
                GrTextureClose(tinted);
            }
            const FrameId cell = FrameGetChild(frameId, i);
            if (!cell)
                continue;
            GmCtlColorCellImages images = {&s_artList, &m_swatches, i == 0 && m_plainFirst ? 1u : 0u};
            FrameSend(cell, GM_CTL_COLOR_CELL_MSG_SET_IMAGES, &images, nullptr);
            // Sets the check directly instead of sending a click, which would reach OnNotify and
            // be reported as a choice.
            if (selection >= 0 && uint32_t(selection) == i)
                FrameSend(cell, CTL_BTN_MSG_SET_CHECKED, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        }
        // An index past the last cell matched nothing in the loop, so it is stored as -1: with 8
        // cells, 8 becomes -1.
        m_selection = selection >= 0 && uint32_t(selection) < m_colorCount ? selection : -1;
        if (swatch)
            GrTextureClose(swatch);
    }

    HFrameImageList m_swatches = nullptr;
    int32_t m_selection = -1;
    uint32_t m_colorCount = 0;
    uint32_t m_lineCount = 1;
    bool m_plainFirst = false;
    bool m_guild = false;
};

}  // namespace

// Registering must happen once before an unregister; clearing the handle afterwards lets the class
// be registered again.
int32_t GmCtlColorPickProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        ASSERTMSG(!s_artList, "!s_artImageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(GM_CTL_COLOR_PICK_ART, path);
        s_artList = FrameImageListCreate(kListFormat, kListTexOp, kListFlags, {kImageSide, kImageSide},
                                         {kImageSide * kArtImages, kImageSide}, path, kArtImages);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_artList)
            FrameImageListClose(s_artList);
        s_artList = nullptr;
        return FrameCallBase(hdr, data, out);
    default:
        return CtlInstanceProc<CColorPick>(hdr, data, out);
    }
}

int32_t GmCtlColorPickGetSelection(FrameId picker) {
    // Stays -1 if the frame does not answer the message.
    int32_t selection = -1;
    FrameSend(picker, GM_CTL_COLOR_PICK_MSG_GET_SELECTION, nullptr, &selection);
    return selection;
}

void GmCtlColorPickSetSelection(FrameId picker, uint32_t index) {
    FrameSend(picker, GM_CTL_COLOR_PICK_MSG_SET_SELECTION, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
}

void GmCtlColorPickSetColors(FrameId picker, const uint32_t colors[], int32_t selection) {
    // The record lives on this stack frame, which suffices because SetColors reads the colours
    // during the send.
    GmCtlColorPickColors rec = {colors, selection};
    FrameSend(picker, GM_CTL_COLOR_PICK_MSG_SET_COLORS, &rec, nullptr);
}

float GmCtlColorPickCellScale(FrameId picker, uint32_t index) {
    float scale = 0;
    if (const FrameId cell = FrameGetChild(picker, index))
        FrameSend(cell, GM_CTL_COLOR_CELL_MSG_GET_SCALE, nullptr, &scale);
    return scale;
}

MathRect GmCtlColorPickCellRect(uint32_t index, uint32_t count, uint32_t lines, float width, float height) {
    if (!count)
        return {0, 0, 0, 0};
    lines = std::max(lines, 1u);
    // Rounds up, so the last line may be short: 7 cells on 2 lines give 8 / 2 = 4 to a line, then
    // 3.
    const uint32_t perLine = (count + lines - 1) / lines;
    const float side = std::min(width / float(perLine), height);
    const float x = float(index % perLine) * side;
    const float y = height - side - float(index / perLine) * side;
    return {x, y, x + side, y + side};
}

void GmCtlColorPickUnpack(uint32_t packed, bool guild, float out[5]) {
    // 0 leaves brightness and hue alone, 1 leaves contrast, saturation and lightness alone. Copied
    // first, so a dye that cannot be unpacked keeps it.
    static const float kIdentity[5] = {0, 1, 0, 1, 1};
    std::copy(kIdentity, kIdentity + 5, out);
    if (guild) {
        ASSERTMSG(packed < GM_CTL_COLOR_PICK_GUILD_PACKED, "packed < COLOR_COUNT_GUILD");
        // Copies the identity again, so nothing the failed call may have written to out remains.
        if (!ConstColorGetGuildColorPacked(packed, out))
            std::copy(kIdentity, kIdentity + 5, out);
        return;
    }
    ConstColorAdjust adjust;
    if (ConstItemColorUnpack(packed, ITEM_FLAG_NEW_COLOR, 0, &adjust))
        std::copy(adjust.v, adjust.v + 5, out);
}

MathRect GmCtlColorPickScaledRect(float width, float height, float scale) {
    const float cx = width / 2, cy = height / 2;
    const float hw = width * scale / 2, hh = height * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}
