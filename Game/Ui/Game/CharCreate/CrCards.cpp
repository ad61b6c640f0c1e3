/*
 * Provides a plain card row built from radio buttons and the switch that lets another procedure
 * take its place. The owner adds cards by message, and each gets its position as child code. A
 * click comes back as a notification with that code, moves the selection and is passed to the
 * parent as a pick.
 */
#include "Game/Ui/Game/CharCreate/CrCards.h"

#include <vector>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlInstance.h"

namespace {

FrameProc s_proc = nullptr;

constexpr float kCardWidth = 150.0f;
constexpr float kCardHeight = 40.0f;
constexpr float kCardGap = 8.0f;

class CrCardRow : public UiCtlInstance {
public:
    void OnCreate(void*) override {}

    // Only clicks from the row's direct children count.
    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (FrameGetParent(n.childFrameId) != m_frameId || n.notifyId != CTL_BTN_NOTIFY_CLICK)
            return;
        const int32_t card = static_cast<int32_t>(n.childCode);
        if (card < 0 || static_cast<size_t>(card) >= m_cards.size())
            return;
        // A second click on the selected card stands for the double click.
        CrCardPick pick{card == m_selected ? 1u : 0u, card};
        // The pick has to be filled in before this call, because Select overwrites m_selected and
        // every click would then look like a second one.
        Select(card);
        if (FrameIsValid(m_frameId))
            FrameNotify(m_frameId, CR_CARDS_NOTIFY_PICKED, reinterpret_cast<uintptr_t>(&pick), nullptr);
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        // The cards are centred as one block. Three cards take 3 * 150 + 2 * 8 = 466, so in a
        // client width of 600 the first starts at 67 and the next at 225.
        const float count = static_cast<float>(m_cards.size());
        const float width = count * kCardWidth + (count > 0 ? (count - 1) * kCardGap : 0);
        float x = (rec.clientWidth - width) / 2;
        for (FrameId card : m_cards) {
            FrameSetRect(card, {x, (rec.clientHeight - kCardHeight) / 2}, {kCardWidth, kCardHeight});
            x += kCardWidth + kCardGap;
        }
    }

    // Result 1 means handled; an unknown message resets it to 0 and is left to the caller.
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        *result = 1;
        switch (hdr.msgId) {
        case CR_CARDS_MSG_ADD: {
            const auto* add = static_cast<const CrCardAdd*>(data);
            // The size before the push is the new card's index, and OnNotify and
            // CrCardRowGetSelection both rely on child code and index being equal.
            const uint32_t code = static_cast<uint32_t>(m_cards.size());
            const FrameId card = FrameCreate(m_frameId, CTL_BTN_STYLE_RADIO, code, UiCtlBtnProc, 0, nullptr);
            if (add && !add->enabled)
                FrameEnable(card, false);
            m_cards.push_back(card);
            FrameInvalidateLayout(m_frameId);
            return true;
        }
        case CR_CARDS_MSG_SET_LABEL: {
            const auto* label = static_cast<const CrCardLabel*>(data);
            if (label && label->card < m_cards.size() && label->codedText)
                CtlBtnSetCodedText(m_cards[label->card], label->codedText);
            return true;
        }
        case CR_CARDS_MSG_SELECT:
            Select(static_cast<int32_t>(reinterpret_cast<uintptr_t>(data)));
            return true;
        // Accepted without effect, since the plain buttons show no pictures.
        case CR_CARDS_MSG_SHOWN:
        case CR_CARDS_MSG_SET_MATERIAL:
            return true;
        default:
            *result = 0;
            return false;
        }
    }

    // An index out of range, such as -1, keeps the old selection. No notification is sent from
    // here.
    void Select(int32_t card) {
        if (card < 0 || static_cast<size_t>(card) >= m_cards.size())
            return;
        m_selected = card;
        for (size_t i = 0; i < m_cards.size(); ++i)
            CtlBtnSetChecked(m_cards[i], static_cast<int32_t>(i) == card);
    }

    std::vector<FrameId> m_cards;
    // -1 until a card is selected, so a first click is never taken for a double click.
    int32_t m_selected = -1;
};

}  // namespace

void CrCardsSetProc(FrameProc proc) {
    s_proc = proc;
}

FrameProc CrCardsGetProc() {
    return s_proc ? s_proc : CrCardRowProc;
}

int32_t CrCardRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrCardRow>(hdr, data, out);
}

int32_t CrCardRowGetSelection(FrameId row) {
    if (!FrameIsValid(row) || !FrameHasClass(row, CrCardRowProc))
        return -1;
    // Codes run from 0 without gaps, so the first missing child ends the search.
    for (uint32_t i = 0;; ++i) {
        const FrameId card = FrameGetChild(row, i);
        if (!card)
            return -1;
        if (CtlBtnIsChecked(card))
            return static_cast<int32_t>(i);
    }
}
