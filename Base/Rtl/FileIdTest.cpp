/*
 * Checks that ids and streams survive encoding to a path and back, and that other strings decode
 * to id 0.
 */
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

namespace {

TEST(FileId, PathsRoundTrip) {
    // 0xFF00 encodes as units 0xFFFF, 0x100; 0xFF01 wraps the first to 0x100 and carries into the
    // second, 0x101.
    const uint32_t ids[] = {1, 2, 0xFF00, 0xFF01, 123456, 0x7FFFFFFF, FILE_ID_MAX};
    for (uint32_t id : ids) {
        for (uint8_t stream : {0, 1, 255}) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdStreamToPath(id, stream, path);
            // 99 matches no tested stream, so stream 0 must really be written.
            uint8_t back = 99;
            EXPECT_EQ(ExtractArchiveFileId(path, &back), id);
            EXPECT_EQ(back, stream);
            for (char16_t unit : {path[0], path[1]})
                EXPECT_GE(unit, 0x100);
        }
    }
    char16_t path[3];
    FileIdToPath(1, path);
    EXPECT_EQ(path[0], 0x100);
    EXPECT_EQ(path[1], 0x100);
    EXPECT_EQ(path[2], 0);
}

TEST(FileId, OtherStringsAreDiskPaths) {
    struct Case {
        const char16_t* path;
    };
    const Case cases[] = {
        {u"C:\\Hm.dat"},   {u"a"}, {u""}, {u"\u0100a"}, {u"\u0100\u0100a"}, {u"\u0100\u0100\u0101\u0101"},
        {u"\u00FF\u0100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileIdFromPath(c.path), 0u);
}

}  // namespace
