// The model effects file: the kit's file loads and converts; short, wrong
// and damaged files are refused before any offset is followed.
#include "Engine/Model/Omet/Omet.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Tools/Content/ContentEffects.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the effects loader against a temporary archive and a log queue that are set up anew for
// each test. One test loads a good file and reads the converted layers back; the other damages
// copies of that file and expects refusal. Files go in by file id and come back through the path
// made from the same id, and the log queue must exist before a load whose error line is read.
class OmetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    void TearDown() override { LogQueueDestroy(m_log); }
    TestDefaultArchive m_archive{"hm-omet"};
    LogQueue* m_log = nullptr;
};

TEST_F(OmetTest, TheKitsEffectsFileLoadsAndConverts) {
    TestModelWriteStream(MODEL_EFFECTS_FILE_ID, 0, ContentEffectsDefault());
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(MODEL_EFFECTS_FILE_ID, path);
    TArray<uint8_t> buffer;
    const uint8_t* data = nullptr;
    ASSERT_TRUE(ModelEffectsLoad(path, &buffer, &data));
    // Keys 1 and 2 (the translucent and overlay sets) come first, then the
    // glow (3) and a plain effect (4).
    ASSERT_EQ(OmetGetEffectCount(data), 4u);
    const OmetEffectView glow = OmetGetEffect(data, 2);
    ASSERT_EQ(glow.layerCount, 2u);
    EXPECT_EQ(ByteGetLe32(glow.ops), 3u);         // operation 1
    // Four bytes on is the second layer's word, as every layer array holds 32-bit entries.
    EXPECT_EQ(ByteGetLe32(glow.ops + 4), 1u);     // operation 8
    EXPECT_EQ(ByteGetLe32(glow.texFlags), 0x9u);  // flags 0x5
    // A negative source comes through the conversion unchanged.
    EXPECT_EQ(int32_t(ByteGetLe32(glow.texArrays + 4)), -1);
    EXPECT_EQ(OmetGetEffect(data, 3).layerCount, 0u);
}

TEST_F(OmetTest, BadFilesAreRefused) {
    const std::vector<uint8_t> good = ContentEffectsDefault();
    ASSERT_TRUE(OmetValidate(good.data(), uint32_t(good.size())));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // One byte short of holding the flag byte at 12, so the first length test refuses it.
    std::vector<uint8_t> twelve(good.begin(), good.begin() + 12);
    cases.push_back({"twelve bytes", twelve});
    std::vector<uint8_t> b = good;
    b[0] = 'X';
    cases.push_back({"magic", b});
    b = good;
    BytePutLe32(&b[4], 2);
    cases.push_back({"version", b});
    b = good;
    // The stored count must be strictly below the file size, so equality is the nearest value that
    // fails.
    BytePutLe32(&b[8], uint32_t(b.size()));
    cases.push_back({"byte count equal to the size", b});
    b = good;
    // A table for 1000 effects needs 4000 bytes from its start.
    BytePutLe32(&b[16], 1000);
    cases.push_back({"effect table past the end", b});
    b = good;
    // The target is 28 + 0x7FFFFFF0 = 0x8000000C, which would be negative in signed 32 bits; the
    // 64-bit sum keeps it a large position past the end.
    BytePutLe32(&b[28], 0x7FFFFFF0);
    cases.push_back({"effect table offset wild", b});
    b = good;
    BytePutLe32(&b[52], 100000);
    cases.push_back({"texture table past the end", b});
    for (const Case& c : cases)
        EXPECT_FALSE(OmetValidate(c.bytes.data(), uint32_t(c.bytes.size()))) << c.what;
    // Flipping any byte of the good file never makes a check read outside it.
    for (size_t at = 0; at < good.size(); ++at) {
        // Each round starts again from the good file, so exactly one byte differs.
        b = good;
        b[at] ^= 0x80;
        // Some flips leave a file that still validates; converting it sends the unchecked getters
        // over the altered bytes.
        if (OmetValidate(b.data(), uint32_t(b.size())))
            OmetConvertEffects(b.data());
    }

    // The same refusal through the whole loader, which must also leave data null and log the
    // failing file.
    TestModelWriteStream(MODEL_EFFECTS_FILE_ID, 0, twelve);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(MODEL_EFFECTS_FILE_ID, path);
    TArray<uint8_t> buffer;
    const uint8_t* data = nullptr;
    EXPECT_FALSE(ModelEffectsLoad(path, &buffer, &data));
    EXPECT_EQ(data, nullptr);
    const auto lines = TestLogTake(m_log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("ModelEffectsInitialize() failed on file '0x0325af'"), std::string::npos)
        << lines.back();
}

}  // namespace
