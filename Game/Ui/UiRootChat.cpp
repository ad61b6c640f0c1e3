// The chat log's feed (see UiRootChat.h).
#include "Game/Ui/UiRootChat.h"

#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Chat/ChatLog.h"

#include <string>

namespace {

// Turns chat broadcasts into lines of the chat log while a flag is on. The playing-state handler
// creates the log and sets the flag, and the shutdown drops both; in between, a recognised message
// is encoded with its sender and handed to the log. Hold and release reach the log only while it
// exists, so they do nothing before the first game.
bool s_feeding;

// A sender's name as a literal parameter: a server's name may hold units
// that would end the literal early.
std::u16string CleanName(const char16_t* name) {
    // A null name becomes the empty string. The cleaning works in place and keeps the length: E,
    // 1, v comes out as E, U+FFFD, v.
    std::u16string clean = name ? name : u"";
    TextCleanLiteral(clean.data());
    return clean;
}

// The caller must put the sender in the second slot (the ids with + 1), since the format prints
// %str2% before %str1%: "pear" from "Mira" reads "Mira: pear". A null text adds no line.
void AddLine(uint32_t channel, TextCodedString text, TextParam sender) {
    if (!text)
        return;
    ChatLogAddLine(TextEncode(UI_CHAT_TEXT_LINE, {TextParam::Coded(TEXT_PARAM_CODED1, text), sender}), channel);
}

}  // namespace

void UiRootChatOnPlayingState(const uint32_t words[2]) {
    if (!words[0] && !words[1])
        return;
    // Entering a game starts the log once and resets the edit line's
    // history and fragments each time.
    ChatLogInit();
    s_feeding = true;
}

bool UiRootChatOnBroadcast(uint32_t msgId, const void* data) {
    switch (msgId) {
        case COMM_MSG_TEXT:
        case CHAR_MSG_AGENT_CHAT:
        case CHAR_MSG_NAMED_CHAT:
        case CHAR_MSG_PLAYER_CHAT:
            break;
        default:
            return false;
    }
    // Still true when the line is dropped: the result tells the caller what kind of message it
    // was, not whether the log took it.
    if (!s_feeding || !data || !ChatLogExists())
        return true;
    switch (msgId) {
        case COMM_MSG_TEXT: {
            const auto* msg = static_cast<const CommMsgText*>(data);
            if (msg->text)
                ChatLogAddLine(msg->text, msg->channel);
            break;
        }
        case CHAR_MSG_AGENT_CHAT: {
            const auto* msg = static_cast<const CharMsgAgentChat*>(data);
            // An agent's name is coded text, so it goes in as a coded parameter and skips
            // CleanName; without a name an empty literal fills the slot.
            const TextCodedString name = CharCliAgentGetName(msg->agent);
            AddLine(msg->value, msg->text,
                    name ? TextParam::Coded(TEXT_PARAM_CODED1 + 1, name)
                         : TextParam::Str(TEXT_PARAM_LITERAL1 + 1, u""));
            break;
        }
        case CHAR_MSG_NAMED_CHAT: {
            const auto* msg = static_cast<const CharMsgNamedChat*>(data);
            const std::u16string sender = CleanName(msg->sender);
            const TextParam senderParam = TextParam::Str(TEXT_PARAM_LITERAL1 + 1, sender.c_str());
            // A null and an empty suffix both take the plain line, so no stray space follows the
            // text.
            if (msg->text && msg->second && msg->second[0]) {
                const std::u16string suffix = CleanName(msg->second);
                // The suffixed text stays in the thread's text pool until
                // the next recycle, past the line's encoding below.
                AddLine(msg->value,
                        TextEncode(UI_CHAT_TEXT_SUFFIXED, {TextParam::Coded(TEXT_PARAM_CODED1, msg->text),
                                                           TextParam::Str(TEXT_PARAM_LITERAL1 + 1, suffix.c_str())}),
                        senderParam);
            } else {
                AddLine(msg->value, msg->text, senderParam);
            }
            break;
        }
        case CHAR_MSG_PLAYER_CHAT: {
            const auto* msg = static_cast<const CharMsgPlayerChat*>(data);
            const std::u16string name = CleanName(CharCliPlayerGetNameText(msg->player));
            AddLine(msg->channel, msg->text, TextParam::Str(TEXT_PARAM_LITERAL1 + 1, name.c_str()));
            break;
        }
        default:
            break;
    }
    return true;
}

void UiRootChatHold() {
    if (ChatLogExists())
        ChatLogHold();
}

void UiRootChatRelease() {
    if (ChatLogExists())
        ChatLogRelease();
}

void UiRootChatShutdown() {
    s_feeding = false;
    ChatLogShutdown();
}

bool UiRootChatIsFeeding() {
    return s_feeding;
}
