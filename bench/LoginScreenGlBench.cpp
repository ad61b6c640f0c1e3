// The login screen on Mesa's software rasteriser (an off-screen OpenGL ES
// device) beside the same draws written directly with GL, in frames per
// second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the login screen as the
//       player sees it: the login frame with its dialog, fields, check
//       boxes, links and buttons laid out by the kit's forms, the message of
//       the day from the kit's server profile, every text decoded from the
//       kit's English string files and drawn in its font pages;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       with glViewport, glUniform* and glDrawElements, after a clear (as
//       the other UI benchmarks do).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/UiLanguage.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentServerText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

uint32_t s_drawsPerStep;

bool ReadFileById(uint32_t fileId, std::vector<uint8_t>* content) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    if (data) {
        content->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return data && bytes;
}

// A shell without a network client: the login screen only waits for the
// player; its message of the day is the kit's server profile.
const ActShell kShell = {
    .portalLogin = [](const char16_t*, const char16_t*, const char16_t*) {},
    .cancel = [](uint32_t) {},
    .disconnect = [] {},
    .canStoreCredentials = [] { return false; },
    .readCredentials = [] {},
    .storeCredentials = [](const char16_t*, const char16_t*) {},
    .deleteCredentials = [] {},
    .accountTerritory = [] { return int32_t(-1); },
    .serverTerritory =
        [](int32_t* territory) {
            *territory = 2;
            return int32_t(0);
        },
    .installTerritory = [] { return int32_t(-1); },
    .acceptEula = [](uint32_t) {},
    .autoLogin = [] { return false; },
    .openUrl = [](uint32_t) {},
    .openUrlText = [](const char*) {},
    .now = [] { return int64_t(1767614400); },  // a Monday without a yearly event
    .readMotd =
        [](HProfile profile) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(CONTENT_SERVER_PROFILE_FILE_ID, path);
            return ProfileAddFile(profile, path) != 0;
        },
    .readFile = ReadFileById,
    .requestFile = [](uint32_t) { return false; },
    .accountName = [](char16_t out[], unsigned) { out[0] = 0; },
    .loginDone = [](const uint8_t*) {},
    .getFlag = [](uint32_t flag) { return flag == ACT_PREF_FLAG_EMAIL_ADDRESS ? 1u : 0u; },
    .setFlag = [](uint32_t, uint32_t) {},
    .getString = [](uint32_t) { return u""; },
    .setString = [](uint32_t, const char16_t*) {},
    .setValue = [](uint32_t, uint32_t) {},
    .portalLoginSecondary = [](const char16_t*, bool) {},
    .accountAliases = [](std::vector<std::u16string>* aliases) { aliases->clear(); },
    .selectAccount = [](const char16_t*) {},
    .changeEmail = [](const char16_t*, const char16_t*) {},
    .resendValidationEmail = [] {},
    .createAccount = [](const char16_t*, const char16_t*) {},
    .accountRights =
        [](uint64_t* rightsA, uint64_t* rightsB) {
            *rightsA = 0;
            *rightsB = 0;
        },
    .featureCount = [](uint16_t) { return 0u; },
    .accountType = [] { return 0u; },
    .loginKind = [] { return 0u; },
    .isPlatformNative = [] { return false; },
    .platformNeedsLink = [] { return false; },
    .platformRequestTicket = [] {},
    .platformCancelTicket = [] {},
    .platformLogin = [](uint32_t, const char16_t*) {},
    .platformLink = [] {},
    .platformText = [](uint32_t) { return std::u16string(); },
    .getValue = [](uint32_t) { return 0u; },
};

void RenderLoginScreen(benchmark::State& state) {
    BenchArchive kit;
    std::string error;
    if (!kit.OpenKit(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    PropContext* previous = PropContextGet();
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(context);
    UiLanguageRegisterFiles();
    TextSetLanguage(TEXT_LANG_ENGLISH);
    BenchUiStart(device, kWidth, kHeight);
    char16_t forms[FILE_ID_MAX_PATH];
    FileIdToPath(CONTENT_UI_FORM_FILE_ID, forms);
    FrameLoadFormFile(forms);
    ActShellSet(&kShell);
    FrameCreate(0, FRAME_STYLE_FILL_PARENT, 30, ActFrLoginProc, 0, u"ActFrLogin");
    // Texts decode and font pages fill in the first frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        TextPump(16);
        BenchUiStep(device);
    } while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline);
    for (int i = 0; i < 4; ++i)
        BenchUiStep(device);
    s_drawsPerStep = BenchUiCountDraws(device);
    // HM_LOGIN_BENCH_DUMP=<file.ppm> keeps the measured picture for a look.
    if (const char* dump = getenv("HM_LOGIN_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    ActShellSet(nullptr);
    BenchUiStop(device);
    PropContextSet(previous);
    PropContextDestroy(context);
}

// The same number of draws, each a textured, blended quad; the rectangles
// are rows of text-sized strips over the window.
void DrawDirect(benchmark::State& state) {
    BenchGlQuadPeer(state, kWidth, kHeight, s_drawsPerStep ? s_drawsPerStep : 60, 256, 0xC0FFFFFF,
                    [](unsigned i, BenchGlQuadDraw* draw) {
                        draw->rect = {GLint(20 + (i % 4) * 310), GLint(20 + (i / 4 % 30) * 22), 290, 18};
                    });
}

BENCHMARK(RenderLoginScreen)->Name("login_screen_1280x720/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("login_screen_1280x720/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("login_screen_1280x720/hm/real_time", "login_screen_1280x720/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
