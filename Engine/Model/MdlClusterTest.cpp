// Cluster models: disk models built from the box fixture (one geoset, one
// blended layer) share a texture when they name it alike in one folder,
// and a model that is not simple enough is reported and left out.
#include "Engine/Model/MdlCluster.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Runs ModelGetClusterInfo on model files in a temporary folder and checks the arrays it fills.
// Write stores a changed box model in the test archive, expands it and saves the result to disk.
// Run then calls the function with outputs preset to marker values, so a test can tell an
// untouched element from one set to null or 0. Close comes last and frees the returned handles.
class MdlClusterTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        ASSERT_TRUE(m_folder.Made());
        m_log = LogQueueCreate(0);
        // The folders must exist before Write, since opening an output file does not create them.
        mkdir(m_folder.Path("a").c_str(), 0700);
        mkdir(m_folder.Path("b").c_str(), 0700);
    }
    void TearDown() override {
        // Goes first, so that anything logged during the shutdown still has its queue.
        ModelDataShutdown();
        LogQueueDestroy(m_log);
    }
    // The expanded file of the box fixture made simple enough (a blended
    // layer), naming one texture, written to the folder's path.
    std::u16string Write(const std::string& path, const std::u16string& texture, bool twoGeosets = false) {
        ContentModel model = TestModelFixture("box");
        // A new id for each model, 0x100470 and then 0x100471, keeps the files of one test apart
        // in the archive.
        model.fileId = 0x100470 + m_next++;
        model.textures = {texture};
        model.geometry.layered[0].blend = 1;          // culling off
        model.geometry.layered[0].shaders[0].op = 4;  // blend
        // A second geoset is enough for Refusal, whose first check wants exactly one.
        if (twoGeosets)
            model.geometry.geosets.push_back(model.geometry.geosets[0]);
        TestModelStore(model);
        EXPECT_EQ(TestModelExpand(model.fileId), 1);
        const std::vector<uint8_t> bytes = TestModelStream(model.fileId, 2);
        std::ofstream(m_folder.Path(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return TestWide(m_folder.Path(path));
    }
    struct Result {
        std::vector<HGrGeoset> geosets;
        std::vector<uint32_t> indices, flags;
        std::vector<HGrTexture> textures;
        uint32_t textureCount = 0;
    };
    Result Run(const std::vector<std::u16string>& files) {
        // Holds pointers into the strings of files, which must stay unchanged until the call
        // returns.
        std::vector<const char16_t*> names;
        for (const auto& f : files)
            names.push_back(f.c_str());
        const size_t n = files.size();
        // Handle 1 and the number 77 are presets that the function would not produce itself.
        Result r{std::vector<HGrGeoset>(n, reinterpret_cast<HGrGeoset>(1)), std::vector<uint32_t>(n, 77),
                 std::vector<uint32_t>(n, 77), std::vector<HGrTexture>(n, reinterpret_cast<HGrTexture>(1)), 0};
        ModelGetClusterInfo(uint32_t(n), names.data(), r.geosets.data(), r.indices.data(), r.textures.data(),
                            r.flags.data(), &r.textureCount);
        return r;
    }
    // The preset handle 1 is no real geoset and must not be closed. Textures are owned only below
    // textureCount, and a slot there may still be null.
    void Close(Result* r) {
        for (HGrGeoset& g : r->geosets)
            if (g && g != reinterpret_cast<HGrGeoset>(1))
                GrGeosetClose(g);
        for (uint32_t k = 0; k < r->textureCount; ++k)
            if (r->textures[k])
                GrTextureClose(r->textures[k]);
    }

    TestDefaultArchive m_archive{"hm-mdlcluster"};
    TestTempFolder m_folder{"hm-mdlcluster-disk"};
    LogQueue* m_log = nullptr;
    uint32_t m_next = 0;
};

TEST_F(MdlClusterTest, FilesNamingOneTextureInOneFolderShareIt) {
    const std::vector<std::u16string> files = {Write("a/tree1.mdl", u"bark.dds"), Write("a/tree2.mdl", u"BARK.dds"),
                                               Write("a/tree3.mdl", u"bark.dds"), Write("b/tree4.mdl", u"bark.dds"),
                                               Write("a/missing.mdl", u"bark.dds")};
    // Leaves a well-formed path with nothing to load behind it.
    std::remove(m_folder.Path("a/missing.mdl").c_str());
    Result r = Run(files);
    EXPECT_EQ(r.textureCount, 2u);
    // The first three match in folder a whatever their case and take index 0. The same name in
    // folder b is a new key and takes 1. The missing file's 0 is the default, not a match.
    EXPECT_EQ(r.indices, (std::vector<uint32_t>{0, 0, 0, 1, 0}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(r.geosets[i], nullptr) << i;
        EXPECT_EQ(r.flags[i], 0x2u) << i;  // texture coordinates, no class flag
    }
    EXPECT_EQ(r.geosets[4], nullptr);  // no file: no geometry
    EXPECT_NE(r.textures[0], nullptr);
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(r.textures[k], nullptr) << k;
    Close(&r);
}

TEST_F(MdlClusterTest, AModelThatIsNotSimpleIsReportedAndLeftOut) {
    const std::u16string two = Write("a/two.mdl", u"bark.dds", true);
    const std::vector<std::u16string> files = {two, Write("a/tree.mdl", u"bark.dds")};
    // Drops lines logged while the files were written, so the later take holds only those from
    // Run.
    TestLogTake(m_log);
    Result r = Run(files);
    // Both are 0 for different reasons: the refused model has the default, while the second model
    // adds the first texture.
    EXPECT_EQ(r.indices, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(r.geosets[0], reinterpret_cast<HGrGeoset>(1));  // not written
    EXPECT_EQ(r.flags[0], 77u);
    EXPECT_NE(r.geosets[1], nullptr);
    EXPECT_EQ(r.textureCount, 1u);
    const auto lines = TestLogTake(m_log);
    const std::string expected = "Model: GetClusterInfo failed on '" + m_folder.Path("a/two.mdl") + "' (undefined)";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    Close(&r);
}

}  // namespace
