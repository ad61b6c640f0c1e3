// The network diagnostic's window and its modal loop. The tests tell their
// progress on the diagnostic's thread; the loop picks it up between passes
// over the window, so only this thread touches the controls.
#include "Game/Download/Window/DnDiagWindow.h"

#include <atomic>
#include <string>
#include <thread>

#include "Game/Download/DnArchive.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr uint32_t kPumpMs = 10;
constexpr uint32_t kFace = 0xFFD4D0C8;
constexpr uint32_t kInk = 0xFF000000;
constexpr DnRect kButton = {340, 184, 464, 208};

// A test's progress as the loop last saw it.
enum : uint8_t { kNotStarted, kTesting, kComplete };

struct Progress {
    std::atomic<uint8_t> tests[DIAG_TESTS] = {};
    std::atomic<bool> finished{false};
    std::atomic<bool> complete{false};
};

void OnProgress(unsigned test, bool done, void* user) {
    auto* progress = static_cast<Progress*>(user);
    if (test < DIAG_TESTS)
        progress->tests[test].store(done ? kComplete : kTesting);
}

std::u16string Wide(const char* text) {
    std::u16string out;
    for (const char* c = text; *c; ++c)
        out.push_back(char16_t(static_cast<unsigned char>(*c)));
    return out;
}

// Escape answers the window as its button does; the controls know no Escape.
class CDiagWindow final : public CDnDlgWindow {
public:
    CDiagWindow() : CDnDlgWindow(DN_DIAG_WINDOW_WIDTH, DN_DIAG_WINDOW_HEIGHT) {}
    void OnInput(const DnInput& input) override {
        if (input.type == DN_INPUT_KEY_DOWN && input.key == DN_KEY_ESCAPE && onClose)
            onClose();
        else
            CDnDlgWindow::OnInput(input);
    }
};

const CDnDlgWindow* s_open;

}  // namespace

void DnDiagWindowLayout(CDnDlgWindow* w) {
    w->RemoveControls();
    w->AddControls({DnPanel(0, {0, 0, int32_t(DN_DIAG_WINDOW_WIDTH), int32_t(DN_DIAG_WINDOW_HEIGHT)}, kFace)});
    for (unsigned test = 0; test < DIAG_TESTS; ++test) {
        const int32_t top = 16 + int32_t(test) * 26;
        w->AddControls({
            DnText(DN_DIAG_TITLE_FIRST + test, {16, top, 330, top + 20}, kInk, DN_TEXT_MIDDLE,
                   Wide(DiagTestTitle(test))),
            DnText(DN_DIAG_STATUS_FIRST + test, {340, top, 464, top + 20}, kInk, DN_TEXT_MIDDLE, u""),
        });
    }
    w->AddControls({DnButton(DN_DIAG_BUTTON, kButton, kFace, kInk, true, u"Cancel")});
}

DnDiagEnd DnDiagWindowRun(const char logPath[], const DiagConfig& config, DnDiagRunFunc run) {
    CDiagWindow window;
    DnDiagWindowLayout(&window);
    if (!DnWindowCreate(&window, DN_PRODUCT_TITLE, DN_DIAG_WINDOW_WIDTH, DN_DIAG_WINDOW_HEIGHT,
                        DnWindowGetCurrent()))
        return DN_DIAG_NO_WINDOW;
    s_open = &window;

    Progress progress;
    DiagRunState state;
    state.progress = OnProgress;
    state.user = &progress;
    DnDiagState button = DN_DIAG_RUNNING;
    int end = -1;
    // The button and closing the window: cancel while the tests run, show
    // the results once they have.
    auto answer = [&] {
        if (button == DN_DIAG_RUNNING) {
            state.cancel.store(true);
            window.SetText(DN_DIAG_BUTTON, u"Canceling");
            window.SetFlags(DN_DIAG_BUTTON, DN_CTL_DISABLED, 0);
            button = DN_DIAG_CANCELLING;
        } else if (button == DN_DIAG_FINISHED) {
            end = DN_DIAG_VIEW;
        }
    };
    window.onCommand = [&](uint32_t command) {
        if (command == DN_DIAG_BUTTON)
            answer();
    };
    window.onClose = answer;

    std::thread runner([&] {
        progress.complete.store(run(logPath, config, &state));
        progress.finished.store(true);
    });
    uint8_t shown[DIAG_TESTS] = {};
    while (end < 0) {
        // Read before the tests' states: once the run is seen finished,
        // the states read after it are its last ones.
        const bool finished = progress.finished.load();
        for (unsigned test = 0; test < DIAG_TESTS; ++test) {
            const uint8_t now = progress.tests[test].load();
            if (now != shown[test]) {
                shown[test] = now;
                window.SetText(DN_DIAG_STATUS_FIRST + test, now == kComplete ? u"Complete" : u"Testing...");
            }
        }
        if (finished && button != DN_DIAG_FINISHED) {
            if (!progress.complete.load()) {
                end = DN_DIAG_CANCELLED;
                break;
            }
            button = DN_DIAG_FINISHED;
            window.SetText(DN_DIAG_BUTTON, u"View results");
            window.SetFlags(DN_DIAG_BUTTON, 0, DN_CTL_DISABLED);
            window.SetFocus(DN_DIAG_BUTTON);
        }
        if (!DnWindowHandle(&window)) {
            // The desktop took the window away: stop the tests.
            state.cancel.store(true);
            end = DN_DIAG_CANCELLED;
            break;
        }
        DnWindowPump(kPumpMs);
    }
    state.cancel.store(true);
    runner.join();
    s_open = nullptr;
    DnWindowDestroy(&window);
    return DnDiagEnd(end);
}

const CDnDlgWindow* DnDiagWindow() {
    return s_open;
}
