// The install window of an installation from discs and its modal loops.
#include "Game/Download/Window/DnDiscWindow.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Base/Os/OsPath.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/DnDisc.h"
#include "Game/Download/Window/DnArchiveLayout.h"
#include "Game/Download/Window/DnSplash.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr uint32_t kLight = 0xFFE0E0E0;
constexpr uint32_t kDark = 0xFF464646;
constexpr uint32_t kPumpMs = 10;

// How often a waiting request looks at the drive for a new disc.
constexpr uint32_t kArrivalEveryPumps = 10;

struct DiscWindow {
    std::unique_ptr<CDnDlgWindow> window;
    std::string source;
    bool shown = false;   // a window is open on the desktop
    bool closed = false;  // the player closed it
    bool ok = false;
};
DiscWindow s_disc;

// The registry's disc source folder ("CD"); empty when there is none.
std::string DiscSourceFolder() {
    char16_t folder[MAX_PATH] = {};
    OsRegReadProgramString(OS_REG_PROGRAM_NAME, u"CD", folder, MAX_PATH);
    std::string out(StrUtf8Bytes(folder) + 1, '\0');
    StrToUtf8(out.data(), folder, unsigned(out.size()));
    out.resize(strlen(out.c_str()));
    return out;
}

// Records the installed chapter in the registry ("Chapter").
void StoreChapter(uint32_t chapter) {
    OsRegKey key = OsRegCreateKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL);
    OsRegSetDword(key, u"Chapter", chapter);
    OsRegCloseKey(key);
}

// Passes the input on and shows a redrawn picture (without a display the
// picture is drawn in memory); false once the window was closed.
bool Pump(uint32_t waitMs) {
    if (!s_disc.shown) {
        s_disc.window->Idle();
        return true;
    }
    DnWindowPump(waitMs);
    return !s_disc.closed;
}

// Waits for "OK" (true) or for the window to close (false), pumping every
// 10 ms. With a stamp, a change of what the drive shows answers true too:
// a disc was inserted (the drive's folder is mounted anew).
bool WaitForOk(const std::string* stamp = nullptr) {
    s_disc.ok = false;
    for (uint32_t pumps = 1; !s_disc.ok; ++pumps) {
        if (!Pump(kPumpMs))
            return false;
        if (stamp && pumps % kArrivalEveryPumps == 0 && DnDiscDescriptionStamp(s_disc.source) != *stamp) {
            LogWrite(LOG_DEBUG, "Disc install: a disc was inserted");
            return true;
        }
        if (!s_disc.ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpMs));
    }
    return true;
}

bool AskForDisc(uint32_t disc) {
    if (!s_disc.shown) {
        LogWrite(LOG_ERROR, "Disc install: disc %u is needed and there is no window to ask for it", disc);
        return false;
    }
    const std::string stamp = DnDiscDescriptionStamp(s_disc.source);
    DnDiscLayoutAsk(s_disc.window.get(), disc);
    const bool answer = WaitForOk(&stamp);
    DnDiscLayoutInstall(s_disc.window.get());
    return answer;
}

void ShowError(const std::u16string& text) {
    DnDiscLayoutError(s_disc.window.get(), text);
    if (s_disc.shown)
        WaitForOk();
}

}  // namespace

void DnDiscLayoutInstall(CDnDlgWindow* w) {
    w->RemoveControls();
    DnArchiveLayoutBackground(w);
    w->AddControls({
        DnText(0, {28, 234, 484, 254}, kLight, DN_TEXT_BOLD, u"Installing data archive..."),
        DnPercentBar(DN_DISC_BAR, {28, 254, 484, 278}, kDark, kLight),
        DnText(0, {56, 310, 484, 350}, kLight, DN_TEXT_BOLD | DN_TEXT_WRAP,
               u"Disable virus scanner if you experience installation issues."),
    });
}

void DnDiscLayoutAsk(CDnDlgWindow* w, uint32_t disc) {
    const std::u16string number = [disc] {
        std::u16string digits;
        for (const char ch : std::to_string(disc))
            digits.push_back(char16_t(ch));
        return digits;
    }();
    DnArchiveLayoutPattern(w, {0, 230, 512, 360});
    w->AddControls({
        DnText(0, {28, 250, 484, 300}, kLight, DN_TEXT_SIZE_22 | DN_TEXT_WRAP,
               u"Please insert disc " + number + u"."),
        DnButton(DN_DISC_OK, {350, 308, 484, 332}, kDark, kLight, true, u"OK"),
    });
}

// A request and the error panel are both answered with "OK".
static_assert(DN_ERROR_OK == DN_DISC_OK);

void DnDiscLayoutError(CDnDlgWindow* w, const std::u16string& text) {
    DnArchiveLayoutError(w, text);
}

const CDnDlgWindow* DnDiscWindow() {
    return s_disc.window.get();
}

bool DnArchiveInstallFromDisc(ExeFileArchive* target) {
    const std::string source = DiscSourceFolder();
    if (source.empty())
        return true;
    if (!target && DnArchiveIsOpen())
        target = FileGetStore(DnArchiveGetMain());
    if (!target) {
        LogWrite(LOG_ERROR, "Disc install: the data archive is not open");
        return false;
    }
    LogWrite(LOG_DEBUG, "Disc install: from %s", source.c_str());
    s_disc.source = source;
    s_disc.window = std::make_unique<CDnDlgWindow>(512, 360);
    s_disc.window->onCommand = [](uint32_t command) {
        if (command == DN_DISC_OK)
            s_disc.ok = true;
    };
    s_disc.window->onClose = [] { s_disc.closed = true; };
    DnDiscLayoutInstall(s_disc.window.get());
    s_disc.shown = DnWindowCreate(s_disc.window.get(), DN_PRODUCT_TITLE, 512, 360);

    DnDiscUi ui;
    ui.progress = [](uint32_t percent) {
        s_disc.window->SetValue(DN_DISC_BAR, percent);
        return Pump(0);
    };
    ui.askForDisc = AskForDisc;
    ui.error = ShowError;
    uint32_t chapter = 0;
    const DnDiscResult result = DnDiscInstall(source, target, ui, &chapter);
    if (result == DN_DISC_INSTALLED)
        StoreChapter(chapter);
    else
        LogWrite(LOG_ERROR, "Disc install: %s", result == DN_DISC_CANCELLED ? "cancelled" : "failed");
    DnWindowDestroy(s_disc.window.get());
    s_disc = DiscWindow{};
    return result == DN_DISC_INSTALLED;
}
