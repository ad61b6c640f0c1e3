// The account record, statistics, titles, sheet values, agent values and
// requested files.
#include "Game/Char/CharSheet.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharMsg.h"
#include "Game/Char/CharProto.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/CharData.h"

namespace {

// Stores the account, statistic, title and agent data that the server sends, and gives the rest of
// the client getters for it. Receive functions unpack a message and call the matching setter,
// which writes to the client context and in many cases broadcasts the change. An account record
// has to be created before its name or values can be replaced. Statistics pass through two stages:
// a gain alters value, and a later flush copies it to shown, which is what CharCliGetStat reads.
constexpr unsigned REMOVE_HOOKS = 8;
CharAgentDataRemoveHook s_removeHooks[REMOVE_HOOKS];
// Only the first s_removeHookCount slots of the array are in use.
unsigned s_removeHookCount = 0;

// The number travels in the pointer itself, so a listener converts it back and must not
// dereference it.
void* DataValue(uint32_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// name points into buffer, whose storage may move on assignment, so it has to be taken again after
// each change.
void SetAccountName(CharAcctName* record, const char16_t name[]) {
    record->buffer = name;
    record->name = record->buffer.c_str();
}

void View(uint32_t op, uint32_t agent, uint32_t a, uint32_t b = 0) {
    const CharCliWorld& w = CharCliGetWorld();
    if (w.view)
        w.view(CharViewCall{op, agent, {a, b, 0, 0}, 0, 0});
}

// The limits are at 11 and 16: 10 gives 5, 15 gives 10 and 16 gives 15.
uint32_t StatChatStep(uint32_t shown) {
    return shown < 11 ? 5 : shown < 16 ? 10 : 15;
}

// Each of these layouts starts with the message id, and the fields follow in message order. Moving
// or resizing a field changes what is read from every later one.
struct MsgAccount { uint32_t id; char16_t name[32]; uint32_t values[6]; };
struct MsgName { uint32_t id; char16_t name[32]; };
struct MsgValues6 { uint32_t id, values[6]; };
struct MsgU32 { uint32_t id, value; };
struct MsgU32x2 { uint32_t id, a, b; };
struct MsgU32x3 { uint32_t id, a, b, c; };
struct MsgStats { uint32_t id, values[CHAR_STATS]; };
struct MsgTitle { uint32_t id, index, values[8]; char16_t name[8], description[8]; };
struct MsgTitleText { uint32_t id, index, flags, max; char16_t text[8]; };
struct MsgWords32 { uint32_t id, count, words[32]; };

void RecvAccount(const void* msg) {
    const auto m = CharMsgAs<MsgAccount>(msg);
    // The converted text is a temporary that lives until this statement ends, so the callee has to
    // copy the name, as SetAccountName does.
    CharCliAccountCreate(CharMsgText(m.name).c_str(), m.values);
}
void RecvAccountName(const void* msg) {
    CharCliAccountSetName(CharMsgText(CharMsgAs<MsgName>(msg).name).c_str());
}
void RecvAccountValues(const void* msg) {
    CharCliAccountSetValues(CharMsgAs<MsgValues6>(msg).values);
}
void RecvClientFlags(const void* msg) {
    CharCliSetClientFlags(CharMsgAs<MsgU32>(msg).value);
}
void RecvValue6F(const void* msg) {
    CharCliSetValue6F(CharMsgAs<MsgU32>(msg).value);
}
void RecvValue7B(const void* msg) {
    CharCliSetValue7B(CharMsgAs<MsgU32>(msg).value);
}
void RecvValue7C(const void* msg) {
    CharCliSetValue7C(CharMsgAs<MsgU32>(msg).value);
}
void RecvSheet(const void* msg) {
    const auto m = CharMsgAs<MsgU32>(msg);
    // One handler serves four consecutive messages and gets the index from the id: 0xe9 gives 0
    // and 0xec gives 3.
    CharCliSetSheetValue(m.id - 0xe9, m.value);
}
void RecvValuePair(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliSetValuePair(m.a, m.b);
}
void RecvStats(const void* msg) {
    CharCliStatSetAll(CharMsgAs<MsgStats>(msg).values);
}
void RecvStatAdd(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    // The gain arrives as an unsigned word and is read as signed, so 0xffffffff means -1.
    CharCliStatAdd(m.a, int32_t(m.b));
}
void RecvVisibility(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliSetVisibility(m.a, m.b);
}
void RecvTitle(const void* msg) {
    const auto m = CharMsgAs<MsgTitle>(msg);
    CharCliTitleSet(m.index, m.values, CharMsgText(m.name).c_str(), CharMsgText(m.description).c_str());
}
void RecvTitleValue(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliTitleSetValue(m.a, m.b);
}
void RecvTitleText(const void* msg) {
    const auto m = CharMsgAs<MsgTitleText>(msg);
    CharCliTitleTextSet(m.index, m.flags, m.max, CharMsgText(m.text).c_str());
}
void RecvExtraBits(const void* msg) {
    const auto* m = static_cast<const MsgWords32*>(msg);
    // The count comes from the message and is cut to 32, the size of the words array, so that no
    // more than the array is read.
    CharCliSetExtraBits(std::min<uint32_t>(m->count, 32), m->words);
}
void RecvExtraBit(const void* msg) {
    const auto m = CharMsgAs<MsgU32x3>(msg);
    CharCliSetExtraBit(m.a, m.b, m.c);
}
void RecvAgentValue(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliAgentValueSet(m.a, m.b);
}
void RecvAgentDataRemove(const void* msg) {
    CharCliAgentDataRemove(CharMsgAs<MsgU32>(msg).value);
}
void RecvRequestFile(const void* msg) {
    CharCliRequestFile(CharMsgAs<MsgU32>(msg).value);
}

const CharProtoBinding s_rows[] = {
    {0x30, RecvAccount},     {0x31, RecvAccountName}, {0x32, RecvAccountValues}, {0x5a, RecvClientFlags},
    {0x6f, RecvValue6F},     {0x7b, RecvValue7B},     {0x7c, RecvValue7C},       {0xe9, RecvSheet},
    {0xea, RecvSheet},       {0xeb, RecvSheet},       {0xec, RecvSheet},         {0xfb, RecvValuePair},
    {0xe8, RecvStats},       {0xed, RecvStatAdd},     {0xee, RecvVisibility},    {0xf5, RecvTitle},
    {0xf4, RecvTitleValue},  {0xf2, RecvTitleText},   {0xf9, RecvExtraBits},     {0xfa, RecvExtraBit},
    {0x92, RecvAgentValue},  {0xf7, RecvAgentDataRemove}, {0x69, RecvRequestFile},
};

}  // namespace

void CharCliSheetBind(bool bind) {
    if (bind)
        CharProtoBind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
    else
        CharProtoUnbind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
}

// Adding a hook twice keeps one entry, so it runs once per removal. When all 8 slots are taken, a
// further hook is ignored.
void CharCliAddAgentDataRemoveHook(CharAgentDataRemoveHook hook) {
    for (unsigned i = 0; i < s_removeHookCount; ++i)
        if (s_removeHooks[i] == hook)
            return;
    if (s_removeHookCount < REMOVE_HOOKS)
        s_removeHooks[s_removeHookCount++] = hook;
}

void CharCliAccountCreate(const char16_t name[], const uint32_t values[6]) {
    CharCliContext& c = CharCliCtx();
    // The first record stays: a second one is logged and dropped, and changes go through the name
    // and value setters.
    if (c.acctNameData) {
        LogWrite(LOG_ERROR, "CharCli: a second account record while one exists; dropped");
        return;
    }
    c.acctNameData = std::make_unique<CharAcctName>();
    SetAccountName(c.acctNameData.get(), name);
    // Name and values are both filled in before the broadcast, because listeners get the record
    // itself.
    std::copy(values, values + CHAR_ACCT_VALUES, c.acctNameData->values);
    FrameBroadcast(CHAR_MSG_ACCOUNT_CREATED, c.acctNameData.get(), nullptr);
}

void CharCliAccountSetName(const char16_t name[]) {
    CharCliContext& c = CharCliCtx();
    if (!c.acctNameData) {
        LogWrite(LOG_ERROR, "CharCli: account name without an account record; dropped");
        return;
    }
    SetAccountName(c.acctNameData.get(), name);
    FrameBroadcast(CHAR_MSG_ACCOUNT_NAME, c.acctNameData.get(), nullptr);
}

void CharCliAccountSetValues(const uint32_t values[6]) {
    CharCliContext& c = CharCliCtx();
    if (!c.acctNameData) {
        LogWrite(LOG_ERROR, "CharCli: account values without an account record; dropped");
        return;
    }
    std::copy(values, values + CHAR_ACCT_VALUES, c.acctNameData->values);
    FrameBroadcast(CHAR_MSG_ACCOUNT_VALUES, c.acctNameData.get(), nullptr);
}

void CharCliSetClientFlags(uint32_t flags) {
    CharCliCtx().clientFlags = flags;
}

void CharCliSetValue6F(uint32_t value) {
    CharCliCtx().value6f = value;
    FrameBroadcast(CHAR_MSG_VALUE_6F, &value, nullptr);
}

void CharCliSetValue7B(uint32_t value) {
    CharCliCtx().value7b = value;
}

void CharCliSetValue7C(uint32_t value) {
    CharCliCtx().value7c = value;
}

void CharCliSetSheetValue(uint32_t index, uint32_t value) {
    // Also catches an index that wrapped below zero in RecvSheet's subtraction.
    if (index >= 4)
        return;
    CharCliCtx().sheetValues[index] = value;
    // The broadcast ids of the four values must be consecutive, as the index is added to the first
    // one.
    FrameBroadcast(CHAR_MSG_SHEET_E9 + index, nullptr, nullptr);
}

void CharCliSetValuePair(uint32_t first, uint32_t second) {
    CharCliContext& c = CharCliCtx();
    c.valuePairFb[0] = first;
    c.valuePairFb[1] = second;
    uint32_t payload[2] = {first, second};
    FrameBroadcast(CHAR_MSG_VALUE_PAIR, payload, nullptr);
}

// Sets value and shown together, so a flush that is still pending finds no difference for these
// statistics.
void CharCliStatSetAll(const uint32_t values[15]) {
    CharCliContext& c = CharCliCtx();
    for (uint32_t i = 0; i < CHAR_STATS; ++i) {
        CharStat& stat = c.stat[i];
        // Has to be worked out before shown is overwritten. A statistic whose shown value is 0 is
        // filled silently: 0 to 50 says nothing, while 50 to 60 and 60 to 0 are announced.
        const bool announce = stat.shown != 0 && stat.shown != values[i];
        stat.value = stat.shown = values[i];
        if (announce)
            FrameBroadcast(CHAR_MSG_STAT, DataValue(i), nullptr);
    }
}

// Adds to value at once but leaves shown to the flush, so several gains before it are announced as
// one change.
void CharCliStatAdd(uint32_t stat, int32_t delta) {
    CharCliContext& c = CharCliCtx();
    if (stat >= CHAR_STATS) {
        LogWrite(LOG_ERROR, "CharCli: gain of statistic %u (there are %u); dropped", stat, CHAR_STATS);
        return;
    }
    // Unsigned addition handles losses too: 20 plus -5, which is 0xfffffffb, wraps round to 15.
    c.stat[stat].value += uint32_t(delta);
    // Only gains go to the view, and only while there is a controlled character to attach them to;
    // losses just change the number.
    if (c.playerControlledChar && delta >= 0) {
        const uint32_t agent = c.playerControlledChar->agent;
        // Statistic 0 has its own view operation with the amount first. The others share one
        // operation that takes a kind, 0 to 3, and then the amount.
        switch (stat) {
            case 0: View(CHAR_VIEW_GAIN, agent, uint32_t(delta)); break;
            case 1: View(CHAR_VIEW_GAIN_KIND, agent, 0, uint32_t(delta)); break;
            case 3: View(CHAR_VIEW_GAIN_KIND, agent, 1, uint32_t(delta)); break;
            case 11: View(CHAR_VIEW_GAIN_KIND, agent, 2, uint32_t(delta)); break;
            case 5: View(CHAR_VIEW_GAIN_KIND, agent, 3, uint32_t(delta)); break;
            default: break;
        }
    }
    if (c.pendingStat)
        return;
    // Must be set before the flush: without callLater the flush runs right here, and it returns at
    // once if nothing is pending.
    c.pendingStat = 1;
    const CharCliWorld& w = CharCliGetWorld();
    if (w.callLater)
        w.callLater(CharCliStatFlush);
    else
        CharCliStatFlush();
}

void CharCliStatFlush() {
    CharCliContext& c = CharCliCtx();
    // A reset between the scheduling and the call has nothing left to show.
    if (!c.pendingStat)
        return;
    // Cleared before the broadcasts, so a gain made by a listener can schedule a flush of its own.
    c.pendingStat = 0;
    // Changes are collected first and announced afterwards. A listener that reads another
    // statistic then already gets its new shown value.
    uint32_t changed[CHAR_STATS];
    uint32_t count = 0;
    for (uint32_t i = 0; i < CHAR_STATS; ++i) {
        if (c.stat[i].value != c.stat[i].shown) {
            c.stat[i].shown = c.stat[i].value;
            changed[count++] = i;
        }
    }
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t i = changed[n];
        FrameBroadcast(CHAR_MSG_STAT, DataValue(i), nullptr);
        // Statistic 9 is also reported in the chat, with its value and the step from StatChatStep:
        // a value of 12 is sent with 10.
        if (i == 9) {
            // Read again after the broadcast, as a listener may have changed it.
            const uint32_t shown = CharCliCtx().stat[9].shown;
            CommCliShowMessage(CHAR_STAT_CHAT_CHANNEL,
                               TextEncode(CHAR_TEXT_STAT_CHAT, {TextParam::Num(TEXT_PARAM_NUM1, shown),
                                                                TextParam::Num(TEXT_PARAM_NUM1 + 1,
                                                                               StatChatStep(shown))}));
        }
    }
}

void CharCliSetVisibility(uint32_t bits, uint32_t mask) {
    CharCliContext& c = CharCliCtx();
    // Bits named by mask are replaced and the rest are kept: old 0b1010, mask 0b0110 and bits
    // 0b0100 give 0b1100. A bit set in bits is set even if mask does not name it.
    c.visibilityMask = bits | (c.visibilityMask & ~mask);
    // Listeners get the mask of this change first, then the complete new visibility.
    uint32_t payload[2] = {mask, c.visibilityMask};
    FrameBroadcast(CHAR_MSG_VISIBILITY, payload, nullptr);
}

void CharCliTitleSet(uint32_t index, const uint32_t values[8], const char16_t name[], const char16_t description[]) {
    CharTitle* t = CharCliCtx().titles.Grow(index, "title");
    if (!t)
        return;
    std::copy(values, values + 8, t->values);
    t->name.Set(name);
    t->description.Set(description);
    FrameBroadcast(CHAR_MSG_TITLE, DataValue(index), nullptr);
}

// Changes only a title that already has a name and never creates one, so a value that comes before
// its title is dropped.
void CharCliTitleSetValue(uint32_t index, uint32_t value) {
    CharTitle* t = CharCliCtx().titles.Find(index);
    if (!t || !t->name.Has())
        return;
    t->values[1] = value;
    FrameBroadcast(CHAR_MSG_TITLE, DataValue(index), nullptr);
}

// Replaces the stored text without a broadcast; readers see it the next time they ask.
void CharCliTitleTextSet(uint32_t index, uint32_t flags, uint32_t max, const char16_t text[]) {
    CharTitleText* t = CharCliCtx().titleTexts.Grow(index, "title text");
    if (!t)
        return;
    t->flags = flags;
    t->max = max;
    t->text.Set(text);
}

// Only sends the request. No local state changes here.
void CharCliTitleDisplay(uint32_t index) {
    const MsgU32 msg{0x58, index};
    CharProtoSend(&msg, sizeof(msg));
}

void CharCliTitleHide() {
    const uint32_t msg = 0x59;
    CharProtoSend(&msg, sizeof(msg));
}

// Sets the words without a broadcast, while CharCliSetExtraBit announces its bit.
void CharCliSetExtraBits(uint32_t count, const uint32_t words[]) {
    CharCliCtx().extraBits.Assign(words, count);
}

void CharCliSetExtraBit(uint32_t bit, uint32_t a, uint32_t b) {
    if (!CharCliCtx().extraBits.Set(bit, true)) {
        CharCliLogBeyond("extra bit", "extra bits", bit, CHAR_EXTRA_BITS_MAX);
        return;
    }
    const CharExtraBitEntry entry{4, a, b, 0};
    // The payload points to an entry on the stack, so it is good only for the duration of the
    // broadcast.
    CharMsgExtraBit payload{0, 1, &entry};
    FrameBroadcast(CHAR_MSG_EXTRA_BIT, &payload, nullptr);
}

void CharCliAgentValueSet(uint32_t agent, uint32_t value) {
    std::vector<CharAgentValue>& values = CharCliCtx().agentValues;
    if (values.size() >= CHAR_AGENT_VALUES_MAX) {
        CharCliLogBeyond("agent value", "agent values", uint32_t(values.size()), CHAR_AGENT_VALUES_MAX);
        return;
    }
    for (CharAgentValue& pair : values)
        if (pair.agent == agent)
            pair.value = value;
    values.push_back(CharAgentValue{agent, value});
    uint32_t payload[2] = {agent, value};
    FrameBroadcast(CHAR_MSG_AGENT_VALUE, payload, nullptr);
}

void CharCliAgentDataRemove(uint32_t agent) {
    // The hooks run before the agent's value is removed, so they can still read it.
    for (unsigned i = 0; i < s_removeHookCount; ++i)
        s_removeHooks[i](agent);
    std::vector<CharAgentValue>& values = CharCliCtx().agentValues;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].agent == agent) {
            // The last entry fills the gap, which avoids shifting the rest but does not keep their
            // order. The loop stops here because the slot now holds a different agent.
            values[i] = values.back();
            values.pop_back();
            break;
        }
    }
}

// Passes a file on once: an id already in the set, or one the set could not take, goes no further.
// The id is recorded even when the world has no requestFile function.
void CharCliRequestFile(uint32_t fileId) {
    bool inserted;
    if (!CharCliCtx().requestedFiles.Insert(fileId, &inserted, "requested file") || !inserted)
        return;
    if (CharCliGetWorld().requestFile)
        CharCliGetWorld().requestFile(fileId);
}

const CharAcctName* CharCliGetAccountNameData() {
    return CharCliCtx().acctNameData.get();
}

// Gives an empty string, not null, when there is no record or no name. The pointer leads into the
// record's buffer, so it should not be kept across a name change.
const char16_t* CharCliGetContextHead() {
    const CharAcctName* record = CharCliCtx().acctNameData.get();
    return record && record->name ? record->name : u"";
}

// Returns the shown value, so a gain is not visible here until the flush has run. A number out of
// range gives 0.
uint32_t CharCliGetStat(uint32_t stat) {
    return stat < CHAR_STATS ? CharCliCtx().stat[stat].shown : 0;
}

void CharCliGetLevelRange(uint32_t experience, uint64_t* start, uint64_t* next) {
    CharDataExperienceGetSkillRange(experience, start, next);
}

// Compares the shown values of statistics 1 and 3: equal gives 4, a greater 3 gives 1 and a
// greater 1 gives 0. With 40 and 70 the result is 1.
uint32_t CharCliGetStatRelation() {
    const uint32_t a = CharCliGetStat(1);
    const uint32_t b = CharCliGetStat(3);
    return a == b ? 4 : b > a ? 1 : 0;
}

// The range check comes before the shift, and a group out of range counts as not visible.
bool CharCliIsStatVisible(uint32_t group) {
    return group < CHAR_STATS_VIS && (CharCliCtx().visibilityMask >> group & 1);
}

uint32_t CharCliGetContextValue() {
    return CharCliCtx().visibilityMask;
}

uint32_t CharCliGetClientFlags() {
    return CharCliCtx().clientFlags;
}

uint32_t CharCliGetValue6F() {
    return CharCliCtx().value6f;
}

uint32_t CharCliGetValue7B() {
    return CharCliCtx().value7b;
}

uint32_t CharCliGetValue7C() {
    return CharCliCtx().value7c;
}

uint32_t CharCliGetSheetValue(uint32_t index) {
    return index < 4 ? CharCliCtx().sheetValues[index] : 0;
}

uint32_t CharCliGetValuePairFirst() {
    return CharCliCtx().valuePairFb[0];
}

uint32_t CharCliGetValuePairSecond() {
    return CharCliCtx().valuePairFb[1];
}

uint32_t CharCliAgentGetCounter(uint32_t agent) {
    return CharCliAgentValueGet(agent);
}

// An agent without an entry gives 0, which a caller cannot tell from a stored 0.
uint32_t CharCliAgentValueGet(uint32_t agent) {
    for (const CharAgentValue& pair : CharCliCtx().agentValues)
        if (pair.agent == agent)
            return pair.value;
    return 0;
}

// Start the cursor at 0. Titles whose values[1] is 0 are passed over, and the first index the
// table does not find ends the walk. The end is 0xffffffff because 0 is a valid index, and the
// cursor stays there, so calling again gives the end again.
uint32_t CharCliTitleEnum(uint32_t* cursor) {
    CharCliContext& c = CharCliCtx();
    while (const CharTitle* t = c.titles.Find(*cursor)) {
        const uint32_t index = (*cursor)++;
        if (t->values[1])
            return index;
    }
    return 0xffffffffu;
}

const char16_t* CharCliTitleGetName(uint32_t index) {
    const CharTitle* t = CharCliCtx().titles.Find(index);
    return t ? t->name.Get() : u"";
}

const char16_t* CharCliTitleGetDescription(uint32_t index) {
    const CharTitle* t = CharCliCtx().titles.Find(index);
    return t ? t->description.Get() : u"";
}

const CharTitle* CharCliGetTitle(uint32_t index) {
    return CharCliCtx().titles.Find(index);
}

// Reads the same slot that CharCliTitleSetValue writes and CharCliTitleEnum tests, so 0 means
// either no such title or one the enumeration skips.
uint32_t CharCliTitleGetValue(uint32_t index) {
    const CharTitle* t = CharCliCtx().titles.Find(index);
    return t ? t->values[1] : 0;
}

const CharTitleText* CharCliTitleTextGet(uint32_t index) {
    return CharCliCtx().titleTexts.Find(index);
}

TextCodedString CharCliFormatTitleValue(uint32_t flags, uint32_t value) {
    // With bit 0 set the value counts tenths: 125 is passed as 12 and 5. Otherwise the number goes
    // in whole.
    if (flags & 1)
        return TextEncode(CHAR_TEXT_TITLE_TENTHS, {TextParam::Num(TEXT_PARAM_NUM1, value / 10),
                                                   TextParam::Num(TEXT_PARAM_NUM1 + 1, value % 10)});
    return TextEncode(CHAR_TEXT_NUMBER, {TextParam::Num(TEXT_PARAM_NUM1, value)});
}

// Without withMax the stored text is returned as it is and flag has no effect. With it, the text
// and the formatted maximum are put together behind a head chosen by flag.
TextCodedString CharCliTitleTextFormat(uint32_t index, bool flag, bool withMax) {
    const CharTitleText* t = CharCliTitleTextGet(index);
    if (!t)
        return u"";
    if (!withMax)
        return t->text.Get();
    // A stored text that is not a valid coded text goes in as a literal.
    const TextParam text = TextValidateCoded(t->text.Get()) ? TextParam::Coded(TEXT_PARAM_CODED1, t->text.Get())
                                                            : TextParam::Str(TEXT_PARAM_LITERAL1, t->text.Get());
    // The maximum follows the same flags as the title text, so one in tenths is written in tenths.
    // It is coded text itself and goes in as the second coded parameter.
    const TextCodedString max = CharCliFormatTitleValue(t->flags, t->max);
    const TextCodedString head = TextEncodeId(flag ? 10 : 11);
    return TextConcat(head, CHAR_TEXT_TITLE_MAX, {text, TextParam::Coded(TEXT_PARAM_CODED1 + 1, max)});
}

bool CharCliExtraBitGet(uint32_t bit) {
    return CharCliCtx().extraBits.Get(bit);
}

// True from the moment the id is recorded; it does not tell whether the file has arrived.
bool CharCliFileRequested(uint32_t fileId) {
    return CharCliCtx().requestedFiles.Find(fileId) != nullptr;
}
