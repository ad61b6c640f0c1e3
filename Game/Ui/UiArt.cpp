// The recurring art of the game's windows (see UiArt.h).
#include "Game/Ui/UiArt.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>

namespace {

constexpr uint32_t kTexOp = 7;
constexpr uint32_t kMaterialFlags = 0x20003E0;
constexpr uint32_t kBannerFlags = 18;
// The strip's texture and stage values.
constexpr uint32_t kStripTextureFlags = 0x20;
constexpr uint32_t kStripLayerFlags = 18;
// The strip's texture is 512 x 128 texels; its cap is the first 384 columns.
constexpr float kStripTextureWidth = 512;
constexpr float kStripCapWidth = 384;
// Half a texel in from the texture's left edge, top and bottom rows.
constexpr float kStripU = 1.0f / 1024, kStripTop = 1.0f / 256, kStripBottom = 255.0f / 256;
// The three-state button's image list: 3 images of 32 x 16 in a 64 x 32 art.
constexpr uint32_t kButtonListFormat = 19, kButtonListFlags = 0, kButtonImages = 3;

HFrameImageList s_buttonList;

struct ArtFile {
    char16_t path[3];
    explicit ArtFile(uint32_t fileId) { FileIdToPath(fileId, path); }
};

const FrameRepaintRec* Repaint(void* data) {
    return static_cast<const FrameRepaintRec*>(data);
}

MathRect FrameRectOf(const FrameRepaintRec* rec) {
    return {rec->frameRect[0], rec->frameRect[1], rec->frameRect[2], rec->frameRect[3]};
}

}  // namespace

void UiArtAddHighlightModel(FrameId frameId, const MathRect& rect, uint32_t layer, bool pressed, bool highlighted,
                            HGrModel* outModel) {
    if (outModel)
        *outModel = nullptr;
    if (!pressed && !highlighted)
        return;
    const uint32_t fileId = pressed ? (highlighted ? UI_ART_PRESSED_HIGHLIGHT_FILE : UI_ART_PRESSED_FILE)
                                    : UI_ART_HIGHLIGHT_FILE;
    const MathRect grown = {rect.x0 - 2, rect.y0 - 2, rect.x1 + 2, rect.y1 + 2};
    FrameAddArtModelThirds(frameId, grown, ArtFile(fileId).path, {16, 16}, kTexOp, 0, layer, outModel);
}

void UiArtAddBanner(FrameId frameId, float width, uint32_t layer) {
    FrameAddArtModel(frameId, {0, 0, width, UI_ART_BANNER_HEIGHT}, ArtFile(UI_ART_BANNER_FILE).path, {256, 64},
                     {0, 0}, {256, 64}, kTexOp, kBannerFlags, layer, nullptr);
}

void UiArtBottomStripQuads(MathVec2 size, GrQuad quads[3]) {
    const float width = FrameSnapToPixels(size.x);
    const float top = FrameSnapToPixels(size.y);
    const float bottom = FrameSnapToPixels(size.y - UI_ART_STRIP_HEIGHT);
    // A narrow strip shares its width between the two caps. Each cap shows
    // the texture one texel per unit, so a narrower cap shows less of it:
    // the extent is the cap's width over the texture's (0.75 at full width).
    const float cap = width < 2 * kStripCapWidth ? width / 2 : kStripCapWidth;
    const float extent = cap / kStripTextureWidth;
    quads[0] = {{0, bottom, cap, top}, kStripU, kStripTop, extent, kStripBottom};
    quads[1] = {{cap, bottom, width - cap, top}, extent, kStripTop, extent, kStripBottom};
    quads[2] = {{width - cap, bottom, width, top}, extent, kStripTop, kStripU, kStripBottom};
}

void UiArtAddBottomStrip(FrameId frameId, MathVec2 size, uint32_t layer) {
    GrQuad quads[3];
    UiArtBottomStripQuads(size, quads);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    uint32_t material = 0;
    if (hooks.loadArt && hooks.createMaterial) {
        HGrTexture texture = hooks.loadArt(ArtFile(UI_ART_STRIP_FILE).path, kStripTextureFlags);
        const uint32_t texOp = kTexOp, layerFlags = kStripLayerFlags;
        material = hooks.createMaterial(1, &texture, &texOp, &layerFlags, kMaterialFlags, 0, 0);
        if (texture)
            HandleClose(HandleRecOf(texture));  // the material holds it
    }
    HGrModel model = GrModelCreateQuads(3, quads, material, 0);
    // The model holds the material from here on.
    if (material && hooks.releaseMaterial)
        hooks.releaseMaterial(material);
    FrameAddModels(frameId, 1, &model, layer);
    GrModelClose(model);
}

int32_t UiArtFrameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_REPAINT:
            if (Repaint(data)->layers & 1)
                FrameAddArtModelThirds(hdr.frameId, FrameRectOf(Repaint(data)), ArtFile(UI_ART_FRAME_FILE).path,
                                       {128, 128}, kTexOp, 0, 0, nullptr);
            break;
        case FRAME_MSG_GET_INSETS:
            std::copy(UI_ART_FRAME_INSETS, UI_ART_FRAME_INSETS + 4, static_cast<float*>(out));
            return 0;
        case FRAME_MSG_HIT_TEST:
            return 0;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiArtBulletProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT && (Repaint(data)->layers & 1)) {
        // Left of where the text starts, beside its first line: from 4 units
        // below the line's foot to 12 above it.
        const FrameRepaintRec* rec = Repaint(data);
        const float textStart = rec->clientRect[0];
        const float line = rec->clientRect[3] - FrameGetFontHeight(hdr.frameId);
        FrameAddArtModel(hdr.frameId, {textStart - 16, line - 4, textStart, line + 12},
                         ArtFile(UI_ART_BULLET_FILE).path, {16, 16}, {0, 0}, {16, 16}, kTexOp, 0, 0, nullptr);
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t UiArtButtonImage(FrameId frameId) {
    if (!FrameIsEnabled(frameId))
        return UI_ART_BUTTON_DISABLED;
    if (FrameIsMouseOver(frameId) || CtlBtnIsChecked(frameId) || CtlBtnIsPushed(frameId))
        return UI_ART_BUTTON_LIT;
    return UI_ART_BUTTON_NORMAL;
}

int32_t UiArtButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlBtnProc;
            return 0;
        case FRAME_MSG_CLASS_UNREGISTER:
            if (s_buttonList)
                FrameImageListClose(s_buttonList);
            s_buttonList = nullptr;
            return 0;
        case FRAME_MSG_REPAINT: {
            // The art is the whole button: the button's own layer 0 (its
            // box) is left out.
            FrameRepaintRec rest = *Repaint(data);
            if (rest.layers & 1) {
                if (!s_buttonList)
                    s_buttonList = FrameImageListCreate(kButtonListFormat, kTexOp, kButtonListFlags, {32, 16},
                                                        {64, 32}, ArtFile(UI_ART_BUTTON_FILE).path, kButtonImages);
                FrameAddImageListModel(hdr.frameId, FrameRectOf(&rest), s_buttonList, UiArtButtonImage(hdr.frameId),
                                       0, nullptr);
                rest.layers &= ~1u;
            }
            return rest.layers ? FrameCallBase(hdr, &rest, out) : 0;
        }
        case FRAME_MSG_GET_INSETS:
            return 0;  // none: the art fills the frame
        case FRAME_MSG_MEASURE: {
            float* desired = static_cast<FrameMeasureRec*>(data)->desired;
            desired[0] = UI_ART_BUTTON_WIDTH;
            desired[1] = UI_ART_BUTTON_HEIGHT;
            return 0;
        }
        default:
            return FrameCallBase(hdr, data, out);
    }
}
