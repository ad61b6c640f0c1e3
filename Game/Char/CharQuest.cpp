// Quests, map markers, the explored map, mission completion and the shared
// point.
#include "Game/Char/CharQuest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMsg.h"
#include "Game/Char/CharProto.h"

namespace {

// A quest's log text never grows beyond this many units.
constexpr size_t QUEST_LOG_MAX = 0x4000;
constexpr uint32_t GROUP_ROWS = 16;

// Packs the number into the payload pointer itself. Receivers convert the pointer back to an
// integer and must not dereference it.
void* DataValue(uint32_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// A null operation makes the lookup silent, which suits getters and first-time adds, where absence
// is normal. Updates pass a name so that a miss leaves a log line.
CharQuest* QuestFind(uint32_t quest, const char* operation) {
    CharQuest* q = CharCliCtx().challengeSortArray.Find(quest);
    if (!q && operation)
        LogWrite(LOG_ERROR, "CharCli: %s for quest %u, which is not in the log; dropped", operation, quest);
    return q;
}

// Callers look the key up first, so the inserted flag goes unread. The result can be null, and
// callers must then give up before touching the record.
CharQuest* QuestInsert(uint32_t quest, const char* operation) {
    CharQuest record;
    record.key = quest;
    record.marker = CharPoint{};
    record.mapId = 0;
    bool inserted;
    return CharCliCtx().challengeSortArray.Insert(record, &inserted, operation);
}

// The payload lives on this stack frame, so a receiver that needs it later has to copy it. Flags
// come separately because a repeated quest add announces the message's flags, not the stored ones.
void BroadcastQuest(uint32_t msg, const CharQuest& q, uint32_t flags) {
    CharMsgQuest payload{q.key, q.marker, q.mapId, flags};
    FrameBroadcast(msg, &payload, nullptr);
}

// One finite coordinate is enough. A point counts as missing when x and y are both infinite or
// NaN.
bool HasMarker(const CharPoint& p) {
    return std::isfinite(p.x) || std::isfinite(p.y);
}

// Replaces a bit array with the words of a message; false (logged) when
// they hold more bits than its bound.
bool AssignBits(CharBits* bits, uint32_t count, const uint32_t words[], const char* what) {
    if (bits->Assign(words, count))
        return true;
    LogWrite(LOG_ERROR, "CharCli: %s of %u words is beyond the bound of %u bits; dropped", what, count,
             bits->MaxBits());
    return false;
}

// Decodes an explored-map transfer into the grid: per group of 16 rows a
// u16 byte count, then run lengths alternately of clear and set cells.
void MapDecode() {
    CharCliContext& c = CharCliCtx();
    CharMapTransfer& t = c.accumMap;
    const uint32_t width = t.dimX;
    // Widened before multiplying, so two large 32-bit dimensions cannot wrap. CharCliMapInitBegin
    // has already bounded the product.
    const uint64_t cells = uint64_t(t.dimX) * t.dimY;
    c.mapDimX = t.dimX;
    c.mapDimY = t.dimY;
    // The width is a multiple of 32, so the division leaves no remainder: 64 x 16 cells make 1024
    // bits, or 32 words. All cells start clear, and the decoder writes set runs alone.
    std::vector<uint32_t> words(size_t(cells / 32));
    const std::vector<uint8_t>& data = t.data;
    size_t pos = 0;
    // A group needs both of its length bytes. If the data ends early, the remaining groups stay
    // clear.
    for (uint32_t group = 0; group < t.dimY / GROUP_ROWS && pos + 2 <= data.size(); ++group) {
        // The low byte comes first: 0x2c 0x01 is 300 bytes. The sum below is cut to the data's
        // size, so a length running past the end is read as far as the data goes.
        const size_t length = data[pos] | size_t(data[pos + 1]) << 8;
        pos += 2;
        const size_t end = std::min(pos + length, data.size());
        // The start is computed from the group number rather than carried over, so a group whose
        // runs stop short leaves its tail clear and does not shift the groups after it.
        uint64_t cell = uint64_t(group) * GROUP_ROWS * width;
        const uint64_t groupEnd = cell + uint64_t(GROUP_ROWS) * width;
        // Each group begins again with a clear run, whatever state the previous one ended in.
        bool set = false;
        bool first = true;
        while (pos < end && cell < groupEnd) {
            uint64_t run = 0;
            uint8_t byte;
            // A byte of 255 means the run goes on in the next byte: 255, 255, 10 add up to 520,
            // and a run of exactly 255 is written as 255, 0.
            do {
                byte = data[pos++];
                run += byte;
            } while (byte == 255 && pos < end);
            // Runs after the first are stored less one, since they cover at least one cell. The
            // first may be zero, which lets a group open with a set cell. Bytes 3, 1, 9 give 3
            // clear cells, 2 set (3 and 4) and 10 clear, ending at cell 15.
            if (!first)
                ++run;
            first = false;
            // Cuts a run that is too long, so it can write neither into the next group nor past
            // the word array.
            const uint64_t stop = std::min(cell + run, groupEnd);
            if (set)
                for (uint64_t n = cell; n < stop; ++n)
                    words[n >> 5] |= 1u << (n & 31);
            // Moves on after clear runs too, as they hold the position of the set cells that
            // follow.
            cell = stop;
            set = !set;
        }
        // Skips bytes left over once the group's cells are full, so the next read lands on a
        // length field.
        pos = end;
    }
    c.mapBits.Assign(words.data(), uint32_t(words.size()));
    // Must stay last: data refers to the buffer inside t. The reset frees it and ends the
    // transfer.
    t = CharMapTransfer{};
}


// The messages carry x, y and plane; the fourth member of the point is set to zero.
CharPoint PointOf(float x, float y, uint32_t plane) {
    return CharPoint{x, y, plane, 0};
}

#pragma pack(push, 1)
// These structs are laid over raw message bytes, each starting with the message id. Changing a
// member's order, width or array length changes what is read or sent.
struct MsgQuestAdd { uint32_t id, quest; float x, y; uint32_t plane, mapId, flags; char16_t name[8], second[8], third[8]; uint32_t value; };
struct MsgQuestNoMarker { uint32_t id, quest, flags; char16_t name[8], second[8], third[8]; uint32_t value; };
struct MsgQuestDesc { uint32_t id, quest; char16_t description[128], log[128]; };
struct MsgQuestText { uint32_t id, quest; char16_t text[128]; };
// Shared by three messages that differ in effect: one sets the marker flag and announces it, one
// moves the marker quietly unless the quest is current, and one also makes the quest current.
struct MsgQuestPoint { uint32_t id, quest; float x, y; uint32_t plane, mapId; };
struct MsgU32 { uint32_t id, value; };
struct MsgU32x2 { uint32_t id, a, b; };
struct MsgU32x3 { uint32_t id, a, b, c; };
// Carries completed-quest bits as well as pieces of the explored map. As map data, a full message
// holds 64 words, or 256 bytes.
struct MsgWords64 { uint32_t id, count, words[64]; };
struct MsgMarker { uint32_t id, index; float x, y; uint32_t plane, a, b, c; char16_t text[8]; };
struct MsgPoint { uint32_t id; float x, y; uint32_t plane; };
// The five arrays arrive in the order CharCliMissionSetAll lists its targets. Each has room for 32
// words, or 1024 bits.
struct MsgMissionAll { uint32_t id; struct { uint32_t count, words[32]; } arrays[5]; };
struct MsgQuestSend { uint32_t id, quest; };
struct MsgQuestCurrent { uint32_t id, quest, noMarker; };
#pragma pack(pop)

// The temporary strings live until the call returns, so their c_str() pointers are good for that
// call and no longer.
void RecvQuestAdd(const void* msg) {
    const auto m = CharMsgAs<MsgQuestAdd>(msg);
    CharCliQuestAdd(m.quest, m.flags, PointOf(m.x, m.y, m.plane), m.mapId, m.value, CharMsgText(m.name).c_str(),
                    CharMsgText(m.second).c_str(), CharMsgText(m.third).c_str());
}

void RecvQuestNoMarker(const void* msg) {
    const auto m = CharMsgAs<MsgQuestNoMarker>(msg);
    CharCliQuestAddNoMarker(m.quest, m.flags, m.value, CharMsgText(m.name).c_str(), CharMsgText(m.second).c_str(),
                            CharMsgText(m.third).c_str());
}

void RecvQuestDesc(const void* msg) {
    const auto m = CharMsgAs<MsgQuestDesc>(msg);
    CharCliQuestSetDescription(m.quest, CharMsgText(m.description).c_str(), CharMsgText(m.log).c_str());
}

void RecvQuestAppend(const void* msg) {
    const auto m = CharMsgAs<MsgQuestText>(msg);
    CharCliQuestAppendLog(m.quest, CharMsgText(m.text).c_str());
}

void RecvQuestMarker(const void* msg) {
    const auto m = CharMsgAs<MsgQuestPoint>(msg);
    CharCliQuestSetMarker(m.quest, PointOf(m.x, m.y, m.plane), m.mapId);
}

void RecvQuestMove(const void* msg) {
    const auto m = CharMsgAs<MsgQuestPoint>(msg);
    CharCliQuestMoveMarker(m.quest, PointOf(m.x, m.y, m.plane), m.mapId);
}

void RecvQuestMoveCurrent(const void* msg) {
    const auto m = CharMsgAs<MsgQuestPoint>(msg);
    CharCliQuestMoveMarkerCurrent(m.quest, PointOf(m.x, m.y, m.plane), m.mapId);
}

void RecvQuestRemove(const void* msg) {
    CharCliQuestRemove(CharMsgAs<MsgU32>(msg).value);
}

void RecvQuestComplete(const void* msg) {
    CharCliQuestComplete(CharMsgAs<MsgU32>(msg).value);
}

// Reads the message in place. The count comes from the message, so it is capped at the array's 64
// entries before it is used as a length.
void RecvQuestCompleted(const void* msg) {
    const auto* m = static_cast<const MsgWords64*>(msg);
    CharCliQuestSetCompleted(std::min<uint32_t>(m->count, 64), m->words);
}

void RecvMarkerSet(const void* msg) {
    const auto m = CharMsgAs<MsgMarker>(msg);
    CharCliMarkerSet(m.index, PointOf(m.x, m.y, m.plane), m.a, m.b, m.c, CharMsgText(m.text).c_str());
}

void RecvMarkerClear(const void* msg) {
    CharCliMarkerClear(CharMsgAs<MsgU32>(msg).value);
}

// The message's first value is the marker id and its second is the new a; the struct's member
// names do not match the marker's.
void RecvMarkerA(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliMarkerSetA(m.a, m.b);
}

void RecvMarkerC(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliMarkerSetC(m.a, m.b);
}

// The three values are the grid's width, its height and the transfer's total bytes.
void RecvMapBegin(const void* msg) {
    const auto m = CharMsgAs<MsgU32x3>(msg);
    CharCliMapInitBegin(m.a, m.b, m.c);
}

void RecvMapData(const void* msg) {
    const auto* m = static_cast<const MsgWords64*>(msg);
    CharCliMapInitData(std::min<uint32_t>(m->count, 64), m->words);
}

void RecvMapMark(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliMapMark(m.a, m.b);
}

void RecvSharedPoint(const void* msg) {
    const auto m = CharMsgAs<MsgPoint>(msg);
    CharCliSetSharedPoint(PointOf(m.x, m.y, m.plane));
}

// Caps each count at 32 on its own. The word pointers lead into the message and are used before
// the handler returns.
void RecvMissionAll(const void* msg) {
    const auto* m = static_cast<const MsgMissionAll*>(msg);
    uint32_t counts[5];
    const uint32_t* words[5];
    for (unsigned i = 0; i < 5; ++i) {
        counts[i] = std::min<uint32_t>(m->arrays[i].count, 32);
        words[i] = m->arrays[i].words;
    }
    CharCliMissionSetAll(counts, words);
}

void RecvMission(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliMissionSet(m.a, m.b);
}

void RecvMissionFifth(const void* msg) {
    const auto m = CharMsgAs<MsgU32x2>(msg);
    CharCliMissionSetFifth(m.a, m.b);
}

// Binding and unbinding pass this same table, so a new message needs its handler and one row here.
const CharProtoBinding s_rows[] = {
    {0x48, RecvQuestAdd},     {0x4f, RecvQuestNoMarker}, {0x4b, RecvQuestDesc},       {0x53, RecvQuestAppend},
    {0x4c, RecvQuestMarker},  {0x50, RecvQuestMove},     {0x52, RecvQuestMoveCurrent}, {0x51, RecvQuestRemove},
    {0x49, RecvQuestComplete}, {0x4a, RecvQuestCompleted}, {0x8c, RecvMarkerSet},     {0x8d, RecvMarkerClear},
    {0x8e, RecvMarkerA},      {0x8f, RecvMarkerC},       {0x8a, RecvMapBegin},        {0x89, RecvMapData},
    {0x8b, RecvMapMark},      {0x66, RecvSharedPoint},   {0x93, RecvMissionAll},      {0x94, RecvMission},
    {0x98, RecvMissionFifth},
};

// Slots are found by id, and a slot is in use when it stores its own nonzero id. This rejects id 0
// and blank slots below a higher marker.
CharMarker* MarkerInUse(uint32_t index) {
    CharMarker* marker = CharCliCtx().markers.Find(index);
    return marker && marker->markerId == index && index ? marker : nullptr;
}

// The text is lent as a pointer, not copied into the result, so callers should read it before the
// marker changes.
void MarkerWrite(const CharMarker& m, CharMarkerInfo* out) {
    *out = CharMarkerInfo{m.markerId, m.point, m.a, m.b, m.c, m.text.Get()};
}

}  // namespace

void CharCliQuestBind(bool bind) {
    if (bind)
        CharProtoBind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
    else
        CharProtoUnbind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
}

// Adding a quest also makes it current. Adding one that is already in the log refreshes its texts,
// marker and value but keeps its stored flags, so a description received earlier stays readable.
void CharCliQuestAdd(uint32_t quest, uint32_t flags, const CharPoint& marker, uint32_t mapId, uint32_t value,
                     const char16_t name[], const char16_t second[], const char16_t third[]) {
    CharCliContext& c = CharCliCtx();
    CharQuest* q = c.challengeSortArray.Find(quest);
    if (!q) {
        q = QuestInsert(quest, "quest add");
        if (!q)
            return;
        q->flags = flags;
    }
    q->name.Set(name);
    q->second.Set(second);
    q->third.Set(third);
    q->marker = marker;
    q->mapId = mapId;
    q->value = value;
    c.currentQuest = quest;
    BroadcastQuest(CHAR_MSG_QUEST_ADDED, *q, flags);
}

// Unlike CharCliQuestAdd, this leaves the current quest alone and overwrites the stored flags. For
// a known quest that clears the description flag, so its description reads as absent until it is
// sent again.
void CharCliQuestAddNoMarker(uint32_t quest, uint32_t flags, uint32_t value, const char16_t name[],
                             const char16_t second[], const char16_t third[]) {
    // The flag promises a stored description and log, and this message brings neither.
    if (flags & CHAR_CHALLENGE_FLAG_DESC_FILLED) {
        LogWrite(LOG_ERROR, "CharCli: quest %u without a marker claims a description; dropped", quest);
        return;
    }
    CharQuest* q = QuestFind(quest, nullptr);
    if (!q && !(q = QuestInsert(quest, "quest add")))
        return;
    q->flags = flags;
    q->name.Set(name);
    q->second.Set(second);
    q->third.Set(third);
    q->value = value;
    q->marker = CHAR_NO_POINT;
    q->mapId = CHAR_MAP_NONE;
    BroadcastQuest(CHAR_MSG_QUEST_ADDED, *q, flags);
}

// Sets the flag that CharCliQuestAppendLog and CharCliQuestGetDescription check, and replaces the
// whole log rather than adding to it.
void CharCliQuestSetDescription(uint32_t quest, const char16_t description[], const char16_t log[]) {
    CharQuest* q = QuestFind(quest, "quest description");
    if (!q)
        return;
    q->flags |= CHAR_CHALLENGE_FLAG_DESC_FILLED;
    q->description.Set(description);
    q->log.Set(log);
    BroadcastQuest(CHAR_MSG_QUEST_DESC, *q, q->flags);
}

// An unknown quest is logged, while a quest without a description yet is skipped silently: there
// is no log text to extend.
void CharCliQuestAppendLog(uint32_t quest, const char16_t text[]) {
    CharQuest* q = QuestFind(quest, "quest log");
    if (!q || !(q->flags & CHAR_CHALLENGE_FLAG_DESC_FILLED))
        return;
    const std::u16string added(text);
    // Text that does not fit is refused whole, not cut. With 16380 units stored, 4 more reach the
    // limit of 16384 and are accepted; 5 are dropped.
    if (q->log.Str().size() + added.size() > QUEST_LOG_MAX) {
        LogWrite(LOG_ERROR, "CharCli: log text of quest %u would pass %zu units; dropped", quest, QUEST_LOG_MAX);
        return;
    }
    q->log.Set(q->log.Str() + added);
    BroadcastQuest(CHAR_MSG_QUEST_DESC, *q, q->flags);
}

// Sets the marker flag and broadcasts whether or not the quest is current, unlike
// CharCliQuestMoveMarker.
void CharCliQuestSetMarker(uint32_t quest, const CharPoint& marker, uint32_t mapId) {
    CharQuest* q = QuestFind(quest, "quest marker");
    if (!q)
        return;
    q->flags |= CHAR_CHALLENGE_FLAG_MARKER;
    q->marker = marker;
    q->mapId = mapId;
    BroadcastQuest(CHAR_MSG_QUEST_MARKER_SET, *q, q->flags);
}

void CharCliQuestMoveMarker(uint32_t quest, const CharPoint& marker, uint32_t mapId) {
    CharQuest* q = QuestFind(quest, "quest marker move");
    if (!q)
        return;
    q->marker = marker;
    q->mapId = mapId;
    // The new position is stored for any quest in the log, but listeners hear of it just for the
    // current one. Others are picked up when CharCliQuestSetCurrent broadcasts the marker.
    if (CharCliCtx().currentQuest == quest)
        BroadcastQuest(CHAR_MSG_QUEST_MARKER, *q, q->flags);
}

void CharCliQuestMoveMarkerCurrent(uint32_t quest, const CharPoint& marker, uint32_t mapId) {
    CharQuest* q = QuestFind(quest, "current quest marker");
    if (!q)
        return;
    q->marker = marker;
    q->mapId = mapId;
    // Set before the broadcast, so a listener calling CharCliQuestGetActive already gets this
    // quest.
    CharCliCtx().currentQuest = quest;
    BroadcastQuest(CHAR_MSG_QUEST_CURRENT, *q, q->flags);
}

// Broadcasts even when the quest was not in the log, so listeners must accept ids they do not
// know.
void CharCliQuestRemove(uint32_t quest) {
    CharCliContext& c = CharCliCtx();
    if (c.challengeSortArray.Remove(quest) && c.currentQuest == quest)
        c.currentQuest = 0;
    FrameBroadcast(CHAR_MSG_QUEST_REMOVED, &quest, nullptr);
}

// An id beyond the bound is logged and its completion is not recorded, but the quest still leaves
// the log.
void CharCliQuestComplete(uint32_t quest) {
    if (!CharCliCtx().completedQuests.Set(quest, true))
        CharCliLogBeyond("quest completion", "completed quests", quest, CHAR_QUEST_ID_MAX);
    CharCliQuestRemove(quest);
}

// Replaces the whole set and sends no broadcast.
void CharCliQuestSetCompleted(uint32_t count, const uint32_t words[]) {
    AssignBits(&CharCliCtx().completedQuests, count, words, "completed quests");
}

// The cursor is a position, not a quest id. Start it at 0 and pass the same variable back until
// CHAR_QUEST_NONE returns; it does not advance at the end.
uint32_t CharCliQuestEnum(uint32_t* cursor) {
    const CharQuest* q = CharCliCtx().challengeSortArray.At(*cursor);
    if (!q)
        return CHAR_QUEST_NONE;
    ++*cursor;
    return q->key;
}

// The name pointers are borrowed from the quest's record, so they should not be kept across quest
// updates or removal.
bool CharCliQuestGetInfo(uint32_t quest, CharQuestInfo* out) {
    const CharQuest* q = QuestFind(quest, nullptr);
    if (!q)
        return false;
    *out = CharQuestInfo{q->name.Get(), q->second.Get(), q->flags};
    return true;
}

// Returns 0 both for an unknown quest and for one whose description has not arrived.
uint32_t CharCliQuestGetDescription(uint32_t quest, CharQuestDescription* out) {
    const CharQuest* q = QuestFind(quest, nullptr);
    if (!q || !(q->flags & CHAR_CHALLENGE_FLAG_DESC_FILLED))
        return 0;
    *out = CharQuestDescription{q->description.Get(), q->log.Get(), q->third.Get(), q->value};
    return 1;
}

// Each output may be null if unwanted. With no active quest the others are still written, as 0,
// CHAR_NO_POINT and CHAR_MAP_NONE. The stored id is looked up anew, so one without a record reads
// as no active quest.
uint32_t CharCliQuestGetActive(uint32_t* quest, CharPoint* point, uint32_t* mapId) {
    CharCliContext& c = CharCliCtx();
    const CharQuest* q = c.challengeSortArray.Find(c.currentQuest);
    if (quest)
        *quest = q ? q->key : 0;
    if (point)
        *point = q ? q->marker : CHAR_NO_POINT;
    if (mapId)
        *mapId = q ? q->mapId : CHAR_MAP_NONE;
    return q ? 1 : 0;
}

const std::vector<uint32_t>& CharCliGetCompletedQuests() {
    return CharCliCtx().completedQuests.Words();
}

bool CharCliQuestIsCompleted(uint32_t quest) {
    return CharCliCtx().completedQuests.Get(quest);
}

// Takes effect locally at once, then sends the choice without waiting for an answer. Listeners get
// a broadcast if the quest has a marker; otherwise the message's last field is 1.
void CharCliQuestSetCurrent(uint32_t quest) {
    const CharQuest* q = QuestFind(quest, "current quest request");
    if (!q)
        return;
    CharCliCtx().currentQuest = quest;
    const bool marker = HasMarker(q->marker);
    if (marker)
        BroadcastQuest(CHAR_MSG_QUEST_MARKER, *q, q->flags);
    const MsgQuestCurrent m{0x14, quest, marker ? 0u : 1u};
    CharProtoSend(&m, sizeof(m));
}

void CharCliQuestClearCurrent() {
    CharCliCtx().currentQuest = CHAR_QUEST_NONE;
    FrameBroadcast(CHAR_MSG_QUEST_CLEARED, nullptr, nullptr);
    const uint32_t id = 0x13;
    CharProtoSend(&id, sizeof(id));
}

// Changes no local state. This and CharCliQuestRequestInfo send the same layout and differ in the
// message id alone.
void CharCliQuestRequest(uint32_t quest) {
    if (!QuestFind(quest, "quest request"))
        return;
    const MsgQuestSend m{0x11, quest};
    CharProtoSend(&m, sizeof(m));
}

void CharCliQuestRequestInfo(uint32_t quest) {
    if (!QuestFind(quest, "quest information request"))
        return;
    const MsgQuestSend m{0x12, quest};
    CharProtoSend(&m, sizeof(m));
}

void CharCliMarkerSet(uint32_t index, const CharPoint& point, uint32_t a, uint32_t b, uint32_t c,
                      const char16_t text[]) {
    if (!index) {
        // Id 0 marks an empty slot: such a marker could never be read back.
        LogWrite(LOG_ERROR, "CharCli: map marker with id 0; dropped");
        return;
    }
    // Grows the array far enough to hold this id. Null means the slot cannot be had, and then
    // nothing is stored or announced.
    CharMarker* m = CharCliCtx().markers.Grow(index, "map marker");
    if (!m)
        return;
    m->markerId = index;
    m->point = point;
    m->a = a;
    m->b = b;
    m->c = c;
    m->text.Set(text);
    FrameBroadcast(CHAR_MSG_MARKER, DataValue(index), nullptr);
}

// Blanks the slot in place, so other markers keep their ids. The broadcast is the same as for a
// change; listeners learn of the removal when CharCliMarkerGet returns 0.
void CharCliMarkerClear(uint32_t index) {
    if (CharMarker* m = MarkerInUse(index)) {
        *m = CharMarker{};
        FrameBroadcast(CHAR_MSG_MARKER, DataValue(index), nullptr);
    }
}

// Changes one field of a marker in use. An unused id is ignored without a log line or broadcast.
void CharCliMarkerSetA(uint32_t index, uint32_t a) {
    if (CharMarker* m = MarkerInUse(index)) {
        m->a = a;
        FrameBroadcast(CHAR_MSG_MARKER, DataValue(index), nullptr);
    }
}

void CharCliMarkerSetC(uint32_t index, uint32_t c) {
    if (CharMarker* m = MarkerInUse(index)) {
        m->c = c;
        FrameBroadcast(CHAR_MSG_MARKER, DataValue(index), nullptr);
    }
}

// The cursor walks slots and skips blank ones. With markers 2 and 5, starting from 0, the calls
// return 2 (cursor 3), then 5 (cursor 6), then 0 with the output untouched.
uint32_t CharCliMarkerEnum(uint32_t* cursor, CharMarkerInfo* out) {
    CharCliContext& c = CharCliCtx();
    while (const CharMarker* m = c.markers.Find(*cursor)) {
        ++*cursor;
        if (m->markerId) {
            MarkerWrite(*m, out);
            return 1;
        }
    }
    return 0;
}

// Fills the output with defaults and an empty text first, so a caller that ignores the result
// still has a string it can read.
uint32_t CharCliMarkerGet(uint32_t markerId, CharMarkerInfo* out) {
    *out = CharMarkerInfo{};
    out->text = u"";
    const CharMarker* m = MarkerInUse(markerId);
    if (!m)
        return 0;
    MarkerWrite(*m, out);
    return 1;
}

void CharCliMapInitBegin(uint32_t x, uint32_t y, uint32_t totalBytes) {
    CharMapTransfer& t = CharCliCtx().accumMap;
    // Drops any unfinished transfer, even if the new announcement is then refused. The grid in use
    // stays as it is until a transfer is decoded.
    t = CharMapTransfer{};
    if (x % 32 || uint64_t(x) * y > CHAR_MAP_CELLS_MAX || totalBytes > CHAR_MAP_TRANSFER_MAX) {
        LogWrite(LOG_ERROR,
                 "CharCli: explored map of %u x %u cells in %u bytes (width a multiple of 32, at most %u cells "
                 "and %u bytes); dropped",
                 x, y, totalBytes, CHAR_MAP_CELLS_MAX, CHAR_MAP_TRANSFER_MAX);
        return;
    }
    t.dimX = x;
    t.dimY = y;
    t.data.resize(totalBytes);
    t.pending = true;
    // With no bytes announced there is no data message to trigger decoding, so it runs here and
    // yields an all-clear grid.
    if (!totalBytes)
        MapDecode();
}

void CharCliMapInitData(uint32_t count, const uint32_t words[]) {
    CharMapTransfer& t = CharCliCtx().accumMap;
    if (!t.pending || t.offset >= t.data.size()) {
        LogWrite(LOG_ERROR, "CharCli: explored-map data without a pending transfer; dropped");
        return;
    }
    // Data comes in whole words but the total is in bytes, so the last word may be partly padding:
    // for 10 bytes in 3 words, 10 of the 12 are taken.
    const size_t bytes = std::min<size_t>(size_t(count) * 4, t.data.size() - t.offset);
    memcpy(t.data.data() + t.offset, words, bytes);
    t.offset += uint32_t(bytes);
    // Decoding resets the transfer, so nothing may use its offset or data after this.
    if (t.offset == t.data.size())
        MapDecode();
}

void CharCliMapMark(uint32_t x, uint32_t y) {
    CharCliContext& c = CharCliCtx();
    // Before any grid exists a mark is ignored silently. Past this and the range check the height
    // is at least 1, which h - 1 below relies on.
    if (c.mapBits.Words().empty())
        return;
    const uint32_t w = c.mapDimX;
    const uint32_t h = c.mapDimY;
    if (x >= w || y >= h) {
        LogWrite(LOG_ERROR, "CharCli: explored-map mark at (%u, %u) outside the %u x %u grid; dropped", x, y, w, h);
        return;
    }
    // Marks the cell and its neighbours, a 3 x 3 block cut at the edges. In a 64-wide grid, x = 5
    // gives columns 4 to 6, x = 0 gives 0 and 1, and x = 63 gives 62 and 63. At the top or bottom
    // edge one row repeats, and setting its bits twice changes nothing.
    const uint32_t x0 = x >= 1 ? x - 1 : 0;
    const uint32_t span = std::min(x + 2, w) - x0;
    for (uint32_t row : {y >= 1 ? y - 1 : 0, y, std::min(y + 1, h - 1)})
        for (uint32_t n = 0; n < span; ++n)
            c.mapBits.Set(row * w + x0 + n, true);
    FrameBroadcast(CHAR_MSG_MAP_MARKED, nullptr, nullptr);
}

const std::vector<uint32_t>& CharCliGetMapBits() {
    return CharCliCtx().mapBits.Words();
}

// These change when a transfer is decoded, not when it is announced, so they match the bits from
// CharCliGetMapBits.
void CharCliGetMapDims(uint32_t* x, uint32_t* y) {
    *x = CharCliCtx().mapDimX;
    *y = CharCliCtx().mapDimY;
}

void CharCliSetSharedPoint(const CharPoint& point) {
    CharPoint& p = CharCliCtx().sharedPoint;
    p = CharPoint{point.x, point.y, point.plane, 0};
    FrameBroadcast(CHAR_MSG_SHARED_POINT, &p, nullptr);
}

void CharCliGetSharedPoint(CharPoint* out) {
    *out = CharCliCtx().sharedPoint;
}

void CharCliMissionSetAll(const uint32_t counts[5], const uint32_t* const words[5]) {
    CharCliContext& c = CharCliCtx();
    CharBits* arrays[5] = {&c.missionNormalA, &c.missionNormalB, &c.missionHardA, &c.missionHardB,
                           &c.missionFifth};
    // Checks all five arrays before replacing any, so one oversized array leaves the others
    // unchanged. The bound is rounded up to whole words: for 100 bits, 4 words (128) pass and 5
    // (160) do not. AssignBits is called on the oversized one for its log line.
    for (unsigned i = 0; i < 5; ++i)
        if (uint64_t(counts[i]) * 32 > ((uint64_t(arrays[i]->MaxBits()) + 31) & ~31ull)) {
            AssignBits(arrays[i], counts[i], words[i], "mission completion");
            return;
        }
    for (unsigned i = 0; i < 5; ++i)
        arrays[i]->Assign(words[i], counts[i]);
    FrameBroadcast(CHAR_MSG_MISSION, nullptr, nullptr);
}

// Bit 4 picks the hard pair, bit 1 is the new A and bit 2 the new B. Both are written, so a
// missing bit clears: flags 6 set hard B and clear hard A.
void CharCliMissionSet(uint32_t mapId, uint32_t flags) {
    CharCliContext& c = CharCliCtx();
    CharBits& a = flags & 4 ? c.missionHardA : c.missionNormalA;
    CharBits& b = flags & 4 ? c.missionHardB : c.missionNormalB;
    if (!a.Set(mapId, flags & 1) || !b.Set(mapId, flags & 2)) {
        CharCliLogBeyond("mission completion", "mission", mapId, a.MaxBits());
        return;
    }
    FrameBroadcast(CHAR_MSG_MISSION, nullptr, nullptr);
}

// Sets the bit whatever the value is. The value is not stored; it reaches listeners through the
// broadcast alone.
void CharCliMissionSetFifth(uint32_t mapId, uint32_t value) {
    if (!CharCliCtx().missionFifth.Set(mapId, true)) {
        CharCliLogBeyond("mission bit", "mission", mapId, CharCliCtx().missionFifth.MaxBits());
        return;
    }
    uint32_t payload[2] = {mapId, value};
    FrameBroadcast(CHAR_MSG_MISSION_FIFTH, payload, nullptr);
}

// The result's bits are not those of CharCliMissionSet's flags: here B counts 1 and A counts 2, so
// a mission set with flags 1 reads back as 2.
uint32_t CharCliGetMissionCompletion(uint32_t mapId) {
    const CharCliContext& c = CharCliCtx();
    return (c.missionNormalB.Get(mapId) ? 1 : 0) + (c.missionNormalA.Get(mapId) ? 2 : 0);
}

// Uses the same weights as the normal getter: 1 for B, 2 for A, 3 for both.
uint32_t CharCliGetMissionCompletionHard(uint32_t mapId) {
    const CharCliContext& c = CharCliCtx();
    return (c.missionHardB.Get(mapId) ? 1 : 0) + (c.missionHardA.Get(mapId) ? 2 : 0);
}

const std::vector<uint32_t>& CharCliGetMissionNormalA() {
    return CharCliCtx().missionNormalA.Words();
}
const std::vector<uint32_t>& CharCliGetMissionNormalB() {
    return CharCliCtx().missionNormalB.Words();
}
const std::vector<uint32_t>& CharCliGetMissionHardA() {
    return CharCliCtx().missionHardA.Words();
}
const std::vector<uint32_t>& CharCliGetMissionHardB() {
    return CharCliCtx().missionHardB.Words();
}
const std::vector<uint32_t>& CharCliGetMissionFifth() {
    return CharCliCtx().missionFifth.Words();
}
