// The OptionsShot program: the options window on one page in the game
// look, in a 1024 x 768 window at the display's top left, drawn until the
// program is ended (SIGTERM). It says "Ui: first frame shown" on stderr
// once the page's texts have arrived and it has settled, so that the
// options window's screenshot test under a virtual X display can take its
// picture. Art, forms and texts come from the content kit's sources.
//   OptionsShot <page 0..5> <UI size step>
// Without arguments the page and the size step come from the environment
// (HM_OPTIONS_SHOT_PAGE, HM_OPTIONS_SHOT_SIZE), as the screenshot script
// starts the program without any.
#include "Base/Os/QuitSignal.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstKey.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiStart.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentStringFile.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWidth = UI_GALLERY_WIDTH;
constexpr uint32_t kHeight = UI_GALLERY_HEIGHT;

std::atomic<bool> s_quit{false};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Fail(const char* what, const std::string& detail = std::string()) {
    fprintf(stderr, "OptionsShot: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    return false;
}

// The kit's art in an archive, its forms and the English texts, in a
// folder of the run's own.
bool LoadContent(const std::string& folder) {
    const std::string source = HM_SOURCE_DIR;
    ContentFileSet files;
    std::string error;
    for (const char* path : CONTENT_ART_SOURCES) {
        std::vector<ContentArt> arts;
        if (!ContentParseArtSource(ReadText(source + "/" + path), &arts, &error))
            return Fail("the kit's art", error);
        for (const ContentArt& art : arts)
            files[art.fileId] = ContentWriteArt(art);
    }
    const std::string archivePath = folder + "/Art.dat";
    if (!ContentWriteArchive(files, archivePath, &error))
        return Fail("the art archive", error);
    const std::u16string wide(archivePath.begin(), archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
    if (!archive)
        return Fail("the art archive does not open");
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open

    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    if (!ContentMakeFormFile(ReadText(source + "/" + kContentFormFiles[0].source), &forms, &bytes, &error))
        return Fail("the kit's forms", error);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    FrameLoadFormText(text.data(), unsigned(text.size()));

    ContentStringTable table;
    std::vector<std::string> written;
    if (!ContentParseStringSource(ReadText(source + "/Content/Text/en.txt"), &table, &error) ||
        !ContentWriteStringFiles(table, folder, "en", TEXT_STRINGS_PER_FILE, &written, &error))
        return Fail("the English texts", error);
    static std::vector<std::u16string> s_paths;
    static std::vector<const char16_t*> s_pointers;
    for (const std::string& path : written)
        s_paths.emplace_back(path.begin(), path.end());
    for (const std::u16string& path : s_paths)
        s_pointers.push_back(path.c_str());
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    TextSetLanguageFiles(0, unsigned(s_pointers.size()), s_pointers.data());
    TextSetLanguage(0);
    return true;
}

void Step(HGrDevice device) {
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, UI_CLEAR_COLOR);
    uint32_t ms = 16, handled = 0;
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
    FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* pageText = argc == 3 ? argv[1] : getenv("HM_OPTIONS_SHOT_PAGE");
    const char* sizeText = argc == 3 ? argv[2] : getenv("HM_OPTIONS_SHOT_SIZE");
    if ((argc != 1 && argc != 3) || !pageText || !sizeText || (argc > 1 && !strcmp(argv[1], "--help"))) {
        const bool help = argc > 1 && !strcmp(argv[1], "--help");
        fprintf(help ? stdout : stderr,
                "usage: OptionsShot <page 0..5> <UI size step>\nShows the options window on a page in a window.\n");
        return help ? 0 : 2;
    }
    const int page = atoi(pageText);
    const int uiSize = atoi(sizeText);
    if (page < 0 || page >= int(DLG_OPTIONS_PAGES)) {
        fprintf(stderr, "OptionsShot: no page %s\n", pageText);
        return 2;
    }
    OsQuitSignalBlock();
    OsQuitSignalInstall([] { s_quit = true; });
    PropContextSet(PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS));
    char folder[] = "/tmp/hm-options-shot-XXXXXX";
    if (!mkdtemp(folder) || !LoadContent(folder))
        return 1;

    GlDdiSetHeadless(false);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device) {
        fprintf(stderr, "OptionsShot: no graphics device could be created\n");
        return 1;
    }
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_X, 0);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_Y, 0);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_BORDERLESS, 0);
    GrDevSetMode(device, GR_MODE_WINDOWED);
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(device);
    const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
    uint32_t handled = 0;
    FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
    FrameShowCursor(false);
    // One pixel a unit, as off screen, whatever the virtual display's DPI.
    FrameSetDpiScaling(false);
    const int32_t extents[2] = {14, 14};
    FrameFontRegister(0, 0, 0, 0, extents, 0, nullptr, nullptr, 0);

    // As the window's off-screen picture test sets them up.
    ParamParseText(u"");
    PrefSetDefaultKeys(ConstKeyGetDefaultBindings());
    PrefLoad();
    // As the client's start does: the map draws with the stored settings.
    MapPrefSet(MAP_PREF_REFLECTIONS, PrefGetEnum(PREF_ENUM_REFLECTIONS));
    MapPrefSet(MAP_PREF_TEX_QUALITY, PrefGetEnum(PREF_ENUM_TERRAIN_QUALITY));
    MapPrefSet(MAP_PREF_HIGH_DETAIL, PrefGetFlag(PREF_FLAG_NO_LOD));
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
    SndResetDefaults();
    SndSetSoftware3d(true);
    for (unsigned type = 0; type < SND_NUM_TYPES; ++type)
        SndSetTypeVolume(type, 0.8f);
    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        *value = 1;
        return strcmp(name, ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD)) == 0;
    });
    FrameSetUiSize(uiSize);
    UiOptionsOnActionInState(0, CONST_KEY_OPTIONS, UI_STATE_GAME);
    const FrameId window = FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS);
    if (!window) {
        fprintf(stderr, "OptionsShot: the options window did not open\n");
        return 1;
    }
    CtlPageSelect(FrameGetChild(window, DLG_OPTIONS_CODE_PAGES), page);

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; !s_quit; ++frame) {
        Step(device);
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            TextPump(16);
        if (frame == 20)
            fprintf(stderr, "Ui: first frame shown\n");
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
            return 1;  // nobody came for the picture
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    OsQuitSignalRemove();
    return 0;
}
