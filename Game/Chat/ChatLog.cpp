// The chat log's ring of lines, relayed chat with its hold and recent-sender
// sound, and the server's notices.
#include "Game/Chat/ChatLog.h"

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Sound/Snd.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Game/Comm/CommCli.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"

namespace {

// Turns posted network records into coded chat lines and keeps the newest stored lines in a ring
// for readers to walk. OnPostedEvent unpacks a record and passes it to ChatLogOnPosted, which
// checks its size once and picks the handler. Relayed chat is filtered on arrival and then
// delivered or held, while notices are shown whether or not delivery is on. The handlers send
// their lines out through Show; the ring is written by ChatLogAddLine alone. The log lives from
// ChatLogInit to ChatLogShutdown and starts with delivery off, so relayed lines wait for
// ChatLogRelease.
constexpr uint32_t TEXT_RELAYED_LINE = 1645;
constexpr uint32_t TEXT_NOTICE_WHISPER = 1917;
constexpr uint32_t TEXT_NOTE = 1891;
constexpr uint32_t TEXT_NOTE_COUNT = 1892;
constexpr uint32_t TEXT_NOTE_COUNT_FULL = 1926;
constexpr uint32_t NOTE_COUNT_FULL = 30;
constexpr uint32_t UI_MSG_NOTICE_231 = 0x10000149;
constexpr unsigned RELAYED_HEADER_BYTES = 44;  // u32 value, the sender's 20 units
// Two u32 values and two fields of NOTICE_CHARS units: 8 + 2 * 1024 = 2056.
constexpr unsigned NOTICE_BYTES = 2056;
constexpr unsigned NOTICE_CHARS = 512;

// Counts stored lines. It sits outside the log's state, so shutdown and init leave it alone: a
// changed serial means new lines, not an emptied ring.
uint32_t s_serial;

struct LogLine {
    uint32_t channel;
    uint64_t time;
    std::vector<TextWord> coded;  // with its terminator
};

// Name and text were filtered on arrival and are not filtered again at release; the friends-only
// check, by contrast, runs at release.
struct HeldLine {
    uint32_t value;
    std::u16string name;
    std::u16string text;
};

// Each sender in the map has exactly one node in sendersByTime, and byTime points at it. Entries
// must be added to and removed from both together.
struct SenderRecord {
    uint32_t lastMs;
    std::list<std::u16string>::iterator byTime;
};

void PlaySoundDefault(const char16_t* path, uint32_t flags) {
    if (HSound sound = SndPlay(path, flags))
        SndDetach(sound);
}

struct ChatLogState {
    std::unique_ptr<LogLine> lines[CHAT_LOG_LINES];
    // Also the slot the next line goes to; until the ring has filled once, it is still null.
    unsigned writePos = 0;  // the oldest line's slot
    bool delivering = false;
    std::vector<HeldLine> held;
    std::unordered_map<std::u16string, SenderRecord> senders;
    std::list<std::u16string> sendersByTime;  // oldest first
};

std::unique_ptr<ChatLogState> s_log;
// Set only when ChatLogInit registered the handler, so that shutdown removes no handler that was
// never added.
bool s_handlerAdded = false;
ChatLogSources s_sources;

uint32_t NowMs() {
    return s_sources.nowMs ? s_sources.nowMs() : TimeGetMs();
}

// A UTF-16 field of a record: cut at its size and terminated.
std::u16string ReadField(const uint8_t* p, unsigned maxChars) {
    std::u16string out;
    for (unsigned i = 0; i < maxChars; ++i) {
        char16_t ch;
        // Copied bytewise because a field may start at an address not aligned for char16_t.
        memcpy(&ch, p + 2 * i, 2);
        if (!ch)
            break;
        out.push_back(ch);
    }
    // Every field ends up in a coded line as a literal.
    TextCleanLiteral(out.data());
    return out;
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

void Show(uint32_t channel, TextCodedString coded) {
    CommCliShowMessage(channel, coded);
}

// With the preference on, party members pass even when they are not on the friends list. A LOCAL2
// entry passes only while its name is a trade partner, and a missing source counts as "no".
bool PassesFriendsOnly(const char16_t* name) {
    if (!PrefGetFlag(CHAT_PREF_FRIENDS_ONLY))
        return true;
    if (s_sources.inOwnParty && s_sources.inOwnParty(name))
        return true;
    const FriendEntry* entry = FriendFindByCharacterName(name);
    if (!entry)
        return false;
    if (entry->category == FRIEND_CATEGORY_FRIEND || entry->category == FRIEND_CATEGORY_LOCAL1)
        return true;
    return entry->category == FRIEND_CATEGORY_LOCAL2 && s_sources.isTradePartner && s_sources.isTradePartner(name);
}

// The sound plays for a sender's first line and again after three minutes
// of silence from that sender.
void NoteSender(ChatLogState& log, const std::u16string& name) {
    const uint32_t now = NowMs();
    // The list is ordered by last line, so expiry can stop at the first sender still fresh. It
    // must run before the lookup below, or a sender back after a long silence would still be found
    // and make no sound. The unsigned difference survives the clock's wrap: a stamp 100 ms before
    // it and a now 100 ms after it give 200.
    while (!log.sendersByTime.empty()) {
        auto oldest = log.senders.find(log.sendersByTime.front());
        if (now - oldest->second.lastMs < CHAT_SENDER_KEEP_MS)
            break;
        log.senders.erase(oldest);
        log.sendersByTime.pop_front();
    }
    auto it = log.senders.find(name);
    if (it == log.senders.end()) {
        log.sendersByTime.push_back(name);
        it = log.senders.emplace(name, SenderRecord{now, std::prev(log.sendersByTime.end())}).first;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(CHAT_SENDER_SOUND_FILE_ID, path);
        if (s_sources.playSound)
            s_sources.playSound(path, CHAT_SENDER_SOUND_FLAGS);
        else
            PlaySoundDefault(path, CHAT_SENDER_SOUND_FLAGS);
    }
    it->second.lastMs = now;
    // Splicing moves the node without invalidating byTime, and keeps the list sorted by lastMs.
    log.sendersByTime.splice(log.sendersByTime.end(), log.sendersByTime, it->second.byTime);
}

// A sender turned away here makes no sound and does not enter the recent names. The check comes at
// delivery, so held lines follow the preference and party as they stand at release.
void DeliverRelayed(ChatLogState& log, const HeldLine& line) {
    if (!PassesFriendsOnly(line.name.c_str()))
        return;
    NoteSender(log, line.name);
    ChatEditAddRecentName(line.name.c_str());
    Show(CHAT_CHANNEL_RELAYED, TextEncode(TEXT_RELAYED_LINE, {TextParam::Str(TEXT_PARAM_LITERAL1, line.name.c_str()),
                                                              TextParam::Str(TEXT_PARAM_LITERAL1 + 1, line.text.c_str())}));
}

// A server that keeps relaying while delivery is off cannot grow the held
// lines without end: the oldest goes, as it would from the log's ring.
void HoldRelayed(ChatLogState& log, HeldLine line) {
    if (log.held.size() >= CHAT_HELD_LINES) {
        LOG_ONCE(LOG_ERROR, "Chat: more than %u relayed lines held; the oldest are dropped", CHAT_HELD_LINES);
        log.held.erase(log.held.begin());
    }
    log.held.push_back(std::move(line));
}

void OnRelayed(ChatLogState& log, const uint8_t* p, uint32_t bytes) {
    HeldLine line;
    line.value = ReadU32(p);
    line.name = ReadField(p + 4, CHAT_NAME_CHARS);
    // The header's size was checked by ChatLogOnPosted; with fewer bytes this subtraction would
    // wrap. An odd last byte is ignored: 49 bytes leave 5, which is 2 units.
    line.text = ReadField(p + RELAYED_HEADER_BYTES, (bytes - RELAYED_HEADER_BYTES) / 2);
    const uint32_t level = PrefGetChatFilterLevel();
    // The filter works on a copy because the friend lookup and the recent names need the name as
    // received. Only a copy that comes back empty drops the line.
    std::u16string name = line.name;
    ChatFilterText(name.data(), level);
    ChatFilterText(line.text.data(), level);
    // The filter edits in place and cannot change the string's size. A suppressed "bad day" still
    // has size 7 until this cut makes it 0, which the empty() test relies on.
    line.text.resize(StrLen(line.text.c_str()));
    if (!name.c_str()[0] || line.text.empty())
        return;
    // A field without a terminator can yield all 20 units; a name keeps at most 19, leaving room
    // for its terminator.
    if (line.name.size() >= CHAT_NAME_CHARS)
        line.name.resize(CHAT_NAME_CHARS - 1);
    if (log.delivering)
        DeliverRelayed(log, line);
    else
        HoldRelayed(log, std::move(line));
}

void OnNotice(const uint8_t* p) {
    const uint32_t code = ReadU32(p);
    const uint32_t number = ReadU32(p + 4);
    const std::u16string name = ReadField(p + 8, NOTICE_CHARS);
    const std::u16string text = ReadField(p + 8 + 2 * NOTICE_CHARS, NOTICE_CHARS);
    // This line is extra: code 118 goes on to the general notice line at the end as well.
    if (code == 118)
        Show(CHAT_CHANNEL_NOTICE, TextEncode(TEXT_NOTICE_WHISPER, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())}));
    if (code == 118 || code == 2)
        ChatEditAddRecentName(name.c_str());
    // The one code that shows no line: it starts a login and returns.
    if (code == 123) {
        if (s_sources.platformLogin)
            s_sources.platformLogin();
        else
            NetGameClientPortalLogin(nullptr, nullptr, nullptr);
        return;
    }
    if (code == 231) {
        uint32_t payload[3] = {0, 0, 1};
        FrameBroadcast(UI_MSG_NOTICE_231, payload, nullptr);
    }
    Show(CHAT_CHANNEL_NOTICE, TextEncode(CommCliGetResultTextId(code),
                                         {TextParam::Num(TEXT_PARAM_NUM1, number),
                                          TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str()),
                                          TextParam::Str(TEXT_PARAM_LITERAL1 + 1, text.c_str())}));
}

void OnNote(const uint8_t* guid) {
    NetNote note;
    // The record carries just the note's id; when no note is found for it, nothing is shown.
    if (!NetGameClientGetNote(guid, &note))
        return;
    const std::u16string first = ReadField(reinterpret_cast<const uint8_t*>(note.first), CHAT_NAME_CHARS);
    Show(CHAT_CHANNEL_NOTICE, TextEncode(TEXT_NOTE, {TextParam::Str(TEXT_PARAM_LITERAL1, first.c_str())}));
}

void OnNoteCount(uint32_t count) {
    Show(CHAT_CHANNEL_NOTICE, TextEncode(TEXT_NOTE_COUNT, {TextParam::Num(TEXT_PARAM_NUM1, count)}));
    // A count of 29 shows one line, 30 shows two.
    if (count >= NOTE_COUNT_FULL)
        Show(CHAT_CHANNEL_NOTICE, TextEncodeId(TEXT_NOTE_COUNT_FULL));
}

void OnPostedEvent(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    const uint32_t available = uint32_t(info.bytes - sizeof(hdr));
    ChatEditOnPosted(hdr.code);
    // Passes on the smaller of the size the header claims and the bytes really present. A chat
    // record claiming 60 bytes with 20 present arrives as 20 and fails the 44-byte check, so
    // nothing is read past the end.
    ChatLogOnPosted(hdr.code, static_cast<const uint8_t*>(data) + sizeof(hdr),
                    available < hdr.bytes ? available : hdr.bytes);
}

}  // namespace

// Calling it again keeps the log, its lines and its handler, but still resets the edit state.
void ChatLogInit() {
    if (!s_log) {
        s_log = std::make_unique<ChatLogState>();
        // Posted records reach the log through the game thread's live
        // context; a log made outside one (tests) is fed directly.
        if (PropContextGet() && EventContextGetActive()) {
            EventAddHandler(EVENT_APP_MSG, OnPostedEvent, 0);
            s_handlerAdded = true;
        }
    }
    ChatEditReset();
    ChatEditSetMessageFragment(u"", 0);
    ChatEditSetWhisperFragment(u"", 0);
}

void ChatLogShutdown() {
    // The handler goes first, so no posted record is dispatched to a log being torn down. Lines
    // still held are lost with the log.
    if (s_handlerAdded) {
        EventRemoveHandler(EVENT_APP_MSG, OnPostedEvent);
        s_handlerAdded = false;
    }
    s_log.reset();
    ChatEditReset();
}

bool ChatLogExists() {
    return s_log != nullptr;
}

void ChatLogAddLine(TextCodedString coded, uint32_t channel) {
    ASSERT(coded);
    if (!s_log || !ChatIsChannelValid(channel))
        return;
    // The log's readers look each line's channel up among the channels.
    if (channel >= COMM_TYPES) {
        LogWrite(LOG_ERROR, "Chat line on channel %u, past the last; not stored", channel);
        return;
    }
    auto line = std::make_unique<LogLine>();
    line->channel = channel;
    line->time = TimeGetFileTime();
    // TextCodedLength leaves the terminator out, hence the one unit more. The log owns this copy.
    line->coded.assign(coded, coded + TextCodedLength(coded) + 1);
    // Once the ring is full this frees the oldest line, and with it the text a reader may have got
    // from ChatLogGetLine.
    s_log->lines[s_log->writePos] = std::move(line);
    s_log->writePos = (s_log->writePos + 1) % CHAT_LOG_LINES;
    ++s_serial;
}

uint32_t ChatLogGetSerial() {
    return s_serial;
}

// Walks from the oldest line to the newest: start with *index at 0 and call until null. Empty
// slots are passed over; with three lines stored, writePos is 3 and the first hit is at index
// CHAT_LOG_LINES - 3, slot 0. A line added during the walk shifts the slots by one, so one line is
// skipped. At the end *channel is COMM_TYPES, which no stored line has.
TextCodedString ChatLogGetLine(uint32_t* index, uint32_t* channel, uint64_t* time) {
    ASSERT(index && channel);
    if (s_log) {
        while (*index < CHAT_LOG_LINES) {
            const LogLine* line = s_log->lines[(s_log->writePos + *index) % CHAT_LOG_LINES].get();
            ++*index;
            if (line) {
                *channel = line->channel;
                if (time)
                    *time = line->time;
                return line->coded.data();
            }
        }
    }
    *channel = COMM_TYPES;
    if (time)
        *time = 0;
    return nullptr;
}

// Holds back relayed chat only; notices and notes still show.
void ChatLogHold() {
    if (s_log)
        s_log->delivering = false;
}

void ChatLogRelease() {
    if (!s_log)
        return;
    // Set before the loop, so a line arriving during it is delivered instead of being held with no
    // release to follow.
    s_log->delivering = true;
    // Moved out first, so the loop walks a list that nothing else can change; the lines go out in
    // order of arrival.
    std::vector<HeldLine> held = std::move(s_log->held);
    s_log->held.clear();
    for (const HeldLine& line : held)
        DeliverRelayed(*s_log, line);
}

// PREF_FLAGS stands for "no flag": such a channel cannot be hidden, and the value must not be
// passed to PrefGetFlag. Channels 1 and 11 share a flag and hide together.
uint32_t ChatLogGetChannelPref(uint32_t channel) {
    ASSERT(channel < COMM_TYPES);
    switch (channel) {
        case 0: return 4;
        case 1: case 11: return 9;
        case 3: return 8;
        case 6: return 6;
        case 9: return 7;
        case 12: return 10;
        default: return PREF_FLAGS;
    }
}

uint32_t ChatLogIsChannelHidden(uint32_t channel) {
    const uint32_t pref = ChatLogGetChannelPref(channel);
    return pref == PREF_FLAGS ? 0 : PrefGetFlag(pref);
}

// Rules out just the "none" value. A number past the last channel passes, which is why
// ChatLogAddLine checks the range itself.
bool ChatIsChannelValid(uint32_t channel) {
    return channel != CHAT_CHANNEL_NONE;
}

// Copies word by word and stops at a word that opens with "(" or "[": "Ann Lee (3)" gives "Ann
// Lee", while "Ann(3)" stays whole. A name that is all decoration gives an empty text.
void ChatCopyName(char16_t dst[], const char16_t src[], unsigned dstChars) {
    ASSERT(dst && src && dstChars);
    auto isBlank = [](char16_t ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); };
    unsigned out = 0;
    const char16_t* p = src;
    for (;;) {
        const char16_t* word = p;
        while (isBlank(*word))
            ++word;
        if (!*word || *word == u'(' || *word == u'[')
            break;
        const char16_t* end = word;
        while (*end && !isBlank(*end))
            ++end;
        // Starts at the end of the previous word, so blanks are copied only along with the word
        // after them and none is left trailing before a decoration. One unit is kept for the
        // terminator: with dstChars 6, "Ann Lee" becomes "Ann L".
        for (; p < end && out + 1 < dstChars; ++p)
            dst[out++] = *p;
        if (p < end)
            break;  // full
    }
    dst[out] = 0;
}

// True means the code belongs to the chat, even if the record was too short and dropped; false
// means another code or no log.
bool ChatLogOnPosted(uint32_t code, const void* payload, uint32_t bytes) {
    if (!s_log)
        return false;
    const auto* p = static_cast<const uint8_t*>(payload);
    struct Need {
        uint32_t code, bytes;
    };
    // Smallest payload for each code. The handlers read their fixed fields unchecked, so a handler
    // that reads further needs its size raised here.
    static const Need kNeeds[] = {
        {NET_EVENT_CHAT, RELAYED_HEADER_BYTES}, {NET_EVENT_NOTICE, NOTICE_BYTES},
        {NET_EVENT_NOTE, 16}, {NET_EVENT_NOTE_COUNT, 4}};
    for (const Need& need : kNeeds) {
        if (need.code != code)
            continue;
        if (bytes < need.bytes) {
            LogWrite(LOG_ERROR, "Chat record %u of %u bytes is shorter than its %u bytes; dropped", code, bytes,
                     need.bytes);
            return true;
        }
        switch (code) {
            case NET_EVENT_CHAT: OnRelayed(*s_log, p, bytes); break;
            case NET_EVENT_NOTICE: OnNotice(p); break;
            case NET_EVENT_NOTE: OnNote(p); break;
            default: OnNoteCount(ReadU32(p)); break;
        }
        return true;
    }
    return false;
}

// Replaces all sources at once; init and shutdown leave them in place. An empty nowMs, playSound
// or platformLogin falls back to the program's own.
void ChatLogSetSources(ChatLogSources sources) {
    s_sources = std::move(sources);
}
