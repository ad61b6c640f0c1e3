// Text in frame drawing: the frames' text hook lays text out in the frame's
// text style and turns each page of each line's text model into a quad
// model over the page's font-sheet rectangle. The quad model keeps the text
// model (and so its sheet rectangles) until it goes.
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"

#include <vector>

namespace {

// While this is null, BuildModels measures but creates no models.
FrameTextSheetMaterialFunc s_sheetMaterial;

// Runs when a quad model gives up its owner, and closes the text-model handle that was duplicated
// for it.
void ReleaseTextModel(void* owner) {
    GrTextModelClose(static_cast<HGrTextModel>(owner));
}

// The options are, in order, layout options, style, text flags and colour. The result tells
// whether any character was consumed. The struct keyword is needed because a function has the same
// name as the type.
bool BuildModels(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                 const uint32_t options[4], struct FrameTextLayout* layout, TArray<HGrModel>* list) {
    float bounds[4] = {};
    uint32_t chars = 0;
    // The count is requested even if the caller does not want it, since the return value depends
    // on it.
    FrameTextLayoutParams params = {FRAME_TEXT_PARAM_CHARS, nullptr, &chars, nullptr, nullptr};
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_RECT)) {
        params.flags |= FRAME_TEXT_PARAM_BOUNDS;
        params.bounds = bounds;
    }
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_PEN)) {
        params.flags |= FRAME_TEXT_PARAM_PEN;
        // Points into the caller's layout, so the moved pen is written straight back there.
        params.pen = layout->pen;
    }
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_LINES) && layout->lines) {
        params.flags |= FRAME_TEXT_PARAM_LINES;
        params.lineData = layout->lines;
    }
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_PENS) && layout->pens) {
        params.flags |= FRAME_TEXT_PARAM_PENS;
        params.pens = layout->pens;
        params.pensBase = layout->pensBase;
    }
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_KNOWN_LINES) && layout->knownLines) {
        params.flags |= FRAME_TEXT_PARAM_KNOWN_LINES;
        params.knownLines = layout->knownLines;
        params.knownLineCount = layout->knownLineCount;
    }
    // Without a way to draw the sheets the text is only measured.
    TArray<HGrTextModel> models;
    const float area[4] = {rect.x0, rect.y0, rect.x1, rect.y1};
    FrameTextLayout(FrameGetTextStyle(frameId), text, word, area, options[0], options[1], options[2],
                    options[3], &params, list && s_sheetMaterial ? &models : nullptr);
    // The bounds are set only when a layout was given, so it can be dereferenced here.
    if (params.bounds)
        layout->rect = {bounds[0], bounds[1], bounds[2], bounds[3]};
    if (layout && (layout->flags & FRAME_TEXT_LAYOUT_CHARS))
        layout->chars = chars;
    std::vector<GrTextQuad> textQuads;
    std::vector<GrQuad> quads;
    for (HGrTextModel handle : models) {
        const CGrTextModel* model = GrTextModelGet(handle);
        for (uint32_t page = 0; page < model->m_pages.Count(); ++page) {
            // The first call, without a buffer, returns the count; the second fills the array
            // sized from it.
            textQuads.resize(GrTextModelGetQuads(model, page, nullptr, 0));
            GrTextModelGetQuads(model, page, textQuads.data(), uint32_t(textQuads.size()));
            if (textQuads.empty())
                continue;
            quads.clear();
            for (const GrTextQuad& q : textQuads)
                quads.push_back({{q.x0, q.y0, q.x1, q.y1}, q.s0, q.t0, q.s1, q.t1});
            const uint32_t material = s_sheetMaterial(model->m_pages[page].texture);
            HGrModel quadModel = GrModelCreateQuads(uint32_t(quads.size()), quads.data(), material, 0);
            GrModelMaterialRelease(material);  // the model holds the id now
            // Each quad model gets a handle of its own. A text model with two filled pages has two
            // duplicates besides the original, and its sheet rectangles stay until the last is
            // closed.
            GrModelSetOwner(quadModel, ReleaseTextModel,
                            HandleFromRec<HGrTextModel>(HandleDuplicate(HandleRecOf(handle))));
            list->Add(quadModel);
        }
        // Gives up the original handle; from here the duplicates alone keep the text model. If no
        // page had quads, there are none.
        GrTextModelClose(handle);
    }
    return chars != 0;
}

// Takes style and flags from the same option slots as BuildModels, so pens and layout agree on the
// font.
void MeasurePens(FrameId frameId, const char16_t text[], uint32_t length, const uint32_t options[4], float base,
                 bool everyStart, float widths[], float starts[]) {
    FrameTextMeasurePens(FrameGetTextStyle(frameId), text, length, options[1], options[2], base, everyStart, widths,
                         starts);
}

void ShiftPens(FrameId frameId, const uint32_t options[4], float pens[], uint32_t count, float from, float to) {
    FrameTextShiftPens(FrameGetTextStyle(frameId), options[1], options[2], pens, count, from, to);
}

}  // namespace

void FrameTextSetSheetMaterialFunc(FrameTextSheetMaterialFunc func) {
    s_sheetMaterial = func;
}

void FrameTextInstallDrawing() {
    // Static because the address is handed over and has to stay valid after this function returns.
    static const FrameTextHooks hooks = {BuildModels, MeasurePens, ShiftPens};
    FrameSetTextHooks(&hooks);
}
