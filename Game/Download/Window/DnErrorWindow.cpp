// The error window of the start-up checks and its modal loop.
#include "Game/Download/Window/DnErrorWindow.h"

#include "Game/Download/DnArchive.h"
#include "Game/Download/Window/DnArchiveLayout.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr uint32_t kPumpMs = 10;

// The controls know no Escape; here it answers the window as "OK" does.
class CErrorWindow final : public CDnDlgWindow {
public:
    CErrorWindow() : CDnDlgWindow(DN_ARCHIVE_WINDOW_WIDTH, DN_ARCHIVE_WINDOW_HEIGHT) {}
    void OnInput(const DnInput& input) override {
        if (input.type == DN_INPUT_KEY_DOWN && input.key == DN_KEY_ESCAPE)
            answered = true;
        else
            CDnDlgWindow::OnInput(input);
    }
    bool answered = false;
};

const CDnDlgWindow* s_open;

}  // namespace

void DnErrorWindowLayout(CDnDlgWindow* w, const std::u16string& text) {
    w->RemoveControls();
    DnArchiveLayoutBackground(w);
    DnArchiveLayoutError(w, text);
}

bool DnErrorWindowShow(const char16_t text[]) {
    CErrorWindow window;
    DnErrorWindowLayout(&window, text ? text : u"");
    window.onCommand = [&window](uint32_t command) {
        if (command == DN_ERROR_OK)
            window.answered = true;
    };
    window.onClose = [&window] { window.answered = true; };
    // Raised while another of our windows is open, it is modal to that one.
    if (!DnWindowCreate(&window, DN_PRODUCT_TITLE, DN_ARCHIVE_WINDOW_WIDTH, DN_ARCHIVE_WINDOW_HEIGHT,
                        DnWindowGetCurrent()))
        return false;
    s_open = &window;
    while (!window.answered && DnWindowHandle(&window))
        DnWindowPump(kPumpMs);
    s_open = nullptr;
    DnWindowDestroy(&window);
    return true;
}

const CDnDlgWindow* DnErrorWindow() {
    return s_open;
}
