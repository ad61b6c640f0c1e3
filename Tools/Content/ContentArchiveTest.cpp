// The content archive as the client meets it: built from the checkout's
// sources, the same bytes every time; every file opened by id and read with
// the client's own readers (string records, OTEX textures, the dependency
// table); and the whole set fetched by a file client with an empty archive
// from the test realm's file server serving the archive.
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentCinematic.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentProfile.h"
#include "Tools/Content/ContentServerText.h"
#include "Engine/Model/MdlFormat.h"
#include "Tools/Content/ContentEffects.h"
#include "Tools/Content/ContentMap.h"
#include "Tools/Content/ContentTerrainTiles.h"
#include "Tools/Content/ContentWorldMap.h"
#include "Tools/Content/ContentModel.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Gr/Font/FntFont.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrStageCompile.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgOtex.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextRecord.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Const/ConstText.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/Content/ContentFont.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentSound.h"
#include "Tools/Content/ContentSoundFiles.h"
#include "Tools/Content/ContentMaterial.h"
#include "Tools/Content/ContentStringFile.h"
#include "Tools/Content/ContentTexture.h"
#include "Tools/Content/ContentComposite.h"
#include "Tools/Content/ContentUiArt.h"
#include "Tools/TestRealm/TestFileSrv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

// HM_TEST_DATA names the checkout; without it the working directory is taken as the checkout, so a
// run that leaves it unset must start there. Callers append "/" and a path relative to the
// checkout.
std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

// Parses the material source afresh on each call. The checks are EXPECT and not ASSERT because a
// gtest ASSERT returns without a value, which a function returning a vector cannot do. After a bad
// source the caller therefore still runs, over whatever was parsed, with the failure already
// recorded.
std::vector<ContentMaterial> SourceMaterials() {
    std::vector<ContentMaterial> materials;
    std::string error;
    EXPECT_TRUE(ContentParseMaterialSource(TestReadFile(SourceRoot() + "/" + CONTENT_MATERIAL_SOURCE), &materials,
                                           &error))
        << error;
    EXPECT_FALSE(materials.empty());
    return materials;
}

// The transforms a material's layers name: one more than the largest slot.
uint32_t TransformCount(const ContentMaterial& material) {
    // Slots are signed, and a negative slot means the layer has no transform. Starting at -1 makes
    // a material without transforms come out as 0; layers with slots 0, -1 and 2 give 3, even
    // though slot 1 is never named.
    int32_t largest = -1;
    for (const ContentMaterialLayer& layer : material.layers)
        largest = std::max(largest, layer.slot);
    return uint32_t(largest + 1);
}

// Prints nothing and checks the order of the reported steps instead. It keeps the last step and
// the announced total, so the fixture can tell afterwards whether the build reached its own total.
struct QuietProgress : ContentProgress {
    unsigned steps = 0;
    unsigned last = 0;
    void OnStep(unsigned step, unsigned total, const std::string&) override {
        // last starts at 0, so the first report must be step 1, and a skipped or repeated step
        // fails here.
        EXPECT_EQ(step, last + 1);
        last = step;
        steps = total;
    }
};

// The archive is built once for the suite: the tests only read it (the one
// that builds again does so in its own folder).
class ContentArchiveTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. What goes wrong here is kept in the statics
    // and not asserted, so that SetUp reports it for each test. If the folder cannot be made,
    // s_built stays false and the error text stays empty.
    static void SetUpTestSuite() {
        s_shared = new TestTempFolder("hm_content");
        if (!s_shared->Made())
            return;
        std::string error;
        QuietProgress progress;
        s_built = ContentBuildArchive(SourceRoot(), s_shared->Path("Content.dat"), &progress, &error);
        s_buildError = error;
        // The first half rejects a build that reported no step at all, for which 0 == 0 would
        // otherwise count as complete.
        s_progressComplete = progress.steps && progress.last == progress.steps;
    }
    // The shared folder lives on the heap behind a static pointer, because gtest makes a new
    // fixture object for each test and none of them lasts for the whole suite.
    static void TearDownTestSuite() {
        delete s_shared;
        s_shared = nullptr;
    }
    // A fatal failure here makes gtest skip the test's body, so the bodies can rely on a built
    // archive and a folder of their own. s_built is true only when s_shared was made, which is why
    // the pointer can be used after that check.
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        ASSERT_TRUE(s_built) << s_buildError;
        EXPECT_TRUE(s_progressComplete);
        m_path = s_shared->Path("Content.dat");
    }
    // Opens the shared archive for reading only, since the other tests use the same file. The
    // caller checks the result for null and gives it back with ExeFileArchiveRelease.
    ExeFileArchive* OpenBuilt() {
        return ExeFileArchiveOpen(TestWide(m_path).c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr,
                                  nullptr, nullptr);
    }

    // Written by SetUpTestSuite and read by SetUp. The statics carry the result of the one build
    // to the fixture objects of the separate tests.
    static inline TestTempFolder* s_shared = nullptr;
    static inline bool s_built = false;
    static inline bool s_progressComplete = false;
    static inline std::string s_buildError;

    // A folder for this test alone, where archives can be written without touching the shared one.
    TestTempFolder m_folder{"hm_content"};
    std::string m_path;  // the suite's archive
};

TEST_F(ContentArchiveTest, SameSourcesGiveTheSameBytes) {
    const std::string first = TestReadFile(m_path);
    // Without this check two failed reads, both giving an empty string, would compare equal below.
    ASSERT_FALSE(first.empty());
    // Built again over an old archive, which is replaced, not added to.
    const std::string old = m_folder.Path("Content.dat");
    // The old archive is a complete, valid one. Had the build added to it instead of replacing it,
    // the file would no longer match the first build's bytes.
    ASSERT_TRUE(TestWriteFile(old, first));
    std::string error;
    // The suite's archive was built with a progress object and this one without, so the comparison
    // also shows that reporting has no effect on the bytes. The strings are compared inside
    // EXPECT_TRUE, which keeps a mismatch from printing whole archives.
    ASSERT_TRUE(ContentBuildArchive(SourceRoot(), old, nullptr, &error)) << error;
    EXPECT_TRUE(TestReadFile(old) == first);
    // The same build to a path where no file exists yet, so neither an old archive nor the file's
    // name may influence the bytes.
    ASSERT_TRUE(ContentBuildArchive(SourceRoot(), m_folder.Path("Again.dat"), nullptr, &error)) << error;
    EXPECT_TRUE(TestReadFile(m_folder.Path("Again.dat")) == first);
}

// The source folder is never made, so every source is missing. The test fixes which one the reason
// names: the English text file.
TEST_F(ContentArchiveTest, MissingSourceIsReportedAndNoArchiveIsLeft) {
    std::string error;
    const std::string path = m_folder.Path("None.dat");
    EXPECT_FALSE(ContentBuildArchive(m_folder.Path("nowhere"), path, nullptr, &error));
    EXPECT_NE(error.find("Content/Text/en.txt"), std::string::npos) << error;
    EXPECT_TRUE(TestReadFile(path).empty());
    // The archive is put together under this second name before it is moved to its path, so a
    // failed build must leave neither name behind.
    EXPECT_TRUE(TestReadFile(path + ".building").empty());
}

// Every string file decodes to its source's texts, every texture reads back
// as the pixels it was drawn from, and the dependency table lists exactly
// the files stored.
TEST_F(ContentArchiveTest, EveryFileReadsBackWithTheClientsReaders) {
    ExeFileArchive* archive = OpenBuilt();
    ASSERT_TRUE(archive);

    std::vector<uint8_t> tableBytes;
    // The table is stored under its own file id but does not list itself, so it is read directly
    // here and counted separately below.
    ASSERT_EQ(ExeFileRead(archive, CONTENT_DEPEND_FILE_ID, 0, &tableBytes), EXE_FILE_READ_OK);
    FcDepTable table;
    ASSERT_EQ(table.Parse(tableBytes.data(), uint32_t(tableBytes.size())), unsigned(FC_DEP_OK));
    TArray<FcDepElement> listed;
    table.ListAll(&listed);
    // Each listed id starts as unchecked. The sections below assert that an id is present before
    // marking it, using count because operator[] would insert a missing id. The loop at the end
    // reports ids that nobody marked. Together they catch a generated file absent from the table
    // and a listed file with no source.
    std::map<uint32_t, bool> seen;
    for (const FcDepElement& e : listed) {
        // Each file is a first version, so its file id doubles as its base id. The file server
        // test relies on this when it reads the client's files by file id.
        EXPECT_EQ(e.fileId, e.baseId);
        seen[e.fileId] = false;
    }
    std::vector<ExeArchiveFileRecord> records;
    ExeFileListFiles(archive, &records);
    // The table itself makes the difference of one: 500 listed files mean 501 records. A stored
    // file that the table forgot would raise the first number alone.
    EXPECT_EQ(records.size(), listed.Count() + 1) << "the table and the files it lists";

    // String files: each record checked and decoded against the source.
    unsigned strings = 0;
    for (const ContentLanguage& lang : kContentLanguages) {
        ContentStringTable source;
        std::string error;
        ASSERT_TRUE(ContentParseStringSource(
            TestReadFile(SourceRoot() + "/Content/Text/" + lang.code + ".txt"), &source, &error))
            << error;
        ASSERT_FALSE(source.empty()) << lang.code;
        // The text file table gives file-id paths, one for each string file of the language, and
        // FileIdFromPath turns them back into the numbers used by the archive.
        const char16_t* const* ids = ConstTextGetFileIds(lang.language);
        ASSERT_TRUE(ids);
        // The number of string files the source needs, counted from 0. The entry just after them
        // in the path table must not lead to a listed file, which is checked after this loop.
        const uint32_t files = ContentStringFileCount(source, TEXT_STRINGS_PER_FILE);
        for (uint32_t index = 0; index < files; ++index) {
            const uint32_t fileId = FileIdFromPath(ids[index]);
            ASSERT_TRUE(seen.count(fileId)) << lang.code << " file " << index;
            seen[fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, fileId, 0, &bytes), EXE_FILE_READ_OK);
            // Records lie end to end with no index: at is the offset of the current record and
            // moves on by the length TextRecordCheck returns. A length of 0 means a bad record and
            // has to stop the test, as the walk could not advance.
            size_t at = 0;
            TArray<uint8_t> work;
            TArray<char16_t> text;
            // With N strings per file, file 0 holds ids 0 to N-1 and file 1 holds N to 2N-1. The
            // loop visits the full range, because an id's place in the file follows from its
            // number.
            for (uint32_t id = index * TEXT_STRINGS_PER_FILE; id < (index + 1) * TEXT_STRINGS_PER_FILE;
                 ++id) {
                const unsigned length = TextRecordCheck(bytes.data() + at, bytes.size() - at);
                ASSERT_NE(length, 0u) << lang.code << " text " << id;
                // An id the source does not name still has its record, which keeps the later ids
                // in place. It must decode to an empty text.
                auto found = source.find(id);
                const uint64_t key = found == source.end() ? 0 : found->second.key;
                // work and text are scratch buffers used again for the next record, so the decoded
                // text is held in a string of its own.
                const std::u16string decoded = TextRecordDecode(bytes.data() + at, key, &work, &text);
                EXPECT_EQ(decoded, found == source.end() ? u"" : found->second.text)
                    << lang.code << " text " << id;
                strings += found != source.end();
                at += length;
            }
            // The last record must end exactly at the end of the file, with no bytes left over.
            EXPECT_EQ(at, bytes.size()) << lang.code << " file " << index;
        }
        // A file of one language is never another's.
        EXPECT_EQ(FileIdFromPath(ids[files]) != 0 && seen.count(FileIdFromPath(ids[files])), false);
    }
    // A floor over all languages together, so that sources which parse to almost nothing do not
    // pass unnoticed.
    EXPECT_GT(strings, 50u);

    // Textures and the UI art: probed, read and decoded as the renderer's
    // loader does.
    const auto checkTexture = [&](uint32_t fileId, const char* name, uint32_t expectedFormat, uint32_t width,
                                  uint32_t height, uint32_t comparedLevels, const ContentPixelFunc& drawnPixels) {
        // A failed ASSERT inside this lambda returns from the lambda alone: the remaining textures
        // and the sections after them are still checked.
        ASSERT_TRUE(seen.count(fileId)) << name;
        seen[fileId] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, fileId, 0, &bytes), EXE_FILE_READ_OK);
        uint32_t format = 0, levels = 0;
        Coord2u dims{};
        // The probe fills in format, size and level count from the file's bytes. The allocation
        // and the read below use these values and not the expected ones, as a loader that knows
        // only the file would.
        ASSERT_EQ(ImgOtexProbe(bytes.data(), bytes.size(), &format, &dims, &levels), 1u) << name;
        EXPECT_EQ(format, expectedFormat);
        EXPECT_EQ(dims.x, width);
        EXPECT_EQ(dims.y, height);
        // 32 minus the leading zeros is the bit length of the larger side, which is the number of
        // halvings down to 1 plus the full size. For 256 by 64 that is 32 - 23 = 9 levels: 256,
        // 128, 64 and so on to 1. Both sides must not be 0, for which __builtin_clz is undefined.
        EXPECT_EQ(levels, 32u - __builtin_clz(std::max(width, height))) << "the whole mip chain";
        ImgLevelTable bits = ImgMemAlloc(format, dims, levels, nullptr);
        ASSERT_TRUE(bits);
        ASSERT_EQ(ImgOtexRead(bytes.data(), bytes.size(), format, dims, levels, bits, nullptr), 1u);
        // The smaller of the two counts wins. Passing 32 compares the whole chain, since a 32-bit
        // size cannot have more levels than that.
        for (uint32_t n = 0; n < levels && n < comparedLevels; ++n) {
            const Coord2u level = ImgCalcLevelDims(dims, n);
            std::vector<uint32_t> pixels(size_t(level.x) * level.y);
            // Bytes in one row of 4 by 4 blocks, with a partial block counted as a whole one. A
            // level 10 pixels wide has (10 + 3) / 4 = 3 blocks, and the levels 2 and 1 pixel wide
            // still take one block each.
            const size_t pitch = size_t((level.x + 3) / 4) * ImgFmtGetBlockBytes(format);
            ImgDxtDecodeLevel(pixels.data(), size_t(level.x) * 4, bits[n], pitch, format, level);
            // The expected pixels are drawn anew at this level's size and not scaled down from the
            // largest level, so each level is held against its own drawing.
            const std::vector<uint32_t> drawn = drawnPixels(level.x, level.y);
            // The largest difference in any single channel of any pixel. The four bytes of a pixel
            // are taken apart by shifts of 0, 8, 16 and 24 and compared as int, because an
            // unsigned subtraction would wrap: 16 against 20 has to give 4.
            int worst = 0;
            for (size_t i = 0; i < pixels.size(); ++i)
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst,
                                     std::abs(int(pixels[i] >> shift & 255) - int(drawn[i] >> shift & 255)));
            // Block coding: endpoints in 5:6:5 bits, at most four colours a block.
            EXPECT_LE(worst, 24) << name << " level " << n;
        }
        ImgMemFree(bits);
    };
    for (unsigned index = 0; index < CONTENT_TEXTURES; ++index) {
        const ContentTextureInfo& info = ContentTextureGetInfo(index);
        checkTexture(CONTENT_TEXTURE_FIRST_ID + index, info.name, info.format, info.width, info.height, 32,
                     [index](uint32_t w, uint32_t h) { return ContentTexturePixels(index, w, h); });
    }
    for (unsigned index = 0; index < CONTENT_UI_ARTS; ++index) {
        const ContentUiArt& art = ContentUiArtGetInfo(index);
        // Hard-edged shapes of three colours: the sizes the UI draws (the
        // first two levels) keep them; smaller levels, where one block holds
        // all three, are only read.
        checkTexture(art.fileId, art.name, GR_FORMAT_DXT5, art.width, art.height, 2,
                     [index](uint32_t w, uint32_t h) { return ContentUiArtPixels(index, w, h); });
    }
    // Materials: each passes the client's check and resolves against the
    // textures and transforms its source names, in the sort group it gives.
    for (const ContentMaterial& material : SourceMaterials()) {
        ASSERT_TRUE(seen.count(material.fileId)) << material.name;
        seen[material.fileId] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, material.fileId, 0, &bytes), EXE_FILE_READ_OK);
        // The check returns null for a good file, so null is the result wanted here.
        EXPECT_EQ(GrMatBinaryCheck(bytes.data(), bytes.size()), nullptr) << material.name;
        GrMatBinaryResolution resolution;
        // No real textures or transforms are needed at this point: the resolver is given only how
        // many of each the source names. The test that draws the materials supplies actual ones.
        GrMatBinaryResolve(bytes.data(), bytes.size(), nullptr, uint32_t(material.textures.size()), 0,
                           TransformCount(material), 0, &resolution);
        EXPECT_TRUE(resolution.valid) << material.name;
        EXPECT_EQ(resolution.sortGroup, material.sortGroup) << material.name;
    }
    // Form files: read by the client's form loader without a complaint, and
    // holding the forms of their source, with the controls in its order.
    for (const ContentFormFile& file : kContentFormFiles) {
        ASSERT_TRUE(seen.count(file.fileId)) << file.source;
        seen[file.fileId] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, file.fileId, 0, &bytes), EXE_FILE_READ_OK);
        // The loop below takes two bytes at a time, so an odd size would make it read past the
        // end.
        ASSERT_EQ(bytes.size() % 2, 0u) << file.source;
        // The file is UTF-16 with the low byte first: the bytes 0x41 0x00 become the character
        // 0x0041.
        std::u16string text;
        for (size_t i = 0; i < bytes.size(); i += 2)
            text += char16_t(bytes[i] | bytes[i + 1] << 8);
        // The queue is made before the loader runs, so that it receives what the loader logs. Each
        // line found in it afterwards becomes a test failure.
        LogQueue* log = LogQueueCreate(0);
        // The forms are cleared before the load so that none from an earlier file take part, and
        // again after it so that the next file starts without these.
        FrameFormClearAll();
        FrameLoadFormText(text.data(), unsigned(text.size()));
        FrameFormClearAll();
        unsigned severity;
        while (const char16_t* line = LogQueueGet(log, &severity))
            ADD_FAILURE() << file.source << ": " << TestNarrow(line);
        LogQueueDestroy(log);

        std::vector<ContentForm> forms;
        std::vector<uint8_t> again;
        std::string error;
        // The source is compiled a second time for its parsed forms, which serve as the expected
        // values for the profile text read from the archive.
        ASSERT_TRUE(ContentMakeFormFile(TestReadFile(SourceRoot() + "/" + file.source), &forms, &again, &error))
            << error;
        // The same text is now read as a plain profile: a section is a form, and a key in it is a
        // control whose values 0 to 3 are x, y, width and height. This compares the stored numbers
        // themselves, which a load without complaints would not show.
        HProfile profile = ProfileCreate();
        ProfileAddText(profile, text.data(), unsigned(text.size()));
        HProfSectionEnum sections = ProfileEnumSections(profile);
        // Pairs the sections with the source's forms by position, so the order matters too. The
        // assertion in the loop stops a file with too many sections before forms is read out of
        // range, and the check after the loop finds one with too few.
        size_t index = 0;
        while (const char16_t* section = ProfileEnumNextSection(sections)) {
            ASSERT_LT(index, forms.size()) << file.source;
            const ContentForm& form = forms[index++];
            EXPECT_EQ(std::u16string(section), form.name);
            EXPECT_EQ(ProfileGetUnsigned(profile, section, u"DefSize", 0, 0), form.defWidth);
            EXPECT_EQ(ProfileGetUnsigned(profile, section, u"DefSize", 0, 1), form.defHeight);
            for (const ContentFormControl& control : form.controls) {
                const char16_t* key = control.name.c_str();
                // Positions are read as signed values and sizes as unsigned ones.
                EXPECT_EQ(ProfileGetInt(profile, section, key, 0, 0), control.x) << TestNarrow(control.name);
                EXPECT_EQ(ProfileGetInt(profile, section, key, 0, 1), control.y) << TestNarrow(control.name);
                EXPECT_EQ(ProfileGetUnsigned(profile, section, key, 0, 2), control.width);
                EXPECT_EQ(ProfileGetUnsigned(profile, section, key, 0, 3), control.height);
            }
        }
        EXPECT_EQ(index, forms.size()) << file.source;
        ProfileEnumClose(sections);
        ProfileClose(profile);
    }
    // Font range files: one well-formed glyph record per character, read by
    // the renderer's own range loader.
    const std::vector<ContentFontFile> fonts = ContentFontFiles();
    EXPECT_GT(fonts.size(), 100u);
    // One font serves all the range files; its ranges are replaced for each file in the loop.
    HGrFont font = GrFontCreate(false, {16, 16});
    for (const ContentFontFile& file : fonts) {
        ASSERT_TRUE(seen.count(file.fileId)) << "font file " << file.fileId;
        seen[file.fileId] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, file.fileId, 0, &bytes), EXE_FILE_READ_OK);
        CGrFont* object = FntFontFrom(font);
        // Emptying the list makes the range added next number 0, the index that the load and the
        // glyph checks below use.
        object->m_ranges.clear();
        // The range is half open: first belongs to it and end does not. A file from 32 to 64
        // therefore has to hold 32 glyphs.
        GrFontAddRange(font, file.first, file.end, u"");
        ASSERT_TRUE(FntFontLoadRangeData(object, 0, bytes.data(), bytes.size()))
            << "font file " << file.fileId;
        uint32_t glyphs = 0;
        // An entry whose character is 0 is an unused place in the table and is not counted. The
        // two bounds make sure that a glyph is no wider than the file declares and does not reach
        // below its cell.
        for (const FntGlyphEntry& glyph : object->m_ranges[0].glyphs) {
            glyphs += glyph.ch != 0;
            EXPECT_LE(glyph.width, file.maxWidth);
            EXPECT_LE(glyph.top + glyph.height, file.cellHeight);
        }
        EXPECT_EQ(glyphs, file.end - file.first) << "font file " << file.fileId;
    }
    GrFontClose(font);
    // The sound category file: read by the sound system's loader, by id as
    // the client reads it, with the categories of its source.
    {
        ASSERT_TRUE(seen.count(CONTENT_SOUND_CATEGORY_FILE_ID));
        seen[CONTENT_SOUND_CATEGORY_FILE_ID] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, CONTENT_SOUND_CATEGORY_FILE_ID, 0, &bytes), EXE_FILE_READ_OK);
        // The expected bytes and the number of categories both come from compiling the source
        // again; the number is then compared with what the sound system's loader finds.
        std::vector<uint8_t> expected;
        unsigned categories = 0;
        std::string error;
        ASSERT_TRUE(ContentMakeSoundCategories(TestReadFile(SourceRoot() + "/" + CONTENT_SOUND_CATEGORY_SOURCE),
                                               &expected, &categories, &error))
            << error;
        EXPECT_EQ(bytes, expected);
        std::u16string text(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        HProfile profile = ProfileCreate();
        ProfileAddText(profile, text.data(), unsigned(text.size()));
        // The sound system keeps its categories globally. Freeing them first makes the count below
        // that of this file alone, and freeing them afterwards leaves none for later tests.
        SndFreeCategories();
        SndLoadCategoriesFromProfile(profile);
        // The profile is closed before the categories are looked at, so they have to stand without
        // it.
        ProfileClose(profile);
        EXPECT_EQ(SndCategoryCount(), categories);
        EXPECT_STREQ(SndGetCategory(SND_CATEGORY_DEFAULT_KEY)->GetName(), "default");
        SndFreeCategories();
    }
    // Sounds, scripts and the reverb presets: the bytes the sound list and
    // the preset source make, under their ids.
    {
        std::map<uint32_t, std::vector<uint8_t>> sounds;
        std::string error;
        ASSERT_TRUE(ContentMakeSounds(SourceRoot(), &sounds, &error)) << error;
        std::vector<uint8_t> presets;
        unsigned count = 0;
        ASSERT_TRUE(ContentMakeEnvironment(TestReadFile(SourceRoot() + "/" + CONTENT_SOUND_ENVIRONMENT_SOURCE),
                                           &presets, &count, &error))
            << error;
        // The presets come from a source of their own but join the map of sounds, so that a single
        // loop checks both kinds.
        sounds[CONTENT_SOUND_ENVIRONMENT_FILE_ID] = presets;
        for (const auto& [fileId, expected] : sounds) {
            ASSERT_TRUE(seen.count(fileId)) << fileId;
            seen[fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, fileId, 0, &bytes), EXE_FILE_READ_OK);
            EXPECT_EQ(bytes, expected) << "sound file " << fileId;
        }
    }
    // Models: each description's compact file under its own id, and the
    // model effects file.
    {
        std::vector<ContentModel> models;
        std::string error;
        ASSERT_TRUE(ContentModelCollect(SourceRoot() + "/" + CONTENT_MODEL_SOURCE, &models, &error)) << error;
        // A floor on the number of descriptions, because an empty or wrong folder would leave the
        // loop with nothing to check.
        EXPECT_GE(models.size(), 8u);
        for (const ContentModel& model : models) {
            ASSERT_TRUE(seen.count(model.fileId)) << model.name;
            seen[model.fileId] = true;
            std::vector<uint8_t> bytes, expected;
            ASSERT_EQ(ExeFileRead(archive, model.fileId, 0, &bytes), EXE_FILE_READ_OK);
            // The description is written again and the bytes compared, which works because writing
            // the same model must give the same file each time.
            ASSERT_TRUE(ContentModelWrite(model, &expected, &error)) << error;
            EXPECT_EQ(bytes, expected) << model.name;
        }
        // The effects file has no description in the model folder; its expected bytes come from
        // ContentEffectsDefault, so it is checked outside the loop.
        ASSERT_TRUE(seen.count(MODEL_EFFECTS_FILE_ID));
        seen[MODEL_EFFECTS_FILE_ID] = true;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ExeFileRead(archive, MODEL_EFFECTS_FILE_ID, 0, &bytes), EXE_FILE_READ_OK);
        EXPECT_EQ(bytes, ContentEffectsDefault());
    }
    // Composite characters: each piece's model and the composite data file.
    {
        ContentCompositeSet set;
        std::string error;
        ASSERT_TRUE(
            ContentCompositeBuild(TestReadFile(SourceRoot() + "/" + CONTENT_COMPOSITE_SOURCE), &set, &error))
            << error;
        // Gathers the whole output of the composite build by file id: the piece models, the data
        // file and the cubes. One loop further down then compares it all with the archive.
        std::map<uint32_t, std::vector<uint8_t>> expectedFiles;
        for (const ContentModel& model : set.models)
            ASSERT_TRUE(ContentModelWrite(model, &expectedFiles[model.fileId], &error)) << model.name << error;
        expectedFiles[CONTENT_COMPOSITE_DATA_FILE_ID] = set.data;
        // The environment cube composites reflect without a map, which the
        // cube reader takes.
        ASSERT_FALSE(set.cubes.empty());
        for (const auto& [fileId, image] : set.cubes) {
            expectedFiles[fileId] = image;
            // The cube reader returns a table of faces, while GrImageFree takes a level table,
            // hence the cast when the faces are released.
            ImgCubeTable faces = nullptr;
            uint32_t format = 0, levels = 0;
            Coord2u dims = {};
            EXPECT_TRUE(GrImageReadCubeMemory(image.size(), image.data(), &faces, &format, &dims, &levels)) << fileId;
            GrImageFree(reinterpret_cast<ImgLevelTable>(faces));
        }
        for (const auto& [fileId, expected] : expectedFiles) {
            ASSERT_TRUE(seen.count(fileId)) << fileId;
            seen[fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, fileId, 0, &bytes), EXE_FILE_READ_OK);
            EXPECT_EQ(bytes, expected) << "composite file " << fileId;
        }
        // The paint the records name is served with its half-size companions.
        EXPECT_FALSE(set.textures.empty());
        // The half-size companion has the id directly after its texture, so 5000 would go with
        // 5001. Both are only read here and not marked in seen; that is left to another section.
        for (uint32_t texture : set.textures)
            for (uint32_t fileId : {texture, texture + 1}) {
                std::vector<uint8_t> bytes;
                EXPECT_EQ(ExeFileRead(archive, fileId, 0, &bytes), EXE_FILE_READ_OK) << fileId;
            }
    }
    // Maps: each description's stripped map file under its own id.
    {
        std::vector<ContentMap> maps;
        std::string error;
        ASSERT_TRUE(ContentMapCollect(SourceRoot() + "/" + CONTENT_MAP_SOURCE, &maps, &error)) << error;
        EXPECT_GE(maps.size(), 2u);
        for (const ContentMap& map : maps) {
            ASSERT_TRUE(seen.count(map.fileId)) << map.name;
            seen[map.fileId] = true;
            std::vector<uint8_t> bytes, expected;
            ASSERT_EQ(ExeFileRead(archive, map.fileId, 0, &bytes), EXE_FILE_READ_OK);
            // The map is compiled again from its description, so any difference lies in what the
            // archive stored and not in what the test expects.
            ASSERT_TRUE(ContentMapWrite(map, &expected, &error)) << error;
            EXPECT_EQ(bytes, expected) << map.name;
        }
    }
    // Terrain tiles: each listed tile's DDS under its own id.
    {
        std::vector<ContentTerrainTileArt> tiles;
        std::string error;
        ASSERT_TRUE(ContentTerrainTilesLoad(SourceRoot() + "/" + CONTENT_TERRAIN_TILE_SOURCE, &tiles, &error)) << error;
        for (const ContentTerrainTileArt& tile : tiles) {
            ASSERT_TRUE(seen.count(tile.fileId)) << tile.name;
            seen[tile.fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, tile.fileId, 0, &bytes), EXE_FILE_READ_OK);
            // The tile is generated a second time from its loaded art and must match the stored
            // one byte for byte.
            EXPECT_EQ(bytes, ContentMakeTerrainTile(tile)) << tile.name;
        }
    }
    // World-map pictures: each tile and the map view's art, read by the
    // image reader.
    {
        std::vector<ContentWorldMap> maps;
        std::string error;
        ASSERT_TRUE(ContentWorldMapCollect(SourceRoot() + "/" + CONTENT_WORLD_MAP_SOURCE, &maps, &error)) << error;
        EXPECT_GE(maps.size(), 1u);
        // One list collects the pictures of all the maps, so the loop below does not need to know
        // which map a picture belongs to.
        std::vector<ContentWorldMapFile> pictures;
        for (const ContentWorldMap& map : maps)
            ASSERT_TRUE(ContentWorldMapMakeFiles(map, &pictures, &error)) << error;
        for (const ContentWorldMapFile& picture : pictures) {
            ASSERT_TRUE(seen.count(picture.fileId)) << picture.fileId;
            seen[picture.fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, picture.fileId, 0, &bytes), EXE_FILE_READ_OK);
            EXPECT_EQ(bytes, picture.bytes) << picture.what;
            ImgLevelTable bits = nullptr;
            uint32_t* palette = nullptr;
            uint32_t format = 0, levels = 0;
            Coord2u dims = {};
            // Equal bytes show only that the generator repeats itself. Reading the picture as well
            // shows that the image reader accepts what was generated.
            ASSERT_TRUE(GrImageReadMemory(bytes.size(), bytes.data(), &bits, &palette, &format, &dims, &levels))
                << picture.fileId;
            GrImageFree(bits);
        }
    }
    // Settings files: the profile reader's text of their sources.
    for (const ContentProfileFile& file : kContentProfileFiles) {
        ASSERT_TRUE(seen.count(file.fileId)) << file.source;
        seen[file.fileId] = true;
        std::vector<uint8_t> bytes, expected;
        std::string error;
        ASSERT_EQ(ExeFileRead(archive, file.fileId, 0, &bytes), EXE_FILE_READ_OK);
        // file is passed along with the source text because the conversion depends on the table's
        // entry, not on the text alone.
        ASSERT_TRUE(ContentMakeProfileFile(file, TestReadFile(SourceRoot() + "/" + file.source), &expected, &error))
            << error;
        EXPECT_EQ(bytes, expected) << file.source;
    }
    // Licence texts and the server profile: UTF-16 with the byte-order mark.
    for (const ContentServerText& file : kContentServerTexts) {
        ASSERT_TRUE(seen.count(file.fileId)) << file.source;
        seen[file.fileId] = true;
        std::vector<uint8_t> bytes, expected;
        std::string error;
        ASSERT_EQ(ExeFileRead(archive, file.fileId, 0, &bytes), EXE_FILE_READ_OK);
        ASSERT_TRUE(ContentMakeServerText(TestReadFile(SourceRoot() + "/" + file.source), &expected, &error))
            << error;
        EXPECT_EQ(bytes, expected) << file.source;
    }
    // The realm's entry cinematic: the compiler's bytes of its source.
    {
        ASSERT_TRUE(seen.count(CONTENT_CINEMATIC_ENTRY_FILE_ID));
        seen[CONTENT_CINEMATIC_ENTRY_FILE_ID] = true;
        std::vector<uint8_t> bytes, expected;
        std::string error;
        ASSERT_EQ(ExeFileRead(archive, CONTENT_CINEMATIC_ENTRY_FILE_ID, 0, &bytes), EXE_FILE_READ_OK);
        ASSERT_TRUE(ContentCompileCinematic(TestReadFile(SourceRoot() + "/" + CONTENT_CINEMATIC_ENTRY_SOURCE),
                                            &expected, &error))
            << error;
        EXPECT_EQ(bytes, expected);
    }
    // UI art: each picture by id, read by the image reader at its size.
    {
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentReadArtSources(SourceRoot(), &arts, &error)) << error;
        // One block cache is shared by all the pictures, so later ones may reuse the work of
        // earlier ones. The comparison with the archive requires that this never changes the
        // bytes.
        ContentBlockCache cache;
        for (const ContentArt& art : arts) {
            ASSERT_TRUE(seen.count(art.fileId)) << art.fileId;
            seen[art.fileId] = true;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ExeFileRead(archive, art.fileId, 0, &bytes), EXE_FILE_READ_OK);
            EXPECT_EQ(bytes, ContentWriteArt(art, &cache)) << art.fileId;
            ImgLevelTable bits = nullptr;
            uint32_t* palette = nullptr;
            uint32_t format = 0, levels = 0;
            Coord2u dims = {};
            ASSERT_TRUE(GrImageReadMemory(bytes.size(), bytes.data(), &bits, &palette, &format, &dims, &levels))
                << art.fileId;
            // The expected size comes from the art source, so a picture that is readable but has
            // the wrong size fails too.
            EXPECT_EQ(dims.x, art.width);
            EXPECT_EQ(dims.y, art.height);
            GrImageFree(bits);
        }
    }
    // An id that is still false was listed in the table but claimed by none of the sections above.
    // A new kind of generated file therefore needs a section here that marks its ids.
    for (const auto& [fileId, checked] : seen)
        EXPECT_TRUE(checked) << "file " << fileId << " is listed but not generated";
    ExeFileArchiveRelease(archive);
}

// Every material file opened by id as the renderer opens it, with the kit's
// textures (themselves loaded from the archive by id): valid, in its sort
// group, and drawn in the same stages as the layered material its source
// line describes, built in code.
TEST_F(ContentArchiveTest, MaterialsDrawLikeTheLayersTheirSourceDescribes) {
    // Made before anything is loaded, so complaints about the archive, the textures or the
    // materials are all collected; they are turned into failures at the end of the test.
    LogQueue* log = LogQueueCreate(0);
    // Makes the suite's archive the default one, from which file-id paths are read. It has to stay
    // in scope for as long as textures and materials are being loaded.
    TestDefaultArchiveFile archive(m_path, FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(archive.Made());
    // Filled in ContentTexture order, because a material's texture list holds indexes in that
    // order.
    std::vector<HGrTexture> textures;
    for (unsigned index = 0; index < CONTENT_TEXTURES; ++index) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(CONTENT_TEXTURE_FIRST_ID + index, path);
        textures.push_back(GrTextureCreateFromFile(path, 0));
    }
    for (const ContentMaterial& material : SourceMaterials()) {
        // The material's own texture list. A layer's texIndex is a position in this list and not a
        // ContentTexture index.
        std::vector<HGrTexture> list;
        for (unsigned texture : material.textures)
            list.push_back(textures[texture]);
        // Slot 0 gets transform 40, slot 1 gets 41, and so on. As a transform's number never
        // equals its slot, a stage that carries the slot instead of the transform is noticed.
        std::vector<int32_t> transforms;
        for (uint32_t slot = 0; slot < TransformCount(material); ++slot)
            transforms.push_back(int32_t(40 + slot));
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(material.fileId, path);
        HGrMaterial stored = GrMaterialCreateFromFile(path, uint32_t(list.size()), list.data(),
                                                      uint32_t(transforms.size()), transforms.data(), 0);
        // Finishes the load that the create call began. The validity, readiness and stage checks
        // below need the material's content to be there.
        GrMaterialPumpLoads();

        const uint32_t count = uint32_t(material.layers.size());
        // Parallel arrays with one entry per layer, in layer order, as GrMaterialCreate takes
        // them. They describe in code what the stored file should contain.
        std::vector<HGrTexture> layerTextures;
        std::vector<uint32_t> ops, flags;
        std::vector<int32_t> arrays, layerTransforms;
        for (const ContentMaterialLayer& layer : material.layers) {
            layerTextures.push_back(list[layer.texIndex]);
            ops.push_back(layer.op);
            // A layer with a slot also needs the texture transform flag, which the source keeps as
            // a slot number and not as a flag. A layer with slot 2 gets the flag and transform 42;
            // one with slot -1 gets neither, and its transform stays -1.
            flags.push_back(layer.flags | (layer.slot >= 0 ? uint32_t(GR_TEXFLAG_TEXTURE_TRANSFORM) : 0u));
            arrays.push_back(layer.texArray);
            layerTransforms.push_back(layer.slot >= 0 ? transforms[size_t(layer.slot)] : -1);
        }
        HGrMaterial layered = GrMaterialCreate(count, layerTextures.data(), ops.data(), flags.data(), arrays.data(),
                                               layerTransforms.data(), 0, material.sortGroup);

        CGrMaterial* object = GrMaterialLookup(stored);
        EXPECT_TRUE(GrMaterialIsValid(object)) << material.name;
        EXPECT_TRUE(GrMaterialIsReady(stored)) << material.name;
        uint32_t storedShader, storedFlags, collage, materialFlags, storedGroup;
        // collage and materialFlags are filled by both calls and not compared; they are there
        // because the call requires them.
        GrMaterialGetDrawInfo(object, &storedShader, &storedFlags, &collage, &materialFlags, &storedGroup);
        uint32_t layeredShader, layeredFlags, layeredGroup;
        GrMaterialGetDrawInfo(GrMaterialLookup(layered), &layeredShader, &layeredFlags, &collage, &materialFlags,
                              &layeredGroup);
        EXPECT_EQ(storedGroup, material.sortGroup) << material.name;
        EXPECT_EQ(layeredGroup, material.sortGroup) << material.name;
        // The flags the layers add: vertex colour, constant colour,
        // procedural, wire frame, translucency and mixed blending.
        const uint32_t fromLayers = 0x80000 | 0x20000 | 0x100000 | 0x40000000 | 0x4000000 | 0x400000;
        // The comparison is limited to the masked bits, so a flag outside the mask may differ
        // between the two materials.
        EXPECT_EQ(storedFlags & fromLayers, layeredFlags & fromLayers) << material.name;
        EXPECT_EQ(GrMaterialGetTexArrayRange(object), GrMaterialGetTexArrayRange(GrMaterialLookup(layered)))
            << material.name;

        // Walks the passes until the stored material reports its last one. The layered material
        // must report the end at the same pass, which is checked in each round.
        bool storedLast = false, layeredLast = false;
        for (uint32_t pass = 0; !storedLast; ++pass) {
            // Needing more passes than there are layers would be wrong, so three layers allow
            // passes 0 to 2 at most. The check also ends the loop if the last pass is never
            // reported.
            ASSERT_LT(pass, count) << material.name;
            uint32_t storedCapacity[GR_STAGE_MAX_LAYERS], layeredCapacity[GR_STAGE_MAX_LAYERS];
            // The capacity is both input and output: it goes in as the 8 stages a pass may use,
            // matching the size of the stage arrays, and this pass's entry comes back as the
            // number used. It must be set to 8 again for every pass.
            std::fill(std::begin(storedCapacity), std::end(storedCapacity), 8u);
            std::fill(std::begin(layeredCapacity), std::end(layeredCapacity), 8u);
            uint32_t storedStages[8][9], layeredStages[8][9], shaderFlags, mask;
            ASSERT_TRUE(GrMaterialDdiGetStages(storedShader, pass, storedCapacity, storedStages, &shaderFlags, &mask,
                                               &storedLast))
                << material.name;
            ASSERT_TRUE(GrMaterialDdiGetStages(layeredShader, pass, layeredCapacity, layeredStages, &shaderFlags,
                                               &mask, &layeredLast))
                << material.name;
            // A fatal check, since the loop below reads both stage arrays up to the stored
            // material's count.
            ASSERT_EQ(storedCapacity[pass], layeredCapacity[pass]) << material.name << " pass " << pass;
            EXPECT_EQ(storedLast, layeredLast) << material.name;
            for (uint32_t stage = 0; stage < storedCapacity[pass]; ++stage) {
                for (uint32_t word = 0; word < 9; ++word) {
                    uint32_t storedWord = storedStages[stage][word], layeredWord = layeredStages[stage][word];
                    // Word 4 is a texture index, negative for none, and the two materials number
                    // their textures differently. Take textures {5, 2} and a first layer with
                    // texIndex 1: the stored word 1 gives textures[1] = 2, and the layered word 0
                    // gives layers[0].texIndex = 1 and so 2 as well. The other words are compared
                    // as they are.
                    if (word == 4 && int32_t(storedWord) >= 0) {
                        // Texture of the stored material's list, and of the
                        // layered one's (a texture per layer): the same texture.
                        storedWord = material.textures[storedWord];
                        layeredWord = material.textures[material.layers[layeredWord].texIndex];
                    }
                    EXPECT_EQ(storedWord, layeredWord)
                        << material.name << " pass " << pass << " stage " << stage << " word " << word;
                }
            }
        }
        GrMaterialClose(stored);
        GrMaterialClose(layered);
    }
    // The textures are shared by all the materials, so they are closed only after the last
    // material has been.
    for (HGrTexture texture : textures)
        GrTextureClose(texture);
    unsigned severity;
    while (const char16_t* line = LogQueueGet(log, &severity))
        ADD_FAILURE() << TestNarrow(line);
    LogQueueDestroy(log);
}

// A global, because the text system's download callback is a plain function that receives the file
// id and nothing else.
std::vector<uint32_t> s_downloads;
void RecordDownload(uint32_t fileId) {
    s_downloads.push_back(fileId);
}

// The text system's callback for a finished text. param must be the address of a vector of
// std::u16string, as the decode helper passes it.
void Collect(void* param, const char16_t* text) {
    static_cast<std::vector<std::u16string>*>(param)->push_back(text);
}

// The text system reads the archive as the client will: every language's
// string files registered by the file-id paths of the text file table, read
// from the default archive.
TEST_F(ContentArchiveTest, TextSystemShowsTheArchivesTexts) {
    TextTestContext context;
    TestDefaultArchiveFile archive(m_path, FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(archive.Made());
    // The list outlives a single test, so ids left from an earlier run have to go before the
    // comparison at the end.
    s_downloads.clear();
    TextSetDownloadFunc(RecordDownload, TEXT_STRINGS_PER_FILE);
    for (const ContentLanguage& lang : kContentLanguages)
        TextSetLanguageFiles(lang.language, CONST_TEXT_FILES, ConstTextGetFileIds(lang.language));

    // Makes a waiting call out of the text system's callback: it selects the language, asks for
    // the text and pumps until Collect has added it. Giving up takes 10000 rounds of at least 1
    // ms, so about ten seconds or more.
    auto decode = [](unsigned language, TextCodedString coded) {
        TextSetLanguage(language);
        std::vector<std::u16string> texts;
        TextDecode(coded, Collect, &texts);
        // String files load in the background: pump until the text arrives.
        for (int i = 0; i < 10000 && texts.empty(); ++i) {
            TextPump(16);
            if (texts.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Exactly one text is expected. If none came, the helper returns a visible marker instead
        // of reading from an empty vector, and the caller's comparison fails with it.
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? std::u16string(u"<none>") : texts[0];
    };
    for (const ContentLanguage& lang : kContentLanguages) {
        ContentStringTable source;
        std::string error;
        ASSERT_TRUE(ContentParseStringSource(
            TestReadFile(SourceRoot() + "/Content/Text/" + lang.code + ".txt"), &source, &error));
        // Low ids that share the language's first string file, so that one file is all each
        // language has to load.
        for (uint32_t id : {1u, 2u})
            EXPECT_EQ(decode(lang.language, TextEncodeId(id)), source[id].text)
                << lang.code << " text " << id;
    }
    // Checks a text with a number put in, including the separators between thousands. It lies in
    // the English file already loaded, so it adds no entry to the downloads.
    EXPECT_EQ(decode(TEXT_LANG_ENGLISH, TextEncode(12, {TextParam::Num(TEXT_PARAM_NUM1, 1234567)})),
              u"1,234,567 gold");
    // The cache tells the download layer once of each file it reads (which
    // keeps it current); it needs no other file.
    std::vector<uint32_t> firstFiles;
    // The expected list is in kContentLanguages order, because the loop above showed the languages
    // in that order. It has one id per language, that of the file at index 0.
    for (const ContentLanguage& lang : kContentLanguages)
        firstFiles.push_back(FileIdFromPath(ConstTextGetFileIds(lang.language)[0]));
    EXPECT_EQ(s_downloads, firstFiles);
}

constexpr uint32_t LOOPBACK = 0x7F000002;       // host order
constexpr uint32_t PROGRAM_FILE_ID = 0x100002;  // announced only

// The number of the request in progress, set by the test that makes the request and read by
// TaskDone.
uint32_t s_sequence;
bool TaskDone() {
    return FileCliGetTaskState(s_sequence) == FILECLI_STATE_FINISHED;
}

// A client whose archive is empty asks for every file of the table and gets
// each, byte for byte, from the file server serving the content archive.
TEST_F(ContentArchiveTest, FileServerServesTheSetToAnEmptyClient) {
    ExeFileArchive* content = OpenBuilt();
    ASSERT_TRUE(content);
    TestFileSrv server;
    // The ids and the archive are given to the server before it starts, so the first client to
    // connect is already told of the right table.
    server.SetHelloIds(CONTENT_DEPEND_FILE_ID, PROGRAM_FILE_ID);
    server.ServeArchive(content);
    // Port 0 leaves the choice to the system, so parallel runs do not collide. The port actually
    // chosen is handed to the client below through its profile.
    ASSERT_TRUE(server.Start(LOOPBACK, 0));

    FcClientHarness h;
    h.Open(true);
    FcApiSetTransport(nullptr);  // the real transport
    // The base name makes the client look for hosts under fc.test, and the next line maps such a
    // host to the test server's address. Host and port must both be set before Attach, when the
    // client starts to use them.
    DnsSetBaseName(DNS_BASE_MAKER, "fc.test");
    TestFileSrvSetHost("File1.fc.test", LOOPBACK);
    ASSERT_TRUE(FcSrvProfileSavePort(h.primary, uint16_t(server.Port())));
    h.Attach();
    uint32_t none = 0;
    // The id list is empty: none only supplies a valid pointer for a count of 0, and the flag asks
    // for the whole table instead.
    s_sequence = FileCliRequestFiles(&none, 0, FILECLI_REQ_ALL_FILES);
    // Waits for the task to finish, for at most 6000 rounds of 10 ms, which is about a minute.
    for (int i = 0; i < 6000 && !TaskDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(TaskDone());

    std::vector<uint8_t> tableBytes;
    ASSERT_EQ(ExeFileRead(content, CONTENT_DEPEND_FILE_ID, 0, &tableBytes), EXE_FILE_READ_OK);
    // The client holds the table under its base id and not under the server's file id, yet with
    // the same bytes.
    EXPECT_EQ(h.Read(FILECLI_BASE_ID_DEPEND), tableBytes);
    FcDepTable table;
    ASSERT_EQ(table.Parse(tableBytes.data(), uint32_t(tableBytes.size())), unsigned(FC_DEP_OK));
    TArray<FcDepElement> listed;
    table.ListAll(&listed);
    for (const FcDepElement& e : listed) {
        std::vector<uint8_t> expected;
        ASSERT_EQ(ExeFileRead(content, e.fileId, 0, &expected), EXE_FILE_READ_OK);
        EXPECT_EQ(h.Read(e.fileId), expected) << "file " << e.fileId;
    }
    // Each listed file is sent once, plus the table: 500 listed files give 501. A file sent twice
    // would fail here, and so would sending the program file, which is only announced.
    EXPECT_EQ(server.Stats().filesSent, listed.Count() + 1);

    // The client is detached before its server stops, and the content archive is released last
    // because the server reads from it.
    h.Detach();
    server.Stop();
    TestFileSrvClearHosts();
    h.Close();
    ExeFileArchiveRelease(content);
}

// A texture asked for by file id before its file is stored shows the
// placeholder; once the file client has fetched the set from the file
// server, the texture loader's next try reads the kit's texture.
TEST_F(ContentArchiveTest, TextureArrivesThroughTheFileClient) {
    ExeFileArchive* content = OpenBuilt();
    ASSERT_TRUE(content);
    TestFileSrv server;
    server.SetHelloIds(CONTENT_DEPEND_FILE_ID, PROGRAM_FILE_ID);
    server.ServeArchive(content);
    ASSERT_TRUE(server.Start(LOOPBACK, 0));

    FcClientHarness h;
    h.Open(true);
    // A second opening of the harness's own archive file. Through it the texture loader will see
    // what the file client stores there.
    HArchive archive =
        FileOpenArchive(TestWide(h.ArchivePath()).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);  // the client's own archive, shared by path
    FileSetDefaultArchive(archive);
    // Only the local handle is given up here. The default archive stays in place until
    // FileClearArchives at the end of the test.
    HandleClose(HandleRecOf(archive));

    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(CONTENT_TEXTURE_FIRST_ID, path);
    // Handles are made on the program's own (interactive) context.
    PropContextSet(nullptr);
    HGrTexture texture = GrTextureCreateFromFile(path, 0);
    // Switches back to the harness's context, under which the file client calls below are made.
    PropContextSet(h.prop);
    // The client's archive is still empty, so the texture cannot be ready. This ties the later
    // success to the file that was fetched.
    EXPECT_FALSE(GrTextureIsReady(texture));

    FcApiSetTransport(nullptr);  // the real transport
    DnsSetBaseName(DNS_BASE_MAKER, "fc.test");
    TestFileSrvSetHost("File1.fc.test", LOOPBACK);
    ASSERT_TRUE(FcSrvProfileSavePort(h.primary, uint16_t(server.Port())));
    h.Attach();
    uint32_t none = 0;
    s_sequence = FileCliRequestFiles(&none, 0, FILECLI_REQ_ALL_FILES);
    for (int i = 0; i < 6000 && !TaskDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Fatal here, because without the fetched file the wait for the texture below could not
    // succeed.
    ASSERT_TRUE(TaskDone());

    // The stored file loads in the background: run the loader until it has arrived.
    for (int run = 0; run < 100000 && !GrTextureIsReady(texture); ++run) {
        // Each call gives the loader another try. The pause after an unsuccessful one is at least
        // 100 microseconds, so 100000 rounds last about ten seconds or more before the test gives
        // up.
        GrTextureLoadFiles();
        if (!GrTextureIsReady(texture))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(GrTextureIsReady(texture));
    const CGrTextureData* data = GrTextureLookup(texture)->m_data;
    const ContentTextureInfo& info = ContentTextureGetInfo(0);
    EXPECT_TRUE(data->m_hasContent);
    EXPECT_EQ(data->m_format, info.format);
    EXPECT_EQ(data->m_dims.x, info.width);
    // Counts the levels from the width alone, which is right as long as the first texture is not
    // taller than it is wide. A width of 256 gives 9.
    EXPECT_EQ(data->m_levels, 32u - __builtin_clz(info.width));
    GrTextureClose(texture);

    // The texture is closed by now, so the default archive can be dropped, and this happens before
    // the harness that owns the file closes.
    FileClearArchives();
    h.Detach();
    server.Stop();
    TestFileSrvClearHosts();
    h.Close();
    ExeFileArchiveRelease(content);
}

}  // namespace
