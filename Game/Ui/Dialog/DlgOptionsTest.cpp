// The options window: the key actions that open, toggle and ignore it and
// the game menu, the pages present in and out of the game world, the
// remembered page, its place kept in the window preference, the general
// page's controls writing their preferences at once, and every option and
// the place coming back after the preferences are stored and read again
// (as when the client is stopped and started).
#include "Game/Ui/Dialog/DlgOptions.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstKey.h"
#include "Game/Download/DnArchive.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Dialog/DlgGameMenu.h"
#include "Game/Ui/Dialog/DlgOptGr.h"
#include "Game/Ui/Dialog/DlgOptPages.h"
#include "Game/Ui/Dialog/DlgOptionsPlaces.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int32_t s_territory = 0;
std::vector<float> s_fov;
std::vector<uint32_t> s_customizeShown;
std::vector<uint32_t> s_chatFilter;

int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_OPTIONS_CUSTOMIZE_SHOWN && data)
        s_customizeShown.push_back(*static_cast<const uint32_t*>(data));
    if (hdr.msgId == UI_MSG_CHAT_FILTER_CHANGED && data)
        s_chatFilter.push_back(*static_cast<const uint32_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class DlgOptionsTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_territory = 0;
        s_fov.clear();
        s_customizeShown.clear();
        s_chatFilter.clear();
        StartPrefs();
        DlgOptionsHooks hooks = {};
        hooks.setCameraFov = [](float degrees) { s_fov.push_back(degrees); };
        hooks.getAccountTerritory = [] { return s_territory; };
        DlgOptionsSetHooks(&hooks);
        DlgOptionsResetLastPage();
        m_listener = FrameCreate(0, 0, 900, ListenerProc, 0, nullptr);
        FrameRegisterMsg(m_listener, UI_MSG_OPTIONS_CUSTOMIZE_SHOWN);
        FrameRegisterMsg(m_listener, UI_MSG_CHAT_FILTER_CHANGED);
    }
    void TearDown() override {
        for (uint32_t code : {UI_ROOT_CHILD_OPTIONS, UI_ROOT_CHILD_GAME_MENU})
            if (const FrameId f = FrameGetChild(FrameGetRoot(), code))
                FrameDestroy(f);
        FrameDestroy(m_listener);
        DlgOptionsSetHooks(nullptr);
        ClientFeatureSetLookup(nullptr);
        PrefResetForTest();
        ParamResetForTest();
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        CtlTest::TearDown();
    }

    // Preferences over a data archive of the test's own, so that the local
    // profile is written and read as the program does.
    void StartPrefs() {
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefHooks hooks = {};
        hooks.broadcast = [](uint32_t msg, uint32_t pref, uintptr_t value) {
            uintptr_t payload[2] = {pref, value};
            FrameBroadcast(msg, payload, nullptr);
        };
        PrefSetHooks(hooks);
        ASSERT_TRUE(m_folder.Made());
        DnArchiveSetFolder(TestWide(m_folder.Path() + "/").c_str());
        ASSERT_TRUE(DnArchiveOpenAll(true));
        PrefLoad();
    }
    // Stops the preferences as the client's shut-down does and starts them
    // again, the servers handing back the records they were sent.
    void RestartPrefs() {
        std::vector<uint8_t> account, character;
        PrefBuildRecord(PREF_LOCATION_ACCT, &account);
        PrefBuildRecord(PREF_LOCATION_CHAR, &character);
        PrefClose();
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        StartPrefs();
        PrefReceiveAccountRecord(uint32_t(account.size()), account.data());
        PrefReceiveCharacterRecord(uint32_t(character.size()), character.data());
    }

    FrameId Open(uint32_t action, uint32_t state) {
        UiOptionsOnActionInState(0, action, state);
        m_texts.Pump();
        Pass();
        Pass();
        return FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS);
    }
    static FrameId Pages(FrameId window) { return FrameGetChild(window, DLG_OPTIONS_CODE_PAGES); }
    static FrameId General(FrameId window) { return DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_GENERAL); }

    TestTempFolder m_folder{"hm-options"};
    CtlTestTexts m_texts;
    FrameId m_listener = 0;
};

TEST_F(DlgOptionsTest, OptionsKeyTogglesTheWindowAndItsStateDecides) {
    struct Case {
        uint32_t action, state;
        bool opens;
        uint32_t styles;  // of the window when it opens
    };
    const Case kCases[] = {
        {CONST_KEY_OPTIONS, UI_STATE_GAME, true, 0x20},
        {CONST_KEY_CUSTOMIZE, UI_STATE_GAME, true, 0x20 | DLG_OPTIONS_STYLE_CUSTOMIZE},
        {CONST_KEY_OPTIONS, UI_STATE_PREGAME_CHAR_SELECT, true, 0x20 | DLG_OPTIONS_STYLE_PREGAME},
        {CONST_KEY_OPTIONS, UI_STATE_ACCOUNT, true, 0x20 | DLG_OPTIONS_STYLE_PREGAME},
        {CONST_KEY_CUSTOMIZE, UI_STATE_PREGAME_CHAR_SELECT, false, 0},
        {CONST_KEY_OPTIONS, UI_STATE_LOADING, false, 0},
        {CONST_KEY_OPTIONS, UI_STATE_NONE, false, 0},
        {200, UI_STATE_GAME, false, 0},
    };
    for (const Case& c : kCases) {
        const FrameId window = Open(c.action, c.state);
        EXPECT_EQ(window != 0, c.opens) << c.action << " in state " << c.state;
        if (!window)
            continue;
        EXPECT_EQ(FrameTestStyles(window, 0x3020), c.styles);
        UiOptionsOnActionInState(0, c.action, c.state);
        EXPECT_EQ(FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS), 0u) << "the key closes an open window";
    }
}

int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// In the running client the UI's root "Root" is child 0 of the top frame,
// the options window's own code: the window goes under the UI root, and
// the second press closes the window, never the UI root.
TEST_F(DlgOptionsTest, TheWindowOpensAndClosesUnderTheUiRoot) {
    const FrameId uiRoot = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 0, PlainProc, 0, u"Root");
    UiOptionsInstall(uiRoot);
    UiOptionsOnActionInState(0, CONST_KEY_OPTIONS, UI_STATE_PREGAME_LOGIN);
    m_texts.Pump();
    Pass();
    const FrameId window = FrameGetChild(uiRoot, UI_ROOT_CHILD_OPTIONS);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(FrameIsShownInTree(window));
    EXPECT_EQ(FrameGetChild(FrameGetRoot(), 0), uiRoot) << "the UI root keeps its code";
    UiOptionsOnActionInState(0, CONST_KEY_OPTIONS, UI_STATE_PREGAME_LOGIN);
    Pass();
    EXPECT_TRUE(FrameIsValid(uiRoot) && !FrameIsDestroying(uiRoot));
    EXPECT_EQ(FrameGetChild(uiRoot, UI_ROOT_CHILD_OPTIONS), 0u);
    FrameDestroy(uiRoot);
    Pass();
}

int32_t InGameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_GET_UI_STATE && out)
        *static_cast<uint32_t*>(out) = UI_STATE_GAME;
    return FrameCallBase(hdr, data, out);
}

// In the world, with the default key bindings, the keys themselves reach
// the UI root's menu class: F11 (options) opens the options window and
// closes it again, F10 (the menu) opens the game menu.
TEST_F(DlgOptionsTest, TheDefaultKeysOpenTheWindowsInTheWorld) {
    constexpr uint32_t kF10 = 41, kF11 = 42;
    ASSERT_EQ(ConstKeyGetDefaultBindings()[kF10], CONST_KEY_MENU);
    ASSERT_EQ(ConstKeyGetDefaultBindings()[kF11], CONST_KEY_OPTIONS);
    uint32_t before[CONST_KEY_BINDINGS];
    FrameGetKeyRemapTable(CONST_KEY_BINDINGS, before);
    FrameSetKeyRemapTable(CONST_KEY_BINDINGS, ConstKeyGetDefaultBindings());
    const FrameId uiRoot = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 0, PlainProc, 0, u"Root");
    const FrameId state = FrameCreate(0, 0, 901, InGameProc, 0, nullptr);
    FrameRegisterMsg(state, UI_MSG_GET_UI_STATE);
    UiOptionsInstall(uiRoot);
    auto press = [&](uint32_t key) {
        FrameInputOnKeyDown(key, 0, 0);
        FrameInputOnKeyUp(key, 0, 0);
        m_texts.Pump();
        Pass();
        Pass();
    };
    press(kF11);
    const FrameId window = FrameGetChild(uiRoot, UI_ROOT_CHILD_OPTIONS);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(FrameIsShownInTree(window));
    EXPECT_FALSE(FrameTestStyles(window, DLG_OPTIONS_STYLE_PREGAME)) << "opened in the world";
    press(kF11);
    EXPECT_EQ(FrameGetChild(uiRoot, UI_ROOT_CHILD_OPTIONS), 0u) << "the key closes it";
    press(kF10);
    EXPECT_NE(FrameGetChild(uiRoot, UI_ROOT_CHILD_GAME_MENU), 0u);
    FrameDestroy(state);
    FrameDestroy(uiRoot);
    Pass();
    FrameSetKeyRemapTable(CONST_KEY_BINDINGS, before);
}

// The pages and the version line keep to the client rect: the title bar
// above it stays free, and a click on the close button closes the window
// (the page control's tab row once covered both).
TEST_F(DlgOptionsTest, TheCloseButtonIsClearOfThePagesAndClosesTheWindow) {
    const FrameId window = Open(CONST_KEY_OPTIONS, UI_STATE_PREGAME_LOGIN);
    ASSERT_NE(window, 0u);
    const MathRect client = FrameGetClientRect(window);
    const MathRect outer = FrameGetOuterRect(window);
    ASSERT_LT(client.y1, outer.y1) << "a title bar above the client rect";
    for (uint32_t code : {DLG_OPTIONS_CODE_VERSION, DLG_OPTIONS_CODE_PAGES}) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(window, code));
        EXPECT_GE(r.x0, client.x0 - 0.01f) << code;
        EXPECT_GE(r.y0, client.y0 - 0.01f) << code;
        EXPECT_LE(r.x1, client.x1 + 0.01f) << code;
        EXPECT_LE(r.y1, client.y1 + 0.01f) << code;
    }
    // The close button's middle: 16 units square, 8 in from the right and
    // 2 down from the top.
    uint32_t element = 0;
    const MathVec2 close = {outer.x1 - 16, outer.y1 - 10};
    EXPECT_EQ(FrameHitTestMouse(close, FRAME_MOUSE_LEFT, &element), window);
    EXPECT_EQ(element, uint32_t(UI_CTL_DLG_HIT_CLOSE));
    // The walks click it where the window logs it, in pixels.
    const std::vector<std::string> places = DlgOptionsPlaces(window);
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.front().rfind("OptionsGeneral ", 0), 0u) << places.front();
    int x = -1, y = -1;
    ASSERT_EQ(sscanf(places.back().c_str(), "OptionsClose %d %d", &x, &y), 2) << places.back();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    const float scale = FrameGetUiScale();
    const MathVec2 logged = {(float(x) + 0.5f) * scale, (float(pixels[1]) - float(y) - 0.5f) * scale};
    EXPECT_EQ(FrameHitTestMouse(logged, FRAME_MOUSE_LEFT, &element), window);
    EXPECT_EQ(element, uint32_t(UI_CTL_DLG_HIT_CLOSE));
    EXPECT_EQ(FrameClose(window), 1u);
    Pass();
    EXPECT_EQ(FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS), 0u);
}

// The walks set the reflections on the graphics page by clicking where the
// window logs the list and, once it is open, its rows: each logged place
// hits its control, the rows in order down the open list, and all before
// the close button's line.
TEST_F(DlgOptionsTest, TheReflectionsListAndItsOpenRowsAreLoggedWhereTheyStand) {
    const FrameId window = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
    ASSERT_NE(window, 0u);
    const FrameId reflections = FrameGetChild(
        FrameGetChild(DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_GRAPHICS), DLG_OPT_GR_ADVANCED),
        DLG_OPT_GR_ADV_REFLECTIONS);
    ASSERT_NE(reflections, 0u);
    auto find = [](const std::vector<std::string>& places, const std::string& name, MathVec2* at) {
        for (const std::string& line : places) {
            int x = -1, y = -1;
            if (line.rfind(name + " ", 0) == 0 && sscanf(line.c_str() + name.size(), " %d %d", &x, &y) == 2) {
                uint32_t pixels[2];
                FrameGetPixelSize(pixels);
                const float scale = FrameGetUiScale();
                *at = {(float(x) + 0.5f) * scale, (float(pixels[1]) - float(y) - 0.5f) * scale};
                return true;
            }
        }
        return false;
    };
    MathVec2 at = {};
    EXPECT_FALSE(find(DlgOptionsPlaces(window), "CboReflectQlty", &at)) << "not while the general page shows";
    CtlPageSelect(Pages(window), DLG_OPTIONS_PAGE_GRAPHICS);
    Pass();
    Pass();
    ASSERT_TRUE(find(DlgOptionsPlaces(window), "CboReflectQlty", &at));
    uint32_t element = 0;
    const FrameId hit = FrameHitTestMouse(at, FRAME_MOUSE_LEFT, &element);
    EXPECT_TRUE(hit == reflections || FrameGetParent(hit) == reflections) << hit;
    EXPECT_FALSE(find(DlgOptionsPlaces(window), "ReflectRow0", &at)) << "no rows while the list is closed";

    FrameSend(reflections, CTL_DROPLIST_MSG_OPEN, nullptr, nullptr);
    Pass();
    Pass();
    const std::vector<std::string> places = DlgOptionsPlaces(window);
    const FrameId list = FrameGetChild(reflections, CTL_LIST);
    ASSERT_NE(list, 0u);
    float lastY = 1e9f;
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(find(places, "ReflectRow" + std::to_string(row), &at)) << row;
        EXPECT_LT(at.y, lastY) << "row " << row << " lies below the one before";
        lastY = at.y;
        const FrameId rowHit = FrameHitTestMouse(at, FRAME_MOUSE_LEFT, &element);
        EXPECT_TRUE(rowHit == list || FrameGetParent(rowHit) == list) << row;
    }
    EXPECT_EQ(places.back().rfind("OptionsClose ", 0), 0u) << places.back();
}

TEST_F(DlgOptionsTest, PregameDisablesTheKeyAndCustomizationTabs) {
    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        *value = 0;
        return std::string(name) == ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD);
    });
    const FrameId pregame = Open(CONST_KEY_OPTIONS, UI_STATE_PREGAME_CHAR_SELECT);
    ASSERT_NE(pregame, 0u);
    for (uint32_t page = 0; page < DLG_OPTIONS_PAGE_GAMEPAD; ++page)
        EXPECT_EQ(CtlPageIsPageEnabled(Pages(pregame), int32_t(page)), page != DLG_OPTIONS_PAGE_KEYS &&
                                                                           page != DLG_OPTIONS_PAGE_CUSTOMIZE &&
                                                                           DlgOptionsGetPage(pregame, page) != 0)
            << page;
    EXPECT_NE(General(pregame), 0u);
    EXPECT_EQ(FrameGetChild(Pages(pregame), ~uint32_t(DLG_OPTIONS_PAGE_GAMEPAD)), 0u) << "no gamepad tab";
    FrameDestroy(pregame);

    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        *value = 1;
        return std::string(name) == ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD);
    });
    const FrameId game = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
    EXPECT_TRUE(CtlPageIsPageEnabled(Pages(game), DLG_OPTIONS_PAGE_CUSTOMIZE));
    EXPECT_NE(FrameGetChild(Pages(game), ~uint32_t(DLG_OPTIONS_PAGE_GAMEPAD)), 0u) << "the gamepad feature adds its tab";
}

TEST_F(DlgOptionsTest, LastPageIsRememberedButNotByTheCustomizeKey) {
    FrameId window = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
    s_customizeShown.clear();
    CtlPageSelect(Pages(window), DLG_OPTIONS_PAGE_CUSTOMIZE);
    FrameNotify(Pages(window), CTL_PAGE_NOTIFY_SELECT, DLG_OPTIONS_PAGE_CUSTOMIZE, nullptr);
    EXPECT_EQ(DlgOptionsGetLastPage(), uint32_t(DLG_OPTIONS_PAGE_CUSTOMIZE));
    ASSERT_FALSE(s_customizeShown.empty());
    EXPECT_EQ(s_customizeShown.back(), 1u);
    CtlPageSelect(Pages(window), DLG_OPTIONS_PAGE_GENERAL);
    FrameNotify(Pages(window), CTL_PAGE_NOTIFY_SELECT, DLG_OPTIONS_PAGE_GENERAL, nullptr);
    EXPECT_EQ(s_customizeShown.back(), 0u);
    FrameDestroy(window);

    window = Open(CONST_KEY_CUSTOMIZE, UI_STATE_GAME);
    EXPECT_EQ(CtlPageGetCurrent(Pages(window)), int32_t(DLG_OPTIONS_PAGE_CUSTOMIZE));
    EXPECT_EQ(s_customizeShown.back(), 1u);
    CtlPageSelect(Pages(window), DLG_OPTIONS_PAGE_GENERAL);
    FrameNotify(Pages(window), CTL_PAGE_NOTIFY_SELECT, DLG_OPTIONS_PAGE_GENERAL, nullptr);
    EXPECT_EQ(DlgOptionsGetLastPage(), uint32_t(DLG_OPTIONS_PAGE_GENERAL)) << "unchanged by the customize window";
}

TEST_F(DlgOptionsTest, PlaceIsKeptPerStateAndBit6IsNotApplied) {
    struct Case {
        uint32_t state, pref;
    };
    for (const Case c : {Case{UI_STATE_GAME, DLG_OPTIONS_PREF_WINDOW_GAME},
                         Case{UI_STATE_PREGAME_CHAR_SELECT, DLG_OPTIONS_PREF_WINDOW_PREGAME}}) {
        FrameId window = Open(CONST_KEY_OPTIONS, c.state);
        FrameSetRect(window, {120, 40}, {500, 420});
        Pass();
        FrameSendSys(window, FRAME_MSG_MOVE_END, nullptr, nullptr);
        PrefWindowState saved;
        PrefGetWindow(c.pref, &saved);
        EXPECT_EQ(saved.flags & ~1u, DLG_OPTIONS_PLACE_FLAGS);
        EXPECT_FLOAT_EQ(saved.x1, 120);
        EXPECT_FLOAT_EQ(saved.y1, 40);
        EXPECT_FLOAT_EQ(saved.x2, 620);
        EXPECT_FLOAT_EQ(saved.y2, 460);
        FrameDestroy(window);

        window = Open(CONST_KEY_OPTIONS, c.state);
        MathVec2 offset = {}, size = {};
        FrameGetMetrics(window, &offset, &size, nullptr, nullptr);
        EXPECT_FLOAT_EQ(offset.x, 120) << c.pref;
        EXPECT_FLOAT_EQ(offset.y, 40);
        EXPECT_FLOAT_EQ(size.x, 500);
        EXPECT_FLOAT_EQ(size.y, 420);
        FrameDestroy(window);

        saved.flags |= 0x40;
        PrefSetWindow(c.pref, &saved);
        window = Open(CONST_KEY_OPTIONS, c.state);
        FrameGetMetrics(window, &offset, &size, nullptr, nullptr);
        EXPECT_NE(offset.x, 120) << "a state with bit 6 leaves the form's place";
        FrameDestroy(window);
    }
}

TEST_F(DlgOptionsTest, GeneralPageWritesEveryChangeAtOnce) {
    const FrameId page = General(Open(CONST_KEY_OPTIONS, UI_STATE_GAME));
    ASSERT_NE(page, 0u);
    for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks) {
        const FrameId check = FrameGetChild(page, c.childCode);
        if (c.childCode == DLG_OPT_GENERAL_CHECK_KOREAN_RATINGS) {
            EXPECT_EQ(check, 0u) << "only for territory 1";
            continue;
        }
        ASSERT_NE(check, 0u) << c.childCode;
        EXPECT_EQ(CtlBtnIsChecked(check), (PrefGetFlag(c.flag) != 0) != c.inverted) << c.childCode;
        const bool before = CtlBtnIsChecked(check);
        CtlBtnClick(check);
        EXPECT_EQ(PrefGetFlag(c.flag) != 0, before == c.inverted) << "checking sets the flag unless inverted";
    }
    const FrameId clock = FrameGetChild(page, DLG_OPT_GENERAL_CLOCK_LIST);
    CtlDropListSelect(clock, 2);
    FrameNotify(clock, CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CLOCK_MODE), 2u);
    const FrameId filter = FrameGetChild(page, DLG_OPT_GENERAL_FILTER_LIST);
    EXPECT_TRUE(FrameIsEnabled(filter));
    FrameNotify(filter, CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    EXPECT_EQ(PrefGetChatFilterLevel(), 0u);
    ASSERT_EQ(s_chatFilter.size(), 1u);
    EXPECT_EQ(s_chatFilter[0], 0u);

    // Sliders store the value they are released at, not while dragged.
    const FrameId fov = FrameGetChild(page, DLG_OPT_GENERAL_FOV_SLIDER);
    const uint32_t fovBefore = PrefGetValue(PREF_VALUE_CAMERA_FOV);
    FrameNotify(fov, CTL_SLIDER_NOTIFY_CHANGED, 60, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_FOV), fovBefore);
    FrameNotify(fov, CTL_SLIDER_NOTIFY_ENDED, 60, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_FOV), 60u);
    ASSERT_EQ(s_fov.size(), 1u);
    EXPECT_FLOAT_EQ(s_fov[0], 60);
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_ROTATE_SLIDER), CTL_SLIDER_NOTIFY_ENDED, 150, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_ROTATION_SPEED), 150u);
}

TEST_F(DlgOptionsTest, TerritoriesDecideTheRatingsBoxAndTheFilterList) {
    struct Case {
        int32_t territory;
        bool ratings, filter;
    };
    for (const Case c : {Case{1, true, true}, Case{5, false, false}, Case{6, false, false}, Case{2, false, true}}) {
        s_territory = c.territory;
        const FrameId window = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
        const FrameId page = General(window);
        EXPECT_EQ(FrameGetChild(page, DLG_OPT_GENERAL_CHECK_KOREAN_RATINGS) != 0, c.ratings) << c.territory;
        EXPECT_EQ(FrameIsEnabled(FrameGetChild(page, DLG_OPT_GENERAL_FILTER_LIST)), c.filter) << c.territory;
        FrameDestroy(window);
    }
}

TEST_F(DlgOptionsTest, EveryOptionAndThePlaceComeBackAfterARestart) {
    FrameId window = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
    FrameId page = General(window);
    std::vector<bool> checked;
    for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks) {
        if (const FrameId check = FrameGetChild(page, c.childCode)) {
            if (c.childCode % 2)
                CtlBtnClick(check);
        }
    }
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_CLOCK_LIST), CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_FILTER_LIST), CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_FLOATER_SLIDER), CTL_SLIDER_NOTIFY_ENDED, 33, nullptr);
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_FOV_SLIDER), CTL_SLIDER_NOTIFY_ENDED, 91, nullptr);
    FrameNotify(FrameGetChild(page, DLG_OPT_GENERAL_ROTATE_SLIDER), CTL_SLIDER_NOTIFY_ENDED, 44, nullptr);
    for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks)
        if (const FrameId check = FrameGetChild(page, c.childCode))
            checked.push_back(CtlBtnIsChecked(check));
    // One setting of each other page: a sound volume, a graphics detail and
    // a key binding.
    const FrameId sound = DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_SOUND);
    FrameNotify(FrameGetChild(sound, DLG_OPT_SOUND_MUSIC), CTL_SLIDER_NOTIFY_CHANGED, 37, nullptr);
    const FrameId advanced =
        FrameGetChild(DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_GRAPHICS), DLG_OPT_GR_ADVANCED);
    const FrameId fps = FrameGetChild(advanced, DLG_OPT_GR_ADV_FPS_LIMIT);
    CtlDropListSelect(fps, 2);
    FrameNotify(fps, CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    const FrameId keys = DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_KEYS);
    const uint32_t boundBefore = PrefGetKeys()[40];
    FrameNotify(FrameGetChild(keys, DLG_KEY_CODE_CAPTURE), DLG_KEY_NOTIFY_CAPTURED, 40, nullptr);
    const bool assignable = FrameIsEnabled(FrameGetChild(keys, DLG_KEY_CODE_ASSIGN));
    if (assignable)
        CtlBtnClick(FrameGetChild(keys, DLG_KEY_CODE_ASSIGN));
    const uint32_t boundAfter = PrefGetKeys()[40];
    EXPECT_TRUE(!assignable || boundAfter != boundBefore);
    FrameSetRect(window, {77, 33}, {520, 480});
    Pass();
    FrameSendSys(window, FRAME_MSG_SIZE_END, nullptr, nullptr);
    FrameDestroy(window);

    RestartPrefs();
    window = Open(CONST_KEY_OPTIONS, UI_STATE_GAME);
    page = General(window);
    size_t i = 0;
    for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks) {
        if (const FrameId check = FrameGetChild(page, c.childCode)) {
            EXPECT_EQ(CtlBtnIsChecked(check), checked[i++]) << c.childCode;
        }
    }
    EXPECT_EQ(i, checked.size());
    EXPECT_EQ(CtlDropListGetSelection(FrameGetChild(page, DLG_OPT_GENERAL_CLOCK_LIST)), 1u);
    EXPECT_EQ(CtlDropListGetSelection(FrameGetChild(page, DLG_OPT_GENERAL_FILTER_LIST)), 2u);
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(page, DLG_OPT_GENERAL_FLOATER_SLIDER)), 33);
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(page, DLG_OPT_GENERAL_FOV_SLIDER)), 91);
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(page, DLG_OPT_GENERAL_ROTATE_SLIDER)), 44);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 37u);
    EXPECT_EQ(PrefGetKeys()[40], boundAfter);
    const FrameId fpsAgain = FrameGetChild(
        FrameGetChild(DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_GRAPHICS), DLG_OPT_GR_ADVANCED),
        DLG_OPT_GR_ADV_FPS_LIMIT);
    EXPECT_EQ(CtlDropListGetItemData(fpsAgain, CtlDropListGetSelection(fpsAgain)), 2u);
    MathVec2 offset = {}, size = {};
    FrameGetMetrics(window, &offset, &size, nullptr, nullptr);
    EXPECT_FLOAT_EQ(offset.x, 77);
    EXPECT_FLOAT_EQ(offset.y, 33);
    EXPECT_FLOAT_EQ(size.x, 520);
    EXPECT_FLOAT_EQ(size.y, 480);
}

TEST_F(DlgOptionsTest, GameMenuHasTheSelectionButtonOnlyInTheWorld) {
    for (uint32_t state : {UI_STATE_GAME, UI_STATE_PREGAME_CHAR_SELECT}) {
        UiOptionsOnActionInState(0, CONST_KEY_MENU, state);
        const FrameId menu = FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_GAME_MENU);
        ASSERT_NE(menu, 0u);
        EXPECT_EQ(FrameGetChild(menu, DLG_GAME_MENU_CODE_SELECT) != 0, state == UI_STATE_GAME);
        for (uint32_t code : {DLG_GAME_MENU_CODE_RESUME, DLG_GAME_MENU_CODE_LOGOUT, DLG_GAME_MENU_CODE_QUIT})
            EXPECT_NE(FrameGetChild(menu, code), 0u);
        FrameDestroy(menu);
    }
    for (uint32_t state : {UI_STATE_ACCOUNT, UI_STATE_PREGAME_LOGIN, UI_STATE_LOADING, UI_STATE_GAME_LEAVING}) {
        UiOptionsOnActionInState(0, CONST_KEY_MENU, state);
        EXPECT_EQ(FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_GAME_MENU), 0u) << state;
    }
}

}  // namespace

namespace {

// The menu's buttons have a minimum width and no minimum height: each keeps
// its own height, one under the other in the order of the table.
TEST_F(DlgOptionsTest, GameMenuLaysItsButtonsOutInAColumn) {
    UiOptionsOnActionInState(0, CONST_KEY_MENU, UI_STATE_GAME);
    const FrameId menu = FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_GAME_MENU);
    ASSERT_NE(menu, 0u);
    Pass();
    Pass();
    float above = FrameGetOuterRect(FrameGetChild(menu, DLG_GAME_MENU_CODE_TEXT)).y0;
    for (uint32_t code : {DLG_GAME_MENU_CODE_RESUME, DLG_GAME_MENU_CODE_SELECT, DLG_GAME_MENU_CODE_LOGOUT,
                          DLG_GAME_MENU_CODE_QUIT}) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(menu, code));
        EXPECT_GT(r.y1 - r.y0, 10.0f) << code;
        EXPECT_GE(r.x1 - r.x0, 150.0f) << code;
        EXPECT_LE(r.y1, above + 0.01f) << code;  // y grows upwards
        above = r.y0;
    }
}

}  // namespace
