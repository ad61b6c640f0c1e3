// The repair window of the main archive's open.
#include "Game/Download/Window/DnRepairWindow.h"

#include <memory>

#include "Game/Download/DnArchive.h"
#include "Game/Download/Window/DnArchiveLayout.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

// Keeps one repair window alive across separate progress calls, with s_window as the only state:
// null means closed. The first DnRepairWindowProgress builds and opens the window, each successful
// call sets the bar and pumps once, and DnRepairWindowClose takes it down.
constexpr uint32_t kDark = 0xFF464646;

std::unique_ptr<CDnDlgWindow> s_window;

}  // namespace

void DnRepairWindowLayout(CDnDlgWindow* w, const std::u16string& text) {
    w->RemoveControls();
    DnArchiveLayoutBackground(w);
    w->AddControls({
        DnText(0, {80, 298, 404, 326}, kDark, DN_TEXT_SIZE_22, text),
        DnBar(DN_REPAIR_BAR, {80, 330, 404, 334}, kDark),
    });
}

bool DnRepairWindowProgress(const char16_t text[], uint32_t bar) {
    if (!s_window) {
        auto window = std::make_unique<CDnDlgWindow>(DN_ARCHIVE_WINDOW_WIDTH, DN_ARCHIVE_WINDOW_HEIGHT);
        DnRepairWindowLayout(window.get(), text ? text : u"");
        if (!DnWindowCreate(window.get(), DN_PRODUCT_TITLE, DN_ARCHIVE_WINDOW_WIDTH, DN_ARCHIVE_WINDOW_HEIGHT,
                            DnWindowGetCurrent()))
            return false;
        // Kept only once the window is open; after a failure the local object is freed and the
        // next call tries again.
        s_window = std::move(window);
    }
    s_window->SetValue(DN_REPAIR_BAR, bar);
    DnWindowPump(0);
    return true;
}

void DnRepairWindowClose() {
    if (!s_window)
        return;
    // The toolkit was handed the raw pointer, so it lets go of the window before the object is
    // freed.
    DnWindowDestroy(s_window.get());
    s_window.reset();
}

const CDnDlgWindow* DnRepairWindow() {
    return s_window.get();
}
