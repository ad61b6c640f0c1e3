/*
 * Builds gallery pages from coordinates that run down from the top-left corner, turning them into
 * scaled frame rectangles that run up from the bottom. Dialog opens a panel and makes it current;
 * Control, and through it Label and Button, then add children to that panel. Dialog must therefore
 * be called before any of them.
 */
#include "Game/Ui/UiGalleryBuilder.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Game/Ui/UiGallery.h"

namespace {

constexpr uint32_t kPanelColor = 0xFF283C54;
constexpr uint32_t kTitleBarColor = 0xFF3C5A78;
constexpr float kPanelWidth = 320, kPanelHeight = 360;
constexpr float kTitleHeight = 24;

class GalleryDialog : public CtlInstance {
public:
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec->layers & 1) {
            const float w = rec->width, h = rec->height;
            CtlAddSolid(hdr.frameId, {0, 0, w, h}, kPanelColor, 0);
            // Heights run upwards, so the title bar is the top 24 scaled pixels. It is added after
            // the panel colour to lie over it.
            CtlAddSolid(hdr.frameId, {0, h - kTitleHeight * FrameGetUiScale(), w, h}, kTitleBarColor, 0);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t UiGalleryDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<GalleryDialog, CtlDefDlgProc>(hdr, data, out);
}

UiGalleryBuilder::UiGalleryBuilder(FrameId parent) : m_parent(parent), m_u(FrameGetUiScale()) {}

FrameId UiGalleryBuilder::Dialog(float x, float y, const char16_t* title) {
    m_dialog = FrameCreate(m_parent, 0, ++m_code, UiGalleryDialogProc, 0, nullptr);
    Place(m_dialog, x, y, kPanelWidth, kPanelHeight, UI_GALLERY_HEIGHT);
    // Child codes start again in each dialog. The title takes code 1, so the first control added
    // by the caller gets 2.
    m_next = 1;
    const FrameId text =
        Control(CtlTextProc, CTLTEXT_STYLE_VCENTER | CTLTEXT_STYLE_SINGLE_LINE, 8, 0, kPanelWidth - 16, kTitleHeight);
    CtlTextSetText(text, title);
    return m_dialog;
}

FrameId UiGalleryBuilder::Control(FrameProc proc, uint32_t styles, float x, float y, float w, float h,
                                  uintptr_t param) {
    const FrameId frame = FrameCreate(m_dialog, styles, m_next++, proc, param, nullptr);
    Place(frame, x, y, w, h, kPanelHeight);
    return frame;
}

FrameId UiGalleryBuilder::Label(const char16_t* text, float x, float y, float w) {
    const FrameId frame = Control(CtlTextProc, CTLTEXT_STYLE_SINGLE_LINE, x, y, w, 18);
    CtlTextSetText(frame, text);
    return frame;
}

FrameId UiGalleryBuilder::Button(const char16_t* text, uint32_t styles, float x, float y, float w) {
    const FrameId frame = Control(CtlBtnProc, styles, x, y, w, 24);
    CtlBtnSetText(frame, text);
    return frame;
}

void UiGalleryBuilder::Place(FrameId frame, float x, float y, float w, float h, float parentHeight) {
    // Turns the top edge into a bottom edge before scaling: a button at y 40, 24 high, in a dialog
    // of 360 starts at 360 - 40 - 24 = 296. The parent's height must be unscaled too.
    FrameSetRect(frame, {x * m_u, (parentHeight - y - h) * m_u}, {w * m_u, h * m_u});
}
