// The control gallery's game page (see UiGalleryGame.h). Dialogs and
// controls sit at fixed places in pixels of the window, measured from the
// top left of their parent's client area, so the picture depends on no
// layout but the controls' own.
#include "Game/Ui/Controls/UiGalleryGame.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlAnimSelection.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlLabelEdit.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Controls/UiIcon.h"
#include "Game/Ui/UiGallery.h"

#include <deque>

namespace {

// Builds one page frame with six dialogs of sample controls, each set to a fixed state.
// UiGalleryGameCreate stores the text coder, makes the page and hands a Builder to the Build
// functions in turn; each opens a dialog and then adds controls to it, since the Builder puts new
// controls into the last dialog opened. Coded texts and the icon list live at file level because
// the controls use them after the builders return. UiGalleryGameDestroy takes down the page first
// and then what it used.
FrameId s_page;
// Must be set before any builder runs, since Coded calls it without a null check.
UiGalleryCodedFunc s_coded;
// A deque, because push_back leaves its existing elements where they are. A vector would move its
// strings as it grew, and the pointers handed out earlier would dangle.
std::deque<std::u16string> s_texts;  // coded texts stay put while the page lives
HFrameImageList s_icons;

// The dialogs stand on a grid with 16 pixel gaps: columns at 16, 352 and 688 (320 + 16 apart),
// rows at 16 and 392 (360 + 16 apart). A change of size means new positions in the Build
// functions.
constexpr float kDialogWidth = 320, kDialogHeight = 360;
constexpr uint32_t kDialogFlags = UI_CTL_DLG_TITLE | UI_CTL_DLG_CLOSE | UI_CTL_DLG_NO_PLACE_NOTIFY;

// Returns a pointer that holds until UiGalleryGameDestroy clears the list. Each call stores a new
// string, even for a text used before.
const char16_t* Coded(const char16_t* text) {
    s_texts.push_back(s_coded(text));
    return s_texts.back().c_str();
}

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Forgets the page however it is destroyed, so a later create does not return a dead frame.
    // The id is compared so that only the current page clears the variable.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_page)
        s_page = 0;
    return FrameCallBase(hdr, data, out);
}

// Carries the current dialog and the next child code from call to call. Dialog must come before
// any Control, Button or Label, which all create children of m_dialog. The interface scale is read
// once, so every position uses the same one.
class Builder {
public:
    explicit Builder(FrameId page) : m_page(page), m_u(FrameGetUiScale()) {}

    FrameId Dialog(float x, float y, const char16_t* title) {
        // Made without a procedure of its own; the game dialog look comes from the subclass on the
        // next line. Codes start at 1 and differ between the dialogs of the page.
        m_dialog = FrameCreate(m_page, 0, ++m_dialogCode, nullptr, 0, nullptr);
        FrameSubclass(m_dialog, UiCtlDlgProc, kDialogFlags);
        FrameSetTitle(m_dialog, Coded(title));
        Place(m_dialog, x, y, kDialogWidth, kDialogHeight);
        // Child codes start again in each dialog, as they need to differ only among the children
        // of one parent.
        m_code = 1;
        return m_dialog;
    }
    // A control at (x, y) pixels from the top left of the dialog's client area.
    FrameId Control(FrameProc proc, uint32_t styles, float x, float y, float w, float h, uintptr_t param = 0) {
        // Codes follow the order of the calls, so inserting a control shifts the codes of those
        // after it.
        const FrameId frame = FrameCreate(m_dialog, styles, m_code++, proc, param, nullptr);
        Place(frame, x, y, w, h);
        return frame;
    }
    // The height is fixed at 36 pixels. The text goes to the button as it is, not through Coded.
    FrameId Button(const char16_t* text, uint32_t styles, float x, float y, float w = 130) {
        const FrameId frame = Control(UiCtlBtnProc, styles, x, y, w, 36);
        CtlBtnSetText(frame, text);
        return frame;
    }
    FrameId Label(const char16_t* text, float x, float y, float w = 200) {
        const FrameId frame = Control(CtlTextProc, CTLTEXT_STYLE_SINGLE_LINE, x, y, w, 18);
        CtlTextSetText(frame, text);
        return frame;
    }

private:
    // Sizes the frame at the origin first, then moves it, with both size and place multiplied by
    // the interface scale. At a scale of 2, a 130 by 36 button at (8, 8) becomes 260 by 72 at (16,
    // 16).
    void Place(FrameId frame, float x, float y, float w, float h) {
        FrameSetRect(frame, {0, 0}, {w * m_u, h * m_u});
        FrameMoveToFromTop(frame, x * m_u, y * m_u);
    }

    FrameId m_page;
    FrameId m_dialog = 0;
    uint32_t m_dialogCode = 0, m_code = 1;
    float m_u;
};

constexpr uint32_t kBody = 0x40000;  // a game button with its body art

// Shows each button look in its states: plain, disabled, toggled, small, default, and the check
// boxes without body art both on and off.
void BuildButtons(Builder& b) {
    b.Dialog(16, 16, u"Buttons");
    b.Button(u"Accept", kBody, 8, 8);
    FrameEnable(b.Button(u"Disabled", kBody, 160, 8), false);
    CtlBtnSetChecked(b.Button(u"Toggled", kBody | CTL_BTN_STYLE_CHECK, 8, 50), true);
    const FrameId small = b.Button(u"Small", kBody, 160, 50);
    // Adds the small flag to the game button procedure the frame already has, instead of laying a
    // second one over it.
    FrameSubclassFlags(small, UiCtlBtnProc, UI_CTL_BTN_SMALL, 0);
    b.Button(u"Default", kBody | CTL_BTN_STYLE_DEFAULT, 8, 92);
    b.Button(u"Other", kBody | UI_CTL_BTN_STYLE_ART_8000, 160, 92);
    b.Button(u"Unchecked", CTL_BTN_STYLE_CHECK, 8, 136, 140);
    CtlBtnSetChecked(b.Button(u"Checked", CTL_BTN_STYLE_CHECK, 160, 136, 140), true);
    const FrameId off = b.Button(u"Disabled", CTL_BTN_STYLE_CHECK, 8, 172, 140);
    CtlBtnSetChecked(off, true);
    FrameEnable(off, false);
    b.Control(UiCtlBtnExpandProc, 0, 160, 182, 16, 16);
    CtlBtnSetChecked(b.Control(UiCtlBtnExpandProc, 0, 184, 182, 16, 16), true);
    const FrameId done = b.Control(UiCtlBulletProc, 0, 216, 184, 13, 13);
    // The state travels in the data pointer itself: 1 for done here, null for not done in the next
    // bullet. It is not an address to read from.
    FrameSend(done, UI_CTL_BULLET_MSG_SET_DONE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameSend(b.Control(UiCtlBulletProc, 0, 240, 184, 13, 13), UI_CTL_BULLET_MSG_SET_DONE, nullptr, nullptr);
    b.Label(u"A stat value", 8, 214);
    const FrameId stat = b.Control(UiCtlStatProc, 0, 8, 238, 200, 22);
    // The cast is there because FrameSend takes a non-const pointer for its data.
    FrameSend(stat, UI_CTL_STAT_MSG_SET_NAME, const_cast<char16_t*>(Coded(u"Strength")), nullptr);
    FrameSend(stat, UI_CTL_STAT_MSG_SET_VALUE_TEXT, const_cast<char16_t*>(Coded(u"12")), nullptr);
    b.Control(UiCtlPlusBtnProc, 0, 220, 234, 40, 30);
}

void BuildEdits(Builder& b) {
    b.Dialog(352, 16, u"Edit and list");
    CtlEditSetText(b.Control(UiCtlEditProc, 0, 8, 8, 280, 24), u"An edit box");
    // Static so that its address stays good after this function returns.
    static UiCtlLabelEditParam s_labelled;
    // Assigned on every call and not as an initialiser, which would run just once and keep a text
    // pointer from a page already destroyed.
    s_labelled = {0, Coded(u"Name")};
    const FrameId labelled =
        b.Control(UiCtlLabelEditProc, 0, 8, 44, 280, 26, reinterpret_cast<uintptr_t>(&s_labelled));
    // The label edit is a compound control; the text goes to the edit child inside it.
    CtlEditSetText(FrameGetChild(labelled, UI_CTL_LABEL_EDIT_CODE_EDIT), u"Tamsin");
    const FrameId list = b.Control(UiCtlListProc, 0, 8, 84, 280, 140);
    for (const char16_t* row : {u"Brackenholm", u"Gloamwater", u"Cinderfold", u"Saltreed Fen", u"Hollin Crags", u"Ochre Flats"})
        CtlListInsertText(list, Coded(row));
    CtlListSelect(list, 2);
    const FrameId drop = b.Control(UiCtlDropListProc, 0, 8, 240, 200, 26);
    for (const char16_t* item : {u"Windowed", u"Full screen"})
        CtlDropListAddItem(drop, Coded(item), 0);
    CtlDropListSelect(drop, 1);
    // A second drop list, left empty and disabled, for the greyed look.
    FrameEnable(b.Control(UiCtlDropListProc, 0, 8, 276, 200, 26), false);
}

void BuildScrolling(Builder& b) {
    b.Dialog(688, 16, u"Scroll and slide");
    for (int i = 0; i < 2; ++i) {
        // The first pass makes the upright bar, the second the lying one, which takes style 0x2000
        // and swaps its long and short sides.
        const bool horizontal = i == 1;
        const FrameId bar = horizontal ? b.Control(UiCtlScrollBarProc, 0x2000, 40, 8, 240, 16)
                                       : b.Control(UiCtlScrollBarProc, 0, 8, 8, 16, 160);
        CtlScrollSetRange(bar, 0, 100);
        CtlScrollSetPage(bar, 25);
        CtlScrollSetPos(bar, horizontal ? 60 : 20);
    }
    const FrameId slider = b.Control(UiCtlSliderProc, 0, 40, 40, 240, 32);
    CtlSliderSetRange(slider, 0, 10);
    CtlSliderSetValue(slider, 7);
    // Same range as the slider above, but disabled, with its value set first so the thumb stands
    // at 3.
    const FrameId off = b.Control(UiCtlSliderProc, 0, 40, 80, 240, 32);
    CtlSliderSetRange(off, 0, 10);
    CtlSliderSetValue(off, 3);
    FrameEnable(off, false);
    const FrameId pages = b.Control(UiCtlPageProc, 0, 40, 124, 240, 120);
    const char16_t* tabs[] = {u"One", u"Two", u"Three"};
    const char16_t* bodies[] = {u"The first page.", u"The second page.", u"The third page."};
    // Each page is a text control whose create parameter is its coded body, so both the tab and
    // the body text must come from Coded.
    for (int32_t i = 0; i < 3; ++i)
        CtlPageAddPage(pages, Coded(tabs[i]), 0, i, CtlTextProc, reinterpret_cast<uintptr_t>(Coded(bodies[i])));
    CtlPageSelect(pages, 1);
}

// Packs a signed number into the data pointer for messages that take a value there. Going through
// uint32_t keeps the 32-bit pattern: -2 travels as 0xFFFFFFFE.
void Send(FrameId frame, uint32_t msg, int32_t value) {
    FrameSend(frame, msg, reinterpret_cast<void*>(uintptr_t(uint32_t(value))), nullptr);
}

void BuildBars(Builder& b) {
    b.Dialog(16, 392, u"Bars");
    // The horizontal bars, with an upright action, stat and fade bar beside
    // them: those are built in their horizontal form and turned, so they fill
    // upwards with the same art.
    for (uint32_t skin = 0; skin < UI_CTL_PROGRESS_ACTION_SKINS; ++skin) {
        // Rows 30 pixels apart from y = 8. Four skins end at 98 + 24 = 122, above the stat bars at
        // 134; a fifth would run into them, and its position of 110 would pass the maximum of 100.
        const FrameId bar = b.Control(UiCtlProgressActionProc, 0, 12, 8 + 30 * float(skin), 200, 24);
        CtlProgressSetMax(bar, 100);
        CtlProgressSetPos(bar, 30 + 20 * skin);
        Send(bar, UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, int32_t(skin));
    }
    // No style asks for the upright form here; the frame differs from the bars above just in being
    // taller than wide.
    const FrameId upright = b.Control(UiCtlProgressActionProc, 0, 216, 8, 28, 256);
    CtlProgressSetMax(upright, 100);
    CtlProgressSetPos(upright, 70);
    Send(upright, UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, 1);
    // Signed counts, so the three bars show arrows one way, the other way and none.
    const int32_t arrows[] = {3, -2, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        const FrameId bar = b.Control(UiCtlProgressStatProc, 0, 12, 134 + 28 * float(i), 200, 18);
        CtlProgressSetMax(bar, 500);
        // The bars stand at 380, 260 and 140 of 500.
        CtlProgressSetPos(bar, 380 - 120 * i);
        Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, int32_t(i));
        Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS, arrows[i]);
        // The last bar also gets a second value, 300, well above its own 140 so that the two can
        // be told apart.
        if (i == 2)
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SECOND, 300);
    }
    const FrameId uprightStat = b.Control(UiCtlProgressStatProc, 0, 250, 8, 18, 256);
    CtlProgressSetMax(uprightStat, 500);
    CtlProgressSetPos(uprightStat, 200);
    Send(uprightStat, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, 0);
    // The top byte is the alpha, 0xFF for opaque. Unlike the numbers passed through Send, colours
    // are sent by address.
    const uint32_t border = 0xFFE0C060, fill = 0xFF4080E0;
    for (const bool vertical : {false, true}) {
        // The upright bar stands to the right of the other upright ones, at x = 274; the lying one
        // goes below the stat bars.
        const FrameId fade = vertical ? b.Control(UiCtlProgressFadeProc, 0, 274, 8, 18, 256)
                                      : b.Control(UiCtlProgressFadeProc, 0, 12, 222, 200, 18);
        CtlProgressSetMax(fade, 10);
        CtlProgressSetPos(fade, vertical ? 4 : 6);
        FrameSend(fade, UI_CTL_PROGRESS_FADE_MSG_SET_BORDER, const_cast<uint32_t*>(&border), nullptr);
        FrameSend(fade, UI_CTL_PROGRESS_FADE_MSG_SET_FILL, const_cast<uint32_t*>(&fill), nullptr);
        if (!vertical)
            Send(fade, UI_CTL_PROGRESS_FADE_MSG_SET_ARROWS, -4);
    }
    const FrameId rect = b.Control(UiCtlProgressRectProc, 0, 12, 256, 200, 8);
    CtlProgressSetMax(rect, 4);
    CtlProgressSetPos(rect, 3);
    const uint32_t rectColor = 0xFF50C050;
    FrameSend(rect, UI_CTL_PROGRESS_RECT_MSG_SET_COLOR, const_cast<uint32_t*>(&rectColor), nullptr);
}

void BuildTips(Builder& b) {
    b.Dialog(352, 392, u"Tooltips");
    const FrameId tip = b.Control(UiCtlTipProc, 0, 8, 8, 200, 60);
    // Created directly and not through Control, which would make it a child of the dialog; this
    // text must belong to the tip and fill it.
    const FrameId text = FrameCreate(tip, FRAME_STYLE_FILL_PARENT, 1, CtlTextProc, 0, nullptr);
    CtlTextSetText(text, u"A tooltip frame");
    const FrameId closing = b.Control(UiCtlTipProc, 0, 8, 80, 200, 60);
    FrameSubclassFlags(closing, UiCtlTipProc, UI_CTL_TIP_CLOSE, 0);
    const uint32_t tint = 0xC0602020;
    const FrameId tinted = b.Control(UiCtlTipProc, 0, 8, 152, 200, 40);
    FrameSend(tinted, UI_CTL_DLG_MSG_SET_TINT, const_cast<uint32_t*>(&tint), nullptr);
    // A frame with no procedure, so the border is all there is to see; the one below it shows the
    // inset variant.
    const FrameId box = b.Control(nullptr, 0, 220, 8, 80, 80);
    FrameSubclass(box, UiCtlBorderProc, 0);
    const FrameId inset = b.Control(nullptr, 0, 220, 100, 80, 80);
    FrameSubclass(inset, UiCtlBorderProc, UI_CTL_BORDER_INSET);
    b.Control(UiCtlAnimSelectionProc, 0, 220, 200, 64, 64);
    // Skill icons with their overlays: a skill, an elite skill, no skill.
    if (!UiIconGetOverlays())
        UiIconCreateOverlays();
    s_icons = UiIconCreateImageList(3, 0);
    const uint32_t skills[] = {1, 3, 0};
    for (int32_t i = 0; i < 3; ++i) {
        // The image shown below is picked by i, so the new list has to hand out its indices in the
        // order 0, 1, 2.
        UiIconSetSkill(s_icons, FrameImageListAllocIndex(s_icons), skills[i]);
        const CtlImageListImage image = {s_icons, i};
        // Icons 56 wide every 64 pixels, at x = 8, 72 and 136. The last ends at 192, clear of the
        // selection at 220.
        const FrameId icon = b.Control(CtlImageListProc, 0, 8 + 64 * float(i), 208, 56, 56);
        FrameSend(icon, CTL_IMAGELIST_MSG_SET_IMAGE, const_cast<CtlImageListImage*>(&image), nullptr);
    }
}

void BuildHeader(Builder& b) {
    const FrameId dialog = b.Dialog(688, 392, u"Bag");
    (void)dialog;
    // Starts 40 pixels down, leaving space above the bag for its header strip.
    const FrameId bag = b.Control(nullptr, 0, 8, 40, 280, 120);
    FrameSubclass(bag, UiCtlBorderProc, UI_CTL_BORDER_ART_2);
    // Laid over the border, so it gets the frame's messages first.
    FrameSubclass(bag, UiCtlHeaderStripProc, 0);
    FrameSetTitle(bag, Coded(u"Backpack"));
}

}  // namespace

// Returns the existing page if there is one, in which case the coder passed in is ignored.
// Otherwise coded must not be null.
FrameId UiGalleryGameCreate(UiGalleryCodedFunc coded) {
    if (s_page)
        return s_page;
    s_coded = coded;
    s_page = FrameCreate(0, 0, 0x6A13, PageProc, 0, nullptr);
    const float u = FrameGetUiScale();
    // The page is scaled like its contents, so the dialogs keep their places within it at any
    // interface scale.
    FrameSetRect(s_page, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    Builder b(s_page);
    BuildButtons(b);
    BuildEdits(b);
    BuildScrolling(b);
    BuildBars(b);
    BuildTips(b);
    BuildHeader(b);
    return s_page;
}

// The order matters: the page goes first because its controls hold pointers into s_texts and show
// images from s_icons. If the page was destroyed elsewhere, s_page is already 0 and the rest is
// still released.
void UiGalleryGameDestroy() {
    if (s_page)
        FrameDestroy(s_page);
    s_page = 0;
    s_texts.clear();
    if (s_icons)
        FrameImageListClose(s_icons);
    s_icons = nullptr;
    UiIconShutdown();
}
