// The control gallery's second page (see UiGalleryRich.h).
#include "Game/Ui/UiGalleryRich.h"

#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiGalleryBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

// The rich text's picture: file 1 of the page's own picture source.
constexpr uint32_t kPictureFile = 1;

// 0 while no page exists; UiGalleryRichCreate builds a new one only then.
FrameId s_page;
HGrTexture s_picture;
// Must be set before the builders run, because Coded calls it for each text they show.
UiGalleryCodedFunc s_coded;
// The coded texts stay where they are while the page lives.
std::deque<std::u16string> s_texts;

// Keeps the coded text in s_texts and returns a pointer into it. A deque's push_back moves no
// element, so pointers handed out earlier still hold; a growing vector would move its strings and
// break pointers into the short ones. The pointers end when UiGalleryRichDestroy clears s_texts.
const char16_t* Coded(const char16_t* text) {
    s_texts.push_back(s_coded(text));
    return s_texts.back().c_str();
}

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // If the page goes by another way than UiGalleryRichDestroy, clearing the id here keeps
    // UiGalleryRichCreate from returning a dead frame.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_page)
        s_page = 0;
    return FrameCallBase(hdr, data, out);
}

// Rings of two colours, 16 x 16.
HGrTexture MakePicture() {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.createImage)
        return nullptr;
    uint32_t texels[16 * 16];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // 2 * x - 15 is twice the distance from the centre, odd from -15 to 15, and taking the
            // larger axis makes the rings square. Dividing by 4 gives rings 0 to 3, each two
            // texels wide: the corner has 15 / 4 = 3, odd, so 0xFF30A060; texel (7, 7) has 1 / 4 =
            // 0, so 0xFFE0E0A0.
            const int d = std::max(std::abs(2 * x - 15), std::abs(2 * y - 15)) / 4;
            texels[y * 16 + x] = d % 2 ? 0xFF30A060 : 0xFFE0E0A0;
        }
    return hooks.createImage(texels, 16, 16, GR_TEXTURE_NO_MIP_LEVELS);
}

// Answers for kPictureFile alone, and only while s_picture exists. When MakePicture found no
// createImage hook, the answer is PICTURE_MISSING and material stays unwritten.
CtlTextMl::PictureResult PictureSource(uint32_t fileId, HGrMaterial* material) {
    if (fileId != kPictureFile || !s_picture)
        return CtlTextMl::PICTURE_MISSING;
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
    *material = GrMaterialCreate(1, &s_picture, &op, &layerFlags, nullptr, nullptr, 0x20003e0, 0);
    return *material ? CtlTextMl::PICTURE_OK : CtlTextMl::PICTURE_NOT_IMAGE;
}

void BuildRichText(UiGalleryBuilder& b) {
    b.Dialog(16, 16, u"Rich text");
    const FrameId text = b.Control(CtlTextMlProc, 0, 16, 40, 288, 300);
    // The fileId in the img tag must equal kPictureFile, or PictureSource reports the picture
    // missing.
    CtlTextMlSetCodedText(
        text, Coded(u"<img fileId=1 size=(64,64) halign=left>Rich text in <c=#ff8040>orange</c>, "
                    u"<c=@ItemUnique>green</c> and <c=0xff60a0ff>blue</c>, in <b>bold</b> and <u>underlined</u>, "
                    u"flows beside a picture floating at its left and goes on below it once the text is longer "
                    u"than the picture is high.<p>A <a=1>link in the text</a> is a button of its own."));
}

void BuildList(UiGalleryBuilder& b) {
    b.Dialog(352, 16, u"List");
    CtlListItem header[2] = {};
    const char16_t* titles[2] = {u"Name", u"Level"};
    for (int c = 0; c < 2; ++c) {
        header[c].fieldMask = CtlListItem::FIELD_TEXT;
        header[c].text = const_cast<char16_t*>(Coded(titles[c]));
    }
    const float widths[] = {0.7f};
    const CtlListCreate create = {2, widths, header};
    // create, widths and header are locals passed by address, so these pointers are good only
    // until this function returns; the title strings live on in s_texts.
    const FrameId list = b.Control(CtlListProc, CTL_LIST_STYLE_HEADER | CTL_LIST_STYLE_SCROLL_ALWAYS, 16, 40, 288,
                                   200, reinterpret_cast<uintptr_t>(&create));
    const char16_t* names[] = {u"Ada", u"Brom", u"Cirrus", u"Dunmore", u"Elwen", u"Fenna", u"Gorrim"};
    const char16_t* levels[] = {u"20", u"7", u"13", u"20", u"2", u"9", u"15"};
    for (int i = 0; i < 7; ++i) {
        // Cleared for each row, so the disabled state set on row 4 does not carry over to rows 5
        // and 6.
        CtlListItem row[2] = {};
        row[0].fieldMask = row[1].fieldMask = CtlListItem::FIELD_TEXT;
        row[0].text = const_cast<char16_t*>(Coded(names[i]));
        row[1].text = const_cast<char16_t*>(Coded(levels[i]));
        if (i == 4) {
            row[0].fieldMask |= CtlListItem::FIELD_STATE;
            row[0].state = CtlListItem::STATE_DISABLED;
        }
        CtlListInsert(list, row);
    }
    CtlListSelect(list, 3);
}

void BuildDropList(UiGalleryBuilder& b) {
    b.Dialog(688, 16, u"Drop list");
    const FrameId drop = b.Control(CtlDropListProc, 0, 16, 40, 200, 20);
    const char16_t* items[] = {u"Windowed", u"Full screen", u"Borderless", u"Stretched"};
    for (const char16_t* item : items)
        CtlDropListAddItem(drop, Coded(item), 0);
    CtlDropListSelect(drop, 1);
    CtlDropListOpen(drop);
}

void BuildTabs(UiGalleryBuilder& b) {
    b.Dialog(16, 392, u"Tabbed pages");
    const FrameId pages = b.Control(CtlPageProc, 0, 16, 40, 288, 200);
    const char16_t* tabs[] = {u"General", u"Graphics", u"Sound", u"Keys"};
    const char16_t* bodies[] = {u"The general page.", u"The graphics page.", u"The sound page.", u"The keys page."};
    // The body text travels as the creation parameter of CtlTextProc; Coded keeps the string alive
    // after this function returns.
    for (int32_t i = 0; i < 4; ++i)
        CtlPageAddPage(pages, Coded(tabs[i]), 0, i, CtlTextProc, reinterpret_cast<uintptr_t>(Coded(bodies[i])));
    CtlPageSelect(pages, 1);
}

}  // namespace

// While a page stands, a further call returns it and ignores the argument.
FrameId UiGalleryRichCreate(UiGalleryCodedFunc coded) {
    if (s_page)
        return s_page;
    s_coded = coded;
    s_picture = MakePicture();
    // Set before BuildRichText, whose text asks for a picture.
    CtlTextMl::SetPictureSource(PictureSource);
    s_page = FrameCreate(0, 0, 0x6A12, PageProc, 0, nullptr);
    const float u = FrameGetUiScale();
    // The fixed gallery size grows with the UI scale: at 1.5, 1024 x 768 becomes 1536 x 1152.
    FrameSetRect(s_page, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    UiGalleryBuilder b(s_page);
    BuildRichText(b);
    BuildList(b);
    BuildDropList(b);
    BuildTabs(b);
    return s_page;
}

// The frame goes first, because its controls were given pointers into s_texts and a source that
// draws on s_picture. The rest runs even when s_page is already 0, so the picture and texts are
// still released.
void UiGalleryRichDestroy() {
    if (s_page)
        FrameDestroy(s_page);
    s_page = 0;
    CtlTextMl::SetPictureSource(nullptr);
    if (s_picture)
        GrTextureClose(s_picture);
    s_picture = nullptr;
    s_texts.clear();
}
