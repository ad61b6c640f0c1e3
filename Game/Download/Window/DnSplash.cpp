// The update step with the large splash window.
#include "Game/Download/Window/DnSplash.h"

#include <chrono>
#include <memory>
#include <thread>

#include "Base/Rtl/Log.h"
#include "Game/Download/DnUpdate.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApi.h"

namespace {

constexpr char16_t kConnectFailure[] =
    u"Unable To Connect\n\nThe update servers could not be reached. Please check your internet connection "
    u"and try again.";
constexpr char16_t kPatchFailure[] =
    u"Unable To Update\n\nThe new version of the program could not be verified or installed. Please try again "
    u"later.";

// Update steps of the splash loop.
enum : uint32_t {
    STEP_WAIT_ID = 0,
    STEP_EXECUTABLE = 1,
    STEP_EXECUTABLE_DONE = 2,
    STEP_MANIFEST = 4,
    STEP_DONE = 5,
    STEP_FAILED = 6,
};
// Window states of the large splash.
enum : uint32_t {
    WINDOW_NEW = 0,
    WINDOW_RUNNING = 1,
    WINDOW_FAILURE_SHOWN = 2,
    WINDOW_FAILURE_ACKNOWLEDGED = 3,
};

struct Splash {
    std::unique_ptr<CDnDlgWindow> window;
    bool halved = false;
    bool shown = false;  // a presenter window is open
    uint32_t state = WINDOW_NEW;
    uint32_t lastStamp = 0;
    uint32_t lastTextMs = 0;
    bool textsOnce = false;
};
Splash s_splash;
const DnPresenter* s_presenter;

const DnPresenter& Presenter() {
    return s_presenter ? *s_presenter : DnSdlPresenter();
}

uint32_t NowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int32_t H(int32_t v, bool halved) {
    return halved ? v / 2 : v;
}

void Open() {
    s_splash.halved = false;
    s_splash.shown = Presenter().open && Presenter().open("Hollowmere", 1280, 800);
    s_splash.window = std::make_unique<CDnDlgWindow>(1280, 800, 1280, 800);
    s_splash.window->onCommand = [](uint32_t command) {
        if (command == DN_SPLASH_OK)
            s_splash.state = WINDOW_FAILURE_ACKNOWLEDGED;
    };
    s_splash.state = WINDOW_NEW;
    s_splash.textsOnce = false;
    DownloadTrackStart(false, false);
}

// Shows a redrawn picture and passes the window's input on; false once the
// window was closed.
bool Pump() {
    CDnDlgWindow& w = *s_splash.window;
    if (w.Idle() && s_splash.shown && Presenter().show)
        Presenter().show(w.Bits(), w.PixelWidth(), w.PixelHeight());
    if (!s_splash.shown || !Presenter().pump)
        return true;
    std::vector<DnInput> input;
    if (!Presenter().pump(&input, 0))
        return false;
    for (const DnInput& in : input)
        w.Input(in);
    return true;
}

void UpdateTexts() {
    uint32_t stamp = 0, percent = 0, kind = 0, bytes = 0, perSecond = 0;
    int32_t filesLeft = -1;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
    const uint32_t now = NowMs();
    if (s_splash.textsOnce && percent != 100 && (now - s_splash.lastTextMs < 200 || stamp == s_splash.lastStamp))
        return;
    s_splash.textsOnce = true;
    s_splash.lastStamp = stamp;
    s_splash.lastTextMs = now;
    const DnSplashTexts texts = DnSplashProgressTexts(kind, bytes, perSecond, filesLeft);
    CDnDlgWindow& w = *s_splash.window;
    w.SetValue(DN_SPLASH_BAR, percent * DN_BAR_MAX / 100);
    w.SetText(DN_SPLASH_STATUS, texts.status);
    w.SetText(DN_SPLASH_DETAIL, texts.detail);
}

void Fail(const char16_t text[]) {
    DnSplashAddFailure(s_splash.window.get(), s_splash.halved, text);
    s_splash.state = WINDOW_FAILURE_SHOWN;
}

// The window's step operation: false ends the update step.
bool WindowStep(unsigned requestState) {
    switch (s_splash.state) {
        case WINDOW_NEW:
            DnSplashLayout(s_splash.window.get(), s_splash.halved);
            s_splash.state = WINDOW_RUNNING;
            [[fallthrough]];
        case WINDOW_RUNNING:
            UpdateTexts();
            if (requestState > FILECLI_STATE_FINISHED)
                Fail(kConnectFailure);
            break;
        case WINDOW_FAILURE_ACKNOWLEDGED:
            return false;
        default:
            break;
    }
    // A failure shown without a screen has no one to acknowledge it.
    if (s_splash.state == WINDOW_FAILURE_SHOWN && !s_splash.shown)
        return false;
    return Pump();
}

}  // namespace

const DnPresenter& DnGetPresenter() {
    return Presenter();
}

void DnSplashSetPresenter(const DnPresenter* presenter) {
    s_presenter = presenter;
}

void DnSplashLayout(CDnDlgWindow* w, bool halved) {
    const int32_t s = halved ? 1 : 0;
    const uint32_t size = halved ? DN_TEXT_SIZE_18 : DN_TEXT_SIZE_36;
    w->RemoveControls();
    w->AddControls({
        DnPanel(0, {0, 0, 1280, 800}, 0xFF1F2433),
        DnText(0, {H(60, halved) + s, H(100, halved), H(1225, halved) + s, H(250, halved)}, 0xFFE0D8C0,
               DN_TEXT_SIZE_36 | DN_TEXT_BOLD | DN_TEXT_MIDDLE, u"Hollowmere"),
        DnText(DN_SPLASH_STATUS, {H(60, halved) + s, H(645, halved), H(1225, halved) + s, H(715, halved)},
               0xFFFFFFFF, size | DN_TEXT_BOLD | DN_TEXT_BOTTOM, u""),
        DnText(DN_SPLASH_DETAIL, {H(60, halved) + s, H(645, halved), H(1225, halved) + s, H(715, halved)},
               0xFFFFFFFF, size | DN_TEXT_BOLD | DN_TEXT_BOTTOM | DN_TEXT_RIGHT, u""),
        DnPanel(0, {H(60, halved) + s, H(715, halved), H(1225, halved) + s, H(740, halved)}, 0xFF3A4050),
        DnBar(DN_SPLASH_BAR, {H(60, halved) + s, H(715, halved), H(1225, halved) + s, H(740, halved)}, 0xFFC09040),
    });
}

void DnSplashAddFailure(CDnDlgWindow* w, bool halved, const std::u16string& text) {
    const int32_t s = halved ? 1 : 0;
    w->AddControls({
        DnPanel(0, {H(60, halved) + s, H(260, halved), H(1220, halved) + s, H(620, halved)}, 0xC0C02040),
        DnBorder(0, {H(60, halved) + s, H(260, halved), H(1220, halved) + s, H(620, halved)}, 0xFFC02040),
        DnText(0, {H(76, halved) + s, H(276, halved), H(1180, halved) + s, H(604, halved)}, 0xFFFFFFE0,
               (halved ? DN_TEXT_SIZE_18 : DN_TEXT_SIZE_36) | DN_TEXT_BOLD | DN_TEXT_WRAP, text),
        DnButton(DN_SPLASH_OK, {H(1096, halved) + s, H(564, halved), H(1204, halved) + s, H(604, halved)},
                 0xE0E0E0C0, 0xFF202020, true, u"OK"),
    });
}

bool DownloadStartWithSplash(bool install, bool image, bool full, bool fqdn) {
    (void)install;  // installing into a new folder is not offered on this platform
    (void)full;     // there is no installation disc to copy from
    const DnUpdateSetup& setup = DnUpdateGetSetup();
    if (setup.attach)
        setup.attach(fqdn);
    if (!DownloadIsEnabled() || !setup.archive)
        return true;
    DnUpdateSetImage(image);
    uint32_t step = STEP_WAIT_ID;
    uint32_t request = 0;
    bool requested = false;
    for (;;) {
        unsigned state = FILECLI_STATE_LOOKUP;
        FileCliPump();
        switch (step) {
            case STEP_WAIT_ID: {
                uint32_t offered = 0;
                state = FileCliGetProgramFileId(&offered);
                if (state > FILECLI_STATE_FINISHED) {
                    step = STEP_FAILED;
                } else if (state == FILECLI_STATE_FINISHED) {
                    step = offered != DN_OWN_PROGRAM_FILE_ID ? STEP_EXECUTABLE : STEP_MANIFEST;
                    requested = false;
                }
                break;
            }
            case STEP_EXECUTABLE:
            case STEP_MANIFEST:
                if (!requested) {
                    request = step == STEP_EXECUTABLE ? FileCliRequestProgram() : DnUpdateRequestManifest();
                    requested = true;
                }
                state = FileCliGetTaskState(request);
                if (state > FILECLI_STATE_FINISHED)
                    step = STEP_FAILED;
                else if (state == FILECLI_STATE_FINISHED)
                    step = step == STEP_EXECUTABLE ? STEP_EXECUTABLE_DONE : STEP_DONE;
                break;
            default:
                break;
        }
        if (!s_splash.window)
            Open();
        if (!WindowStep(step == STEP_FAILED ? FILECLI_STATE_NO_SERVER : state)) {
            DownloadCloseSplash();
            return false;
        }
        if (step == STEP_EXECUTABLE_DONE && s_splash.state == WINDOW_RUNNING) {
            if (DnUpdatePatch() == DN_HEADLESS_PATCHED) {
                DownloadCloseSplash();
                return false;  // the new program runs now
            }
            Fail(kPatchFailure);
            step = STEP_FAILED;
        }
        if (step == STEP_DONE) {
            UpdateTexts();
            Pump();
            return !image;  // an image run only fills the archive
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DownloadCloseSplash() {
    if (!s_splash.window)
        return;
    DownloadTrackStop();
    if (s_splash.shown && Presenter().close)
        Presenter().close();
    s_splash.window.reset();
    s_splash.shown = false;
}

const CDnDlgWindow* DnSplashWindow() {
    return s_splash.window.get();
}
