// The service pages' shared image lists: the item-type buttons' pictures
// (art 152635) and the profession buttons' (art 152638), 32 x 32 images on
// art of 256 x 128, two per kind (up, pressed); and the crafting materials'
// pictures (art 152637), 16 x 16 images on art of 128 x 128, one per
// element. Each list is shared by every control that shows it and held
// while a page or control holds it. Game thread only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    VN_ART_ITEM_TYPE_BUTTONS = 152635,
    VN_ART_ELEMENTS = 152637,
    VN_ART_PROFESSION_BUTTONS = 152638,
};

// A holder takes a list once for all its controls and lets it go when it
// goes; the list is null while nobody holds it.
void VnImageListAcquire(uint32_t art);
void VnImageListRelease(uint32_t art);
HFrameImageList VnImageListGet(uint32_t art);
// Shows image index of the held list on the button, with the tooltip (null:
// none) in place of a caption.
void VnImageListSetButton(FrameId button, uint32_t art, uint32_t imageIndex, TextCodedString tooltip);
// A radio group of picture buttons, the parent's children firstCode to
// firstCode + count - 1: button b shows image imageOf(b) of the held list,
// the next image (its pressed picture) while it is checked.
void VnImageListShowGroup(FrameId parent, uint32_t firstCode, uint32_t count, uint32_t art,
                          uint32_t (*imageOf)(uint32_t button));
