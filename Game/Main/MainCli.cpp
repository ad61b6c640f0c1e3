// Client start-up and shut-down on the main thread.
//
// Start-up, in order: program folder, language, watchdog, command line, log
// queue and log file, ("exit" ends here), user data and crash folders,
// install check, single instance and the data archives, preferences, the
// start-up block and the live event context. Every way out goes through the
// quit request, so MainShutdown always runs the same steps.
#include "Game/Main/MainCli.h"

#include "Base/Os/OsMain.h"
#include "Base/Os/OsPath.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Os/OsWindow.h"
#include "Base/Os/Posix/Desktop/InInstallPlan.h"
#include "Base/Os/Posix/Desktop/InInstallTexts.h"
#include "Base/Os/QuitSignal.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Event/Event.h"
#include "Engine/Map/Map.h"
#include "Engine/Model/MdlExpand.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/DnBloat.h"
#include "Game/Main/MainGame.h"
#include "Game/Main/MainInst.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"

#include <cstdio>
#include <cstring>

namespace {

LogQueue* s_logQueue;
MainDiagRunner s_diagRunner;
MainTextSource s_textSource;

// The installer's texts are embedded texts 27 to 41, in order.
constexpr unsigned kTextInstallFirst = 27;
unsigned s_logFile;
uint32_t s_downloadsEnabled;

void Quit() {
    EventQuit();
}

void OpenLogFile() {
    char16_t program[MAX_PATH];
    PathGetProgramName(program, MAX_PATH);
    char16_t drive[MAX_PATH];
    char16_t dir[MAX_PATH];
    PathSplit(program, drive, dir, nullptr, nullptr, MAX_PATH);
    char16_t path[MAX_PATH];
    PathMake(path, MAX_PATH, drive, dir, ProgramGetShortName(), u".log");
    s_logFile = LogFileOpenPrivate(path);
}

}  // namespace

void MainStartup() {
    // Before any thread starts, so that every thread inherits the mask.
    OsQuitSignalBlock();
    MainTrace("program folder");
    PathSetProgramDirCurrent();
    ProgramSetLanguage(OsGetDefaultLanguage());
    // Web links (an alert's page, the account pages) carry the language of
    // the program's texts; every alert may need one from here on.
    UrlSetLanguage(static_cast<int>(ProgramGetLanguage()));
    ExeWatchdogStart(EXE_WATCHDOG_HOTKEY, 0);
    ParamParse();
    // A command line with a mistake (each told on its own line: an unknown
    // option, an unusable value, or a response file that cannot be read,
    // whose options and all after it went unread) does not run: the usage
    // line follows, and the exit code says it was refused.
    if (ParamGetProblemCount() || ParamResponseFileUnreadable()) {
        MainTrace(ParamResponseFileUnreadable() ? "unreadable response file" : "command line refused");
        ParamPrintUsageLine(stderr);
        OsSetExitCode(2);
        Quit();
        return;
    }

    s_logQueue = LogQueueCreate(LOG_QUEUE_HEAD);
    if (ParamGetFlag(PARAM_FLAG_LOG))
        OpenLogFile();
    MainTrace("log");
    if (ParamGetFlag(PARAM_FLAG_EXIT)) {
        MainTrace("exit option");
        Quit();
        return;
    }
    MainSetInstallTexts();
    // "uninstall" removes what installing made for this user, then ends.
    if (ParamGetFlag(PARAM_FLAG_UNINSTALL)) {
        InInstallPlace place = InInstallDefaultPlace();
        InInstallRecordedPlace(&place);
        InInstallUninstallPlan(place);
        LogWrite(LOG_DEBUG, "%s", InStrGet(IN_STR_UNINSTALLED));
        MainTrace("uninstalled");
        Quit();
        return;
    }

    // "install" installs this program for the user, then ends. With a
    // desktop the update step's window asks for the folder instead.
    if (ParamGetFlag(PARAM_FLAG_INSTALL) && !OsWindowSystemAvailable()) {
        MainTrace(MainInstInstall() ? "installed" : "install failed");
        Quit();
        return;
    }

    if (!MainInstSetUserDataFolder()) {
        DnErrorShow(u"Unable to create the user data folder.");
        Quit();
        return;
    }
    MainTrace("user data folder");
    if (ParamGetFlag(PARAM_FLAG_DIAG)) {
        MainTrace("network diagnostic");
        if (s_diagRunner)
            s_diagRunner(MainInstGetUserDataFolder());
        else
            LogWrite(LOG_ERROR, "Network diagnostic is not available");
        Quit();
        return;
    }
    if (!MainInstCheck(nullptr)) {
        Quit();
        return;
    }
    MainTrace("install check");

    // The network client reads "authsrv" itself when it starts.
    s_downloadsEnabled = 1;
    char16_t archiveFolder[MAX_PATH];
    MainInstGetArchiveFolder(archiveFolder, MAX_PATH);
    DnArchiveSetFolder(archiveFolder);
    if (!DownloadStartupChecks()) {
        MainTrace("start checks failed");
        Quit();
        return;
    }
    MainTrace("archives");
    DnBloatInstall();
    // Finished model downloads are expanded on the file client's queue.
    DnBloatSetExpansion(DN_BLOAT_MODEL, ModelDownloadExpand);
    DnBloatSetExpansion(DN_BLOAT_MODEL2, ModelDownloadExpand);
    // Finished client maps are bloated on the game thread into stream 1.
    DnBloatSetExpansion(DN_BLOAT_CLIENT_MAP, MapDownloadExpand);
    // Terrain textures become terrain tile files.
    DnBloatSetExpansion(DN_BLOAT_TEXTURE_TILE, MapTileDownloadExpand);

    PrefLoad();
    MainTrace("preferences");
    MainStartBlock block;
    MainFillStartBlock(&block);
    // A quit signal from now on ends the live context the orderly way.
    OsQuitSignalInstall(Quit);
    MainTrace("live context");
    if (!EventContextCreateLive(MainOnStart, &block, sizeof(block)))
        MainTrace("live context refused");
    // The event queue holds its own copy; the password goes from here.
    OsWipeMemory(block.password, sizeof(block.password));
    ParamWipeString(PARAM_STRING_PASSWORD);
}

void MainShutdown() {
    MainTrace("main shut-down");
    OsQuitSignalRemove();
    if (s_downloadsEnabled) {
        s_downloadsEnabled = 0;
        if (DnArchiveGetRefCount()) {
            PrefClose();
            DnArchiveRelease();
            MainTrace("archives closed");
        }
    }
    if (s_logQueue) {
        LogQueueDestroy(s_logQueue);
        s_logQueue = nullptr;
    }
    MainTrace("log closed");
    if (s_logFile) {
        LogFileClose(s_logFile);
        s_logFile = 0;
    }
}

const char MAIN_GAME_GUID[] = "{3B8E51C4-7A2D-4F96-B0E3-5C1A9D2E6F47}";

void MainSetTextSource(MainTextSource source) {
    s_textSource = source;
}

void MainSetInstallTexts() {
    const char* texts[IN_INSTALL_STRINGS] = {};
    for (unsigned i = 0; i < IN_INSTALL_STRINGS; ++i)
        texts[i] = s_textSource ? s_textSource(kTextInstallFirst + i) : nullptr;
    InInstallInit(texts, MAIN_GAME_GUID);
}

void MainSetDiagRunner(MainDiagRunner run) {
    s_diagRunner = run;
}

LogQueue* MainGetLogQueue() {
    return s_logQueue;
}

void MainFillStartBlock(MainStartBlock* block) {
    memset(block, 0, sizeof(*block));
    block->startFlags =
        (ParamGetFlag(PARAM_FLAG_START_BIT0) ? 1u : 0u) | (ParamGetFlag(PARAM_FLAG_START_BIT1) ? 2u : 0u);
    block->soundEax = PrefGetFlag(PREF_FLAG_SOUND_EAX);
    block->soundOptimizeStereo = PrefGetFlag(PREF_FLAG_SOUND_OPTIMIZE_STEREO);
    const char16_t* email = ParamGetString(PARAM_STRING_EMAIL);
    StrCopy(block->email, email[0] ? email : PrefGetString(PREF_STRING_EMAIL), 256);
    // Alt, Ctrl and Shift held together at start-up ask for safe graphics
    // settings. The desktop can tell only once its input layer is up; before
    // that no key counts as held.
    block->altCtrlShiftDown = MainSafeModeKeysDown();
    block->postProcess = PrefGetFlag(PREF_FLAG_POST_PROCESS);
    block->soundGlobalFocus = PrefGetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS);
    block->soundHardware3d = PrefGetFlag(PREF_FLAG_SOUND_HARDWARE_3D);
    block->soundSoftware3d =
        PrefGetFlag(PREF_FLAG_SOUND_SOFTWARE_3D) && !ParamGetFlag(PARAM_FLAG_FMOD) ? 1 : 0;
    StrCopy(block->password, ParamGetString(PARAM_STRING_PASSWORD), 256);
    const char16_t* character = ParamGetString(PARAM_STRING_CHARACTER);
    StrCopy(block->characterName,
            character[0] ? character : PrefGetString(PREF_STRING_SECURITY_CHARACTER_NAME), 20);
    block->reflections = PrefGetEnum(PREF_ENUM_REFLECTIONS);
    block->shadowQuality = PrefGetEnum(PREF_ENUM_SHADOW_QUALITY);
    block->terrainQuality = PrefGetEnum(PREF_ENUM_TERRAIN_QUALITY);
    block->textureLod = PrefGetValue(PREF_VALUE_TEXTURE_LOD);
    block->noLod = PrefGetFlag(PREF_FLAG_NO_LOD);
    block->volMaster = PrefGetValue(PREF_VALUE_VOL_MASTER);
    block->volMusic = PrefGetValue(PREF_VALUE_VOL_MUSIC);
    block->volBackground = PrefGetValue(PREF_VALUE_VOL_BACKGROUND);
    block->volDialog = PrefGetValue(PREF_VALUE_VOL_DIALOG);
    block->volEffect = PrefGetValue(PREF_VALUE_VOL_EFFECT);
    block->volUi = PrefGetValue(PREF_VALUE_VOL_UI);
    block->soundQuality = PrefGetValue(PREF_VALUE_SOUND_QUALITY);
}

void MainTrace(const char step[]) {
    LogWrite(LOG_DEBUG, "Shell: %s", step);
}
