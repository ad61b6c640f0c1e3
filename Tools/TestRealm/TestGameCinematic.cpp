// The test realm's cinematic messages.
#include "Tools/TestRealm/TestGameCinematic.h"

#include <algorithm>
#include <cstring>

#include "Tools/TestRealm/TestGameScene.h"

namespace {

// Builds the messages of one cinematic as a list whose order is the order of sending. The script
// bytes pass through Chunk, which frames them in messages of one fixed size, and the other
// messages are built field by field around them. The bad modes change single steps of the same
// sequence, and the skip messages can also be built alone while a cinematic runs.
constexpr uint32_t SKIP_TO_END = 0xfd;
constexpr uint32_t SKIP_COUNT = 0xfe;
constexpr uint32_t PLAY_TRACK = 0xff;
constexpr uint32_t ADD_ACTOR = 0x101;
constexpr uint32_t START = 0x102;
constexpr uint32_t SCRIPT = 0x103;
constexpr uint32_t REQUEST_END = 0x104;
constexpr unsigned CHUNK = 1024;
constexpr unsigned NAME_UNITS = 80;  // the coded name's field, terminator included

// 0x103: the id, the count, then the chunk's room.
std::vector<uint8_t> Chunk(const uint8_t* bytes, uint32_t count) {
    // Always 1032 bytes, with the room after count left zero; count must not exceed CHUNK.
    std::vector<uint8_t> msg(8 + CHUNK, 0);
    const uint32_t head[2] = {SCRIPT, count};
    memcpy(msg.data(), head, 8);
    // The closing chunk passes a null pointer, which memcpy must not get even for zero bytes.
    if (count)
        memcpy(msg.data() + 8, bytes, count);
    return msg;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestGameCinematicScript(const std::vector<uint8_t>& script,
                                                          const std::vector<TestCineActor>& actors,
                                                          TestCineBad bad, uint32_t skipVotes,
                                                          uint32_t skipPlayers) {
    std::vector<std::vector<uint8_t>> s;
    if (bad == TEST_CINE_BAD_TRACK) {
        s.push_back(TestGameMsg(PLAY_TRACK).U(1).Bytes());
        s.push_back(TestGameMsg(START).Bytes());
    }
    // The empty check keeps size() - 1 from wrapping round to a huge size.
    const size_t size = bad == TEST_CINE_BAD_CUT && !script.empty() ? script.size() - 1 : script.size();
    // A script of 2500 bytes goes out as 1024, 1024 and 452.
    for (size_t at = 0; at < size; at += CHUNK)
        s.push_back(Chunk(script.data() + at, uint32_t(std::min<size_t>(CHUNK, size - at))));
    // Sent even after a full last chunk or for an empty script, since only a count of 0 marks the
    // end.
    s.push_back(Chunk(nullptr, 0));
    for (const TestCineActor& a : actors) {
        // A plain name instead of a coded string: the client must not show it.
        TestGameMsg m(ADD_ACTOR);
        // The \x01 escape stops at G, which is no hex digit, so the bad name is the unit 1
        // followed by "Guide".
        s.push_back(m.U(a.token).U(a.agentId).S(bad == TEST_CINE_BAD_NAME ? u"\x01Guide" : a.name, NAME_UNITS).Bytes());
    }
    s.push_back(TestGameMsg(START).Bytes());
    s.push_back(TestGameCinematicSkipCount(skipVotes, skipPlayers));
    s.push_back(TestGameMsg(PLAY_TRACK).U(1).Bytes());
    if (bad == TEST_CINE_BAD_TRACK)
        s.push_back(TestGameMsg(PLAY_TRACK).U(250).Bytes());
    s.push_back(TestGameMsg(REQUEST_END).Bytes());
    return s;
}

std::vector<uint8_t> TestGameCinematicSkipCount(uint32_t votes, uint32_t players) {
    return TestGameMsg(SKIP_COUNT).U(votes).U(players).Bytes();
}

std::vector<uint8_t> TestGameCinematicSkipToEnd() {
    return TestGameMsg(SKIP_TO_END).Bytes();
}
