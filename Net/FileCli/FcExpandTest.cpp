#include "Net/FileCli/FcExpand.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Compress/CmpApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(unsigned n, uint32_t seed) {
    // Compressible but not trivial: words from a small vocabulary.
    static const char* kWords[] = {"moor ", "hollow ", "lantern ", "stone ", "river ", "keep ", "ash "};
    Bytes out;
    while (out.size() < n) {
        seed = seed * 1103515245 + 12345;
        const char* w = kWords[(seed >> 16) % 7];
        out.insert(out.end(), w, w + strlen(w));
    }
    out.resize(n);
    return out;
}

Bytes Compress(const Bytes& src, const Bytes* old = nullptr) {
    Bytes out(src.size());
    uint32_t outBytes = 0;
    CmpCompress(out.data(), &outBytes, src.data(), uint32_t(src.size()), old ? old->data() : nullptr,
                old ? uint32_t(old->size()) : 0, 0);
    out.resize(outBytes);
    return out;
}

TEST(FcExpand, CrcContinuesOverTheFileId) {
    Bytes data = Text(1000, 1);
    uint8_t id[4] = {0x78, 0x56, 0x34, 0x12};
    uLong expected = crc32(crc32(0, data.data(), uInt(data.size())), id, 4);
    EXPECT_EQ(uint32_t(expected), FcFileCrc(data.data(), uint32_t(data.size()), 0x12345678));
    EXPECT_NE(FcFileCrc(data.data(), uint32_t(data.size()), 0x12345678),
              FcFileCrc(data.data(), uint32_t(data.size()), 0x12345679));
}

TEST(FcExpand, WindowDeltaAndStoredFiles) {
    const uint32_t kFileId = 0x4242;
    Bytes old = Text(20000, 7);
    Bytes cur = old;
    for (size_t i = 100; i < cur.size(); i += 997)
        cur[i] ^= 0x20;
    Bytes noise(3000);
    uint32_t seed = 5;
    for (auto& b : noise)
        b = uint8_t((seed = seed * 1664525 + 1013904223) >> 24);

    struct Case {
        const char* name;
        Bytes data;
        Bytes packed;
        const Bytes* old;
    };
    const Case kCases[] = {
        {"window", cur, Compress(cur), nullptr},
        {"delta", cur, Compress(cur, &old), &old},
        {"stored", noise, Compress(noise), nullptr},
    };
    for (const Case& c : kCases) {
        if (std::string(c.name) == "stored") {
            ASSERT_EQ(c.data.size(), c.packed.size());
        }
        uint32_t crc = FcFileCrc(c.data.data(), uint32_t(c.data.size()), kFileId);
        TArray<uint8_t> out;
        ASSERT_TRUE(FcExpandDownload(&out, kFileId, crc, c.packed.data(), uint32_t(c.packed.size()),
                                     uint32_t(c.data.size()), c.old ? c.old->data() : nullptr,
                                     c.old ? uint32_t(c.old->size()) : 0))
            << c.name;
        ASSERT_EQ(c.data, Bytes(out.Ptr(), out.Ptr() + out.Count())) << c.name;
    }
    // A delta must be smaller than the window form for it to be worth sending.
    EXPECT_LT(Compress(cur, &old).size(), Compress(cur).size());
}

TEST(FcExpand, RejectsBadDownloads) {
    const uint32_t kFileId = 77;
    Bytes old = Text(8000, 3);
    Bytes cur = Text(8000, 3);
    cur[4000] = '!';
    Bytes window = Compress(cur);
    Bytes delta = Compress(cur, &old);
    ASSERT_LT(delta.size(), window.size());
    uint32_t crc = FcFileCrc(cur.data(), uint32_t(cur.size()), kFileId);
    Bytes corrupt = window;
    for (size_t i = 8; i < corrupt.size(); i += 5)
        corrupt[i] ^= 0xA5;
    Bytes otherOld = Text(8000, 4);

    struct Case {
        const char* name;
        uint32_t fileId;
        uint32_t crc;
        const Bytes* packed;
        uint32_t packedBytes;
        uint32_t outBytes;
        const Bytes* old;
    };
    const uint32_t n = uint32_t(cur.size());
    const Case kCases[] = {
        {"crc of another file id", kFileId + 1, crc, &window, uint32_t(window.size()), n, nullptr},
        {"wrong crc", kFileId, crc ^ 1, &window, uint32_t(window.size()), n, nullptr},
        {"corrupt stream", kFileId, crc, &corrupt, uint32_t(corrupt.size()), n, nullptr},
        {"truncated stream", kFileId, crc, &window, uint32_t(window.size() / 2), n, nullptr},
        {"delta without its old version", kFileId, crc, &delta, uint32_t(delta.size()), n, nullptr},
        {"delta against another old version", kFileId, crc, &delta, uint32_t(delta.size()), n, &otherOld},
        {"uncompressed size 0", kFileId, crc, &window, uint32_t(window.size()), 0, nullptr},
        {"compressed size 0", kFileId, crc, &window, 0, n, nullptr},
        {"compressed above uncompressed", kFileId, crc, &window, uint32_t(window.size()), 10, nullptr},
        {"uncompressed above the limit", kFileId, crc, &window, uint32_t(window.size()), 0x3F00001, nullptr},
        {"wrong uncompressed size", kFileId, crc, &window, uint32_t(window.size()), n + 1, nullptr},
    };
    for (const Case& c : kCases) {
        TArray<uint8_t> out;
        out.SetCount(3);
        EXPECT_FALSE(FcExpandDownload(&out, c.fileId, c.crc, c.packed->data(), c.packedBytes, c.outBytes,
                                      c.old ? c.old->data() : nullptr, c.old ? uint32_t(c.old->size()) : 0))
            << c.name;
        EXPECT_EQ(0u, out.Count()) << c.name;
    }
}

}  // namespace
