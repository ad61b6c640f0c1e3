// libFuzzer target for form files: the input is a file's bytes, decoded as
// the file reader does, loaded as forms, and every form applied to a tree
// whose children carry the form's control names, then laid out on a small
// and a large screen.
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TArray<char16_t> text;
    TextFileDecode(data, size, &text);
    FrameFormClearAll();
    FrameLoadFormText(text.Ptr(), text.Count());

    FrameRootCreate();
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.Ptr(), text.Count());
    HProfSectionEnum sections = ProfileEnumSections(profile);
    unsigned code = 0;
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        const FrameId dialog = FrameCreate(0, 0, ++code, nullptr, 0, section);
        FrameSetRect(dialog, {float(code % 50), 10}, {300, 200});
        HProfKeyEnum keys = ProfileEnumKeys(profile, section);
        unsigned children = 0;
        while (const char16_t* key = ProfileEnumNextKey(keys)) {
            if (++children > 64)
                break;
            FrameCreate(dialog, 0, children, nullptr, 0, key);
        }
        ProfileEnumClose(keys);
        FrameApplyForm(dialog, section);
        FrameApplyForm(0, section);
    }
    ProfileEnumClose(sections);
    ProfileClose(profile);

    FrameApplyScreenSize(640, 480, 1);
    FrameRectPass();
    FrameApplyScreenSize(1920, 1080, 1.5f);
    FrameRectPass();
    FrameRootDestroy();
    FrameReleaseDeadIds();
    return 0;
}
