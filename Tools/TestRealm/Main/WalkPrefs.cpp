// Sets the client's local preferences before it starts, as a player's
// earlier run would have left them: opens (or makes) the data archive in the
// folder given and sets each "Name=Value" key in the archive's local
// preferences profile (section "Prefs"; a choice is stored as its index,
// as the client writes it). The walks start the client at the largest UI
// size this way.
//
//   hm_walk_prefs <archive folder> Name=Value...
//
// Exit code 0 when every key was written, 2 on a bad command line, 1 when
// the archive cannot be opened or written.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"
#include "Game/Download/DnArchive.h"
#include "Game/Pref/PrData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char16_t kSection[] = u"Prefs";

std::u16string Wide(const char* text) {
    std::u16string out(strlen(text) + 1, u'\0');
    StrFromUtf8(out.data(), text, unsigned(out.size()));
    out.resize(StrLen(out.c_str()));
    return out;
}

// The profile the archive holds, or an empty one.
HProfile ReadProfile() {
    HProfile profile = ProfileCreate();
    uint32_t error = 0;
    if (HFile file = FileOpenStream(DnArchiveGetMain(), PREF_LOCAL_FILE_ID, 0, FILE_OPEN_READ, &error)) {
        uint32_t bytes = 0;
        if (const char16_t* text = FileReadText(file, &bytes)) {
            if (bytes >= 2)
                ProfileAddText(profile, text, bytes / 2);
            FileUnlockData(file, text);
        }
        HandleClose(HandleRecOf(file));
    }
    return profile;
}

bool WriteProfile(HProfile profile) {
    ProfileText text = ProfileToText(profile);
    bool written = false;
    uint32_t error = 0;
    if (HFile file = FileOpenStream(DnArchiveGetMain(), PREF_LOCAL_FILE_ID, 0, FILE_OPEN_WRITE, &error)) {
        written = FileWrite(file, text.text, text.chars * uint32_t(sizeof(char16_t)));
        HandleClose(HandleRecOf(file));
    }
    MemFree(text.text);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: hm_walk_prefs <archive folder> Name=Value...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const char* equals = strchr(argv[i], '=');
        if (!equals || equals == argv[i] || !equals[1] || strspn(equals + 1, "0123456789") != strlen(equals + 1)) {
            fprintf(stderr, "hm_walk_prefs: \"%s\" is not Name=decimal number\n", argv[i]);
            return 2;
        }
    }
    const std::u16string folder = Wide(argv[1]) + u"/";
    DnArchiveSetFolder(folder.c_str());
    if (!DnArchiveOpenAll(true)) {
        fprintf(stderr, "hm_walk_prefs: cannot open the data archive in %s\n", argv[1]);
        return 1;
    }
    HProfile profile = ReadProfile();
    ProfileCreateSection(profile, kSection);
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        const size_t equals = word.find('=');
        const std::u16string name = Wide(word.substr(0, equals).c_str());
        ProfileSetUnsigned(profile, kSection, name.c_str(), uint32_t(strtoul(word.c_str() + equals + 1, nullptr, 10)));
    }
    const bool written = WriteProfile(profile);
    ProfileClose(profile);
    while (DnArchiveGetRefCount())
        DnArchiveRelease();
    if (!written) {
        fprintf(stderr, "hm_walk_prefs: cannot write the preferences into the archive in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
