// The content kit carries what the UI reads by id (its own pictures and
// the controls' bullet): every picture at the
// size the UI cuts it by, the gamepad settings form, and the texts of the
// screenshot lines and unlock types.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Game/Ui/UiAccountFeature.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiGamepad.h"
#include "Game/Ui/UiInput.h"
#include "Game/Ui/UiScreenCapture.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentProfile.h"
#include "Tools/Content/ContentStringFile.h"
#include "Tools/Content/ContentUiArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Holds the content sources against the ids and limits compiled into the UI code. One test merges
// the parsed art source with the built-in art table into one map of sizes by file id and looks the
// UI's pictures up in it; the other checks the profile file list and the English text source.
// Sources are found under the folder named by HM_TEST_DATA, or under the working folder when that
// is unset.
std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

TEST(UiArtContent, EveryPictureAtItsSize) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource(TestReadFile(SourceRoot() + "/" + CONTENT_ART_SOURCE), &arts, &error)) << error;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> sizes;
    for (const ContentArt& art : arts)
        sizes[art.fileId] = {art.width, art.height};
    // Runs after the parsed pictures, so where both sources give the same file id, the size from
    // this table is the one tested.
    for (unsigned i = 0; i < CONTENT_UI_ARTS; ++i)
        sizes[ContentUiArtGetInfo(i).fileId] = {ContentUiArtGetInfo(i).width, ContentUiArtGetInfo(i).height};
    const uint32_t kExpected[][3] = {
        {UI_KEY_CAP_ART_FILE, 128, 128},        {UI_GAMEPAD_ART_FILE, 256, 512},
        {UI_ART_HIGHLIGHT_FILE, 16, 16},        {UI_ART_PRESSED_FILE, 16, 16},
        {UI_ART_PRESSED_HIGHLIGHT_FILE, 16, 16}, {UI_ART_BANNER_FILE, 256, 64},
        {UI_ART_FRAME_FILE, 128, 128},          {UI_ART_BUTTON_FILE, 64, 32},
        {UI_ART_BULLET_FILE, 16, 16},           {UI_ART_STRIP_FILE, 512, 128},
    };
    for (const auto& e : kExpected) {
        // Must come before the lookups below: operator[] on a missing id would insert a 0 by 0
        // entry and report a wrong size instead of a missing picture.
        ASSERT_TRUE(sizes.count(e[0])) << e[0];
        EXPECT_EQ(sizes[e[0]].first, e[1]) << e[0];
        EXPECT_EQ(sizes[e[0]].second, e[2]) << e[0];
    }
}

TEST(UiArtContent, GamepadFormAndTexts) {
    // The position counts here, not just the presence: the form has to be the first profile file.
    EXPECT_EQ(kContentProfileFiles[0].fileId, UI_GAMEPAD_SETTINGS_FILE_ID);
    ContentStringTable table;
    std::string error;
    ASSERT_TRUE(ContentParseStringSource(TestReadFile(SourceRoot() + "/Content/Text/en.txt"), &table, &error)) << error;
    std::vector<uint32_t> ids = {UI_SCREEN_TEXT_SAVED, UI_SCREEN_TEXT_NO_NAME};
    for (uint32_t type = 0; type < UI_UNLOCK_TYPES; ++type)
        ids.push_back(UiAccountFeatureGetNameTextId(type));
    for (uint32_t id : ids)
        EXPECT_TRUE(table.count(id)) << "text " << id;
}

}  // namespace
