// Sequences: the cross-fade rule, loops and holds, the loop seam, callers'
// blends, fallbacks and the sound events on a looping time line.
#include "Engine/Model/MdlInstInt.h"

#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

class MdlSeqTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        m_path = Store("inst_arm");
        m_model = ModelCreateSimple(m_path.c_str(), {0, 0, 0});
        ASSERT_EQ(ModelIsReady(m_model), 1);
        m = MdlLookup(m_model);
    }
    void TearDown() override {
        ModelClose(m_model);
        MdlInstTest::TearDown();
    }
    std::u16string m_path;
    HModel m_model = nullptr;
    ModelInstance* m = nullptr;
};

// Sequences of the arm, by index: 0 = id 100 (0 to 1 s, looping), 1 = id
// 200 (1 to 1.5 s), 2 = id 300 (1.5 to 2 s).
TEST_F(MdlSeqTest, ANewSequenceEarlyInAFadeKeepsItALaterOneStartsANewFade) {
    ModelPlaySequence(m_model, 1, 0);
    EXPECT_EQ(ModelGetBlendTime(m_model), 20000);
    EXPECT_EQ(m->secondary.seq, 0);
    Update(m_model, 0.05f);  // weight 1 - 5000 / 20000 = 0.75
    EXPECT_EQ(ModelGetBlendElapsed(m_model), 5000);
    ModelPlaySequence(m_model, 2, 0);
    EXPECT_EQ(ModelGetPrimarySequence(m_model), 2);
    EXPECT_EQ(m->secondary.seq, 0);  // the running fade goes on
    EXPECT_EQ(ModelGetBlendElapsed(m_model), 5000);
    Update(m_model, 0.1f);  // weight 0.25
    ModelPlaySequence(m_model, 0, 0);
    EXPECT_EQ(m->secondary.seq, 2);  // a new 0.2 s fade from the current pose
    EXPECT_EQ(ModelGetBlendElapsed(m_model), 0);
    EXPECT_EQ(ModelGetBlendTime(m_model), 20000);
    // Without a fade, and keeping the time of the sequence already playing.
    ModelPlaySequence(m_model, 1, MDL_PLAY_NO_FADE);
    EXPECT_EQ(ModelGetBlendTime(m_model), 0);
    m->primary.time = 123456;
    ModelPlaySequence(m_model, 1, MDL_PLAY_KEEP_TIME | MDL_PLAY_NO_FADE);
    EXPECT_EQ(ModelGetPrimaryTime(m_model), 123456);
    ModelPlaySequence(m_model, 1, MDL_PLAY_FROM_END | MDL_PLAY_NO_FADE);
    EXPECT_EQ(ModelGetPrimaryTime(m_model), 150000);
}

TEST_F(MdlSeqTest, LoopsWrapBothWaysAndHoldsStop) {
    struct Case {
        int32_t seq, from, dt;
        uint32_t flags;
        int32_t to;
        bool moved;
    };
    const Case kCases[] = {
        {0, 90000, 250000, 0, 40000, true},       // wraps with the remainder
        {0, 10000, -30000, 0, 80000, true},       // before the loop start: from the end
        {0, 90000, 10000, 0, 100000, true},       // exactly the end stays the end
        {0, 90000, 50000, MDL_PLAY_HOLD, 100000, true},
        {0, 100000, 5000, MDL_PLAY_HOLD, 100000, false},  // held at the end
        {0, 5000, 5000, MDL_PLAY_FROZEN, 5000, true},
    };
    for (const Case& c : kCases) {
        m->primary = {c.flags, c.from, c.seq};
        m->blendTime = 0;
        m->flags &= ~MODEL_FLAG_DIRTY;
        MdlAdvanceSequences(m, c.dt);
        EXPECT_EQ(m->primary.time, c.to) << c.from << " + " << c.dt;
        EXPECT_EQ((m->flags & MODEL_FLAG_DIRTY) != 0, c.moved) << c.from << " + " << c.dt;
    }
}

TEST_F(MdlSeqTest, LoopSeamAveragesTheFirstAndLastFrames) {
    m->primary = {0, 100000, 1};  // 0.5 s, loop offset 0
    m->blendTime = 0;
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 0), 0.5f);
    EXPECT_EQ(m->secondary.time, 150000);
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 5000), 0.25f);
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 20000), 0.0f);  // mid-sequence
    m->primary.time = 145000;
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 0), 0.25f);
    EXPECT_EQ(m->secondary.time, 100000);
    // A sequence of exactly 0.2 s gets no seam blend.
    m->m_skel->m_sequences[1].end = 120000;
    m->primary.time = 100000;
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 0), 0.0f);
    m->m_skel->m_sequences[1].end = 150000;
}

TEST_F(MdlSeqTest, CallersBlendRampsAndIgnoresASecondRequest) {
    ModelPlaySequence(m_model, 0, MDL_PLAY_NO_FADE);
    ModelPlaySequenceBlend(m_model, 1, 0.1f, 0.4f, 0.1f, 0.1f, 0.5f);
    EXPECT_TRUE(m->flags & MODEL_FLAG_BLENDING);
    EXPECT_EQ(m->secondary.time, 110000);
    ModelPlaySequenceBlend(m_model, 2, 0, 0.4f, 0, 0, 1);  // ignored
    EXPECT_EQ(m->secondary.seq, 1);
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 5000), 0.25f);  // half way up the ramp, ratio 0.5
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 15000), 0.5f);
    EXPECT_FLOAT_EQ(MdlAdvanceSequences(m, 15000), 0.25f);  // half way down
    MdlAdvanceSequences(m, 5000);                           // elapsed reaches the blend time: over
    EXPECT_FALSE(m->flags & MODEL_FLAG_BLENDING);
    EXPECT_DEATH(ModelPlaySequenceBlend(m_model, 1, 0, 0.1f, 0.1f, 0.1f, 1), "rampInTime\\+rampOutTime<=blendTime");
}

TEST_F(MdlSeqTest, UnknownIdsPlayTheFallbackOrTheFirst) {
    const uint32_t pairs[][2] = {{999, 300}, {998, 0xffffffffu}};
    ModelSetSequenceFallbacks(2, pairs);
    EXPECT_DEATH(ModelSetSequenceFallbacks(2, pairs), "!s_fallback");
    struct Case {
        uint32_t id;
        int32_t index;
    };
    for (const Case& c : {Case{200, 1}, Case{999, 2}, Case{998, 0}, Case{12345, 0}}) {
        ModelPlaySequenceById(m_model, c.id, MDL_PLAY_NO_FADE);
        EXPECT_EQ(ModelGetPrimarySequence(m_model), c.index) << c.id;
    }
    ModelSequenceInfo info;
    ModelGetSequenceInfo(m_model, 7, &info);
    EXPECT_TRUE(Logged("Attempt to query invalid sequence 7"));
    EXPECT_EQ(info.id, 100u);
    EXPECT_FLOAT_EQ(info.duration, 1.0f);
    uint32_t count, first;
    ModelGetSequenceRange(m_model, 300, &count, &first);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(first, 2u);
}

TEST_F(MdlSeqTest, SoundEventsFireOncePerLoop) {
    ModelPlaySequence(m_model, 0, MDL_PLAY_NO_FADE);
    for (int frame = 0; frame < 180; ++frame)  // 3 s at 60 frames a second
        Update(m_model, 1.0f / 60);
    std::vector<MdlSoundRecord> events;
    for (const MdlSoundRecord& r : MdlTestSounds().played)
        if (r.flags != MDL_SOUND_AMBIENT)
            events.push_back(r);
    ASSERT_EQ(events.size(), 3u);
    for (const MdlSoundRecord& r : events) {
        EXPECT_EQ(r.path, MdlTestIdPath(0x100520));
        EXPECT_EQ(r.flags, MDL_SOUND_EVENT);
    }
    // A step that crosses the loop point fires the event past it once.
    m->primary.time = 90000;
    MdlTestSounds().played.clear();
    Update(m_model, 0.4f);
    EXPECT_EQ(MdlTestSounds().played.size(), 1u);
    EXPECT_EQ(ModelGetPrimaryTime(m_model), 30000);
}

TEST_F(MdlSeqTest, AHeldSequenceFiresItsLastEventsOnce) {
    ModelPlaySequence(m_model, 0, MDL_PLAY_HOLD | MDL_PLAY_NO_FADE);
    m->primary.time = 10000;
    Update(m_model, 2.0f);
    Update(m_model, 2.0f);
    EXPECT_EQ(MdlTestSounds().played.size(), 2u);  // the ambient sound and the event
    EXPECT_EQ(ModelGetPrimaryTime(m_model), 100000);
}

TEST_F(MdlSeqTest, AmbientSoundsPlayForTheInstancesLifeAndFollowIt) {
    // The fixture's instance started its ambient sound when it was built.
    ASSERT_EQ(MdlTestSounds().played.size(), 1u);
    const MdlSoundRecord ambient = MdlTestSounds().played[0];
    EXPECT_EQ(ambient.flags, MDL_SOUND_AMBIENT);
    EXPECT_EQ(ambient.path, MdlTestIdPath(0x100521));
    EXPECT_FLOAT_EQ(ambient.volume, 0.8f);
    ModelSetSoundValue(m_model, 5, 9);
    EXPECT_EQ(MdlTestSounds().values.back(), (std::pair<uint32_t, uint32_t>(5, 9)));
    ModelSetPositionOnly(m_model, {100, 0, 0});
    Update(m_model, 0.01f);
    EXPECT_GE(MdlTestSounds().moved, 1u);
    // A sound that stopped playing is let go.
    MdlTestSounds().playing = false;
    Update(m_model, 0.01f);
    EXPECT_TRUE(m->ambientSounds.empty());
    EXPECT_GE(MdlTestSounds().closed, 1u);
}

TEST_F(MdlSeqTest, NoSoundsFlagSilencesTheInstance) {
    MdlTestSounds().played.clear();  // the fixture's own ambient sound
    HModel quiet = ModelCreate(m_path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    for (int frame = 0; frame < 90; ++frame)
        Update(quiet, 1.0f / 30);
    EXPECT_TRUE(MdlTestSounds().played.empty());
    ModelClose(quiet);
}

}  // namespace
