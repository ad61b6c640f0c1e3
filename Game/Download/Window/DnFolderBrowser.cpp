// The installation's folder browser.
#include "Game/Download/Window/DnFolderBrowser.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "Base/Os/Posix/Desktop/InInstallTexts.h"
#include "Game/Download/Window/DnSplashArt.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr uint32_t kFace = 0xFFD4D0C8;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kText = 0xFF202020;

std::u16string Widen(const std::string& text) {
    std::u16string out;
    for (unsigned char c : text)
        out.push_back(c < 0x80 ? char16_t(c) : u'?');
    return out;
}

// "/home/games" gives "/home", and "/home" gives "/". The root, or a name without a slash, also
// gives "/", so climbing upwards always ends there.
std::string Parent(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    // The root already ends in a slash; without its own case the result would start with "//".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// An installer text as a window shows it: Latin-1 widened, the "&" that
// marks a shortcut letter left out.
std::u16string InstallText(unsigned index) {
    std::u16string shown;
    for (const char* p = InStrGet(index); *p; ++p) {
        // Skips the mark and takes the next character as it is, so "&OK" becomes "OK" and "&&" a
        // single "&". An "&" at the very end is kept.
        if (*p == '&' && p[1])
            ++p;
        shown.push_back(char16_t(static_cast<unsigned char>(*p)));
    }
    return shown;
}

// An installer text (Latin-1) as UTF-8, for a folder name or a caption.
std::string Utf8Of(const char text[]) {
    std::string name;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            name += char(c);
        } else {
            // Latin-1 codes equal the Unicode ones, so two bytes are enough: 0xE9 becomes 0xC3
            // 0xA9.
            name += char(0xC0 | (c >> 6));
            name += char(0x80 | (c & 0x3F));
        }
    }
    return name;
}

}  // namespace

std::vector<std::string> DnBrowseSubFolders(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that can't be read gives an empty list, just like one without subfolders.
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        // Leaves out "." and ".." along with hidden folders.
        if (entry->d_name[0] == '.')
            continue;
        struct stat info;
        // stat follows links, so a link to a folder is listed, while one that leads nowhere is
        // dropped.
        if (stat(Join(folder, entry->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir promises no order. The sort goes by bytes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

void DnBrowseLayout(CDnDlgWindow* w, const std::string& folder, const std::vector<std::string>& subFolders) {
    w->RemoveControls();
    w->AddControls({
        DnPanel(0, {0, 0, 512, 360}, 0xFFECE9D8),
        DnText(0, {12, 8, 500, 30}, kText, DN_TEXT_BOLD | DN_TEXT_MIDDLE, InstallText(IN_STR_SELECT_FOLDER)),
        DnPanel(0, {12, 34, 500, 58}, 0xFFFFFFFF),
        DnBorder(0, {12, 34, 500, 58}, 0xFF404040),
        DnPictureOf(0, {18, 38, 34, 54}, DnArtFolder()),
        DnText(0, {38, 38, 498, 56}, kBlack, DN_TEXT_MIDDLE, Widen(folder)),
        // The buttons come first in the tab order, so Enter chooses at once.
        DnButton(DN_BROWSE_OK, {412, 64, 500, 88}, kFace, kBlack, true, InstallText(IN_STR_OK)),
        DnButton(DN_BROWSE_CANCEL, {412, 94, 500, 118}, kFace, kBlack, false, InstallText(IN_STR_CANCEL)),
        DnMenuItem(DN_BROWSE_PARENT, {12, 64, 400, 88}, kText, 0xFF3060C0, DN_TEXT_MIDDLE, false, u"[..]"),
    });
    // Folders beyond the limit get no row; DnBrowseCommand applies the same limit.
    const size_t shown = std::min<size_t>(subFolders.size(), DN_BROWSE_FOLDERS);
    for (size_t i = 0; i < shown; ++i) {
        // The rows continue below "[..]", which ends at 88: the third folder (i = 2) spans 136 to
        // 160. The control's id carries the index back to DnBrowseCommand.
        const int32_t top = 88 + int32_t(i) * 24;
        w->AddControls({DnMenuItem(DN_BROWSE_FIRST_FOLDER + uint32_t(i), {12, top, 400, top + 24}, kText,
                                   0xFF3060C0, DN_TEXT_MIDDLE, false, Widen(subFolders[i]))});
    }
}

std::string DnBrowseCommand(const std::string& folder, const std::vector<std::string>& subFolders,
                            uint32_t command, const std::string& gameName, bool* done, bool* chosen) {
    *done = false;
    *chosen = false;
    if (command == DN_BROWSE_OK) {
        *done = true;
        *chosen = true;
        // The choice is a folder named after the game inside the one shown, not the shown folder
        // itself.
        return Join(folder, gameName);
    }
    if (command == DN_BROWSE_CANCEL) {
        *done = true;
        return folder;
    }
    if (command == DN_BROWSE_PARENT)
        return Parent(folder);
    // Wraps to a huge number for a command below the first folder's, which is why the command
    // itself is tested as well before the index is used.
    const uint32_t index = command - DN_BROWSE_FIRST_FOLDER;
    if (command >= DN_BROWSE_FIRST_FOLDER && index < subFolders.size() && index < DN_BROWSE_FOLDERS)
        return Join(folder, subFolders[index]);
    // An unknown command leaves the folder as it is, and the caller then redraws nothing.
    return folder;
}

bool DnBrowseFolder(std::string* folder) {
    // The browser starts in the folder that holds the proposal.
    std::string current = Parent(*folder);
    struct stat info;
    // The proposed place may not exist yet: for "/opt/games/Hm" with only "/opt" present, the
    // browser opens in "/opt".
    while (current != "/" && (stat(current.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
        current = Parent(current);
    CDnDlgWindow window(512, 360);
    std::vector<std::string> subFolders = DnBrowseSubFolders(current);
    DnBrowseLayout(&window, current, subFolders);
    bool done = false, chosen = false;
    std::string result;
    window.onCommand = [&](uint32_t command) {
        const std::string next =
            DnBrowseCommand(current, subFolders, command, Utf8Of(InStrGet(IN_STR_GAME_NAME)), &done, &chosen);
        if (done) {
            result = next;
        } else if (next != current) {
            // The folder, its list and the rows change together, as the next command's index is
            // looked up in this list.
            current = next;
            subFolders = DnBrowseSubFolders(current);
            DnBrowseLayout(&window, current, subFolders);
        }
    };
    window.onClose = [&] { done = true; };  // closed: no choice
    // Modal to the window it was opened from (the installer's), which takes
    // no input until the browser closes.
    if (!DnWindowCreate(&window, Utf8Of(InStrGet(IN_STR_SELECT_FOLDER)).c_str(), 512, 360, DnWindowGetCurrent()))
        return false;
    // Also ends when the windows can't go on; chosen is then still false and the caller's folder
    // stays untouched.
    while (!done && DnWindowStep(true)) {
    }
    DnWindowDestroy(&window);
    if (chosen)
        *folder = result;
    return chosen;
}
