// The game frame's state machine on a frame tree without a device: the
// states its children give, the login prefill and the wiping of the UI's
// password, the download phase, and the broadcasts a server drives.
#include "Game/Ui/UiGame.h"

#include "Engine/Sound/Snd.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Const/ConstMission.h"
#include "Game/Friend/Friend.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The recorders are globals because the hooks are plain function pointers and can't carry a test
// object. SetUp empties these lists, so a count in a test covers that test alone.
std::vector<uint32_t> s_modes;
std::vector<UiTravelTarget> s_connects;
std::u16string s_prefillPassword;

void RecordMode(uint32_t mode) {
    s_modes.push_back(mode);
}

void RecordConnect(const UiTravelTarget& target) {
    s_connects.push_back(target);
}

// A pre-game scene that keeps what the prefill gave it and answers a state.
uint32_t s_sceneState = UI_STATE_PREGAME_LOGIN;
// SetUp does not clear this log. A test that compares it has to clear it first, before it creates
// the game frame.
std::vector<std::string> s_sceneLog;
// Returning 1 marks the prefill and the state query as answered. The show and refresh messages are
// only noted and then go on to the base procedure, so the frame still behaves normally.
int32_t SceneProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_PREGAME_MSG_SHOW_SCREEN && data)
        s_sceneLog.push_back("show " + std::to_string(*static_cast<const uint32_t*>(data)));
    if (hdr.msgId == UI_PREGAME_MSG_SELECT_REFRESH)
        s_sceneLog.push_back("refresh");
    if (hdr.msgId == UI_PREGAME_MSG_LOGIN_PREFILL) {
        // Copied while the message is handled, since the UI's own copy of the password is expected
        // to be zero once the game frame exists.
        s_prefillPassword = static_cast<const UiLoginPrefill*>(data)->password;
        return 1;
    }
    if (hdr.msgId == UI_PREGAME_MSG_GET_STATE) {
        *static_cast<uint32_t*>(out) = s_sceneState;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// A screen without behaviour, for tests where it matters only that a child with a given code
// exists.
int32_t EmptyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Runs the game frame with recording hooks in place of a mission client and a download front end.
// Hooks left null are simply not called, so a test sets just the ones it watches.
class UiGameTest : public CtlTest {
protected:
    // Art is opened by file id from the default archive (empty here).
    TestDefaultArchive m_archive;
    void SetUp() override {
        CtlTest::SetUp();
        s_modes.clear();
        s_connects.clear();
        s_prefillPassword.clear();
        // Tests change this global, and the scene's answer decides the UI state when no other
        // screen is up, so it goes back to login before each test.
        s_sceneState = UI_STATE_PREGAME_LOGIN;
        UiGameHooks hooks{};
        hooks.downloadSetMode = RecordMode;
        hooks.connect = RecordConnect;
        UiGameSetHooks(hooks);
        MainStartBlock block{};
        UiSetStartupBlock(block);
        m_log = LogQueueCreate(0);
    }
    // The frame goes first, while the hooks, screen procedures and log it may use during
    // destruction are still there. The validity check covers a test that has already destroyed it.
    void TearDown() override {
        if (m_game && FrameIsValid(m_game))
            FrameDestroy(m_game);
        for (uint32_t code = 0; code < UI_GAME_CHILDREN; ++code)
            UiGameSetScreenProc(code, nullptr);
        UiGameSetHooks({});
        LogQueueDestroy(m_log);
        CtlTest::TearDown();
    }
    void Create() { m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game"); }
    // Sends one tick of 16 ms straight to the frames, which lets a test count ticks exactly.
    void Tick() {
        FrameTickRec rec = {0.016f, 0.016f};
        FrameBroadcastSys(FRAME_MSG_TICK, &rec, nullptr);
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> lines = TestLogTake(m_log);
        return lines;
    }
    FrameId m_game = 0;
    LogQueue* m_log = nullptr;
};

// The state is worked out from the frame tree, so it has to fall back to none as soon as the game
// frame is gone, not keep its last value.
TEST_F(UiGameTest, StartsInTheLoginStateAndIsNoneWithoutAGameFrame) {
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_NONE));
    Create();
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_LOGIN));
    FrameDestroy(m_game);
    m_game = 0;
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_NONE));
}

TEST_F(UiGameTest, TheChildrenGiveTheState) {
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
    Create();
    struct Case {
        std::vector<uint32_t> children;
        uint32_t sceneState;
        uint32_t expected;
    };
    // With no other screen, the scene's own answer is passed on if it is a valid pre-game state;
    // 42 is not one and gives the pre-game "none" state. Any other child listed here outranks the
    // scene. With both 0 and 6 present the game view outranks the loading screen, so the state is
    // already the game while loading still covers it.
    const Case kCases[] = {
        {{}, UI_STATE_PREGAME_CHAR_SELECT, UI_STATE_PREGAME_CHAR_SELECT},
        {{3}, UI_STATE_PREGAME_LOGIN, UI_STATE_CHAR_CREATE},  // creation wins over the scene
        {{4}, UI_STATE_PREGAME_LOGIN, UI_STATE_STORE},
        {{0}, UI_STATE_PREGAME_LOGIN, UI_STATE_LOADING},
        {{0, 6}, UI_STATE_PREGAME_LOGIN, UI_STATE_GAME},
        {{2}, UI_STATE_PREGAME_LOGIN, UI_STATE_ACCOUNT},
        {{}, 42, UI_STATE_PREGAME_NONE},  // a scene answering nonsense
    };
    for (const Case& c : kCases) {
        s_sceneState = c.sceneState;
        std::vector<FrameId> made;
        // The children are made directly instead of through the state machine, which shows that
        // their codes alone set the state. They are destroyed before the next row so that rows
        // don't add up.
        for (uint32_t code : c.children)
            made.push_back(FrameCreate(m_game, 0, code, EmptyProc, 0, nullptr));
        EXPECT_EQ(UiGetState(), c.expected) << c.children.size();
        for (FrameId frame : made)
            FrameDestroy(frame);
    }
}

TEST_F(UiGameTest, TheStoreOpensOverTheSceneAndGivesItBack) {
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
    UiGameSetScreenProc(UI_GAME_CHILD_STORE, EmptyProc);
    s_sceneState = UI_STATE_PREGAME_CHAR_SELECT;
    s_sceneLog.clear();
    Create();
    const FrameId scene = FrameGetChild(m_game, UI_GAME_CHILD_PREGAME);
    const uint32_t record[3] = {0, 0x4, 1};
    // The notification carries the record's address as an integer. The store is expected right
    // after the call, so the record need only live that long.
    FrameNotify(scene, 11, reinterpret_cast<uintptr_t>(record), nullptr);
    const FrameId store = FrameGetChild(m_game, UI_GAME_CHILD_STORE);
    ASSERT_NE(store, 0u);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_STORE));
    // It covers the window, as the scene does.
    Pass();
    const MathRect rect = FrameGetOuterRect(store), game = FrameGetClientRect(m_game);
    // Two empty rectangles would also compare equal, so the width is checked before the
    // comparison.
    EXPECT_GT(rect.x1 - rect.x0, 0.0f);
    EXPECT_EQ(std::vector<float>({rect.x0, rect.y0, rect.x1, rect.y1}),
              std::vector<float>({game.x0, game.y0, game.x1, game.y1}));
    EXPECT_FALSE(FrameIsEnabled(scene));
    // The scene is told to hide (show with 0) and is disabled, but it is not destroyed: the same
    // frame id is used again when the store closes.
    EXPECT_EQ(s_sceneLog, std::vector<std::string>{"show 0"});

    // Notification 7 closes the store in two stages. The scene is enabled, shown and refreshed at
    // once, while the store frame lives on until its fade ends. Code that looks for the child in
    // between still finds it.
    FrameNotify(store, 7, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(scene));
    EXPECT_EQ(s_sceneLog, (std::vector<std::string>{"show 0", "show 1", "refresh"}));
    EXPECT_EQ(FrameGetChild(m_game, UI_GAME_CHILD_STORE), store) << "taken down after its fade";
    Advance(0.3f);
    EXPECT_EQ(FrameGetChild(m_game, UI_GAME_CHILD_STORE), 0u);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_SELECT));
}

TEST_F(UiGameTest, ThePrefillGetsThePasswordAndTheUiKeepsNone) {
    // The block starts zeroed and the copies below leave out the terminator, so the zeros behind
    // each string end it.
    MainStartBlock block{};
    const std::u16string email = u"player@example.test", password = u"s3cret-Pass", name = u"Mira Ashgrove";
    memcpy(block.email, email.c_str(), email.size() * 2);
    memcpy(block.password, password.c_str(), password.size() * 2);
    memcpy(block.characterName, name.c_str(), name.size() * 2);
    UiSetStartupBlock(block);
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
    // The prefill is sent while the game frame is being created. Both the startup block and the
    // scene procedure must therefore be in place before this call.
    Create();
    EXPECT_EQ(s_prefillPassword, password);
    const MainStartBlock* kept = UiGetStartupBlock();
    // Checks the whole array, not just its first unit. Ending the string early would leave the
    // rest of the password in memory.
    for (char16_t unit : kept->password)
        ASSERT_EQ(unit, 0);
    // The password must not reach the log either, so each line is searched for its leading part.
    for (const std::string& line : Errors())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// A mode asked for at creation is held back for one tick and sent on the second. The third tick
// shows that it is sent once and not repeated.
TEST_F(UiGameTest, ADownloadModeTakesEffectOnTheSecondTick) {
    Create();
    EXPECT_TRUE(s_modes.empty());
    Tick();
    EXPECT_TRUE(s_modes.empty());
    Tick();
    ASSERT_EQ(s_modes.size(), 1u);
    EXPECT_EQ(s_modes[0], 1u);
    Tick();
    EXPECT_EQ(s_modes.size(), 1u);
}

TEST_F(UiGameTest, ServerDrivenSurprisesAreLoggedAndTheStateStays) {
    Create();
    // The character set up without a loading screen: logged, the world shows.
    FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
    bool logged = false;
    // The message may be one of several lines, so a match in any of them counts.
    for (const std::string& line : Errors())
        logged |= line.find("while there was no load screen") != std::string::npos;
    EXPECT_TRUE(logged);
    // A second set-up with the game view present changes nothing.
    FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
    // Character creation "may start" when none was asked for: nothing.
    FrameBroadcast(UI_MSG_CHAR_CREATE_READY, nullptr, nullptr);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
}

TEST_F(UiGameTest, TravelFromThePregameConnectsAndOutOfRangeMissionsAreRefused) {
    Create();
    // Word 0 is the mission and word 1 the territory, so this asks for mission 12 in territory 2.
    int32_t district[4] = {12, 2, 3, 1};
    FrameBroadcast(UI_MSG_DISTRICT_TRAVEL, district, nullptr);
    ASSERT_EQ(s_connects.size(), 1u);
    EXPECT_EQ(s_connects[0].mission, 12u);
    EXPECT_EQ(s_connects[0].territory, 2);
    EXPECT_NE(FrameGetChild(m_game, UI_GAME_CHILD_NET_CANCEL), 0u);
    // While the connection is being made the scene takes no input and the cancel box is up, so the
    // player can't start a second travel from the scene.
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(m_game, UI_GAME_CHILD_PREGAME)));

    // Mission 900 lies outside the mission tables. The count must stay at one, meaning the request
    // is dropped before it reaches the connect hook.
    int32_t bad[4] = {900, 2, 3, 1};
    FrameBroadcast(UI_MSG_DISTRICT_TRAVEL, bad, nullptr);
    EXPECT_EQ(s_connects.size(), 1u);
}

TEST_F(UiGameTest, ConnectionResultsOpenTheirBoxes) {
    Create();
    struct Case {
        uint32_t code;
        uint32_t child;
    };
    // Code 106 has a message box of its own, while 5 and 33 share the error box. The last row also
    // leaves the account frame behind, which the check after the loop relies on.
    const Case kCases[] = {{106, UI_GAME_CHILD_MESSAGE_BOX}, {5, UI_GAME_CHILD_ERROR_BOX}, {33, UI_GAME_CHILD_ERROR_BOX}};
    for (const Case& c : kCases) {
        UiConnectionResult result{};
        result.code = c.code;
        FrameBroadcast(UI_MSG_CONNECTION_RESULT, &result, nullptr);
        EXPECT_NE(FrameGetChild(m_game, c.child), 0u) << c.code;
        // Codes 5 and 33 open the same child, so the box of one row must be gone before the next,
        // or the old box would satisfy the check.
        FrameDestroy(FrameGetChild(m_game, c.child));
        Step();  // the tick releases the destroyed frames
    }
    // Refused accounts also show the account frame.
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_ACCOUNT));
}


// The first mission of a type, or MISSIONS when the tables hold none.
uint32_t MissionOfType(uint32_t type) {
    // Starts at 1 because mission 0 is the fallback of UiGameEnterTarget. If 0 were returned, a
    // test expecting the fallback would prove nothing.
    for (uint32_t mission = 1; mission < MISSIONS; ++mission)
        if (ConstMissionGetClientData(mission)->type == type)
            return mission;
    return MISSIONS;
}

// Needs no fixture: the target is computed from the arguments, the mission tables and the options,
// without a game frame.
TEST(UiGameEnterTest, TheTargetFollowsWhatTheSelectScreenGave) {
    const uint32_t key[4] = {1, 2, 3, 4};
    const uint32_t noKey[4] = {};
    UiEnterCharacter inDistrict{12, {5, 6, 7, 8}};
    UiEnterCharacter onMap{12, {}};
    UiEnterCharacter outside{900, {}};
    struct Case {
        const char* what;
        uint32_t mission;
        const uint32_t* key;
        const UiEnterCharacter* character;
        uint32_t kind, targetMission, firstKeyWord;
    };
    // Each row takes away the choice that won before it. Mission 12 beats the key; without a
    // mission the key wins (first word 1); a zero key gives way to the character's district (first
    // word 5); without a district its map 12 is used. Map 900 is outside the tables and becomes
    // mission 0, as does having no character.
    const Case kCases[] = {
        {"a given mission", 12, key, &inDistrict, UI_TRAVEL_BY_MISSION, 12, 0},
        {"a district key", UI_MISSION_NONE, key, &inDistrict, UI_TRAVEL_BY_KEY, UI_MISSION_NONE, 1},
        {"the character's district", UI_MISSION_NONE, noKey, &inDistrict, UI_TRAVEL_BY_KEY, UI_MISSION_NONE, 5},
        {"the character's map", UI_MISSION_NONE, nullptr, &onMap, UI_TRAVEL_BY_MISSION, 12, 0},
        {"a map outside the tables", UI_MISSION_NONE, nullptr, &outside, UI_TRAVEL_BY_MISSION, 0, 0},
        {"no character", UI_MISSION_NONE, nullptr, nullptr, UI_TRAVEL_BY_MISSION, 0, 0},
        {"a mission outside the tables", 877, nullptr, nullptr, UI_TRAVEL_BY_MISSION, 0, 0},
    };
    for (const Case& c : kCases) {
        const UiTravelTarget target = UiGameEnterTarget(c.mission, c.key, c.character);
        EXPECT_EQ(target.kind, c.kind) << c.what;
        EXPECT_EQ(target.mission, c.targetMission) << c.what;
        EXPECT_EQ(target.key[0], c.firstKeyWord) << c.what;
    }
    // A map the player cannot enter from here sends the character to the start.
    const uint32_t noEntry = MissionOfType(21);
    // MISSIONS is itself out of range and would also become mission 0, so without this check the
    // next line would pass for the wrong reason.
    ASSERT_LT(noEntry, MISSIONS) << "the tables hold no map of kind 21";
    EXPECT_EQ(UiGameEnterTarget(noEntry, nullptr, nullptr).mission, 0u);
}

std::vector<uint32_t> s_statuses;
void RecordStatus(uint32_t status) {
    s_statuses.push_back(status);
}

TEST_F(UiGameTest, EnteringTheWorldSetsTheFriendStatusAndConnects) {
    // Only the status callback is filled in. The sender is a local whose address is handed over,
    // so it is taken away again before the test returns.
    const FriendSender sender = {nullptr, nullptr, nullptr, RecordStatus};
    FriendSetSender(&sender);
    s_statuses.clear();
    Create();
    UiEnterCharacter character{12, {5, 6, 7, 8}};
    UiGameEnterWorld(m_game, UI_MISSION_NONE, nullptr, UI_FRIEND_STATUS_DEFAULT, &character);
    ASSERT_EQ(s_connects.size(), 1u);
    EXPECT_EQ(s_connects[0].kind, UI_TRAVEL_BY_KEY);
    // The last key word is checked to see that the whole district key arrives, not just its first
    // word: 5, 6, 7, 8 ends in 8.
    EXPECT_EQ(s_connects[0].key[3], 8u);
    UiGameEnterWorld(m_game, 12, nullptr, 2, &character);
    // Status 2 goes out unchanged, but 9 is replaced by online instead of being sent on.
    UiGameEnterWorld(m_game, 12, nullptr, 9, &character);  // not a status: online, logged
    EXPECT_EQ(s_statuses, (std::vector<uint32_t>{FRIEND_STATUS_ONLINE, 2, FRIEND_STATUS_ONLINE}));
    // Destroyed here and not left to TearDown, because the sender must still be registered to
    // record the offline status.
    FrameDestroy(m_game);
    m_game = 0;
    // The game frame's end takes the player offline.
    EXPECT_EQ(s_statuses.back(), FRIEND_STATUS_OFFLINE);
    FriendSetSender(nullptr);
}

// The music scripts follow the road: the pre-game's state at the login and
// after a game, creation's own state while it runs, and the state of a map
// without music once the world is entered (the pre-game's music ends).
TEST_F(UiGameTest, TheMusicStateFollowsTheRoad) {
    // Starts from a state that none of the steps below expects, so the 0 after creation must have
    // been set by the game frame.
    SndSetMusicState(7, 0);
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
    Create();
    EXPECT_EQ(SndGetMusicState(), 0);
    SndSetMusicState(4, 0x1234);  // creation's profession theme
    FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
    EXPECT_EQ(SndGetMusicState(), 1);
    const uint32_t reason = 0;
    // The broadcast takes a non-const pointer, hence the cast. Leaving the mission brings the
    // music state from 1 back to the pre-game's 0.
    FrameBroadcast(UI_MSG_MISSION_LEFT, const_cast<uint32_t*>(&reason), nullptr);
    EXPECT_EQ(SndGetMusicState(), 0);
}

// The connection indicator's download display is off while the loading
// screen tracks the downloads (two trackers would end each other's span) and
// on again once the world is entered.
TEST_F(UiGameTest, TheDownloadDisplayIsOffWhileTheLoadingScreenShows) {
    // Static so that the lambda needs no capture and still converts to the plain function pointer
    // of the hook. It keeps its contents if the test is repeated, so it is cleared first.
    static std::vector<bool> switched;
    switched.clear();
    UiGameHooks hooks{};
    hooks.downloadSetMode = RecordMode;
    hooks.downloadStatusEnable = [](bool on) { switched.push_back(on); };
    UiGameSetHooks(hooks);
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
    UiGameSetScreenProc(UI_GAME_CHILD_LOADING, EmptyProc);
    Create();
    // Creating the game frame alone must not touch the switch; only the loading screen turns it
    // off.
    EXPECT_TRUE(switched.empty());
    const uint32_t words[3] = {0x2000, 0, 0};
    FrameBroadcast(UI_MSG_LOADING_SCREEN, const_cast<uint32_t*>(words), nullptr);
    ASSERT_NE(FrameGetChild(m_game, UI_GAME_CHILD_LOADING), 0u);
    // Comparing the whole list also catches a repeated call, which a check of the last value would
    // miss.
    EXPECT_EQ(switched, std::vector<bool>{false});
    FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
}

// What the state machine asked of the mission client inside a game.
struct InGame {
    // Static because the hooks can't carry an object. The contents last from test to test, so the
    // creation fixture clears them in SetUp.
    static inline std::vector<UiTravelTarget> travels;
    static inline std::vector<std::pair<std::u16string, std::vector<uint8_t>>> characters;
    static inline bool connecting = false;
    static bool Yes() { return true; }
    static void Travel(const UiTravelTarget& target, uint32_t) { travels.push_back(target); }
    static void SetCharacter(const char16_t name[], const uint8_t key[16]) {
        // Takes copies of the name and the 16 key bytes, so the test can look at them after the
        // notification has returned and the caller's record may be gone.
        characters.emplace_back(name, std::vector<uint8_t>(key, key + 16));
    }
    static bool Connecting() { return connecting; }
};

// The state machine on the creation map: a game-server connection exists,
// the pre-game scene asked for the creation connection and the creation
// screen is up.
class UiGameCreationTest : public UiGameTest {
protected:
    void SetUp() override {
        // The base fixture has already set its hooks. The call below replaces the whole set, so
        // the download and connect recorders have to be named again.
        UiGameTest::SetUp();
        InGame::travels.clear();
        InGame::characters.clear();
        InGame::connecting = false;
        UiGameHooks hooks{};
        hooks.downloadSetMode = RecordMode;
        hooks.connect = RecordConnect;
        // With a game connection reported, entering the world goes through the travel hook. The
        // creation connection itself is still made through connect, as the count below shows.
        hooks.inGame = InGame::Yes;
        hooks.travel = InGame::Travel;
        hooks.setCharacter = InGame::SetCharacter;
        hooks.isConnecting = InGame::Connecting;
        UiGameSetHooks(hooks);
        UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
        Create();
        // Notification 15 asks for the creation connection and has to come before the "ready"
        // broadcast. Without a request under way that broadcast is ignored and no creation screen
        // would appear.
        FrameNotify(FrameGetChild(m_game, UI_GAME_CHILD_PREGAME), 15, 0, nullptr);
        s_sceneState = UI_STATE_PREGAME_CHAR_CREATE_PREPARE;
        FrameBroadcast(UI_MSG_CHAR_CREATE_READY, nullptr, nullptr);
        m_create = FrameGetChild(m_game, UI_GAME_CHILD_CHAR_CREATE);
        ASSERT_EQ(s_connects.size(), 1u) << "the creation connection";
        // Forgets the creation connection, so an empty list later means that entering the world
        // made no new one.
        s_connects.clear();
    }
    FrameId m_create = 0;
};

TEST_F(UiGameCreationTest, TheCreatedCharacterBecomesTheMissionClientsAndEntersTheWorld) {
    ASSERT_NE(m_create, 0u);
    ASSERT_TRUE(UiGameIsCreationConnecting());
    struct Case {
        const char* what;
        UiEnterCharacter enter;
        uint32_t kind, mission, firstKeyWord;
    };
    const Case kCases[] = {
        {"a new character: the start", {0, {}}, UI_TRAVEL_BY_MISSION, 0, 0},
        {"a summary with a district", {12, {5, 6, 7, 8}}, UI_TRAVEL_BY_KEY, UI_MISSION_NONE, 5},
    };
    for (const Case& c : kCases) {
        InGame::travels.clear();
        InGame::characters.clear();
        UiCreatedCharacter created;
        // The id words become key bytes lowest byte first: 0x04030201 gives 1, 2, 3, 4, so key[0]
        // is 1 and key[3] is 4. The top byte of word 3, 0x10, ends up in key[15].
        created.id[0] = 0x04030201;
        created.id[3] = 0x100f0e0d;
        const std::u16string name = u"New Hero";
        // The record's name is zero-initialised and has 20 units, so these 8 are followed by a
        // terminator.
        std::copy(name.begin(), name.end(), created.name);
        created.enter = c.enter;
        // One notification does three things: it ends the creation connection's flag, hands name
        // and key to the mission client, and travels. The second row sends it with the flag
        // already down and must still travel once.
        FrameNotify(m_create, 9, reinterpret_cast<uintptr_t>(&created), nullptr);
        EXPECT_FALSE(UiGameIsCreationConnecting()) << c.what;
        ASSERT_EQ(InGame::characters.size(), 1u) << c.what;
        EXPECT_EQ(InGame::characters[0].first, name) << c.what;
        const std::vector<uint8_t> key = InGame::characters[0].second;
        EXPECT_EQ(key[0], 1u);
        EXPECT_EQ(key[3], 4u);
        EXPECT_EQ(key[15], 0x10u);
        // Inside the creation map the game server is asked to move the
        // player; no new connection is made from here.
        ASSERT_EQ(InGame::travels.size(), 1u) << c.what;
        // An empty summary has map 0 and no district key, which gives mission 0. The other one has
        // a key, so the target is by key and its map 12 is not used.
        EXPECT_EQ(InGame::travels[0].kind, c.kind) << c.what;
        EXPECT_EQ(InGame::travels[0].mission, c.mission) << c.what;
        EXPECT_EQ(InGame::travels[0].key[0], c.firstKeyWord) << c.what;
        EXPECT_TRUE(s_connects.empty()) << c.what;
    }
    // A notification without its record enters nothing.
    InGame::travels.clear();
    // The zero stands for a null record. The handler has to check it before reading the character.
    FrameNotify(m_create, 9, 0, nullptr);
    EXPECT_TRUE(InGame::travels.empty());
    EXPECT_FALSE(Errors().empty());
}

// A screen that answers the creation screen's queries.
uint32_t s_creationCancelled = 0;
// The screen registers for the query when it is created, so that the message reaches it. It
// answers 1 for cancelled and 0 for not, and only when there is a place to write the answer.
int32_t CreationProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, UI_MSG_CHAR_CREATE_ANSWER);
    if (hdr.msgId == UI_MSG_CHAR_CREATE_ANSWER && out) {
        *static_cast<uint32_t*>(out) = s_creationCancelled;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

TEST_F(UiGameCreationTest, TheCreationMapsEndLeadsWhereThePlayerWent) {
    struct Case {
        const char* what;
        bool connecting;
        uint32_t cancelled;
        bool loadingStays, creationStays, sceneStays;
    };
    // The two rows take opposite ways out. While a connection is under way the end of the old map
    // is part of the travel, so the loading screen is kept and the scene does not return. After a
    // cancel nothing is being connected, and the player goes back to the scene already there.
    const Case kCases[] = {
        // The created character's map is being connected: its loading
        // screen stays.
        {"the next map connects", true, 0, true, false, false},
        // Cancelled: the select screen returns in the same scene.
        {"cancelled", false, 1, false, false, true},
    };
    for (const Case& c : kCases) {
        // Removes the frame of SetUp or of the previous row. The step lets the destroyed frames be
        // released before a game frame with the same child code is made.
        FrameDestroy(m_game);
        Step();
        s_creationCancelled = c.cancelled;
        UiGameSetScreenProc(UI_GAME_CHILD_CHAR_CREATE, CreationProc);
        s_sceneState = UI_STATE_PREGAME_LOGIN;
        Create();
        FrameNotify(FrameGetChild(m_game, UI_GAME_CHILD_PREGAME), 15, 0, nullptr);
        s_sceneState = UI_STATE_PREGAME_CHAR_CREATE_PREPARE;
        FrameBroadcast(UI_MSG_CHAR_CREATE_READY, nullptr, nullptr);
        // The id is kept so that the end can tell the same scene from a new one under the same
        // code.
        const FrameId scene = FrameGetChild(m_game, UI_GAME_CHILD_PREGAME);
        ASSERT_NE(FrameGetChild(m_game, UI_GAME_CHILD_CHAR_CREATE), 0u) << c.what;
        if (c.connecting) {
            UiCreatedCharacter created;
            FrameNotify(FrameGetChild(m_game, UI_GAME_CHILD_CHAR_CREATE), 9, reinterpret_cast<uintptr_t>(&created),
                        nullptr);
            // Puts up the loading screen that the first row expects to survive. The cancelled row
            // never has one.
            const uint32_t words[3] = {0, 0, 1};
            FrameBroadcast(UI_MSG_LOADING_SCREEN, const_cast<uint32_t*>(words), nullptr);
        }
        // Set just before the mission is left, since the end of the old connection is judged by
        // whether a new one is under way at that moment.
        InGame::connecting = c.connecting;
        const uint32_t reason = 0;
        FrameBroadcast(UI_MSG_MISSION_LEFT, const_cast<uint32_t*>(&reason), nullptr);
        // A frame being destroyed can still be found by its code, so it is counted as gone here.
        const auto alive = [&](uint32_t code) {
            const FrameId child = FrameGetChild(m_game, code);
            return child && !FrameIsDestroying(child) ? child : FrameId(0);
        };
        EXPECT_EQ(alive(UI_GAME_CHILD_LOADING) != 0, c.loadingStays) << c.what;
        EXPECT_EQ(alive(UI_GAME_CHILD_CHAR_CREATE) != 0, c.creationStays) << c.what;
        EXPECT_EQ(scene != 0 && alive(UI_GAME_CHILD_PREGAME) == scene, c.sceneStays) << c.what;
    }
    // Put back to "not cancelled", because SetUp does not reset this global.
    s_creationCancelled = 0;
}

}  // namespace
