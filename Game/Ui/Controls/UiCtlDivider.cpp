// The divider (see UiCtlDivider.h). The art is a horizontal rule; a
// vertical divider stretches it over its own rectangle (the rule's art is
// one colour across, so it reads the same standing up).
#include "Game/Ui/Controls/UiCtlDivider.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrModelScene.h"


namespace {

// Answers the frame messages of a divider: creation sets the mouse flags, repaint hands the
// frame's styles to Paint, and the inset and measure messages go through two style-and-scale
// functions that callers can also use directly. Nothing is stored between messages, so each answer
// depends only on the styles and the current UI scale.
constexpr uint32_t kTexOp = 7;

void Paint(FrameId frameId, uint32_t styles, const FrameRepaintRec& rec) {
    MathRect rect = {0, 0, rec.width, rec.height};
    char16_t path[FILE_ID_MAX_PATH];
    HGrModel model = nullptr;
    if ((styles & UI_CTL_DIVIDER_STYLE_ORNATE) && !(styles & UI_CTL_DIVIDER_STYLE_VERTICAL)) {
        // The ornate art overhangs the frame at both ends: a divider 100 wide is drawn from x = -7
        // to 108.
        rect.x0 -= 7;
        rect.x1 += 8;
        static constexpr float kEdges[4] = {5, 0, 5, 0};
        FileIdToPath(UI_CTL_DIVIDER_ART_ORNATE, path);
        FrameAddArtModelTiled(frameId, rect, kEdges, path, {32, 16}, kTexOp, 0, 0, &model);
    } else {
        FileIdToPath((styles & UI_CTL_DIVIDER_STYLE_PLAIN_2) ? UI_CTL_DIVIDER_ART_2 : UI_CTL_DIVIDER_ART, path);
        FrameAddArtModel(frameId, rect, path, {32, 4}, {0, 0}, {32, 1}, kTexOp, 0, 0, &model);
    }
    // The handle is released here, and only if the add call filled it in.
    if (model)
        GrModelClose(model);
}

}  // namespace

void UiCtlDividerInsets(uint32_t styles, float u, float insets[4]) {
    insets[0] = insets[1] = insets[2] = insets[3] = 0;
    if (styles & UI_CTL_DIVIDER_STYLE_ORNATE)
        return;
    if (styles & UI_CTL_DIVIDER_STYLE_VERTICAL) {
        insets[0] = insets[2] = 3 * u;
    } else {
        // Only a plain horizontal rule gets margins below and above; at scale 2 these are 6 and 8.
        insets[1] = 3 * u;
        insets[3] = 4 * u;
    }
}

float UiCtlDividerThickness(uint32_t styles, float u) {
    return (styles & UI_CTL_DIVIDER_STYLE_ORNATE) ? 12 * u : u;
}

int32_t UiCtlDividerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        return 0;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 1))
            Paint(hdr.frameId, hdr.styles, *rec);
        return 0;
    }
    case FRAME_MSG_GET_INSETS:
        if (out)
            UiCtlDividerInsets(hdr.styles, FrameGetUiScale(), static_cast<float*>(out));
        return 1;
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 0;
        const float thickness = UiCtlDividerThickness(hdr.styles, FrameGetUiScale());
        // Only the axis across the rule is written, width for a vertical divider and height
        // otherwise; the caller's value for the length stays.
        rec->desired[(hdr.styles & UI_CTL_DIVIDER_STYLE_VERTICAL) ? 0 : 1] = thickness;
        return 1;
    }
    default:
        return 0;
    }
}
