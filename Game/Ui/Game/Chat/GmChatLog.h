// The chat log control: the end of a chat line's road. It follows the chat
// module's history (Game/Chat/ChatLog.h), whose lines the UI root has
// already formatted with their sender, and shows each as a line of markup
// text in its channel's colours: at most 512 line controls, recycled oldest
// first; an optional time stamp; lines that fade out 18.5 s after they came
// (over 2.5 s) while the chat is not in use; lines of filtered channels
// hidden; template codes in a player's text as links. A click on the
// sender's name targets that player (a double click) or tells the chat
// window (a single one); a click on a template link broadcasts
// UI_MSG_TEMPLATE_OPEN. The chat window creates it as its child "Log".
// Procedures GmChatLogProc and GmChatLogLineProc. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

constexpr uint32_t CHAT_LOG_SIZE = 512;
constexpr float CHAT_LOG_SHOW_SECONDS = 18.5f;  // a line stays this long while the chat is not in use
constexpr float CHAT_LOG_FADE_SECONDS = 2.5f;   // then fades out over this
constexpr uint32_t CHAT_LOG_TIME_STAMP_COLOR = 0xC8FFFFFF;

// Texts of a line.
constexpr uint32_t CHAT_LOG_TEXT_TIME_STAMP = 100270;    // %str1% the colour, %str2% the clock time
constexpr uint32_t CHAT_LOG_TEXT_CHANNEL_13 = 57736;     // before every line of channel 13
constexpr uint32_t CHAT_LOG_TEXT_DISCLAIMER_SKILLS = 75648;  // template type 0
constexpr uint32_t CHAT_LOG_TEXT_DISCLAIMER_EQUIP = 75647;   // template type 1
constexpr uint32_t CHAT_PREF_TIME_STAMPS = 86;               // boolean preference

// Messages of the log.
enum : uint32_t {
    CHAT_LOG_MSG_SET_ACTIVE = 84,  // data: 1 while the chat window is in use, as a value
};
// Messages of a line.
enum : uint32_t {
    CHAT_LINE_MSG_REFRESH = 84,      // the text is processed again
    CHAT_LINE_MSG_GET_FADED = 85,    // out: uint32_t
    CHAT_LINE_MSG_SET_FADED = 86,    // data: the flag as a value
    CHAT_LINE_MSG_SET = 87,          // data: const GmChatLineRecord*
    CHAT_LINE_MSG_IS_SHOWABLE = 88,  // out: uint32_t, 0 when the processed text is empty
};
// Children.
enum : uint32_t {
    CHAT_LOG_CODE_VIEW = 0,  // a scroll view whose content is the frame list of lines (slots 0..511)
    CHAT_LINE_CODE_TEXT = 0,
};
// The log tells its parent of a single click on a sender's name:
// FRAME_NOTIFY_EX with the name (const char16_t*) as param.
constexpr uint32_t CHAT_LOG_NOTIFY_NAME = 7;

// The broadcast of a clicked template link; the template windows load it.
constexpr uint32_t UI_MSG_TEMPLATE_OPEN = 0x100001BC;
struct GmChatTemplateOpenMsg {
    uint32_t agent;  // 0: not a character's
    uint32_t type;
    const char16_t* code;
    uint32_t unused[3];
    const char16_t* name;
};

struct GmChatLineRecord {
    TextCodedString coded;
    uint32_t channel;
    uint64_t time;  // file time (UTC)
};

// What the log asks of the client around it. A null member takes the
// client's own: the account's template codes, the chat filter at the
// player's level, the channel filter and time stamp preferences, the
// player's clock format, and the character and agent clients for targeting.
struct GmChatLogServices {
    uint32_t (*templateType)(const std::u16string& code);  // 2 and up: no template code
    void (*filter)(std::u16string* text);
    bool (*channelHidden)(uint32_t channel);
    bool (*timeStamps)();
    std::u16string (*clock)(uint64_t fileTime);  // a coded clock time, empty when none
    void (*target)(const char16_t name[]);       // the player of that name, when the view knows him
};
// Null restores the client's own.
void GmChatLogSetServices(const GmChatLogServices* services);

int32_t GmChatLogProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatLogLineProc(const FrameMsgHdr& hdr, void* data, void* out);

// Reading the log (tests, the benchmark).
FrameId GmChatLogGetView(FrameId log);
FrameId GmChatLogGetList(FrameId log);
// The line controls from the top of the list down.
uint32_t GmChatLogGetLines(FrameId log, FrameId lines[], uint32_t capacity);
// The coded text a line handed its text control.
std::u16string GmChatLogLineGetCoded(FrameId line);
