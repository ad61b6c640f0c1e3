// The service pages' shared image lists (see VnImageLists.h).
#include "Game/Ui/Game/Vendor/VnImageLists.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Controls/UiTip.h"

namespace {

// Keeps one counted image list per art id in a fixed table. The first VnImageListAcquire creates
// the list and the release that brings the count back to zero closes it, so callers must pair the
// two and acquire before they set buttons. VnImageListShowGroup works through
// VnImageListSetButton, which reads the handle from the same table.
struct Shared {
    uint32_t art;
    FrameImageDims image, sheet;
    uint32_t images;
    HFrameImageList list = nullptr;
    unsigned users = 0;
};
Shared s_lists[] = {
    {VN_ART_ITEM_TYPE_BUTTONS, {32, 32}, {256, 128}, 26},
    {VN_ART_ELEMENTS, {16, 16}, {128, 128}, 41},
    {VN_ART_PROFESSION_BUTTONS, {32, 32}, {256, 128}, 22},
};

Shared& Find(uint32_t art) {
    for (Shared& s : s_lists)
        if (s.art == art)
            return s;
    FATAL("No valid case for the service pages' image list");
    return s_lists[0];
}

}  // namespace

void VnImageListAcquire(uint32_t art) {
    Shared& s = Find(art);
    // The count is tested before it is raised, so only the step from 0 to 1 creates the list; a
    // second holder just makes it 2.
    if (!s.users++) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(art, path);
        s.list = FrameImageListCreate(0, 7, 18, s.image, s.sheet, path, s.images);
    }
}

void VnImageListRelease(uint32_t art) {
    Shared& s = Find(art);
    ASSERTMSG(s.users, "image list held");
    if (!--s.users) {
        FrameImageListClose(s.list);
        s.list = nullptr;
    }
}

HFrameImageList VnImageListGet(uint32_t art) {
    return Find(art).list;
}

void VnImageListSetButton(FrameId button, uint32_t art, uint32_t imageIndex, TextCodedString tooltip) {
    const Shared& s = Find(art);
    ASSERTMSG(s.list, "image list held");
    CtlBtnSetImage(button, s.list, imageIndex);
    // The size passed counts length + 1 words: a text of 5 words passes 6, to take in its
    // terminator.
    if (tooltip)
        FrameSetTooltip(button, 0, UiTipProc, uintptr_t(tooltip), (TextCodedLength(tooltip) + 1) * sizeof(TextWord));
}

void VnImageListShowGroup(FrameId parent, uint32_t firstCode, uint32_t count, uint32_t art,
                          uint32_t (*imageOf)(uint32_t button)) {
    // A code with no child is skipped. If imageOf(b) is 4, the button shows image 4 unchecked and
    // 5 checked.
    for (uint32_t b = 0; b < count; ++b)
        if (const FrameId button = FrameGetChild(parent, firstCode + b))
            VnImageListSetButton(button, art, imageOf(b) + (CtlBtnIsChecked(button) ? 1 : 0), nullptr);
}
