// Stored materials: blobs shared by content, resolution at the first query,
// material files from the archive (missing, malformed, good), and the data
// a back-end reads.
#include "Engine/Gr/GrMaterialFile.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrTextureData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Material data with a description ("GRMT") and, when given, a shader
// technique block of that many payload bytes (24: no techniques).
std::vector<uint8_t> Omat(uint8_t textures, uint8_t sortIndex, uint32_t extraChunkBytes = 0) {
    // The header takes 8 bytes, the chunk's id and size words 8 and its payload 24, so the blob is
    // 40 bytes long and payload offsets count from byte 16.
    std::vector<uint8_t> d(8 + 8 + 24);
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    BytePutLe32(&d[8], OMAT_CHUNK_GRMT);
    BytePutLe32(&d[12], 24);
    // With sortIndex 4 a valid material lands in sort group 7, which tells it apart from an
    // invalid one in group 2.
    d[16] = 1, d[17] = textures, d[18] = 0, d[19] = sortIndex;
    BytePutLe32(&d[24], 0x3);  // texture mask of usage class 0
    if (extraChunkBytes) {
        // The offset is taken before the resize: the block begins at byte 40, and with 28 payload
        // bytes the blob grows to 40 + 8 + 28 = 76.
        const size_t at = d.size();
        d.resize(at + 8 + extraChunkBytes, 0);
        BytePutLe32(&d[at], OMAT_CHUNK_DX9S);
        BytePutLe32(&d[at + 4], extraChunkBytes);
    }
    return d;
}

// Omat(2, 4) with one fixed-function layer loading texture texIndex, and a
// shader technique block whose one technique entry points outside it when
// badTechniques.
std::vector<uint8_t> OmatWithLayer(uint32_t texIndex, bool badTechniques) {
    // The 28 payload bytes are the 24 of an empty technique block plus room for one 4-byte entry.
    // Left at zero, the count says there are no techniques and the entry is not used.
    std::vector<uint8_t> d = Omat(2, 4, 28);
    if (badTechniques) {
        const size_t dx9s = 8 + 8 + 24;
        // The count goes to payload offset 16, the offset 4 at 20 leads on to the entry at 24, and
        // the entry's -1000 points to before the block.
        BytePutLe32(&d[dx9s + 8 + 16], 1);
        BytePutLe32(&d[dx9s + 8 + 20], 4);
        BytePutLe32(&d[dx9s + 8 + 24], uint32_t(-1000));
    }
    // Bytes 0 to 7 hold the id and size, 8 the layer count, 12 to 31 five table offsets, and 32 to
    // 51 five tables of one word each, as there is one layer.
    std::vector<uint8_t> grsn(8 + 24 + 5 * 4, 0);
    BytePutLe32(&grsn[0], OMAT_CHUNK_GRSN);
    BytePutLe32(&grsn[4], 24 + 5 * 4);
    BytePutLe32(&grsn[8], 1);
    // An offset counts from its own field, not from the chunk's start. Field 0 at byte 12 leads to
    // 32 and field 4 at 28 leads to 48, so the stored value is 20 each time.
    for (uint32_t t = 0; t < 5; ++t)
        BytePutLe32(&grsn[12 + 4 * t], 32 + 4 * t - (12 + 4 * t));  // each table follows the fields
    BytePutLe32(&grsn[32 + 8], uint32_t(-1));                        // no transform
    // The last of the five tables, at byte 48. Two textures are described, so 0 and 1 fit and 2 is
    // the first index out of range.
    BytePutLe32(&grsn[32 + 16], texIndex);
    d.insert(d.end(), grsn.begin(), grsn.end());
    return d;
}

// Gives each test a log queue, two textures to bind and a default archive for files opened by id.
// A test must close the materials it creates and take the log lines it expects itself.
class GrMaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        for (int i = 0; i < 2; ++i) {
            // The image memory serves only to create the texture and is freed within the loop, so
            // the texture handles are all that TearDown has to close.
            ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
            m_textures.push_back(GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, 0));
            ImgMemFree(bits);
        }
        ASSERT_TRUE(m_archive.Made());
    }
    void TearDown() override {
        for (HGrTexture t : m_textures)
            GrTextureClose(t);
        LogQueueDestroy(m_log);
        // Materials, shaders and data records are counted separately, so a handle left open by a
        // test fails here even when the test's own checks passed.
        EXPECT_EQ(GrMaterialGetCount(), 0u);
        EXPECT_EQ(GrMaterialGetShaderCount(), 0u);
        EXPECT_EQ(GrMaterialGetDataCount(), 0u);
    }
    // A fatal assertion leaves only this helper, not the test that called it. The test then goes
    // on and fails at its own checks of the material.
    void StoreFile(uint32_t fileId, const std::vector<uint8_t>& bytes) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
        HandleClose(HandleRecOf(file));
    }
    // Returns an owned string, so a caller may pass c_str() of the temporary: it lives until the
    // end of the full expression, which includes the create call.
    static std::u16string IdPath(uint32_t fileId) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, path);
        return path;
    }
    // Reads the group through the draw info, the same call that yields the shader id for the
    // back-end queries. The other outputs are required by the call and dropped.
    uint32_t SortGroup(HGrMaterial material) {
        uint32_t shaderId, shaderFlags, collageId, flags, group;
        GrMaterialGetDrawInfo(GrMaterialLookup(material), &shaderId, &shaderFlags, &collageId, &flags,
                              &group);
        return group;
    }

    TestTempFolder m_folder{"hm_grmat"};
    TestDefaultArchive m_archive{"hm_grmat-archive"};
    LogQueue* m_log = nullptr;
    std::vector<HGrTexture> m_textures;
};

// Equal data, textures and flags give two handles to one object with one data record. Each handle
// still needs its own close, or the counts in TearDown stay above zero.
TEST_F(GrMaterialFileTest, BlobsAreSharedAndResolvedAtOnce) {
    const std::vector<uint8_t> blob = Omat(2, 4);
    HGrMaterial a = GrMaterialCreateFromData(blob.size(), blob.data(), 2, m_textures.data(), 0, nullptr, 0);
    HGrMaterial b = GrMaterialCreateFromData(blob.size(), blob.data(), 2, m_textures.data(), 0, nullptr, 0);
    EXPECT_EQ(GrMaterialGetDataCount(), 1u);
    EXPECT_EQ(GrMaterialLookup(a), GrMaterialLookup(b));
    EXPECT_TRUE(GrMaterialIsValid(GrMaterialLookup(a)));
    EXPECT_TRUE(GrMaterialIsReady(a));
    EXPECT_EQ(SortGroup(a), 7u);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrMaterialClose(a);
    GrMaterialClose(b);
}

// The blob itself is well formed; only its texture count of 3 disagrees with the 2 textures passed
// in.
TEST_F(GrMaterialFileTest, DataThatDoesNotFitItsTexturesIsInvalid) {
    const std::vector<uint8_t> blob = Omat(3, 4);
    HGrMaterial material =
        GrMaterialCreateFromData(blob.size(), blob.data(), 2, m_textures.data(), 0, nullptr, 0);
    // The log is read before the material is queried, which shows that data passed in memory is
    // checked during creation.
    EXPECT_THAT(TestLogTake(m_log), ElementsAre("Material expected 3 textures but got 2."));
    EXPECT_FALSE(GrMaterialIsValid(GrMaterialLookup(material)));
    EXPECT_FALSE(GrMaterialIsReady(material));
    // An invalid material does not take the group its sort index asks for: 2 here, where the same
    // index gave 7 for good data.
    EXPECT_EQ(SortGroup(material), 2u);
    GrMaterialClose(material);
}

// Each case is created, pumped once and then queried. The last case stores nothing under its id
// and expects an invalid material without a log line, unlike a missing disk path, which is logged.
TEST_F(GrMaterialFileTest, MaterialFilesFromTheArchive) {
    std::vector<uint8_t> badSignature = Omat(2, 4);
    badSignature[0] = 'X';
    std::vector<uint8_t> badVersion = Omat(2, 4);
    // Byte 4 is the low byte of the little-endian version word, so the signature still matches and
    // the version check is the one that refuses the data.
    badVersion[4] = 3;
    struct Case {
        std::vector<uint8_t> bytes;  // empty: no file
        bool valid;
        const char* message;
    };
    const Case kCases[] = {
        {Omat(2, 4), true, nullptr},
        {badSignature, false, "Incorrect signature"},
        {badVersion, false, "Incorrect version"},
        {{'O', 'M'}, false, "No or insufficient data"},
        {{}, false, nullptr},
    };
    // Material files are shared by name, so each case gets an id of its own; with a reused id one
    // case could meet the material of another.
    uint32_t fileId = 0x3000;
    for (const Case& c : kCases) {
        if (!c.bytes.empty())
            StoreFile(fileId, c.bytes);
        HGrMaterial material =
            GrMaterialCreateFromFile(IdPath(fileId).c_str(), 2, m_textures.data(), 0, nullptr, 0);
        GrMaterialPumpLoads();
        EXPECT_EQ(GrMaterialIsReady(material), c.valid) << fileId;
        EXPECT_EQ(GrMaterialIsValid(GrMaterialLookup(material)), c.valid) << fileId;
        if (c.message) {
            char expected[128];
            // The width of 8 includes the 0x prefix, so the wrong signature stored under 0x3001 is
            // reported as '0x003001'.
            snprintf(expected, sizeof(expected), "Failed to load material from '%#08x': %s", fileId,
                     c.message);
            EXPECT_THAT(TestLogTake(m_log), ElementsAre(expected));
        } else {
            EXPECT_TRUE(TestLogTake(m_log).empty()) << fileId;
        }
        GrMaterialClose(material);
        ++fileId;
    }
    const std::string missing = m_folder.Path("none.omat");
    HGrMaterial material = GrMaterialCreateFromFile(TestWide(missing).c_str(), 0, nullptr, 0, nullptr, 0);
    // No pump or query has run yet, so this line comes from the load attempt made by the create
    // call itself.
    EXPECT_THAT(TestLogTake(m_log), ElementsAre("Material '" + missing + "' file not found"));
    EXPECT_FALSE(GrMaterialIsReady(material));
    GrMaterialClose(material);
}

TEST_F(GrMaterialFileTest, BackEndReadsThePlatformBlockAndGetsTheFallbackWithoutLayers) {
    std::vector<uint8_t> blob = Omat(2, 4, 28);
    // Marks the last byte of the blob, index 75. The block starts at byte 40, so the same byte is
    // index 35 of the chunk handed to the back-end.
    blob.back() = 0xAB;
    const int32_t transforms[1] = {5};
    HGrMaterial material =
        GrMaterialCreateFromData(blob.size(), blob.data(), 2, m_textures.data(), 1, transforms, 0);
    uint32_t shaderId, shaderFlags, collageId, flags, group;
    GrMaterialGetDrawInfo(GrMaterialLookup(material), &shaderId, &shaderFlags, &collageId, &flags, &group);
    EXPECT_TRUE(GrMaterialDdiIsBinary(shaderId));
    // The mask starts at 7 so that the 0 expected below proves that the call wrote it.
    uint32_t bytes = 0, outFlags = 0, mask = 7, count = 0;
    const uint32_t* remap = nullptr;
    const auto* chunk = static_cast<const uint8_t*>(
        GrMaterialDdiGetBinary(shaderId, OMAT_CHUNK_DX9S, &bytes, &outFlags, &mask, &count, &remap));
    ASSERT_TRUE(chunk);
    EXPECT_EQ(bytes, 36u);
    EXPECT_EQ(ByteGetLe32(chunk), OMAT_CHUNK_DX9S);
    EXPECT_EQ(chunk[35], 0xAB);
    EXPECT_EQ(outFlags, shaderFlags);
    EXPECT_EQ(mask, 0u);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(remap[0], 5u);
    // The blob has no layer chunk, so asking for that id gives null although the shader itself is
    // known.
    EXPECT_EQ(GrMaterialDdiGetBinary(shaderId, OMAT_CHUNK_GRSN, &bytes, &outFlags, &mask, &count, &remap),
              nullptr);

    // In and out: room for 8 records goes in, the number written comes back. The call returns
    // false yet reports 2, because the fallback pass was written instead of layers.
    uint32_t capacity[1] = {8};
    uint32_t entries[8][9];
    bool last;
    EXPECT_FALSE(GrMaterialDdiGetStages(shaderId, 0, capacity, entries, &outFlags, &mask, &last));
    EXPECT_EQ(capacity[0], 2u);
    GrMaterialClose(material);
}

// Data that fails its checks, from a file or embedded, makes an invalid
// material in the placeholder sort group that back-ends draw with the
// fallback pass: no stages of its own and no shader techniques.
TEST_F(GrMaterialFileTest, MalformedDataIsLoggedAndDrawnWithTheFallbackPass) {
    std::vector<uint8_t> cutChunk = Omat(2, 4, 28);
    // Overwrites the size of the first chunk. Its payload starts at byte 16 of 76, so 60 bytes are
    // left for a claimed 100.
    BytePutLe32(&cutChunk[12], 100);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;  // null: good data, drawn with its own layer and techniques
    };
    // Each bad case breaks one thing only. The technique case uses layer texture 0, which is
    // valid, so that its layer cannot be what is refused; the last case is a bare header that
    // passes the signature and version checks.
    const Case kCases[] = {
        {"good", OmatWithLayer(1, false), nullptr},
        {"layer texture beyond the description's", OmatWithLayer(2, false), "Layer texture index out of range"},
        {"technique outside its block", OmatWithLayer(0, true), "Invalid shader data"},
        {"chunk past the end", cutChunk, "Chunk runs past the end of the data"},
        {"no description", {'O', 'M', 'A', 'T', 4, 0, 0, 0}, "No material description"},
    };
    uint32_t fileId = 0x3100;
    for (const Case& c : kCases) {
        StoreFile(fileId, c.bytes);
        HGrMaterial fromFile =
            GrMaterialCreateFromFile(IdPath(fileId).c_str(), 2, m_textures.data(), 0, nullptr, 0);
        GrMaterialPumpLoads();
        // The file loads in the background: its first query finishes the
        // load, so that its line comes before the embedded blob's.
        GrMaterialIsValid(GrMaterialLookup(fromFile));
        HGrMaterial embedded =
            GrMaterialCreateFromData(c.bytes.size(), c.bytes.data(), 2, m_textures.data(), 0, nullptr, 0);
        // The same bytes must behave alike whichever way they came in; only the wording of the log
        // line depends on the source.
        for (HGrMaterial material : {fromFile, embedded}) {
            CGrMaterial* object = GrMaterialLookup(material);
            EXPECT_EQ(GrMaterialIsValid(object), !c.reason) << c.what;
            EXPECT_EQ(GrMaterialIsReady(material), !c.reason) << c.what;
            EXPECT_EQ(SortGroup(material), c.reason ? 2u : 7u) << c.what;
            uint32_t shaderId, shaderFlags, collageId, flags, group;
            GrMaterialGetDrawInfo(object, &shaderId, &shaderFlags, &collageId, &flags, &group);
            uint32_t capacity[2] = {8, 8};
            uint32_t entries[8][9];
            uint32_t outFlags, mask, count, bytes;
            const uint32_t* remap;
            bool last = false;
            EXPECT_EQ(GrMaterialDdiGetStages(shaderId, 0, capacity, entries, &outFlags, &mask, &last), !c.reason)
                << c.what;
            // Both outcomes give 2 records, so the count cannot tell them apart; the return value
            // and the first record's contents do.
            EXPECT_EQ(capacity[0], 2u) << c.what;  // one stage and its terminator, or the fallback pass
            if (c.reason)
                EXPECT_EQ(entries[0][0], 0x10u) << c.what;  // the vertex colour
            else
                EXPECT_EQ(entries[0][4], 1u) << c.what;  // texture 1
            EXPECT_EQ(GrMaterialDdiGetBinary(shaderId, OMAT_CHUNK_DX9S, &bytes, &outFlags, &mask, &count, &remap) !=
                          nullptr,
                      !c.reason)
                << c.what;
        }
        // ElementsAre compares in order, so the file's line has to come first. The two lines share
        // the reason and differ in their prefix.
        if (c.reason) {
            char fromFileLine[160];
            snprintf(fromFileLine, sizeof(fromFileLine), "Failed to load material from '%#08x': %s", fileId,
                     c.reason);
            EXPECT_THAT(TestLogTake(m_log),
                        ElementsAre(fromFileLine, std::string("Embedded material refused: ") + c.reason))
                << c.what;
        } else {
            EXPECT_TRUE(TestLogTake(m_log).empty()) << c.what;
        }
        GrMaterialClose(fromFile);
        GrMaterialClose(embedded);
        ++fileId;
    }
}

TEST_F(GrMaterialFileTest, StoredMaterialsRefuseFlagsTheyMayNotCarry) {
    const std::vector<uint8_t> blob = Omat(2, 4);
    // The archive's threads run: the dying child starts afresh rather than
    // from a fork that may hold one of their locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The flag 0x8 is one of the bits in GR_MATERIAL_BINARY_INVALID_FLAGS (0x718418). The call
    // runs in the child process, so no handle is left to close here.
    EXPECT_DEATH(GrMaterialCreateFromData(blob.size(), blob.data(), 2, m_textures.data(), 0, nullptr, 0x8),
                 "invalidFlags");
}

}  // namespace
