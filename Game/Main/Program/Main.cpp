// The client program: the OS layer's main runs client start-up, the I/O
// workers until the program is asked to end, and client shut-down. The
// game's parts that the shell starts at game start are named here, so the
// shell itself does not depend on them.
#include "Base/Os/OsHeap.h"
#include "Base/Os/Err.h"
#include "Base/Os/OsMain.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Exe/File.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Text/TextEvent.h"
#include "Engine/Sound/OpenAL/OpenALQuiet.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharAppearance.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/Download.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Download/DnUpdate.h"
#include "Game/Download/Window/Alert.h"
#include "Game/Download/Window/DnErrDialog.h"
#include "Game/Download/Window/DnErrorWindow.h"
#include "Game/Download/Window/DnRepairWindow.h"
#include "Game/Download/Window/DnSplash.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/MainInst.h"
#include "Game/Main/Program/MainAgent.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Main/Program/MainChar.h"
#include "Game/Main/Program/MainCombat.h"
#include "Game/Main/Program/MainCompass.h"
#include "Game/Main/Program/MainArt.h"
#include "Game/Main/Program/MainDiag.h"
#include "Game/Main/Program/MainRest.h"
#include "Game/Main/Program/MainIdle.h"
#include "Game/Main/Program/MainLogin.h"
#include "Game/Main/Program/MainMap.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Main/Program/MainNet.h"
#include "Game/Main/Program/MainPregame.h"
#include "Game/Main/Program/MainPref.h"
#include "Game/Main/Program/MainSound.h"
#include "Game/Net/Cli/GcDeploy.h"
#include "Game/Param/Param.h"
#include "Game/Party/PartyCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Account/ActDlgAuth.h"
#include "Game/Ui/Account/ActDlgConciseOffer.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Inventory/Inventory.h"
#include "Game/Ui/Game/Party/PtFrame.h"
#include "Game/Ui/Game/Map/GmMapWindow.h"
#include "Game/Ui/Game/Map/GmMapWorld.h"
#include "Game/Ui/Game/Guild/GuildWindow.h"
#include "Game/Ui/Game/Attrib/AttribWindow.h"
#include "Game/Ui/Game/Feat/FeatBoard.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestTracker.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Dialogs/GmDialogs.h"
#include "Game/Ui/Game/Observe/ObInstall.h"
#include "Game/Ui/Game/Friends/GmFriendsList.h"
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"
#include "Game/Ui/Game/Score/ScoreChartTop.h"
#include "Game/Ui/Game/Help/GmHelpGuide.h"
#include "Game/Ui/Game/Skills/GmSkWindows.h"
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"
#include "Game/Ui/Game/Npc/GmNpc.h"
#include "Game/Ui/Game/Trade/GmTrade.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Game/Ui/PreGame/LdFrameContent.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/Store/ConnStatus.h"
#include "Game/Ui/Store/ConnStatusFrame.h"
#include "Game/Ui/Store/StClock.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/UiRoot.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The embedded text and web page of the alert shown when the game's window
// and graphics cannot start.
constexpr unsigned kTextNo3dOutput = 59;
constexpr uint32_t kUrlNo3dOutput = 1;
// The game server's address for the connection indicator's tooltip.
bool ProgramServerAddress(char16_t* out, unsigned chars) {
    ExeAddr address;
    if (!NetGameClientGetServerAddress(&address))
        return false;
    ExeAddrToString(&address, out, chars, 0);
    return true;
}

// The HUD's child codes of the connection indicator and the clock.
constexpr uint32_t kHudCodeConnStatus = 79;
constexpr uint32_t kHudCodeClock = 16;

// The adapter warning and the driver failure in the stand-alone alert
// window: embedded texts 57 and 56 (the question), 58, with their pages.
bool ProgramAskAdapter() {
    const char* text = ConstTxtEmbGetText(57);
    const char* question = ConstTxtEmbGetText(56);
    return AlertAsk(text ? text : "", question ? question : "Do you want to continue?", 2);
}

void ProgramDriverFailed() {
    const char* text = ConstTxtEmbGetText(58);
    AlertShow(text ? text : "The graphics driver failed.", 6);
}

void ProgramDownloadSetMode(uint32_t mode) {
    if (DownloadIsEnabled())
        DownloadSetMode(mode);
}

void ProgramDownloadRequestManifests() {
    if (DownloadIsEnabled())
        DownloadRequestManifests();
}

void ProgramDownloadCancelAll() {
    if (DownloadIsEnabled())
        DownloadCancelAll();
}

// The state machine's connections through the mission client: a mission
// with the game type of its map, or the client's own choice (game type 1,
// mission 0, any territory, district and language).
bool ProgramInGame() {
    return MissionCliIsConnected() != 0;
}

bool ProgramIsObserving() {
    return MissionCliIsObserver() != 0;
}

void ProgramConnect(const UiTravelTarget& target) {
    switch (target.kind) {
        case UI_TRAVEL_BY_MISSION:
            MissionCliRequestTravel(MissionCliGetMapGameType(target.mission, MissionCliIsResumableMap(target.mission)),
                                    target.mission, target.territory, target.district, target.language);
            break;
        case UI_TRAVEL_ANY:
            MissionCliRequestTravel(1, 0, -3, 0, -1);
            break;
        default:
            LogWrite(LOG_ERROR, "Ui: travel by district key is not offered yet");
            break;
    }
}

// Travel from inside a game: the game server is asked to move the player
// (and the party with it).
void ProgramTravel(const UiTravelTarget& target, uint32_t flag) {
    switch (target.kind) {
        case UI_TRAVEL_BY_KEY: {
            uint8_t key[16];
            memcpy(key, target.key, sizeof(key));
            PartyCliTravelByKey(key, flag);
            break;
        }
        case UI_TRAVEL_BY_MISSION:
            PartyCliTravelToMap(target.mission, uint32_t(target.territory), target.district,
                                uint32_t(target.language), flag);
            break;
        case UI_TRAVEL_ANY:
            PartyCliTravelSimple(flag);
            break;
        default:
            break;
    }
}

void ProgramSetCharacter(const char16_t name[], const uint8_t key[16]) {
    MissionCliSetCharacterName(name);
    MissionCliSetCharacterGuid(key);
}

bool ProgramIsConnecting() {
    return MissionCliIsBusy() != 0;
}

// The select screen's cards stand in the pre-game scene's card carousel,
// each face a material of its region's picture.
uintptr_t ProgramCardMaterial(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return reinterpret_cast<uintptr_t>(UiCardSelectMakeMaterial(path, 0));
}

uintptr_t ProgramCardTargetMaterial(HGrTexture texture) {
    return reinterpret_cast<uintptr_t>(UiCardSelectMakeMaterialFromTexture(texture));
}

void ProgramCardMaterialRelease(uintptr_t material) {
    GrMaterialClose(reinterpret_cast<HGrMaterial>(material));
}

void ProgramPlay(const UiChPlayRecord& record) {
    // A character made for competitive play (the competitive bit of its
    // summary's appearance) is the one the competitive windows serve.
    SummaryAppearance look{};
    CharCliSetOwnCompetitive(record.dataBytes >= 2 && record.dataBytes <= sizeof(record.data) &&
                             MissionCliReadAppearance(record.data, record.dataBytes, &look, nullptr) && look.flagI);
    MainLoginPlay(reinterpret_cast<const uint8_t*>(&record));
}

bool ProgramUiStart() {
    DownloadCloseSplash();
    // The start-up checks and updates are past and the interface is coming
    // up: a program that updated itself keeps its new build.
    const std::string program = DnSelfUpdateProgramPath();
    if (!program.empty())
        DnSelfUpdateStartedWell(program.c_str());
    if (ParamGetFlag(PARAM_FLAG_NOUI))
        return true;
    UiSetAdapterQuestion({ProgramAskAdapter, ProgramDriverFailed});
    // Art a screen opens before its file is in the archive is asked of the
    // file servers and fills in when it arrives.
    MainArtInstall();
    UiGameHooks game{};
    game.downloadSetMode = ProgramDownloadSetMode;
    game.downloadRequestManifests = ProgramDownloadRequestManifests;
    game.downloadCancelAll = ProgramDownloadCancelAll;
    game.inGame = ProgramInGame;
    game.isObserving = ProgramIsObserving;
    game.connect = ProgramConnect;
    game.cancelConnect = MissionCliCancel;
    game.travel = ProgramTravel;
    game.setCharacter = ProgramSetCharacter;
    game.isConnecting = ProgramIsConnecting;
    // The connection indicator shows downloads from the start, but not
    // while the loading screen tracks them. Its tooltip names the game
    // server while connected; no latency is measured yet, so it shows no
    // level and leaves that line out.
    static const ConnStatusNet s_connNet = {nullptr, ProgramServerAddress};
    ConnStatusSetNet(&s_connNet);
    ConnStatusSetEnabled(true);
    game.downloadStatusEnable = ConnStatusSetEnabled;
    UiGameSetHooks(game);
    CrScreenFrameInstall();
    // The select screen's "EditAcct" opens the account edit screen.
    UiChSelectInstall();
    // Where the servers ask for the login again, the player gives the
    // password in place.
    ActDlgAuthInstall();
    // The world screen, its HUD and windows; the game-UI context follows the
    // UI context.
    GmViewInstall();
    // The view draws the current map through the camera, which follows the
    // controlled character; the walking keys walk it.
    MainViewInstall();
    GmHudInstall();
    // The connection indicator in the pre-game corner and on the HUD (its
    // table's row 30), the clock on the HUD (row 31).
    UiPregameSetScreenProc(UI_PREGAME_CHILD_DOWNLOAD, ConnStatusProc);
    GmViewRegisterHudProc(kHudCodeConnStatus, ConnStatusProc);
    GmViewRegisterHudProc(kHudCodeClock, StClockProc);
    MainCombatInstall();
    MainCompassInstall();
    // A character's service offers open the service window.
    VendorInstall();
    // The view's trade flow opens the trade window.
    GmTradeInstall();
    // A character's or gadget's dialogue opens the dialogue window.
    GmNpcInstall();
    // The inventory key opens the inventory window; its moves reach the
    // item client through the view.
    InventoryInstall();
    // The party window stands on the world screen from entry on.
    PtFrameInstall();
    // The quest log key opens the quest log; the task tracker stands on the
    // HUD.
    QuestInstall();
    QuestTrackerInstall();
    // The character key opens the character window.
    AttribInstall();
    // The feat board's registry row: a map's rankings.
    FeatInstall();
    // The template manager's key opens the manager over the player's
    // template folder (below the user data folder).
    TemplatesInstall(MainInstGetUserDataFolder);
    // The friends key opens the friends list.
    GmFriendsInstall();
    // The score chart's key opens the chart of the match; the competitive
    // item key opens the creation window.
    ScoreInstall();
    PvpItemInstall();
    // The game server's vote request opens the vote window; the party's
    // mission choice and question and the announcements have their windows.
    GmDialogsInstall();
    // The observer browser's key opens the game browser; the automated
    // tournament window has its row.
    ObInstall();
    // The help key opens the help guide; its recent maps and skills last for
    // the whole run.
    HelpGuideInstall();
    // The skill capture offer, a trainer's placement and a tome open their
    // windows; the skill lists remember their open groups while in the game.
    GmSkWindowsInstall();
    // The deck builder's skill bar takes skills dragged from its list, and
    // the game view's heads-up bar uses them; their slots edit and use the
    // bar through the character client.
    GmSkBarInstall();
    // The game view's weapon bar switches the sets through the character
    // client and shows the item client's sets.
    GmWeaponBarInstall();
    // The guild key opens the guild window; its UI context lives with the
    // game-UI context.
    GuildInstall();
    // The map key opens the map window.
    GmMapWindowInstall();
    // The world map key opens the full-screen world map.
    GmMapWorldInstall();
    UiGameSetScreenProc(UI_GAME_CHILD_SKILL_OFFER, ActDlgConciseOfferProc);
    // "Purchase" on the select screen opens the in-game store.
    UiGameSetScreenProc(UI_GAME_CHILD_STORE, StoreFrameProc);
    // Travelling to a map shows the loading screen until the world is ready.
    UiGameSetScreenProc(UI_GAME_CHILD_LOADING, LdFrameScreenProc);
    // The login screen is the front door unless the options logged in.
    if (!MainLoginIsAutomatic()) {
        ActShellSetLoginDone(MainLoginContinue);
        ActShellSetLoginFailed(MainLoginScreenFailed);
        ActShellSetGivenAccount(ParamGetString(PARAM_STRING_EMAIL));
        // After the login the character select screen shows; its Play
        // enters through the mission client.
        MainLoginSetScreenChooses(true);
        MainPregameInstall({ProgramPlay, MainLoginLogout, nullptr});
        static const UiCardSelectParams s_cards = {0.4f, 0.4f, 0.0f, 1.0f, 1.0f, 8};
        const UiChSelectorStrip strip = {UiCardSelectProc, reinterpret_cast<uintptr_t>(&s_cards),
                                         ProgramCardMaterial, ProgramCardMaterialRelease,
                                         ProgramCardTargetMaterial};
        UiChSelectorSetStrip(&strip);
    }
    // The text system reads the string files that arrive and hands their
    // texts to the screens waiting for them, once a frame.
    TextEventAttach();
    UiRootServices services{};
    services.netFlush = GcNetFlush;
    // Leaving the game (the game menu's choices, the creation screen's Back
    // on its first step) ends the game-server connection; its end brings
    // the screens back.
    services.leaveGame = [] { MissionCliDisconnect(); };
    UiRootSetServices(services);
    if (UiStartup(*MainGetStartBlock())) {
        MainPrefSetUiRunning(true);
        MainMapInstall();
        return true;
    }
    // The game's own interface cannot draw: the player hears of it in the
    // stand-alone alert window (on the log alone without a desktop).
    const char* text = ConstTxtEmbGetText(kTextNo3dOutput);
    AlertShow(text ? text : "Unable to initialize 3D output.", kUrlNo3dOutput);
    return false;
}

bool ProgramIsFullScreen() {
    const HGrDevice device = FrameGetDevice();
    return device && GrDevGetMode(device) == GR_MODE_FULLSCREEN;
}

void ProgramUiCreateRoot() {
    if (!ParamGetFlag(PARAM_FLAG_NOUI)) {
        UiCreateRoot();
        UiOptionsInstall(UiGetRootFrame());
        MainIdleStart();
        // Scripts that picture the screens wait for the UI's rest, which
        // the pre-game scene's gliding camera and moving cards hold back.
        MainRestAddMotion(UiPregameIsMoving);
        MainRestAddMotion(UiCardSelectAnyMoving);
        MainRestAddMotion(MainViewWorldMoves);
        MainRestStart();
    }
}

void ProgramSetFrameRate(uint32_t rate) {
    if (!ParamGetFlag(PARAM_FLAG_NOUI)) {
        UiSetFrameRate(rate);
        MainIdleSetFullRate(EventGetRate());
    }
}

void ProgramUiShutdown() {
    MainArtRemove();
    MainRestStop();
    MainIdleStop();
    TextEventDetach();
    MainPrefSetUiRunning(false);
    UiShutdown();
}

// The update step without a window: the file client is attached, the
// program file it offers is compared with this program's own, and the
// start-up files (manifest 0) are fetched.
void ProgramUpdateConfigure() {
    DnUpdateSetup setup;
    setup.archive = DnArchiveIsOpen() ? FileGetStore(DnArchiveGetMain()) : nullptr;
    unsigned count = 0;
    const uint32_t* ids = ConstManifestGet(0, &count);
    if (ids)
        setup.manifest.assign(ids, ids + count);
    DnUpdateConfigure(setup);
}

void ProgramUpdateStartHeadless(bool image) {
    const bool fqdn = ParamGetFlag(PARAM_FLAG_FQDN) && !ParamGetFlag(PARAM_FLAG_NOFQDN);
    MainNetAttachFiles(fqdn);
    ProgramUpdateConfigure();
    DownloadStartHeadless(image, fqdn);
}

// The update step in the splash window. It runs when the deployment names
// the file servers (a base domain or a host table); without one the game
// starts at once, as a run without any realm needs.
bool ProgramUpdateWithSplash(bool install, bool image, bool full, bool) {
    GcDeploy deploy;
    GcDeployRead(&deploy);
    if (deploy.dnsBase.empty() && deploy.hosts.empty()) {
        // No file servers to connect to: an installation goes on without
        // its window, into the default folder.
        if (install) {
            MainTrace(MainInstInstall() ? "installed" : "install failed");
            return false;
        }
        return true;
    }
    const bool fqdn = ParamGetFlag(PARAM_FLAG_FQDN) && !ParamGetFlag(PARAM_FLAG_NOFQDN);
    MainNetAttachFiles(fqdn);
    ProgramUpdateConfigure();
    return DownloadStartWithSplash(install, image, full, fqdn);
}

void ProgramUpdateProgress(MainUpdateProgress* progress) {
    DnUpdateGetProgress(&progress->stamp, &progress->percent, &progress->filesLeft);
}

// The error dialog's texts in the player's language: embedded texts 42 to
// 51.
constexpr unsigned kTextErrorDialogFirst = 42;

void SetErrorDialogTexts() {
    for (unsigned i = 0; i < ERR_DIALOG_TEXTS; ++i)
        if (const char* text = ConstTxtEmbGetText(kTextErrorDialogFirst + i))
            ErrSetDialogText(i, text);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Asked what it is or how to call it, the program answers and ends
    // before anything starts.
    if (ParamIsHelpRequested(nullptr)) {
        ParamPrintUsage(stdout);
        return 0;
    }
    if (ParamIsVersionRequested(nullptr)) {
        ParamPrintVersion(stdout);
        return 0;
    }
    OsHeapKeepFreedMemory();
    // Before any thread: the sound libraries' own reports on standard error
    // give way to the sound system's one line.
    OpenALQuietReports();
    SetErrorDialogTexts();
    // A failed run starts this program again for its error dialog, with the
    // report handed over in a file; that run is the dialog alone.
    if (argc == 3 && !strcmp(argv[1], "--error-dialog"))
        return DnErrDialogMain(argv[2]);
    const std::string program = DnSelfUpdateProgramPath();
    if (!program.empty())
        ErrSetDialogProgram(program.c_str());
    // A self-update's new program that never started well gives way to the
    // old one it replaced.
    if (!program.empty() && DnSelfUpdateCheckStart(program.c_str()) == DN_SELF_UPDATE_START_RESTORED)
        DnSelfUpdateExecRestored(program.c_str());

    // The OS layer calls back into the shell's start-up and shut-down; naming
    // them here links them in ahead of the OS layer that calls them.
    static void (*const volatile s_shell[])() = {MainStartup, MainShutdown};
    (void)s_shell;
    // The renderer's back-end answers the preferences' adapter probe from
    // the start, before the game's window exists.
    GlDdiInstall();
    MainPrefInstallHooks();
    MainCharInstallHooks();
    MainAgentViewInstall();
    MainGameHooks hooks{};
    MainInstallNetClient(&hooks);
    MainAgentInstallHooks(&hooks);
    MainSoundInstall(&hooks);
    hooks.uiStart = ProgramUiStart;
    hooks.uiShutdown = ProgramUiShutdown;
    hooks.uiCreateRoot = ProgramUiCreateRoot;
    hooks.setFrameRate = ProgramSetFrameRate;
    hooks.isFullScreen = ProgramIsFullScreen;
    MainSetGameHooks(hooks);
    MainSetDiagRunner(MainDiagRun);
    MainSetTextSource(ConstTxtEmbGetText);
    MainUpdateHooks update{};
    update.runWithSplash = ProgramUpdateWithSplash;
    update.startHeadless = ProgramUpdateStartHeadless;
    update.pollHeadless = DownloadPollHeadless;
    update.getProgress = ProgramUpdateProgress;
    MainSetUpdateHooks(update);
    // The start-up checks' errors show in a window (on stderr and in the
    // log alone without a desktop).
    DnErrorSetWindow(DnErrorWindowShow);
    DnErrorSetTexts(ConstTxtEmbGetText);
    // So does the repair of a damaged archive (only in the log without one).
    DnRepairSetWindow({DnRepairWindowProgress, DnRepairWindowClose});
    return OsMain();
}
