// Text laid out while a font range it needs is still on its way: the frame
// system lays out again exactly the layers whose text asked for the range,
// once the range has arrived, at the next render step.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/FntTestUtil.h"
#include "Engine/Gr/Font/GrFont.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kRangeFileId = 0x2346;
constexpr uint32_t kTextLayer = 4;

bool AcceptDownload(uint32_t) {
    return true;
}

// Frames draw the text in their user data ('A' to 'E' come from the
// streamed range) into the text layer and a solid quad into layer 0.
class FrameTextWaitTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        ASSERT_TRUE(m_archive.Made());
        GrFontSetDownloadFunc(AcceptDownload);
        FrameFontReset();
        FrameTextInstall();
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kRangeFileId, path);
        const char16_t* const names[1] = {path};
        const FrameFontRange ranges[1] = {{'A', 'E'}};
        const int32_t extents[2] = {8, 16};
        FrameFontRegister(0, 0, 0, 0, extents, 1, names, ranges, 0);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId != FRAME_MSG_REPAINT)
                return FrameCallBase(hdr, data, out);
            const auto* request = static_cast<const FrameRepaintRec*>(data);
            m_repaints.push_back({hdr.frameId, request->layers});
            const auto* text = reinterpret_cast<const char16_t*>(FrameGetUserData(hdr.frameId));
            if (request->layers & 1)
                FrameAddSolidModel(hdr.frameId, {0, 0, 4, 4}, 0xFF000000, 0, nullptr);
            if (request->layers & (1u << kTextLayer)) {
                const uint32_t options[4] = {FRAME_TEXT_SINGLE_LINE, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
                FrameAddTextModels(hdr.frameId, text, uint32_t(std::char_traits<char16_t>::length(text)),
                                   {0, 0, request->width, request->height}, options, nullptr, nullptr,
                                   kTextLayer);
            }
            return 0;
        };
    }
    void TearDown() override {
        FrameSysTest::TearDown();
        FrameSetTextHooks(nullptr);
        FrameSetFontHooks(nullptr);
        FrameFontReset();
        GrFontSetDownloadFunc(nullptr);
    }

    FrameId TextFrame(const char16_t* text, float y) {
        const FrameId frame = FrameCreate(0, 0, ++m_code, FrameTestProc(0), 0, nullptr);
        FrameSetUserData(frame, reinterpret_cast<uintptr_t>(text));
        FrameSetRect(frame, {10, y}, {200, 40});
        return frame;
    }
    // The range's file arrives in the archive.
    static void StoreRange() {
        const std::vector<uint8_t> records = FntTestBoxRange('A', 'F', 5, 10, 4);
        HFile file = FileOpenId(kRangeFileId, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, records.data(), uint32_t(records.size())));
        HandleClose(HandleRecOf(file));
    }

    TestDefaultArchive m_archive{"hm-text-wait"};
    uint32_t m_code = 0;
    std::vector<std::pair<FrameId, uint32_t>> m_repaints;
};

TEST_F(FrameTextWaitTest, OnlyTextThatWaitedIsLaidOutAgainWhenItsRangeArrives) {
    const FrameId waiting = TextFrame(u"ABBA", 10);
    const FrameId other = TextFrame(u"xyz", 60);  // no range covers these: nothing to wait for
    Step();
    ASSERT_EQ(m_repaints.size(), 2u);
    EXPECT_EQ(FrameTextWaitingCount(), 1u);
    m_repaints.clear();
    // Nothing has arrived: nothing is laid out again.
    Step();
    Step();
    EXPECT_TRUE(m_repaints.empty());

    StoreRange();
    // The fonts look for the file at the end of each step (the read may
    // complete in the background); the step after its arrival repaints.
    for (int i = 0; i < 10000 && m_repaints.empty(); ++i) {
        Step();
        if (m_repaints.empty())
            std::this_thread::yield();
    }
    ASSERT_EQ(m_repaints.size(), 1u);
    EXPECT_EQ(m_repaints[0], (std::pair<FrameId, uint32_t>{waiting, 1u << kTextLayer}));
    EXPECT_EQ(FrameTextWaitingCount(), 0u);  // laid out with its glyphs: no longer waiting
    m_repaints.clear();
    Step();
    EXPECT_TRUE(m_repaints.empty());
    FrameDestroy(other);
    FrameDestroy(waiting);
}

// A frame sized to its text (its width measured) whose characters come from
// the range: measured while the range is on its way they take the width of
// missing characters; once it has arrived the frame is measured again and
// takes the width of the glyphs.
TEST_F(FrameTextWaitTest, AFrameSizedToItsTextIsMeasuredAgainWhenItsRangeArrives) {
    static const char16_t kText[] = u"ABBA";
    const uint32_t options[4] = {FRAME_TEXT_SINGLE_LINE, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
    const auto measure = [&](FrameId frame) {
        return FrameMeasureText(frame, kText, 4, {0, 0, 1000, 40}, options, nullptr);
    };
    unsigned measures = 0;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.msgId != FRAME_MSG_MEASURE)
            return FrameCallBase(hdr, data, out);
        ++measures;
        const MathVec2 size = measure(hdr.frameId);
        static_cast<FrameMeasureRec*>(data)->desired[0] = size.x;
        static_cast<FrameMeasureRec*>(data)->desired[1] = 40;
        return 0;
    };
    const FrameId frame = FrameCreate(0, 0, ++m_code, FrameTestProc(1), 0, nullptr);
    FrameSetRect(frame, {10, 10}, {0, 40});
    Step();
    ASSERT_GT(measures, 0u);
    const float waitingWidth = FrameGetOuterRect(frame).x1 - FrameGetOuterRect(frame).x0;
    EXPECT_EQ(FrameTextWaitingCount(), 1u);

    const uint32_t arrived = GrFontGetStreamedRanges();
    StoreRange();
    for (int i = 0; i < 10000 && GrFontGetStreamedRanges() == arrived; ++i) {
        Step();
        if (GrFontGetStreamedRanges() == arrived)
            std::this_thread::yield();
    }
    ASSERT_NE(GrFontGetStreamedRanges(), arrived);
    const float glyphWidth = measure(frame).x;
    ASSERT_NE(glyphWidth, waitingWidth);  // the glyphs are not as wide as missing characters
    // The step after the arrival notes the frame's size as out of date, the
    // next lays it out again.
    Step();
    Step();
    EXPECT_FLOAT_EQ(FrameGetOuterRect(frame).x1 - FrameGetOuterRect(frame).x0, glyphWidth);
    EXPECT_EQ(FrameTextWaitingCount(), 0u);
    FrameDestroy(frame);
}

TEST_F(FrameTextWaitTest, ADestroyedFrameIsForgotten) {
    const FrameId frame = TextFrame(u"CAB", 10);
    Step();
    EXPECT_EQ(FrameTextWaitingCount(), 1u);
    FrameDestroy(frame);
    Step();
    EXPECT_EQ(FrameTextWaitingCount(), 0u);
}

}  // namespace
