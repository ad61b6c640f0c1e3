// The store frame's furniture (see StoreFurniture.h).
#include "Game/Ui/Store/StoreFurniture.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/UiSound.h"

namespace {

using Ui::CLayout;

// Supplies the parts around the store's pages: the back and buy buttons, the warning text, the
// logo, the top bar and the category tabs. The buttons and the warning keep no object; their procs
// name a base proc at class creation, set the text at creation and pass other messages on. The
// logo, bar and tabs are CtlInstance classes that paint their art and then call the base. A click
// on the logo notifies its parent, while a click on a tab is broadcast as a category.
constexpr uint32_t kTextBack = 27, kTextBuy = 37736, kTextWarning = 40542, kTextLogo = 33141;
constexpr uint32_t kTextUpgrades = 32944, kTextCampaigns = 32943;
constexpr uint32_t kButtonStyles = 0x40000;

// A game text button whose creation text is a text id; it notifies its
// parent 7 when clicked, as every game button does.
template <uint32_t TextId, uint32_t Styles>
int32_t TextButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The styles are added to those already set, and UiCtlBtnProc becomes the base that
    // FrameCallBase reaches for messages not handled here.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= Styles | kButtonStyles;
        *rec->baseProc = UiCtlBtnProc;
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_CREATE) {
        // The text comes from the template argument and the creation parameter is not read, so
        // ShowState can create these buttons with 0 like the other controls.
        CtlBtnSetCodedText(hdr.frameId, TextEncodeId(TextId));
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// Fits the picture to the whole frame, whatever its size. The source area runs from 0, 0 to dims,
// so dims has to match the picture, as 512 by 128 does for the logo; a smaller value would show
// only a part.
void DrawArt(FrameId frame, uint32_t fileId, FrameArtDims dims, const FrameRepaintRec& rec, uint32_t layer) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModel(frame, {0, 0, rec.width, rec.height}, path, dims, {0, 0},
                     {float(dims.x), float(dims.y)}, 7, 0, layer, nullptr);
}

class Logo : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId text = FrameCreate(hdr.frameId, 0x4300, 0, CtlTextProc, 0, u"TxtLogo");
        CtlTextSetCodedText(text, TextEncodeId(kTextLogo));
        CtlTextSetColor(text, 0xFFFFFFFF);
        // The text gives up its mouse flags and the logo frame takes the default ones, so that a
        // click on the caption goes to the logo's OnMouseDown.
        FrameSetMouseFlags(text, 0, 0xFFFFFFFFu);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        // Child 0 is the text made in OnCreate.
        layout.AddFrame(0, CLayout::PLACE_CENTER, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // The art is added only when layer bit 0 is being repainted; the base is called either
        // way.
        if (rec && (rec->layers & 1))
            DrawArt(m_frameId, STORE_LOGO_ART, {512, 128}, *rec, 0);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Acts on the press, without waiting for the release. Other buttons go to the base.
        if (rec && rec->button == 0) {
            FrameNotify(m_frameId, 7, 0, nullptr);
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

class TopBar : public CtlInstance {
public:
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1))
            DrawArt(m_frameId, STORE_TOP_BAR_ART, {256, 8}, *rec, 0);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

// Keeps no record of the chosen category. A click is only broadcast, and the store's navigation
// decides what follows.
class CategoryTabs : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        CtlBtnSetCodedText(FrameCreate(hdr.frameId, 0x300, STORE_TABS_CODE_UPGRADES, UiCtlBtnProc, 0, u"TabUpgrades"),
                           TextEncodeId(kTextUpgrades));
        CtlBtnSetCodedText(
            FrameCreate(hdr.frameId, 0x300, STORE_TABS_CODE_CAMPAIGNS, UiCtlBtnProc, 0, u"TabCampaigns"),
            TextEncodeId(kTextCampaigns));
    }
    void BuildLayout(CLayout& layout) override {
        // Side by side from the left, each as wide as its caption: two
        // filling tabs would both take the whole row, one over the other.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        // Campaigns is added first and so stands leftmost, although its button is created second:
        // the order here sets the places.
        layout.AddFrame(STORE_TABS_CODE_CAMPAIGNS, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)
            ->SetMargins(0, 0, 4, 0);
        layout.AddFrame(STORE_TABS_CODE_UPGRADES, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)
            ->SetMargins(4, 0, 0, 0);
        layout.EndGroup();
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1))
            DrawArt(m_frameId, STORE_TABS_ART, {256, 64}, *rec, 0);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Only clicks from the two tabs are used up here; other notices go on to the base.
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK &&
            (rec->childCode == STORE_TABS_CODE_UPGRADES || rec->childCode == STORE_TABS_CODE_CAMPAIGNS)) {
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            // Upgrades is 1 and campaigns 0, carried in the pointer value. Campaigns therefore
            // goes out as a null pointer, which a receiver must read as category 0 and not as
            // missing data.
            const uintptr_t category = rec->childCode == STORE_TABS_CODE_UPGRADES ? 1 : 0;
            FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(category), nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

int32_t StoreBackButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TextButtonProc<kTextBack, 0x2000>(hdr, data, out);
}
int32_t StoreCheckoutButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TextButtonProc<kTextBuy, 0x4000>(hdr, data, out);
}

// Built like the text buttons but on CtlTextProc and with no styles added, so it shows its fixed
// text and sends no click of its own from here.
int32_t StoreWarningProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_CREATE) {
        CtlTextSetCodedText(hdr.frameId, TextEncodeId(kTextWarning));
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t StoreLogoProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Logo>(hdr, data, out);
}
int32_t StoreTopBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TopBar>(hdr, data, out);
}
int32_t StoreCategoryTabsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CategoryTabs>(hdr, data, out);
}
