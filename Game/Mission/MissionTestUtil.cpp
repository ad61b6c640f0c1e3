// The mission tests' recording system.
#include "Game/Mission/MissionTestUtil.h"

#include <cstring>

#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Prop.h"
#include "Game/Char/CharRelay.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameSend.h"

// Replaces the mission client's system, resets and send path with functions that write into a
// record, so tests can check calls, broadcasts and sent bytes. The functions capture nothing and
// reach the current test's record through this pointer, which is set in SetUp and must stay set as
// long as they are installed. The fixture delivers messages and posted results to the client, then
// searches the record, newest entry first for single lookups. The builders at the end lay out the
// byte blocks that are fed in.
MissionTestRecord* g_missionRecord = nullptr;

namespace {

MissionTestRecord& R() {
    return *g_missionRecord;
}

void Call(const char* what, std::vector<uint32_t> words = {}) {
    R().calls.push_back(MissionTestCall{what, std::move(words)});
}

// Copies the bytes, so the record does not depend on the sender's buffer.
void Tap(const void* msg, unsigned bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    R().sent.emplace_back(p, p + bytes);
}

// Copies n words from the start of the message, which must be at least that long. Null data leaves
// the list empty.
uint32_t FirstWords(const void* data, std::vector<uint32_t>* words, unsigned n) {
    if (!data)
        return 0;
    words->resize(n);
    memcpy(words->data(), data, 4 * n);
    return n;
}

// Each broadcast adds one entry to all three lists, ids, payloads and texts, so one index
// describes one message. LastPayload relies on this, and an early return here would shift the
// later entries.
void Broadcast(uint32_t id, void* data) {
    R().broadcasts.push_back(id);
    std::vector<uint32_t> words;
    std::u16string text;
    switch (id) {
        case MISSION_MSG_CONNECTING:
            FirstWords(data, &words, 3);
            break;
        case MISSION_MSG_RESULT:
            FirstWords(data, &words, 8);
            break;
        case MISSION_MSG_DISCONNECTED:
        case MISSION_MSG_DISTRICT:
        case MISSION_MSG_BAR_ADDED:
        case MISSION_MSG_BAR_REMOVED:
        case MISSION_MSG_BAR_CHANGED:
        case MISSION_MSG_SCORE_REMOVED:
        case 0x10000095:
        case 0x10000097:
            FirstWords(data, &words, 1);
            break;
        case MISSION_MSG_FEAT_PAGE:
        case 0x10000098:
        case MISSION_MSG_TOURN_STAGE:
            FirstWords(data, &words, 2);
            break;
        case 0x10000099:
            FirstWords(data, &words, 3);
            break;
        case MISSION_MSG_MAP_LOAD: {
            auto* m = static_cast<MissionMsgMapLoad*>(data);
            uint32_t facing;
            // Takes the raw four bytes, so a test can compare the exact bit pattern.
            memcpy(&facing, &m->facing, 4);
            words = {m->mission, m->map, facing, m->spawn};
            // The path is copied, and the sender then gets its answer through the loaded pointer,
            // from the value the test chose.
            text = m->path;
            *m->loaded = R().mapLoaded;
            break;
        }
        case MISSION_MSG_STATUS_TEXT: {
            auto* m = static_cast<const CharMsgNotice2*>(data);
            // The colour comes first, then only whether there is a second text; the first text is
            // kept in full.
            words = {m->value, m->second ? 1u : 0u};
            text = m->first ? m->first : u"";
            break;
        }
        case MISSION_MSG_CLOCK: {
            auto* m = static_cast<MissionMsgClock*>(data);
            words = {m->flag0, m->flag1};
            text = m->text;
            break;
        }
        case MISSION_MSG_TOURN_NOTICE: {
            auto* m = static_cast<MissionMsgTournNotice*>(data);
            words = {m->text ? 1u : 0u, m->kind, m->index, m->remaining};
            break;
        }
        case MISSION_MSG_SKILL_FILES: {
            auto* m = static_cast<MissionMsgSkillFiles*>(data);
            words.assign(m->ids, m->ids + m->count);
            break;
        }
        case 0x100000a0:
        case 0x100000a8:
            // The data is the address of a string pointer, and that pointer must not be null.
            text = *static_cast<const char16_t* const*>(data);
            break;
        // Other ids, MISSION_MSG_SCORE_SET among them, are recorded with an empty payload and
        // text.
        default:
            break;
    }
    R().payloads.push_back(words);
    R().texts.push_back(text);
}

// Time, preferences and answers come from the record or are fixed, so nothing depends on the
// machine's clock.
MissionCliSystem RecordingSystem() {
    MissionCliSystem s;
    s.requestPlay = [] { Call("play"); };
    s.requestTravel = [](uint32_t gameType, uint32_t mission, uint32_t district, int32_t territory,
                         const char16_t*, const uint8_t*, const uint8_t* key, int32_t language) {
        // Signed values are stored as unsigned words, so a territory of -1 is recorded as
        // 0xffffffff. Of the key only the first byte is kept.
        Call("travel", {gameType, mission, district, uint32_t(territory), key[0], uint32_t(language)});
    };
    s.connectGame = [](uint32_t serverKey, uint32_t mission, const uint8_t server[24], uint32_t serverValue,
                       uint32_t guildValue, uint32_t enterValue) {
        // Records the first and last of the 24 server bytes, enough to notice a shifted or
        // shortened copy.
        Call("connect", {serverKey, mission, server[0], server[23], serverValue, guildValue, enterValue});
    };
    s.cancel = [](uint32_t t) { Call("cancel", {t}); };
    s.endGame = [] {
        Call("endGame");
        return 0u;
    };
    s.getLoginGuid = [](uint8_t out[16]) {
        for (unsigned i = 0; i < 16; ++i)
            out[i] = uint8_t(0xa0 + i);
    };
    s.accountTerritory = [] { return int32_t(2); };
    s.currentTerritory = [] { return int32_t(2); };
    s.setCurrentTerritory = [](int32_t t) { Call("territory", {uint32_t(t)}); };
    s.setServerPerf = [](uint32_t a, uint32_t b) { Call("perf", {a, b}); };
    // Indexes from 44 up read as 0 instead of running past the stored preferences.
    s.prefValue = [](uint32_t index) { return index < 44 ? R().prefs[index] : 0u; };
    s.loadingScreen = [] { return R().loadingScreen; };
    s.requestFiles = [](uint32_t count, const uint32_t ids[], uint32_t flags) {
        // The flags come first, then the file ids in the order given.
        std::vector<uint32_t> words{flags};
        words.insert(words.end(), ids, ids + count);
        Call("files", words);
    };
    s.callWhenDone = [](void (*function)(), uint32_t list) {
        // The callback is kept, not called, so the test decides when the files are done.
        // Cancelling clears it whatever function is passed.
        R().doneCallback = function;
        Call("whenDone", {list});
    };
    s.cancelCallWhenDone = [](void (*)()) {
        R().doneCallback = nullptr;
        Call("cancelWhenDone");
    };
    s.cancelAll = [] { Call("cancelAll"); };
    s.broadcast = Broadcast;
    s.addTimer = [](float seconds, void (*handler)()) {
        R().timer = handler;
        // The seconds are cut to a whole number, so 0.5 is recorded as 0.
        Call("addTimer", {uint32_t(seconds)});
    };
    s.removeTimer = [](void (*)()) {
        R().timer = nullptr;
        Call("removeTimer");
    };
    s.setMapId = [](uint32_t mission) { Call("mapId", {mission}); };
    // Time moves only when a test changes the record, as in rec.nowMs += 10000.
    s.nowMs = [] { return R().nowMs; };
    s.fileTime = [] { return R().fileTime; };
    s.seconds = [] { return R().seconds; };
    s.minutes = [] { return R().minutes; };
    s.build = [] { return R().build; };
    return s;
}

// Each reset adds its name to one list, so a test can check the order as well as the calls.
MissionCliResets RecordingResets() {
    MissionCliResets r;
    r.accountReset = [] { R().resets.push_back("account"); };
    r.cinematicStop = [] { R().resets.push_back("cinematic"); };
    r.commReset = [] { R().resets.push_back("comm"); };
    r.partyReset = [] { R().resets.push_back("party"); };
    r.charReset = [] { R().resets.push_back("char"); };
    r.itemReset = [] { R().resets.push_back("item"); };
    r.guildClearGuilds = [] { R().resets.push_back("guild"); };
    r.tradeReset = [] { R().resets.push_back("trade"); };
    return r;
}

}  // namespace

void MissionTest::SetUp() {
    // The record is emptied and published before the recording functions are installed, because
    // R() dereferences the pointer without a check.
    rec = MissionTestRecord{};
    g_missionRecord = &rec;
    archive = std::make_unique<TestDefaultArchive>("hm-mission");
    ASSERT_TRUE(archive->Made());
    MissionCliSetSystem(RecordingSystem());
    MissionCliSetResets(RecordingResets());
    MissionCliSetWorld(MissionCliWorld{});
    GcGameSetSendTap(Tap);
    // A context left in the slot would carry its state into this test. The slot is cleared first,
    // so it never holds the handle of a destroyed context.
    if (uintptr_t old = PropGet(PROP_SLOT_MISSION)) {
        PropSet(PROP_SLOT_MISSION, 0);
        MissionCliContextDestroy(old);
    }
    // Created after the leftover context is gone, so that anything logged by its destruction does
    // not count for this test.
    log = LogQueueCreate(0);
}

void MissionTest::TearDown() {
    // The context goes while the recording functions and the record are still in place, so calls
    // made during its destruction stay inside the test.
    if (uintptr_t old = PropGet(PROP_SLOT_MISSION)) {
        PropSet(PROP_SLOT_MISSION, 0);
        MissionCliContextDestroy(old);
    }
    GcGameSetSendTap(nullptr);
    MissionCliSetSystem(MissionCliRealSystem());
    MissionCliSetResets(MissionCliDefaultResets());
    MissionCliSetWorld(MissionCliWorld{});
    LogQueueDestroy(log);
    archive.reset();
    // Cleared last, once the real system, the default resets and an empty tap have replaced the
    // functions that use it.
    g_missionRecord = nullptr;
}

// Expects the dispatcher to return 1, also for messages whose content is then dropped, such as a
// taken party id.
void MissionTest::Recv(const std::vector<uint8_t>& msg) {
    EXPECT_EQ(MissionProtoDispatch(msg.data(), nullptr), 1);
}

void MissionTest::Posted(uint32_t code, const std::vector<uint8_t>& data) {
    MissionCliOnPosted(code, data.data(), uint32_t(data.size()));
}

// The id is the first four bytes of each message, so every sent message must have at least those.
std::vector<uint32_t> MissionTest::SentIds() const {
    std::vector<uint32_t> ids;
    for (const std::vector<uint8_t>& msg : rec.sent) {
        uint32_t id;
        memcpy(&id, msg.data(), 4);
        ids.push_back(id);
    }
    return ids;
}

uint32_t MissionTest::SentWord(uint32_t id, unsigned i) const {
    for (auto it = rec.sent.rbegin(); it != rec.sent.rend(); ++it) {
        uint32_t first;
        memcpy(&first, it->data(), 4);
        // Word 0 is the id itself. A newer message too short to hold word i is passed over in
        // favour of an older one.
        if (first == id && it->size() >= 4 * (i + 1)) {
            uint32_t word;
            memcpy(&word, it->data() + 4 * i, 4);
            return word;
        }
    }
    ADD_FAILURE() << "no request 0x" << std::hex << id;
    // The failure is recorded but the test goes on, so callers get ~0 as a visible wrong value.
    return ~0u;
}

bool MissionTest::Called(const std::string& what) const {
    return LastCall(what) != nullptr;
}

// The result points into the list of calls, so it must not be kept while further calls are
// recorded.
const MissionTestCall* MissionTest::LastCall(const std::string& what) const {
    for (auto it = rec.calls.rbegin(); it != rec.calls.rend(); ++it)
        if (it->what == what)
            return &*it;
    return nullptr;
}

int MissionTest::BroadcastCount(uint32_t id) const {
    int n = 0;
    for (uint32_t b : rec.broadcasts)
        n += b == id;
    return n;
}

std::vector<uint32_t> MissionTest::LastPayload(uint32_t id) const {
    // Counts down with an unsigned index: the test comes before the decrement takes effect in the
    // body, so entry 0 is visited and an empty list ends at once.
    for (size_t i = rec.broadcasts.size(); i-- > 0;)
        if (rec.broadcasts[i] == id)
            return rec.payloads[i];
    ADD_FAILURE() << "no broadcast 0x" << std::hex << id;
    return {};
}

std::vector<std::string> MissionTest::LogLines() {
    return TestLogTake(log);
}

// Plays the whole path to a map in order: the play request, the posted travel and connect results,
// then the message with mission and map. Both results carry error 0, and 77 and 99 are the server
// key and value.
void MissionTest::Connect(uint32_t mission, uint32_t map) {
    MissionCliRequestPlay(nullptr);
    Posted(29, MissionTravelResult(0, 77, mission, 99));
    Posted(30, MissionConnectResult(0));
    Recv(MissionMsg(0x198).U(3).U(mission).U(map).U(1).U(0).U(0).Bytes());
}

MissionMsg& MissionMsg::U(uint32_t value) {
    return Blob(&value, 4);
}

MissionMsg& MissionMsg::F(float value) {
    return Blob(&value, 4);
}

// Writes a field of fixed width. The text is cut to units - 1 so a terminator always fits, and the
// rest is zero: "TAG" in 6 units gives 3 characters and 3 zeros, 12 bytes. A width of 0 is not
// allowed, as units - 1 would wrap.
MissionMsg& MissionMsg::S(const std::u16string& text, unsigned units) {
    std::u16string field = text.substr(0, units - 1);
    field.resize(units, u'\0');
    return Blob(field.data(), 2 * units);
}

MissionMsg& MissionMsg::Blob(const void* data, unsigned bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + bytes);
    return *this;
}

// The count is the real data size, while the field after it always takes room bytes, padded with
// zeros, so that later fields keep their offsets.
MissionMsg& MissionMsg::Counted(const std::vector<uint8_t>& data, unsigned room) {
    U(uint32_t(data.size()));
    std::vector<uint8_t> field = data;
    field.resize(room, 0);
    return Blob(field.data(), room);
}

// Pads a short message with zeros to the size the protocol gives for its id, so tests may leave
// off trailing fields. A longer message is not cut.
std::vector<uint8_t> MissionMsg::Bytes() const {
    uint32_t id;
    memcpy(&id, m_bytes.data(), 4);
    std::vector<uint8_t> out = m_bytes;
    const unsigned full = MissionProtoRecvBytes(id);
    if (out.size() < full)
        out.resize(full, 0);
    return out;
}

std::vector<uint8_t> MissionTravelResult(uint32_t result, uint32_t serverKey, uint32_t mission, uint32_t serverValue,
                                         uint8_t serverFill) {
    NetTravelResult r{};
    r.error = result;
    r.kind = serverKey;
    r.a = mission;
    // Fixed marks: 0xbb here and 0x17 in the last address byte, which tells the end of the address
    // from its fill.
    r.b = 0xbb;
    memset(r.address, serverFill, sizeof(r.address));
    r.address[23] = 0x17;
    r.d = serverValue;
    // The result is the struct's raw bytes, so its size and layout follow NetTravelResult itself.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof(r));
}

std::vector<uint8_t> MissionConnectResult(uint32_t result) {
    NetGameConnectResult r{};
    r.error = result;
    // The bytes run from 1 to 24, all different, so a copy at the wrong offset shows up.
    for (unsigned i = 0; i < 24; ++i)
        r.address[i] = uint8_t(i + 1);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof(r));
}

std::vector<uint8_t> MissionWord(uint32_t value) {
    std::vector<uint8_t> out(4);
    memcpy(out.data(), &value, 4);
    return out;
}
