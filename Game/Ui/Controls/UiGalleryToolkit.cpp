// The control gallery's toolkit page (see UiGalleryToolkit.h). Dialogs and
// controls sit at fixed places in pixels of the window, measured from the
// top left of their parent's client area. The account, the district and
// the texts the controls read are fixed while the page lives, so the
// picture depends on nothing outside it.
#include "Game/Ui/Controls/UiGalleryToolkit.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlHint.h"
#include "Game/Ui/Controls/UiCtlImageFit.h"
#include "Game/Ui/Controls/UiCtlShyText.h"
#include "Game/Ui/Controls/UiCtlWebLink.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiMissionImage.h"
#include "Game/Ui/UiNameCreator.h"
#include "Game/Ui/UiReauth.h"
#include "Game/Ui/UiTabard.h"

#include <deque>

namespace {

// Builds one page frame with six dialogs on it, each filled by its own build function through a
// shared Builder that scales and places the frames. Creation first stores the text coder and
// installs the district hooks, because the controls made afterwards depend on both. The page id,
// the coded texts and the image list are shared by the whole file and live until the destroy call.
// That call takes down the frames before the texts and pictures they may still use.
FrameId s_page;
UiGalleryCodedFunc s_coded;
std::deque<std::u16string> s_texts;  // coded texts stay put while the page lives
HFrameImageList s_images;

constexpr float kDialogWidth = 320, kDialogHeight = 360;
constexpr uint32_t kDialogFlags = UI_CTL_DLG_TITLE | UI_CTL_DLG_CLOSE | UI_CTL_DLG_NO_PLACE_NOTIFY;
constexpr uint32_t kImageArt = 157942;  // the name rules' marks: four 32 x 32 images

// The pointer returned stays good until s_texts is cleared, since adding to the end of a deque
// never moves the strings already in it. A vector would move them as it grew, and a short string
// keeps its characters inside the object, so earlier pointers would dangle.
const char16_t* Coded(const char16_t* text) {
    s_texts.push_back(s_coded(text));
    return s_texts.back().c_str();
}

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Forgets the page however it is destroyed, so that a later create builds a new one and the
    // destroy call does not reach for a dead frame. The id is compared so that only the page's own
    // message counts.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_page)
        s_page = 0;
    return FrameCallBase(hdr, data, out);
}

// A European account in the English text language, in no mission's
// district of its own, without stored home districts.
const UiCtlDistrictHooks kDistrictHooks = {
    [] { return 2; },
    [] { return 2; },
    [] { return 0; },
    [](uint32_t*, uint32_t*) { return false; },
    [](uint32_t) { return 0u; },
    [](UiDistrict* d) { *d = {10, 2, 3, 2}; },
};

class Builder {
public:
    // The UI scale is read once here, so one build uses a single scale throughout. A later change
    // of the UI size does not reach frames already placed.
    explicit Builder(FrameId page) : m_page(page), m_u(FrameGetUiScale()) {}

    // Makes the new dialog the parent of the controls that follow, so each build function calls
    // this before Control. Dialog codes run from 1 in build order.
    FrameId Dialog(float x, float y, const char16_t* title) {
        m_dialog = FrameCreate(m_page, 0, ++m_dialogCode, nullptr, 0, nullptr);
        FrameSubclass(m_dialog, UiCtlDlgProc, kDialogFlags);
        FrameSetTitle(m_dialog, Coded(title));
        Place(m_dialog, x, y, kDialogWidth, kDialogHeight);
        // Child codes start at 1 again in each dialog; they need to differ only among the children
        // of one parent.
        m_code = 1;
        return m_dialog;
    }
    // A control at (x, y) pixels from the top left of the dialog's client area.
    FrameId Control(FrameProc proc, uint32_t styles, float x, float y, float w, float h, uintptr_t param = 0) {
        // Without an earlier Dialog call m_dialog is 0 and the control would land under the root
        // frame, as the page itself does.
        const FrameId frame = FrameCreate(m_dialog, styles, m_code++, proc, param, nullptr);
        Place(frame, x, y, w, h);
        return frame;
    }
    FrameId Label(const char16_t* text, float x, float y, float w = 200) {
        const FrameId frame = Control(CtlTextProc, CTLTEXT_STYLE_SINGLE_LINE, x, y, w, 18);
        CtlTextSetText(frame, text);
        return frame;
    }

private:
    // Callers give unscaled sizes and places. At a scale of 1.5, for example, a 320 x 360 dialog
    // at (16, 16) gets a size of 480 x 540 and a place of (24, 24).
    void Place(FrameId frame, float x, float y, float w, float h) {
        FrameSetRect(frame, {0, 0}, {w * m_u, h * m_u});
        FrameMoveToFromTop(frame, x * m_u, y * m_u);
    }

    FrameId m_page;
    FrameId m_dialog = 0;
    uint32_t m_dialogCode = 0, m_code = 1;
    float m_u;
};

int32_t s_nameTerritory = 0;

void BuildNames(Builder& b) {
    b.Dialog(16, 16, u"Name");
    // A territory with two scripts shows the script list and its label.
    s_nameTerritory = 1;
    // The source is in place only while the name creator is being made, so the control has to ask
    // for the territory during its creation. The lambda can be a plain function because the value
    // is a file-level variable.
    UiNameCreatorSetTerritorySource([] { return s_nameTerritory; });
    b.Control(UiNameCreatorProc, 0, 8, 8, 296, 330, UI_NAME_CREATOR_TYPE_CHARACTER);
    UiNameCreatorSetTerritorySource(nullptr);
}

void BuildDistricts(Builder& b) {
    b.Dialog(352, 16, u"District");
    const FrameId selector = b.Control(UiCtlDistrictProc, 0, 8, 8, 280, 26);
    // The same four values as the last of the district hooks fills in; keep the two alike when
    // changing either. The district is set before the list is opened.
    UiCtlDistrictSetCurrent(selector, {10, 2, 3, 2});
    CtlDropListOpen(FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST));
    const FrameId link = b.Control(UiCtlWebLinkProc, 0, 8, 270, 200, 20);
    // The message takes a plain void pointer, hence the cast. The text belongs to s_texts, so it
    // outlasts this call.
    FrameSend(link, UI_CTL_WEB_LINK_MSG_SET_CODED_TEXT, const_cast<char16_t*>(Coded(u"The wiki's page")), nullptr);
}

void Hint(Builder& b, uint32_t flags, const char16_t* text, float y) {
    const FrameId hint = b.Control(nullptr, 0, 8, y, 290, 64);
    // The frame is made without a procedure of its own and gets the hint's by subclassing, which
    // is how the flags reach it. The label is a child that fills the hint.
    FrameSubclass(hint, UiCtlHintProc, flags);
    const FrameId label = FrameCreate(hint, FRAME_STYLE_FILL_PARENT, 1, CtlTextProc, 0, nullptr);
    CtlTextSetText(label, text);
}

void BuildHints(Builder& b) {
    b.Dialog(688, 16, u"Hints");
    Hint(b, UI_CTL_HINT_CLOSE, u"A hint", 8);
    Hint(b, UI_CTL_HINT_WARNING | UI_CTL_HINT_CLOSE, u"A warning", 80);
    Hint(b, UI_CTL_HINT_ALTERNATIVE, u"Another look", 152);
    b.Control(UiCtlDividerProc, 0, 8, 232, 200, 8);
    b.Control(UiCtlDividerProc, UI_CTL_DIVIDER_STYLE_PLAIN_2, 8, 250, 200, 8);
    b.Control(UiCtlDividerProc, UI_CTL_DIVIDER_STYLE_ORNATE, 16, 268, 184, 16);
    b.Control(UiCtlDividerProc, UI_CTL_DIVIDER_STYLE_VERTICAL, 240, 232, 8, 80);
}

void BuildTabards(Builder& b) {
    b.Dialog(16, 392, u"Tabards");
    static const GuildCape kCapes[] = {{2, 11, 0, 1, 2, 37, 3}, {4, 1, 0, 0, 1, 120, 0}, {6, 13, 11, 1, 0, 5, 1}};
    // The controls receive only the address of a request, which in turn points at its cape. Both
    // arrays are static so that these addresses still hold after this function returns.
    static UiTabardRequest s_requests[3];
    for (int i = 0; i < 3; ++i) {
        s_requests[i] = {0, &kCapes[i]};
        // The tabards stand 48 apart, at x = 8, 56 and 104. The one without a cape follows at 152,
        // which is 8 + 3 * 48.
        b.Control(UiTabardProc, 0, 8 + 48 * float(i), 8, 40, 80, reinterpret_cast<uintptr_t>(&s_requests[i]));
    }
    static const UiTabardRequest kNoCape = {0, nullptr};
    b.Control(UiTabardProc, UI_TABARD_STYLE_LOW_RES, 152, 8, 40, 80, reinterpret_cast<uintptr_t>(&kNoCape));
    b.Control(UiMissionImageProc, 0, 8, 104, 160, 160, 0);
}

void BuildReauth(Builder& b) {
    b.Dialog(352, 392, u"Sign in");
    b.Control(UiReauthProc, 0, 8, 8, 290, 200);
}

void BuildImages(Builder& b) {
    b.Dialog(688, 392, u"Images");
    // The list is kept in a static and reused if the page was destroyed by other means and is
    // built again; only the destroy call closes it.
    if (!s_images) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kImageArt, path);
        // Cells of 32 x 32 in a 64 x 64 picture make two rows of two, the four images asked for.
        s_images = FrameImageListCreate(0, 7, 26, {32, 32}, {64, 64}, path, 4);
    }
    const uint32_t modes[] = {UI_CTL_IMAGE_FIT_FIT, UI_CTL_IMAGE_FIT_FILL, UI_CTL_IMAGE_FIT_STRETCH};
    for (int i = 0; i < 3; ++i) {
        // The mode travels as the creation parameter, not as a style. The frames are 80 x 48 while
        // the image is square, so the three modes have different shapes to show.
        const FrameId image = b.Control(UiCtlImageFitProc, 0, 8 + 96 * float(i), 8, 80, 48, modes[i]);
        CtlImageListSetImage(image, s_images, 1);
    }
    const FrameId shy = b.Control(UiCtlShyTextProc, CTLTEXT_STYLE_SINGLE_LINE, 8, 80, 280, 18);
    CtlTextSetText(shy, u"Shy until the pointer comes");
    b.Label(u"Fit, fill and stretch", 8, 110);
}

}  // namespace

FrameId UiGalleryToolkitCreate(UiGalleryCodedFunc coded) {
    // While a page lives, a second call returns it unchanged and ignores the coder passed in.
    if (s_page)
        return s_page;
    s_coded = coded;
    // Has to come before BuildDistricts, whose selector relies on these hooks. The table is
    // static, so the pointer stays good.
    UiCtlDistrictSetHooks(&kDistrictHooks);
    s_page = FrameCreate(0, 0, 0x6A14, PageProc, 0, nullptr);
    const float u = FrameGetUiScale();
    FrameSetRect(s_page, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    Builder b(s_page);
    BuildNames(b);
    BuildDistricts(b);
    BuildHints(b);
    BuildTabards(b);
    BuildReauth(b);
    BuildImages(b);
    return s_page;
}

void UiGalleryToolkitDestroy() {
    // Also works without a page, for instance after it was destroyed by its parent: the texts, the
    // image list and the hooks are still released.
    if (s_page)
        FrameDestroy(s_page);
    s_page = 0;
    s_texts.clear();
    if (s_images)
        FrameImageListClose(s_images);
    s_images = nullptr;
    UiCtlDistrictSetHooks(nullptr);
}
