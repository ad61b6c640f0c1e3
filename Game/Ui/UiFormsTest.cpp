#include "Game/Ui/UiForms.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Ui/UiGamepad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

std::vector<std::u16string> Logged(LogQueue* log) {
    std::vector<std::u16string> lines;
    unsigned severity;
    while (const char16_t* text = LogQueueGet(log, &severity))
        lines.push_back(text);
    return lines;
}

TEST(UiForms, FormFileMissingAtStartIsLoadedOnceItArrives) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    LogQueue* log = LogQueueCreate(0);

    // Not there yet: nothing is loaded and nothing is reported as failing.
    UiFormsStart();
    UiFormsPump();
    EXPECT_FALSE(UiFormsLoaded());
    for (const std::u16string& line : Logged(log))
        EXPECT_EQ(line.find(u"Failed to load form file"), std::u16string::npos) << TestNarrow(line);

    const std::u16string text = u"\uFEFF[UiTestForm]\r\nDefSize = 400, 300\r\nOk = 350, 10, 40, 20, R\r\n";
    HFile file = FileOpenId(UI_FORM_FILE_ID, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, text.data(), uint32_t(text.size() * sizeof(char16_t))));
    HandleClose(HandleRecOf(file));
    // The stored file is read in the background: render steps poll it, here
    // a millisecond apart so that a loaded machine has ten seconds to read it.
    for (int i = 0; i < 10000 && !UiFormsLoaded(); ++i) {
        UiFormsPump();
        if (!UiFormsLoaded())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(UiFormsLoaded());
    bool failed = false;
    for (const std::u16string& line : Logged(log))
        failed |= line.find(u"Failed to load form file") != std::u16string::npos;
    EXPECT_FALSE(failed);
    UiFormsStop();
    LogQueueDestroy(log);
}

// The gamepad settings file is waited for the same way: no failure while it
// is on its way, its values in force once it has arrived.
TEST(UiForms, GamepadSettingsMissingAtStartAreReadOnceTheyArrive) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    LogQueue* log = LogQueueCreate(0);
    UiFormsStart();
    UiFormsPump();
    for (const std::u16string& line : Logged(log))
        EXPECT_EQ(line.find(u"Failed to load form file"), std::u16string::npos) << TestNarrow(line);

    const std::u16string text = u"\uFEFFGamepadCursorDiameter = 52\r\n";
    HFile file = FileOpenId(UI_GAMEPAD_SETTINGS_FILE_ID, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, text.data(), uint32_t(text.size() * sizeof(char16_t))));
    HandleClose(HandleRecOf(file));
    for (int i = 0; i < 10000 && UiGetGamepadSettings().cursorDiameter != 52; ++i) {
        UiFormsPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(UiGetGamepadSettings().cursorDiameter, 52u);
    for (const std::u16string& line : Logged(log))
        EXPECT_EQ(line.find(u"Failed to load form file"), std::u16string::npos) << TestNarrow(line);
    UiFormsStop();
    LogQueueDestroy(log);
}

}  // namespace
