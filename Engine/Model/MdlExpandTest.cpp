// Model expansion of the fixtures: streams written, determinism, reduced
// levels, animation files merged (or refused), failures reported.
#include "Engine/Model/MdlExpand.h"

#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstdio>

namespace {

// Runs model expansion on stored fixtures and checks the result by reading the written streams
// back and picking fields out at fixed byte offsets. StoreAndExpand stores a fixture, expands it
// and collects the log. Logged searches what TakeLog has gathered so far, so a message can be
// checked only after a TakeLog that follows the expansion. Fixtures that merge other files need
// those stored first. The digest test derives from the same fixture class but compares checksums
// of whole streams, and the damage tests feed bytes straight to ModelFileExpand.
class MdlExpandTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // archive that was not made.
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    void TearDown() override { LogQueueDestroy(m_log); }
    bool Logged(const std::string& text) {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    void TakeLog() {
        // Lines are appended, so the messages of several expansions pile up in m_lines until a
        // test clears them.
        const auto lines = TestLogTake(m_log);
        m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    }
    uint32_t StoreAndExpand(const std::string& name, int expected = 1) {
        const ContentModel model = TestModelFixture(name);
        TestModelStore(model);
        // This check is not fatal: on a mismatch the id is still returned and the test goes on to
        // its own checks.
        EXPECT_EQ(TestModelExpand(model.fileId), expected) << name;
        TakeLog();
        return model.fileId;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the log
    // queue.
    TestDefaultArchive m_archive{"hm-mdlexpand"};
    LogQueue* m_log = nullptr;
    std::vector<std::string> m_lines;
};

TEST_F(MdlExpandTest, BoxExpandsToStreamsTwoAndElevenTheSameTwice) {
    const uint32_t id = StoreAndExpand("box");
    const std::vector<uint8_t> expanded = TestModelStream(id, MODEL_STREAM_EXPANDED);
    const std::vector<uint8_t> side = TestModelStream(id, MODEL_STREAM_SIDE);
    ASSERT_FALSE(expanded.empty());
    ASSERT_FALSE(side.empty());
    const std::vector<uint8_t> geometry = TestModelChunk(expanded, MODEL_CHUNK_GEOMETRY);
    // Must stop the test when short, since the reads below use fixed offsets into the header.
    ASSERT_GE(geometry.size(), MODEL_GEOMETRY_HEADER_BYTES);
    EXPECT_EQ(ByteGetLe32(&geometry[68]), 1u);   // geosets
    EXPECT_EQ(ByteGetLe16(&geometry[76]), 1u);   // collision geosets
    // The geoset starts at byte 84 + 8 + 9 = 101. That holds only while the fixture has a single
    // 8-byte material record and a single 9-byte shader record in front of it.
    const uint8_t* geoset = &geometry[MODEL_GEOMETRY_HEADER_BYTES + 8 + 9];  // after material and shader
    EXPECT_EQ(ByteGetLe32(geoset + 4), 36u);     // indices
    EXPECT_EQ(ByteGetLe32(geoset + 8), 36u);     // no reduction asked for
    EXPECT_EQ(ByteGetLe32(geoset + 16), 24u);    // vertices
    EXPECT_EQ(ByteGetLe32(geoset + 20), 0x15u);  // position, normal, one texture set
    EXPECT_FALSE(TestModelChunk(expanded, MODEL_CHUNK_SKELETON).empty());
    EXPECT_FALSE(TestModelChunk(expanded, MODEL_CHUNK_TEXTURE_NAMES).empty());
    EXPECT_EQ(TestModelChunk(side, MODEL_CHUNK_CLASS_FLAGS).size(), 12u);
    // One cylinder record of 16 bytes after 8 leading bytes.
    EXPECT_EQ(TestModelChunk(side, MODEL_CHUNK_BOUNDING_CYLINDERS).size(), 8u + 16u);

    // Expanding again over streams that already exist must reproduce them byte for byte; stray
    // padding or state kept from the first run would show here.
    ASSERT_EQ(TestModelExpand(id), 1);
    EXPECT_EQ(TestModelStream(id, MODEL_STREAM_EXPANDED), expanded);
    EXPECT_EQ(TestModelStream(id, MODEL_STREAM_SIDE), side);
}

TEST_F(MdlExpandTest, ArmMergesTheMatchingAnimationFileOnly) {
    // The three animation files go in before the arm, because its expansion reads them. By the log
    // checks m_lines holds the messages of all four expansions.
    StoreAndExpand("arm_wave");
    StoreAndExpand("arm_other");
    StoreAndExpand("arm_self");
    const uint32_t id = StoreAndExpand("arm");
    EXPECT_TRUE(Logged("MdlBloat: Model signatures differ"));
    // File-id paths are logged as their ids, not as the path's raw characters.
    EXPECT_TRUE(Logged("failed to combine skeleton 0x100403"));
    EXPECT_TRUE(Logged("animation file 0x100404 names itself or an earlier one"));
    EXPECT_TRUE(Logged("Sound effect missing sequence 300:0"));

    const std::vector<uint8_t> expanded = TestModelStream(id, MODEL_STREAM_EXPANDED);
    const std::vector<uint8_t> skeleton = TestModelChunk(expanded, MODEL_CHUNK_SKELETON);
    MdlSkelSections s;
    // A nonzero result ends the test, since everything below reads through the pointers in s.
    ASSERT_EQ(MdlSkeletonWalk(skeleton.data(), uint32_t(skeleton.size()), false, &s), 0u);
    // 100 and 200 of the arm, 150 of the wave, 500 of the self-naming file
    // (merged once); the wave's 200 loses to the arm's.
    ASSERT_EQ(s.sequenceCount, 4u);
    // A record is 23 bytes: the skeleton index, then the id from byte 1. The merged list is in id
    // order, so the wave's 150 (skeleton 1) lands between the arm's 100 and 200 (skeleton 0).
    const uint32_t ids[4] = {100, 150, 200, 500};
    const uint8_t skels[4] = {0, 1, 0, 2};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ByteGetLe32(s.sequences + 23 * i + 1), ids[i]);
        EXPECT_EQ(s.sequences[23 * i], skels[i]);
    }
    // Marks: the arm's two for sequence 100, then the wave's one for 150.
    ASSERT_EQ(s.markCount, 3u);
    // Bytes 13 and 14 of a record are the first mark and the one past the last. Sequence 100 thus
    // owns marks 0 and 1, and sequence 150, one record further on, owns mark 2.
    EXPECT_EQ(s.sequences[13], 0);
    EXPECT_EQ(s.sequences[14], 2);
    EXPECT_EQ(s.sequences[23 + 13], 2);
    EXPECT_EQ(s.sequences[23 + 14], 3);
    // Times are 4 bytes each, so offset 8 is the third mark, the one that came from the wave.
    EXPECT_EQ(ByteGetLe32(s.markTimes + 8), 5000u);
    // Two sound events kept, in time order, on sequence index 0.
    ASSERT_EQ(s.soundCount, 2u);
    EXPECT_EQ(ByteGetLe32(s.soundIndices), 0u);
    EXPECT_EQ(ByteGetLe32(s.soundRecords), 10000u);
    // Sound records are 18 bytes and begin with the time, so this is the second event.
    EXPECT_EQ(ByteGetLe32(s.soundRecords + 18), 20000u);
    // Rotation keys come out as unit quaternions in one hemisphere.
    ASSERT_EQ(s.transformCount, 2u);
    const uint8_t* block = s.keyBlocks[1];
    const uint16_t p = ByteGetLe16(block), r = ByteGetLe16(block + 2);
    ASSERT_EQ(r, 3u);
    // After a 6-byte head come p keys of 16 bytes, then r values of 4 bytes, then the r
    // quaternions of 16 bytes. With r = 3 the quaternions start at 6 + 16p + 12.
    const uint8_t* rot = block + 6 + p * 16 + r * 4;
    // Starting from the identity holds the first key to the rule as well: its dot product is just
    // q[3], which must not be negative.
    float previous[4] = {0, 0, 0, 1};
    for (uint32_t k = 0; k < r; ++k) {
        float q[4], dot = 0, len = 0;
        for (int c = 0; c < 4; ++c) {
            q[c] = MdlF32(rot + 16 * k + 4 * c);
            dot += q[c] * previous[c];
            len += q[c] * q[c];
            previous[c] = q[c];
        }
        EXPECT_NEAR(len, 1.0f, 1e-4f);
        EXPECT_GE(dot, 0.0f);
    }
    const std::vector<uint8_t> names = TestModelChunk(expanded, MODEL_CHUNK_ANIM_FILE_NAMES);
    ASSERT_GE(names.size(), 4u);
    // The count matches the two merged files, skeletons 1 and 2 above; the refused file adds no
    // name.
    EXPECT_EQ(ByteGetLe32(names.data()), 2u);

    // The reduced levels: fewer indices than the full list, none written
    // when they save less than a tenth.
    const std::vector<uint8_t> geometry = TestModelChunk(expanded, MODEL_CHUNK_GEOMETRY);
    const uint8_t* geoset = &geometry[MODEL_GEOMETRY_HEADER_BYTES + 8 + 9];
    const uint32_t full = ByteGetLe32(geoset + 4), lod1 = ByteGetLe32(geoset + 8), lod2 = ByteGetLe32(geoset + 12);
    // 24 * 4 * 6 is 576 indices, so the bound two lines down is 518.4 and level 2 may keep at most
    // 516 in whole triangles. Level 1 may still equal the full count, so it is only compared with
    // level 2.
    EXPECT_EQ(full, 24u * 4 * 6);
    EXPECT_LE(lod2, lod1);
    EXPECT_LT(double(lod2), 0.9 * full);
    EXPECT_EQ(ByteGetLe32(geoset + 20), 0x17u);  // the group component forced

    ASSERT_EQ(TestModelExpand(id), 1);
    EXPECT_EQ(TestModelStream(id, MODEL_STREAM_EXPANDED), expanded);
}

TEST_F(MdlExpandTest, PictureModelWritesStreamsOneAndTwelveOnlyWhenPresent) {
    const uint32_t id = StoreAndExpand("picture");
    const std::vector<uint8_t> picture = TestModelStream(id, MODEL_STREAM_UI_IMPOSTOR);
    ASSERT_GE(picture.size(), 16u);
    EXPECT_EQ(ByteGetLe32(&picture[12]), 16u);
    // The fixture carries no pictureExtra, so stream 12 stays empty; the second half of the test
    // sets it and expects its bytes back.
    EXPECT_TRUE(TestModelStream(id, MODEL_STREAM_UI_IMPOSTOR_EXTRA).empty());

    // The two-call form: the first call leaves the state for the pictures.
    ContentModel model = TestModelFixture("picture");
    // A new id keeps the two halves apart. Under the first one, stream 1 would already hold a
    // picture and the check that it is still empty after one call would fail.
    model.fileId = 0x100499;
    model.pictureExtra = {1, 2, 3};
    TestModelStore(model);
    const std::vector<uint8_t> compact = TestModelStream(model.fileId, 0);
    MdlExpandState* state = nullptr;
    // state goes in null and comes back set once stream 2 is written. The second call takes the
    // same pointer and bytes, writes the pictures and sets state back to null.
    ASSERT_EQ(ModelFileExpand(model.fileId, uint32_t(compact.size()), compact.data(), &state), 1);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(TestModelStream(model.fileId, MODEL_STREAM_EXPANDED).empty());
    EXPECT_TRUE(TestModelStream(model.fileId, MODEL_STREAM_UI_IMPOSTOR).empty());
    ASSERT_EQ(ModelFileExpand(model.fileId, uint32_t(compact.size()), compact.data(), &state), 1);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(TestModelStream(model.fileId, MODEL_STREAM_UI_IMPOSTOR_EXTRA), (std::vector<uint8_t>{1, 2, 3}));

    // A type-2 job frees its state in the first call.
    const uint32_t box = TestModelFixture("box").fileId;
    TestModelStore(TestModelFixture("box"));
    const std::vector<uint8_t> boxBytes = TestModelStream(box, 0);
    // state is null again after the second call above, so this starts a new job instead of
    // continuing the old one.
    ASSERT_EQ(ModelFileExpand(box, uint32_t(boxBytes.size()), boxBytes.data(), &state), 1);
    EXPECT_EQ(state, nullptr);
}

TEST_F(MdlExpandTest, CollisionGeosetsOfBothKindsAndPathPointsAreCopied) {
    const uint32_t id = StoreAndExpand("collision");
    const std::vector<uint8_t> geometry = TestModelChunk(TestModelStream(id, 2), MODEL_CHUNK_GEOMETRY);
    ASSERT_GE(geometry.size(), MODEL_GEOMETRY_HEADER_BYTES);
    // The two kinds of collision geoset are counted separately, in the 16-bit words at 76 and 78.
    EXPECT_EQ(ByteGetLe16(&geometry[76]), 1u);
    EXPECT_EQ(ByteGetLe16(&geometry[78]), 1u);
    const std::vector<uint8_t> points = TestModelChunk(TestModelStream(id, 11), MODEL_CHUNK_PATH_POINTS);
    // Two path points of 16 bytes after 8 leading bytes.
    ASSERT_EQ(points.size(), 8u + 32u);
    // Byte 1 of the second point: 8 leading bytes, one whole record of 16, then 1. A copy with the
    // wrong record size would miss it.
    EXPECT_EQ(points[16 + 8 + 1], 2);
}

TEST_F(MdlExpandTest, MalformedChunksFailAloneAndAreReported) {
    struct Case {
        const char* what;
        void (*spoil)(ContentModel*);
        uint32_t chunk;
    };
    // Each case breaks one rule of an otherwise good box: 5 lights where 4 are allowed, index 999
    // or seam vertex 99 with only 24 vertices, 35 indices that do not divide by 3, depth 256 where
    // 255 is the most. chunk is the compact id that the log must name, 3000 for geometry and 3001
    // for the skeleton.
    const Case kCases[] = {
        {"five lights", [](ContentModel* m) { m->geometry.lights.resize(5); }, 3000},
        {"index past the vertices", [](ContentModel* m) { m->geometry.geosets[0].indices[4] = 999; }, 3000},
        {"partial triangle", [](ContentModel* m) { m->geometry.geosets[0].indices.pop_back(); }, 3000},
        {"seam past the vertices", [](ContentModel* m) { m->geometry.geosets[0].seams.push_back({99, 1, 1}); },
         3000},
        {"matrix stack deeper than 255", [](ContentModel* m) { m->skeleton.depth = 256; }, 3001},
    };
    for (const Case& c : kCases) {
        ContentModel model = TestModelFixture("box");
        c.spoil(&model);
        std::vector<uint8_t> bytes;
        std::string error;
        // The writer has to accept the spoiled model, or the expansion would never get to see it.
        ASSERT_TRUE(ContentModelWrite(model, &bytes, &error)) << c.what << ": " << error;
        TestModelWriteStream(model.fileId, 0, bytes);
        EXPECT_EQ(TestModelExpand(model.fileId), 0) << c.what;
        TakeLog();
        EXPECT_TRUE(Logged("Model Decomp failed on '0x100400' chunk " + std::to_string(c.chunk))) << c.what;
        EXPECT_TRUE(Logged("checksum ")) << c.what;
        // Four of the five cases name chunk 3000, so a line left over from one case would satisfy
        // the check of the next.
        m_lines.clear();
        // The other chunks are still written.
        const std::vector<uint8_t> expanded = TestModelStream(model.fileId, MODEL_STREAM_EXPANDED);
        EXPECT_FALSE(TestModelChunk(expanded, MODEL_CHUNK_TEXTURE_NAMES).empty()) << c.what;
    }
}

TEST_F(MdlExpandTest, TruncatedAndFlippedFilesNeverCrash) {
    const std::vector<uint8_t> good = TestModelBytes(TestModelFixture("arm"));
    // Starts with an empty file. The odd step moves the cut through all positions within a 4-byte
    // word: 0, 7, 14 and 21 leave remainders 0, 3, 2 and 1.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + cut);
        ModelFileExpand(0x100401, uint32_t(bytes.size()), bytes.data(), nullptr);
    }
    // Bytes 0 to 4 stay as they are. From there every third byte is changed in turn, each in a
    // fresh copy, so that only one byte is wrong at a time.
    for (size_t at = 5; at < good.size(); at += 3) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0xA5;
        ModelFileExpand(0x100401, uint32_t(bytes.size()), bytes.data(), nullptr);
    }
    TakeLog();
}

}  // namespace

namespace {

// The expanded bytes of every fixture are recorded here: expansion must give
// them on every build (optimised or not, with or without sanitizers), since
// downloads expanded on one machine and rebloats on another must agree.
class MdlExpandDigestTest : public MdlExpandTest {};

TEST_F(MdlExpandDigestTest, FixturesExpandToTheirRecordedBytes) {
    struct Case {
        const char* name;
        uint32_t expanded, side;
    };
    // The order matters: the arm comes after the three animation files, so its digest covers the
    // merged result. An intended change to the expanded bytes means recording these values anew.
    const Case kCases[] = {
        {"arm_wave", 0xe63b29b3, 0xad1b8c91}, {"arm_other", 0x412a0d6a, 0xad1b8c91},
        {"arm_self", 0xd0aef5d2, 0xad1b8c91}, {"arm", 0x1ab47979, 0xac906cfb},
        {"box", 0x448ae5d1, 0x476099e0},      {"picture", 0xed25893d, 0xad1b8c91},
        {"collision", 0xdaaad278, 0x81b04876}, {"cloth", 0x45b99316, 0xad1b8c91},
    };
    for (const Case& c : kCases) {
        const uint32_t id = StoreAndExpand(c.name);
        const std::vector<uint8_t> expanded = TestModelStream(id, MODEL_STREAM_EXPANDED);
        const std::vector<uint8_t> side = TestModelStream(id, MODEL_STREAM_SIDE);
        const uint32_t e = CrcCalc(0, expanded.data(), uint32_t(expanded.size()));
        const uint32_t s = CrcCalc(0, side.data(), uint32_t(side.size()));
        EXPECT_EQ(e, c.expanded) << c.name;
        EXPECT_EQ(s, c.side) << c.name;
    }
}

}  // namespace

namespace {

// Damaged files the fuzz targets found, kept as they were found: each must
// expand (or fail) without harm.
TEST_F(MdlExpandTest, FilesFoundByFuzzingExpandWithoutHarm) {
    // Without HM_TEST_DATA the path is relative to the working directory, which must then be the
    // one that contains Tools.
    const char* root = getenv("HM_TEST_DATA");
    for (const char* name : {"weld-onto-itself.mdl"}) {
        std::ifstream file(std::string(root ? root : ".") + "/Tools/TestData/Models/" + name, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that could not be opened also reads as empty, so a missing sample fails here
        // instead of passing untested.
        ASSERT_FALSE(bytes.empty()) << name;
        ModelFileExpand(0x100777, uint32_t(bytes.size()), bytes.data(), nullptr);
        TakeLog();
    }
}

}  // namespace
