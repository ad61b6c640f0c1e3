// Models as the client gets them in play: a client whose archive is empty
// asks the download front end for every model of the kit, the test realm's
// file server (serving an archive of Content/Models) sends them, the file
// client expands each on its background queue (never the game thread)
// before it stores it, and the models then load (through the preload cache,
// and directly) from the expanded streams without expanding again.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlPreload.h"
#include "Game/Download/DnBloat.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentModel.h"
#include "Tools/TestRealm/TestFileSrv.h"
#include "Tools/TestRealm/TestRealmHost.h"
#include "Tools/TestRealm/TestRealmOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

constexpr uint32_t FILE_ADDR = 0x7F00000A;  // the realm's file server, host order

std::atomic<uint32_t> s_expansions{0};
std::atomic<uint32_t> s_onGameThread{0};
std::thread::id s_gameThread;

bool RecordingExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void** state) {
    ++s_expansions;
    if (std::this_thread::get_id() == s_gameThread)
        ++s_onGameThread;
    return ModelDownloadExpand(fileId, bytes, data, expanded, state);
}

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

std::u16string IdPath(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return path;
}

// Runs the game thread's part (the download front end's pump and the
// preload cache's tick) until done() or a minute has passed.
template <class Done>
bool Pump(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        DownloadPump();
        ModelPreloadTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class MainModelRealm : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ContentModelCollect(SourceRoot() + "/" + CONTENT_MODEL_SOURCE, &m_models, &error)) << error;
        for (const ContentModel& model : m_models) {
            ASSERT_TRUE(ContentModelWrite(model, &m_files[model.fileId], &error)) << error;
            m_ids[model.name] = model.fileId;
        }
        ASSERT_TRUE(m_folder.Made());
        const std::string content = m_folder.Path("Models.dat");
        ASSERT_TRUE(ContentWriteArchive(m_files, content, &error)) << error;

        // The realm's file server, as its program starts it for -content.
        TestRealmOptions options;
        options.content = content;
        options.fileAddr = FILE_ADDR;
        ASSERT_TRUE(m_realm.Start(options, CONTENT_DEPEND_FILE_ID, &error)) << error;
        ASSERT_TRUE(m_realm.file);

        // A client with an empty archive that the file layer also reads.
        m_client.Open(true);
        FcApiSetTransport(nullptr);  // the real transport
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        DnsSetBaseName(DNS_BASE_MAKER, "mdl.test");
        TestFileSrvSetHost("File1.mdl.test", FILE_ADDR);
        ASSERT_TRUE(FcSrvProfileSavePort(m_client.primary, uint16_t(m_realm.file->Port())));
        s_gameThread = std::this_thread::get_id();
        DnBloatInstall();
        DnBloatSetExpansion(DN_BLOAT_MODEL, RecordingExpand);
        DnBloatSetExpansion(DN_BLOAT_MODEL2, RecordingExpand);
        m_client.Attach();
        HArchive archive =
            FileOpenArchive(TestWide(m_client.ArchivePath()).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);
        m_attached = true;
    }
    void TearDown() override {
        ModelPreloadShutdown();
        ModelDataShutdown();
        if (m_attached) {
            DownloadClose();
            DownloadEnable(false);
            FileClearArchives();
            m_client.Detach();
            TestFileSrvClearHosts();
            DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
            m_client.Close();
        }
        DnBloatSetExpansion(DN_BLOAT_MODEL, nullptr);
        DnBloatSetExpansion(DN_BLOAT_MODEL2, nullptr);
        m_realm.StopAll();
    }

    std::vector<ContentModel> m_models;
    ContentFileSet m_files;
    std::map<std::string, uint32_t> m_ids;
    TestTempFolder m_folder{"hm-mdlrealm"};
    TestRealmHost m_realm;
    FcClientHarness m_client;
    std::string m_oldBase;
    bool m_attached = false;

    // Whether every file is stored with its expanded stream.
    bool Stored(const std::vector<uint32_t>& ids) {
        for (uint32_t id : ids)
            if (!ExeFileExists(m_client.primary, id, 0) || !ExeFileExists(m_client.primary, id, MODEL_STREAM_EXPANDED))
                return false;
        return true;
    }
};

TEST_F(MainModelRealm, FetchedModelsAreExpandedOffTheGameThreadAndLoad) {
    // Every model of the kit. An expansion reads the animation files its
    // model names, so those are asked for first, as a map's manifest lists
    // them; then the rest.
    std::vector<uint32_t> animations, models;
    for (const ContentModel& model : m_models)
        for (const std::u16string& name : model.animFiles)
            if (const uint32_t id = FileIdFromPath(name.c_str());
                m_files.count(id) && std::find(animations.begin(), animations.end(), id) == animations.end())
                animations.push_back(id);
    for (const ContentModel& model : m_models)
        if (std::find(animations.begin(), animations.end(), model.fileId) == animations.end())
            models.push_back(model.fileId);
    ASSERT_EQ(animations.size(), 3u);  // the arm's: matching, wrong signature, naming itself
    DownloadRequestFiles(uint32_t(animations.size()), animations.data(), DOWNLOAD_FLAG_HIGH_PRIORITY);
    ASSERT_TRUE(Pump([&] { return Stored(animations); })) << "the animation files did not arrive";
    DownloadRequestFiles(uint32_t(models.size()), models.data(), DOWNLOAD_FLAG_HIGH_PRIORITY);
    const uint32_t picture = m_ids["picture"];
    const auto arrived = [&] {
        return Stored(models) && ExeFileExists(m_client.primary, picture, MODEL_STREAM_UI_IMPOSTOR);
    };
    ASSERT_TRUE(Pump(arrived)) << "the models did not arrive";

    std::vector<uint32_t> ids = animations;
    ids.insert(ids.end(), models.begin(), models.end());
    EXPECT_GE(s_expansions.load(), uint32_t(ids.size()));
    EXPECT_EQ(s_onGameThread.load(), 0u);
    for (uint32_t id : ids)
        EXPECT_EQ(m_client.Read(id), m_files[id]) << id;  // the compact file as it came

    // The preload cache reads the expanded streams in the background and
    // loads them; nothing expands on the game thread.
    const uint32_t runs = MdlExpandGetRunCount();
    for (const char* name : {"box", "arm"}) {
        const std::u16string path = IdPath(m_ids[name]);
        EXPECT_TRUE(Pump([&] { return ModelPreloadFile(path.c_str()) != 0; })) << name;
    }
    ModelGeometry* box = nullptr;
    ModelSkeleton* boxSkeleton = nullptr;
    ModelDataLoad(IdPath(m_ids["box"]).c_str(), &box, &boxSkeleton, nullptr);
    ASSERT_TRUE(box && boxSkeleton);
    EXPECT_EQ(box->m_error, 0u);
    EXPECT_EQ(box->m_geoCount, 1u);
    EXPECT_EQ(box->m_geoHdrs[0].indexCount, 36u);
    EXPECT_EQ(box->m_collisionCount, 1u);
    ModelGeometry* arm = nullptr;
    ModelSkeleton* armSkeleton = nullptr;
    ModelDataLoad(IdPath(m_ids["arm"]).c_str(), &arm, &armSkeleton, nullptr);
    ASSERT_TRUE(arm && armSkeleton);
    EXPECT_EQ(arm->m_error, 0u);
    EXPECT_EQ(armSkeleton->m_error, 0u);
    EXPECT_EQ(armSkeleton->m_sequences.size(), 4u);  // its own and the matching file's
    EXPECT_EQ(armSkeleton->m_lineage.size(), 2u);
    EXPECT_TRUE(armSkeleton->m_skeletonFlags & MODEL_SKELETON_FLAG_ANIMATED);
    // Every other model loads whole from what was fetched. (The one whose
    // bone track has a single key is broken on purpose: its skeleton fails,
    // and a failed load expands the compact file again, so it comes last.)
    for (const ContentModel& model : m_models) {
        if (model.name == "inst_onekey")
            continue;
        ModelGeometry* geometry = nullptr;
        ModelSkeleton* skeleton = nullptr;
        ModelDataLoad(IdPath(model.fileId).c_str(), &geometry, &skeleton, nullptr);
        ASSERT_TRUE(geometry && skeleton) << model.name;
        EXPECT_EQ(geometry->m_error, 0u) << model.name;
        EXPECT_EQ(skeleton->m_error, 0u) << model.name;
    }
    EXPECT_EQ(MdlExpandGetRunCount(), runs);
    ModelSkeleton* broken = nullptr;
    ModelDataLoad(IdPath(m_ids["inst_onekey"]).c_str(), nullptr, &broken, nullptr);
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->m_error, 0u);
}

}  // namespace
