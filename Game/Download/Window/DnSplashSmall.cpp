// The small splash window of an installation: connecting, the choice of
// the install folder, the download, and the failure panels.
#include "Game/Download/Window/DnSplashSmall.h"

#include "Base/Os/Posix/Desktop/InInstallPlan.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/Download.h"
#include "Game/Download/Window/DnSplashArt.h"

namespace {

constexpr uint32_t kText = 0xFF464646;
constexpr uint32_t kFace = 0xFFD4D0C8;
constexpr uint32_t kBlack = 0xFF000000;
// 80 × 64 units, the emblem's own size, and to the right of x = 404, where the bar and the
// folder's panel end.
constexpr DnRect kEmblem = {415, 292, 495, 356};

// UTF-16 never takes more units than UTF-8 takes bytes, so one unit a byte and a terminator are
// enough. The surplus is cut off at the first zero: the two bytes of an é leave one unit.
std::u16string Widen(const std::string& utf8) {
    std::u16string out(utf8.size() + 1, u'\0');
    StrFromUtf8(out.data(), utf8.c_str(), unsigned(out.size()));
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

// Every small window starts with the background pattern and the logo.
void Background(CDnDlgWindow* w) {
    // Each layout replaces the one before it whole; without this the former state's buttons would
    // stay among the new ones.
    w->RemoveControls();
    w->AddControls({
        DnPattern(0, {0, 0, 512, 360}, {0xFF737373, 0xFF737373, 0xFF7D7D7D, 0xFF7D7D7D}),
        DnPictureOf(0, {28, 50, 488, 186}, DnArtSmallLogo()),
    });
}

}  // namespace

void DnSmallLayoutConnecting(CDnDlgWindow* w, bool downloading) {
    Background(w);
    w->AddControls({
        DnBar(DN_SMALL_BAR, {80, 330, 404, 334}, kText),
        DnText(0, {60, 298, 502, 326}, kText, DN_TEXT_SIZE_22,
               downloading ? u"Downloading..." : u"Connecting to Ostravel..."),
    });
    if (downloading)
        w->AddControls({DnPictureOf(0, kEmblem, DnArtEmblem())});
}

void DnSmallLayoutFolder(CDnDlgWindow* w, const std::string& folder) {
    Background(w);
    w->AddControls({
        DnPanel(0, {15, 230, 404, 254}, kFace),
        DnBorder(0, {15, 230, 404, 254}, 0xFF404040),
        DnPictureOf(0, {22, 234, 38, 252}, DnArtFolder()),
        DnText(0, {42, 234, 402, 252}, kBlack, DN_TEXT_MIDDLE, Widen(folder)),
        DnButton(DN_SMALL_CHANGE, {417, 230, 496, 254}, kFace, kBlack, false, u"Change..."),
        DnButton(DN_SMALL_OK, {417, 258, 496, 282}, kFace, kBlack, true, u"OK"),
        DnPictureOf(0, kEmblem, DnArtEmblem()),
    });
}

void DnSmallLayoutFailure(CDnDlgWindow* w, bool install) {
    Background(w);
    w->AddControls({
        DnPanel(0, {32, 158, 480, 294}, 0xF0804040),
        DnBorder(0, {32, 158, 480, 294}, kBlack),
        DnText(0, {36, 162, 458, 290}, 0xFFFFFFFF, DN_TEXT_BOLD | DN_TEXT_WRAP,
               install
                   ? u"Unable To Install\n\nThe installer could not write Hollowmere to the chosen folder. "
                     u"Please choose another folder or check its permissions."
                   : u"Unable To Connect\n\nHollowmere is unable to connect to the Ostravel network. Please "
                     u"check your internet connection and firewall settings, then try again."),
        DnButton(DN_SMALL_FAILURE_OK, {388, 258, 468, 282}, kFace, kBlack, true, u"OK"),
    });
    if (install)
        w->AddControls({DnPictureOf(0, kEmblem, DnArtEmblem())});
}

// Spends the elapsed time on counts that cost e / 4096 ms each. As e grows by 1/1024 with every
// count, the bar slows down the longer the wait lasts, and it stops at DN_BAR_MAX.
uint32_t DnSmallCreep(uint32_t elapsedMs) {
    // In 32 bits d * 4096 would overflow from 2^20 ms on, about 17 minutes.
    uint64_t d = elapsedMs;
    uint64_t e = 4000;
    uint32_t c = 0;
    while (c < DN_BAR_MAX && d * 4096 / e != 0) {
        // The cost is rounded down and is 0 while e climbs from 4000 to 4096 in steps of 3, so the
        // first 32 counts are free: 0 ms gives 0, but 1 ms already gives 33, if DN_BAR_MAX allows
        // it.
        d = d > e / 4096 ? d - e / 4096 : 0;
        e += e / 1024;
        ++c;
    }
    return c;
}
