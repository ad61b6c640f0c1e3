/*
 * Runs the pre-game scene in a real frame tree and checks what it does to its screens, character
 * slots, camera, sounds and drawing. The fixture puts fake model hooks, services and a fake
 * selection screen in place before a scene exists; tests then steer the scene by sending it
 * messages or by notifying it as one of its child screens would. The fakes write into records that
 * the hooks reach through file-level pointers, valid from SetUp to TearDown. Character models are
 * bare numbers with a reference count, and TearDown expects each count back at zero, so every test
 * also checks that the scene lets go of its models.
 */
#include "Game/Ui/PreGame/UiPregame.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiPrefTestUtil.h"
#include "Game/Ui/PreGame/UiPregameScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Character models as the scene sees them: numbered objects with reference
// counts, and what was done to them.
struct FakeModels {
    // Keyed by the number behind the handle. An entry stays after its count falls to zero, so
    // TearDown can still check it.
    std::map<uintptr_t, int> refs;
    std::vector<std::string> calls;
    uintptr_t next = 100;
    // The answer to the scene's question whether a character's files have arrived; false makes its
    // equipment wait.
    bool filesReady = true;
    // What the measuring hook answers; zero until a test sets them.
    float height = 0, ref1 = 0, ref2 = 0;
    MathVec3 forward = {0, 0, 0};  // of the last place
    std::map<uintptr_t, HGrModel> drawn;  // the renderer model each draws with
    std::map<uintptr_t, int> ticks;
};
// The hook lambdas capture nothing, so this pointer is their only way to the running test's
// record. SetUp sets it and TearDown clears it.
FakeModels* s_models;

// The handle is a number cast to a pointer, good only as a key and never to be dereferenced. The
// count starts at one, and that reference belongs to whoever asked for the model: Add gives its
// own back, while the scene must release one it got through the create hook.
UiPregameModel MakeModel() {
    const uintptr_t id = s_models->next++;
    s_models->refs[id] = 1;
    return reinterpret_cast<UiPregameModel>(id);
}

uintptr_t Id(UiPregameModel model) {
    return reinterpret_cast<uintptr_t>(model);
}

// A raw summary for the fake decoder: the name, then a flag word (1: corrupt),
// then a chapter word.
struct FakeSummary {
    // Add copies the characters without a terminator and relies on the zeroed record for it, so a
    // name may have at most 19 characters.
    char16_t name[20];
    uint32_t corrupt;
    // The item number of a single piece of equipment, or zero for none. The chapter is not read
    // from the record: the decoder sets it to 2 for everyone.
    uint32_t item;
};

// The entries are matched by position, so they must stay in the order of the hook struct's fields,
// and the null ones hold the places of hooks the tests do without.
const UiPregameModelHooks kHooks = {
    [](UiPregameModel m) { ++s_models->refs[Id(m)]; },
    [](UiPregameModel m) { --s_models->refs[Id(m)]; },
    [] { return MakeModel(); },
    [](const void* raw, uint32_t bytes, UiPregameCharacter* out) {
        // A block too short for the record is refused before any field of it is read, and the
        // output stays untouched.
        if (bytes < sizeof(FakeSummary))
            return false;
        const auto* s = static_cast<const FakeSummary*>(raw);
        // The output is filled before the corrupt flag is answered, so even a refused summary
        // yields its name. The corrupt summary test needs that: it finds 'Ada' both in the log
        // line and in the slot.
        std::memcpy(out->name, s->name, sizeof(out->name));
        out->appearanceSlot4 = 0;
        out->summary.chapter = 2;
        if (s->item)
            out->summary.equipment.push_back({s->item, 0, 0});
        return s->corrupt == 0;
    },
    [](UiPregameModel m, const MathVec3&, const MathVec3& forward, uint32_t sequence) {
        // Calls are logged as plain words for the tests to match: the verb, the model's number,
        // then the argument. The first model made is 100, so dressing it with item 4711 gives
        // "equip 100 4711".
        s_models->calls.push_back("place " + std::to_string(Id(m)) + " " + std::to_string(sequence));
        s_models->forward = forward;
    },
    [](UiPregameModel m, const uint8_t*, uint32_t) {
        s_models->calls.push_back("appearance " + std::to_string(Id(m)));
    },
    nullptr,
    [](UiPregameModel m) { s_models->calls.push_back("active " + std::to_string(Id(m))); },
    [](UiPregameModel, float* h, float* r1, float* r2) {
        *h = s_models->height;
        *r1 = s_models->ref1;
        *r2 = s_models->ref2;
    },
    [](UiPregameModel m, float, std::vector<HGrModel>*) { ++s_models->ticks[Id(m)]; },
    [](UiPregameModel m, std::vector<HGrModel>* list) {
        // Looking up an unknown model adds a null entry, so a character without a renderer model
        // is simply left out of the list.
        if (HGrModel drawn = s_models->drawn[Id(m)])
            list->push_back(drawn);
    },
    nullptr,
    [](uint32_t) { return 20u; },
    [](const UiPregameSummary&, bool) { return s_models->filesReady; },
    [](UiPregameModel m, const UiPregameEquipEntry& e) {
        s_models->calls.push_back("equip " + std::to_string(Id(m)) + " " + std::to_string(e.item));
    },
    [](UiPregameModel m) { s_models->calls.push_back("reset " + std::to_string(Id(m))); },
    [](UiPregameModel m, uint32_t chapter) {
        s_models->calls.push_back("default " + std::to_string(Id(m)) + " " + std::to_string(chapter));
    },
    nullptr,  // no width: the close-up keeps its framing
};

// The selection screen: answers its slot and records the names it is told.
struct FakeSelect {
    // The tests leave this at none, so the scene is told that no slot is chosen on the screen.
    uint32_t slot = UI_PREGAME_SLOT_NONE;
    std::vector<std::u16string> focused;
};
FakeSelect* s_select;

// Stands in for the real screen under the selection child code. Messages it does not know go on to
// the base, so it still behaves as an ordinary frame when shown, hidden or enabled.
int32_t FakeSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_PREGAME_SELECT_MSG_GET_SLOT && out) {
        *static_cast<uint32_t*>(out) = s_select->slot;
        return 1;
    }
    if (hdr.msgId == UI_PREGAME_SELECT_MSG_FOCUSED) {
        // A null name is recorded as "(none)", so a cleared focus can be told from a missing
        // message.
        s_select->focused.push_back(data ? std::u16string(static_cast<const char16_t*>(data)) : u"(none)");
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

int s_logouts;
uint32_t s_uiState;

// Each test gets fresh fakes and an empty parent of 800 x 600; the scene itself is made by Open or
// ToSelection, so a test can change the fakes first.
class UiPregameTest : public CtlTest {
protected:
    // The record pointers are set before the hooks that use them are installed, and hooks,
    // services and the selection screen's procedure are all in place before any test creates the
    // scene.
    void SetUp() override {
        CtlTest::SetUp();
        UiTestPrefStart();
        s_models = &m_models;
        s_select = &m_select;
        s_logouts = 0;
        s_uiState = 0;
        UiPregameSetModelHooks(&kHooks);
        // Logouts are only counted, and no file ever exists here, so a test that wants the music
        // to start has to install services of its own.
        const UiPregameServices services = {[] { ++s_logouts; }, [](uint32_t) { return false; }, nullptr, nullptr};
        UiPregameSetServices(&services);
        UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, FakeSelectProc);
        m_parent = MakeParent({0, 0}, {800, 600});
        // A hidden frame outside the scene answers for the UI state, which lets a test choose that
        // state through s_uiState.
        m_stateAnswer = FrameCreate(0, FRAME_STYLE_HIDDEN, 77, StateProc, 0, nullptr);
        FrameRegisterMsg(m_stateAnswer, UI_MSG_GET_UI_STATE);
    }
    void TearDown() override {
        // The scene is destroyed while the hooks and s_models still stand: a test may end with
        // characters in their slots, and their references can only be given back through the
        // hooks. The counts are checked after that.
        if (m_scene && FrameIsValid(m_scene))
            FrameDestroy(m_scene);
        FrameDestroy(m_stateAnswer);
        UiPregameSetModelHooks(nullptr);
        UiPregameSetServices(nullptr);
        UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, nullptr);
        for (const auto& [id, count] : m_models.refs)
            EXPECT_EQ(count, 0) << "model " << id << " still referenced";
        s_models = nullptr;
        s_select = nullptr;
        UiTestPrefStop();
        CtlTest::TearDown();
    }

    static int32_t StateProc(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_GET_UI_STATE && out) {
            *static_cast<uint32_t*>(out) = s_uiState;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

    // The scene under the parent, at the login screen (or selection).
    void Open(uintptr_t loginData = 1) {
        // The login data is the create parameter: nonzero opens the scene at the login screen,
        // zero at the selection.
        m_scene = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 5, UiPregameProc, loginData, nullptr);
        Pass();
    }
    // A screen already on its way out counts as absent, so a check right after a change of state
    // does not find the old one.
    FrameId Screen(uint32_t code) {
        const FrameId child = FrameGetChild(m_scene, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    // Speaks as the child screen, so the scene gets the notification by its usual route. A missing
    // screen fails the test, but the assertion only leaves this helper and the calling test runs
    // on.
    void Notify(uint32_t code, uint32_t id, uintptr_t param = 0) {
        const FrameId child = Screen(code);
        ASSERT_TRUE(child) << "no screen " << code;
        FrameNotify(child, id, param, nullptr);
    }
    void ToSelection() {
        Open();
        FrameSend(m_scene, UI_PREGAME_MSG_LOGIN_DONE, nullptr, nullptr);
        Pass();
    }
    // Adds a character by name; corrupt marks its summary bad.
    UiPregameModel Add(const char16_t* name, bool corrupt = false, uint32_t item = 0) {
        FakeSummary summary = {};
        // Two bytes a character: "Ada" copies 6 bytes, and the zeroes after them end the name.
        std::memcpy(summary.name, name, std::char_traits<char16_t>::length(name) * 2);
        summary.corrupt = corrupt;
        summary.item = item;
        UiPregameModel model = MakeModel();
        // The record and the summary live on this stack frame, so the scene must take what it
        // needs before the notification returns.
        UiPregameAddCharacterRec rec = {&summary, sizeof(summary), model};
        Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_ADD, reinterpret_cast<uintptr_t>(&rec));
        // The count was one from MakeModel and two once the slot took its own reference; after
        // this only the slot's is left.
        --m_models.refs[Id(model)];  // the selection screen's own reference
        return model;
    }
    uint32_t State() {
        uint32_t state = 0;
        FrameSend(m_scene, UI_PREGAME_MSG_GET_STATE, nullptr, &state);
        return state;
    }

    FakeModels m_models;
    FakeSelect m_select;
    FrameId m_parent = 0, m_scene = 0, m_stateAnswer = 0;
};

TEST_F(UiPregameTest, ScreensFollowLoginSelectionCreationAndLogout) {
    Open();
    EXPECT_EQ(State(), UI_STATE_PREGAME_LOGIN);
    EXPECT_TRUE(Screen(UI_PREGAME_CHILD_DOWNLOAD));
    EXPECT_EQ(FrameGetLayer(Screen(UI_PREGAME_CHILD_DOWNLOAD)), 1);
    FrameSend(m_scene, UI_PREGAME_MSG_LOGIN_DONE, nullptr, nullptr);
    EXPECT_EQ(State(), UI_STATE_PREGAME_CHAR_SELECT);
    EXPECT_EQ(UiPregameGetCamera()->mode, UI_PREGAME_CAMERA_SELECT);
    Add(u"Ada");
    Add(u"Bo");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_CREATE, 1);
    EXPECT_EQ(State(), UI_STATE_PREGAME_CHAR_CREATE_PREPARE);
    // The selection screen is hidden during creation but not destroyed, so it can come back when
    // creation ends.
    EXPECT_FALSE(FrameIsShown(Screen(UI_PREGAME_CHILD_SELECT)));
    EXPECT_EQ(UiPregameGetCamera()->mode, UI_PREGAME_CAMERA_LOGIN);
    Notify(UI_PREGAME_CHILD_CREATE, UI_PREGAME_CREATE_NOTIFY_END);
    EXPECT_EQ(State(), UI_STATE_PREGAME_CHAR_SELECT);
    EXPECT_TRUE(FrameIsShown(Screen(UI_PREGAME_CHILD_SELECT)));
    EXPECT_TRUE(FrameIsEnabled(Screen(UI_PREGAME_CHILD_SELECT)));
    // Set to one beforehand, so the zero read after the logout shows that the logout cleared it.
    PrefSetValue(43, 1);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_LOGOUT);
    EXPECT_EQ(State(), UI_STATE_PREGAME_LOGIN);
    EXPECT_EQ(PrefGetValue(43), 0u);
    EXPECT_EQ(s_logouts, 1);
    EXPECT_EQ(UiPregameGetSlots()->Count(), 0u);
    EXPECT_EQ(UiPregameGetCamera()->offset.target[0], -50.0f);
}

// The scene hands its enabled state down: its screens are disabled with it and the selection comes
// back with it.
TEST_F(UiPregameTest, DisablingTheSceneDisablesEveryScreen) {
    ToSelection();
    FrameEnable(m_scene, false);
    EXPECT_FALSE(FrameIsEnabled(Screen(UI_PREGAME_CHILD_SELECT)));
    EXPECT_FALSE(FrameIsEnabled(Screen(UI_PREGAME_CHILD_DOWNLOAD)));
    FrameEnable(m_scene, true);
    EXPECT_TRUE(FrameIsEnabled(Screen(UI_PREGAME_CHILD_SELECT)));
}

TEST_F(UiPregameTest, WithoutLoginDataTheSceneOpensAtSelection) {
    Open(0);
    EXPECT_EQ(State(), UI_STATE_PREGAME_CHAR_SELECT);
}

TEST_F(UiPregameTest, ScreensNotificationsReachTheGameFrameRenumbered) {
    ToSelection();
    // Notices read as "id:param" with the numbers the parent hears. Play goes in with parameter 9
    // and comes out as "8:0", so its parameter is dropped, while the pass notifications keep
    // theirs.
    struct Case {
        uint32_t code, id;
        uintptr_t param;
        std::string expected;
    };
    const Case cases[] = {
        {UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_PLAY, 9, "8:0"},
        {UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_PASS_11, 5, "11:5"},
        {UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_PASS_13, 6, "13:6"},
        {UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_PASS_14, 7, "14:7"},
    };
    for (const Case& c : cases) {
        // Taking the notices also empties the list, so the check below sees just the one this case
        // caused.
        TakeNotices();
        Notify(c.code, c.id, c.param);
        EXPECT_THAT(TakeNotices(), ::testing::ElementsAre(c.expected)) << c.id;
    }
    Add(u"Ada");
    // The creation screen has to be opened before it can notify; likewise the logout further down
    // brings back the login screen for the last cases.
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_CREATE, 0);
    TakeNotices();
    Notify(UI_PREGAME_CHILD_CREATE, UI_PREGAME_CREATE_NOTIFY_PASS_15, 3);
    EXPECT_THAT(TakeNotices(), ::testing::ElementsAre("15:3"));
    Notify(UI_PREGAME_CHILD_CREATE, UI_PREGAME_CREATE_NOTIFY_END);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_LOGOUT);
    const std::pair<uint32_t, std::string> login[] = {{7, "12:4"}, {8, "7:4"}, {9, "10:0"}};
    for (const auto& [id, expected] : login) {
        TakeNotices();
        Notify(UI_PREGAME_CHILD_LOGIN, id, 4);
        EXPECT_THAT(TakeNotices(), ::testing::ElementsAre(expected)) << id;
    }
}

TEST_F(UiPregameTest, SlotsKeepTheirIndicesAndHoldTheirModels) {
    ToSelection();
    const UiPregameModel ada = Add(u"Ada");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_ADD, 0);  // no summary: an empty slot
    // Bo lands in slot 2, because the empty slot before him keeps its place.
    const UiPregameModel bo = Add(u"Bo");
    const UiPregameSlots& slots = *UiPregameGetSlots();
    ASSERT_EQ(slots.Count(), 3u);
    EXPECT_EQ(slots.Model(0), ada);
    EXPECT_EQ(slots.Model(1), nullptr);
    EXPECT_EQ(m_models.refs[Id(bo)], 1);
    EXPECT_THAT(m_models.calls, ::testing::Contains("place " + std::to_string(Id(ada)) + " " +
                                                    std::to_string(UI_PREGAME_STAND_SEQUENCE)));
    // Without a backdrop to give the way they face, they face +y.
    EXPECT_EQ(m_models.forward.x, 0.0f);
    EXPECT_EQ(m_models.forward.y, 1.0f);
    EXPECT_EQ(m_models.forward.z, 0.0f);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_REMOVE, reinterpret_cast<uintptr_t>(u"Ada"));
    // Removing a character empties its slot but does not close the gap: the count stays 3 and Bo
    // keeps index 2.
    EXPECT_EQ(slots.Count(), 3u);
    EXPECT_EQ(slots.Model(0), nullptr);
    EXPECT_EQ(m_models.refs[Id(ada)], 0);
    // The rename record is two names of 20 characters each in one block, the old one first and the
    // new one from index 20. The 4 bytes copied are two characters, and the zeroes behind them end
    // the name.
    char16_t names[40] = {};
    std::memcpy(names, u"Bo", 4);
    std::memcpy(names + 20, u"Cy", 4);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_RENAME, reinterpret_cast<uintptr_t>(names));
    // By now nobody is called Bo, so the same rename again must find nothing and leave Cy alone.
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_RENAME, reinterpret_cast<uintptr_t>(names));
    EXPECT_EQ(std::u16string(slots.Name(2)), u"Cy");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_DROP_ALL);
    EXPECT_EQ(slots.Count(), 0u);
    EXPECT_EQ(m_models.refs[Id(bo)], 0);
}

TEST_F(UiPregameTest, ACorruptSummaryIsLoggedAndTheCharacterStillShows) {
    ToSelection();
    // Static because the log sink is a lambda without captures; it is cleared since its text would
    // outlast a repeated run of the test.
    static std::u16string s_log;
    s_log.clear();
    const LogSink sink = [](unsigned, const char16_t text[]) { s_log += text; };
    LogAddSink(sink);
    const UiPregameModel model = Add(u"Ada", true);
    LogRemoveSink(sink);
    EXPECT_NE(s_log.find(u"Character summary invalid for 'Ada'."), std::u16string::npos);
    EXPECT_EQ(UiPregameGetSlots()->Model(0), model);
    EXPECT_EQ(std::u16string(UiPregameGetSlots()->Name(0)), u"Ada");
}

TEST_F(UiPregameTest, LateEquipmentGoesOnWithinASecondOfTheFilesArriving) {
    ToSelection();
    m_models.filesReady = false;
    const UiPregameModel model = Add(u"Ada", false, 4711);
    const std::string id = std::to_string(Id(model));
    // While the files are missing the character wears the default outfit of its chapter, 2 from
    // the fake decoder, and the equipment is put off.
    EXPECT_THAT(m_models.calls, ::testing::Contains("default " + id + " 2"));
    EXPECT_THAT(m_models.calls, ::testing::Not(::testing::Contains("equip " + id + " 4711")));
    // A second goes by with the files still missing, which shows that time alone does not put the
    // equipment on.
    Advance(1.0f);
    EXPECT_THAT(m_models.calls, ::testing::Not(::testing::Contains("equip " + id + " 4711")));
    m_models.filesReady = true;
    Advance(1.0f);
    EXPECT_THAT(m_models.calls, ::testing::Contains("equip " + id + " 4711"));
    // Once it is on, the equipment leaves the waiting list, so it is not tried again.
    EXPECT_EQ(UiPregameGetSlots()->DeferredCount(), 0u);
}

// What the sound system was asked to play (name and flags).
std::vector<std::pair<std::u16string, uint32_t>> s_sounds;
// The downloads asked for, as file number and flags.
std::vector<std::pair<uint32_t, uint32_t>> s_requests;
bool s_musicHere;

// The scene's sounds through its default player and the sound system (a
// mute device whose loads are recorded): the ambient sound and the music's
// download at once, the music once its file is in the archive, the cards'
// sounds as interface sounds; and nothing while sound is off.
TEST_F(UiPregameTest, TheSceneStartsItsSoundsThroughTheSoundSystem) {
    s_sounds.clear();
    s_requests.clear();
    s_musicHere = false;
    SndHooks hooks;
    hooks.load = [](const char16_t name[], CSoundHandle*, const SndPlayInfo& info) {
        // The sound system's internal flag is masked out, so the expected values hold only the
        // flags the caller asked for.
        s_sounds.emplace_back(name, info.flags & ~SND_FLAG_NO_HANDLE_INTERNAL);
    };
    SndSetHooks(hooks);
    SndSetDeviceKind(SND_DEVICE_MUTE);
    SndInit(1);
    // Clearing the services and reading them back gives the defaults. Three are then replaced, and
    // the default sound player stays, since its way through the sound system is what is tested.
    UiPregameSetServices(nullptr);
    UiPregameServices services = UiPregameServicesGet();
    services.logout = [] {};
    services.fileExists = [](uint32_t id) { return id == UI_PREGAME_MUSIC_FILE && s_musicHere; };
    services.requestFile = [](uint32_t id, uint32_t flags) { s_requests.emplace_back(id, flags); };
    UiPregameSetServices(&services);
    auto path = [](uint32_t id) {
        char16_t text[FILE_ID_MAX_PATH];
        FileIdToPath(id, text);
        return std::u16string(text);
    };

    Open();
    EXPECT_EQ(s_requests, (std::vector<std::pair<uint32_t, uint32_t>>{{134812, 0x11}}));
    EXPECT_EQ(s_sounds, (std::vector<std::pair<std::u16string, uint32_t>>{{path(96693), 0x41}}));
    Advance(1.0f);
    EXPECT_EQ(s_sounds.size(), 1u);  // the music is not there yet
    // From here the file check says yes for the music, and the scene notices by itself within the
    // next second.
    s_musicHere = true;
    Advance(1.0f);
    ASSERT_EQ(s_sounds.size(), 2u);
    EXPECT_EQ(s_sounds[1], std::make_pair(path(134812), 0x43u));
    Advance(3.0f);
    EXPECT_EQ(s_sounds.size(), 2u);  // once
    UiPregamePlayUiSound(175330);
    ASSERT_EQ(s_sounds.size(), 3u);
    EXPECT_EQ(s_sounds[2], std::make_pair(path(175330), 0x2042u));

    // Sound is started again switched off while the load hook is still set. A load would therefore
    // be recorded, and a count that stays at 3 shows there was none.
    SndShutdown();
    SndSetDeviceKind(SND_DEVICE_NONE);
    SndInit(0);
    UiPregamePlayUiSound(175330);
    EXPECT_EQ(s_sounds.size(), 3u);
    SndShutdown();
    // Hooks and device kind belong to the whole process, so they are put back for the tests that
    // follow.
    SndSetHooks(SndHooks{});
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
}

TEST_F(UiPregameTest, FocusByNameAndHidingTheSelectionKeepTheFocus) {
    ToSelection();
    Add(u"Ada");
    Add(u"Bo");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_FOCUS, reinterpret_cast<uintptr_t>(u"Bo"));
    EXPECT_EQ(UiPregameGetSlots()->Focused(), 1u);
    EXPECT_TRUE(m_select.focused.empty()) << "the screen named it itself";
    uint32_t hide = 0, show = 1;
    FrameSend(m_scene, UI_PREGAME_MSG_SHOW_SCREEN, &hide, nullptr);
    // Hiding the selection takes the focus away but the scene remembers the slot: showing it again
    // brings back slot 1 without a new notification.
    EXPECT_EQ(UiPregameGetSlots()->Focused(), UI_PREGAME_SLOT_NONE);
    EXPECT_FALSE(FrameIsShown(Screen(UI_PREGAME_CHILD_SELECT)));
    FrameSend(m_scene, UI_PREGAME_MSG_SHOW_SCREEN, &show, nullptr);
    EXPECT_EQ(UiPregameGetSlots()->Focused(), 1u);
    // This choice does not come from the screen, so the screen must be told the name; its own
    // choice of Bo above was not echoed to it.
    UiPregameSelectSlot(0, true);
    EXPECT_THAT(m_select.focused, ::testing::ElementsAre(u"Ada"));
}

TEST_F(UiPregameTest, CreationUsesAnEmptySlotAndIsRefusedWhenNoneIsLeft) {
    ToSelection();
    Add(u"Ada");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_ADD, 0);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_CREATE, 0);  // taken: the empty slot 1 is used
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_BEGIN, nullptr, nullptr);
    // Starts as the taken slot 0, so an unanswered message could not pass for slot 1.
    uint32_t slot = 0;
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_GET_SLOT, nullptr, &slot);
    EXPECT_EQ(slot, 1u);
    const UiPregameModel created = UiPregameGetSlots()->Model(1);
    ASSERT_TRUE(created);
    uint32_t focus = 1;
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_FOCUS, &focus, nullptr);
    EXPECT_EQ(UiPregameGetSlots()->Focused(), 1u);
    m_models.height = 180, m_models.ref1 = 90, m_models.ref2 = 180;
    float height = 0;
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_GET_HEIGHT, nullptr, &height);
    EXPECT_EQ(height, 180.0f);
    // Both ends start equal, so a span that was never written fails the comparison below.
    float span[2] = {5, 5};
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_GET_SPAN, nullptr, span);
    EXPECT_LT(span[0], span[1]);
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_RESET, nullptr, nullptr);
    EXPECT_EQ(UiPregameGetSlots()->Model(1), nullptr);
    // The scene got this model's one reference from the create hook, so the reset has to release
    // it.
    EXPECT_EQ(m_models.refs[Id(created)], 0);
    EXPECT_EQ(UiPregameGetSlots()->CharCreation(), UI_PREGAME_SLOT_NONE);

    // Every slot taken: the new model is refused rather than stored over one.
    Notify(UI_PREGAME_CHILD_CREATE, UI_PREGAME_CREATE_NOTIFY_END);
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_DROP_ALL);
    Add(u"Bo");
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_CREATE, 0);
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_BEGIN, nullptr, nullptr);
    // The variable still holds 1 from the first creation, so "none" can only come from the scene's
    // answer. The refused model has to be released too, or TearDown reports it.
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_GET_SLOT, nullptr, &slot);
    EXPECT_EQ(slot, UI_PREGAME_SLOT_NONE);
}

TEST_F(UiPregameTest, LeavingTheGameReturnsToLoginOnlyWhenAsked) {
    ToSelection();
    // The first word decides: zero keeps the scene at the selection, one sends it back to login.
    uint32_t stay[2] = {0, 0};
    FrameBroadcast(UI_MSG_GAME_LEAVE, stay, nullptr);
    EXPECT_EQ(State(), UI_STATE_PREGAME_CHAR_SELECT);
    uint32_t leave[2] = {1, 0};
    FrameBroadcast(UI_MSG_GAME_LEAVE, leave, nullptr);
    EXPECT_EQ(State(), UI_STATE_PREGAME_LOGIN);
}

TEST_F(UiPregameTest, TheWheelZoomsOnlyWhenTheModeAndTheUiAllowIt) {
    ToSelection();
    const float before = UiPregameGetCamera()->distance.value;
    auto wheel = [&](float amount) {
        FrameMouseRec rec = {};
        // The wheel amount travels as the bits of a float in the button field, so it is copied
        // byte by byte; an assignment would convert the number.
        std::memcpy(&rec.button, &amount, sizeof(amount));
        FrameSendSys(m_scene, FRAME_MSG_WHEEL, &rec, nullptr);
    };
    s_uiState = 6;
    wheel(120);
    EXPECT_EQ(UiPregameGetCamera()->distance.value, before);
    s_uiState = 2;
    wheel(120);
    // One step of 120 brings the camera 13.75 closer, but no nearer than the minimum distance.
    EXPECT_FLOAT_EQ(UiPregameGetCamera()->distance.value, std::max(before - 13.75f, UI_PREGAME_DISTANCE_MIN));
    uint32_t login = UI_PREGAME_CAMERA_LOGIN;
    FrameSend(m_scene, UI_PREGAME_MSG_SET_CAMERA_MODE, &login, nullptr);
    // Read after the change of mode, which may itself move the camera. The wheel then turns the
    // other way, so the minimum distance cannot hide a zoom that should not happen.
    const float atLogin = UiPregameGetCamera()->distance.value;
    wheel(-120);
    EXPECT_EQ(UiPregameGetCamera()->distance.value, atLogin);
}

TEST_F(UiPregameTest, OnlyTheFocusedCharacterIsDrawnWhileEveryOneIsStepped) {
    ToSelection();
    const UiPregameModel ada = Add(u"Ada"), bo = Add(u"Bo");
    const uint32_t white = 0xFFFFFFFF;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    HGrGeoset quad = GrBuildBoxGeoset({-10, -10, -70}, {10, 10, 0});  // a figure 70 units tall
    const HandleRec* geometry[1] = {HandleRecOf(quad)};
    HGrModel adaModel = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    HGrModel boModel = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    GrGeosetClose(quad);
    GrMaterialClose(material);
    m_models.drawn[Id(ada)] = adaModel;
    m_models.drawn[Id(bo)] = boModel;
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_FOCUS, reinterpret_cast<uintptr_t>(u"Bo"));
    // Throws away what earlier passes drew, so the text below describes a single pass.
    TakeDrawLines();
    Pass();
    const std::string text = ::testing::PrintToString(TakeDrawLines());
    auto drawn = [&](HGrModel m) {
        // The space after the number matters: without it model 1 would also be found in
        // "model=12".
        return text.find("model=" + std::to_string(GrModelGetId(m)) + " ") != std::string::npos;
    };
    EXPECT_TRUE(drawn(boModel)) << text;
    EXPECT_FALSE(drawn(adaModel)) << text;
    // Ada is not drawn, yet her model is still ticked.
    EXPECT_GT(m_models.ticks[Id(ada)], 0);
    EXPECT_GT(m_models.ticks[Id(bo)], 0);
    // The slots are emptied before the renderer models close, so the scene cannot be handed a
    // closed one by the list hook.
    Notify(UI_PREGAME_CHILD_SELECT, UI_PREGAME_SELECT_NOTIFY_DROP_ALL);
    GrModelClose(adaModel);
    GrModelClose(boModel);
}

// With no backdrop model the scene is empty: the clear colour is the fog
// colour 0xff111523 as the bloom overlay leaves it (each channel times
// 2 x 143 / 255), folded into the clear instead of blended over it.
TEST_F(UiPregameTest, TheBackdropClearsToTheFogColour) {
    Open();
    TakeDrawLines();
    Pass();
    const std::vector<std::string> lines = TakeDrawLines();
    // Worked by channel: 0x11 is 17, times 286 / 255 gives 19.07, so 0x13; 0x15 is 21 and gives
    // 23.55, rounded to 0x18; 0x23 is 35 and gives 39.25, so 0x27.
    EXPECT_THAT(lines, ::testing::Contains("CLEAR flags=3 color=0xff131827"));
}

// The render pass goes through the post-processing chain: with the chain
// off it draws plainly, the scene's bloom of 0.5 (additive smoothing) as the
// overlay that brightens the frame by 143 / 128.
TEST_F(UiPregameTest, TheSceneDrawsThroughThePostProcessingChain) {
    // The expected figures hold only with the chain off, so the test stops here if it is on.
    ASSERT_FALSE(PostProcIsEnabled());
    Open();
    Pass();
    const PostProcFrameStats& stats = PostProcGetFrameStats();
    EXPECT_TRUE(stats.plain);
    EXPECT_EQ(stats.passes, 0u);
    // 143 is 0x8F, the same in all four channels.
    EXPECT_EQ(stats.bloomOverlayColor, 0x8F8F8F8Fu);
}

}  // namespace
