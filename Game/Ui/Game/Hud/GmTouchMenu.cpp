// The touch menu (see GmTouchMenu.h).
#include "Game/Ui/Game/Hud/GmTouchMenu.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <cmath>

namespace {

// The dialog's caption, kept as the menu has always shown it.
constexpr const char16_t* kTitle = u"Test Title for Combined Status";
constexpr uint32_t kTitleText = 8;

// The page number is also the window's child code, which is how the LAYOUT case finds it again. A
// page for which GmWindowOfTouchPage gives no window is logged and yields 0; this check also keeps
// an out-of-range index from GmWindowGetDef. A window without a registered proc gets
// GmWindowStandInProc.
FrameId MakePage(FrameId menu, uint32_t page) {
    const uint32_t dialog = GmWindowOfTouchPage(page);
    if (dialog >= GM_WINDOWS) {
        LogWrite(LOG_DEBUG, "Touch menu: page %u has no window", page);
        return 0;
    }
    const FrameProc proc = GmViewGetWindowProc(dialog);
    const GmWindowDef& def = GmWindowGetDef(dialog);
    const FrameId window =
        FrameCreate(menu, GM_TOUCH_MENU_PAGE_STYLES, page, proc ? proc : GmWindowStandInProc, 0, def.name);
    LogWrite(LOG_DEBUG, u"Touch menu: page %u opened with %s", page, def.name);
    return window;
}

// The screen less the margin on each side, set again only when it moved.
void Place(FrameId menu) {
    const MathVec2 screen = FrameGetScreenSize();
    const MathVec2 at = {GM_TOUCH_MENU_MARGIN, GM_TOUCH_MENU_MARGIN};
    const MathVec2 size = {screen.x - 2 * GM_TOUCH_MENU_MARGIN, screen.y - 2 * GM_TOUCH_MENU_MARGIN};
    MathVec2 offset{}, placed{};
    FrameGetMetrics(menu, &offset, &placed, nullptr, nullptr);
    // Differences under half a unit count as unmoved, since Place runs at every layout and would
    // otherwise set the rectangle again for a rounding difference. On a 1024 by 768 screen the
    // target is 1008 by 752 at (8, 8).
    auto moved = [](float a, float b) { return std::fabs(a - b) >= 0.5f; };
    if (moved(offset.x, at.x) || moved(offset.y, at.y) || moved(placed.x, size.x) || moved(placed.y, size.y))
        FrameSetRect(menu, at, size);
}

}  // namespace

int32_t GmTouchMenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data)) {
            *rec->baseProc = UiCtlDlgProc;
            *rec->baseParam = GM_TOUCH_MENU_FLAGS;
        }
        return 0;
    case FRAME_MSG_CREATE: {
        // The dialog's own create runs first, before the title and the page window are added to
        // it. data points at the create parameter, the page number; null counts as page 0.
        const int32_t result = FrameCallBase(hdr, data, out);
        const uint32_t page = data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0;
        // Page 0 means none; other pages past the table are kept as asked
        // and show nothing.
        if (hdr.param)
            *hdr.param = page == 0 ? GM_TOUCH_MENU_NO_PAGE : page;
        FrameSetTitle(hdr.frameId, TextEncode(kTitleText, {TextParam::Str(TEXT_PARAM_LITERAL1, kTitle)}));
        if (page >= 1 && page <= GM_TOUCH_MENU_PAGES)
            MakePage(hdr.frameId, page);
        Place(hdr.frameId);
        return result;
    }
    case GM_TOUCH_MENU_MSG_GET_PAGE:
        if (out && hdr.param)
            *static_cast<uint32_t*>(out) = uint32_t(*hdr.param);
        return 1;
    case FRAME_MSG_LAYOUT: {
        Place(hdr.frameId);
        const int32_t result = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        const uint32_t page = hdr.param ? uint32_t(*hdr.param) : 0;
        // GM_TOUCH_MENU_NO_PAGE is 17, just past the last page, so an empty menu fails this test
        // without a lookup, as does a page such as 40. A window that is found gets the whole
        // client area.
        if (const FrameId window = page <= GM_TOUCH_MENU_PAGES ? FrameGetChild(hdr.frameId, page) : 0; window && rec)
            FrameSetRect(window, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return result;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}
