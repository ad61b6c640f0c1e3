// The web link (see UiCtlWebLink.h).
#include "Game/Ui/Controls/UiCtlWebLink.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/UiApi.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds a typed link description per frame and derives the address from it whenever one is needed.
// Setter messages go through SetLink, which validates before it writes, and an accepted change
// rebuilds the tooltip on the child button. A click, the tooltip and the address query all call
// UiCtlWebLinkBuildUrl with the stored fields, so they agree without a cached string. The
// description is allocated on create, kept in the frame's parameter word and deleted on destroy.
constexpr uint32_t kButtonStyles = 0x300;
constexpr uint32_t kLabelText = 3;
constexpr uint32_t kTipText = 8;
constexpr uint32_t kTipStyles = 0x2000;
constexpr uint32_t kButtonPlace = 0xC4;
constexpr uint32_t kUrlChars = 256;
constexpr uint32_t kMissionKindExplorable = 2;
// Asked of the link for its address; far above the class's messages.
constexpr uint32_t kMsgGetUrl = 0x7D160000;  // out: std::string

// One per frame and owned by it. The meaning of value1 and value2 depends on linkType; guildName
// is filled for guild links only.
struct WebLink {
    // The out-of-range type stands for no link: UiCtlWebLinkBuildUrl returns an empty address for
    // it until SetLink has succeeded.
    uint32_t linkType = UI_CTL_WEB_LINK_TYPES;
    std::u16string guildName;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

FrameId Button(FrameId frameId) {
    return FrameGetChild(frameId, UI_CTL_WEB_LINK_CODE_BUTTON);
}

// Has to run after each accepted change and after the button exists, because the tooltip is
// attached to the button and not to the link's own frame.
void RefreshTip(FrameId frameId, const WebLink& link) {
    const std::string address = UiCtlWebLinkBuildUrl(link.linkType, link.value1, link.value2, link.guildName.c_str());
    const std::string shown = UiCtlWebLinkTipText(address);
    // A UTF-8 string never has more UTF-16 units than bytes, so the byte count plus the terminator
    // is enough room.
    std::vector<char16_t> wide(shown.size() + 1);
    StrFromUtf8(wide.data(), shown.c_str(), uint32_t(wide.size()));
    TextCleanLiteral(wide.data());
    const std::u16string tip = TextEncode(kTipText, {TextParam::Str(TEXT_PARAM_LITERAL1, wide.data())});
    // The size is given in bytes and includes the terminator: a coded text of 10 units passes 22.
    FrameSetTooltip(Button(frameId), kTipStyles, UiTipProc, reinterpret_cast<uintptr_t>(tip.c_str()),
                    uint32_t((tip.size() + 1) * sizeof(char16_t)));
}

// Sets the link; false (with a log line) for a value that names nothing.
bool SetLink(WebLink* link, uint32_t type, uint32_t value1, uint32_t value2, const char16_t* guildName) {
    // Each type has its own range check, and nothing in link is touched until the check has
    // passed. Quest 1451 is accepted, 1452 is refused.
    bool ok = true;
    switch (type) {
    case UI_CTL_WEB_LINK_URL:
        ok = value1 != URL_ID_NONE && value1 < URL_ID_COUNT;
        break;
    case UI_CTL_WEB_LINK_QUEST:
        ok = value1 < UI_CTL_WEB_LINK_CHALLENGES;
        break;
    case UI_CTL_WEB_LINK_GUILD:
        ok = guildName && guildName[0];
        break;
    case UI_CTL_WEB_LINK_MISSION:
        // value2 picks the map, so only 0 (outpost) and 1 (mission or explorable area) get
        // through.
        ok = value1 < MISSIONS && value2 < UI_CTL_WEB_LINK_MISSION_MAPS;
        break;
    case UI_CTL_WEB_LINK_SKILL:
        ok = value1 < SKILLS;
        break;
    case UI_CTL_WEB_LINK_PROFESSION:
        ok = value1 < CHAR_PROFESSIONS;
        break;
    default:
        ok = false;
        break;
    }
    if (!ok) {
        LogWrite(LOG_ERROR, "UiCtlWebLink: link type %u with value %u, %u names no page; not changed", type, value1,
                 value2);
        return false;
    }
    // Leaving the guild type drops the name, so a stale one cannot stay behind a quest or skill
    // link. This sits after the refusal above, so a bad quest id keeps both the guild link and its
    // name.
    if (type != link->linkType)
        link->guildName.clear();
    link->linkType = type;
    link->value1 = value1;
    link->value2 = value2;
    if (type == UI_CTL_WEB_LINK_GUILD)
        link->guildName = guildName;
    return true;
}

// Folds only the text to lower case, so prefix must be given in lower case already.
bool EqualsNoCase(const std::string& text, size_t at, const char* prefix) {
    const size_t n = strlen(prefix);
    if (text.size() < at + n)
        return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

// Works in two stages: a URL table link is fetched directly, while the other types first compose a
// wiki page name and then have UrlGetPage place it in the address. It can be called without a
// frame, so it does its own checks on the URL id and the guild name.
std::string UiCtlWebLinkBuildUrl(uint32_t linkType, uint32_t value1, uint32_t value2, const char16_t* guildName) {
    char16_t buffer[kUrlChars] = {};
    if (linkType == UI_CTL_WEB_LINK_URL) {
        if (value1 == URL_ID_NONE || value1 >= URL_ID_COUNT)
            return {};
        UrlGet(value1, kUrlChars, buffer);
    } else {
        char16_t page[kUrlChars] = {};
        switch (linkType) {
        case UI_CTL_WEB_LINK_QUEST:
            StrPrintf(page, kUrlChars, u"Link:Quest_%u", value1);
            break;
        case UI_CTL_WEB_LINK_GUILD: {
            if (!guildName || !guildName[0])
                return {};
            // Three bytes per UTF-16 unit cover the worst case; a surrogate pair needs 4 bytes for
            // its two units.
            std::vector<char> utf8(StrLen(guildName) * 3 + 1);
            StrToUtf8(utf8.data(), guildName, uint32_t(utf8.size()));
            // The escaping works on UTF-8 bytes, so the name is converted first and widened again
            // afterwards. "Iron Oaths & Co" becomes "Iron+Oaths+%26+Co".
            std::vector<char> escaped(UrlEncodeSize(utf8.data()) + 1);
            UrlEncode(escaped.data(), utf8.data(), uint32_t(escaped.size()));
            char16_t wide[kUrlChars];
            StrFromUtf8(wide, escaped.data(), kUrlChars);
            StrPrintf(page, kUrlChars, u"Guild:%s", wide);
            break;
        }
        case UI_CTL_WEB_LINK_MISSION: {
            // Map 0 names the outpost whatever the mission's type, so mission 33 gives
            // Link:Outpost_33 without a table lookup.
            if (value2 == 0) {
                StrPrintf(page, kUrlChars, u"Link:Outpost_%u", value1);
                break;
            }
            // The table is read only for an id inside it; a larger id has no type to test and gets
            // the Link:Mission_ form.
            const ConstMissionData* mission = value1 < MISSIONS ? ConstMissionGetClientData(value1) : nullptr;
            const bool explorable = mission && mission->type == kMissionKindExplorable;
            StrPrintf(page, kUrlChars, explorable ? u"Link:Explorable_%u" : u"Link:Mission_%u", value1);
            break;
        }
        case UI_CTL_WEB_LINK_SKILL:
            StrPrintf(page, kUrlChars, u"Link:Skill_%u", value1);
            break;
        case UI_CTL_WEB_LINK_PROFESSION:
            StrPrintf(page, kUrlChars, u"Link:Skills_for_profession_%u", value1);
            break;
        default:
            return {};
        }
        UrlGetPage(URL_ID_WIKI_PAGE, page, kUrlChars, buffer);
    }
    // Room for 256 units of up to 3 bytes each plus a terminator, 769 bytes.
    std::vector<char> utf8(kUrlChars * 3 + 1);
    StrToUtf8(utf8.data(), buffer, uint32_t(utf8.size()));
    return utf8.data();
}

std::string UiCtlWebLinkTipText(const std::string& address) {
    std::string shown = address;
    if (EqualsNoCase(shown, 0, "http://"))
        shown.erase(0, 7);
    else if (EqualsNoCase(shown, 0, "https://"))
        shown.erase(0, 8);
    // The test is made on the full address, not on the shortened copy. Other addresses keep their
    // path.
    if (UiUrlIsWiki(address.c_str())) {
        const size_t slash = shown.find('/');
        if (slash != std::string::npos)
            shown.erase(slash);
    }
    return shown;
}

std::string UiCtlWebLinkGetUrl(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Stays empty if the frame does not answer the message.
    std::string url;
    FrameSend(frameId, kMsgGetUrl, nullptr, &url);
    return url;
}

int32_t UiCtlWebLinkProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    if (hdr.msgId == FRAME_MSG_CREATE) {
        // The parameter word must be empty here, since it is about to take ownership of the new
        // object.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        WebLink* link = new WebLink();
        *hdr.param = reinterpret_cast<uintptr_t>(link);
        const FrameId button =
            FrameCreate(frameId, kButtonStyles, UI_CTL_WEB_LINK_CODE_BUTTON, CtlTextBtnProc, 0, nullptr);
        CtlTextBtnSetCodedText(button, TextEncodeId(kLabelText));
        // The order matters: the button must exist before RefreshTip looks it up, and the link
        // must hold a valid type before its address is built.
        SetLink(link, UI_CTL_WEB_LINK_URL, UI_CTL_WEB_LINK_DEFAULT_URL, 0, nullptr);
        RefreshTip(frameId, *link);
        FrameRegisterMsg(frameId, FRAME_MSG_TEXT_RELOAD);
        return 0;
    }
    // Without an object, as after destroy has cleared the word, messages go straight to the base.
    WebLink* link = hdr.param && *hdr.param ? reinterpret_cast<WebLink*>(*hdr.param) : nullptr;
    if (!link)
        return FrameCallBase(hdr, data, out);
    const uint32_t value = uint32_t(uintptr_t(data));
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        delete link;
        *hdr.param = 0;
        return 0;
    case UI_CTL_WEB_LINK_MSG_SET_URL:
    case UI_CTL_WEB_LINK_MSG_SET_QUEST:
    case UI_CTL_WEB_LINK_MSG_SET_SKILL:
    case UI_CTL_WEB_LINK_MSG_SET_PROFESSION: {
        // Indexed by the distance from SET_URL: SET_SKILL is 88 - 84 = 4. Entries 2 and 3 belong
        // to the guild and mission messages, which have their own cases below, so their zeros are
        // not read.
        static constexpr uint32_t kTypes[] = {UI_CTL_WEB_LINK_URL, UI_CTL_WEB_LINK_QUEST, 0, 0, UI_CTL_WEB_LINK_SKILL,
                                              UI_CTL_WEB_LINK_PROFESSION};
        if (SetLink(link, kTypes[hdr.msgId - UI_CTL_WEB_LINK_MSG_SET_URL], value, 0, nullptr))
            RefreshTip(frameId, *link);
        // Returns 1 for a refused value too; the sender learns of the refusal from the log or by
        // asking for the address.
        return 1;
    }
    case UI_CTL_WEB_LINK_MSG_SET_GUILD:
        if (SetLink(link, UI_CTL_WEB_LINK_GUILD, 0, 0, static_cast<const char16_t*>(data)))
            RefreshTip(frameId, *link);
        return 1;
    case UI_CTL_WEB_LINK_MSG_SET_MISSION: {
        ASSERTMSG(data, "msg");
        const auto* mission = static_cast<const UiCtlWebLinkMission*>(data);
        if (SetLink(link, UI_CTL_WEB_LINK_MISSION, mission->missionId, mission->missionMap, nullptr))
            RefreshTip(frameId, *link);
        return 1;
    }
    case UI_CTL_WEB_LINK_MSG_GET_TEXT: {
        ASSERTMSG(out, "decodedText");
        const FrameId button = Button(frameId);
        // The extra element is for the terminator.
        std::vector<char16_t> text(CtlTextBtnGetTextLength(button) + 1);
        CtlTextBtnGetText(button, text.data(), uint32_t(text.size()));
        *static_cast<std::u16string*>(out) = text.data();
        return 1;
    }
    case UI_CTL_WEB_LINK_MSG_IS_AVAILABLE:
        ASSERTMSG(out, "pageIsAvailable");
        *static_cast<uint32_t*>(out) = 1;
        return 1;
    case UI_CTL_WEB_LINK_MSG_SET_CODED_TEXT:
        ASSERTMSG(data, "codedText");
        CtlTextBtnSetCodedText(Button(frameId), static_cast<const char16_t*>(data));
        return 1;
    case kMsgGetUrl:
        ASSERTMSG(out, "url");
        *static_cast<std::string*>(out) =
            UiCtlWebLinkBuildUrl(link->linkType, link->value1, link->value2, link->guildName.c_str());
        return 1;
    case FRAME_MSG_TEXT_RELOAD:
        // Rebuilds the tooltip's coded text from the link, then breaks so that the base also sees
        // the reload.
        RefreshTip(frameId, *link);
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // Notifications from other children go to the base; those of the button end here,
        // translated where the parent needs them.
        if (!rec || rec->childCode != UI_CTL_WEB_LINK_CODE_BUTTON)
            break;
        if (rec->notifyId == CTL_TEXTBTN_NOTIFY_CLICK) {
            const std::string address =
                UiCtlWebLinkBuildUrl(link->linkType, link->value1, link->value2, link->guildName.c_str());
            // An empty address means the link names no page, and the click then does nothing.
            if (!address.empty())
                UiOpenUrlText(address.c_str());
        } else if (rec->notifyId == CTL_TEXTBTN_NOTIFY_TEXT_READY) {
            FrameNotify(frameId, UI_CTL_WEB_LINK_NOTIFY_TEXT_READY, rec->param, nullptr);
        }
        return 0;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            break;
        MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
        FramePlaceInMargins(Button(frameId), kButtonPlace, &margins, nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            break;
        const MathVec2 size = FrameMeasure(Button(frameId), {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        // The button's size is passed on, with 8 units more height under style 0x1000: a 20 unit
        // button then asks for 28.
        rec->desired[1] = size.y + (FrameTestStyles(frameId, 0x1000) ? 8.0f : 0.0f);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
