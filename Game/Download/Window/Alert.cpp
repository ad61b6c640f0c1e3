// The alert window and its modal loop.
#include "Game/Download/Window/Alert.h"

#include <string>
#include <vector>

#include "Base/Os/OsWindow.h"
#include "Base/Os/Shell.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Download/DnText.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr uint32_t kFace = 0xFFECE9D8;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kLink = 0xFF003399;
constexpr uint32_t kLinkHover = 0xFFFF3300;

DnControl Button(uint32_t id, DnRect rect, bool isDefault, const char16_t label[]) {
    DnControl c = DnButton(id, rect, kFace, kBlack, isDefault, label);
    c.flags |= DN_CTL_HOVERS;
    return c;
}

// The page opens in the player's browser; a game window in front of it
// (often full screen) would hide it, so the game window steps aside first.
void MinimizeGameWindow() {
    // An alert may report that graphics did not start, so the device is asked for its window only
    // once it exists.
    if (GrDevIsCreated())
        OsWindowMinimize(static_cast<OsWindow*>(GrDevGetWindow(nullptr)));
}

void OpenLink(const std::u16string& url) {
    std::string narrow;
    // Each UTF-16 unit outside ASCII becomes one '?', so a character stored as a surrogate pair
    // gives two.
    for (char16_t ch : url)
        narrow.push_back(ch < 0x80 ? char(ch) : '?');
    if (narrow.empty()) {
        LogWrite(LOG_ERROR, "Alert: the link has no address");
        return;
    }
    OsShellOpenUrl(narrow.c_str());
}

// Both kinds of alert run here, and a null question selects the one with "OK". The result is true
// only after ALERT_OK_YES; a failed window, "No", closing and a loop that ends early all leave it
// false.
bool Run(const char message[], const char question[], uint32_t urlId) {
    // Zeroed, so it reads as an empty string if nothing is written to it. The 260 passed below
    // must stay equal to its length.
    char16_t url[260] = {};
    UrlGet(urlId, 260, url);
    CDnDlgWindow window(600, 200);
    if (question)
        AlertLayoutAsk(&window, message, question, url);
    else
        AlertLayoutShow(&window, message, url);
    bool done = false, answer = false;
    // The callbacks hold references to this function's locals, which is sound because the loop
    // below runs inside the same call. The link leaves done unset, so the alert stays open after
    // it.
    window.onCommand = [&](uint32_t command) {
        if (command == ALERT_LINK) {
            MinimizeGameWindow();
            OpenLink(url);
        } else if (command == ALERT_OK_YES) {
            done = true;
            answer = true;
        } else if (command == ALERT_NO && question) {
            done = true;
        }
    };
    window.onClose = [&] { done = true; };  // closed: "No"
    // Raised from a window of ours, the alert is modal to it: that window
    // takes no input until the player has answered.
    if (!DnWindowCreate(&window, "Hollowmere", 600, 200, DnWindowGetCurrent())) {
        // A null message is logged as empty text, and the space appears only between a message and
        // a question.
        LogWrite(LOG_ERROR, "Alert: %s%s%s", message ? message : "", question ? " " : "",
                 question ? question : "");
        return false;
    }
    // The body is empty because DnWindowStep does the work; a false from it ends the wait even
    // without an answer.
    while (!done && DnWindowStep(true)) {
    }
    DnWindowDestroy(&window);
    return answer;
}

}  // namespace

// Removing the old controls first lets a window be laid out again. The panel goes in first, so the
// rest lies over it. The url here is only the link's label; the address opened is the copy held by
// Run.
void AlertLayoutShow(CDnDlgWindow* w, const char message[], const char16_t url[]) {
    w->RemoveControls();
    w->AddControls({
        DnPanel(0, {0, 0, 600, 200}, kFace),
        DnText(0, {16, 16, 584, 128}, kBlack, DN_TEXT_WRAP, DnWiden(message)),
        Button(ALERT_OK_YES, {262, 167, 338, 190}, true, u"OK"),
        DnLink(ALERT_LINK, {16, 128, 584, 144}, kLink, kLinkHover, 0, url),
    });
}

// The message gets 80 pixels of height here (16 to 96) against 112 in the other layout, which
// makes room for the question. The two buttons, 76 wide with a gap of 8, centre on x = 300.
void AlertLayoutAsk(CDnDlgWindow* w, const char message[], const char question[], const char16_t url[]) {
    w->RemoveControls();
    w->AddControls({
        DnPanel(0, {0, 0, 600, 200}, kFace),
        DnText(0, {16, 16, 584, 96}, kBlack, DN_TEXT_WRAP, DnWiden(message)),
        DnText(0, {16, 128, 584, 144}, kBlack, DN_TEXT_WRAP, DnWiden(question)),
        Button(ALERT_OK_YES, {220, 167, 296, 190}, true, u"Yes"),
        Button(ALERT_NO, {304, 167, 380, 190}, false, u"No"),
        DnLink(ALERT_LINK, {16, 96, 584, 128}, kLink, kLinkHover, 0, url),
    });
}

void AlertShow(const char message[], uint32_t urlId) {
    Run(message, nullptr, urlId);
}

bool AlertAsk(const char message[], const char question[], uint32_t urlId) {
    return Run(message, question, urlId);
}
