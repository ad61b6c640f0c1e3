/*
 * Builds the art archive and the UI forms for picture tests from the content kit's sources, found
 * under the folder in HM_TEST_DATA or else the current one. Art is collected in memory by file id,
 * written out as one archive and opened, and then the forms are compiled and handed to the frame
 * system. The archive must be open before the forms load, and each step relies on the one before,
 * so the first failure ends the work.
 */
#include "Game/Ui/UiKitTestUtil.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Const/ConstText.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentUiArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

void UiTestLoadKitArtAndForms(const TestTempFolder& folder, std::unique_ptr<TestDefaultArchiveFile>* archive,
                              std::initializer_list<uint32_t> only, std::initializer_list<uint32_t> generated,
                              const std::map<uint32_t, std::vector<uint8_t>>* extra) {
    const char* root = getenv("HM_TEST_DATA");
    const std::string source = root ? root : ".";
    ContentFileSet files;
    std::string error;
    for (const char* path : CONTENT_ART_SOURCES) {
        std::vector<ContentArt> arts;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(source + "/" + path), &arts, &error)) << error;
        for (const ContentArt& art : arts)
            if (only.size() == 0 || std::find(only.begin(), only.end(), art.fileId) != only.end())
                files[art.fileId] = ContentWriteArt(art);
    }
    // These are left out unless named, even when only is empty and all the parsed art goes in.
    for (unsigned index = 0; index < CONTENT_UI_ARTS; ++index) {
        const uint32_t fileId = ContentUiArtGetInfo(index).fileId;
        if (std::find(generated.begin(), generated.end(), fileId) != generated.end())
            files[fileId] = ContentMakeUiArt(index);
    }
    // Added last, so an extra file replaces kit art with the same id.
    if (extra)
        for (const auto& [id, bytes] : *extra)
            files[id] = bytes;
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("Art.dat");
    ASSERT_TRUE(ContentWriteArchive(files, path, &error)) << error;
    // Models expand into the archive as they load: with extra files it is
    // opened writable.
    *archive = std::make_unique<TestDefaultArchiveFile>(
        path, extra ? FILE_OPEN_READ | FILE_OPEN_WRITE | FILE_OPEN_RESIZE : FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE((*archive)->Made());
    UiTestLoadKitForms();
    // A failed ASSERT in UiTestLoadKitForms returns from that function only, so its failure has to
    // be checked for here.
    if (::testing::Test::HasFatalFailure())
        return;
    const int32_t extents[2] = {14, 14};
    FrameFontRegister(0, 0, 0, 0, extents, 0, nullptr, nullptr, 0);
}

void UiTestRegisterGameFontHeights() {
    for (unsigned index = 0; index < CONST_FONTS; ++index) {
        const ConstFontData* font = ConstFontGetData(index);
        // Entries without data or with a zero second size are skipped, as they give no usable
        // height.
        if (!font || !font->size2)
            continue;
        const int32_t extents[2] = {int32_t(font->size), int32_t(font->size2)};
        FrameFontRegister(font->fontSet, font->level, font->slot, font->flag, extents, 0, nullptr, nullptr,
                          font->extra);
    }
}

void UiTestLoadKitForms() {
    const char* root = getenv("HM_TEST_DATA");
    const std::string source = root ? root : ".";
    std::string error;
    // The form file is UTF-16 little-endian text.
    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        ContentMakeFormFile(TestReadFile(source + "/" + kContentFormFiles[0].source), &forms, &bytes, &error))
        << error;
    // Two bytes make one unit, low byte first: 0x41 0x00 becomes 0x0041, the letter A. Joining
    // them by hand gives the same text whatever the byte order of the machine.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    FrameLoadFormText(text.data(), unsigned(text.size()));
}
