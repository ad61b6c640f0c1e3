// The chat log's services (see GmChatLogServices.h).
#include "Game/Ui/Game/Chat/GmChatLogServices.h"

#include "Base/Os/OsSysInfo.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Account/AcctTemplate.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Const/ConstTime.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiConstText.h"

namespace {

uint32_t OwnTemplateType(const std::u16string& code) {
    return AccountCliTemplateCodeGetType(code.c_str());
}

// The filter works in place on a null-terminated buffer, so the text gets a terminator of its own
// and is cut at the first null afterwards. That drops the added terminator and also fits a result
// that came back shorter. Until the preferences are up the level is 0.
void OwnFilter(std::u16string* text) {
    std::u16string buffer = *text;
    buffer.push_back(u'\0');
    ChatFilterText(buffer.data(), PrefIsInitialized() ? PrefGetChatFilterLevel() : 0);
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    *text = std::move(buffer);
}

// Until the preferences are up no channel counts as hidden.
bool OwnChannelHidden(uint32_t channel) {
    return PrefIsInitialized() && ChatLogIsChannelHidden(channel);
}

bool OwnTimeStamps() {
    return PrefIsInitialized() && PrefGetFlag(CHAT_PREF_TIME_STAMPS);
}

// A time that cannot be formatted gives an empty string.
std::u16string OwnClock(uint64_t fileTime) {
    ConstCodedText coded;
    if (!ConstTimeFormatClock(fileTime, OsGetTimeFormatFlags(), &coded))
        return {};
    return UiConstTextEncode(coded);
}

// The name leads to a player and the player to an agent. A zero on the way, or an agent that fails
// validation, ends the call before the focus or the target is touched.
void OwnTarget(const char16_t name[]) {
    const uint32_t player = CharCliPlayerFindByName(name);
    const uint32_t agent = player ? CharCliPlayerGetAgent(player) : 0;
    if (!agent || !AvValidate(agent))
        return;
    FrameSetFocus(0);
    AvSelectSetTarget(agent);
}

const GmChatLogServices kOwn = {OwnTemplateType, OwnFilter, OwnChannelHidden, OwnTimeStamps, OwnClock, OwnTarget};
GmChatLogServices s_services = kOwn;

std::u16string s_disclaimers[2];

}  // namespace

// The struct is copied, so the caller's own need not outlive the call. Null puts every service
// back to the client's.
void GmChatLogSetServices(const GmChatLogServices* services) {
    s_services = services ? *services : kOwn;
    // Whatever a caller leaves out is the client's own.
    if (!s_services.templateType)
        s_services.templateType = kOwn.templateType;
    if (!s_services.filter)
        s_services.filter = kOwn.filter;
    if (!s_services.channelHidden)
        s_services.channelHidden = kOwn.channelHidden;
    if (!s_services.timeStamps)
        s_services.timeStamps = kOwn.timeStamps;
    if (!s_services.clock)
        s_services.clock = kOwn.clock;
    if (!s_services.target)
        s_services.target = kOwn.target;
}

const GmChatLogServices& GmChatLogServicesGet() {
    return s_services;
}

std::u16string GmChatLogDisclaimer(uint32_t type) {
    return type < 2 ? s_disclaimers[type] : std::u16string();
}

// Null text empties the entry. A type above 1 is ignored here and reads as empty in the getter.
void GmChatLogSetDisclaimer(uint32_t type, const char16_t text[]) {
    if (type < 2)
        s_disclaimers[type] = text ? text : u"";
}
