// The update step with the large splash window.
#include "Game/Download/Window/DnSplash.h"

#include <chrono>
#include <memory>
#include <thread>

#include "Base/Os/Posix/Desktop/InInstallPlan.h"
#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Download/DnUpdate.h"
#include "Game/Download/Download.h"
#include "Game/Download/Window/DnDesktop.h"
#include "Game/Download/Window/DnDiscWindow.h"
#include "Game/Download/Window/DnFolderBrowser.h"
#include "Game/Download/Window/DnSplashArt.h"
#include "Game/Download/Window/DnSplashSmall.h"
#include "Game/Download/Window/DnWindow.h"
#include "Net/FileCli/FcApi.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

// Runs the update step as a polling loop: DownloadStartWithSplash pumps the file client, moves a
// step number on from the servers' answers, and opens a window only once SplashNeeded asks for it.
// One static Splash record is shared by the loop, the window's callbacks and the per-pass state
// machines, WindowStep for the large window and SmallStep for an installation. Button presses
// mostly just change a state in that record, and the next pass of the loop acts on it. The loop's
// result tells the caller whether to start the game in this process. DownloadCloseSplash ends both
// the progress tracking and the window.
extern char** environ;

namespace {

constexpr char16_t kConnectFailure[] =
    u"Unable To Connect\n\nThe update servers could not be reached. Please check your internet connection "
    u"and try again.";
constexpr char16_t kPatchFailure[] =
    u"Unable To Update\n\nThe new version of the program could not be verified or installed. Please try "
    u"again "
    u"later.";

// Update steps of the splash loop.
enum : uint32_t {
    STEP_WAIT_ID = 0,
    STEP_EXECUTABLE = 1,
    // For an update the program file has arrived; an installation gets here straight from
    // STEP_WAIT_ID, without a download.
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

// Window states of the small splash.
enum : uint32_t {
    SMALL_NEW = 0,
    SMALL_CONNECTING = 1,
    SMALL_CHOOSING = 2,
    // OK was pressed; the folder is probed on the next pass of the loop, not inside the button's
    // callback.
    SMALL_CONFIRMED = 3,
    SMALL_DOWNLOADING = 4,
    SMALL_CONNECT_FAILURE = 5,
    SMALL_INSTALL_FAILURE = 6,
    // The failure's OK was pressed; the next SmallStep ends the update step.
    SMALL_QUIT = 7,
};

struct Splash {
    std::unique_ptr<CDnDlgWindow> window;
    bool install = false;  // the small window of an installation
    uint32_t smallState = SMALL_NEW;
    uint32_t waitStartMs = 0;
    // Holds a time only once indicatorShown is set.
    uint32_t indicatorStartMs = 0;
    bool indicatorShown = false;
    std::string installFolder;
    // Coordinates and text size are halved; stays false for an installation.
    bool halved = false;
    bool shown = false;   // a window is open on the desktop
    bool closed = false;  // the player closed it
    uint32_t state = WINDOW_NEW;
    uint32_t lastStamp = 0;
    uint32_t lastTextMs = 0;
    bool textsOnce = false;
    // Kept apart from the window, because tracking starts before any window exists.
    bool tracking = false;  // the download's progress is followed
};
Splash s_splash;
// Null selects the toolkit's DnBrowseFolder.
bool (*s_folderBrowser)(std::string* folder);
bool (*s_quitCheck)();
// Zero selects DN_SPLASH_NO_ANSWER_MS.
uint32_t s_noAnswerLimitMs;
// Zero is a real value here, unlike in the limit above: the window then opens on the first pass
// that asks for it.
uint32_t s_showDelayMs = DN_SPLASH_SHOW_DELAY_MS;

bool QuitRequested() {
    return s_quitCheck ? s_quitCheck() : EventQuitRequested();
}

// Notices whether the update step still moves: a new step, request state or
// progress stamp counts as an answer from the file servers.
struct AnswerWatch {
    // No step has this value, so the first call counts as a move and starts the clock.
    uint32_t step = ~0u;
    unsigned state = ~0u;
    uint32_t stamp = 0;
    uint32_t lastMoveMs = 0;

    // True when nothing moved for longer than the limit.
    bool Stalled(uint32_t nowStep, unsigned nowState, uint32_t nowMs) {
        uint32_t nowStamp = 0, percent = 0, kind = 0, bytes = 0, perSecond = 0;
        int32_t filesLeft = -1;
        DownloadGetProgress(&nowStamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
        if (nowStep != step || nowState != state || nowStamp != stamp) {
            step = nowStep;
            state = nowState;
            stamp = nowStamp;
            lastMoveMs = nowMs;
            return false;
        }
        const uint32_t limit = s_noAnswerLimitMs ? s_noAnswerLimitMs : DN_SPLASH_NO_ANSWER_MS;
        // Unsigned subtraction stays right when the millisecond clock wraps: a last move at
        // 4294967000 and a time of 200 give 496.
        return nowMs - lastMoveMs >= limit;
    }
};

uint32_t NowMs() {
    using namespace std::chrono;
    // The cut to 32 bits wraps about every 49.7 days, so these times may only be subtracted from
    // each other, not compared by size. The steady clock does not jump when the system time is
    // set.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int32_t H(int32_t v, bool halved) {
    // Integer division drops the half of odd coordinates: 1225 becomes 612.
    return halved ? v / 2 : v;
}

// The large window is halved when the screen cannot hold it at the
// display's scale.
bool ScreenTooSmall() {
    uint32_t width = 0, height = 0;
    // With an unknown screen size the full-size layout is kept.
    if (!DnWindowGetScreenSize(&width, &height))
        return false;
    const float scale = DnDisplayScale();
    // At scale 1.5 the window needs 1920 × 1200, so a 1920 × 1080 screen gets the halved one.
    return width < uint32_t(1280 * scale) || height < uint32_t(800 * scale);
}

// The download's progress is followed from the start of the step, window or
// not: it tells whether files must come.
void StartTracking() {
    // Both DownloadStartWithSplash and Open call this; the flag keeps a running track from being
    // started twice.
    if (s_splash.tracking)
        return;
    DownloadTrackStart(false, false);
    s_splash.tracking = true;
}

// Prepares the record, the window object and its callbacks, then tries to put the window on the
// desktop. The controls are not made here: the NEW states set below have the first WindowStep lay
// them out.
void Open(bool install) {
    s_splash.install = install;
    s_splash.halved = !install && ScreenTooSmall();
    const uint32_t width = install ? 512 : s_splash.halved ? 640 : 1280;
    const uint32_t height = install ? 360 : s_splash.halved ? 400 : 800;
    s_splash.window = std::make_unique<CDnDlgWindow>(width, height);
    s_splash.closed = false;
    // Only a flag is set. Pump reads it after the input has been handled, and the loop then
    // destroys the window, so the window object is not deleted from within its own callback.
    s_splash.window->onClose = [] { s_splash.closed = true; };
    s_splash.window->onCommand = [](uint32_t command) {
        if (s_splash.install) {
            // Change and OK count only while the folder is being chosen; a press that arrives in
            // another state is ignored.
            if (command == DN_SMALL_CHANGE && s_splash.smallState == SMALL_CHOOSING) {
                // The browser works on a copy, so a cancelled choice cannot alter the folder in
                // use.
                std::string folder = s_splash.installFolder;
                if ((s_folderBrowser ? s_folderBrowser : DnBrowseFolder)(&folder))
                    s_splash.installFolder = folder;
                // Laid out again either way, so the folder line shows the choice;
                // the browser ran in a window of its own above this one.
                DnSmallLayoutFolder(s_splash.window.get(), s_splash.installFolder);
            } else if (command == DN_SMALL_OK && s_splash.smallState == SMALL_CHOOSING) {
                // The waiting picture replaces the folder controls at once, before the probe of
                // the next pass.
                DnSmallLayoutConnecting(s_splash.window.get(), true);
                s_splash.smallState = SMALL_CONFIRMED;
            } else if (command == DN_SMALL_FAILURE_OK) {
                s_splash.smallState = SMALL_QUIT;
            }
        } else if (command == DN_SPLASH_OK) {
            s_splash.state = WINDOW_FAILURE_ACKNOWLEDGED;
        }
    };
    s_splash.state = WINDOW_NEW;
    s_splash.smallState = SMALL_NEW;
    s_splash.indicatorShown = false;
    s_splash.textsOnce = false;
    // When no window can be created, the window object stays and the step goes on with shown
    // false; Pump, WindowStep and SmallStep each check that flag.
    s_splash.shown = DnWindowCreate(s_splash.window.get(), install ? "Hollowmere Sunmarch" : "Hollowmere", width,
                                    height);
    StartTracking();
}

// Passes the window's input on and shows a redrawn picture (without a
// display the picture is drawn in memory); false once the window was closed.
bool Pump(uint32_t waitMs = 0) {
    // Without a desktop window there is no close button, so this path cannot end the step.
    if (!s_splash.shown) {
        s_splash.window->Idle();
        return true;
    }
    DnWindowPump(waitMs);
    return !s_splash.closed;
}

void UpdateTexts() {
    uint32_t stamp = 0, percent = 0, kind = 0, bytes = 0, perSecond = 0;
    int32_t filesLeft = -1;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
    const uint32_t now = NowMs();
    // Limits redrawing: texts change at most every 200 ms and only for a new stamp. The first call
    // and 100 percent pass regardless, so the window never starts empty and the end is not missed.
    // lastStamp is stored only when the texts are set, so a stamp that comes 50 ms after the last
    // redraw is skipped now but picked up once the 200 ms are over.
    if (s_splash.textsOnce && percent != 100 &&
        (now - s_splash.lastTextMs < 200 || stamp == s_splash.lastStamp))
        return;
    s_splash.textsOnce = true;
    s_splash.lastStamp = stamp;
    s_splash.lastTextMs = now;
    const DnSplashTexts texts = DnSplashProgressTexts(kind, bytes, perSecond, filesLeft);
    CDnDlgWindow& w = *s_splash.window;
    w.SetValue(DN_SPLASH_BAR, percent > 100 ? 100 : percent);
    w.SetText(DN_SPLASH_STATUS, texts.status);
    w.SetText(DN_SPLASH_DETAIL, texts.detail);
}

// Needs an open window. The new state also stops WindowStep from updating the texts and from
// adding a second panel.
void Fail(const char16_t text[]) {
    DnSplashAddFailure(s_splash.window.get(), s_splash.halved, text);
    s_splash.state = WINDOW_FAILURE_SHOWN;
}

// The small window's step operation: false ends the update step.
bool SmallStep(unsigned requestState) {
    CDnDlgWindow* w = s_splash.window.get();
    const uint32_t now = NowMs();
    switch (s_splash.smallState) {
        case SMALL_NEW:
            DnSmallLayoutConnecting(w, false);
            s_splash.smallState = SMALL_CONNECTING;
            s_splash.waitStartMs = now;
            [[fallthrough]];
        case SMALL_CONNECTING: {
            // Request states ordered after FINISHED count as failures; the update loop relies on
            // the same order.
            if (requestState > FILECLI_STATE_FINISHED) {
                DnSmallLayoutFailure(w, false);
                s_splash.smallState = SMALL_CONNECT_FAILURE;
                break;
            }
            const bool connected =
                requestState == FILECLI_STATE_CONNECTED || requestState == FILECLI_STATE_FINISHED;
            bool done = false;
            // The connecting picture stays for at least 750 ms and the emblem for another 500 ms,
            // so that neither just flashes by. With an answer after 200 ms the bar creeps until
            // 750 ms, is then filled, and the dialog moves on at about 1250 ms. With an answer
            // after 2000 ms the emblem comes at once and the dialog moves on at about 2500 ms.
            if (connected && now - s_splash.waitStartMs >= 750) {
                if (!s_splash.indicatorShown) {
                    w->AddControls({DnPictureOf(0, {415, 292, 495, 356}, DnArtEmblem())});
                    s_splash.indicatorShown = true;
                    s_splash.indicatorStartMs = now;
                }
                w->SetValue(DN_SMALL_BAR, DN_BAR_MAX);
                done = now - s_splash.indicatorStartMs >= 500;
            } else {
                w->SetValue(DN_SMALL_BAR, DnSmallCreep(now - s_splash.waitStartMs));
            }
            if (done) {
                InInstallPlace place = InInstallDefaultPlace();
                // A recorded place skips the folder choice. The place read here is dropped,
                // because installFolder was already filled the same way when the update step
                // began.
                if (InInstallRecordedPlace(&place)) {
                    DnSmallLayoutConnecting(w, true);
                    s_splash.smallState = SMALL_DOWNLOADING;
                } else {
                    DnSmallLayoutFolder(w, s_splash.installFolder);
                    s_splash.smallState = SMALL_CHOOSING;
                }
            }
            break;
        }
        case SMALL_CONFIRMED: {
            std::string reason;
            // A refused folder is logged and the choice comes back with the same folder still
            // filled in.
            if (InFolderProbe(s_splash.installFolder, &reason)) {
                DnSmallLayoutConnecting(w, true);
                s_splash.smallState = SMALL_DOWNLOADING;
            } else {
                LogWrite(LOG_ERROR, "Install: the folder '%s' cannot be used: %s",
                         s_splash.installFolder.c_str(), reason.c_str());
                DnSmallLayoutFolder(w, s_splash.installFolder);
                s_splash.smallState = SMALL_CHOOSING;
            }
            break;
        }
        case SMALL_DOWNLOADING:
            // The loop reports STEP_FAILED as a failed request state, so a stalled connection ends
            // up here too.
            if (requestState > FILECLI_STATE_FINISHED) {
                DnSmallLayoutFailure(w, false);
                s_splash.smallState = SMALL_CONNECT_FAILURE;
            }
            break;
        case SMALL_QUIT:
            return false;
        default:
            break;
    }
    // A failure or a choice shown without a screen has no one to answer it.
    if (!s_splash.shown && s_splash.smallState != SMALL_CONNECTING &&
        s_splash.smallState != SMALL_DOWNLOADING && s_splash.smallState != SMALL_CONFIRMED)
        return false;
    // The folder choice gets a longer wait, because nothing but the player's input can move that
    // state on.
    return Pump(s_splash.smallState == SMALL_CHOOSING ? 100 : 0);
}

// Installs this program into the chosen folder and starts the installed
// copy with this run's options (less "install"); false when a step failed.
// The program file the file servers offer is built for another platform:
// the copy installed is this program's own file.
bool InstallHere() {
    const DnUpdateSetup& setup = DnUpdateGetSetup();
    // A path given in the setup takes precedence over the path of the running program.
    const std::string program = setup.programPath.empty() ? DnSelfUpdateProgramPath() : setup.programPath;
    std::string image;
    const int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The whole program is read into memory, as InInstallRunPlan takes it as one block.
        char buffer[65536];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof(buffer))) > 0)
            image.append(buffer, size_t(n));
        close(fd);
    }
    // Also covers a file that could not be opened.
    if (image.empty()) {
        LogWrite(LOG_ERROR, "Install: unable to read the program file '%s'", program.c_str());
        return false;
    }
    InInstallPlace place = InInstallDefaultPlace();
    InInstallRecordedPlace(&place);
    // The player's choice replaces the folder of the default or recorded place; the other fields
    // stay as they were found.
    place.folder = s_splash.installFolder;
    if (!InInstallRunPlan(place, image.data(), image.size(), program))
        return false;
    const std::string installed = InInstallExecutablePath(place);
    LogWrite(LOG_DEBUG, "Installed at '%s'", installed.c_str());
    // Only the exact spellings "-install" and "/install" are dropped; other arguments pass through
    // in their order.
    std::vector<std::string> args;
    for (const std::string& arg : setup.argsGiven ? setup.args : DnSelfUpdateCurrentArgs())
        if (arg != "-install" && arg != "/install")
            args.push_back(arg);
    // The pointers are taken only after args is complete: a later push_back could move the strings
    // and leave argv pointing at freed memory. The list starts with the program's path and must
    // end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(installed.c_str()));
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(error) below.
    const int error = posix_spawn(&child, installed.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error)
        LogWrite(LOG_ERROR, "Install: unable to start '%s': %s", installed.c_str(), strerror(error));
    return true;
}

// Whether the update step needs its window yet. The check for a new program
// and for missing start-up files usually ends at once; a window opened for
// it would cost more than the check (a desktop connection, a window, its
// first picture). An installation asks for its folder, a new program or
// missing files take a while, and a failure must be shown.
bool SplashNeeded(bool install, uint32_t step, uint32_t elapsedMs) {
    if (install || elapsedMs >= s_showDelayMs)
        return true;
    // STEP_EXECUTABLE_DONE needs the window even when the program came quickly, since the patch
    // waits for WINDOW_RUNNING, which only WindowStep sets.
    if (step == STEP_EXECUTABLE || step == STEP_EXECUTABLE_DONE || step == STEP_FAILED)
        return true;
    uint32_t stamp = 0, percent = 0, kind = 0, bytes = 0, perSecond = 0;
    int32_t filesLeft = -1;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
    // filesLeft starts at -1, so a count that was not reported does not open the window.
    return (kind == DOWNLOAD_KIND_DOWNLOADING || kind == DOWNLOAD_KIND_EXPANDING) && filesLeft > 0;
}

// The window's step operation: false ends the update step.
bool WindowStep(unsigned requestState) {
    if (s_splash.install)
        return SmallStep(requestState);
    switch (s_splash.state) {
        case WINDOW_NEW:
            DnSplashLayout(s_splash.window.get(), s_splash.halved);
            s_splash.state = WINDOW_RUNNING;
            // Falls through so that the new controls get their first texts in the same pass.
            [[fallthrough]];
        case WINDOW_RUNNING:
            UpdateTexts();
            if (requestState > FILECLI_STATE_FINISHED)
                Fail(kConnectFailure);
            break;
        case WINDOW_FAILURE_ACKNOWLEDGED:
            return false;
        // A shown failure just keeps the window pumped until OK is pressed or the window is
        // closed.
        default:
            break;
    }
    // A failure shown without a screen has no one to acknowledge it.
    if (s_splash.state == WINDOW_FAILURE_SHOWN && !s_splash.shown)
        return false;
    return Pump();
}

}  // namespace

float DnDisplayScale() {
    uint32_t width = 0, height = 0;
    float scale = 1;
    const DnDesktop& desktop = DnGetDesktop();
    // Written as !(scale >= 1) so that a NaN is refused too; a test for scale < 1 would let it
    // through. A reported 0.5 gives 1, and 6 gives 4.
    if (!desktop.screen || !desktop.screen(&width, &height, &scale) || !(scale >= 1))
        return 1;
    return scale > 4 ? 4 : scale;
}

uint32_t DnScaled(uint32_t designSize) {
    // Fractions are cut off: 25 at scale 1.25 gives 31.
    return uint32_t(float(designSize) * DnDisplayScale());
}

void DnSplashLayout(CDnDlgWindow* w, bool halved) {
    // The halved layout sits one unit further right, apart from the background: the status text
    // runs from 31 to 613 instead of 30 to 612.
    const int32_t s = halved ? 1 : 0;
    const uint32_t size = halved ? DN_TEXT_SIZE_18 : DN_TEXT_SIZE_36;
    // Old controls go first, so a repeated layout does not stack a second set. Status and detail
    // share one rectangle, status at its left and detail at its right; a long pair of texts would
    // overlap.
    w->RemoveControls();
    w->AddControls({
        DnPictureOf(0, {0, 0, H(1280, halved), H(800, halved)}, DnArtBackground()),
        DnPictureOf(0, {H(0, halved) + s, H(20, halved), H(740, halved) + s, H(270, halved)}, DnArtLogo()),
        DnText(0, {H(560, halved) + s, H(95, halved), H(1225, halved) + s, H(195, halved)}, 0xFFE8D8B0,
               size | DN_TEXT_BOLD | DN_TEXT_MIDDLE, u"Hollowmere"),
        DnText(DN_SPLASH_STATUS, {H(60, halved) + s, H(645, halved), H(1225, halved) + s, H(715, halved)},
               0xFFFFFFFF, size | DN_TEXT_BOLD | DN_TEXT_BOTTOM, u""),
        DnText(DN_SPLASH_DETAIL, {H(60, halved) + s, H(645, halved), H(1225, halved) + s, H(715, halved)},
               0xFFFFFFFF, size | DN_TEXT_BOLD | DN_TEXT_BOTTOM | DN_TEXT_RIGHT, u""),
        DnPictureBarOf(DN_SPLASH_BAR,
                       {H(60, halved) + s, H(715, halved), H(1225, halved) + s, H(740, halved)}, 0xFF1F2433,
                       DnArtBarFill()),
    });
}

void DnSplashAddFailure(CDnDlgWindow* w, bool halved, const std::u16string& text) {
    const int32_t s = halved ? 1 : 0;
    // Added on top of the existing controls, so the background and the bar stay around the panel.
    // The button lies within the text's rectangle, at its lower right.
    w->AddControls({
        DnPanel(0, {H(60, halved) + s, H(260, halved), H(1220, halved) + s, H(620, halved)}, 0xC0C02040),
        DnBorder(0, {H(60, halved) + s, H(260, halved), H(1220, halved) + s, H(620, halved)}, 0xFFC02040),
        DnText(0, {H(76, halved) + s, H(276, halved), H(1180, halved) + s, H(604, halved)}, 0xFFFFFFE0,
               (halved ? DN_TEXT_SIZE_18 : DN_TEXT_SIZE_36) | DN_TEXT_BOLD | DN_TEXT_WRAP, text),
        DnButton(DN_SPLASH_OK, {H(1096, halved) + s, H(564, halved), H(1204, halved) + s, H(604, halved)},
                 0xE0E0E0C0, 0xFF202020, true, u"OK"),
    });
}

void DnSplashSetFolderBrowser(bool (*browse)(std::string* folder)) {
    s_folderBrowser = browse;
}

// Each pass checks for a quit, polls the current request, looks for a stall, and then runs the
// window if one is needed. One run takes a single branch: a newly offered program is fetched and
// patched in, which ends this process's part, while the manifest is fetched only when the program
// is already current.
bool DownloadStartWithSplash(bool install, bool image, bool full, bool fqdn) {
    const DnUpdateSetup& setup = DnUpdateGetSetup();
    // Comes before the archive test; setup is a reference, so the test sees whatever attach
    // changed in it.
    if (setup.attach)
        setup.attach(fqdn);
    if (!DownloadIsEnabled() || !setup.archive)
        return true;
    DnUpdateSetImage(image);
    {
        InInstallPlace place = InInstallDefaultPlace();
        InInstallRecordedPlace(&place);
        // Must be set before the window opens: SmallStep shows this folder and InstallHere
        // installs into it.
        s_splash.installFolder = InInstallFolder(place);
    }
    uint32_t step = STEP_WAIT_ID;
    uint32_t request = 0;
    bool requested = false;
    AnswerWatch watch;
    const uint32_t startMs = NowMs();
    // Started before any window, because SplashNeeded and the stall check read the tracked
    // progress.
    StartTracking();
    for (;;) {
        if (QuitRequested()) {
            LogWrite(LOG_DEBUG, "Update step: quit requested");
            DownloadCloseSplash();
            return false;
        }
        unsigned state = FILECLI_STATE_LOOKUP;
        FileCliPump();
        switch (step) {
            case STEP_WAIT_ID: {
                uint32_t offered = 0;
                state = FileCliGetProgramFileId(&offered);
                if (state > FILECLI_STATE_FINISHED) {
                    step = STEP_FAILED;
                } else if (state == FILECLI_STATE_FINISHED) {
                    // An installation installs this program's own file.
                    step = install                             ? STEP_EXECUTABLE_DONE
                           : offered != DN_OWN_PROGRAM_FILE_ID ? STEP_EXECUTABLE
                                                               : STEP_MANIFEST;
                    requested = false;
                    // A full update first copies the installation discs, if
                    // any, without the splash.
                    if (step == STEP_MANIFEST && full) {
                        DownloadCloseSplash();
                        if (!DnArchiveInstallFromDisc(setup.archive))
                            return false;
                    }
                }
                break;
            }
            case STEP_EXECUTABLE:
            case STEP_MANIFEST:
                // The request is sent once per step; later passes only poll its number.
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
                state = FILECLI_STATE_FINISHED;
                break;
        }
        // The finished steps are not watched: STEP_EXECUTABLE_DONE lasts as long as the player
        // takes to choose a folder, which must not count as silence from the servers.
        const bool waiting = step == STEP_WAIT_ID || step == STEP_EXECUTABLE || step == STEP_MANIFEST;
        if (waiting && watch.Stalled(step, state, NowMs())) {
            LogWrite(LOG_ERROR, "Update step: no answer from the file servers for %u s",
                     (NowMs() - watch.lastMoveMs) / 1000);
            step = STEP_FAILED;
        }
        if (step == STEP_DONE && !s_splash.window) {
            DownloadCloseSplash();  // nothing had to come: no splash at all
            return !image;
        }
        if (!s_splash.window && !SplashNeeded(install, step, NowMs() - startMs)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (!s_splash.window)
            Open(install);
        // A failed step is passed on as NO_SERVER, which brings up the connect failure. After a
        // refused patch or a failed installation the window has already left the state that reacts
        // to it, so the first message stays.
        if (!WindowStep(step == STEP_FAILED ? FILECLI_STATE_NO_SERVER : state)) {
            DownloadCloseSplash();
            return false;
        }
        // Waits for both sides: the servers' answer and the folder, confirmed or recorded.
        if (step == STEP_EXECUTABLE_DONE && install && s_splash.smallState == SMALL_DOWNLOADING) {
            if (InstallHere()) {
                DownloadCloseSplash();
                return false;  // the installed copy runs now
            }
            DnSmallLayoutFailure(s_splash.window.get(), true);
            // Set along with the failed step; were it still SMALL_DOWNLOADING, the next pass would
            // replace this message with the connect failure.
            s_splash.smallState = SMALL_INSTALL_FAILURE;
            step = STEP_FAILED;
        }
        // WindowStep has run by now, so the window was laid out and pumped before the patch holds
        // up the loop. Either outcome leaves this step, so the patch is tried once.
        if (step == STEP_EXECUTABLE_DONE && !install && s_splash.state == WINDOW_RUNNING) {
            if (DnUpdatePatch() == DN_HEADLESS_PATCHED) {
                DownloadCloseSplash();
                return false;  // the new program runs now
            }
            Fail(kPatchFailure);
            step = STEP_FAILED;
        }
        // The other exits of the loop close the splash; this one leaves the window and the
        // tracking running for the caller to end with DownloadCloseSplash.
        if (step == STEP_DONE) {
            UpdateTexts();
            Pump();
            return !image;  // an image run only fills the archive
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DnSplashSetQuitCheckForTest(bool (*quitRequested)()) {
    s_quitCheck = quitRequested;
}

void DnSplashSetNoAnswerLimitForTest(uint32_t ms) {
    s_noAnswerLimitMs = ms;
}

void DnSplashSetShowDelayForTest(uint32_t ms) {
    s_showDelayMs = ms;
}

void DownloadCloseSplash() {
    // Tested apart from the window, since a check that never opened one still has tracking to
    // stop. A second call finds nothing left to do.
    if (s_splash.tracking) {
        DownloadTrackStop();
        s_splash.tracking = false;
    }
    if (!s_splash.window)
        return;
    // Must come before the reset, as it is handed the window object.
    DnWindowDestroy(s_splash.window.get());
    s_splash.window.reset();
    s_splash.shown = false;
}

const CDnDlgWindow* DnSplashWindow() {
    // Null while no window is open; the pointer is good until DownloadCloseSplash.
    return s_splash.window.get();
}
