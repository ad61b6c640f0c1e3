// The stand-in card strip (see UiChStrip.h).
#include "Game/Ui/Char/UiChStrip.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <algorithm>
#include <vector>

namespace {

// Each card is a plain frame (child code = index) holding the picture
// (child 0) and the caption button (child 1).
constexpr uint32_t kPicture = 0;
constexpr uint32_t kCaption = 1;

// The strip's state, allocated on create and reached through the frame's param word. Place i in
// cards holds the frame with child code i, so a message's index, a click's child code and a place
// in the vector are the same number. selected is -1 while no card is chosen.
struct Strip {
    std::vector<FrameId> cards;
    int32_t selected = -1;
};

// Gives null when the message has no param word or the word is zero, as destroy leaves it. The
// handlers test for null before they use the state.
Strip* Rec(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Strip*>(*hdr.param) : nullptr;
}

// A card hands its button's clicks on to the strip.
int32_t CardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // The click is sent again from the card's own frame, so the strip receives the card's
        // child code, which is the card index, instead of the caption's code 1.
        if (n.childCode == kCaption && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
            FrameNotify(hdr.frameId, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
            return 1;
        }
    }
    return FrameCallBase(hdr, data, out);
}

// Writes the checked state of each caption, so the previous card is unchecked in the same pass
// that checks the new one. With selected at -1 no index matches and all end up unchecked.
void MarkSelected(Strip* s) {
    for (size_t i = 0; i < s->cards.size(); ++i)
        if (const FrameId button = FrameGetChild(s->cards[i], kCaption))
            CtlBtnSetChecked(button, int32_t(i) == s->selected);
}

void Layout(FrameId frame, Strip* s, float width, float height) {
    const size_t n = s->cards.size();
    // Without this, n - 1 below would wrap round for an empty strip.
    if (!n)
        return;
    const float cardHeight = UI_CH_STRIP_PICTURE_HEIGHT + UI_CH_STRIP_CAPTION_HEIGHT;
    // Cards shrink to fit the width; the row is centred.
    const float full = float(n) * UI_CH_STRIP_CARD_WIDTH + float(n - 1) * UI_CH_STRIP_GAP;
    // Five cards need 5 * 128 + 4 * 12 = 688. In a width of 344 the scale is 0.5, giving cards of
    // 64 and gaps of 6 with x at 0; in a width of 800 the scale stays 1 and x is 56. Only widths
    // and gaps shrink, the height stays 156.
    const float scale = full > width ? width / full : 1.0f;
    const float cardWidth = UI_CH_STRIP_CARD_WIDTH * scale, gap = UI_CH_STRIP_GAP * scale;
    float x = (width - full * scale) / 2;
    // A strip lower than a card keeps y at 0, so the overflow falls at the picture's far end and
    // the caption, at the card's y 0 to 28, keeps its place.
    const float y = std::max(0.0f, (height - cardHeight) / 2);
    for (FrameId card : s->cards) {
        FrameSetRect(card, {x, y}, {cardWidth, cardHeight});
        FrameSetRect(FrameGetChild(card, kCaption), {0, 0}, {cardWidth, UI_CH_STRIP_CAPTION_HEIGHT});
        FrameSetRect(FrameGetChild(card, kPicture), {0, UI_CH_STRIP_CAPTION_HEIGHT},
                     {cardWidth, UI_CH_STRIP_PICTURE_HEIGHT});
        x += cardWidth + gap;
    }
    (void)frame;
}

// The new card's child code is the count before it is added, which keeps codes and vector places
// equal. Cards are only appended or cleared all together; removing a single one would break that
// match.
void Add(FrameId frame, Strip* s, const UiChStripAdd& add) {
    const uint32_t index = uint32_t(s->cards.size());
    const FrameId card = FrameCreate(frame, 0, index, CardProc, 0, nullptr);
    const FrameId picture = FrameCreate(card, 0, kPicture, CtlImgProc, 0, nullptr);
    // texRect holds two corners, while the image takes an extent and an origin: {0.25, 0, 0.75, 1}
    // becomes {0.5, 1} from {0.25, 0}.
    CtlImgSetImage(picture, uint32_t(add.material), {UI_CH_STRIP_CARD_WIDTH, UI_CH_STRIP_PICTURE_HEIGHT},
                   {add.texRect[2] - add.texRect[0], add.texRect[3] - add.texRect[1]},
                   {add.texRect[0], add.texRect[1]});
    const FrameId caption = FrameCreate(card, CTL_BTN_STYLE_NO_BOX, kCaption, UiCtlBtnProc, 0, nullptr);
    // Selectability lives only in the button's enabled state; UI_CH_STRIP_MSG_SET_SELECTED does
    // not look at it.
    FrameEnable(caption, add.selectable != 0);
    s->cards.push_back(card);
    // Scale and centring depend on the number of cards, so each addition moves the whole row. The
    // new card also gets its rectangle only in Layout.
    FrameInvalidateLayout(frame);
}

// The selection is stored and marked before the notification, so a receiver that asks the strip
// for it gets the new index. The choice record is a local, so a receiver must copy what it wants
// to keep.
void Choose(FrameId frame, Strip* s, int32_t index, bool activated) {
    if (!activated) {
        s->selected = index;
        MarkSelected(s);
    }
    UiChStripChoice choice = {activated ? 1u : 0u, index};
    FrameNotify(frame, UI_CH_STRIP_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&choice), nullptr);
}

}  // namespace

FrameId UiChStripGetCardButton(FrameId strip, uint32_t index) {
    const FrameId card = FrameGetChild(strip, index);
    return card ? FrameGetChild(card, kCaption) : 0;
}

// Messages the strip handles itself return 1. Destroy, notifications other than a card's click,
// and unknown ids leave the switch and go on to the base.
int32_t UiChStripProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    Strip* s = Rec(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            *hdr.param = reinterpret_cast<uintptr_t>(new Strip{});
            return 1;
        case FRAME_MSG_DESTROY:
            delete s;
            *hdr.param = 0;
            break;
        case FRAME_MSG_LAYOUT: {
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            if (s && rec)
                Layout(frame, s, rec->clientWidth, rec->clientHeight);
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (!s || n.notifyId != CTL_BTN_NOTIFY_CLICK)
                break;
            // A child code is a card index only for the strip's direct children.
            if (FrameGetParent(n.childFrameId) != frame)
                break;
            const int32_t index = int32_t(n.childCode);
            // The comparison uses the selection from before this click. From -1, a first click on
            // card 2 sends {0, 2} and a second one sends {1, 2}.
            Choose(frame, s, index, index == s->selected);
            return 1;
        }
        case UI_CH_STRIP_MSG_ADD:
            if (s && data)
                Add(frame, s, *static_cast<const UiChStripAdd*>(data));
            return 1;
        case UI_CH_STRIP_MSG_CLEAR:
            if (s) {
                for (FrameId card : s->cards)
                    FrameDestroy(card);
                s->cards.clear();
                s->selected = -1;
            }
            return 1;
        case UI_CH_STRIP_MSG_GET_SELECTED:
            if (s && out)
                *static_cast<int32_t*>(out) = s->selected;
            return 1;
        case UI_CH_STRIP_MSG_IS_IN_VIEW:
            // The whole row is fitted to the width, so a card counts as in view when it exists: of
            // three cards, index 2 gives 1 and index 3 gives 0.
            if (s && out && data)
                *static_cast<uint32_t*>(out) = *static_cast<const uint32_t*>(data) < s->cards.size() ? 1 : 0;
            return 1;
        case UI_CH_STRIP_MSG_RESTART_FADE:
            return 1;
        case UI_CH_STRIP_MSG_SET_SELECTED:
            if (s && data) {
                const int32_t index = *static_cast<const int32_t*>(data);
                // An index without a card clears the selection: with three cards, 3 and -7 both
                // become -1.
                s->selected = index >= 0 && size_t(index) < s->cards.size() ? index : -1;
                MarkSelected(s);
            }
            return 1;
        case UI_CH_STRIP_MSG_SET_MATERIAL:
            if (s && data) {
                const auto& m = *static_cast<const UiChStripMaterial*>(data);
                if (m.index >= s->cards.size()) {
                    LogWrite(LOG_ERROR, "Card strip: a picture for card %u of %zu dropped", m.index,
                             s->cards.size());
                    return 1;
                }
                // The new picture is shown with extent {1, 1} from {0, 0}; the texRect the card
                // was added with no longer applies.
                CtlImgSetImage(FrameGetChild(s->cards[m.index], kPicture), uint32_t(m.material),
                               {UI_CH_STRIP_CARD_WIDTH, UI_CH_STRIP_PICTURE_HEIGHT}, {1, 1}, {0, 0});
            }
            return 1;
        case UI_CH_STRIP_MSG_SET_TEXT:
            if (s && data) {
                const auto& t = *static_cast<const UiChStripText*>(data);
                // A bad index or null text leaves the captions as they are, without the log line a
                // dropped picture gets.
                if (t.index < s->cards.size() && t.codedText)
                    CtlBtnSetCodedText(FrameGetChild(s->cards[t.index], kCaption), t.codedText);
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
