// Model downloads: a compact model fetched by the file client is expanded on
// the client's background queue (off the game thread) into the streams the
// loader reads, so that the model loads without expanding on the game thread.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Download/DnBloat.h"
#include "Net/FileCli/FcApiTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<uint32_t> s_calls{0};
std::atomic<bool> s_onGameThread{false};
std::thread::id s_gameThread;

bool RecordingExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void** state) {
    ++s_calls;
    if (std::this_thread::get_id() == s_gameThread)
        s_onGameThread = true;
    return ModelDownloadExpand(fileId, bytes, data, expanded, state);
}

uint32_t s_sequence;

TEST(MainModelDownload, FetchedModelsAreExpandedOffTheGameThread) {
    FcClientHarness h;
    h.Open(true);
    h.Attach();
    // The file layer's default archive is the file client's primary one, as
    // in the client.
    const std::u16string path(h.ArchivePath().begin(), h.ArchivePath().end());
    HArchive archive = FileOpenArchive(path.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    s_gameThread = std::this_thread::get_id();
    DnBloatInstall();
    DnBloatSetExpansion(DN_BLOAT_MODEL, RecordingExpand);
    DnBloatSetExpansion(DN_BLOAT_MODEL2, RecordingExpand);

    const ContentModel box = TestModelFixture("box");
    const ContentModel picture = TestModelFixture("picture");
    const uint32_t version = 0x200000;  // the files' current versions
    h.PublishTable({{version, box.fileId, {}}, {version + 1, picture.fileId, {}}});
    h.Publish(version, TestModelBytes(box));
    h.Publish(version + 1, TestModelBytes(picture));
    const uint32_t bases[] = {box.fileId, picture.fileId};
    s_sequence = FileCliRequestFiles(bases, 2, FILECLI_REQ_POST_EVENT);
    h.Connect();
    EXPECT_TRUE(h.ServeUntil([] { return FileCliGetTaskState(s_sequence) == FILECLI_STATE_FINISHED; }));

    EXPECT_GE(s_calls.load(), 2u);
    EXPECT_FALSE(s_onGameThread.load());
    EXPECT_EQ(h.Read(box.fileId), TestModelBytes(box));  // the compact file as it came
    EXPECT_FALSE(h.Read(box.fileId, MODEL_STREAM_EXPANDED).empty());
    EXPECT_FALSE(h.Read(box.fileId, MODEL_STREAM_SIDE).empty());
    EXPECT_FALSE(h.Read(picture.fileId, MODEL_STREAM_UI_IMPOSTOR).empty());

    // Loading finds the expanded stream: no expansion on the game thread.
    const uint32_t runs = MdlExpandGetRunCount();
    char16_t boxPath[FILE_ID_MAX_PATH];
    FileIdToPath(box.fileId, boxPath);
    ModelGeometry* geometry = nullptr;
    ModelDataLoad(boxPath, &geometry, nullptr, nullptr);
    EXPECT_EQ(MdlExpandGetRunCount(), runs);
    EXPECT_EQ(geometry->m_geoCount, 1u);
    ModelDataShutdown();

    DnBloatSetExpansion(DN_BLOAT_MODEL, nullptr);
    DnBloatSetExpansion(DN_BLOAT_MODEL2, nullptr);
    FileSetDefaultArchive(nullptr);
    h.Close();
}

}  // namespace
