// The guild registration page (see VnGuildPages.h): a registrar founds a
// guild for a fee. The player types the guild's name and tag into two name
// creators; the register button is enabled while the player has no guild,
// carries the fee and both texts keep the naming rules. A player who has a
// guild sees only a line naming it, and the page turns into the form when
// the player leaves that guild.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiNameCreator.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextRegister = 35, kTextClose = 967, kTextNameLabel = 1025, kTextTagLabel = 1026;
// Unlike the other texts here, this one has a slot for the guild's name, so it is built by
// TextEncode with a literal parameter and not by TextEncodeId.
constexpr uint32_t kTextHasGuild = 1032;
constexpr uint32_t kLabelTextStyle = 7, kLabelColor = 0xFFFFEAB8;
// The refusal that names the guild the player typed.
constexpr uint32_t kReasonNameRefused = 14;
constexpr float kButtonWidth = 100, kMargin = 8;

// Set from sending the request until the realm's refusal or confirmation. While it is set the
// register button stays disabled, a second request is not sent, and replies are taken as meant for
// this page.
enum : uint32_t { FLAG_WAITING = 1 };
// Private to this file: VnGuildRegisterGetMode sends it and RegisterPage answers it. The sender
// checks the frame's class first, so no other kind of frame is asked with this number.
constexpr uint32_t kMsgGetMode = 90;

// Holds the two name creators and their labels, as the content of the page's view. It keeps no
// copy of the texts: they live in the name creators and are read on request, so the page learns of
// an edit by a bare notification and then asks whether both texts are valid.
class NamePanel : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        Label(f, VN_GUILD_NAMES_CODE_NAME_LABEL, kTextNameLabel);
        FrameCreate(f, 0x300, VN_GUILD_NAMES_CODE_NAME, UiNameCreatorProc, UI_NAME_CREATOR_TYPE_GUILD_NAME,
                    u"GuildName");
        Label(f, VN_GUILD_NAMES_CODE_TAG_LABEL, kTextTagLabel);
        FrameCreate(f, 0x300, VN_GUILD_NAMES_CODE_TAG, UiNameCreatorProc, UI_NAME_CREATOR_TYPE_GUILD_TAG,
                    u"GuildTag");
    }
    static void Label(FrameId f, uint32_t code, uint32_t text) {
        const FrameId label = FrameCreate(f, 0x100, code, CtlTextProc, 0, nullptr);
        FrameSetTextStyle(label, kLabelTextStyle);
        CtlTextSetColor(label, kLabelColor);
        CtlTextSetCodedText(label, TextEncodeId(text));
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The spacing scales with the font, and the floor of 1 keeps the gaps above zero if the
        // height comes back as 0. With a height of 16, a label has 8 below it and the name field
        // 32, which sets the tag apart from the name.
        const float font = std::max(1.0f, FrameGetFontHeight(m_frameId));
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // Margins are left, bottom, right, top.
        layout.AddFrame(VN_GUILD_NAMES_CODE_NAME_LABEL, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, font / 2, kMargin, kMargin);
        layout.AddFrame(VN_GUILD_NAMES_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, 2 * font, kMargin, 0);
        layout.AddFrame(VN_GUILD_NAMES_CODE_TAG_LABEL, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, font / 2, kMargin, 0);
        layout.AddFrame(VN_GUILD_NAMES_CODE_TAG, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, kMargin, kMargin, 0);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // An edit in either field is reported upward as one and the same notification, because the
        // register button depends on both together. Anything else goes to the base handling.
        if (rec && (rec->childCode == VN_GUILD_NAMES_CODE_NAME || rec->childCode == VN_GUILD_NAMES_CODE_TAG) &&
            rec->notifyId == UI_NAME_CREATOR_NOTIFY_CHANGED) {
            FrameNotify(m_frameId, VN_GUILD_NAMES_NOTIFY_CHANGED, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_GUILD_NAMES_MSG_GET_NAME:
        // The caller's buffer comes in out, and its capacity travels in data as a number cast to a
        // pointer, not as an address. The capacity counts char16_t units, not bytes, as Register
        // passes std::size of its arrays.
        case VN_GUILD_NAMES_MSG_GET_TAG: {
            ASSERTMSG(out, "buffer");
            const uint32_t code =
                hdr.msgId == VN_GUILD_NAMES_MSG_GET_NAME ? VN_GUILD_NAMES_CODE_NAME : VN_GUILD_NAMES_CODE_TAG;
            UiNameCreatorGetName(FrameGetChild(m_frameId, code), static_cast<char16_t*>(out),
                                 uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        }
        case VN_GUILD_NAMES_MSG_IS_VALID: {
            ASSERTMSG(out, "out");
            // One bad text is enough to make the pair invalid. The answer is written as a full
            // uint32_t, so the sender must pass a variable of that size, not a bool.
            const bool nameAndTagAreValid = UiNameCreatorIsNameValid(FrameGetChild(m_frameId, VN_GUILD_NAMES_CODE_NAME)) &&
                                            UiNameCreatorIsNameValid(FrameGetChild(m_frameId, VN_GUILD_NAMES_CODE_TAG));
            *static_cast<uint32_t*>(out) = nameAndTagAreValid ? 1 : 0;
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t NamePanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<NamePanel>(hdr, data, out);
}

// A small state machine over m_mode. Creation goes from UNINITIALIZED to FORM or MEMBER, and
// leaving the guild takes MEMBER back through UNINITIALIZED to FORM. Each mode creates its own
// children and the layout is built to match. In the form, a click sends the request and sets
// FLAG_WAITING; a matching refusal opens a message box and frees the form again, while a
// confirmation closes the page.
class RegisterPage : public CtlInstance {
public:
    // The fee from the registrar's offer, fixed at creation. The same value is shown, compared
    // with the player's gold and sent in the request.
    uint32_t m_cost = 0;
    uint32_t m_flags = 0;
    // False while OnCreate runs, which turns the Relayout calls of the Enter methods into no-ops;
    // later mode changes do need them.
    bool m_created = false;
    uint32_t m_mode = VN_GUILD_REGISTER_MODE_UNINITIALIZED;
    // The name as last sent, kept beyond Register because the refusal arrives later and its text
    // must name what was asked for, even if the field has been edited since.
    char16_t m_name[VN_GUILD_REGISTER_NAME_UNITS] = {};

    // The creation parameter is a pointer to the VendorService offered. Only its value is kept, so
    // the page does not hold on to the pointer after creation.
    void OnCreate(const FrameMsgHdr&, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_GUILD_REGISTER,
                  "tabDesc->service == CHAR_TRANSACTION_GUILD_REGISTER");
        m_cost = service->value;
        if (GuildCliGetPlayerGuild())
            EnterMember();
        else
            EnterRegistration();
        m_created = true;
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // Each node consumes its side of what is left: the text line at the
        // top, the buttons along the bottom, the fee above them, the names
        // in the rest. Margins are left, bottom, right, top.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        if (m_mode == VN_GUILD_REGISTER_MODE_MEMBER)
            layout.AddFrame(VN_GUILD_REGISTER_CODE_MEMBER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
                ->SetMargins(kMargin, kMargin, kMargin, kMargin);
        // Added before the fee and the names so that it takes the bottom edge first. Inside the
        // row the close button comes first for the same reason: it gets the far end, and the
        // register button lands beside it.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        CLayout::SizeNode* close =
            layout.AddFrame(VN_GUILD_REGISTER_CODE_CLOSE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        // Only a minimum width is set; the 0 puts no lower bound on the height.
        close->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        close->SetMargins(4, kMargin, kMargin, 4);
        if (m_mode == VN_GUILD_REGISTER_MODE_FORM) {
            CLayout::SizeNode* reg =
                layout.AddFrame(VN_GUILD_REGISTER_CODE_REGISTER, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            reg->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
            reg->SetMargins(4, kMargin, 4, 4);
        }
        layout.EndGroup();
        if (m_mode == VN_GUILD_REGISTER_MODE_FORM) {
            layout.AddFrame(VN_GUILD_REGISTER_CODE_GOLD, CLayout::PLACE_FAR, CLayout::PLACE_FAR, true)
                ->SetMargins(kMargin, 4, kMargin, 4);
            // This fills whatever is left, so it has to be the last node added; placed earlier it
            // would leave no room for the fee.
            layout.AddFrame(VN_GUILD_REGISTER_CODE_NAMES, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
                ->SetMargins(kMargin, 4, kMargin, kMargin);
        }
        layout.EndGroup();
    }
    // The layout follows the mode; while the page is being created, the
    // frame system builds it once creation is done.
    void Relayout() {
        if (!m_created)
            return;
        // The nodes of the former mode must go first, or the layout would still refer to children
        // that LeaveMember has destroyed.
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameInvalidateLayout(m_frameId);
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // The name panel is not a direct child but the content of a view. In member mode there is no
    // such view and the result is 0.
    FrameId Names() const {
        const FrameId view = Child(VN_GUILD_REGISTER_CODE_NAMES);
        return view ? CtlViewGetContentFrame(view) : 0;
    }

    void CloseButton() {
        CtlBtnSetCodedText(FrameCreate(m_frameId, 0x40000, VN_GUILD_REGISTER_CODE_CLOSE, UiCtlBtnProc, 0, u"BtnClose"),
                           TextEncodeId(kTextClose));
    }
    // Listens only for the player leaving the guild, the one event here that changes what this
    // mode shows.
    void EnterMember() {
        m_mode = VN_GUILD_REGISTER_MODE_MEMBER;
        FrameRegisterMsg(m_frameId, GUILD_MSG_LEFT);
        const FrameId line = FrameCreate(m_frameId, 0x100, VN_GUILD_REGISTER_CODE_MEMBER, CtlTextMlProc, 0, u"TxtGuild");
        const char16_t* guild = GuildCliGetName(0);
        // A null name is shown as an empty string, so the text parameter gets a valid pointer
        // either way.
        CtlTextMlSetCodedText(line, TextEncode(kTextHasGuild, {TextParam::Str(TEXT_PARAM_LITERAL1, guild ? guild : u"")}));
        CloseButton();
        Relayout();
    }
    void EnterRegistration() {
        // Coming from member mode, LeaveMember must have run first: it resets the mode and removes
        // the old close button, whose child code is used again below.
        ASSERTMSG(m_mode == VN_GUILD_REGISTER_MODE_UNINITIALIZED, "m_mode == MODE_UNINITIALIZED");
        m_mode = VN_GUILD_REGISTER_MODE_FORM;
        const FrameId f = m_frameId;
        FrameRegisterMsg(f, GUILD_MSG_JOINED);
        FrameRegisterMsg(f, GUILD_MSG_LEFT);
        VnPageSubscribeReplies(f);
        // The button depends on the player's gold, so each change of it has to trigger a new
        // decision.
        FrameRegisterMsg(f, ITEM_BROADCAST_GOLD);
        const FrameId reg = FrameCreate(f, 0x40000, VN_GUILD_REGISTER_CODE_REGISTER, UiCtlBtnProc, 0, u"BtnRegister");
        CtlBtnSetCodedText(reg, TextEncodeId(kTextRegister));
        CloseButton();
        const FrameId view = FrameCreate(f, 0x20000, VN_GUILD_REGISTER_CODE_NAMES, UiCtlViewProc, 0, u"Names");
        const FrameId names = CtlViewCreateContent(view, 0, NamePanelProc, 0);
        const FrameId gold = FrameCreate(f, 0, VN_GUILD_REGISTER_CODE_GOLD, GmGoldProc, 0, u"Gold");
        // The amount is carried in the pointer argument itself, as a number.
        FrameSend(gold, GOLD_MSG_SET_AMOUNT, reinterpret_cast<void*>(uintptr_t(m_cost)), nullptr);
        // Must follow the creation of both the button and the names: without the button nothing is
        // decided, and without the names they count as invalid.
        DecideButton();
        FrameSetFocus(FrameGetChild(FrameGetChild(names, VN_GUILD_NAMES_CODE_NAME), UI_NAME_CREATOR_CODE_EDIT));
        Relayout();
    }
    // Undoes EnterMember, children and subscription alike, so that EnterRegistration can create
    // and subscribe anew without doubling either. It leaves the page empty and UNINITIALIZED, so
    // it is to be followed by another Enter call.
    void LeaveMember() {
        for (uint32_t code : {VN_GUILD_REGISTER_CODE_MEMBER, VN_GUILD_REGISTER_CODE_CLOSE})
            if (const FrameId child = Child(code))
                FrameDestroy(child);
        FrameUnregisterMsg(m_frameId, GUILD_MSG_LEFT);
        m_mode = VN_GUILD_REGISTER_MODE_UNINITIALIZED;
    }

    bool NamesValid() const {
        // Stays 0 if there is no panel to ask, so missing names count as invalid.
        uint32_t valid = 0;
        if (const FrameId names = Names())
            FrameSend(names, VN_GUILD_NAMES_MSG_IS_VALID, nullptr, &valid);
        return valid != 0;
    }
    // Works out the button's state afresh from all its conditions, so any event that touches one
    // of them can simply call it. It does nothing in member mode, where the button does not exist.
    void DecideButton() {
        const FrameId button = Child(VN_GUILD_REGISTER_CODE_REGISTER);
        if (!button)
            return;
        // Gold equal to the fee is enough: with a fee of 100, a player holding 100 may register
        // and one holding 99 may not.
        const bool enabled = !(m_flags & FLAG_WAITING) && !GuildCliGetPlayerGuild() &&
                             VnWorldGet().gold() >= m_cost && NamesValid();
        FrameEnable(button, enabled);
    }
    // Reads both texts from the panel at the moment of the click, sends them with the fee and
    // leaves the page waiting. The page does not change mode here; that is left to the realm's
    // reply.
    void Register() {
        if (m_flags & FLAG_WAITING)
            return;
        FrameEnable(Child(VN_GUILD_REGISTER_CODE_REGISTER), false);
        // Local, unlike the name, since no later text needs the tag.
        char16_t tag[VN_GUILD_REGISTER_TAG_UNITS] = {};
        FrameSend(Names(), VN_GUILD_NAMES_MSG_GET_NAME, reinterpret_cast<void*>(uintptr_t(std::size(m_name))), m_name);
        FrameSend(Names(), VN_GUILD_NAMES_MSG_GET_TAG, reinterpret_cast<void*>(uintptr_t(std::size(tag))), tag);
        LogWrite(LOG_DEBUG, "Vendor: registering a guild for %u gold", m_cost);
        VnWorldGet().sendGuildRegister(m_cost, m_name, tag);
        m_flags |= FLAG_WAITING;
    }
    void OnRefused(uint32_t reason) {
        // Cleared before DecideButton, which would otherwise keep the button disabled and bar
        // another try.
        m_flags &= ~FLAG_WAITING;
        DecideButton();
        // A box from an earlier refusal may still be open under the same child code, so it is
        // removed before the new one is created.
        if (const FrameId old = Child(VN_GUILD_REGISTER_CODE_BOX))
            FrameDestroy(old);
        const uint32_t text = VnTransactErrorText(CHAR_TRANSACTION_GUILD_REGISTER, reason);
        LogWrite(LOG_DEBUG, "Vendor: guild registration refused for reason %u", reason);
        UiMessageBoxCreate(m_frameId, VN_GUILD_REGISTER_CODE_BOX,
                           reason == kReasonNameRefused
                               ? TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, m_name)})
                               : TextEncodeId(text),
                           false, false);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        // For the children handled here every notification is consumed, though only the one tested
        // for has an effect.
        case VN_GUILD_REGISTER_CODE_REGISTER:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Register();
            return 1;
        case VN_GUILD_REGISTER_CODE_CLOSE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        // The panel sits inside the view, so its notification is matched by the view's code and
        // not by one of the panel's own.
        case VN_GUILD_REGISTER_CODE_NAMES:
            if (rec->notifyId == VN_GUILD_NAMES_NOTIFY_CHANGED)
                DecideButton();
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_TRANSACTION_FAILED:
            // A failure counts only while this page waits and only for its own kind of
            // transaction; a refused purchase on another page must not open a box here. The
            // message still goes on to the base handling.
            if (data && (m_flags & FLAG_WAITING) &&
                static_cast<const CharMsgKindValue*>(data)->kind == CHAR_TRANSACTION_GUILD_REGISTER)
                OnRefused(static_cast<const CharMsgKindValue*>(data)->value);
            break;
        case UI_MSG_TRANSACTION_DONE:
            // The same filter as for failures, but this message carries the transaction kind in
            // its byte field.
            if (data && (m_flags & FLAG_WAITING) &&
                static_cast<const CharMsgByte*>(data)->byte == CHAR_TRANSACTION_GUILD_REGISTER) {
                m_flags &= ~FLAG_WAITING;
                LogWrite(LOG_DEBUG, "Vendor: guild registered");
                VnPageClose(m_frameId);
            }
            break;
        case ITEM_BROADCAST_GOLD:
            DecideButton();
            break;
        case kMsgGetMode:
            if (out)
                *static_cast<uint32_t*>(out) = m_mode;
            return 1;
        case GUILD_MSG_JOINED:
            // Once the player is in a guild, however that came about, the form has no use; the
            // page closes and does not switch to member mode.
            if (m_mode == VN_GUILD_REGISTER_MODE_FORM)
                VnPageClose(m_frameId);
            break;
        case GUILD_MSG_LEFT:
            if (m_mode == VN_GUILD_REGISTER_MODE_MEMBER) {
                // The order matters: LeaveMember sets the mode that EnterRegistration asserts.
                LeaveMember();
                EnterRegistration();
            } else if (m_mode == VN_GUILD_REGISTER_MODE_UNINITIALIZED) {
                EnterRegistration();
            }
            break;
        default:
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnGuildRegisterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<RegisterPage>(hdr, data, out);
}

// A zero frame or one of another class yields UNINITIALIZED, so callers need not check the page
// first.
uint32_t VnGuildRegisterGetMode(FrameId page) {
    uint32_t mode = VN_GUILD_REGISTER_MODE_UNINITIALIZED;
    if (page && FrameHasClass(page, VnGuildRegisterProc))
        FrameSend(page, kMsgGetMode, nullptr, &mode);
    return mode;
}

// The outside counterpart of RegisterPage::Names, for callers that hold only the frame id. It
// returns 0 for a frame of another class and for a page in member mode, so the result must be
// checked before its children are looked up.
FrameId VnGuildRegisterGetNames(FrameId page) {
    if (!page || !FrameHasClass(page, VnGuildRegisterProc))
        return 0;
    const FrameId view = FrameGetChild(page, VN_GUILD_REGISTER_CODE_NAMES);
    return view ? CtlViewGetContentFrame(view) : 0;
}
