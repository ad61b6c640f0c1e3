// Decodes through a live event context: the test thread plays the main
// thread and an I/O worker the game thread, on which results must arrive.
#include "Engine/Text/TextEvent.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Text/Text.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string s_file;
std::u16string s_path;
const char16_t* s_paths[1];
std::thread::id s_mainThread;
std::vector<std::u16string> s_results;
bool s_onGameThread;
unsigned s_frames;

void NoDownload(uint32_t) {}

void Result(void*, const char16_t* text) {
    s_results.push_back(text);
    s_onGameThread = std::this_thread::get_id() != s_mainThread;
    EventContextEnd();
}

// A bound on the run should the result never come.
void Tick(const EventInfo&, const void*) {
    if (++s_frames == 10000)
        EventContextEnd();
}

void Start(const EventInfo&, const void*) {
    TextSetDownloadFunc(NoDownload, 8);
    TextSetLanguageFiles(0, 1, s_paths);
    TextEventAttach();
    EventAddHandler(EVENT_TICK, Tick, 0);
    // The string file is not there yet: the decode waits for a later frame.
    TextDecode(TextEncode(1, {TextParam::Num(TEXT_PARAM_NUM1, 1234)}), Result, nullptr);
    EXPECT_TRUE(s_results.empty());
    ContentStringTable table;
    table[1] = {u"%num1% coin[s]", 0};
    const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, 8);
    EXPECT_TRUE(TestWriteFile(s_file, std::string(bytes.begin(), bytes.end())));
}

TEST(TextEvent, DecodesFinishOnTheGameThread) {
    TestTempFolder folder("hm_textevent");
    s_file = folder.Path("strings");
    s_path = TestWide(s_file);
    s_paths[0] = s_path.c_str();
    s_mainThread = std::this_thread::get_id();
    EvtResetQuitForTests();
    EventSetRate(0);
    ASSERT_NE(EventContextCreateLive(Start, nullptr, 0), nullptr);
    IoRun();
    ASSERT_EQ(s_results.size(), 1u);
    EXPECT_EQ(s_results[0], u"1,234 coins");
    EXPECT_TRUE(s_onGameThread);
}

}  // namespace
