#include "Game/Ui/PreGame/UiCardSelectCaption.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/FntTestUtil.h"
#include "Engine/Gr/Font/GrFont.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class UiCardSelectCaptionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_frame = MakeParent({0, 0}, {800, 600});
    }
    UiCardCaption Decoded(const char16_t* text, bool vertical) {
        UiCardCaption caption;
        caption.text = text;
        caption.decoded = true;
        caption.vertical = vertical;
        return caption;
    }

    FrameId m_frame = 0;
    const UiCardCaptionSize m_size = {60.0f, 240.0f, {0.005f, 0.005f, 1.0f}};
};

// In the language that writes so, a caption along its card is laid out a
// character at a time, the characters stacked downwards in reading order,
// centred across, the last standing on the caption's foot; elsewhere it is
// one line, turned.
TEST_F(UiCardSelectCaptionTest, AlongTheCardCharactersStackOrTheLineTurns) {
    UiCardCaption stacked = Decoded(u"Ranger", true);
    UiCardCaptionLayout(m_frame, &stacked, m_size, 0xFFFFFFFF, true);
    ASSERT_EQ(stacked.glyphs.size(), 6u) << "one model for each character";
    EXPECT_FALSE(stacked.turned);
    for (size_t i = 1; i < stacked.glyphs.size(); ++i) {
        EXPECT_LT(stacked.glyphs[i].offset.y, stacked.glyphs[i - 1].offset.y) << i << ": below the one before";
        EXPECT_NEAR(stacked.glyphs[i].offset.x, stacked.glyphs[0].offset.x, 0.5f * m_size.py);
    }
    // Every character's foot: the last one's on the caption's foot, near
    // the bottom of the card, the first far above it.
    EXPECT_LT(stacked.glyphs.back().offset.y, -0.4f * m_size.py + m_size.py * 0.1f);
    EXPECT_GT(stacked.glyphs.front().offset.y, stacked.glyphs.back().offset.y + 20.0f);
    UiCardCaptionClose(&stacked);
    EXPECT_TRUE(stacked.glyphs.empty());

    UiCardCaption turned = Decoded(u"Ranger", true);
    UiCardCaptionLayout(m_frame, &turned, m_size, 0xFFFFFFFF, false);
    EXPECT_TRUE(turned.turned);
    EXPECT_EQ(turned.glyphs.size(), 1u) << "one line";
    UiCardCaptionClose(&turned);
}

// Nothing is laid out without a decoded text or before the carousel has a
// size.
TEST_F(UiCardSelectCaptionTest, NothingWithoutTextOrSize) {
    UiCardCaption none;
    UiCardCaptionLayout(m_frame, &none, m_size, 0xFFFFFFFF, false);
    EXPECT_TRUE(none.glyphs.empty());
    UiCardCaption sizeless = Decoded(u"Ranger", false);
    UiCardCaptionLayout(m_frame, &sizeless, {}, 0xFFFFFFFF, false);
    EXPECT_TRUE(sizeless.glyphs.empty());
}

// A caption whose characters come from a font range still on its way is
// laid out again once the range has arrived, and then waits no more.
class UiCardCaptionWaitTest : public FrameSysTest {
protected:
    static constexpr uint32_t kRangeFileId = 0x2347;

    void SetUp() override {
        FrameSysTest::SetUp();
        ASSERT_TRUE(m_archive.Made());
        GrFontSetDownloadFunc([](uint32_t) { return true; });
        FrameFontReset();
        FrameTextInstall();
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kRangeFileId, path);
        const char16_t* const names[1] = {path};
        const FrameFontRange ranges[1] = {{'A', 'E'}};
        const int32_t extents[2] = {8, 16};
        FrameFontRegister(0, 0, 0, 0, extents, 1, names, ranges, 0);
        m_frame = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
        FrameSetRect(m_frame, {0, 0}, {800, 600});
    }
    void TearDown() override {
        FrameSysTest::TearDown();
        FrameSetTextHooks(nullptr);
        FrameSetFontHooks(nullptr);
        FrameFontReset();
        GrFontSetDownloadFunc(nullptr);
    }

    TestDefaultArchive m_archive{"hm-caption-wait"};
    FrameId m_frame = 0;
};

TEST_F(UiCardCaptionWaitTest, ACaptionWaitingForItsFontRangeIsLaidOutAgainWhenItArrives) {
    UiCardCaption caption;
    caption.text = u"ABBA";
    caption.decoded = true;
    const UiCardCaptionSize size = {60.0f, 60.0f, {0.01f, 0.01f, 1.0f}};
    UiCardCaptionLayout(m_frame, &caption, size, 0xFFFFFFFF, false);
    EXPECT_TRUE(caption.waiting);
    Step();
    EXPECT_FALSE(UiCardCaptionNeedsLayout(caption)) << "nothing has arrived";

    const std::vector<uint8_t> records = FntTestBoxRange('A', 'F', 5, 10, 4);
    HFile file = FileOpenId(kRangeFileId, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, records.data(), uint32_t(records.size())));
    HandleClose(HandleRecOf(file));
    // The fonts look for the file at the end of each step (the read may
    // complete in the background): at most ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!UiCardCaptionNeedsLayout(caption) && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::yield();
    }
    ASSERT_TRUE(UiCardCaptionNeedsLayout(caption));
    UiCardCaptionLayout(m_frame, &caption, size, 0xFFFFFFFF, false);
    EXPECT_FALSE(caption.waiting) << "laid out with its glyphs";
    EXPECT_FALSE(UiCardCaptionNeedsLayout(caption));
    UiCardCaptionClose(&caption);
}

}  // namespace
