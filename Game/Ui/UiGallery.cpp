// The control gallery (see UiGallery.h). Each dialog is a panel with a
// title; the controls sit at fixed places in pixels of the 1024 x 768
// window, so the picture does not depend on any layout but the controls'
// own.
#include "Game/Ui/UiGallery.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlLayout.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/UiGalleryBuilder.h"
#include "Game/Ui/UiScreen.h"
#include "Game/Ui/UiStart.h"

namespace {

// The one gallery, 0 while there is none; UiGalleryCreate relies on that to build it only once.
FrameId s_gallery;
// Owned here from UiGalleryCreate to UiGalleryDestroy; 0 when the hooks could not make it.
uint32_t s_checkerMaterial;

// The gallery's root: a frame over the whole window.
int32_t GalleryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The frame may also go away without UiGalleryDestroy. Clearing the id here keeps
    // UiGalleryCreate from returning a frame that no longer exists.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_gallery)
        s_gallery = 0;
    return FrameCallBase(hdr, data, out);
}

using Builder = UiGalleryBuilder;

// The check box and radio boxes of the plain look measure 12 x 12.
int32_t BoxMetricsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Answers this one message itself, in scaled pixels, and leaves all others to the button's own
    // procedure below it.
    if (hdr.msgId == CTL_BTN_MSG_GET_METRICS) {
        CtlBtnMetrics* m = static_cast<CtlBtnMetrics*>(out);
        const float u = FrameGetUiScale();
        m->boxHeight = 12 * u;
        m->boxWidth = 12 * u;
        m->boxGap = 6 * u;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

void BuildButtons(Builder& b) {
    b.Dialog(16, 16, u"Buttons");
    b.Button(u"_Accept", 0, 16, 40);
    const FrameId disabled = b.Button(u"Disabled", 0, 160, 40);
    FrameEnable(disabled, false);
    const FrameId check = b.Button(u"Check box", CTL_BTN_STYLE_CHECK, 16, 80, 200);
    FrameSubclass(check, BoxMetricsProc, 0);
    CtlBtnSetChecked(check, true);
    const char16_t* radios[] = {u"First choice", u"Second choice", u"Third choice"};
    for (int i = 0; i < 3; ++i) {
        // Only the first radio box carries the group style, which opens the group for the two
        // after it. The rows stand 30 pixels apart, at y 116, 146 and 176.
        const FrameId radio = b.Button(radios[i], CTL_BTN_STYLE_RADIO | (i == 0 ? CTL_BTN_STYLE_GROUP : 0u), 16,
                                       float(116 + 30 * i), 200);
        FrameSubclass(radio, BoxMetricsProc, 0);
        if (i == 1)
            CtlBtnSetChecked(radio, true);
    }
    b.Button(u"Wide", CTL_BTN_STYLE_WIDTH_3, 16, 216, 200);
}

void BuildTexts(Builder& b) {
    b.Dialog(352, 16, u"Texts");
    b.Label(u"A static text on one line", 16, 40);
    const FrameId centred = b.Control(CtlTextProc, CTLTEXT_STYLE_HCENTER | CTLTEXT_STYLE_SINGLE_LINE, 16, 64, 288, 18);
    CtlTextSetText(centred, u"Centred 0123456789");
    // Without the single-line style the text can use the whole 60 pixel height of its frame.
    const FrameId wrapped = b.Control(CtlTextProc, 0, 16, 92, 288, 60);
    CtlTextSetText(wrapped, u"A longer static text that wraps onto the lines below it within its frame.");
    const FrameId coloured = b.Control(CtlTextProc, CTLTEXT_STYLE_SINGLE_LINE, 16, 160, 288, 18);
    CtlTextSetText(coloured, u"A coloured text");
    CtlTextSetColor(coloured, 0xFFFFEAB8);
    const FrameId link = b.Control(CtlTextBtnProc, 0, 16, 190, 200, 20);
    CtlTextBtnSetText(link, u"A text button", 0xFFFFFFFF);
}

void BuildLists(Builder& b) {
    b.Dialog(688, 16, u"Frame list");
    const FrameId list = b.Control(CtlFrameListSelProc, 0, 16, 40, 288, 200);
    // The items are added out of order on purpose for this function: the names mix numbers of one
    // and two digits with plain words.
    CtlFrameListSetSortFunc(list, CtlTextSelectableSortFunc);
    const char16_t* items[] = {u"Slot 10", u"Slot 2", u"Bag", u"Slot 1", u"Chest"};
    for (uint32_t i = 0; i < 5; ++i) {
        const FrameId item =
            CtlFrameListAddItem(list, CTL_TEXTSEL_STYLE_LINE, 1 + i, CtlTextSelectableProc, 0);
        CtlTextSelectableSetText(item, items[i]);
        // An item is added before it has its text, so its place by text can be found only now.
        CtlFrameListResortItem(list, 1 + i);
    }
    // Selects by item code, not by place in the sorted list: code 2 is items[1], "Slot 2".
    CtlFrameListSelectItem(list, 2);
}

// The content of the scroll view: a text taller than the view.
int32_t ViewContentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlTextProc(hdr, data, out);
}

void BuildScrolling(Builder& b) {
    b.Dialog(16, 392, u"Scrolling");
    const FrameId vbar = b.Control(CtlScrollProc, 0, 16, 40, 12, 200);
    CtlScrollSetRange(vbar, 0, 99);
    CtlScrollSetPage(vbar, 10);
    CtlScrollSetPos(vbar, 30);
    const FrameId hbar = b.Control(CtlScrollProc, CTL_SCROLL_STYLE_HORIZONTAL, 40, 40, 264, 12);
    CtlScrollSetRange(hbar, 0, 9);
    CtlScrollSetPage(hbar, 4);
    CtlScrollSetPos(hbar, 6);
    // Handed over by address as the view's create parameter, so it has to live until Control has
    // returned.
    const CtlViewCreateRec content = {0, ViewContentProc, 0};
    const FrameId view = b.Control(CtlViewProc, CTL_VIEW_STYLE_SCROLL_ON_RIGHT, 40, 70, 264, 170,
                                   reinterpret_cast<uintptr_t>(&content));
    // The text belongs to the content frame run by ViewContentProc, not to the view around it.
    CtlTextSetText(CtlViewGetContentFrame(view),
                   u"Line one of a text in a scroll view.\nLine two.\nLine three.\nLine four.\nLine five.\n"
                   u"Line six.\nLine seven.\nLine eight.\nLine nine.\nLine ten.\nLine eleven.\nLine twelve.");
}

void BuildValues(Builder& b) {
    b.Dialog(352, 392, u"Values");
    const FrameId slider = b.Control(CtlSliderProc, 0, 16, 40, 208, 16);
    CtlSliderSetRange(slider, 0, 10);
    CtlSliderSetValue(slider, 4);
    const FrameId percent = b.Control(CtlProgressProc, CTL_PROGRESS_STYLE_PERCENT, 16, 80, 288, 24);
    // Position 30 of a maximum of 120 is a quarter, so the bar shows that the percentage is taken
    // from the maximum and is not the bare position.
    CtlProgressSetPos(percent, 30);
    CtlProgressSetMax(percent, 120);
    const FrameId fraction = b.Control(CtlProgressProc, CTL_PROGRESS_STYLE_FRACTION, 16, 116, 288, 24);
    CtlProgressSetPos(fraction, 75);
    const FrameId none = b.Control(CtlProgressProc, CTL_PROGRESS_STYLE_PERCENT, 16, 152, 288, 24);
    // The edge case of an empty range: a maximum of 0 leaves nothing to divide the position by.
    CtlProgressSetMax(none, 0);
    // Higher than wide and with neither text style, unlike the bars above.
    const FrameId tall = b.Control(CtlProgressProc, 0, 16, 188, 20, 100);
    CtlProgressSetPos(tall, 60);
}

// The layout dialog's row: three buttons from the left, one from the right.
class LayoutRow : public CtlInstance {
public:
    // Refers to the buttons by their child codes, 1 to 4, which must match those BuildImages gives
    // them. Code 4 is placed from the far side, so the free width of the row falls between "Three"
    // and "Right".
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        for (uint32_t code = 1; code <= 3; ++code)
            layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetMargins(0, 0, 6 * FrameGetUiScale(), 0);
        layout.AddFrame(4, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
};

void BuildImages(Builder& b) {
    b.Dialog(688, 392, u"Images and layout");
    // Both controls show this same image. The texture is 16 x 8 and the frames are square, so the
    // fit and fill styles have a difference in shape to deal with. The record is a local passed by
    // address, so it must outlive both Control calls.
    const CtlImgImage image = {s_checkerMaterial, {1, 1}, {0, 0}, {64, 32}};
    b.Control(CtlImgProc, CTL_IMG_STYLE_FIT, 16, 40, 128, 128, reinterpret_cast<uintptr_t>(&image));
    b.Control(CtlImgProc, CTL_IMG_STYLE_FILL, 160, 40, 128, 128, reinterpret_cast<uintptr_t>(&image));
    const FrameId row = b.Control(CtlInstanceProc<LayoutRow>, 0, 16, 200, 288, 40);
    const char16_t* labels[] = {u"One", u"Two", u"Three", u"Right"};
    for (uint32_t i = 0; i < 4; ++i) {
        // Created directly, since Control would make the button a child of the dialog instead of
        // the row. It gets no rectangle here because LayoutRow places it by its code.
        const FrameId button = FrameCreate(row, 0, 1 + i, CtlBtnProc, 0, nullptr);
        CtlBtnSetText(button, labels[i]);
    }
}

// A checker of 8 x 4 cells in two colours, as the image controls' picture.
uint32_t MakeCheckerMaterial() {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    // Without these hooks there is no picture to make; the gallery is still built, with material 0
    // in its image controls.
    if (!hooks.createImage || !hooks.createMaterial)
        return 0;
    uint32_t texels[16 * 8];
    // Cells are 2 x 2 texels, coloured by whether column plus row is odd. Texel 18 is in column 1,
    // row 0: sum 1, the first colour. Texel 34 is in column 1, row 1: sum 2, the second.
    for (uint32_t i = 0; i < 16 * 8; ++i)
        texels[i] = ((i % 16) / 2 + (i / 16) / 2) % 2 ? 0xFFF0D020 : 0xFF2040E0;
    HGrTexture texture = hooks.createImage(texels, 16, 8, GR_TEXTURE_NO_MIP_LEVELS);
    if (!texture)
        return 0;
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
    const uint32_t material = hooks.createMaterial(1, &texture, &op, &layerFlags, 0x20003E0, 0, 0);
    // Closes this function's own handle to the texture, whether or not a material was made; only
    // the material is passed on.
    GrTextureClose(texture);
    return material;
}

}  // namespace

// A second call returns the existing gallery unchanged.
FrameId UiGalleryCreate() {
    if (s_gallery)
        return s_gallery;
    // Must come before BuildImages, which copies the material's id into its image record.
    s_checkerMaterial = MakeCheckerMaterial();
    s_gallery = FrameCreate(0, 0, 0x6A11, GalleryProc, 0, nullptr);
    const float u = FrameGetUiScale();
    FrameSetRect(s_gallery, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    // One builder serves all the dialogs, so they get the child codes 1 to 6 in the order of these
    // calls.
    Builder b(s_gallery);
    BuildButtons(b);
    BuildTexts(b);
    BuildLists(b);
    BuildScrolling(b);
    BuildValues(b);
    BuildImages(b);
    return s_gallery;
}

void UiGalleryDestroy() {
    // The frames go first, because the image controls refer to the material released below.
    if (s_gallery)
        FrameDestroy(s_gallery);
    s_gallery = 0;
    if (s_checkerMaterial) {
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (hooks.releaseMaterial)
            hooks.releaseMaterial(s_checkerMaterial);
        s_checkerMaterial = 0;
    }
}

bool UiGalleryStart(FrameId (*create)()) {
    if (!UiStart())
        return false;
    // The gallery shows the plain look in the renderer's built-in font,
    // which needs no content: the game's font definitions are forgotten.
    FrameFontReset();
    // Both resets have to follow UiStart, as the game's fonts and styles are registered during the
    // start of the UI.
    FrameTextStyleReset();
    UiScreenDestroy();
    // The page takes the place of the start screen destroyed just before. The returned frame id is
    // not kept here, and create must not be null.
    create();
    return true;
}

void UiGalleryShutdown() {
    // Goes before UiShutdown, while the frame system and the texture hooks it uses are still up.
    UiGalleryDestroy();
    UiShutdown();
}
