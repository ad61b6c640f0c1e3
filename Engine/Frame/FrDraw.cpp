// The drawing interface of frame procedures: quads of materials and colours,
// and text through the fonts' text models (see FrameDraw.h).
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Font/GrFont.h"

#include <algorithm>
#include <iterator>

namespace {

// Text hooks shared by the functions below. Each caller tests its own hook for null first, so with
// none installed text adds no models and measures as zero.
FrameTextHooks s_text;

// Whether outModel is given decides ownership. With it the layer is told it does not own the
// model, and the caller must close the handle; without it the layer owns the model.
void AddModel(FrameId frameId, HGrModel model, uint32_t layer, HGrModel* outModel) {
    ASSERTMSG(model, "model");
    if (outModel) {
        FrameContentAddModels(frameId, 1, &model, layer, false);
        *outModel = model;
    } else {
        FrameContentAddModels(frameId, 1, &model, layer, true);
    }
}

// Adds the models the list gained beyond its first `before` entries.
void AddNewModels(FrameId frameId, TArray<HGrModel>* list, unsigned before, bool owned, uint32_t layer) {
    // Skipping the first `before` entries keeps models the caller already had from being added
    // again: with 3 before and 5 now, entries 3 and 4 go to the layer. Ptr() is read only after
    // the list has finished growing.
    if (list->Count() > before)
        FrameContentAddModels(frameId, list->Count() - before, list->Ptr() + before, layer, owned);
}

}  // namespace

void FrameDrawRegister() {
    FrameCacheRegister();
    FrameContentRegister();
    FrameCursorRegister();
}

void FrameDrawUnregister() {
    // Frames must be gone before their cache, content and cursor parts are unregistered.
    ASSERT(!FrameMsgLiveFrames());
    FramePartRegister(FRAME_PART_CACHE, nullptr);
    FramePartRegister(FRAME_PART_CONTENT, nullptr);
    FramePartRegister(FRAME_PART_CURSOR, nullptr);
    g_frameCacheStaleHook = nullptr;
    FrameTextForgetWaiting();
}

void FrameAddMaterialModel(FrameId frameId, const MathRect& rect, uint32_t materialId, MathVec2 texPos,
                           MathVec2 texSize, uint32_t layer, HGrModel* outModel) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    // Only the rectangle is snapped; the texture coordinates stay as given. The far corner is
    // position plus size: (0.25, 0.5) with size (0.5, 0.25) ends at (0.75, 0.75).
    const GrQuad quad = {FrameSnapRectOutwards(rect), texPos.x, texPos.y, texPos.x + texSize.x,
                         texPos.y + texSize.y};
    AddModel(frameId, GrModelCreateQuads(1, &quad, materialId, 0), layer, outModel);
}

void FrameAddSolidModel(FrameId frameId, const MathRect& rect, uint32_t argb, uint32_t layer,
                        HGrModel* outModel) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    const GrQuad quad = {FrameSnapRectOutwards(rect), 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
    GrModelSetColor(model, argb);
    // The colour's own alpha scales with the frame's opacity.
    const uint32_t alpha = argb >> 24;
    // The model must join the layer before its alpha is scaled, because the alpha read back below
    // has to include the frame's opacity. A colour alpha of 128 on a model at 128 gives 128 * 128
    // / 255 = 64.
    AddModel(frameId, model, layer, outModel);
    if (alpha != 255)
        GrModelSetAlpha(model, alpha * GrModelGetAlpha(model) / 255);
}

namespace {

// Black for the background, greys and white for borders and faces, and a
// faint shade for the two top layers.
constexpr uint32_t s_layerColor[] = {0xff000000, 0xff202020, 0xff808080, 0xffffffff, 0xff808080,
                                     0xff808080, 0xffffffff, 0xffffffff, 0x20000000, 0x20000000};
// Adding a layer without giving it a colour stops the build here, which keeps
// FrameFillGetLayerColor's bound equal to the layer count.
static_assert(std::size(s_layerColor) == FRAME_CONTENT_LAYERS);

}  // namespace

uint32_t FrameFillGetLayerColor(uint32_t layer) {
    // A death test matches this message text, so change both together.
    ASSERTMSG(layer < std::size(s_layerColor), "add.layer < arrsize(s_layerColor)");
    return s_layerColor[layer];
}

int32_t FrameFillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Everything but a paint request goes on to the base class; a paint request is fully handled
    // here and never reaches it.
    if (hdr.msgId != FRAME_MSG_PAINT)
        return FrameCallBase(hdr, data, out);
    const FramePaintRec& paint = *static_cast<const FramePaintRec*>(data);
    const MathRect rect = {paint.rect[0], paint.rect[1], paint.rect[2], paint.rect[3]};
    HGrModel model = nullptr;
    // `extra` is an optional place for the model handle. Passing &model only when it is set leaves
    // the model with the layer whenever nobody asked to keep it.
    FrameAddSolidModel(hdr.frameId, rect, FrameFillGetLayerColor(paint.layer), paint.layer,
                       paint.extra ? &model : nullptr);
    if (paint.extra)
        *static_cast<HGrModel*>(paint.extra) = model;
    return 0;
}

void FrameSetTextHooks(const FrameTextHooks* hooks) {
    // The table is copied, so the caller's may be a local. Null puts back an empty table.
    s_text = hooks ? *hooks : FrameTextHooks{};
}

void FrameBuildTextModels(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                          const uint32_t options[4], FrameTextLayout* layout, TArray<HGrModel>* list) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    ASSERT(list);
    // Without a hook, neither the list nor the layout is touched.
    if (s_text.buildModels)
        s_text.buildModels(frameId, text, word, rect, options, layout, list);
}

void FrameAddTextModels(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                        const uint32_t options[4], FrameTextLayout* layout, TArray<HGrModel>* list,
                        uint32_t layer) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    // Read before building, so that FrameTextNoteWaiting has the count from before this text made
    // any lookups.
    const uint32_t lookups = GrFontGetWaitingLookups();
    if (list) {
        const unsigned before = list->Count();
        FrameBuildTextModels(frameId, text, word, rect, options, layout, list);
        AddNewModels(frameId, list, before, false, layer);
    } else {
        // The local array only carries the handles to the layer, which owns the models from then
        // on. In the branch above they stay the caller's to close.
        TArray<HGrModel> local(64);
        FrameBuildTextModels(frameId, text, word, rect, options, layout, &local);
        AddNewModels(frameId, &local, 0, true, layer);
    }
    FrameTextNoteWaiting(frameId, layer, lookups);
}

void FrameAddTextModelsEx(FrameId frameId, const FrameTextModelsRec& rec) {
    const uint32_t options[4] = {rec.optionA, rec.optionB, 0xFFFFFFFF, 0};
    FrameAddTextModels(frameId, rec.text, rec.word, rec.rect, options, rec.layout, rec.list,
                       FRAME_TEXT_MODELS_EX_LAYER);
}

int32_t FrameSendTextMsg(FrameId frameId, uint32_t msgId, const char16_t text[], uint32_t length,
                         const float rect[4], uint32_t style, uint32_t flags, uint32_t color, uintptr_t extra,
                         TArray<HGrModel>* models) {
    ASSERTMSG(text, "text");
    // The record lives on this stack frame and is valid only during the send; a receiver that
    // needs it later must copy it. The text ends at `length`, not at a terminator: u"abcdef" with
    // 3 is read as "abc".
    FrameTextMsgRec rec = {text, length, {rect[0], rect[1], rect[2], rect[3]}, style, flags, color, extra, models};
    return FrameSend(frameId, msgId, &rec, nullptr);
}

void FrameMeasureTextPens(FrameId frameId, const char16_t text[], uint32_t length, const uint32_t options[4],
                          float base, bool everyStart, float widths[], float starts[]) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    if (!s_text.measurePens) {
        // Both arrays need room for `length` entries. `starts` may be null, `widths` may not
        // unless length is 0.
        std::fill(widths, widths + length, 0.0f);
        if (starts)
            std::fill(starts, starts + length, -1.0f);
        return;
    }
    const uint32_t lookups = GrFontGetWaitingLookups();
    s_text.measurePens(frameId, text, length, options, base, everyStart, widths, starts);
    FrameTextNoteMeasureWaiting(frameId, lookups);
}

void FrameShiftTextPens(FrameId frameId, const uint32_t options[4], float pens[], uint32_t count, float from, float to) {
    ASSERTMSG(frameId, "frameId");
    if (s_text.shiftPens)
        s_text.shiftPens(frameId, options, pens, count, from, to);
}

// Measures by building the real models, reading the rectangle the hook leaves in the layout, and
// throwing the models away.
MathVec2 FrameMeasureText(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                          const uint32_t options[4], FrameTextLayout* layout) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    FrameTextLayout local = {};
    FrameTextLayout* used = layout ? layout : &local;
    // A caller's own layout keeps this flag and the measured rectangle afterwards.
    used->flags |= 1;
    // Cleared first, so that a missing hook yields a size of zero and not a rectangle from an
    // earlier call.
    used->rect = {0, 0, 0, 0};
    const uint32_t lookups = GrFontGetWaitingLookups();
    TArray<HGrModel> models(64);
    FrameBuildTextModels(frameId, text, word, rect, options, used, &models);
    // These models never join a layer, so nothing else would close them.
    for (HGrModel model : models)
        GrModelClose(model);
    FrameTextNoteMeasureWaiting(frameId, lookups);
    const MathRect& r = used->rect;
    // A rectangle empty along one axis counts as empty along both: (2, 3)-(50, 19) gives 48 by 16,
    // but (2, 3)-(50, 3) gives 0 by 0.
    if (r.x0 >= r.x1 || r.y0 >= r.y1)
        return {0, 0};
    return {r.x1 - r.x0, r.y1 - r.y0};
}
