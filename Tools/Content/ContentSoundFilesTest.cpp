// The kit's sound files from the checkout's sources (made with sox and lame,
// which the set-up installs), and the errors a faulty source stops at.
#include "Tools/Content/ContentSoundFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndScript.h"

namespace {

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

TEST(ContentSoundFiles, TheKitsSoundsScriptsAndPresetsAreMade) {
    TEST_NEED(ContentSoundToolsAvailable(), "sox or lame");
    std::map<uint32_t, std::vector<uint8_t>> files;
    std::string error;
    ASSERT_TRUE(ContentMakeSounds(SourceRoot(), &files, &error)) << error;
    ASSERT_TRUE(files.count(450001) && files.count(450002) && files.count(450010) && files.count(450020));
    const SndTrims trims = SndReadTrims(files[450002].data(), uint32_t(files[450002].size()));
    EXPECT_EQ(trims.start, 2210u);
    EXPECT_EQ(trims.end, 2304u);
    EXPECT_FALSE(SndIsScript(files[450001].data(), uint32_t(files[450001].size())));
    // The music track streams; the script is a container the client compiles.
    EXPECT_TRUE(SndIsStreamable(files[450010].data(), uint32_t(files[450010].size()), 0));
    const std::vector<uint8_t>& script = files[450020];
    ASSERT_TRUE(SndIsScript(script.data(), uint32_t(script.size())));
    HRiff riff = RiffOpen(0, uint32_t(script.size()), script.data());
    ASSERT_TRUE(riff);
    char16_t path[4] = {};
    FileIdToPath(450020, path);
    HSndScriptCode code = SndCompileScript(path, riff);
    RiffClose(riff);
    ASSERT_TRUE(code);
    char16_t first[4] = {};
    FileIdToPath(450001, first);
    EXPECT_EQ(std::u16string(SndScriptString(code, 0)), std::u16string(first));
    SndCloseScript(code);

    // The same recipe makes the same bytes.
    std::map<uint32_t, std::vector<uint8_t>> again;
    ASSERT_TRUE(ContentMakeSounds(SourceRoot(), &again, &error)) << error;
    EXPECT_EQ(again, files);
}

TEST(ContentSoundFiles, FaultyListsStopTheBuild) {
    TEST_NEED(ContentSoundToolsAvailable(), "sox or lame");
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case kCases[] = {
        {"12x mp3 -b 64 | -r 8000 -c 1 synth 0.1 sine 440", "is no file id"},
        {"450001 wav -b 64 | -r 8000 -c 1 synth 0.1 sine 440", "neither mp3 nor script"},
        {"450001 mp3 -b 64", "lame options | sox recipe"},
        {"450001 mp3 -b 64 | -r 8000 synth 0.1 sine 440 && id", "no option needs"},
        {"450001 mp3 -b 64 | -r 8000 -c 1 synth 0.1 nosuchwave 440", "sox refused"},
        {"450001 mp3 -b 64 | -r 8000 -c 1 sine 440", "synth effect"},
        {"450001 mp3 -b 64 | -r 8000 -c 1 synth 0.1 sine 440 `id`", "no option needs"},
        {"450001 mp3 -b 64 | -r 8000 -c 1 synth 0.1 sine 440 | trim 5", "trim <start> <end>"},
        {"450001 mp3 -b 64 | -r 8000 -c 2 synth 0.1 sine 440 | trim 1105 1152", "not whole frames"},
        {"450001 mp3 --nonsense | -r 8000 -c 1 synth 0.1 sine 440", "lame refused"},
        {"450001 script Scripts/missing.sasm", "cannot read"},
        {"450001 mp3 -b 64 | -r 8000 -c 1 synth 0.1 sine 440\n450001 script Scripts/chimes.sasm", "twice"},
    };
    for (const Case& c : kCases) {
        TestTempFolder temp("hm-kitsound");
        std::filesystem::create_directories(temp.Path("Content/Sound"));
        std::filesystem::copy(SourceRoot() + "/Content/Sound/Scripts", temp.Path("Content/Sound/Scripts"));
        std::ofstream(temp.Path("Content/Sound/sounds.txt")) << c.line << "\n";
        std::map<uint32_t, std::vector<uint8_t>> files;
        std::string error;
        EXPECT_FALSE(ContentMakeSounds(temp.Path(), &files, &error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
}

TEST(ContentSoundFiles, EnvironmentPresetsAreCheckedAndWritten) {
    std::ifstream in(SourceRoot() + "/" + CONTENT_SOUND_ENVIRONMENT_SOURCE);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    unsigned presets = 0;
    std::string error;
    ASSERT_TRUE(ContentMakeEnvironment(source, &bytes, &presets, &error)) << error;
    EXPECT_EQ(presets, 3u);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);  // UTF-16 little-endian with its mark
    EXPECT_EQ(bytes[1], 0xFE);

    struct Case {
        const char* source;
        const char* reason;
    };
    const Case kCases[] = {
        {"[a]\nRoomEfect = -100\n", "unknown key \"RoomEfect\""},
        {"[a]\nDecayTime = long\n", "is not a number"},
        {"[a]\nReverbPan = 0, 0\n", "takes three values"},
        {"RoomEffect = -100\n[a]\n", "keys before the first preset"},
        {"; nothing\n", "no preset"},
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(ContentMakeEnvironment(c.source, &bytes, &presets, &error)) << c.source;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.source << ": " << error;
    }
}

}  // namespace
