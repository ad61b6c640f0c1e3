// The account statistics page (see AttribAccountPage.h).
#include "Game/Ui/Game/Attrib/AttribAccountPage.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"

namespace {

// Builds a page from a name text, an about text and a statistics group, and keeps it current.
// Creation makes the children, registers for the character client's broadcasts, then runs each
// refresh once, so the page is filled before a broadcast arrives. After that a broadcast runs the
// refreshes it concerns. The name and the value are read afresh from AttribWorldGet() and not
// taken from the message, so the world must be up to date before the broadcast goes out.
constexpr uint32_t kGroupTitleStyle = 8, kTextLiteral = 8;
// Compared with the first word of CHAR_MSG_MISSION_FIFTH; a message with another number there
// leaves the about line alone.
constexpr uint32_t kUnlockShown = 549;
constexpr float kGroupMinWidth = 120, kLineGap = 16, kRowHeight = 24;

// Sets its title and the statistic's name once and keeps no value. The page sends the number
// straight to the stat child, so AccountPage::RefreshValue depends on this nesting and on the
// child codes.
class AccountGroup : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId title = FrameCreate(hdr.frameId, 0, ATTRIB_ACCOUNT_GROUP_CODE_TITLE, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(title, TextEncodeId(ATTRIB_TEXT_ACCOUNT_GROUP));
        FrameSetTextStyle(title, kGroupTitleStyle);
        const FrameId stat = FrameCreate(hdr.frameId, 0, ATTRIB_ACCOUNT_GROUP_CODE_STAT, UiCtlStatProc, 0, nullptr);
        // A named local, because the message carries a bare pointer into the string, which must
        // live through the FrameSend.
        const std::u16string name = TextEncodeId(ATTRIB_TEXT_ACCOUNT_STAT);
        FrameSend(stat, UI_CTL_STAT_MSG_SET_NAME, const_cast<char16_t*>(name.c_str()), nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_ACCOUNT_GROUP_CODE_TITLE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_ACCOUNT_GROUP_CODE_STAT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({kGroupMinWidth, kRowHeight}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
};

int32_t AccountGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AccountGroup>(hdr, data, out);
}

class AccountPage : public CtlInstance {
public:
    // The children come first: the refreshes at the end find them by code through FrameGetChild.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, ATTRIB_ACCOUNT_CODE_ABOUT, CtlTextMlProc, 0, nullptr);
        const FrameId name = FrameCreate(f, 0, ATTRIB_ACCOUNT_CODE_NAME, CtlTextMlProc, 0, nullptr);
        FrameShow(name, false);
        FrameCreate(f, 0, ATTRIB_ACCOUNT_CODE_GROUP, AccountGroupProc, 0, nullptr);
        // The same six messages that OnMessage handles; keep the two lists in step.
        for (uint32_t msg : {uint32_t(CHAR_MSG_ACCOUNT_CREATED), uint32_t(CHAR_MSG_ACCOUNT_NAME),
                             uint32_t(CHAR_MSG_ACCOUNT_VALUES), uint32_t(CHAR_MSG_HERO_ADDED),
                             uint32_t(CHAR_MSG_MISSION_FIFTH), uint32_t(CHAR_MSG_MISSION)})
            FrameRegisterMsg(f, msg);
        RefreshAbout();
        RefreshName();
        RefreshValue();
    }
    void RefreshAbout() {
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, ATTRIB_ACCOUNT_CODE_ABOUT),
                              std::u16string(TextEncodeId(ATTRIB_TEXT_ACCOUNT_ABOUT)).c_str());
    }
    // An empty name hides the text instead of showing the sentence with a gap in it.
    void RefreshName() {
        const std::u16string name = AttribWorldGet().accountName();
        const FrameId text = FrameGetChild(m_frameId, ATTRIB_ACCOUNT_CODE_NAME);
        if (name.empty()) {
            FrameShow(text, false);
        } else {
            // Encoded in two steps: the raw name becomes a coded literal, and that goes into the
            // account sentence as a coded parameter. Both strings must outlive the encoding that
            // points into them.
            const std::u16string literal = TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())});
            CtlTextMlSetCodedText(text, std::u16string(TextEncode(ATTRIB_TEXT_ACCOUNT_NAME,
                                                                  {TextParam::Coded(TEXT_PARAM_CODED1, literal.c_str())}))
                                            .c_str());
            FrameShow(text, true);
        }
        // Needed on both paths, since showing or hiding the name changes the room taken above the
        // about line.
        FrameQueueLayout(m_frameId);
    }
    void RefreshValue() {
        const uint32_t value = AttribWorldGet().accountValue(ATTRIB_ACCOUNT_VALUE_SHOWN);
        const FrameId stat = FrameGetChild(FrameGetChild(m_frameId, ATTRIB_ACCOUNT_CODE_GROUP), ATTRIB_ACCOUNT_GROUP_CODE_STAT);
        // The number itself travels in the pointer argument; it is not an address to read from.
        FrameSend(stat, UI_CTL_STAT_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(value)), nullptr);
    }
    // The name and the line about the account across the top, each with a
    // line of room under it when shown; the group under them.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_ACCOUNT_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kLineGap);
        layout.AddFrame(ATTRIB_ACCOUNT_CODE_ABOUT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kLineGap);
        // Placed near across the page, where the two texts fill it. The width is at least 120, and
        // the 0 asks for no minimum height.
        layout.AddFrame(ATTRIB_ACCOUNT_CODE_GROUP, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetDims({kGroupMinWidth, 0}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_ACCOUNT_CREATED:
            RefreshName();
            RefreshValue();
            break;
        case CHAR_MSG_ACCOUNT_NAME:
            RefreshName();
            break;
        case CHAR_MSG_ACCOUNT_VALUES:
            RefreshValue();
            break;
        case CHAR_MSG_HERO_ADDED:
        case CHAR_MSG_MISSION:
            RefreshAbout();
            break;
        case CHAR_MSG_MISSION_FIFTH:
            // The payload may be null, so it is tested before its first word is read.
            if (const auto* m = static_cast<const uint32_t*>(data); m && m[0] == kUnlockShown)
                RefreshAbout();
            break;
        default:
            break;
        }
        // Handled messages go on to the base as well, after the refresh.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t AttribAccountPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AccountPage>(hdr, data, out);
}
