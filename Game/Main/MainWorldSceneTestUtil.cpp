// The world screen in process (see MainWorldSceneTestUtil.h).
#include "Game/Main/MainWorldSceneTestUtil.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Map/Map.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AgentView.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/Program/MainAgent.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Main/Program/MainMap.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Main/Program/MainWalk.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiLanguage.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentForm.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <thread>

namespace {

constexpr AgentId kCharacter = 20;
constexpr uint32_t kOutpost = MAIN_WORLD_SCENE_MAP;
// The kit's spawn point in the outpost (every kit map's).
constexpr float kSpawnX = MAIN_WORLD_SCENE_SPAWN[0], kSpawnY = MAIN_WORLD_SCENE_SPAWN[1];
// The kit's doll figure's look (as the realm's world script sends it).
constexpr uint32_t kAppearance = 1u << 20;
// 2026-01-05 12:00 UTC.
constexpr uint64_t kSceneStart = TIME_EPOCH_FILETIME + 788961600ull * TIME_FILETIME_PER_SECOND;
// The game frame's child code of the world screen.
constexpr uint32_t kViewCode = 6;
// The wolves: the kit's four-legged figure as a monster class, their
// agents numbered from the first, standing about a point ahead of the
// camera that follows the character.
constexpr uint32_t kWolfClass = 3;
constexpr uint32_t kWolfModel = 0x100480;
constexpr AgentId kFirstWolf = 1000;
constexpr float kWolvesAhead[2] = {900.0f, 0.0f};  // the character faces +x

uint32_t FloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// A point within the radius about the wolves' centre, from a seed.
void WolfPoint(uint32_t seed, float radius, float* x, float* y) {
    seed = seed * 2654435761u + 0x9e3779b9u;
    const float angle = float(seed & 0xffff) / 65536.0f * 6.2831853f;
    const float reach = radius * std::sqrt(float(seed >> 16) / 65536.0f);
    *x = kSpawnX + kWolvesAhead[0] + reach * std::cos(angle);
    *y = kSpawnY + kWolvesAhead[1] + reach * std::sin(angle);
}

// The program's hooks of the agents, installed once for the process.
void InstallProgramHooks() {
    static MainGameHooks s_hooks{};
    static const bool s_installed = [] {
        MainAgentInstallHooks(&s_hooks);
        MainAgentViewInstall();
        return true;
    }();
    (void)s_installed;
}

void AddCharacter() {
    // The player's record first, with the look the realm's world script
    // gives its character (data word 3, the packed appearance).
    const uint32_t data[4] = {kAppearance, 0, 0, 0};
    CharCliPlayerSet(1, kCharacter, data, u"Mira Ashgrove");
    AgentMsgAdd m;
    m.agent = kCharacter;
    m.agentDef = 1;
    m.classValue = 0x30000001;  // player 1's character
    m.flags = AGENT_FLAG_COLLIDE;
    m.pos[0] = kSpawnX;
    m.pos[1] = kSpawnY;
    m.facing = 1;
    m.maxSpeed = 300;
    m.moveSpeed = 1.0f;
    m.boundingRadius = 20;
    AgentProtoDispatch(&m);
    // The own player controls it.
    CharCliSetOwnPlayer(1);
}

}  // namespace

MainWorldScene::~MainWorldScene() {
    if (m_view && FrameIsValid(m_view))
        FrameDestroy(m_view);
    if (m_device) {
        MainAgentViewLeaveMap();
        GmCamSetWorld(nullptr);
        GmCamRestart();
        MainWalkReset();
        AgentClear(true);
        if (m_mapCreated)
            MapDestroy();
        CompositeReset();
        GmViewSetServices(nullptr);
        FrameFormClearAll();
        ModelShutdown();
        ModelDataShutdown();
        UiGlTestStopFrames();
    }
    if (m_context) {
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
    }
    if (m_archiveSet)
        FileSetDefaultArchive(nullptr);
    if (!m_archivePath.empty())
        std::remove(m_archivePath.c_str());
    if (!m_folder.empty())
        rmdir(m_folder.c_str());
}

bool MainWorldScene::Start(const std::string& sourceRoot, uint32_t width, uint32_t height, std::string* error,
                           const MainWorldContentEdit& edit) {
    m_width = width, m_height = height;
    char folder[] = "/tmp/hm-world-XXXXXX";
    if (!mkdtemp(folder)) {
        *error = "no scratch folder";
        return false;
    }
    m_folder = folder;
    m_archivePath = m_folder + "/World.dat";
    // Writable as the client's is: the model loader stores the streams it
    // converts beside the files.
    if (edit) {
        ContentFileSet files;
        if (!ContentCollectFiles(sourceRoot, &files, nullptr, error) || !edit(&files, error) ||
            !ContentWriteArchive(files, m_archivePath, error))
            return false;
    } else if (!ContentBuildArchive(sourceRoot, m_archivePath, nullptr, error)) {
        return false;
    }
    const std::u16string wide(m_archivePath.begin(), m_archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_READ | FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive) {
        *error = "cannot open " + m_archivePath;
        return false;
    }
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open
    m_archiveSet = true;

    m_previous = PropContextGet();
    m_context = PropContextCreate(PROP_CREATE_INTERACTIVE);
    PropContextSet(m_context);
    // The scene's own clock, as an event context's: it starts at a fixed
    // moment and advances by each frame's length, so every run draws the
    // same frames.
    TimeSetOverride(kSceneStart, 1000);
    m_device = UiGlTestStartFrames(width, height);
    if (!m_device) {
        *error = "no OpenGL ES 3 device on the surfaceless EGL display";
        return false;
    }
    UiLanguageRegisterFiles();
    TextSetLanguage(TEXT_LANG_ENGLISH);
    char16_t forms[FILE_ID_MAX_PATH];
    FileIdToPath(CONTENT_UI_FORM_FILE_ID, forms);
    FrameLoadFormFile(forms);

    InstallProgramHooks();
    GmViewInstall();
    MainViewInstall();
    GmHudInstall();
    MainAgentViewInstall();  // its entries among the view's services again

    char16_t map[FILE_ID_MAX_PATH];
    FileIdToPath(kOutpost, map);
    if (!MapCreate(map, nullptr, 0)) {
        *error = "the outpost (map 0x2000) does not load";
        return false;
    }
    m_mapCreated = true;
    if (!MainMapEnterAgents()) {
        *error = "the agents cannot enter the outpost";
        return false;
    }
    MainAgentViewEnterMap();
    AddCharacter();
    m_view = FrameCreate(FrameGetRoot(), FRAME_STYLE_FILL_PARENT, kViewCode, GmViewProc, 0, u"GameView");
    if (!m_view) {
        *error = "the game view was not made";
        return false;
    }
    return true;
}

void MainWorldScene::Step(uint32_t ms) {
    TimeAdvance(ms);
    TextPump(16);
    if (m_wolves) {
        // The server's clock, which moves the agents that walk.
        const uint32_t advance[2] = {MSG_AGENT_TIME_ADVANCE, ms};
        AgentProtoDispatch(advance);
    }
    AgentTick(ms);
    // No clear before the tick, as in the program's loop: a clear opens the
    // device's frame, and figures are combined only outside one. The sky
    // covers the whole window.
    UiGlTestStep(m_device, ms, std::nullopt);
}

namespace {

// As the picture references are compared: a pixel is alike when no channel
// differs by more than 16, the pictures when at least 99.5 % of them are.
bool AlikeWithinTolerance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty())
        return false;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += ImgTestMaxChannelDifference(a[i], b[i]) > 16;
    return differing * 200 <= a.size();
}

}  // namespace

bool MainWorldScene::StepUntilSteady(uint32_t ms, unsigned maxFrames) {
    // The figure's pieces and textures load on the loader's threads: the
    // picture counts as steady once it has not changed for two seconds of
    // wall time, beyond what the pictures' tolerance allows (a pond's waves
    // and a cloud deck's drift move it a little every frame).
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    std::vector<uint32_t> previous;
    auto sameSince = Clock::now();
    for (unsigned frame = 0; frame < maxFrames && Clock::now() < deadline; ++frame) {
        Step(ms);
        std::vector<uint32_t> now = Capture();
        if (!AlikeWithinTolerance(now, previous) || FrameTextPendingDecodes())
            sameSince = Clock::now();
        else if (frame >= 10 && Clock::now() - sameSince >= std::chrono::seconds(2))
            return true;
        previous.swap(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::vector<uint32_t> MainWorldScene::Capture() const {
    return UiGlTestCapture(m_device, m_width, m_height);
}

void MainWorldScene::AddWolves(uint32_t count, float radius, uint32_t seed) {
    if (!m_wolves) {
        const uint32_t data[8] = {kWolfModel, 0, 0x64000000, 0, 0x100, 0, 0, 0};
        CharCliClassSet(kWolfClass, data, u"Wolf");
    }
    m_wolfRadius = radius;
    m_wanderSeed = seed;
    for (uint32_t i = 0; i < count; ++i) {
        AgentMsgAdd m;
        m.agent = kFirstWolf + m_wolves + i;
        m.agentDef = 1;
        m.classValue = CHAR_CLASS_MONSTER_BASE | kWolfClass;
        m.flags = AGENT_FLAG_COLLIDE;
        WolfPoint(seed + m.agent, radius, &m.pos[0], &m.pos[1]);
        m.maxSpeed = 320;
        m.moveSpeed = 1.0f;
        m.boundingRadius = 20;
        AgentProtoDispatch(&m);
        CharCliAgentAdd(m.agent);
    }
    m_wolves += count;
}

void MainWorldScene::WanderWolves() {
    ++m_wanderSeed;
    for (uint32_t i = 0; i < m_wolves; ++i) {
        const AgentId agent = kFirstWolf + i;
        float x, y;
        WolfPoint(m_wanderSeed * 7919u + agent, m_wolfRadius, &x, &y);
        const uint32_t move[6] = {MSG_AGENT_MOVE, agent, FloatBits(x), FloatBits(y), 0, AGENT_PLANE_KEEP};
        AgentProtoDispatch(move);
    }
}

void MainWorldScene::HideUi(bool hidden) {
    for (uint32_t code = 0; code < GM_VIEW_CODES_MAPPED; ++code)
        if (const FrameId child = FrameGetChild(m_view, code))
            FrameShow(child, !hidden);
}
