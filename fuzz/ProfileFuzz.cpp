// libFuzzer target for profile files: the input is a file's bytes, decoded
// as the file reader does (either UTF-16 byte order or 8-bit text), parsed,
// queried through every getter, saved, and the saved text parsed again.
#include <cstddef>
#include <cstdint>

#include "Base/Rtl/Mem.h"
#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"

namespace {

void FuzzQueryAll(HProfile profile) {
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        HProfKeyEnum keys = ProfileEnumKeys(profile, section);
        while (const char16_t* key = ProfileEnumNextKey(keys)) {
            const unsigned count = ProfileGetValueCount(profile, section, key);
            for (unsigned i = 0; i < count && i < 8; ++i) {
                ProfileGetString(profile, section, key, u"", i);
                ProfileGetInt(profile, section, key, 0, i);
                ProfileGetUnsigned(profile, section, key, 0, i);
                ProfileGetFloat(profile, section, key, 0.0f, i);
            }
        }
        ProfileEnumClose(keys);
    }
    ProfileEnumClose(sections);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TArray<char16_t> text;
    TextFileDecode(data, size, &text);

    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.Ptr(), text.Count());
    // The raw bytes as units too, mark or not.
    ProfileAddText(profile, reinterpret_cast<const char16_t*>(text.Ptr()), text.Count() / 2);
    FuzzQueryAll(profile);
    ProfileText saved = ProfileToText(profile);
    ProfileClose(profile);

    HProfile reloaded = ProfileCreate();
    ProfileAddText(reloaded, saved.text, saved.chars);
    FuzzQueryAll(reloaded);
    ProfileClose(reloaded);
    MemFree(saved.text);
    return 0;
}
