// Map ambient sound: the payload, the two sets' mix and the interned names.
// The sound calls are recorded instead of played.
#include "Engine/Map/Sound/MapSound.h"

#include "Engine/Map/MapTestUtil.h"

#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs the map sound mix against recording callbacks and checks which sounds start and stop, at
// what volume, and which payloads the loader refuses. The fixture installs the callbacks and
// points a global at its own recorder, so its tests start with empty records. A test builds a
// payload, loads it against six one-letter names, updates at a listener position and reads the
// recorder or the set entries. The last test uses the name table alone, without the fixture.
struct Recorder {
    std::vector<std::string> plays;   // names started
    std::vector<std::string> stops;   // names stopped
    // Open handles by id. Only Close removes one, so an empty map after the free means that each
    // handle was closed.
    std::map<uintptr_t, std::string> live;
    std::map<std::string, float> volumes;
    // Starts at 1, since id 0 would make a null handle, which means a failed start.
    uintptr_t next = 1;
    bool refuse = false;
};
Recorder* g_rec;

HSound Play(const char16_t name[], uint32_t) {
    const std::string n = TestNarrow(name);
    // Recorded before the refusal, so a failed attempt counts as a play too.
    g_rec->plays.push_back(n);
    if (g_rec->refuse)
        return nullptr;
    const uintptr_t id = g_rec->next++;
    g_rec->live[id] = n;
    return reinterpret_cast<HSound>(id);
}
void Stop(HSound sound, uint32_t) {
    // Relies on Stop coming before Close: once the id is erased, the lookup would add an empty
    // name.
    g_rec->stops.push_back(g_rec->live[reinterpret_cast<uintptr_t>(sound)]);
}
void Close(HSound sound) {
    g_rec->live.erase(reinterpret_cast<uintptr_t>(sound));
}
void SetVolume(HSound sound, float volume) {
    ASSERT_GE(volume, 0.0f);
    ASSERT_LE(volume, 1.0f);
    // Keyed by name, and the last volume stays here after the sound is closed.
    g_rec->volumes[g_rec->live[reinterpret_cast<uintptr_t>(sound)]] = volume;
}
const MapSoundOps kRecording = {Play, Stop, Close, SetVolume};

class MapSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rec = &m_rec;
        MapSoundSetOps(&kRecording);
    }
    void TearDown() override {
        MapSoundSetOps(nullptr);
        g_rec = nullptr;
    }
    Recorder m_rec;
};

struct Emitter {
    uint16_t s1, s2;
    int32_t x, y;
    uint32_t r1, r2, r3;
};

std::vector<uint8_t> SoundPayload(uint16_t ambient1, uint16_t ambient2, const std::vector<Emitter>& emitters) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, 0x6D736E64);
    TestPutLe32(&out, 2);
    out.insert(out.end(), {0, uint8_t(ambient1), uint8_t(ambient1 >> 8), uint8_t(ambient2), uint8_t(ambient2 >> 8), 1,
                           uint8_t(emitters.size()), uint8_t(emitters.size() >> 8)});
    for (const Emitter& e : emitters) {
        out.insert(out.end(), {uint8_t(e.s1), uint8_t(e.s1 >> 8), uint8_t(e.s2), uint8_t(e.s2 >> 8)});
        TestPutLe32(&out, uint32_t(e.x));
        TestPutLe32(&out, uint32_t(e.y));
        TestPutLe32(&out, e.r1);
        // The payload stores r3 before r2, unlike the order of the fields in Emitter.
        TestPutLe32(&out, e.r3);
        TestPutLe32(&out, e.r2);
    }
    out.push_back(255);
    return out;
}

// Index 0 is "a" and 5 is "f"; 6 is the first index past the list.
const char16_t kNames[] = u"a\0b\0c\0d\0e\0f\0";  // six names, double-zero terminated
constexpr uint16_t NONE = 0xFFFF;

MapSound* Load(const std::vector<uint8_t>& payload) {
    return MapSoundLoad(uint32_t(payload.size()), payload.data(), kNames);
}

TEST_F(MapSoundTest, OuterZoneBlendsSoundOneAndFadesInTheAmbientTwo) {
    MapSound* sound = Load(SoundPayload(NONE, 5, {{0, 1, 0, 0, 100, 300, 500}}));
    ASSERT_TRUE(sound);
    MapSoundUpdate(sound, 400, 0);
    ASSERT_EQ(sound->set1.entries.Count(), 1u);
    // At distance 400 between r1 = 100 and r3 = 500: (250000 - 160000) / (250000 - 10000) = 0.375.
    EXPECT_FLOAT_EQ(sound->set1.entries[0].weight, 0.375f);
    ASSERT_EQ(sound->set2.entries.Count(), 1u);
    EXPECT_EQ(sound->set2.entries[0].key, -1);
    // The ambient sound fades in from r2 = 300 to r3 = 500: (160000 - 90000) / (250000 - 90000) =
    // 0.4375.
    EXPECT_FLOAT_EQ(sound->set2.entries[0].weight, 0.4375f);
    EXPECT_EQ(m_rec.plays, (std::vector<std::string>{"a", "f"}));
    // Weights below 1 in total play at their own weight.
    EXPECT_FLOAT_EQ(m_rec.volumes["a"], 0.375f);
    EXPECT_FLOAT_EQ(m_rec.volumes["f"], 0.4375f);
    // Inside the middle ring the emitter's own second sound takes over.
    MapSoundUpdate(sound, 200, 0);
    // Only the ambient sound stops; "a" is still in range for set 1 and plays on.
    EXPECT_EQ(m_rec.stops, std::vector<std::string>{"f"});
    EXPECT_FLOAT_EQ(m_rec.volumes["b"], 0.625f);  // (90000 - 40000) / (90000 - 10000)
    MapSoundFree(sound);
    EXPECT_TRUE(m_rec.live.empty());
}

TEST_F(MapSoundTest, WeightsAboveOneShareTheVolumeAndLeaveOutTheAmbient) {
    // Two emitters' first sounds at 0.8 and 0.6.
    MapSound* sound = Load(SoundPayload(2, NONE, {{0, NONE, 0, 0, 10, 50, 110}, {1, NONE, 0, 0, 10, 50, 60}}));
    ASSERT_TRUE(sound);
    MapSoundUpdate(sound, 30, 0);  // d = 30: (12100 - 900) / 12000 = 0.9333; (3600 - 900) / 3500 = 0.7714
    const float w0 = (12100.0f - 900) / 12000, w1 = (3600.0f - 900) / 3500;
    // The weights sum to about 1.705, so "a" plays at about 0.547 and "b" at about 0.453.
    EXPECT_FLOAT_EQ(m_rec.volumes["a"], w0 / (w0 + w1));
    EXPECT_FLOAT_EQ(m_rec.volumes["b"], w1 / (w0 + w1));
    EXPECT_EQ(m_rec.volumes.count("c"), 0u);  // no ambient sound 1
    MapSoundFree(sound);
}

TEST_F(MapSoundTest, AFifthSoundIsDroppedInTheSameUpdate) {
    std::vector<Emitter> five;
    // The inner radii run from 100 to 140, and the listener at the centre is inside them all.
    for (uint16_t i = 0; i < 5; ++i)
        five.push_back({i, NONE, 0, 0, uint32_t(100 + 10 * i), 600, 1000});
    MapSound* sound = Load(SoundPayload(NONE, NONE, five));
    ASSERT_TRUE(sound);
    MapSoundUpdate(sound, 0, 0);  // all at weight 1
    EXPECT_EQ(sound->set1.entries.Count(), 4u);
    EXPECT_EQ(m_rec.plays.size(), 4u);
    // A quarter each shows that the dropped sound is left out of the sum; five sharing would give
    // 0.2.
    for (const auto& [name, volume] : m_rec.volumes)
        EXPECT_FLOAT_EQ(volume, 0.25f) << name;
    MapSoundFree(sound);
}

TEST_F(MapSoundTest, ASoundThatCannotStartIsNotTriedAgain) {
    MapSound* sound = Load(SoundPayload(NONE, NONE, {{0, NONE, 0, 0, 100, 200, 300}}));
    ASSERT_TRUE(sound);
    m_rec.refuse = true;
    MapSoundUpdate(sound, 0, 0);
    MapSoundUpdate(sound, 0, 0);
    EXPECT_EQ(m_rec.plays.size(), 1u);
    ASSERT_EQ(sound->set1.entries.Count(), 1u);
    // The failed entry stays in the set, and its mark is what keeps the second update from playing
    // again.
    EXPECT_EQ(sound->set1.entries[0].failed, 1u);
    MapSoundFree(sound);
}

TEST_F(MapSoundTest, EqualInnerAndOuterRadiusPlaysAtZeroOnTheEdge) {
    MapSound* sound = Load(SoundPayload(NONE, NONE, {{0, 1, 0, 0, 100, 100, 100}}));
    ASSERT_TRUE(sound);
    MapSoundUpdate(sound, 100, 0);
    ASSERT_EQ(sound->set1.entries.Count(), 1u);
    // With equal radii the blend's divisor is 0, and on the edge so is its numerator; the weight
    // must come out as 0, not NaN.
    EXPECT_EQ(sound->set1.entries[0].weight, 0.0f);
    EXPECT_EQ(m_rec.volumes["a"], 0.0f);
    MapSoundFree(sound);
}

TEST_F(MapSoundTest, BadRadiiAreSkippedAndBadNamesFail) {
    // The first emitter's middle radius lies past its outer one and the second has an inner radius
    // of 0. Both are dropped without failing the load, and the third is kept.
    MapSound* sound = Load(SoundPayload(NONE, NONE, {{0, NONE, 0, 0, 100, 600, 500}, {0, NONE, 0, 0, 0, 1, 2}, {1, 2, 5, 5, 1, 2, 3}}));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->emitters.Count(), 1u);
    EXPECT_EQ(sound->emitters[0].r3Sq, 9.0f);
    MapSoundFree(sound);
    EXPECT_FALSE(Load(SoundPayload(NONE, NONE, {{7, NONE, 0, 0, 1, 2, 3}})));
    // An ambient index is checked against the list as well: 6 is one past the last name.
    EXPECT_FALSE(Load(SoundPayload(6, NONE, {})));
    std::vector<uint8_t> noEnd = SoundPayload(NONE, NONE, {});
    // Removes the closing tag 255, without which the payload counts as malformed.
    noEnd.pop_back();
    EXPECT_FALSE(Load(noEnd));
    EXPECT_FALSE(MapSoundLoad(uint32_t(noEnd.size()), noEnd.data(), nullptr));
}

TEST_F(MapSoundTest, DisablingASetStopsItsSounds) {
    MapSound* sound = Load(SoundPayload(NONE, 3, {}));
    ASSERT_TRUE(sound);
    MapSoundUpdate(sound, 0, 0);
    EXPECT_EQ(m_rec.plays, std::vector<std::string>{"d"});
    // The first flag is for set 2, which holds the ambient sound "d" here.
    MapSoundEnable(sound, false, true);
    EXPECT_EQ(m_rec.stops, std::vector<std::string>{"d"});
    MapSoundUpdate(sound, 0, 0);
    EXPECT_EQ(m_rec.plays.size(), 1u);
    MapSoundEnable(sound, true, true);
    MapSoundUpdate(sound, 0, 0);
    EXPECT_EQ(m_rec.plays.size(), 2u);
    MapSoundFree(sound);
}

TEST(MapSoundNames, InternedNamesAreSharedWithoutRegardToCase) {
    // The table is shared by the whole process, so counts are compared with the value at the
    // start, not with 0.
    const unsigned before = MapSoundInternedCount();
    const char16_t* a = MapSoundIntern(u"Harbour.wav");
    const char16_t* b = MapSoundIntern(u"HARBOUR.WAV");
    EXPECT_EQ(a, b);
    EXPECT_EQ(MapSoundInternedCount(), before + 1);
    MapSoundRelease(a);
    EXPECT_EQ(MapSoundInternedCount(), before + 1);
    MapSoundRelease(b);
    EXPECT_EQ(MapSoundInternedCount(), before);
}

}  // namespace
