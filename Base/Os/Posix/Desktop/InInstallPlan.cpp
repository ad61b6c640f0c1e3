// The install plan and its steps.
#include "Base/Os/Posix/Desktop/InInstallPlan.h"

#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A UTF-8 byte never yields more than one UTF-16 unit, so size + 1 units hold the text and its
// terminator.
std::u16string Wide(const std::string& text) {
    std::vector<char16_t> out(text.size() + 1);
    StrFromUtf8(out.data(), text.c_str(), unsigned(out.size()));
    return out.data();
}

// Uninstall may run for a step whose Install failed or whose result is already gone, so it has to
// tolerate missing things and reports nothing.
struct Step {
    virtual ~Step() = default;
    virtual bool Install() = 0;
    virtual void Uninstall() = 0;
};

// A folder and its missing parents. Uninstall removes the folder itself
// when it is empty; a plain folder (one that others share, such as the
// applications menu's) stays.
struct FolderStep : Step {
    FolderStep(std::string path, bool plain) : path(std::move(path)), plain(plain) {}
    bool Install() override {
        // The search starts at 1 to skip the root: /a/b gives the levels /a and /a/b, the last
        // because substr with npos takes the whole path. EEXIST counts as done whatever stands
        // there; a file in the last place shows up only when a later step writes below it.
        for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string level = path.substr(0, slash);
            if (mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
            if (slash == std::string::npos)
                return true;
        }
    }
    // rmdir refuses a folder that still holds something, which keeps files the player put there.
    // Parents that Install made stay.
    void Uninstall() override {
        if (!plain)
            rmdir(path.c_str());
    }
    std::string path;
    bool plain;
};

// A file written whole: beside its place, synced, then renamed over it.
struct FileStep : Step {
    FileStep(std::string path, std::string data, mode_t mode)
        : path(std::move(path)), data(std::move(data)), mode(mode) {}
    bool Install() override {
        // The temporary file has to be in the same folder: rename cannot cross file systems, and
        // within one it swaps the file in whole.
        std::string temp = path + ".XXXXXX";
        const int fd = mkstemp(temp.data());
        if (fd < 0)
            return false;
        bool ok = true;
        // write may take only part of the data, so each round goes on from what was taken.
        for (size_t done = 0; ok && done < data.size();) {
            const ssize_t n = write(fd, data.data() + done, data.size() - done);
            ok = n > 0;
            done += ok ? size_t(n) : 0;
        }
        // mkstemp creates the file with mode 0600, so the wanted mode is set here. The sync comes
        // before the rename; otherwise a crash could leave the final name on incomplete data.
        ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
        // close stands first in the expression, so the descriptor is released after a failure too.
        ok = close(fd) == 0 && ok;
        ok = ok && rename(temp.c_str(), path.c_str()) == 0;
        if (!ok)
            unlink(temp.c_str());
        return ok;
    }
    void Uninstall() override { unlink(path.c_str()); }
    std::string path, data;
    mode_t mode;
};

// A string value under the program's key in the user's hive.
struct RegistryStep : Step {
    RegistryStep(std::u16string name, std::u16string value)
        : name(std::move(name)), value(std::move(value)) {}
    bool Install() override {
        OsRegKey key = OsRegCreateKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL);
        if (!key)
            return false;
        OsRegSetString(key, name.c_str(), value.c_str());
        OsRegCloseKey(key);
        return true;
    }
    // Opens the key rather than creating it, so uninstalling does not bring a missing key into
    // being.
    void Uninstall() override {
        if (OsRegKey key = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL)) {
            OsRegDeleteValue(key, name.c_str());
            OsRegCloseKey(key);
        }
    }
    std::u16string name, value;
};

// Desktop entries are key=value text: values lose line breaks.
std::string EntryValue(const std::string& text) {
    // A line break would end the value, and the rest would be read as a line of its own.
    std::string out;
    for (char c : text)
        if (c != '\n' && c != '\r')
            out.push_back(c);
    return out;
}

// The Exec value quotes the path as desktop entries require.
std::string ExecQuoted(const std::string& path) {
    std::string out = "\"";
    // For example, /a$b becomes "/a\$b", with the quotes as part of the result.
    for (char c : EntryValue(path)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// Installing walks this list forwards and uninstalling backwards, so a folder comes before the
// file in it, and the program is in place before "Path" records it. Uninstalling rebuilds the list
// from the place, which must therefore give the same paths as at install time.
std::vector<std::unique_ptr<Step>> BuildPlan(const InInstallPlace& place, const void* image, size_t bytes,
                                             const std::string& source) {
    std::vector<std::unique_ptr<Step>> plan;
    const std::string folder = InInstallFolder(place);
    const std::string exe = InInstallExecutablePath(place);
    plan.push_back(std::make_unique<FolderStep>(folder, false));
    // The image is null when uninstalling, which uses only this step's path.
    plan.push_back(std::make_unique<FileStep>(
        exe, image ? std::string(static_cast<const char*>(image), bytes) : std::string(), 0755));
    plan.push_back(std::make_unique<RegistryStep>(u"Path", Wide(exe)));
    plan.push_back(std::make_unique<RegistryStep>(u"Src", Wide(source)));
    plan.push_back(std::make_unique<FolderStep>(place.dataHome + "/applications", true));
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + EntryValue(place.gameName) +
                              "\nExec=" + ExecQuoted(exe) +
                              " %u\nTerminal=false\nCategories=Game;RolePlaying;\n" +
                              "MimeType=x-scheme-handler/hollowmere;\n";
    plan.push_back(std::make_unique<FileStep>(InInstallDesktopEntryPath(place), entry, 0644));
    return plan;
}

}  // namespace

InInstallPlace InInstallDefaultPlace() {
    InInstallPlace place;
    const char* data = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    // An empty or relative XDG_DATA_HOME is ignored in favour of HOME.
    place.dataHome = data && data[0] == '/' ? data : std::string(home ? home : "") + "/.local/share";
    place.gameName = "Hollowmere";
    place.programName = "Hm";
    return place;
}

std::string InInstallFolder(const InInstallPlace& place) {
    return place.folder.empty() ? place.dataHome + "/" + place.gameName : place.folder;
}

std::string InInstallExecutablePath(const InInstallPlace& place) {
    return InInstallFolder(place) + "/" + place.programName;
}

// Fills in only folder and programName; the caller supplies dataHome, which the desktop entry's
// path needs.
bool InInstallRecordedPlace(InInstallPlace* place) {
    char16_t path[1024] = {};
    OsRegKey key = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_READ);
    if (key)
        OsRegReadString(key, u"Path", 1024, path);
    OsRegCloseKey(key);
    if (!path[0])
        return false;
    // A UTF-16 unit takes at most three UTF-8 bytes, and 3 * 1024 = 3072.
    char utf8[3072];
    StrToUtf8(utf8, path, sizeof(utf8));
    const std::string exe = utf8;
    const size_t slash = exe.rfind('/');
    // /home/u/Hm splits into /home/u and Hm. A path with no slash, directly under the root or
    // ending in a slash is refused before place is touched.
    if (slash == std::string::npos || slash == 0 || slash + 1 == exe.size())
        return false;
    place->folder = exe.substr(0, slash);
    place->programName = exe.substr(slash + 1);
    return true;
}

bool InFolderProbe(const std::string& folder, std::string* reason) {
    if (folder.empty() || folder[0] != '/') {
        *reason = "not a full path";
        return false;
    }
    std::vector<std::string> made;
    bool ok = true;
    // Only the levels this call made are noted, so the clean-up leaves folders that were there
    // before.
    for (size_t slash = folder.find('/', 1); ok; slash = folder.find('/', slash + 1)) {
        const std::string level = folder.substr(0, slash);
        if (mkdir(level.c_str(), 0755) == 0)
            made.push_back(level);
        else if (errno != EEXIST)
            ok = false;
        if (slash == std::string::npos)
            break;
    }
    // An existing folder passes the walk without showing whether it can be written to, so a real
    // file is made in it.
    if (ok) {
        std::string probe = folder + "/_temp$.XXXXXX";
        const int fd = mkstemp(probe.data());
        ok = fd >= 0;
        if (ok) {
            close(fd);
            unlink(probe.c_str());
        }
    }
    // errno is read before the clean-up below, whose calls could overwrite it.
    if (!ok)
        *reason = strerror(errno);
    // Deepest first, as rmdir takes only empty folders.
    for (size_t i = made.size(); i-- > 0;)
        rmdir(made[i].c_str());
    return ok;
}

// The file name depends on neither the game name nor the install folder, so places with the same
// dataHome share one entry.
std::string InInstallDesktopEntryPath(const InInstallPlace& place) {
    return place.dataHome + "/applications/ostravel-hollowmere.desktop";
}

bool InInstallRunPlan(const InInstallPlace& place, const void* image, size_t bytes,
                      const std::string& source) {
    std::vector<std::unique_ptr<Step>> plan = BuildPlan(place, image, bytes, source);
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i]->Install())
            continue;
        // Logged before the undoing, which could change errno. Step numbers count from 0.
        LogWrite(LOG_ERROR, "Install: step %u failed: %s", unsigned(i), strerror(errno));
        // Starts with the failed step itself, which may have done part of its work: a failure at
        // step 5 undoes 5 down to 0.
        for (size_t undo = i + 1; undo-- > 0;)
            plan[undo]->Uninstall();
        return false;
    }
    return true;
}

void InInstallUninstallPlan(const InInstallPlace& place) {
    std::vector<std::unique_ptr<Step>> plan = BuildPlan(place, nullptr, 0, {});
    // Files before the folders that hold them. Only the registry values
    // installing wrote go: the key also holds the game's own settings.
    for (size_t i = plan.size(); i-- > 0;)
        plan[i]->Uninstall();
}
