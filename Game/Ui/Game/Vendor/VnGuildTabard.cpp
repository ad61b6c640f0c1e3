// The tabard editor (see VnGuildPages.h): a guild member designs the
// guild's cape from three colours, a pattern with its variant and an
// emblem, sees it on the controlled character, and the guild's leader buys
// the design for the registrar's fee. A player without a guild sees only a
// help line; the page turns into the editor when the player joins one and
// back when the player leaves.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"

namespace {

// The page runs in one of two modes, each with its own child frames and message registrations, and
// a guild joined or left tears one down before the other is entered. In the editor m_cape is the
// working design: a picker reports a change, the page has it write its fields into m_cape, dresses
// the doll from that and decides the accept button anew. Accepting sends the fee with the cape and
// raises a pending flag, which stands until a done or failed message for this kind of transaction
// arrives. The functions after the class read the page's state by sending it private messages.
constexpr uint32_t kTextHelp = 1027, kTextNoGuild = 1037, kTextAccept = 35, kTextRandom = 34, kTextClose = 967;
constexpr uint32_t kHelpTextStyle = 8;
// Private queries, sent by the functions after the class and answered in OnMessage. IsPage checks
// the frame's class first, so the numbers need to be unique within this page only.
constexpr uint32_t kMsgGetMode = 90, kMsgGetCape = 91, kMsgGetView = 92;
constexpr float kButtonWidth = 100, kMargin = 6, kPickerWidth = 300, kPickerHeight = 150, kPatternHeight = 32;
constexpr float kEmblemsHeight = 140;

// Set from the moment a purchase is sent until its answer comes. While it is set, Accept sends
// nothing more, and without it both kinds of transaction reply are passed over.
enum : uint32_t { FLAG_PENDING = 1 };

class TabardPage : public CtlInstance {
public:
    uint32_t m_flags = 0;
    bool m_created = false;
    // Taken once from the vendor's service. The same number is shown in the gold frame, weighed
    // against the player's gold and sent with the purchase, so the three agree.
    uint32_t m_fee = 0;
    // BuildLayout reads this to know which children exist, so the Enter methods set it before they
    // call Relayout.
    uint32_t m_mode = VN_TABARD_MODE_NONE;
    // 1 shows the full view, 0 the zoomed one. The zoom button flips it with an exclusive or, so
    // it must hold nothing but 0 or 1.
    uint32_t m_zoom = 1;
    // Filled piecemeal, as each picker writes only its own fields. It is complete once it has been
    // copied from the guild's cape or gathered from all three pickers.
    GuildCape m_cape{};

    // The creation parameter is a pointer to the service record. Only its value is kept, so the
    // record is not used after this call.
    void OnCreate(const FrameMsgHdr&, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_GUILD_TABARD,
                  "tabDesc->service == CHAR_TRANSACTION_GUILD_TABARD");
        m_fee = service->value;
        if (GuildCliGetPlayerGuild())
            EnterEditor();
        else
            EnterNoGuild();
        // Set last, so that the Relayout call inside the Enter methods does nothing during
        // creation.
        m_created = true;
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // Each node consumes its side of what is left. Margins are left,
        // bottom, right, top.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_TABARD_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, kMargin, kMargin, kMargin);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        // Each button takes the far end of what is left of the row, so the first in the list is
        // the outermost: cancel at the edge, then accept, then random. Without a guild only cancel
        // has been created, and the loop skips the other two.
        const uint32_t buttons[] = {VN_TABARD_CODE_CANCEL, VN_TABARD_CODE_ACCEPT, VN_TABARD_CODE_RANDOM};
        for (uint32_t code : buttons) {
            if (m_mode != VN_TABARD_MODE_EDITOR && code != VN_TABARD_CODE_CANCEL)
                continue;
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
            // Cancel stands against the page's edge and gets the full margin on its right; the
            // others need only the gap between buttons.
            node->SetMargins(4, kMargin, code == VN_TABARD_CODE_CANCEL ? kMargin : 4, 4);
        }
        if (m_mode == VN_TABARD_MODE_EDITOR)
            layout.AddFrame(VN_TABARD_CODE_GOLD, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetMargins(kMargin, kMargin, 4, 4);
        layout.EndGroup();
        if (m_mode == VN_TABARD_MODE_EDITOR) {
            // Claimed before the row of pickers and preview, since that row fills all that
            // remains. The zero width leaves the minimum binding on the height alone.
            CLayout::SizeNode* emblems =
                layout.AddFrame(VN_TABARD_CODE_EMBLEMS, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
            emblems->SetDims({0, kEmblemsHeight}, CLayout::DIMS_MIN);
            emblems->SetMargins(kMargin, 4, kMargin, 4);
            // The pickers in a column of their own width at the left, the
            // preview in the rest.
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
            layout.BeginColumn(CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true);
            CLayout::SizeNode* colors =
                layout.AddFrame(VN_TABARD_CODE_COLORS, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            colors->SetDims({kPickerWidth, kPickerHeight}, CLayout::DIMS_FIXED);
            colors->SetMargins(kMargin, 4, 4, 4);
            CLayout::SizeNode* patterns =
                layout.AddFrame(VN_TABARD_CODE_PATTERNS, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            patterns->SetDims({kPickerWidth, kPatternHeight}, CLayout::DIMS_FIXED);
            patterns->SetMargins(kMargin, 4, 4, 4);
            layout.AddFrame(VN_TABARD_CODE_ZOOM, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetMargins(kMargin, 4, 4, 4);
            layout.EndGroup();
            // Comes after the picker column has taken its width, so the preview gets the rest of
            // the row.
            layout.AddFrame(VN_TABARD_CODE_DOLL, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
                ->SetMargins(4, 4, kMargin, 4);
            layout.EndGroup();
        }
        layout.EndGroup();
    }
    // The layout follows the mode; while the page is being created, the
    // frame system builds it once creation is done.
    void Relayout() {
        if (!m_created)
            return;
        // The old nodes name children of the mode just left, so they go before the new ones are
        // added.
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameInvalidateLayout(m_frameId);
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    void Button(uint32_t code, const char16_t* name, uint32_t text) {
        CtlBtnSetCodedText(FrameCreate(m_frameId, 0x40000, code, UiCtlBtnProc, 0, name), TextEncodeId(text));
    }
    // Destroys whatever exists between the help and the gold code; codes without a child are
    // skipped. A new child must have its code inside this range or it outlives a change of mode.
    // An error box is caught too, because it sits under the help code.
    void Clear() {
        for (uint32_t code = VN_TABARD_CODE_HELP; code <= VN_TABARD_CODE_GOLD; ++code)
            if (const FrameId child = Child(code))
                FrameDestroy(child);
    }
    // Expects a page without children, either new or just cleared, since the help and cancel codes
    // are used in both modes. Joining a guild is the one message this mode registers.
    void EnterNoGuild() {
        m_mode = VN_TABARD_MODE_NO_GUILD;
        FrameRegisterMsg(m_frameId, GUILD_MSG_JOINED);
        const FrameId help = FrameCreate(m_frameId, 0x100, VN_TABARD_CODE_HELP, CtlTextProc, 0, u"TxtHelp");
        CtlTextSetCodedText(help, TextEncodeId(kTextNoGuild));
        Button(VN_TABARD_CODE_CANCEL, u"BtnCancel", kTextClose);
        FrameApplyForm(m_frameId, u"VnGuildTabard-Empty");
        Relayout();
    }
    // The children must exist before the design is set up: Dress, Randomize and DecideAccept all
    // find them by code, and DecideAccept returns without effect when there is no accept button.
    void EnterEditor() {
        m_mode = VN_TABARD_MODE_EDITOR;
        const FrameId f = m_frameId;
        VnPageSubscribeReplies(f);
        FrameRegisterMsg(f, ITEM_BROADCAST_GOLD);
        FrameRegisterMsg(f, GUILD_MSG_RANK);
        FrameRegisterMsg(f, GUILD_MSG_LEFT);
        // Present once the guild's level reaches the cape's.
        const GuildCape* current = GuildCliGetCape(0);
        const FrameId help = FrameCreate(f, 0x100, VN_TABARD_CODE_HELP, CtlTextProc, 0, u"TxtHelp");
        FrameSetTextStyle(help, kHelpTextStyle);
        CtlTextSetCodedText(help, TextEncodeId(kTextHelp));
        const FrameId doll = FrameCreate(f, 0, VN_TABARD_CODE_DOLL, GmAgentDollProc, 0, u"Doll");
        FrameSetLayer(doll, 0);
        GmAgentDollSetAgent(doll, VnWorldGet().controlledAgent());
        GmAgentDollSetCamera(doll, VN_TABARD_VIEW_FULL, true);
        // May be null. Each picker reads the cape in its own OnCreate and keeps a converted copy,
        // so the pointer is not needed afterwards.
        const uintptr_t capeParam = reinterpret_cast<uintptr_t>(current);
        FrameCreate(f, 0, VN_TABARD_CODE_COLORS, VnGuildTabardColorProc, capeParam, u"ColorPicker");
        FrameCreate(f, 0, VN_TABARD_CODE_EMBLEMS, VnGuildTabardEmblemProc, capeParam, u"EmblemPicker");
        FrameCreate(f, 0, VN_TABARD_CODE_PATTERNS, VnGuildTabardPatternProc, capeParam, u"PatternPicker");
        CtlBtnSetText(FrameCreate(f, 0, VN_TABARD_CODE_ZOOM, UiCtlBtnProc, 0, u"BtnZoom"), u"+");
        Button(VN_TABARD_CODE_ACCEPT, u"BtnAccept", kTextAccept);
        Button(VN_TABARD_CODE_RANDOM, u"BtnRandom", kTextRandom);
        Button(VN_TABARD_CODE_CANCEL, u"BtnCancel", kTextClose);
        const FrameId gold = FrameCreate(f, 0, VN_TABARD_CODE_GOLD, GmGoldProc, 0, u"Gold");
        // The amount travels in the pointer argument itself; it is not an address.
        FrameSend(gold, GOLD_MSG_SET_AMOUNT, reinterpret_cast<void*>(uintptr_t(m_fee)), nullptr);
        m_zoom = 1;
        // The pickers were created from this same cape, so copying it whole keeps page and pickers
        // in step. Without one, a random design is drawn and gathered, which fills m_cape from the
        // pickers instead.
        if (current) {
            m_cape = *current;
            Dress();
        } else {
            Randomize();
        }
        DecideAccept();
        FrameApplyForm(f, u"VnGuildTabard-Full");
        Relayout();
    }
    // Undoes EnterEditor before the other mode is built. Clearing the flags forgets a purchase
    // still waiting for its answer, so an editor entered later does not start with a blocked
    // accept button.
    void LeaveEditor() {
        // Keep this list in step with the registrations in EnterEditor. The first two are the
        // transaction replies that OnMessage handles.
        const uint32_t subscribed[] = {UI_MSG_TRANSACTION_FAILED, UI_MSG_TRANSACTION_DONE, ITEM_BROADCAST_GOLD,
                                       GUILD_MSG_RANK, GUILD_MSG_LEFT};
        for (uint32_t msg : subscribed)
            FrameUnregisterMsg(m_frameId, msg);
        m_flags = 0;
        Clear();
    }

    void Dress() { GmAgentDollSetCape(Child(VN_TABARD_CODE_DOLL), &m_cape); }
    // The picker writes straight into m_cape and leaves the fields of the others alone. The emblem
    // picker, for example, sets the emblem and nothing else.
    void Gather(uint32_t picker) { FrameSend(Child(picker), VN_TABARD_PICKER_MSG_WRITE, nullptr, &m_cape); }
    // The pickers do not report a change when told to randomize, so the page collects from all
    // three itself. The doll is then dressed once, with the finished design.
    void Randomize() {
        for (uint32_t picker : {VN_TABARD_CODE_COLORS, VN_TABARD_CODE_EMBLEMS, VN_TABARD_CODE_PATTERNS})
            FrameSend(Child(picker), VN_TABARD_PICKER_MSG_RANDOMIZE, nullptr, nullptr);
        for (uint32_t picker : {VN_TABARD_CODE_COLORS, VN_TABARD_CODE_EMBLEMS, VN_TABARD_CODE_PATTERNS})
            Gather(picker);
        Dress();
        DecideAccept();
    }
    // Must run after each change to what the verdict rests on: the design, the player's gold or
    // rank, and the pending flag. The result is kept only as the button's enabled state, which
    // Accept reads back.
    void DecideAccept() {
        const FrameId accept = Child(VN_TABARD_CODE_ACCEPT);
        if (!accept)
            return;
        FrameEnable(accept, VnTabardCanBuy((m_flags & FLAG_PENDING) != 0, GuildCliGetPlayerGuild() != 0,
                                           GuildCliGetRank(), VnWorldGet().gold(), m_fee, m_cape, GuildCliGetCape(0)));
    }
    // The pending flag stops a second purchase while the first is unanswered, and the button's
    // state carries the rest of the verdict. Disabling the button here spares a full DecideAccept,
    // which would have to wait for the flag.
    void Accept() {
        if ((m_flags & FLAG_PENDING) || !FrameIsEnabled(Child(VN_TABARD_CODE_ACCEPT)))
            return;
        VnWorldGet().sendGuildTabard(m_fee, m_cape);
        FrameEnable(Child(VN_TABARD_CODE_ACCEPT), false);
        m_flags |= FLAG_PENDING;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_TABARD_CODE_COLORS:
        case VN_TABARD_CODE_EMBLEMS:
        case VN_TABARD_CODE_PATTERNS:
            // Only the picker that reported is gathered; the other two have already written their
            // current choices. Other notifications from a picker are taken and dropped.
            if (rec->notifyId == VN_TABARD_PICKER_NOTIFY_CHANGED && m_mode == VN_TABARD_MODE_EDITOR) {
                Gather(rec->childCode);
                Dress();
                DecideAccept();
            }
            return 1;
        case VN_TABARD_CODE_ZOOM:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                // From 1 the first click gives 0, the zoomed view, and the next gives 1 again, the
                // full view.
                m_zoom ^= 1;
                GmAgentDollSetCamera(Child(VN_TABARD_CODE_DOLL), m_zoom ? VN_TABARD_VIEW_FULL : VN_TABARD_VIEW_ZOOMED,
                                     false);
            }
            return 1;
        case VN_TABARD_CODE_ACCEPT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Accept();
            return 1;
        case VN_TABARD_CODE_RANDOM:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && m_mode == VN_TABARD_MODE_EDITOR)
                Randomize();
            return 1;
        case VN_TABARD_CODE_CANCEL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    // Subscribed messages are acted on and still go to the base afterwards. The private queries
    // return their own answer and stop here.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_TRANSACTION_FAILED:
            // The reply must match both the pending flag and this kind of transaction, so the
            // outcome of some other purchase leaves the page alone.
            if (data && (m_flags & FLAG_PENDING) &&
                static_cast<const CharMsgKindValue*>(data)->kind == CHAR_TRANSACTION_GUILD_TABARD) {
                const uint32_t reason = static_cast<const CharMsgKindValue*>(data)->value;
                // Cleared before DecideAccept, which reads it. If the other conditions still hold,
                // the player can try again at once.
                m_flags &= ~FLAG_PENDING;
                DecideAccept();
                LogWrite(LOG_DEBUG, "Vendor: cape refused for reason %u", reason);
                // The box takes child code 0, in place of the help line.
                if (const FrameId help = Child(VN_TABARD_CODE_HELP))
                    FrameDestroy(help);
                UiMessageBoxCreate(m_frameId, VN_TABARD_CODE_HELP,
                                   TextEncodeId(VnTransactErrorText(CHAR_TRANSACTION_GUILD_TABARD, reason)), false,
                                   false);
            }
            break;
        case UI_MSG_TRANSACTION_DONE:
            if (data && (m_flags & FLAG_PENDING) &&
                static_cast<const CharMsgByte*>(data)->byte == CHAR_TRANSACTION_GUILD_TABARD) {
                m_flags &= ~FLAG_PENDING;
                LogWrite(LOG_DEBUG, "Vendor: cape bought");
                VnPageClose(m_frameId);
            }
            break;
        case ITEM_BROADCAST_GOLD:
        // Gold and rank both count towards the verdict, so either one can turn the accept button
        // on or off while the page is open.
        case GUILD_MSG_RANK:
            DecideAccept();
            break;
        case GUILD_MSG_JOINED:
            if (m_mode == VN_TABARD_MODE_NO_GUILD) {
                // The registration goes first, since the editor does not listen for joining. Clear
                // then frees the help and cancel codes that EnterEditor uses again.
                FrameUnregisterMsg(m_frameId, GUILD_MSG_JOINED);
                Clear();
                EnterEditor();
            }
            break;
        case GUILD_MSG_LEFT:
            if (m_mode == VN_TABARD_MODE_EDITOR) {
                LeaveEditor();
                EnterNoGuild();
            }
            break;
        case kMsgGetMode:
            if (out)
                *static_cast<uint32_t*>(out) = m_mode;
            return 1;
        case kMsgGetCape:
            if (out)
                *static_cast<GuildCape*>(out) = m_cape;
            // The cape is copied out in both modes, but only the editor answers 1, which
            // VnGuildTabardGetCape takes as success.
            return m_mode == VN_TABARD_MODE_EDITOR ? 1 : 0;
        case kMsgGetView:
            if (out)
                *static_cast<uint32_t*>(out) = m_zoom ? VN_TABARD_VIEW_FULL : VN_TABARD_VIEW_ZOOMED;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The class check keeps the private messages from reaching a frame of another kind, where the same
// numbers could mean something else. A zero id is turned away before the frame is looked at.
bool IsPage(FrameId page) {
    return page && FrameHasClass(page, VnGuildTabardProc);
}

}  // namespace

// Besides running the page, this procedure is the identity IsPage compares with, so the page must
// be created with it.
int32_t VnGuildTabardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TabardPage>(hdr, data, out);
}

// Gives VN_TABARD_MODE_NONE for a frame that is not a tabard page.
uint32_t VnGuildTabardGetMode(FrameId page) {
    uint32_t mode = VN_TABARD_MODE_NONE;
    if (IsPage(page))
        FrameSend(page, kMsgGetMode, nullptr, &mode);
    return mode;
}

// Returns true only for a page in editor mode. On false the record may still have been written,
// because a page without a guild copies its last design out too; a frame of another class leaves
// it untouched.
bool VnGuildTabardGetCape(FrameId page, GuildCape* cape) {
    ASSERTMSG(cape, "cape");
    return IsPage(page) && FrameSend(page, kMsgGetCape, nullptr, cape) == 1;
}

// A frame that is not a tabard page gives the full view, so this cannot tell a wrong frame from a
// page that is not zoomed.
uint32_t VnGuildTabardGetView(FrameId page) {
    uint32_t view = VN_TABARD_VIEW_FULL;
    if (IsPage(page))
        FrameSend(page, kMsgGetView, nullptr, &view);
    return view;
}
