// Model fixtures for tests (see MdlTestUtil.h).
#include "Engine/Model/MdlTestUtil.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlExpand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Carries model descriptions from text through the compact format into the default test archive
// and back, so tests can work on real stored streams. A description is parsed, written to bytes
// and stored in stream 0 of its file id. Expansion reads that same stream, so a model has to be
// stored before it is expanded. Failed checks are reported through gtest, and the helpers that
// return a value still return what they have, possibly empty.
ContentModel TestModelFixture(const std::string& name) {
    const char* root = getenv("HM_TEST_DATA");
    const std::string path = std::string(root ? root : ".") + "/Content/Models/" + name + ".model";
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    ContentModel model;
    std::string error;
    EXPECT_TRUE(file && ContentModelParse(text.str(), &model, &error)) << path << ": " << error;
    return model;
}

std::vector<uint8_t> TestModelBytes(const ContentModel& model) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ContentModelWrite(model, &bytes, &error)) << error;
    return bytes;
}

void TestModelWriteStream(uint32_t fileId, uint8_t stream, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_WRITE, nullptr);
    // A fatal assertion returns from the function, which gtest allows only where the return type
    // is void.
    ASSERT_TRUE(file);
    static const uint8_t kNone = 0;
    // data() of an empty vector may be null, so a zero-length write points at a real byte instead.
    EXPECT_TRUE(FileWrite(file, bytes.empty() ? &kNone : bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

void TestModelStore(const ContentModel& model) {
    TestModelWriteStream(model.fileId, 0, TestModelBytes(model));
}

std::vector<uint8_t> TestModelStream(uint32_t fileId, uint8_t stream) {
    std::vector<uint8_t> bytes;
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_READ, nullptr);
    if (!file)
        return bytes;
    uint32_t size = 0;
    const void* data = FileLockData(file, &size);
    if (data) {
        // The bytes are copied before the unlock, so the result does not depend on the lock or the
        // handle.
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return bytes;
}

int TestModelExpand(uint32_t fileId) {
    // An absent stream arrives here as an empty vector and is passed on with size 0.
    const std::vector<uint8_t> compact = TestModelStream(fileId, 0);
    return ModelFileExpand(fileId, uint32_t(compact.size()), compact.data(), nullptr);
}

std::vector<uint8_t> TestModelChunk(const std::vector<uint8_t>& container, uint32_t id) {
    std::vector<uint8_t> out;
    HRiff riff = RiffOpen(0, uint32_t(container.size()), container.data());
    if (!riff)
        return out;
    uint32_t bytes = 0;
    if (const uint8_t* data = RiffLockChunk(riff, id, &bytes)) {
        out.assign(data, data + bytes);
        RiffUnlockChunk(riff, id);
    }
    RiffClose(riff);
    return out;
}
