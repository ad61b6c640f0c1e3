// Layouts of the archive set-up's windows.
#include "Game/Download/Window/DnArchiveLayout.h"

#include <algorithm>

#include "Game/Download/Window/DnDlgText.h"
#include "Game/Download/Window/DnSplashArt.h"

namespace {

constexpr DnRect kPanel = {32, 158, 480, 294};
constexpr DnRect kOk = {388, 258, 468, 282};
constexpr int32_t kTextInset = 4;
// The highest the panel's top goes for a long text.
constexpr int32_t kPanelTopmost = 8;
// Used for both measuring and drawing, so that the counted lines match those shown.
constexpr uint32_t kErrorText = DN_TEXT_BOLD | DN_TEXT_WRAP;

}  // namespace

void DnArchiveLayoutPattern(CDnDlgWindow* w, const DnRect& rect) {
    w->AddControls({DnPattern(0, rect, {0xFF737373, 0xFF737373, 0xFF7D7D7D, 0xFF7D7D7D})});
}

void DnArchiveLayoutBackground(CDnDlgWindow* w) {
    DnArchiveLayoutPattern(w, {0, 0, int32_t(DN_ARCHIVE_WINDOW_WIDTH), int32_t(DN_ARCHIVE_WINDOW_HEIGHT)});
    w->AddControls({DnPictureOf(0, {28, 50, 488, 186}, DnArtSmallLogo())});
}

// Measures the text first, then raises the panel's top by whatever does not fit above the button.
// The room is 258 - 162 = 96 pixels: a text needing 120 moves the top from 158 to 134, and one
// needing 96 or less leaves it there. The top stops at 8, reached at 246.
void DnArchiveLayoutError(CDnDlgWindow* w, const std::u16string& text) {
    // 480 - 32 - 8 = 440, the same width as the text's rectangle below; if the two differed, the
    // lines would wrap differently from the count.
    const int32_t width = kPanel.right - kPanel.left - 2 * kTextInset;
    const int32_t needed =
        int32_t(DnTextLineCount(text, uint32_t(width), kErrorText) * DnTextDesignHeight(kErrorText));
    const int32_t room = kOk.top - (kPanel.top + kTextInset);
    const int32_t top = std::max(kPanelTopmost, kPanel.top - std::max(0, needed - room));
    const DnRect panel = {kPanel.left, top, kPanel.right, kPanel.bottom};
    w->AddControls({
        DnPanel(0, panel, 0xF0804040),
        DnBorder(0, panel, 0xFF000000),
        DnText(0,
               {panel.left + kTextInset, panel.top + kTextInset, panel.right - kTextInset,
                panel.bottom - kTextInset},
               0xFFFFFFFF, kErrorText, text),
        DnButton(DN_ERROR_OK, kOk, 0xFFD4D0C8, 0xFF000000, true, u"OK"),
    });
}
