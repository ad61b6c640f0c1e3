// The start screen (see UiScreen.h).
#include "Game/Ui/UiScreen.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

namespace {

// Shows one panel with the game's name in the middle of its parent. A single file-level handle
// holds the frame: creating does nothing while it is set, and the frame's procedure clears it on
// the destroy message, so the screen can be made again even after its frame went by another way
// than UiScreenDestroy.
constexpr uint32_t kAccentColor = 0xFFC8A050;
constexpr uint32_t kTitleStyle = 7;  // "header1"
constexpr uint32_t kTextLayer = 4;

FrameId s_screen;

int32_t ScreenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        const float w = request->width, h = request->height;
        if (request->layers & 1) {
            FrameAddSolidModel(hdr.frameId, {0, 0, w, h}, UI_SCREEN_PANEL_COLOR, 0, nullptr);
            // Two UI units in drawing size: at a scale of 1.5 the accent lines are 3 thick.
            const float line = 2 * FrameGetUiScale();
            FrameAddSolidModel(hdr.frameId, {0, h - line, w, h}, kAccentColor, 0, nullptr);
            FrameAddSolidModel(hdr.frameId, {0, 0, w, line}, kAccentColor, 0, nullptr);
        }
        // The request's layers are a bit mask: bit 0 asks for the panel, bit 4 (value 16) for the
        // title, and either may come alone.
        if (request->layers & (1u << kTextLayer)) {
            const uint32_t options[4] = {FRAME_TEXT_CENTER | FRAME_TEXT_VCENTER | FRAME_TEXT_SINGLE_LINE,
                                         kTitleStyle, 0, 0};
            FrameAddTextModels(hdr.frameId, u"Hollowmere", 10, {0, 0, w, h}, options, nullptr, nullptr, kTextLayer);
        }
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_screen)
        s_screen = 0;
    return FrameCallBase(hdr, data, out);
}

}  // namespace

void UiScreenCreate(FrameId parent) {
    if (s_screen)
        return;
    s_screen = FrameCreate(parent, 0, 1, ScreenProc, 0, nullptr);
    // Centred: on an axis anchored on neither side the placement keeps the
    // distances from the parent's centre, here half the panel's size.
    const MathRect area = FrameGetClientRect(parent ? parent : FrameGetRoot());
    // In a 1024 x 768 parent the centre is 512, 384, so the position becomes 512 - 180 = 332 and
    // 384 - 60 = 324.
    const float cx = (area.x1 - area.x0) / 2, cy = (area.y1 - area.y0) / 2;
    FrameSetRectAnchored(s_screen, {cx - UI_SCREEN_PANEL_WIDTH / 2, cy - UI_SCREEN_PANEL_HEIGHT / 2},
                         {UI_SCREEN_PANEL_WIDTH, UI_SCREEN_PANEL_HEIGHT}, 0);
}

void UiScreenDestroy() {
    if (s_screen)
        FrameDestroy(s_screen);
    s_screen = 0;
}

FrameId UiScreenGetFrame() {
    return s_screen;
}
