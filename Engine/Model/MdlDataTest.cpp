// Loading model files into shared records: fixtures with their counts and
// flags, damaged data giving its load error and an empty record, rebloating,
// animation files, the idle list.
#include "Engine/Model/MdlData.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test stores fixture models or hand-written streams in a temporary archive and then loads
// them by path, or passes one expanded chunk straight to its parser. A stored model holds only the
// source, so stream 2 comes from TestModelExpand, from TestModelWriteStream, or from the load
// itself. Damage tests take a good expanded chunk, spoil a few bytes and compare the returned
// error number. The record cache outlives a single test, so the fixture empties it in TearDown.
std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

// A container of the given chunks.
std::vector<uint8_t> Container(uint32_t type, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks) {
    // Each chunk is unlocked before the next one is locked, and the riff is saved only when none
    // is locked. An empty payload skips Add, because data() of an empty vector may be null.
    HRiff riff = RiffCreate(type);
    for (const auto& c : chunks) {
        TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, c.first);
        if (!c.second.empty())
            chunk->Add(c.second.data(), unsigned(c.second.size()));
        RiffUnlockChunkWrite(riff, c.first);
    }
    TArray<uint8_t> out;
    RiffSave(riff, &out);
    RiffClose(riff);
    return std::vector<uint8_t>(out.Ptr(), out.Ptr() + out.Count());
}

// Tests derive from this for an archive and a log queue of their own. Googletest builds a new
// fixture object per test, and TearDown runs before its members are destroyed, so the records go
// while the archive still exists.
class MdlDataTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        // The same file ids recur across tests (the box is 0x100400), so a record left in the
        // cache would be returned to a later test in place of its own file.
        ModelDataShutdown();
        LogQueueDestroy(m_log);
    }
    bool Logged(const std::string& text) {
        for (const std::string& line : TestLogTake(m_log))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Writes the model without expanding it; a test that needs stream 2 beforehand must call
    // TestModelExpand with the returned id.
    uint32_t Store(const std::string& name) {
        const ContentModel model = TestModelFixture(name);
        TestModelStore(model);
        return model.fileId;
    }
    // The expanded box geometry chunk, for damaging.
    std::vector<uint8_t> BoxGeometry() {
        const uint32_t id = Store("box");
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a vector.
        EXPECT_EQ(TestModelExpand(id), 1);
        return TestModelChunk(TestModelStream(id, MODEL_STREAM_EXPANDED), MODEL_CHUNK_GEOMETRY);
    }

    TestDefaultArchive m_archive{"hm-mdldata"};
    LogQueue* m_log = nullptr;
};

TEST_F(MdlDataTest, BoxLoadsOnceWithItsCountsExpandingOnDemand) {
    const std::u16string path = IdPath(Store("box"));
    ModelGeometry* g = nullptr;
    ModelSkeleton* s = nullptr;
    // The run counter is not reset between tests, so only the difference from this starting value
    // is meaningful.
    const uint32_t runs = MdlExpandGetRunCount();
    ModelDataLoad(path.c_str(), &g, &s, nullptr);
    EXPECT_EQ(MdlExpandGetRunCount(), runs + 1);  // stream 2 was missing
    ASSERT_TRUE(g && s);
    EXPECT_EQ(g->m_error, 0u);
    EXPECT_EQ(g->m_geoCount, 1u);
    EXPECT_EQ(g->m_geoHdrs[0].indexCount, 36u);
    EXPECT_EQ(g->m_geoHdrs[0].vertexFormat, 0x105u);
    EXPECT_EQ(g->m_collisionCount, 1u);
    ASSERT_TRUE(g->m_collisionGeosets);
    ASSERT_EQ(g->m_collisionGeosets->handles.size(), 1u);
    EXPECT_EQ(IGrGeosetGetIndexCount(GrGeosetLookup(g->m_collisionGeosets->handles[0])), 36u);
    EXPECT_EQ(g->m_layeredMtls.size(), 1u);
    EXPECT_EQ(g->m_baseTexNames.size(), 1u);
    EXPECT_EQ(g->m_geometryFlags, 0u);
    EXPECT_TRUE(s->IsValid());
    EXPECT_EQ(s->m_sequences.size(), 1u);
    EXPECT_FLOAT_EQ(s->m_cylinders[0][1], 1.0f);
    // 36 is the radius m_cylinders holds by default, while the check above sees a top of 1 and not
    // the default 72.
    EXPECT_EQ(s->m_cylinders[1][0], 36.0f);
    // A single still sequence on one transform: not animated. The box is
    // small, so it loses its impostor flag.
    EXPECT_EQ(s->m_skeletonFlags, 0u);
    EXPECT_FLOAT_EQ(s->m_impostorDistance, 3000.0f);
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));

    ModelGeometry* g2 = nullptr;
    ModelSkeleton* s2 = nullptr;
    // The same pointers and an unchanged run count together show that the second call took both
    // records from the cache and expanded nothing.
    ModelDataLoad(path.c_str(), &g2, &s2, nullptr);
    EXPECT_EQ(g2, g);
    EXPECT_EQ(s2, s);
    EXPECT_EQ(MdlExpandGetRunCount(), runs + 1);
}

TEST_F(MdlDataTest, ArmLoadsItsAnimationFilesAsLineage) {
    // The animation files are expanded beforehand, so loading the arm finds their stream 2 ready.
    for (const char* anim : {"arm_wave", "arm_other", "arm_self"})
        ASSERT_EQ(TestModelExpand(Store(anim)), 1);
    const std::u16string path = IdPath(Store("arm"));
    ModelGeometry* g = nullptr;
    ModelSkeleton* s = nullptr;
    ModelDataLoad(path.c_str(), &g, &s, nullptr);
    ASSERT_EQ(s->m_error, 0u);
    EXPECT_EQ(s->m_sequences.size(), 4u);
    EXPECT_EQ(s->m_lineage.size(), 2u);
    EXPECT_EQ(s->m_soundEvents.size(), 2u);
    EXPECT_EQ(s->m_geoAnimCount, 2u);
    EXPECT_EQ(s->m_actionPointCount, 1u);
    EXPECT_TRUE(s->m_skeletonFlags & MODEL_SKELETON_FLAG_ANIMATED);
    EXPECT_EQ(g->m_error, 0u);
    EXPECT_EQ(g->m_transformCount, 2u);
    EXPECT_EQ(g->m_geoHdrs[0].groupCount, 2u);
    EXPECT_EQ(g->m_geoHdrs[0].seamCount, 2u);
    // Entry 1 is the second reduced list, the shortest one expected, so it must hold fewer indices
    // than the full list.
    EXPECT_LT(g->m_geoHdrs[0].lodIndexCount[1], g->m_geoHdrs[0].indexCount);
    // No instance exists here; the one reference is the arm's skeleton holding its animation
    // skeleton, which keeps that record off the idle list.
    EXPECT_EQ(s->m_lineage[0]->m_instanceCount, 1u);
}

TEST_F(MdlDataTest, SecondaryCollisionGeosetsAreSteppedOver) {
    const std::u16string path = IdPath(Store("collision"));
    ModelGeometry* g = nullptr;
    ModelDataLoad(path.c_str(), &g, nullptr, nullptr);
    // A leftover byte gives error 4 (see the damage table below), so 0 here also means the skipped
    // geosets were measured to the exact byte.
    EXPECT_EQ(g->m_error, 0u);
    EXPECT_EQ(g->m_collisionCount, 1u);
    EXPECT_EQ(g->m_collisions[0].indexCount, 36u);
}

TEST_F(MdlDataTest, DamagedGeometryGivesItsErrorAndAnEmptyRecord) {
    const std::vector<uint8_t> good = BoxGeometry();
    // Offset of the first geoset: 17 bytes of material data lie between the header and it. The
    // texture index that one case spoils, at header + 16, is the last of those bytes.
    const uint32_t geoset = MODEL_GEOMETRY_HEADER_BYTES + 8 + 9;
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, since some cases capture the geoset
        // offset.
        std::function<void(std::vector<uint8_t>*)> spoil;
        uint32_t error;
    };
    // Each value is picked to trip one check. The reduced count 39 is above the full 36 but still
    // a multiple of three, so the upper limit must refuse it. The bad index goes 4 bytes into the
    // index list, which is its third u16.
    const Case kCases[] = {
        {"short chunk", [](std::vector<uint8_t>* b) { b->resize(3); }, 6},
        {"format", [](std::vector<uint8_t>* b) { (*b)[0] = 37; }, 6},
        {"header", [](std::vector<uint8_t>* b) { b->resize(60); }, 3},
        {"five lights", [](std::vector<uint8_t>* b) { (*b)[48] = 5; }, 20},
        {"shader counts disagree", [](std::vector<uint8_t>* b) { (*b)[28] = 2; }, 11},
        {"texture index past the textures", [&](std::vector<uint8_t>* b) { (*b)[MODEL_GEOMETRY_HEADER_BYTES + 16] = 5; },
         11},
        {"index past the vertices", [&](std::vector<uint8_t>* b) { BytePutLe16(&(*b)[geoset + 36 + 4], 24); }, 14},
        {"255 geosets", [](std::vector<uint8_t>* b) { BytePutLe32(&(*b)[68], 255); }, 14},
        {"reduced count above full", [&](std::vector<uint8_t>* b) { BytePutLe32(&(*b)[geoset + 8], 39); }, 14},
        {"byte after the end", [](std::vector<uint8_t>* b) { b->push_back(0); }, 4},
        {"emitter block of one byte", [](std::vector<uint8_t>* b) {
             // The block length at offset 52 becomes 1 and one byte is appended to match, so the
             // total size still agrees and the error is 15 for the block, not 4 for a stray byte.
             BytePutLe32(&(*b)[52], 1);
             b->push_back(0);
         },
         15},
        {"lightning flag without systems", [](std::vector<uint8_t>* b) { (*b)[8] |= 0x80; }, 27},
        {"cloth flag without records", [](std::vector<uint8_t>* b) { (*b)[8] |= 0x20; }, 16},
    };
    for (const Case& c : kCases) {
        // A new copy per case, so that damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.spoil(&bytes);
        ModelGeometry g;
        // Texture names come from a chunk of their own, which the geometry parser does not see.
        // One entry stands in for it, so that the box's own texture index is in range and index 5
        // is not.
        g.m_baseTexNames.resize(1);
        EXPECT_EQ(ModelGeometryParse(&g, bytes.data(), uint32_t(bytes.size())), c.error) << c.what;
    }
    // End to end: logged with the file's printable name, record left empty.
    std::vector<uint8_t> bad = good;
    (*(&bad))[28] = 2;
    // No source model is stored under this id, so the load has only the damaged stream written
    // below to work with.
    const uint32_t id = 0x100480;
    TestModelWriteStream(id, MODEL_STREAM_EXPANDED, Container(2, {{MODEL_CHUNK_GEOMETRY, bad}}));
    ModelGeometry* g = nullptr;
    ModelDataLoad(IdPath(id).c_str(), &g, nullptr, nullptr);
    EXPECT_EQ(g->m_error, 11u);
    // The record must show nothing of the sections read before the error, so that no instance
    // draws half a model.
    EXPECT_EQ(g->m_geoCount, 0u);
    EXPECT_TRUE(g->m_layeredMtls.empty());
    EXPECT_TRUE(Logged("Model: load failed on '0x100480' (11)"));
}

TEST_F(MdlDataTest, CollisionGeosetTheRendererRefusesFailsTheGeometry) {
    std::vector<uint8_t> bad = BoxGeometry();
    // The box's last section is its collision box: its last coordinate.
    const uint32_t nan = 0x7FC00000;
    // Only the bits of one float change. Sizes, counts and indices stay right, so the refusal has
    // to come from the coordinate, which is now NaN.
    BytePutLe32(&bad[bad.size() - 4], nan);
    const uint32_t id = 0x100490;
    // A name list: the count 1 as a little-endian u32, then "a" and its terminator as two u16.
    // Without it the shader's texture index would be out of range and the load would stop with 11
    // before reaching the collision geoset.
    const std::vector<uint8_t> oneTexture = {1, 0, 0, 0, 'a', 0, 0, 0};
    TestModelWriteStream(id, MODEL_STREAM_EXPANDED,
                         Container(2, {{MODEL_CHUNK_TEXTURE_NAMES, oneTexture}, {MODEL_CHUNK_GEOMETRY, bad}}));
    ModelGeometry* g = nullptr;
    ModelDataLoad(IdPath(id).c_str(), &g, nullptr, nullptr);
    EXPECT_EQ(g->m_error, 14u);
    EXPECT_EQ(g->m_collisionCount, 0u);
    EXPECT_FALSE(g->m_collisionGeosets);
}

TEST_F(MdlDataTest, SkeletonWithoutSequencesFailsAndIsRebloatedOnce) {
    ContentModel model = TestModelFixture("box");
    // Cleared before storing, so the source itself lacks sequences and expanding it again cannot
    // repair the stream.
    model.skeleton.sequences.clear();
    TestModelStore(model);
    ASSERT_EQ(TestModelExpand(model.fileId), 1);
    // Read after the expansion above, so the one further run counted below is the retry made by
    // the load.
    const uint32_t runs = MdlExpandGetRunCount();
    ModelSkeleton* s = nullptr;
    ModelDataLoad(IdPath(model.fileId).c_str(), nullptr, &s, nullptr);
    EXPECT_EQ(s->m_error, 8u);
    EXPECT_FALSE(s->IsValid());
    EXPECT_EQ(MdlExpandGetRunCount(), runs + 1);
    const auto lines = TestLogTake(m_log);
    int rebloats = 0, failures = 0;
    for (const std::string& line : lines) {
        rebloats += line.find("Model: rebloating '0x100400'") != std::string::npos;
        failures += line.find("Model: load failed on '0x100400' (8)") != std::string::npos;
    }
    EXPECT_EQ(rebloats, 1);
    // One failure line for the first stream and one for the rebloated stream, with a single
    // rebloat between them: a file that stays bad is not expanded over and over.
    EXPECT_EQ(failures, 2);
}

TEST_F(MdlDataTest, DamagedSkeletonSectionsGiveTheirErrors) {
    const uint32_t id = Store("arm");
    ASSERT_EQ(TestModelExpand(id), 1);
    TestLogTake(m_log);
    const std::vector<uint8_t> good = TestModelChunk(TestModelStream(id, MODEL_STREAM_EXPANDED), MODEL_CHUNK_SKELETON);
    ModelSkeleton ok;
    ok.m_soundPaths.resize(1);
    // The undamaged chunk must parse first; otherwise the errors in the table could not be put
    // down to the damage.
    ASSERT_EQ(ModelSkeletonParse(&ok, good.data(), uint32_t(good.size())), 0u);
    struct Case {
        const char* what;
        uint32_t offset;
        uint32_t value;
        uint32_t error;
    };
    // Offsets are into the skeleton header. 256 is the first stack depth above the limit of 255.
    const Case kCases[] = {
        {"cylinders past the end", 20, 100000, 19},
        {"action points past the end", 52, 100000, 9},
        {"no transforms", 44, 0, 12},
        {"sequences past the end", 24, 100000, 8},
        {"marks past the end", 60, 0xFFFF, 23},
        {"sound events past the end", 64, 100000, 25},
        {"matrix stack deeper than 255", 48, 256, 12},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = good;
        // The mark count at 60 is 16 bits wide; a 32-bit write would also overwrite the two bytes
        // after it and spoil a second field.
        if (c.offset == 60)
            BytePutLe16(&bytes[c.offset], uint16_t(c.value));
        else
            BytePutLe32(&bytes[c.offset], c.value);
        ModelSkeleton s;
        s.m_soundPaths.resize(1);
        EXPECT_EQ(ModelSkeletonParse(&s, bytes.data(), uint32_t(bytes.size())), c.error) << c.what;
    }
    // A sound event naming a sound path that is not listed.
    ModelSkeleton s;
    // The same good bytes as the baseline; only the list of sound paths is empty this time, so
    // even the first path number is out of range.
    EXPECT_EQ(ModelSkeletonParse(&s, good.data(), uint32_t(good.size())), 25u);
}

TEST_F(MdlDataTest, InvalidOrCyclicAnimationFilesFailTheSkeletonWithFour) {
    // 0x100481 names 0x100482, which has no skeleton; 0x100483 and 0x100484
    // name each other.
    Store("box");
    ASSERT_EQ(TestModelExpand(0x100400), 1);
    // A skeleton chunk known to be good, so the failures below can only come from the animation
    // file names placed beside it.
    const std::vector<uint8_t> boxSkel =
        TestModelChunk(TestModelStream(0x100400, MODEL_STREAM_EXPANDED), MODEL_CHUNK_SKELETON);
    // Builds a name list chunk with one entry: the u32 count, the path as UTF-16 with the low byte
    // first, and a zero u16 as terminator.
    auto names = [](uint32_t other) {
        std::vector<uint8_t> list = {1, 0, 0, 0};
        for (char16_t c : IdPath(other)) {
            list.push_back(uint8_t(c));
            list.push_back(uint8_t(c >> 8));
        }
        list.push_back(0);
        list.push_back(0);
        return list;
    };
    TestModelWriteStream(0x100481, 2, Container(2, {{MODEL_CHUNK_SKELETON, boxSkel}, {MODEL_CHUNK_ANIM_FILE_NAMES, names(0x100482)}}));
    // A container that opens but holds no chunks.
    TestModelWriteStream(0x100482, 2, Container(2, {}));
    ModelSkeleton* s = nullptr;
    ModelDataLoad(IdPath(0x100481).c_str(), nullptr, &s, nullptr);
    EXPECT_EQ(s->m_error, 4u);
    EXPECT_TRUE(s->m_lineage.empty());
    // The number in this log line is 2, while the record's m_error is 4; the two need not match.
    EXPECT_TRUE(Logged("Model: load failed on '0x100481' (2)"));

    TestModelWriteStream(0x100483, 2, Container(2, {{MODEL_CHUNK_SKELETON, boxSkel}, {MODEL_CHUNK_ANIM_FILE_NAMES, names(0x100484)}}));
    TestModelWriteStream(0x100484, 2, Container(2, {{MODEL_CHUNK_SKELETON, boxSkel}, {MODEL_CHUNK_ANIM_FILE_NAMES, names(0x100483)}}));
    ModelSkeleton* a = nullptr;
    ModelDataLoad(IdPath(0x100483).c_str(), nullptr, &a, nullptr);
    // The inner file meets the outer one again and refuses it; the outer
    // one then finds its animation file invalid.
    EXPECT_NE(a->m_error, 0u);
    EXPECT_TRUE(a->m_lineage.empty());
}

TEST_F(MdlDataTest, IdleRecordsGoAfterASecond) {
    const std::u16string path = IdPath(Store("box"));
    ModelGeometry* g = nullptr;
    ModelDataLoad(path.c_str(), &g, nullptr, nullptr);
    ModelDataAddRef(g);
    // Released at 5000, the record expires at 6000, so the sweep at 5999 comes 1 ms too early.
    ModelDataRelease(g, 5000);
    ModelDataSweep(5999);
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    ModelDataAddRef(g);  // back in use: off the idle list
    // 7000 is past the old expiry of 6000; the record survives because the new reference took it
    // off the idle list.
    ModelDataSweep(7000);
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    ModelDataRelease(g, 8000);
    // Exactly 1000 ms after the release, so the limit is inclusive. The record is destroyed here
    // and g must not be used any more.
    ModelDataSweep(9000);
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
}

TEST_F(MdlDataTest, NameListsRefuseNamesRunningPastTheEnd) {
    std::vector<std::u16string> names;
    // 14 bytes: the count 2, "a" with its terminator (4 bytes), and "bc" with its terminator (6
    // bytes).
    const uint8_t good[] = {2, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0};
    EXPECT_TRUE(ModelReadNameList(good, sizeof good, &names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"bc"}));
    // Two bytes less cut off only the terminator of "bc". The vector still holds both names from
    // the call before, so finding it empty shows that a failure also drops names that were
    // complete.
    EXPECT_FALSE(ModelReadNameList(good, sizeof good - 2, &names));
    EXPECT_TRUE(names.empty());
    const uint8_t none[] = {0, 0, 0, 0};
    // A count of zero succeeds with an empty list, so callers must tell failure by the return
    // value and not by emptiness.
    EXPECT_TRUE(ModelReadNameList(none, sizeof none, &names));
    EXPECT_TRUE(names.empty());
}

}  // namespace
