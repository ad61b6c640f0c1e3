// The player trade window (see GmTrade.h).
#include "Game/Ui/Game/Trade/GmTrade.h"

#include <memory>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharCli.h"
#include "Game/Comm/CommCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/GmGoldAmount.h"
#include "Game/Ui/Game/GmGoldEdit.h"
#include "Game/Ui/Game/GmGoldEditValue.h"
#include "Game/Ui/Game/Trade/GmTradeCart.h"
#include "Game/Ui/Game/Trade/GmTradeModel.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiPlaces.h"
#include "Game/Ui/UiSound.h"

namespace {

// Runs the player trade window from the first prompt to the end of the trade. Window owns a
// GmTradeModel that decides what is allowed; button, cart and gold notifications and the trade
// client's messages are fed to it, and it answers through Port with client requests and changes to
// the child frames. A trade the partner asked for starts as a prompt and View turns it into the
// trade itself; one the player started skips the prompt. Pressing Cancel only asks: the window
// goes when Closed or Completed runs. Names, item data, chat and sounds go through the replaceable
// table s_world.
constexpr uint32_t kTextLiteral = 8;   // literal parameter 1 alone
constexpr uint32_t kTextBetween = 2, kTextListJoin = 9;
constexpr uint32_t kTextCancel = 24, kTextAccept = 35, kTextDecline = 19;
constexpr uint32_t kItemFlagNote = ITEM_FLAG_NOTE, kItemFlagCounted = 0x80000;
constexpr uint32_t kWarningStyles = DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO | DLG_MSG_STYLE_ICON_0 |
                                    DLG_MSG_STYLE_WIDE | 0x30;
constexpr uint32_t kColorWarn = 0xFFFC423B;
constexpr float kButtonWidth = 100;

const char16_t* DefaultPlayerName(uint32_t player) {
    return CharCliPlayerGetNameText(player);
}
// An item the client does not hold counts as having no flags, so it is treated as neither a note
// nor a counted item.
uint32_t DefaultItemFlags(uint32_t item) {
    const ItemData* data = ItemCliValidate(item) ? ItemCliGetData(item) : nullptr;
    return data ? data->flags : 0;
}
// The item client keeps no mark of its own yet: no item is marked.
bool DefaultIsMarked(uint32_t) {
    return false;
}
// An unknown item still yields a coded string, so callers can append the result without a check of
// their own.
TextCodedString DefaultShortName(uint32_t item, uint32_t flags, uint32_t quantity) {
    return ItemCliValidate(item) ? ItemCliBuildShortName(item, flags, quantity)
                                 : TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, u"")});
}
TextCodedString DefaultFormatGold(uint32_t gold) {
    return ItemCliFormatGold(gold, false);
}
void DefaultSound(uint32_t fileId) {
    UiPlaySoundFile(fileId);
}

// Filled by position: the order here must follow the fields of GmTradeWorld.
const GmTradeWorld kDefaultWorld = {DefaultPlayerName, DefaultItemFlags, DefaultIsMarked, DefaultShortName,
                                    DefaultFormatGold, CommCliShowMessage, DefaultSound};
GmTradeWorld s_world = kDefaultWorld;

// Carries a plain number in the pointer argument of FrameSend; the receiver reads the value and
// must not follow it as an address.
void* V(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// One side's offer as a copy, independent of the trade client's own array.
struct Offer {
    uint32_t gold = 0;
    std::vector<TradeItem> items;
};
// The getter hands out a pointer into data it does not give away, so the items are copied before
// anything else runs. Callers can then send messages while walking the list. A count without an
// array, or an array with count 0, gives an offer with no items.
Offer ReadOffer(void (*get)(uint32_t*, uint32_t*, const TradeItem**)) {
    Offer offer;
    uint32_t count = 0;
    const TradeItem* items = nullptr;
    get(&offer.gold, &count, &items);
    if (count && items)
        offer.items.assign(items, items + count);
    return offer;
}

class Window;

// The model's requests go to the trade client, its cart and control
// changes to the window's children.
class Port : public GmTradePort {
public:
    explicit Port(Window& window) : m_window(window) {}
    bool IsBusy() override { return TradeCliIsBusy(); }
    bool Cancel() override { return TradeCliCancel(); }
    bool Accept() override { return TradeCliAccept(); }
    // Taking back an acceptance goes out as the client's modify request; withdrawing the offer is
    // a separate request below.
    bool Unaccept() override { return TradeCliModify(); }
    bool AddItem(uint32_t item, uint32_t quantity) override { return TradeCliAddItem(item, quantity); }
    bool RemoveItem(uint32_t item) override { return TradeCliRemoveItem(item); }
    bool Submit(uint32_t gold) override { return TradeCliSubmitOffer(gold); }
    bool Withdraw() override { return TradeCliRetractOffer(); }
    // Reads what the trade client holds as offered, not what the gold field shows at the moment.
    uint32_t OfferedGold() override { return ReadOffer(TradeCliGetPlayerOffer).gold; }
    // These four need the members of Window, which is only declared at this point, so their bodies
    // follow that class.
    void KeepAdded() override;
    void TakeBackAdded() override;
    void Lock() override;
    void ControlsChanged() override;

private:
    Window& m_window;
};

class Window : public CtlInstance {
public:
    // Declared before the model that is given it: members are destroyed in reverse order, so the
    // port outlives the model.
    Port m_port{*this};
    std::unique_ptr<GmTradeModel> m_model;
    uint32_t m_partner = 0;
    // The last number received with TRADE_MSG_OFFER_COUNT, shown in the partner's status line; 0
    // until one arrives.
    uint32_t m_partnerCount = 0;
    // Kept as a copy from creation, so later titles and chat lines do not depend on the partner's
    // record still being there.
    std::u16string m_partnerName;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // Wraps the name as literal text in a coded string, the form the other texts take as a nested
    // parameter.
    TextCodedString Name() const {
        return TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, m_partnerName.c_str())});
    }
    bool m_passedPrompt = false;  // the trade children exist
    bool PassedPrompt() const { return m_passedPrompt; }

    // The creation record is read here and not kept. The model has to be made before the children,
    // because CreateTrade asks it for the partner's flags and both creation paths end by applying
    // its controls.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        ASSERTMSG(param, "msg.createParam");
        const auto* create = reinterpret_cast<const GmTradeCreate*>(param);
        m_partner = create->partnerPlayer;
        // The partner's record can go before the window opens.
        if (const char16_t* name = s_world.playerName(m_partner))
            m_partnerName = name;
        else
            LogWrite(LOG_ERROR, "Trade: partner %u has no name; shown without one", m_partner);
        for (uint32_t msg : {TRADE_MSG_ENDED, TRADE_MSG_PARTNER_GOLD, TRADE_MSG_COMPLETED, TRADE_MSG_PARTNER_ACCEPTED,
                             TRADE_MSG_PARTNER_WITHDREW, TRADE_MSG_ANSWER_3, TRADE_MSG_OFFER_COUNT, TRADE_MSG_REFUSED,
                             TRADE_MSG_SUCCEEDED})
            FrameRegisterMsg(hdr.frameId, msg);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_KEYMAP_CHANGED);
        m_model = std::make_unique<GmTradeModel>(m_port, create->askedByPartner != 0);
        if (create->askedByPartner) {
            CreatePrompt();
        } else {
            // The client is given the name when the trade itself opens: here without a prompt,
            // otherwise in View. Completed and Closed take it back with null.
            TradeCliSetPartnerName(m_partnerName.c_str());
            CreateTrade();
        }
        SetTitle();
        LogWrite(LOG_DEBUG, u"Trade: window opened with %s", m_partnerName.c_str());
    }

    // The game view gives a dialog its caption after creating it, and again
    // when the key map changes, the row's name when the row has no title
    // text; the window's own title goes on again at its next frame.
    bool m_titled = false;
    void SetTitle() {
        FrameSetTitle(m_frameId, TextEncode(TRADE_TEXT_TITLE, {TextParam::Coded(TEXT_PARAM_CODED1, Name())}));
    }

    // The code given here comes back as childCode in OnNotify, which is where a press is handled.
    FrameId Button(uint32_t code, uint32_t textId, const char16_t* name) {
        const FrameId b = FrameCreate(m_frameId, CTL_BTN_STYLE_NO_BOX, code, UiCtlBtnProc, 0, name);
        CtlBtnSetCodedText(b, TextEncodeId(textId));
        return b;
    }
    FrameId Text(uint32_t code, const char16_t* name) { return FrameCreate(m_frameId, 0, code, CtlTextProc, 0, name); }

    void CreatePrompt() {
        CtlTextSetCodedText(Text(TRADE_CODE_PROMPT, u"TxtPrompt"),
                            TextEncode(TRADE_TEXT_PROMPT, {TextParam::Coded(TEXT_PARAM_CODED1, Name())}));
        Button(TRADE_CODE_VIEW, TRADE_TEXT_VIEW, u"BtnView");
        Button(TRADE_CODE_DECLINE, kTextDecline, u"BtnDecline");
        ApplyControls();
    }
    void CreateTrade() {
        // Set before the children are made, so RefreshPartner below does its work and
        // ApplyControls takes the trade branch instead of the prompt's.
        m_passedPrompt = true;
        Button(TRADE_CODE_MODIFY, TRADE_TEXT_SUBMIT, u"BtnModify");
        Button(TRADE_CODE_CANCEL, kTextCancel, u"BtnCancel");
        Button(TRADE_CODE_ACCEPT, kTextAccept, u"BtnAccept");
        CtlTextSetCodedText(Text(TRADE_CODE_PARTNER_OFFER, u"TxtPartnerOffer"),
                            TextEncode(TRADE_TEXT_PARTNER_OFFER, {TextParam::Coded(TEXT_PARAM_CODED1, Name())}));
        FrameCreate(m_frameId, 0, TRADE_CODE_GOLD_PARTNER, GmGoldProc, 0, u"GoldPartner");
        Text(TRADE_CODE_PARTNER_MODIFYING, u"TxtPartnerModifying");
        const FrameId warn = Text(TRADE_CODE_WARN_MODIFIED, u"TxtWarnModified");
        CtlTextSetCodedText(warn, TextEncodeId(TRADE_TEXT_WARN_MODIFIED));
        CtlTextSetColor(warn, kColorWarn);
        CtlTextSetCodedText(Text(TRADE_CODE_PLAYER_OFFER, u"TxtPlayerOffer"), TextEncodeId(TRADE_TEXT_PLAYER_OFFER));
        FrameCreate(m_frameId, GOLD_EDIT_LIMIT_CARRIED, TRADE_CODE_GOLD_PLAYER, GmGoldEditProc, 0, u"GoldEditPlayer");
        FrameCreate(m_frameId, TRADE_CART_STYLE_READ_ONLY, TRADE_CODE_CART_PARTNER, GmTradeCartProc, 0, u"CartPartner");
        FrameCreate(m_frameId, 0, TRADE_CODE_CART_PLAYER, GmTradeCartProc, 0, u"CartPlayer");
        // While the prompt was up RefreshPartner returned at once, so an offer that arrived then
        // is drawn now. The status line needs its text only if the partner's offer is not
        // complete, since it is hidden otherwise.
        RefreshPartner();
        if (!(m_model->PartnerFlags() & TRADE_PARTNER_COMPLETE))
            RefreshPartnerStatus();
        ApplyControls();
    }

    // Redraws the partner's half from the model's flags and the client's offer, so the model must
    // be told of a change before this is called.
    void RefreshPartner() {
        if (!PassedPrompt())
            return;
        const uint32_t flags = m_model->PartnerFlags();
        const bool complete = flags & TRADE_PARTNER_COMPLETE;
        // The status line and the offer take turns. With complete and changed both set, the offer
        // and the warning show and the status line is hidden; with changed alone, only the status
        // line shows, and RefreshPartnerStatus picks the changing text for it.
        FrameShow(Child(TRADE_CODE_PARTNER_MODIFYING), !complete);
        for (uint32_t code : {TRADE_CODE_PARTNER_OFFER, TRADE_CODE_GOLD_PARTNER, TRADE_CODE_CART_PARTNER})
            FrameShow(Child(code), complete);
        FrameShow(Child(TRADE_CODE_WARN_MODIFIED), complete && (flags & TRADE_PARTNER_CHANGED));
        const Offer offer = ReadOffer(TradeCliGetPartnerOffer);
        FrameSend(Child(TRADE_CODE_GOLD_PARTNER), GOLD_MSG_SET_AMOUNT, V(offer.gold), nullptr);
        const FrameId cart = Child(TRADE_CODE_CART_PARTNER);
        // The cart is emptied and filled again instead of compared, so items the partner took out
        // vanish and the others do not appear twice.
        FrameSend(cart, TRADE_CART_MSG_EMPTY, nullptr, nullptr);
        for (const TradeItem& item : offer.items) {
            // This entry ends with the loop pass, so the cart has to be done with the pointer when
            // FrameSend returns.
            GmTradeCartItem entry = {item.item, item.quantity};
            FrameSend(cart, TRADE_CART_MSG_ADD, &entry, nullptr);
        }
        FrameInvalidateLayout(m_frameId);
    }
    void RefreshPartnerStatus() {
        const FrameId status = Child(TRADE_CODE_PARTNER_MODIFYING);
        // There is no status line while the prompt is up, and the partner's withdrawal calls this
        // without asking which stage the window is in.
        if (!status)
            return;
        const uint32_t text =
            (m_model->PartnerFlags() & TRADE_PARTNER_CHANGED) ? TRADE_TEXT_PARTNER_CHANGING : TRADE_TEXT_PARTNER_MODIFYING;
        CtlTextSetCodedText(status, TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1, Name()),
                                                      TextParam::Num(TEXT_PARAM_NUM1, m_partnerCount)}));
    }

    // The scripts that drive the client under a virtual display read where
    // the buttons are ("Trade: place View 640 400"), then "Trade: places
    // logged", whenever the places change.
    std::vector<std::string> m_places;
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        if (!m_titled) {
            m_titled = true;
            SetTitle();
        }
        // Gathered afresh at each tick and handed over with the previous list, which is what lets
        // the log stay quiet while nothing moves.
        std::vector<std::string> places;
        const std::pair<uint32_t, const char*> buttons[] = {
            {TRADE_CODE_VIEW, "View"},     {TRADE_CODE_DECLINE, "Decline"}, {TRADE_CODE_MODIFY, "Modify"},
            {TRADE_CODE_CANCEL, "Cancel"}, {TRADE_CODE_ACCEPT, "Accept"},
        };
        for (const auto& [code, name] : buttons)
            UiPlaceAdd(&places, Child(code), name);
        // The warning's button is a grandchild: it is looked up inside the dialog, and only while
        // that dialog is open.
        if (const FrameId warning = Child(TRADE_CODE_WARNING))
            UiPlaceAdd(&places, FrameGetChild(warning, DLG_MSG_CODE_OK), "Yes");
        UiPlacesLogChanges("Trade", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Each new state and whether Accept may be pressed, for the same
    // scripts: "Trade: state 2, accept enabled".
    uint32_t m_loggedState = TRADE_STATES;
    bool m_loggedAccept = false;
    void LogControls() {
        const uint32_t state = m_model->State();
        const bool accept = m_model->Controls().accept;
        // Both values count: accept turning on within the same state still gives a new line.
        if (state == m_loggedState && accept == m_loggedAccept)
            return;
        m_loggedState = state;
        m_loggedAccept = accept;
        LogWrite(LOG_DEBUG, "Trade: state %u, accept %s", unsigned(state), accept ? "enabled" : "disabled");
    }

    // Carries the model's whole set of controls over to the children, whichever part changed. It
    // runs after the children are made and whenever the model reports a change through Port, so it
    // must be harmless to repeat.
    void ApplyControls() {
        // The pointer is still null while the model is being constructed; a change reported from
        // there would end here, and the creation code applies the controls afterwards.
        if (!m_model)
            return;
        LogControls();
        const GmTradeControls& c = m_model->Controls();
        if (!PassedPrompt()) {
            FrameEnable(Child(TRADE_CODE_VIEW), c.view);
            FrameEnable(Child(TRADE_CODE_DECLINE), c.decline);
            return;
        }
        if (!Child(TRADE_CODE_MODIFY))
            return;  // the trade children are on their way
        FrameSend(Child(TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_SET_READ_ONLY, V(c.cartLocked), nullptr);
        FrameEnable(Child(TRADE_CODE_GOLD_PLAYER), c.goldEdit);
        FrameEnable(Child(TRADE_CODE_CANCEL), c.cancel);
        FrameEnable(Child(TRADE_CODE_MODIFY), c.modify);
        FrameEnable(Child(TRADE_CODE_ACCEPT), c.accept);
        // TRADE_TEXT_NONE stands for no text id, so it must not be encoded like the others; plain
        // text is set instead.
        if (c.modifyText == TRADE_TEXT_NONE)
            CtlBtnSetText(Child(TRADE_CODE_MODIFY), u"");
        else
            CtlBtnSetCodedText(Child(TRADE_CODE_MODIFY), TextEncodeId(c.modifyText));
    }

    // Moves from the prompt to the trade, if the model agrees. The prompt's children are destroyed
    // before the trade's are created, so the two sets never exist side by side, and the parent is
    // notified once the new children are there.
    void View() {
        if (!m_model->View())
            return;
        for (uint32_t code : {TRADE_CODE_PROMPT, TRADE_CODE_VIEW, TRADE_CODE_DECLINE})
            FrameDestroy(Child(code));
        CreateTrade();
        TradeCliSetPartnerName(m_partnerName.c_str());
        FrameNotify(m_frameId, TRADE_WINDOW_NOTIFY_VIEWED, 0, nullptr);
    }

    // Accept, after a warning when the partner's offer holds marked items
    // or notes.
    void AcceptChecked() {
        // Holds to the same conditions as the button: nothing happens while a request is under way
        // or accepting is not allowed.
        if (m_model->Busy() || !m_model->Controls().accept)
            return;
        const Offer offer = ReadOffer(TradeCliGetPartnerOffer);
        TextBuffer marked, notes;
        for (const TradeItem& item : offer.items) {
            // Being a note wins over being marked, so an item that is both is named once, among
            // the notes. For an offer of marked A, note B, plain C and marked D, the marked list
            // becomes A and D with one separator between them, the notes list holds B, and C is
            // left out.
            const bool note = s_world.itemFlags(item.item) & kItemFlagNote;
            if (!note && !s_world.isMarked(item.item))
                continue;
            TextBuffer& list = note ? notes : marked;
            if (list.words.Count())
                TextAppendTo(&list, kTextBetween, {});
            TextAppendCodedTo(&list, s_world.shortName(item.item, 1, 0));
        }
        // Nothing needs a warning, so the acceptance goes out without a question.
        if (!marked.words.Count() && !notes.words.Count()) {
            m_model->Accept();
            return;
        }
        // Marked items come first, then notes, then the closing text. Each list that has entries
        // is followed by two separators, and a list without entries leaves no gap.
        TextBuffer text;
        if (marked.words.Count()) {
            TextAppendTo(&text, TRADE_TEXT_WARN_MARKED, {TextParam::Coded(TEXT_PARAM_CODED1, marked.words.Ptr())});
            TextAppendTo(&text, kTextBetween, {});
            TextAppendTo(&text, kTextBetween, {});
        }
        if (notes.words.Count()) {
            TextAppendTo(&text, TRADE_TEXT_WARN_NOTE, {TextParam::Coded(TEXT_PARAM_CODED1, notes.words.Ptr())});
            TextAppendTo(&text, kTextBetween, {});
            TextAppendTo(&text, kTextBetween, {});
        }
        TextAppendTo(&text, TRADE_TEXT_WARN_END, {});
        // A warning still open from an earlier press is replaced, since the new one uses the same
        // child code.
        if (const FrameId open = Child(TRADE_CODE_WARNING))
            FrameDestroy(open);
        // Nothing is accepted yet: the answer returns to OnNotify under this child code, and only
        // Yes goes on to the model.
        UiMessageDialogCreate(m_frameId, TRADE_CODE_WARNING, kWarningStyles, text.words.Ptr(), 0, 0);
    }

    // The list of an offer for the chat line: items, then the gold.
    static bool OfferList(const Offer& offer, TextBuffer* list) {
        for (const TradeItem& item : offer.items) {
            if (list->words.Count())
                TextAppendTo(list, kTextListJoin, {});
            // Counted items are named with their quantity, so a stack of 25 passes 25; others pass
            // 0 whatever the offer says.
            const bool counted = s_world.itemFlags(item.item) & kItemFlagCounted;
            TextAppendCodedTo(list, counted ? s_world.shortName(item.item, 1027, item.quantity)
                                            : s_world.shortName(item.item, 1, 0));
        }
        // An offer without gold adds no entry, so no amount of zero appears in the chat line.
        if (offer.gold) {
            if (list->words.Count())
                TextAppendTo(list, kTextListJoin, {});
            TextAppendCodedTo(list, s_world.formatGold(offer.gold));
        }
        // False means the side offered nothing. If the player gave two items and got nothing back,
        // Completed prints the line for what was given and no line for what was received.
        return list->words.Count() != 0;
    }

    // Reports both offers while the client can still be asked for them, then withdraws the
    // partner's name and tells the parent. Destroying the frame stays last, because nothing of
    // this window may be used after it.
    void Completed() {
        TextBuffer received, gave;
        if (OfferList(ReadOffer(TradeCliGetPartnerOffer), &received))
            s_world.chat(TRADE_CHAT_CHANNEL,
                         TextEncode(TRADE_TEXT_RECEIVED, {TextParam::Coded(TEXT_PARAM_CODED1, Name()),
                                                          TextParam::Coded(TEXT_PARAM_CODED1 + 1, received.words.Ptr())}));
        if (OfferList(ReadOffer(TradeCliGetPlayerOffer), &gave))
            s_world.chat(TRADE_CHAT_CHANNEL,
                         TextEncode(TRADE_TEXT_GAVE, {TextParam::Coded(TEXT_PARAM_CODED1, Name()),
                                                      TextParam::Coded(TEXT_PARAM_CODED1 + 1, gave.words.Ptr())}));
        TradeCliSetPartnerName(nullptr);
        FrameNotify(m_frameId, TRADE_WINDOW_NOTIFY_ENDED, 0, nullptr);
        s_world.sound(TRADE_SOUND_COMPLETED);
        LogWrite(LOG_DEBUG, "Trade: completed");
        FrameDestroy(m_frameId);
    }
    // Ends a trade that did not go through, on the client's message or when the model says a
    // finished request closes the window. The name and the ended notification belong to an opened
    // trade, so a trade dropped at the prompt skips them; the chat line and the sound come in both
    // cases.
    void Closed() {
        if (PassedPrompt()) {
            TradeCliSetPartnerName(nullptr);
            FrameNotify(m_frameId, TRADE_WINDOW_NOTIFY_ENDED, 0, nullptr);
        }
        s_world.chat(TRADE_CHAT_CHANNEL, TextEncodeId(TRADE_TEXT_CANCELLED));
        s_world.sound(TRADE_SOUND_CLOSED);
        FrameDestroy(m_frameId);
    }

    // The layout fills the client area: in the game view the window is a
    // dialog, whose frame and title take the edges of the outer rectangle.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect client = {0, 0, rec->clientWidth, rec->clientHeight};
        m_layout.Apply(&client);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Names the children of both stages in one column, the prompt's and the trade's, although they
    // do not exist together. A child added to either stage needs its place here too.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The width is a minimum, so a longer caption can still widen the button.
        auto button = [&](uint32_t code, uint32_t hPlace) {
            layout.AddFrame(code, hPlace, CLayout::PLACE_NEAR, true)
                ->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        };
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        // The prompt.
        layout.AddFrame(TRADE_CODE_PROMPT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 8);
        // The partner's offer.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TRADE_CODE_PARTNER_OFFER, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        layout.AddFrame(TRADE_CODE_GOLD_PARTNER, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
        layout.AddFrame(TRADE_CODE_PARTNER_MODIFYING, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(4, 4, 4, 4);
        layout.AddFrame(TRADE_CODE_CART_PARTNER, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TRADE_CODE_WARN_MODIFIED, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // The player's offer.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(0, 0, 0, 8);
        layout.AddFrame(TRADE_CODE_PLAYER_OFFER, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        layout.AddFrame(TRADE_CODE_GOLD_PLAYER, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
        layout.AddFrame(TRADE_CODE_CART_PLAYER, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        // The buttons.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)->SetMargins(0, 4, 0, 8);
        // Decline and View belong to the prompt, the other three to the trade; either stage has
        // its refusing button near and its agreeing one far.
        button(TRADE_CODE_DECLINE, CLayout::PLACE_NEAR);
        button(TRADE_CODE_CANCEL, CLayout::PLACE_NEAR);
        button(TRADE_CODE_MODIFY, CLayout::PLACE_NEAR);
        button(TRADE_CODE_ACCEPT, CLayout::PLACE_FAR);
        button(TRADE_CODE_VIEW, CLayout::PLACE_FAR);
        layout.EndGroup();
        layout.EndGroup();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || !m_model)
            return FrameCallBase(hdr, rec, out);
        // Meant for the cart's notifications alone. The gold field sends its amount in the same
        // parameter, so the pointer must not be followed outside the cart's case.
        const GmTradeCartItem* cartItem = reinterpret_cast<const GmTradeCartItem*>(rec->param);
        switch (rec->childCode) {
            case TRADE_CODE_MODIFY:
                if (rec->notifyId == FRAME_NOTIFY_EX) {
                    // The amount is fetched from the field at the moment of the press; it stays 0
                    // if there is no field to ask.
                    uint32_t gold = 0;
                    if (const FrameId edit = Child(TRADE_CODE_GOLD_PLAYER))
                        FrameSend(edit, GOLD_EDIT_MSG_GET_VALUE, nullptr, &gold);
                    m_model->Modify(gold);
                }
                return 1;
            case TRADE_CODE_CANCEL:
            case TRADE_CODE_DECLINE:
                // Cancel and Decline take the same path. The model is asked to close, and the
                // window remains until the outcome comes back as a message.
                if (rec->notifyId == FRAME_NOTIFY_EX)
                    m_model->Close();
                return 1;
            case TRADE_CODE_ACCEPT:
                if (rec->notifyId == FRAME_NOTIFY_EX)
                    AcceptChecked();
                return 1;
            case TRADE_CODE_VIEW:
                if (rec->notifyId == FRAME_NOTIFY_EX)
                    View();
                return 1;
            case TRADE_CODE_CART_PLAYER:
                if (rec->notifyId == TRADE_CART_NOTIFY_ADDED && cartItem)
                    m_model->ItemAdded(cartItem->item, cartItem->quantity);
                else if (rec->notifyId == TRADE_CART_NOTIFY_REMOVED && cartItem)
                    m_model->ItemRemoved(cartItem->item);
                return 1;
            case TRADE_CODE_GOLD_PLAYER:
                // Here the parameter is the amount itself, not a pointer.
                if (rec->notifyId == GOLD_EDIT_NOTIFY_VALUE)
                    m_model->GoldChanged(uint32_t(rec->param));
                return 1;
            case TRADE_CODE_WARNING:
                // Any other answer leaves the trade as it was.
                if (rec->notifyId == DLG_MSG_NOTIFY_YES)
                    m_model->Accept();
                return 1;
            default: break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_KEYMAP_CHANGED:
                m_titled = false;  // the view puts the row's caption on again
                // Leaves the switch instead of returning, so the base procedure sees the key map
                // change as well.
                break;
            case FRAME_MSG_CLOSE:
                // Closing is a cancel; the server's answer ends the window.
                if (out)
                    *static_cast<uint32_t*>(out) = 1;
                if (m_model)
                    m_model->Close();
                return 1;
            case TRADE_WINDOW_MSG_PRESS_VIEW:
                // A second request must not build the trade children again, so it is ignored once
                // the prompt is passed.
                if (!PassedPrompt())
                    View();
                return 1;
            case TRADE_WINDOW_MSG_PASSED_PROMPT: return PassedPrompt() ? 1 : 0;
            case TRADE_WINDOW_MSG_GET_PARTNER: return int32_t(m_partner);
            case TRADE_MSG_SUCCEEDED:
            case TRADE_MSG_REFUSED:
                // The model judges the result of its own request; true from it means the trade is
                // over and the window has to go.
                if (m_model->RequestEnded(hdr.msgId == TRADE_MSG_SUCCEEDED))
                    Closed();
                return 1;
            case TRADE_MSG_PARTNER_GOLD:
                // The model comes first, since RefreshPartner decides from its flags what to show.
                m_model->PartnerReady();
                RefreshPartner();
                return 1;
            case TRADE_MSG_PARTNER_WITHDREW:
                m_model->PartnerChanging();
                RefreshPartner();
                RefreshPartnerStatus();
                return 1;
            case TRADE_MSG_OFFER_COUNT:
                // Kept even while the prompt is up, so that the status line has the number when
                // CreateTrade writes it. Without data the old number stands.
                if (data)
                    m_partnerCount = *static_cast<const uint32_t*>(data);
                if (PassedPrompt() && !(m_model->PartnerFlags() & TRADE_PARTNER_COMPLETE))
                    RefreshPartnerStatus();
                return 1;
            case TRADE_MSG_PARTNER_ACCEPTED:
                // Only a chat line: the partner's acceptance changes neither the model nor the
                // controls here.
                s_world.chat(TRADE_CHAT_CHANNEL,
                             TextEncode(TRADE_TEXT_PARTNER_ACCEPTED, {TextParam::Coded(TEXT_PARAM_CODED1, Name())}));
                return 1;
            case TRADE_MSG_ANSWER_3:
                // Locking acts on the player's cart and gold field, which do not exist at the
                // prompt.
                if (PassedPrompt())
                    m_model->Locked();
                return 1;
            // Both endings destroy this window's frame, so these cases return at once without
            // touching a member.
            case TRADE_MSG_ENDED: Closed(); return 1;
            case TRADE_MSG_COMPLETED: Completed(); return 1;
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

void Port::KeepAdded() {
    FrameSend(m_window.Child(TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_KEEP, nullptr, nullptr);
}
void Port::TakeBackAdded() {
    FrameSend(m_window.Child(TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_TAKE_BACK, nullptr, nullptr);
}
// Separate from the read-only state that ApplyControls sets from the model: this makes the cart
// refuse removals and switches the gold field to following. The window sends nothing that undoes
// either.
void Port::Lock() {
    FrameSend(m_window.Child(TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_REFUSE_REMOVALS, V(1), nullptr);
    FrameSend(m_window.Child(TRADE_CODE_GOLD_PLAYER), GOLD_EDIT_MSG_FOLLOW, nullptr, nullptr);
}
// Closes the circle: the window feeds the model, and the model's new controls come back to the
// children here.
void Port::ControlsChanged() {
    m_window.ApplyControls();
}

}  // namespace

// Null brings the default table back. The table is copied, so the caller's need not outlive the
// call, but its entries are called without a null check and must all be filled. Windows already
// open use the new table from their next call.
void GmTradeSetWorld(const GmTradeWorld* world) {
    s_world = world ? *world : kDefaultWorld;
}

int32_t GmTradeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

// Ties the trade window's id to this procedure, which is how the game view gets to create it.
void GmTradeInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_TRADE, GmTradeProc);
}
