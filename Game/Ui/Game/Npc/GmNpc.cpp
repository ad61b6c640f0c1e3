// The dialogue window, its content and its answer buttons (see GmNpc.h).
#include "Game/Ui/Game/Npc/GmNpc.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmTipSkill.h"
#include "Game/Ui/Game/GmTipSkillText.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiPlaces.h"

namespace {

constexpr uint32_t kTextLiteral = 8;  // literal parameter 1 alone
constexpr uint32_t kNameTextStyle = 8, kLabelStyle = 3, kLabelHighlightStyle = 5;
constexpr uint32_t kTextColor = 0xFFF0F0F0;
constexpr uint32_t kViewStyles = CTL_VIEW_STYLE_SCROLL_ON_RIGHT;
// Answers a window holds at most: a server that sends more is cut.
constexpr uint32_t kServerAnswersMax = 32, kMarkupAnswersMax = 32, kBottomButtonsMax = 8;
constexpr float kAnswerGap = 4, kIconGap = 4, kSkillIconSize = 32;
// The skill tooltip stands above the button: its bottom left at the
// button's top left.
constexpr uint32_t kSkillTipAnchor = FRAME_TIP_TOP | FRAME_TIP_LEFT, kSkillTipAlign = FRAME_TIP_BOTTOM | FRAME_TIP_LEFT;
constexpr uint32_t kListFormat = 7, kListKind = 2, kListFlags = 0;

// A null result makes Window::OnCreate leave out the name line altogether.
TextCodedString DefaultName(uint32_t kind, uint32_t agent) {
    // Gadgets carry no name the window can read yet.
    return kind == NPC_KIND_CHARACTER ? CharCliAgentGetName(agent) : nullptr;
}
// Where the window gets its title name. It is read once, while a window is being created, so
// replacing it leaves open windows as they are.
TextCodedString (*s_name)(uint32_t, uint32_t) = DefaultName;

// Shared by every answer button. They are created when the button class is registered and closed
// when it is unregistered; while they are null, SetIconImage sets no picture.
HFrameImageList s_iconLarge = nullptr, s_iconSmall = nullptr;

// Here art is the size of the whole picture and image the size of one cell, and
// FrameImageListCreate takes them the other way round. The large list cuts 256 by 128 into cells
// of 32 by 32, which is 8 by 4 or 32 cells, and uses 26 of them.
HFrameImageList IconList(const char* which, uint32_t fileId, FrameImageDims art, FrameImageDims image,
                         uint32_t count) {
    (void)which;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(fileId, 0, path);
    return FrameImageListCreate(kListFormat, kListKind, kListFlags, image, art, path, count);
}

// Carries a number in a message's pointer argument. The receiver casts it back, as Content does
// for NPC_CONTENT_MSG_SEND, and must not dereference it.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// Answer button -------------------------------------------------------------------

class Button : public CtlInstance {
public:
    // These three make up the record sent with NPC_NOTIFY_CHOSEN, from which Content works out
    // what the answer does.
    uint32_t m_icon = 0, m_value = 0, m_param = 0;
    // m_pressed is set by a left press on this button and cleared by the next left release,
    // wherever the pointer is then.
    bool m_highlighted = false, m_pressed = false;
    GmNpcIconPicture m_picture = {GmNpcIconList::NONE, 0};

    // Makes at most one picture, either a skill image or an icon from the lists, and then the
    // label. The record's fields are copied because the caller's record may live on its stack, as
    // in Content::MarkupChoices.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        ASSERTMSG(param, "msg.createParam");
        const auto* msg = reinterpret_cast<const NpcButtonMsg*>(param);
        const FrameId f = hdr.frameId;
        m_icon = msg->icon;
        m_value = msg->value;
        m_param = msg->param;
        FrameSetUserData(f, m_value);
        FrameSetMouseFlags(f, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
        m_picture = GmNpcIconPictureOf(m_icon);
        if (m_icon == NPC_ICON_SKILL) {
            // The skill id comes from the server: one past the table shows
            // the label alone.
            if (m_param < SKILLS) {
                const FrameId skill = FrameCreate(f, 0, NPC_BUTTON_CODE_SKILL, GmCtlSkImageProc, 0, nullptr);
                FrameSend(skill, GM_CTL_SKILL_IMAGE_MSG_SET_SKILL, V(m_param), nullptr);
                // Clears all the mouse flags of the child, so a press on the picture lands on the
                // button. The icon and the label get the same treatment.
                FrameSetMouseFlags(skill, 0, 0xFFFFFFFF);
                // The skill's tooltip over its whole range, on the button,
                // which takes the pointer for its children.
                // A skill without data (id 0 among them) has no tooltip.
                if (ConstSkillGetData(m_param)) {
                    const TipSkillMsgCreate tip = {m_param, 0, GM_TIP_SKILL_POWER_RANGE, 0, 0};
                    FrameSetTooltip(f, 0, GmTipSkillProc, reinterpret_cast<uintptr_t>(&tip), sizeof(tip));
                    FrameSetTooltipPlacement(f, kSkillTipAnchor, kSkillTipAlign, {0, 0});
                }
            } else {
                LogWrite(LOG_ERROR, "Dialogue: answer %u shows skill %u, which does not exist", m_value, m_param);
            }
        } else if (m_picture.list != GmNpcIconList::NONE) {
            const FrameId icon = FrameCreate(f, 0, NPC_BUTTON_CODE_ICON, CtlImageListProc, 0, nullptr);
            SetIconImage(icon);
            FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
        }
        // Every button has a label, even with a null or empty text, because SetHighlight changes
        // its style without testing that it exists.
        const FrameId label = FrameCreate(f, 0, NPC_BUTTON_CODE_LABEL, CtlTextMlProc, 0, nullptr);
        if (msg->codedText && msg->codedText[0])
            FrameSend(label, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(msg->codedText), nullptr);
        FrameSetTextStyle(label, kLabelStyle);
        FrameSetMouseFlags(label, 0, 0xFFFFFFFF);
        // SetHighlight is driven by this message, which OnMessage handles.
        FrameRegisterMsg(f, FRAME_MSG_HOVER_CHANGED);
    }
    // The highlighted picture is the one after the plain picture: image 6 becomes 7. Setting the
    // lowest bit does this for even indices, so the plain pictures have to stand at even positions
    // in the list.
    void SetIconImage(FrameId icon) {
        const HFrameImageList list = m_picture.list == GmNpcIconList::LARGE ? s_iconLarge : s_iconSmall;
        if (list)
            CtlImageListSetImage(icon, list, int32_t(m_picture.image | (m_highlighted ? 1 : 0)));
    }
    // Places both the icon and the skill image, though a button has one of them at most; the label
    // takes the width that is left.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(4, 4, 4, 4);
        layout.AddFrame(NPC_BUTTON_CODE_ICON, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(0, 0, kIconGap, 0);
        layout.AddFrame(NPC_BUTTON_CODE_SKILL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({kSkillIconSize, kSkillIconSize}, CLayout::DIMS_FIXED);
        layout.AddFrame(NPC_BUTTON_CODE_LABEL, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
            ->SetMargins(kIconGap, 0, 0, 0);
        layout.EndGroup();
    }
    // Called for every hover change, including moves between the button and its own children, so
    // an unchanged state returns early and saves the redraw.
    void SetHighlight(bool on) {
        if (on == m_highlighted)
            return;
        m_highlighted = on;
        if (const FrameId icon = FrameGetChild(m_frameId, NPC_BUTTON_CODE_ICON))
            SetIconImage(icon);
        if (const FrameId skill = FrameGetChild(m_frameId, NPC_BUTTON_CODE_SKILL))
            FrameSend(skill, GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER, V(on), nullptr);
        FrameSetTextStyle(FrameGetChild(m_frameId, NPC_BUTTON_CODE_LABEL), on ? kLabelHighlightStyle : kLabelStyle);
        FrameInvalidate(m_frameId);
    }
    // Takes the left button (0) alone; other buttons go to the base. The press just arms the
    // button, and the choice is made on release.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        m_pressed = true;
        FrameInvalidate(m_frameId);
        return 1;
    }
    // An answer counts when the left button went down on this button and comes up over it, so
    // dragging off before releasing cancels the choice.
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        const bool chosen = m_pressed && rec->over;
        // Cleared before the notification below, which can lead Content and then Window to close
        // the dialogue, and this button with it. For the same reason no member is touched after
        // FrameNotify.
        m_pressed = false;
        FrameInvalidate(m_frameId);
        if (chosen) {
            // The order icon, value, param is the one Content::OnNotify reads by index. The record
            // is on the stack, so a receiver must read it during the call.
            const uint32_t record[3] = {m_icon, m_value, m_param};
            FrameNotify(m_frameId, NPC_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(record), nullptr);
        }
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_HOVER_CHANGED && data) {
            // The first id is the frame now under the pointer, or 0 for none. The button counts as
            // hovered when that frame is itself or one of its descendants, and otherwise drops its
            // highlight.
            const FrameId hover = static_cast<const FrameId*>(data)[0];
            SetHighlight(hover && (hover == m_frameId || FrameIsDescendant(m_frameId, hover)));
        }
        return FrameCallBase(hdr, data, out);
    }
};

// Content -------------------------------------------------------------------------

class Content : public CtlInstance {
public:
    // Built with kind 0 as a placeholder until OnCreate learns the real kind from the record.
    GmNpcAnswer m_answer{0};
    // Besides counting the answers, each number is the offset of the next free child code in its
    // range, so codes are handed out without gaps.
    uint32_t m_servers = 0, m_markups = 0;

    // Creates the text and listens for answers; the buttons come later. Choices inside the text
    // arrive as a link list notification, which the collect-links style asks for, and the server's
    // answers arrive as UI_MSG_NPC_BUTTON. An empty text is a programming error.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        ASSERTMSG(param, "msg.createParam");
        const auto* msg = reinterpret_cast<const NpcInteractMsg*>(param);
        ASSERTMSG(msg->codedText && msg->codedText[0], "interactMsg.codedText && interactMsg.codedText[0]");
        m_answer = GmNpcAnswer(msg->kind);
        const FrameId text =
            FrameCreate(hdr.frameId, CTL_TEXTML_STYLE_COLLECT_LINKS, NPC_CONTENT_CODE_TEXT, CtlTextMlProc, 0, nullptr);
        uint32_t color = kTextColor;
        FrameSend(text, CTL_TEXTML_MSG_SET_THIRD_COLOR, &color, nullptr);
        FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(msg->codedText), nullptr);
        for (uint32_t id : {uint32_t(UI_MSG_NPC_BUTTON), uint32_t(UI_MSG_URL_DECLINED), uint32_t(UI_MSG_URL_LAUNCHED)})
            FrameRegisterMsg(hdr.frameId, id);
    }
    // Reserves a place for each possible answer, 32 from the text and 32 from the server, before
    // any exists. The text's choices therefore stand above the server's answers, whichever arrive
    // first.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(NPC_CONTENT_CODE_TEXT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(0, 0, 0, 8);
        // Margins rather than spaces keep the gaps of absent answers out.
        auto answer = [&](uint32_t code) {
            Ui::CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
            node->SetDims({NPC_ANSWER_MAX_WIDTH, 0}, CLayout::DIMS_FIXED);
            node->SetMargins(0, kAnswerGap, 0, 0);
        };
        for (uint32_t i = 0; i < kMarkupAnswersMax; ++i)
            answer(NPC_CONTENT_CODE_MARKUP_FIRST + i);
        for (uint32_t i = 0; i < kServerAnswersMax; ++i)
            answer(NPC_CONTENT_CODE_SERVER_FIRST + i);
        layout.EndGroup();
    }
    void Relayout() {
        FrameInvalidateLayout(m_frameId);
    }

    // Replaces the text's choices with the new list instead of adding to them. With 40 links, the
    // first 32 become buttons, then the 33rd logs the error and ends the loop.
    void MarkupChoices(const CtlTextMlLinkList& list) {
        // The old buttons go before the count is reset, since the count tells which codes are in
        // use and the new buttons take the same codes again from the first.
        for (uint32_t i = 0; i < m_markups; ++i)
            FrameDestroy(FrameGetChild(m_frameId, NPC_CONTENT_CODE_MARKUP_FIRST + i));
        m_markups = 0;
        // A list without links is treated as empty, which still removes the old choices.
        for (uint32_t i = 0; i < list.count && list.links; ++i) {
            if (m_markups >= kMarkupAnswersMax) {
                LogWrite(LOG_ERROR, "Dialogue: more than %u choices in the text; the rest are dropped", kMarkupAnswersMax);
                break;
            }
            const CtlTextMlLinkText& link = list.links[i];
            // The link's id, narrowed to 32 bits, is the answer's value, and GmNpcMarkupIcon picks
            // the icon from it.
            const uint32_t value = uint32_t(link.linkId);
            // The link's plain text is wrapped as a literal because the button expects coded text.
            // The string must live until FrameCreate returns, as the record holds just a pointer
            // to it.
            const std::u16string label(
                TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, link.text.c_str())}));
            NpcButtonMsg record = {GmNpcMarkupIcon(value), label.c_str(), value, 0};
            FrameCreate(m_frameId, 0, NPC_CONTENT_CODE_MARKUP_FIRST + m_markups++, GmNpcButtonProc,
                        reinterpret_cast<uintptr_t>(&record), nullptr);
        }
        Relayout();
    }
    // A bottom row answer is handed up to the window and takes none of the 32 places here; the
    // window has its own limit for those.
    void ServerButton(const NpcButtonMsg& msg) {
        if (msg.icon == NPC_ICON_BOTTOM_ROW) {
            FrameNotify(m_frameId, NPC_NOTIFY_BOTTOM_BUTTON, reinterpret_cast<uintptr_t>(&msg), nullptr);
            return;
        }
        if (m_servers >= kServerAnswersMax) {
            LogWrite(LOG_ERROR, "Dialogue: more than %u answers from the server; answer %u dropped", kServerAnswersMax,
                     msg.value);
            return;
        }
        // The increment takes effect after the code is formed, so the first answer gets the first
        // code of the range.
        FrameCreate(m_frameId, 0, NPC_CONTENT_CODE_SERVER_FIRST + m_servers++, GmNpcButtonProc,
                    reinterpret_cast<uintptr_t>(&msg), nullptr);
        Relayout();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == NPC_CONTENT_CODE_TEXT) {
            if (rec->notifyId == CTL_TEXTML_NOTIFY_LINK_LIST && rec->param)
                MarkupChoices(*reinterpret_cast<const CtlTextMlLinkList*>(rec->param));
            return FrameCallBase(hdr, rec, out);
        }
        if (rec->childCode >= NPC_CONTENT_CODE_SERVER_FIRST && rec->notifyId == NPC_NOTIFY_CHOSEN && rec->param) {
            // Icon, value and param, in the order Button::OnMouseUp wrote them. When Choose
            // answers CLOSE, the notification passes through the view to Window::OnNotify, which
            // closes the window.
            const auto* chosen = reinterpret_cast<const uint32_t*>(rec->param);
            if (m_answer.Choose(chosen[0], chosen[1], chosen[2]) == GmNpcAnswer::Click::CLOSE)
                FrameNotify(m_frameId, NPC_NOTIFY_CLOSE, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case UI_MSG_NPC_BUTTON:
                if (data)
                    ServerButton(*static_cast<const NpcButtonMsg*>(data));
                break;
            case UI_MSG_URL_DECLINED:
            // Whether the link was opened or declined makes no difference here: both end the wait
            // in the same way.
            case UI_MSG_URL_LAUNCHED: m_answer.LinkEnded(); break;
            // Sent by the window for its bottom buttons. The answer's value is in the pointer
            // itself, so 0 is a value like any other and not a missing argument.
            case NPC_CONTENT_MSG_SEND: m_answer.Send(uint32_t(reinterpret_cast<uintptr_t>(data))); return 1;
            // Counts the answers in the content; those in the bottom row belong to the window and
            // are not included.
            case NPC_CONTENT_MSG_ANSWER_COUNT: return int32_t(m_servers + m_markups);
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// Window --------------------------------------------------------------------------

class Window : public CtlInstance {
public:
    // The number of bottom buttons and also the offset of the next one's child code.
    uint32_t m_bottoms = 0;
    // The places last logged, kept so that OnTick writes to the log on a change and not on each
    // tick.
    std::vector<std::string> m_places;

    // Creates the name line, the scrolling view and the content inside it. The content receives
    // the same creation record, so the text's check and the choice of the answer kind happen
    // there.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        ASSERTMSG(param, "msg.createParam");
        const auto* msg = reinterpret_cast<const NpcInteractMsg*>(param);
        const FrameId f = hdr.frameId;
        // With a null or empty name the child is not created, and the name's place in the layout
        // stays unused.
        if (TextCodedString name = s_name(msg->kind, msg->agentId); name && name[0]) {
            const FrameId text = FrameCreate(f, 0, NPC_CODE_NAME, CtlTextProc, 0, u"Name");
            CtlTextSetCodedText(text, name);
            FrameSetTextStyle(text, kNameTextStyle);
        }
        const FrameId view = FrameCreate(f, kViewStyles, NPC_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, GmNpcContentProc, param);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        LogWrite(LOG_DEBUG, "Npc: dialogue of agent %u opened", msg->agentId);
    }

    // The scripts that drive the client under a virtual display read where
    // the answers stand ("Npc: place Choice1 300 200" for the text's first
    // choice, Answer1 for the server's first, Bottom1 for the bottom row's),
    // then "Npc: places logged", whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        const FrameId content = Content();
        // Numbers the buttons from 1, so the child with code first + 0 is logged as Choice1. The
        // search stops at the first missing child, which works because codes are given out without
        // gaps.
        auto add = [&](FrameId parent, uint32_t first, uint32_t count, const char* prefix) {
            for (uint32_t i = 0; i < count; ++i) {
                const FrameId b = FrameGetChild(parent, first + i);
                if (!b)
                    break;
                UiPlaceAdd(&places, b, (prefix + std::to_string(i + 1)).c_str());
            }
        };
        add(content, NPC_CONTENT_CODE_MARKUP_FIRST, kMarkupAnswersMax, "Choice");
        add(content, NPC_CONTENT_CODE_SERVER_FIRST, kServerAnswersMax, "Answer");
        // Bottom buttons are children of the window itself, whereas the other two groups are
        // children of the content.
        add(m_frameId, NPC_CODE_BOTTOM_FIRST, m_bottoms, "Bottom");
        UiPlacesLogChanges("Npc", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The layout fills the client area: in the game view the window is a
    // dialog, whose frame and title take the edges of the outer rectangle.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect client = {0, 0, rec->clientWidth, rec->clientHeight};
        m_layout.Apply(&client);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // All eight bottom places are set up in advance, so BottomButton need just create its child
    // and ask for a new layout.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(NPC_CODE_NAME, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetMargins(0, 0, 0, 8);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)->SetMargins(0, 4, 0, 0);
        // The newest button stands rightmost.
        for (uint32_t i = kBottomButtonsMax; i-- > 0;)
            layout.AddFrame(NPC_CODE_BOTTOM_FIRST + i, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true)
                ->SetDims({NPC_BOTTOM_MIN_WIDTH, 0}, CLayout::DIMS_MIN);
        layout.EndGroup();
        layout.AddFrame(NPC_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    // Looked up through the view on each call, so the window keeps no second record of the
    // content's id.
    FrameId Content() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, NPC_CODE_VIEW)); }

    // Reached from a server answer with NPC_ICON_BOTTOM_ROW: Content::ServerButton notifies, the
    // view passes it on and OnNotify calls this. A ninth button is logged and dropped.
    void BottomButton(const NpcButtonMsg& msg) {
        if (m_bottoms >= kBottomButtonsMax) {
            LogWrite(LOG_ERROR, "Dialogue: more than %u bottom buttons; answer %u dropped", kBottomButtonsMax, msg.value);
            return;
        }
        const FrameId b =
            FrameCreate(m_frameId, CTL_BTN_STYLE_NO_BOX, NPC_CODE_BOTTOM_FIRST + m_bottoms++, UiCtlBtnProc, 0, nullptr);
        if (msg.codedText && msg.codedText[0])
            CtlBtnSetCodedText(b, msg.codedText);
        // OnNotify reads the answer's value back from here when the button is used.
        FrameSetUserData(b, msg.value);
        FrameInvalidateLayout(m_frameId);
    }

    // Handles two sources: the bottom buttons, whose answers go to the content because it holds
    // the GmNpcAnswer that sends them, and the view, which relays the content's requests for a
    // bottom button or for closing. Using a bottom button does not by itself close the window
    // here.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        // The range is half open and matches the eight codes BottomButton can give out.
        // FRAME_NOTIFY_EX sends the answer; the buttons' other notifications are taken without
        // effect.
        if (rec->childCode >= NPC_CODE_BOTTOM_FIRST && rec->childCode < NPC_CODE_BOTTOM_FIRST + kBottomButtonsMax) {
            if (rec->notifyId == FRAME_NOTIFY_EX)
                FrameSend(Content(), NPC_CONTENT_MSG_SEND, V(uint32_t(FrameGetUserData(rec->childFrameId))), nullptr);
            return 1;
        }
        // The view passes its content's notifications on as its own.
        if (rec->childCode == NPC_CODE_VIEW) {
            if (rec->notifyId == NPC_NOTIFY_BOTTOM_BUTTON && rec->param) {
                BottomButton(*reinterpret_cast<const NpcButtonMsg*>(rec->param));
                return 1;
            }
            if (rec->notifyId == NPC_NOTIFY_CLOSE) {
                FrameClose(m_frameId);
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
    // Lets the layout measure first, then adjusts its result: the width has a lower limit and
    // grows to hold the bottom row, while the height has an upper limit. A longer dialogue is
    // reached by scrolling the view.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        float bottoms = 0;
        for (uint32_t i = 0; i < m_bottoms; ++i) {
            const MathVec2 size = FrameMeasure(FrameGetChild(m_frameId, NPC_CODE_BOTTOM_FIRST + i),
                                               {rec->availableWidth, rec->availableHeight});
            // Counts a narrow button at the minimum width the layout gives it; summing the bare
            // measured widths would leave the row short of space.
            bottoms += std::max(size.x, NPC_BOTTOM_MIN_WIDTH);
        }
        rec->desired[0] = std::max({rec->desired[0], NPC_WINDOW_MIN_WIDTH, bottoms});
        rec->desired[1] = std::min(rec->desired[1], NPC_WINDOW_MAX_HEIGHT);
        return result;
    }
};

}  // namespace

// Passing null restores the default source, so s_name can be called without a test.
void GmNpcSetNameSource(TextCodedString (*name)(uint32_t kind, uint32_t agent)) {
    s_name = name ? name : DefaultName;
}

// The view's speech route hands the character client's speech record over
// as the window's dialogue.
static_assert(sizeof(CharMsgAgentSpeech) == sizeof(NpcInteractMsg));
// One record can be read as the other just while these fields stand at the same offsets, so moving
// one in either struct stops the build here.
static_assert(offsetof(CharMsgAgentSpeech, agent) == offsetof(NpcInteractMsg, agentId));
static_assert(offsetof(CharMsgAgentSpeech, text) == offsetof(NpcInteractMsg, codedText));
// The pointed-to character types need the same size for the cast text to be read correctly. The
// operand of sizeof is not evaluated, so the null pointer is not followed.
static_assert(sizeof(*CharMsgAgentSpeech{}.text) == sizeof(char16_t));

int32_t GmNpcProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t GmNpcContentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Content>(hdr, data, out);
}

// The two class messages are handled before any instance is involved, because the icon lists
// belong to the class; everything else goes to the Button instance.
int32_t GmNpcButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_REGISTER:
            // Registering twice without unregistering in between would overwrite open lists and
            // lose their handles.
            ASSERTMSG(!s_iconLarge, "!s_iconLargeImageList");
            ASSERTMSG(!s_iconSmall, "!s_iconSmallImageList");
            s_iconLarge = IconList("large", NPC_ART_ICONS_LARGE, {256, 128}, {32, 32}, 26);
            s_iconSmall = IconList("small", NPC_ART_ICONS_SMALL, {128, 64}, {16, 16}, 22);
            return 1;
        case FRAME_MSG_CLASS_UNREGISTER:
            FrameImageListClose(s_iconLarge);
            FrameImageListClose(s_iconSmall);
            // Back to null, so that the assertions hold when the class is registered again.
            s_iconLarge = s_iconSmall = nullptr;
            return 1;
        default: return CtlInstanceProc<Button>(hdr, data, out);
    }
}

// Gives code outside the window the frame that takes NPC_CONTENT_MSG_SEND and
// NPC_CONTENT_MSG_ANSWER_COUNT; the window's own procedure does not handle these.
FrameId GmNpcGetContent(FrameId window) {
    return CtlViewGetContentFrame(FrameGetChild(window, NPC_CODE_VIEW));
}

// Ties the procedure to GM_WINDOW_NPC and creates no window, so it has to run before the game view
// is asked for one of that kind.
void GmNpcInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_NPC, GmNpcProc);
}
