// The store promotion panel.
#include "Game/Ui/Account/ActCtlPromo.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActPromoOffer.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstAccount.h"

namespace {

constexpr uint32_t kTextButton = 60;
constexpr uint32_t kTextStyleHeadline = 9;
constexpr uint32_t kTextStyleBody = 7;
constexpr uint32_t kTextLayout = 8;
constexpr uint32_t kTextColor = 0xFFFFFFFF;
constexpr uint32_t kTexOp = 7;
constexpr uint32_t kArtFlags = 0x12;
constexpr uint32_t kArtLayer = 1;
constexpr float kMargin = 8;
constexpr float kButtonHeight = 28;
constexpr float kTextHeight = 40;

struct Promo {
    uint32_t offer = ACT_PROMO_OFFER_NONE;
    uint32_t bits = ACT_PROMO_BITS_UNSET;
    ActPromoTexts texts;
    uint64_t rightsB = 0;
};

Promo* PromoOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Promo*>(*hdr.param) : nullptr;
}

uint32_t FeatureCount(uint16_t feature, void*) {
    return ActShellGet().featureCount(feature);
}

void ShowTexts(FrameId panel, const Promo& rec) {
    const FrameId headline = FrameGetChild(panel, ACT_CTL_PROMO_CHILD_HEADLINE);
    const FrameId body = FrameGetChild(panel, ACT_CTL_PROMO_CHILD_BODY);
    if (rec.texts.headlineNamesOffer) {
        const ConstStoreOffer* offer = ConstStoreGetData(rec.offer);
        const std::u16string name = TextEncodeId(offer ? offer->nameTextId : 1);
        CtlTextSetCodedText(headline, TextEncode(rec.texts.headline, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())}));
    } else {
        CtlTextSetCodedText(headline, TextEncodeId(rec.texts.headline));
    }
    // An offer without a body text leaves the body empty (an empty coded
    // text is no coded text).
    if (rec.texts.body)
        CtlTextSetCodedText(body, TextEncodeId(rec.texts.body));
    else
        CtlTextSetText(body, u"");
    FrameShow(body, rec.texts.body != 0);
    // Styles are text styles of the frame system; the text flags (layout
    // value 8, centred) and the white model colour go to the headline, and
    // to the body unless the offer swaps the two.
    FrameSetTextStyle(headline, rec.texts.swapStyles ? kTextStyleBody : kTextStyleHeadline);
    FrameSetTextStyle(body, rec.texts.swapStyles ? kTextStyleHeadline : kTextStyleBody);
    for (const FrameId text : {headline, body}) {
        if (text == body && rec.texts.swapStyles)
            continue;
        CtlTextSetTextFlags(text, kTextLayout);
        CtlTextSetColor(text, kTextColor);
    }
}

void OnCreate(const FrameMsgHdr& hdr) {
    const FrameId panel = hdr.frameId;
    auto* rec = new Promo{};
    *hdr.param = reinterpret_cast<uintptr_t>(rec);
    ActPromoAccount account;
    ActShellGet().accountRights(&account.rightsA, &account.rightsB);
    account.featureCount = FeatureCount;
    rec->rightsB = account.rightsB;
    rec->offer = ActPromoSelectOffer(account, nullptr);
    rec->texts = ActPromoOfferTexts(rec->offer);
    FrameCreate(panel, 0x4300, ACT_CTL_PROMO_CHILD_HEADLINE, CtlTextProc, 0, u"TxtHeadline");
    FrameCreate(panel, 0x4300, ACT_CTL_PROMO_CHILD_BODY, CtlTextProc, 0, u"TxtBody");
    ShowTexts(panel, *rec);
    ActMakeButton(panel, 0x440100, ACT_CTL_PROMO_CHILD_BUTTON, kTextButton, u"BtnPurchase");
}

void SetBits(FrameId panel, Promo* rec, uint32_t bits) {
    rec->bits = bits;
    rec->offer = ActPromoBitsOffer(bits, rec->offer);
    ActPromoBitsTexts(bits, rec->rightsB, &rec->texts);
    ShowTexts(panel, *rec);
    FrameInvalidate(panel);
    FrameQueueLayout(panel);
}

void Paint(FrameId panel, const Promo& rec, const FrameRepaintRec& paint) {
    if (rec.bits == ACT_PROMO_BITS_UNSET)
        return;
    const ActPromoPicture picture = ActPromoGetPicture(rec.bits, rec.rightsB, rec.offer);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(picture.artFile, path);
    HGrModel model = nullptr;
    FrameAddArtModel(panel, {0, 0, paint.width, paint.height}, path, {picture.artWidth, picture.artHeight},
                     {float(picture.x), float(picture.y)}, {float(picture.width), float(picture.height)}, kTexOp,
                     kArtFlags | picture.imageFlags, kArtLayer, &model);
    if (model)
        GrModelClose(model);
}

// The button at the bottom, the headline and body above it.
void Layout(FrameId panel, const FrameLayoutRec& layout) {
    const float w = layout.clientWidth - 2 * kMargin;
    FrameSetRect(FrameGetChild(panel, ACT_CTL_PROMO_CHILD_BUTTON), {kMargin, kMargin}, {w, kButtonHeight});
    const float bodyY = kMargin + kButtonHeight + kMargin;
    FrameSetRect(FrameGetChild(panel, ACT_CTL_PROMO_CHILD_BODY), {kMargin, bodyY}, {w, kTextHeight});
    FrameSetRect(FrameGetChild(panel, ACT_CTL_PROMO_CHILD_HEADLINE), {kMargin, bodyY + kTextHeight},
                 {w, kTextHeight});
}

}  // namespace

int32_t ActCtlPromoProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId panel = hdr.frameId;
    Promo* rec = PromoOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefProc;
            return 1;
        case FRAME_MSG_CREATE:
            OnCreate(hdr);
            break;
        case FRAME_MSG_DESTROY:
            delete rec;
            *hdr.param = 0;
            break;
        case FRAME_MSG_REPAINT: {
            const auto* paint = static_cast<const FrameRepaintRec*>(data);
            if (rec && paint && (paint->layers & 1))
                Paint(panel, *rec, *paint);
            break;
        }
        case FRAME_MSG_LAYOUT:
            Layout(panel, *static_cast<const FrameLayoutRec*>(data));
            break;
        case FRAME_MSG_MEASURE: {
            auto* measure = static_cast<FrameMeasureRec*>(data);
            float size[2];
            ActPromoMeasure(rec ? rec->bits : ACT_PROMO_BITS_UNSET, rec ? rec->offer : ACT_PROMO_OFFER_NONE, size);
            measure->desired[0] = size[0];
            measure->desired[1] = size[1];
            return 1;
        }
        case FRAME_MSG_MOUSE_DOWN:
            FrameNotify(panel, 7, 0, nullptr);
            return 1;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (ActIsChildNotice(panel, n) && n.childCode == ACT_CTL_PROMO_CHILD_BUTTON &&
                n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                FrameNotify(panel, 7, 0, nullptr);
                return 1;
            }
            break;
        }
        case ACT_CTL_PROMO_MSG_SET_BITS:
            if (rec)
                SetBits(panel, rec, uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case ACT_CTL_PROMO_MSG_GET_STATE:
            if (rec && out) {
                const uint32_t art = rec->bits == ACT_PROMO_BITS_UNSET
                                         ? 0
                                         : ActPromoGetPicture(rec->bits, rec->rightsB, rec->offer).artFile;
                *static_cast<ActCtlPromoState*>(out) = {rec->offer, rec->bits, rec->texts.headline, rec->texts.body,
                                                       art};
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
