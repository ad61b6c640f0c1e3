// The registry over profile files. Names and string data are escaped so that
// any text survives the profile format: units that the format gives a meaning
// (",", ";", "\"", "=", "[", "]", "%", "@", control characters and blanks at
// either end) are written as "%" and four hexadecimal digits. The empty value
// name is written "@". Values are "sz:<text>" or "dword:<decimal>".
#include "Base/Os/Reg.h"

#include "Base/Os/Lock.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Base/Services/Profile.h"

#include <cstdlib>
#include <string>

// Keeps a two-hive registry in profile files, where a key is a section named by its escaped path
// and a value is an entry in it. Calls that touch a hive hold the one lock, load the profile on
// first use through RegLoad, and after a change write the whole hive back through RegSave. An open
// key is only a hive number and a path, not a pointer into the profile, so it can outlive a
// deleted section or a switch of hive files. Opened keys are heap records freed by OsRegCloseKey;
// the two roots are static.
struct OsRegKeyRec {
    unsigned hive;
    std::u16string path;  // escaped, components joined by "\"; empty for a hive's root
};

namespace {

// The values index RegState's hives and the file list in OsRegSetHiveFiles, so their order must
// match there; REG_HIVES is the count.
enum : unsigned { REG_HIVE_MACHINE, REG_HIVE_USER, REG_HIVES };

constexpr char16_t REG_FILE[] = u"Registry.ini";
constexpr unsigned REG_PATH_CHARS = 4096;

// The roots are recognized by their address, which keeps OsRegCloseKey from deleting them.
OsRegKeyRec s_machineRoot = {REG_HIVE_MACHINE, u""};
OsRegKeyRec s_userRoot = {REG_HIVE_USER, u""};

struct RegHive {
    // Null until the hive is first used, and again after its file is switched.
    HProfile profile = nullptr;
    // Empty when there is no place to save to; the hive then lives in memory only.
    std::u16string file;
    // The file was set by OsRegSetHiveFiles, so RegLoad must not put the default in its place.
    bool custom = false;
    // The file exists but could not be read (too large, not a regular file,
    // not ours to read): it is never replaced by what little this process
    // knows, so changes stay in memory only.
    bool unreadable = false;
};

struct RegState {
    RegState() { CritSectInit(&lock); }
    CritSect lock;
    RegHive hives[REG_HIVES];
};

RegState& RegGetState() {
    // Made on first use and never freed, so that calls made while the program shuts down still
    // find the lock and the hives.
    static RegState* s_state = new RegState;
    return *s_state;
}

std::u16string RegDefaultFile(unsigned hive) {
    char16_t dir[REG_PATH_CHARS];
    if (hive == REG_HIVE_USER) {
        if (!PathGetConfigDir(dir, REG_PATH_CHARS))
            return u"";
        // The program name is appended without a separator, so the folder has to end in a slash.
        return std::u16string(dir) + ProgramGetName() + u"/" + REG_FILE;
    }
    // The first folder of $XDG_CONFIG_DIRS, else /etc/xdg.
    const char* dirs = getenv("XDG_CONFIG_DIRS");
    // Only an absolute first entry counts: "/a:/b" gives "/a", while "conf:/b" and ":/b" both give
    // "/etc/xdg".
    std::string first = dirs && *dirs && *dirs == '/'
                            ? std::string(dirs).substr(0, std::string(dirs).find(':'))
                            : std::string("/etc/xdg");
    StrPrintf(dir, REG_PATH_CHARS, u"%S/", first.c_str());
    return std::u16string(dir) + ProgramGetName() + u"/" + REG_FILE;
}

// The hive's profile, loaded at first use. Called with the lock held.
HProfile RegLoad(unsigned hive) {
    RegHive& state = RegGetState().hives[hive];
    if (!state.profile) {
        if (!state.custom)
            state.file = RegDefaultFile(hive);
        // A file that does not exist is the normal first run: the profile stays empty and saving
        // is allowed.
        state.profile = ProfileCreate();
        state.unreadable = false;
        if (!state.file.empty() && PathFileExists(state.file.c_str()) &&
            !ProfileAddFile(state.profile, state.file.c_str())) {
            state.unreadable = true;
            LogWrite(LOG_ERROR, "Registry: %S cannot be read; it is left as it is and changes are not saved",
                     state.file.c_str());
        }
    }
    return state.profile;
}

// Called with the lock held and after RegLoad, which sets the profile and the file name. A failure
// is only logged: the change remains in memory and the caller is not told.
void RegSave(unsigned hive) {
    RegHive& state = RegGetState().hives[hive];
    if (state.file.empty()) {
        LogWrite(LOG_ERROR, "Registry: no file for the hive; change not kept");
        return;
    }
    if (state.unreadable) {
        LogWrite(LOG_ERROR, "Registry: %S could not be read; change not saved over it", state.file.c_str());
        return;
    }
    // The folders must exist before the save. The strip flag keeps the file name itself from being
    // made into a folder.
    PathCreateDirectory(state.file.c_str(), PATH_CREATE_ALL_LEVELS | PATH_CREATE_STRIP_FILE);
    if (!ProfileSave(state.profile, state.file.c_str()))
        LogWrite(LOG_ERROR, "Registry: cannot save %S", state.file.c_str());
}

bool RegIsHex(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
}

bool RegNeedsEscape(char16_t ch, bool atEdge) {
    if (ch < 0x20 || ch == 0x7F)
        return true;
    switch (ch) {
        case u',':
        case u';':
        case u'"':
        case u'=':
        case u'[':
        case u']':
        case u'%':
        case u'@':
            return true;
        case u' ':
            return atEdge;
        default:
            return false;
    }
}

// " a=b" becomes "%0020a%003Db". The percent sign is escaped as well, so text that already looks
// like a group comes back unchanged.
std::u16string RegEscape(const char16_t text[], bool keepBackslash = false) {
    std::u16string out;
    const unsigned length = StrLen(text);
    for (unsigned i = 0; i < length; ++i) {
        const char16_t ch = text[i];
        if (ch == u'\\' && keepBackslash) {
            out += ch;
        } else if (RegNeedsEscape(ch, i == 0 || i + 1 == length)) {
            // A group takes six units: the percent sign, four digits and the terminator.
            char16_t group[8];
            StrPrintf(group, 8, u"%%%04X", unsigned(ch));
            out += group;
        } else {
            out += ch;
        }
    }
    return out;
}

std::u16string RegUnescape(const char16_t text[]) {
    std::u16string out;
    for (const char16_t* p = text; *p; ++p) {
        // The tests run left to right and stop at the terminator, so a "%" near the end does not
        // read past it. A "%" without four digits is kept as it stands.
        if (*p == u'%' && RegIsHex(p[1]) && RegIsHex(p[2]) && RegIsHex(p[3]) && RegIsHex(p[4])) {
            char16_t digits[5] = {p[1], p[2], p[3], p[4], 0};
            out += char16_t(StrToUnsigned(digits, nullptr, 16));
            // Skips the digits; the loop's own step passes the "%".
            p += 4;
        } else {
            out += *p;
        }
    }
    return out;
}

std::u16string RegValueName(const char16_t name[]) {
    // A value really named "@" is escaped to "%0040", so it cannot collide with the empty name.
    return name[0] ? RegEscape(name) : std::u16string(u"@");
}

// The escaped full path of a sub-key; empty components ("a\\b", a leading or
// trailing "\") are dropped.
std::u16string RegJoin(const OsRegKeyRec& parent, const char16_t subKey[]) {
    // The parent's path is already escaped and is taken as it is; escaping it again would change
    // every "%" in it. Under "Software", the sub-key "\a\\b\" gives "Software\a\b".
    std::u16string path = parent.path;
    std::u16string component;
    auto flush = [&] {
        if (component.empty())
            return;
        if (!path.empty())
            path += u'\\';
        path += RegEscape(component.c_str());
        component.clear();
    };
    for (const char16_t* p = subKey; *p; ++p) {
        if (*p == u'\\')
            flush();
        else
            component += *p;
    }
    // The last component has no backslash after it to end it.
    flush();
    return path;
}

// A key exists when its section does or when it has sub-keys.
bool RegKeyExists(HProfile profile, const std::u16string& path, bool* hasSubKeys) {
    // A hive's root exists without a section. This return leaves hasSubKeys unset, so callers
    // initialize it or rule out the empty path.
    if (path.empty())
        return true;
    bool exists = false;
    *hasSubKeys = false;
    // The closing backslash keeps "Soft" from taking "Software\x" for its sub-key.
    const std::u16string prefix = path + u'\\';
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* name = ProfileEnumNextSection(sections)) {
        if (!StrCmpI(name, path.c_str()))
            exists = true;
        else if (!StrCmpI(name, prefix.c_str(), unsigned(prefix.size())))
            exists = *hasSubKeys = true;
    }
    ProfileEnumClose(sections);
    return exists;
}

OsRegKey RegOpen(OsRegKey parent, const char16_t subKey[], bool create) {
    ASSERTMSG(subKey, "keyName");
    if (!parent)
        return nullptr;
    CCritSectLock guard(&RegGetState().lock);
    HProfile profile = RegLoad(parent->hive);
    const std::u16string path = RegJoin(*parent, subKey);
    bool hasSubKeys = false;
    if (!RegKeyExists(profile, path, &hasSubKeys)) {
        if (!create)
            return nullptr;
        // Only the full path gets a section. The levels above it exist from then on because they
        // have a sub-key.
        ProfileCreateSection(profile, path.c_str());
        RegSave(parent->hive);
    }
    // The caller owns the record. An empty subKey gives a second record for the parent, even for a
    // root, which is closed like any other.
    return new OsRegKeyRec{parent->hive, path};
}

bool RegIsRoot(OsRegKey key) {
    return key == &s_machineRoot || key == &s_userRoot;
}

// The stored text of a value ("sz:..." or "dword:..."), or empty.
std::u16string RegReadRaw(OsRegKey key, const char16_t valueName[]) {
    CCritSectLock guard(&RegGetState().lock);
    HProfile profile = RegLoad(key->hive);
    // The text is copied into the result while the lock is still held.
    return ProfileGetString(profile, key->path.c_str(), RegValueName(valueName).c_str(), u"");
}

void RegWriteRaw(OsRegKey key, const char16_t valueName[], const std::u16string& raw) {
    CCritSectLock guard(&RegGetState().lock);
    HProfile profile = RegLoad(key->hive);
    ProfileSetString(profile, key->path.c_str(), RegValueName(valueName).c_str(), raw.c_str());
    RegSave(key->hive);
}

}  // namespace

const OsRegKey OS_REG_MACHINE = &s_machineRoot;
const OsRegKey OS_REG_USER = &s_userRoot;

// The access argument has no effect; a key opened for reading can also be written.
OsRegKey OsRegOpenKey(OsRegKey parent, const char16_t subKey[], uint32_t /*access*/) {
    return RegOpen(parent, subKey, false);
}

OsRegKey OsRegCreateKey(OsRegKey parent, const char16_t subKey[], uint32_t /*access*/) {
    return RegOpen(parent, subKey, true);
}

void OsRegCloseKey(OsRegKey key) {
    if (key && !RegIsRoot(key))
        delete key;
}

unsigned OsRegDeleteKey(OsRegKey parent, const char16_t subKey[]) {
    ASSERTMSG(subKey, "keyName");
    if (!parent)
        return 0;
    CCritSectLock guard(&RegGetState().lock);
    HProfile profile = RegLoad(parent->hive);
    const std::u16string path = RegJoin(*parent, subKey);
    bool hasSubKeys = false;
    // A root, a missing key and a key with sub-keys are refused with 0, so a tree must be deleted
    // from its leaves upward.
    if (path.empty() || !RegKeyExists(profile, path, &hasSubKeys) || hasSubKeys)
        return 0;
    ProfileDeleteSection(profile, path.c_str());
    RegSave(parent->hive);
    // Reports the deletion in memory; a failed save does not change the answer.
    return 1;
}

void OsRegDeleteValue(OsRegKey key, const char16_t valueName[]) {
    ASSERTMSG(valueName, "valueName");
    if (!key)
        return;
    CCritSectLock guard(&RegGetState().lock);
    HProfile profile = RegLoad(key->hive);
    const std::u16string name = RegValueName(valueName);
    // Deleting a value that is not there does not rewrite the file.
    if (!ProfileGetValueCount(profile, key->path.c_str(), name.c_str()))
        return;
    ProfileDeleteKey(profile, key->path.c_str(), name.c_str());
    RegSave(key->hive);
}

void OsRegReadString(OsRegKey key, const char16_t valueName[], unsigned chars, char16_t dest[]) {
    ASSERTMSG(valueName, "valueName");
    ASSERTMSG(dest, "dest");
    ASSERTMSG(chars, "chars");
    // Set first, so that a null key, a missing value or one of another type leaves an empty
    // string.
    dest[0] = 0;
    if (!key)
        return;
    const std::u16string raw = RegReadRaw(key, valueName);
    if (raw.compare(0, 3, u"sz:"))
        return;
    // Unescaping comes before the cut to the buffer's size, so a cut cannot split a "%" group.
    StrCopy(dest, RegUnescape(raw.c_str() + 3).c_str(), chars);
}

unsigned OsRegReadDword(OsRegKey key, const char16_t valueName[], uint32_t* value) {
    ASSERTMSG(valueName, "valueName");
    ASSERTMSG(value, "result");
    *value = 0;
    if (!key)
        return 0;
    const std::u16string raw = RegReadRaw(key, valueName);
    // Refuses another type, and a prefix with no number after it.
    if (raw.compare(0, 6, u"dword:") || raw.size() == 6)
        return 0;
    const char16_t* digits = raw.c_str() + 6;
    // The first unit must be a digit, which keeps out signs and blanks: "-1" would otherwise turn
    // into a huge unsigned number.
    if (*digits < u'0' || *digits > u'9')
        return 0;
    const char16_t* end = digits;
    const uint64_t number = StrToInt64(digits, &end, 10);
    // The number must run to the end of the text and fit 32 bits: "12x" and "4294967296" both
    // return 0 and leave *value at 0.
    if (*end || number > UINT32_MAX)
        return 0;
    *value = uint32_t(number);
    return 1;
}

void OsRegSetString(OsRegKey key, const char16_t valueName[], const char16_t string[]) {
    ASSERTMSG(valueName, "valueName");
    ASSERTMSG(string, "string");
    // An empty string is stored as "sz:", so the value exists, though OsRegReadString returns the
    // same for a missing one.
    if (key)
        RegWriteRaw(key, valueName, u"sz:" + RegEscape(string));
}

void OsRegSetDword(OsRegKey key, const char16_t valueName[], uint32_t value) {
    ASSERTMSG(valueName, "valueName");
    if (!key)
        return;
    // The longest text is "dword:4294967295", 16 units and the terminator.
    char16_t text[24];
    StrPrintf(text, 24, u"dword:%u", value);
    RegWriteRaw(key, valueName, text);
}

void OsRegReadProgramString(const char16_t programName[], const char16_t valueName[], char16_t dest[],
                            unsigned chars) {
    ASSERTMSG(programName, "programName");
    ASSERTMSG(valueName, "valueName");
    ASSERTMSG(dest, "dest");
    ASSERTMSG(chars, "chars");
    dest[0] = 0;
    const std::u16string path = std::u16string(u"Software\\") + programName;
    OsRegKey key = OsRegOpenKey(OS_REG_MACHINE, path.c_str(), OS_REG_ACCESS_READ);
    // The user hive is tried only when the machine hive lacks the key. A machine key without this
    // value gives an empty string, not the user's value.
    if (!key)
        key = OsRegOpenKey(OS_REG_USER, path.c_str(), OS_REG_ACCESS_READ);
    if (!key)
        return;
    OsRegReadString(key, valueName, chars, dest);
    OsRegCloseKey(key);
}

void OsRegSetHiveFiles(const char16_t machineFile[], const char16_t userFile[]) {
    RegState& state = RegGetState();
    CCritSectLock guard(&state.lock);
    const char16_t* files[REG_HIVES] = {machineFile, userFile};
    for (unsigned hive = 0; hive < REG_HIVES; ++hive) {
        RegHive& entry = state.hives[hive];
        // Nothing is saved here, since each change was already written when it was made. Keys
        // still open refer to the new files from now on.
        if (entry.profile)
            ProfileClose(entry.profile);
        // Null makes RegLoad read the new file at the next use and judge afresh whether it is
        // readable.
        entry.profile = nullptr;
        // A null name returns the hive to its default file.
        entry.custom = files[hive] != nullptr;
        entry.file = files[hive] ? files[hive] : u"";
    }
}
