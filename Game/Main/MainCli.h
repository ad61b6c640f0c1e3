// Client start-up and shut-down: the order in which the program comes up on
// the main thread, the game start on the game thread, the handlers the game
// start registers for the rest of the run, and the way back down.
#pragma once

#include <cstddef>
#include <cstdint>

// The start-up block: login data and the graphics and sound preferences,
// carried from the main thread to the game thread as the live context's
// start data. Little-endian u32 fields and zero-terminated UTF-16 arrays.
struct MainStartBlock {
    uint32_t startFlags;  // bit 0: parameter flag 19, bit 1: parameter flag 28
    uint32_t soundEax;
    uint32_t soundOptimizeStereo;
    char16_t email[256];
    uint32_t altCtrlShiftDown;
    uint32_t postProcess;
    uint32_t soundGlobalFocus;
    uint32_t soundHardware3d;
    uint32_t soundSoftware3d;  // the preference, unless "fmod" is given
    char16_t password[256];
    char16_t characterName[20];
    uint32_t reflections;
    uint32_t shadowQuality;
    uint32_t terrainQuality;
    uint32_t textureLod;
    uint32_t noLod;
    uint32_t volMaster;
    uint32_t volMusic;
    uint32_t volBackground;
    uint32_t volDialog;
    uint32_t volEffect;
    uint32_t volUi;
    uint32_t soundQuality;
};
static_assert(sizeof(MainStartBlock) == 1144);
static_assert(offsetof(MainStartBlock, email) == 12);
static_assert(offsetof(MainStartBlock, altCtrlShiftDown) == 524);
static_assert(offsetof(MainStartBlock, password) == 544);
static_assert(offsetof(MainStartBlock, characterName) == 1056);
static_assert(offsetof(MainStartBlock, reflections) == 1096);
static_assert(offsetof(MainStartBlock, soundQuality) == 1140);

// Run by the program main on the main thread before and after IoRun.
void MainStartup();
void MainShutdown();

void MainFillStartBlock(MainStartBlock* block);
// 1 when Alt, Ctrl and Shift are all held down now (a start in safe mode).
uint32_t MainSafeModeKeysDown();

// The game thread's copy of the start-up block (the UI start takes it).
const MainStartBlock* MainGetStartBlock();
// Wipes the start block's password once the login has taken it.
void MainWipeStartPassword();
// The start-up log queue (the UI's log view reads it).
struct LogQueue;
LogQueue* MainGetLogQueue();
uint32_t MainIsActive();
void MainSetActive(uint32_t active);

// The program's embedded texts in the player's language, by number; the
// installer's texts are taken from them at start-up. Without a source the
// installer keeps its English texts.
using MainTextSource = const char* (*)(unsigned textEmb);
void MainSetTextSource(MainTextSource source);
// Hands the installer its fifteen texts (embedded texts 27 to 41) and the
// product's identifier; once per run, at start-up.
void MainSetInstallTexts();
// The product's identifier on the desktop.
extern const char MAIN_GAME_GUID[];

// The network diagnostic that the option "diag" runs instead of the game,
// given the user data folder (its log goes there); the program names it.
// Without one the option only logs that the diagnostic is missing.
using MainDiagRunner = void (*)(const char16_t userDataFolder[]);
void MainSetDiagRunner(MainDiagRunner run);

// The parts of the game that start after the shell and stop before it. Each
// is optional: a program that lacks one (or a test) leaves it null. start
// returns false to end the run; the network client is given the file
// client's client port.
struct MainGameHooks {
    bool (*netInit)(uint16_t clientPort);
    void (*netShutdown)();
    bool (*uiStart)();
    void (*uiShutdown)();
    // After sound: the UI's root frame. The frame rate the shell asks for
    // (0 while the program is active, 60 while it is not).
    void (*uiCreateRoot)();
    void (*setFrameRate)(uint32_t framesPerSecond);
    void (*tick)(uint32_t elapsedMs);
    // Sound starts after the UI (a run goes on without sound when it
    // cannot), steps once per tick after the other parts, follows the
    // window's focus and stops after the network client.
    void (*soundStart)();
    void (*soundTick)();
    void (*soundSetActive)(bool active);
    void (*soundShutdown)();
    // True while the game's graphics device shows full screen: only then
    // does the program's activation move its active state.
    bool (*isFullScreen)();
};
void MainSetGameHooks(const MainGameHooks& hooks);

// The update step that runs before the game starts (the download layer).
// Without it the game starts at once.
enum MainUpdateState : uint32_t {
    MAIN_UPDATE_WAITING = 0,
    MAIN_UPDATE_EXECUTABLE = 1,  // the program file is being updated
    MAIN_UPDATE_MANIFEST = 2,    // the start-up files are being updated
    MAIN_UPDATE_PATCHED = 3,     // a new program was written and started
    MAIN_UPDATE_DONE = 4,
    MAIN_UPDATE_FAILED = 5,
};
struct MainUpdateProgress {
    uint32_t stamp;  // changes whenever the progress does
    uint32_t percent;
    uint32_t filesLeft;
};
struct MainUpdateHooks {
    // With a window: runs the whole step; true starts the game.
    bool (*runWithSplash)(bool install, bool image, bool full, bool fqdn);
    // Without a window ("nopatchui"): starts the step, then is polled.
    void (*startHeadless)(bool image);
    uint32_t (*pollHeadless)();
    void (*getProgress)(MainUpdateProgress* progress);
};
void MainSetUpdateHooks(const MainUpdateHooks& hooks);

// One poll of the headless update: logs progress and says what follows.
enum MainPollAction : uint32_t {
    MAIN_POLL_AGAIN = 0,
    MAIN_POLL_START_GAME = 1,
    MAIN_POLL_QUIT = 2,
};
MainPollAction MainPollDownloadOnce();

// The step names start-up and shut-down have passed, in order, for tests.
// Each step is also logged as "Shell: <step>" at severity 0.
void MainTrace(const char step[]);
