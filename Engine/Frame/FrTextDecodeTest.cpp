/*
 * Checks that a newer decode request replaces the older one with the same cookie, and that
 * destroying a frame drops its requests. The fixture points a language at a string file that does
 * not exist yet, which holds requests pending, and records each decoded message its frame
 * receives. A test makes its requests first and then calls Arrive, which writes the file and pumps
 * the text system.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

namespace {

// Language 6 has one string file that is not there until the test writes
// it, so decodes stay pending until then.
class FrameDecodeTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        FrameTextInstall();
        // The download function does nothing, so the strings have to come from the file that
        // Arrive writes.
        TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
        m_path = TestWide(m_folder.Path("late"));
        const char16_t* paths[] = {m_path.c_str()};
        TextSetLanguageFiles(6, 1, paths);
        TextSetLanguage(6);
        m_frame = FrameCreate(m_root, 0, 1, FrameTestProc(0), 0, nullptr);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
            if (hdr.msgId == FRAME_MSG_TEXT_DECODED) {
                const FrameTextDecodedRec* rec = static_cast<const FrameTextDecodedRec*>(data);
                // The text is copied, because the record is a local of the sender and ends with
                // the message.
                m_results.push_back({rec->cookie, rec->text});
            }
            return 0;
        };
    }

    void TearDown() override {
        FrameTest::TearDown();
        FramePartRegister(FRAME_PART_TEXT, nullptr);
        FrameSetFontHooks(nullptr);
    }

    void Arrive() {
        // Strings 1 and 2 differ, so a result shows which request it came from.
        ContentStringTable table;
        table[1] = {u"Jes", 0};
        table[2] = {u"Ne", 0};
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
        ASSERT_TRUE(TestWriteFile(m_folder.Path("late"), std::string(bytes.begin(), bytes.end())));
        for (int i = 0; i < 8; ++i)
            TextPump(16);
    }

    TextTestContext m_text;
    TestTempFolder m_folder{"hm_frdecode"};
    std::u16string m_path;
    FrameId m_frame = 0;
    std::vector<std::pair<uint32_t, std::u16string>> m_results;
};

TEST_F(FrameDecodeTest, OnlyTheLatestRequestPerCookieArrives) {
    FrameDecodeText(m_frame, TextEncodeId(1), 7);
    FrameDecodeText(m_frame, TextEncodeId(2), 7);
    FrameDecodeText(m_frame, TextEncodeId(1), 8);
    // The second request with cookie 7 cancelled the first, leaving one for 7 and one for 8.
    EXPECT_EQ(FrameTextPendingDecodes(), 2u);
    Arrive();
    ASSERT_EQ(m_results.size(), 2u);
    // Sorted by cookie, so the check does not depend on the order of arrival.
    std::sort(m_results.begin(), m_results.end());
    EXPECT_EQ(m_results[0], (std::pair<uint32_t, std::u16string>{7, u"Ne"}));
    EXPECT_EQ(m_results[1], (std::pair<uint32_t, std::u16string>{8, u"Jes"}));
    EXPECT_EQ(FrameTextPendingDecodes(), 0u);
}

TEST_F(FrameDecodeTest, DestroyedFrameNeverHearsOfItsDecodes) {
    FrameDecodeText(m_frame, TextEncodeId(1), 7);
    FrameDestroy(m_frame);
    // Checked before Arrive: the destruction itself must empty the list, not the arrival of the
    // text.
    EXPECT_EQ(FrameTextPendingDecodes(), 0u);
    Arrive();
    EXPECT_TRUE(m_results.empty());
}

}  // namespace
