// The hero unlock page (see VnPages.h): the heroes the server offers for
// competitive play, each with its cost in reward points or the note that it
// is unlocked, the status of the selected one, and the unlock button. The
// server's list names heroes by id: an id past the hero table is skipped
// with a log line, so the set of unlocked heroes never grows past it.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

// Runs the page as a small request and reply cycle. CHAR_MSG_HERO_LIST fills the list and the set
// of unlocked heroes, a selection sets m_selection, and Unlock sends one request and remembers its
// hero until a reply to it arrives. Refresh derives the status line and the button's state from
// those fields, so whatever changes them calls it afterwards. Unlocked state is held twice, in the
// page's set and in each entry, and the page tells the entry by kMsgSetUnlocked when a hero
// becomes unlocked. Entries follow balance changes on their own.
constexpr uint32_t kTextIntro = 54517, kTextUnlock = 35046, kTextClose = 967, kTextLabel = 56262,
                   kTextStatusUnlocked = 54559, kTextStatusCost = 54516;
constexpr uint32_t kHeroFlagUnlocked = 0x2;
constexpr uint32_t kListStyles = 0x18000;
// Sent by the page to an entry without data. It works one way: an entry has no message that makes
// it locked again.
constexpr uint32_t kMsgSetUnlocked = 87;
constexpr uint32_t kNotifyPicked = 8, kNotifyActivated = 9;  // a hero entry clicked once, twice
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_UNLOCK_HERO, VN_HERO_CODE_BOX, VN_SOUND_DONE};

uint32_t Balance() {
    return VnWorldGet().stat(VN_STAT_REWARD_POINTS);
}
// The bounds check comes before the table lookup. An id outside the table or without a record
// costs 0.
uint32_t Cost(uint32_t hero) {
    const ConstHeroData* data = hero < CONST_HEROES ? ConstHeroGetClientData(hero) : nullptr;
    return data ? data->value : 0;
}
// Falls back to VN_TEXT_NONE, so callers can encode the result without a check of their own.
uint32_t NameText(uint32_t hero) {
    const ConstHeroData* data = hero < CONST_HEROES ? ConstHeroGetClientData(hero) : nullptr;
    return data ? data->textId[0] : VN_TEXT_NONE;
}

// One hero: its name and profession, and its price or that it is unlocked.
struct HeroParam {
    // The page builds this on its stack for one CtlFrameListAddItem call. The entry must take what
    // it needs during OnCreate and keep no pointer to it.
    uint32_t hero, profession;
    bool unlocked;
};
// A click does not change the entry's look directly. It notifies upwards, and the highlight
// follows when message 84 or 85 comes back, so the list stays in charge of which entry is
// selected.
class HeroEntry : public CtlInstance {
public:
    uint32_t m_hero = 0;
    bool m_unlocked = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* p = reinterpret_cast<const HeroParam*>(param);
        const FrameId f = hdr.frameId;
        FrameSetLayer(FrameCreate(f, 0, VN_HERO_ENTRY_CODE_SELECTION, VnSelectionProc, 0, nullptr), 0);
        const FrameId label = FrameCreate(f, 0, VN_HERO_ENTRY_CODE_LABEL, CtlTextProc, 0, nullptr);
        FrameCreate(f, 0, VN_HERO_ENTRY_CODE_PRICE, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        // Without a parameter the label stays empty and the entry keeps its defaults, hero 0 and
        // locked.
        if (p) {
            m_hero = p->hero;
            m_unlocked = p->unlocked;
            const uint32_t profession = ConstCharGetProfessionTextId(p->profession);
            CtlTextSetCodedText(label, TextEncode(kTextLabel, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(NameText(m_hero))),
                                                               TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                                                                TextEncodeId(profession ? profession : VN_TEXT_NONE))}));
        }
        CtlTextSetColor(label, VN_COLOR_NORMAL);
        FrameRegisterMsg(f, CHAR_MSG_STAT);
        // Comes last because it looks up the price child by code and reads m_hero and m_unlocked,
        // which are set above.
        ShowPrice();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_HERO_ENTRY_CODE_LABEL, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(6, 2, 6, 2);
        layout.AddFrame(VN_HERO_ENTRY_CODE_PRICE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(6, 2, 6, 2);
        layout.EndGroup();
    }
    // Being unlocked wins over the balance: the note is shown in the inactive colour however many
    // points there are. Otherwise the price warns when the balance is below it, so at a cost of
    // 500 a balance of 499 warns and 500 does not.
    void ShowPrice() {
        const FrameId price = FrameGetChild(m_frameId, VN_HERO_ENTRY_CODE_PRICE);
        const uint32_t cost = Cost(m_hero);
        CtlTextSetCodedText(price, m_unlocked ? TextEncodeId(VN_TEXT_UNLOCKED)
                                              : TextEncode(VN_TEXT_NUMBER, {TextParam::Num(TEXT_PARAM_NUM1, cost)}));
        CtlTextSetColor(price, m_unlocked ? VN_COLOR_INACTIVE : Balance() < cost ? VN_COLOR_WARNING : VN_COLOR_NORMAL);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Button 0 is handled here, and just while the mouse is over the entry; other presses go
        // to the base. A press flagged as a double click sends the activated notification in place
        // of the picked one.
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId, (rec->clickFlags & FRAME_CLICK_DOUBLE) ? kNotifyActivated : kNotifyPicked, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        // 85 selects and 84 deselects. The comparison supplies the 1 or 0 for the selection frame,
        // and the label colour changes with it.
        case 84:
        case 85:
            FrameSend(FrameGetChild(m_frameId, VN_HERO_ENTRY_CODE_SELECTION), VN_SELECTION_MSG_SELECT,
                      reinterpret_cast<void*>(uintptr_t(hdr.msgId == 85)), nullptr);
            CtlTextSetColor(FrameGetChild(m_frameId, VN_HERO_ENTRY_CODE_LABEL),
                            hdr.msgId == 85 ? VN_COLOR_LABEL : VN_COLOR_NORMAL);
            return 1;
        case kMsgSetUnlocked:
            // Repeating the message changes nothing further, so the page may send it for a hero
            // that is already shown as unlocked.
            m_unlocked = true;
            ShowPrice();
            return 1;
        case CHAR_MSG_STAT:
            // A new balance can move the price across the warning limit; other stats have no
            // effect on it.
            if (uint32_t(reinterpret_cast<uintptr_t>(data)) == VN_STAT_REWARD_POINTS)
                ShowPrice();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t HeroEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<HeroEntry>(hdr, data, out);
}

// Three fields steer the page: the selection, the hero of the outstanding request and the set of
// unlocked heroes. Selection and request are separate because the player may select another hero
// while waiting for the reply.
class UnlockHeroPage : public CtlInstance {
public:
    // Set together with m_pendingHero and passed by address to VnPageOnReply, which matches
    // replies to this page's request.
    bool m_waiting = false;
    // 0 when no request is outstanding. Any other value keeps the unlock button disabled and makes
    // Unlock return at once.
    uint32_t m_pendingHero = 0;
    // 0 stands for no selection, so hero id 0 cannot be told apart from it.
    uint32_t m_selection = 0;
    // Heroes are added here and never taken out. Ids have to be below CONST_HEROES, which OnList
    // checks before it adds one.
    VnHeroSet m_unlocked;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return VnUnlockHeroGetList(m_frameId); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        // The page reads nothing else from the parameter; the kind of service is fixed by the
        // request that Unlock sends.
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_UNLOCK_HERO,
                  "service.service == CHAR_TRANSACTION_UNLOCK_HERO");
        const FrameId f = hdr.frameId;
        CtlTextMlSetCodedText(FrameCreate(f, 0, VN_HERO_CODE_INTRO, CtlTextMlProc, 0, u"TxtIntro"),
                              TextEncodeId(kTextIntro));
        FrameCreate(f, VN_REWARD_STYLE_BALANCE, VN_HERO_CODE_BALANCE, VnRewardPointsProc, 0, u"TxtBalance");
        const FrameId status = FrameCreate(f, 0, VN_HERO_CODE_STATUS, CtlTextProc, 0, u"TxtStatus");
        FrameSetLayer(status, 1);
        const FrameId view = FrameCreate(f, 0x20000, VN_HERO_CODE_LIST, UiCtlViewProc, 0, u"ListHeroes");
        // The list is the content of the view, so items are added and found through List(), while
        // its notifications arrive under the view's code, VN_HERO_CODE_LIST. The subclass puts
        // selection on top of the plain list.
        FrameSubclass(CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0), CtlFrameListSelProc, 0);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_HERO_CODE_UNLOCK, UiCtlBtnProc, 0, u"BtnUnlock"),
                           TextEncodeId(kTextUnlock));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_HERO_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        FrameRegisterMsg(f, CHAR_MSG_STAT);
        FrameRegisterMsg(f, CHAR_MSG_HERO_LIST);
        VnPageSubscribeReplies(f);
        // Needs the status and button children from above. With nothing selected yet it hides the
        // status and disables the button; the list stays empty until a hero list message comes.
        Refresh();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_HERO_CODE_INTRO, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 8);
        layout.AddFrame(VN_HERO_CODE_BALANCE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 4, 8, 8);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_HERO_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_HERO_CODE_UNLOCK, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_HERO_CODE_STATUS, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)->SetMargins(8, 4, 8, 4);
        layout.AddFrame(VN_HERO_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 8, 8, 4);
        layout.EndGroup();
    }

    // Works from the fields and the current balance alone, so it can be called at any time once
    // the children exist.
    void Refresh() {
        const FrameId status = Child(VN_HERO_CODE_STATUS);
        FrameShow(status, m_selection != 0);
        if (m_selection) {
            if (m_unlocked.Has(m_selection)) {
                CtlTextSetCodedText(status, TextEncode(kTextStatusUnlocked,
                                                       {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(NameText(m_selection)))}));
                CtlTextSetColor(status, VN_COLOR_INACTIVE);
            } else {
                const uint32_t cost = Cost(m_selection);
                CtlTextSetCodedText(status, TextEncode(kTextStatusCost, {TextParam::Num(TEXT_PARAM_NUM1, cost)}));
                // The same limit as for the button below: with a cost of 1000, a balance of 999
                // gives the warning colour and a disabled button, and 1000 gives neither.
                CtlTextSetColor(status, Balance() < cost ? VN_COLOR_WARNING : VN_COLOR_NORMAL);
            }
        }
        // All four conditions are needed: a selection, no outstanding request, a hero still locked
        // and enough points. The double click in OnNotify relies on this state too.
        FrameEnable(Child(VN_HERO_CODE_UNLOCK), m_selection && !m_pendingHero && !m_unlocked.Has(m_selection) &&
                                                    Balance() >= Cost(m_selection));
    }
    // Merges the message into what is shown and does not replace it. Heroes missing from a later
    // list keep their entries, and a list without an array changes nothing.
    void OnList(const CharMsgHeroList& list) {
        if (!list.heroes)
            return;
        const auto* heroes = static_cast<const CharHeroData*>(list.heroes);
        for (uint32_t i = 0; i < list.count; ++i) {
            const CharHeroData& h = heroes[i];
            // Hero ids index the hero table; the set of unlocked ones stays within it.
            if (h.hero >= CONST_HEROES) {
                LogWrite(LOG_ERROR, "Vendor: hero %u is not in the hero table; entry skipped", h.hero);
                continue;
            }
            // Bit 0x2 alone decides: flags 0x3 mean unlocked, 0x5 locked.
            const bool unlocked = (h.flags & 0xFF) & kHeroFlagUnlocked;
            if (unlocked)
                m_unlocked.Set(h.hero);
            // A hero that already has an entry is updated in place, which also covers an id that
            // comes twice in one list. A locked record leaves an unlocked entry as it is.
            if (const FrameId old = CtlFrameListGetItemFrameId(List(), h.hero)) {
                if (unlocked)
                    FrameSend(old, kMsgSetUnlocked, nullptr, nullptr);
                continue;
            }
            // The record's value1 is used as the profession, which the entry turns into the second
            // part of its label.
            const HeroParam p{h.hero, h.value1, unlocked};
            CtlFrameListAddItem(List(), 0, h.hero, HeroEntryProc, reinterpret_cast<uintptr_t>(&p));
        }
        // The message may have unlocked the selected hero, which changes both the status text and
        // the button.
        Refresh();
    }
    // Reached from the button and from a double click on an entry. It checks for a selection and
    // an outstanding request; balance and unlocked state are judged in Refresh through the
    // button's enabled state.
    void Unlock() {
        if (m_pendingHero || !m_selection)
            return;
        // Both fields are set before the request goes out, so a reply handled during the send
        // would already find them.
        m_pendingHero = m_selection;
        m_waiting = true;
        // The request is a single word, with the hero id combined into the service value by OR.
        VnWorldGet().sendUnlockRequest(VN_HERO_UNLOCK_SERVICE | m_pendingHero);
        // Disables the button right away, as m_pendingHero is now set.
        Refresh();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_HERO_CODE_LIST:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                // The parameter is the item's code in the list, and OnList adds items under their
                // hero id, so it serves as the selection directly.
                m_selection = uint32_t(rec->param);
                Refresh();
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
                m_selection = 0;
                Refresh();
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // The list wraps an entry's own notification: the parameter points to a second
                // record with the entry's id in it. A single click needs nothing here, since
                // selection is reported separately. A double click unlocks m_selection and not the
                // hero named in the record.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (inner && inner->notifyId == kNotifyActivated &&
                    FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK)))
                    Unlock();
            }
            return 1;
        case VN_HERO_CODE_UNLOCK:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Unlock();
            return 1;
        case VN_HERO_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_STAT:
            // The balance decides the status colour and the button, so both are worked out again.
            if (uint32_t(reinterpret_cast<uintptr_t>(data)) == VN_STAT_REWARD_POINTS)
                Refresh();
            break;
        case CHAR_MSG_HERO_LIST:
            if (data)
                OnList(*static_cast<const CharMsgHeroList*>(data));
            break;
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE: {
            // Copied before the reply is processed. If hero 7 was requested and 9 is selected by
            // now, the reply marks 7, and Refresh then shows the state of 9.
            const uint32_t hero = m_pendingHero;
            const uint32_t handled = VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting);
            // 0 means the reply is not for this page: the outstanding request stays and the
            // message goes on to the base.
            if (!handled)
                break;
            // 2 is the result that unlocks the hero. Other results that are not 0 merely end the
            // wait, so the player can try again.
            if (handled == 2) {
                m_unlocked.Set(hero);
                if (const FrameId entry = CtlFrameListGetItemFrameId(List(), hero))
                    FrameSend(entry, kMsgSetUnlocked, nullptr, nullptr);
            }
            // Must come before Refresh, which keeps the button disabled while a hero is pending.
            m_pendingHero = 0;
            Refresh();
            break;
        }
        default:
            break;
        }
        // The messages handled above are passed on as well; the page acts on them but does not
        // consume them.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnUnlockHeroProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<UnlockHeroPage>(hdr, data, out);
}

// The way to the list from the page frame, used by the page itself through List(). Gives 0 when
// the page has no view child.
FrameId VnUnlockHeroGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_HERO_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
