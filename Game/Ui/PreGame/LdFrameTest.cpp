#include "Game/Ui/PreGame/LdFrame.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The world as the loading screen sees it: a server address that becomes
// known, a download tracker and a clock, all set by the test.
struct FakeWorld {
    ExeAddr server = {};
    LdProgressReport report = {};
    uint32_t now = 5000;
};
FakeWorld* s_world;

const LdFrameSources kFakeSources = {
    [](ExeAddr* out) { *out = s_world->server; },
    [](LdProgressReport* out) { *out = s_world->report; },
    [] { return false; },
    [] { return s_world->now; },
};

std::u16string Coded(uint32_t textId, std::initializer_list<uint32_t> numbers) {
    std::vector<TextParam> params;
    uint32_t kind = TEXT_PARAM_NUM1;
    for (uint32_t n : numbers)
        params.push_back(TextParam::Num(kind++, n));
    switch (params.size()) {
    case 0: return std::u16string(TextEncode(textId, {}));
    case 1: return std::u16string(TextEncode(textId, {params[0]}));
    case 2: return std::u16string(TextEncode(textId, {params[0], params[1]}));
    default: return std::u16string(TextEncode(textId, {params[0], params[1], params[2]}));
    }
}

class LdFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_world = &m_world;
        LdFrameSetSources(&kFakeSources);
    }
    void TearDown() override {
        if (m_frame && FrameIsValid(m_frame))
            FrameDestroy(m_frame);
        LdFrameSetSources(nullptr);
        s_world = nullptr;
        CtlTest::TearDown();
    }

    // The loading frame with the children the loading content would add.
    void Open(LdCreateParams params) {
        m_params = params;
        m_frame = FrameCreate(0, 0x80, 0, LdFrameProc, reinterpret_cast<uintptr_t>(&m_params), nullptr);
        m_bar = FrameCreate(m_frame, 0, LD_FRAME_CODE_PROGRESS, CtlProgressProc, 0, nullptr);
        m_status = FrameCreate(m_frame, 0, LD_FRAME_CODE_STATUS, CtlTextProc, 0, nullptr);
        m_files = FrameCreate(m_frame, 0, LD_FRAME_CODE_FILE_COUNT, CtlTextProc, 0, nullptr);
    }
    // One frame tick of ms milliseconds, with the screen's clock moved on alike.
    void Run(uint32_t ms) {
        m_world.now += ms;
        Tick(ms);
    }
    // A tick and a render step (fades move on in the render step).
    void Frame(uint32_t ms) {
        m_world.now += ms;
        Step(ms);
    }

    TestDefaultArchive m_archive;
    FakeWorld m_world;
    LdCreateParams m_params = {};
    FrameId m_frame = 0, m_bar = 0, m_status = 0, m_files = 0;
};

}  // namespace

TEST_F(LdFrameTest, ASnapshotWithNoMapAndAnUnknownMapShowTheRegionPicture) {
    Open({900, 1, 1});
    EXPECT_EQ(LdFrameGet(), m_frame);
    EXPECT_EQ(LdFrameGetBackground(), LdBackground::Region);
    EXPECT_EQ(LdFrameGetBackgroundFile(), 134761u);
    EXPECT_NE(FrameGetChild(m_frame, LD_FRAME_CODE_BACKGROUND), 0u);
    FrameDestroy(m_frame);
    EXPECT_EQ(LdFrameGet(), 0u);
    // A known map shows its own region's picture.
    MapId map = 0;
    while (map < MISSIONS && ConstMissionGetClientData(map)->region != 8)
        ++map;
    ASSERT_LT(map, MISSIONS);
    Open({map, 1, 0});
    EXPECT_EQ(LdFrameGetBackgroundFile(), 164522u);
}

TEST_F(LdFrameTest, ProgressTextsFollowTheTrackerUntilTheFinish) {
    Open({1, 0, 1});
    m_world.report = {1, 40, LD_STATE_RECEIVING, 1023999, 512, -1};
    Run(16);
    EXPECT_EQ(CtlTextGetCodedText(m_status), Coded(LD_TEXT_RECEIVED_KB, {999, 1}));
    EXPECT_EQ(CtlTextGetCodedText(m_files), Coded(LD_TEXT_NONE, {}));
    EXPECT_EQ(CtlProgressGetPos(m_bar) * 100 / CtlProgressGetMax(m_bar), 40u);
    // A change within 100 ms waits for a later tick.
    m_world.report = {2, 50, LD_STATE_RECEIVING, 1024000, 0, 7};
    Run(50);
    EXPECT_EQ(CtlTextGetCodedText(m_status), Coded(LD_TEXT_RECEIVED_KB, {999, 1}));
    Run(50);
    EXPECT_EQ(CtlTextGetCodedText(m_status), Coded(LD_TEXT_RECEIVED_MB, {1, 0, 0}));
    EXPECT_EQ(CtlTextGetCodedText(m_files), Coded(LD_TEXT_FILES_LEFT, {7}));
    // After the finish nothing changes any more.
    FrameSend(m_frame, LD_FRAME_MSG_FINISH, nullptr, nullptr);
    m_world.report = {3, 100, LD_STATE_DONE, 0, 0, 0};
    Run(1000);
    EXPECT_EQ(CtlTextGetCodedText(m_status), Coded(LD_TEXT_RECEIVED_MB, {1, 0, 0}));
}

// The world is ready: the screen fades out over a second and a half and is
// then gone; a second finish does not start the fade again.
TEST_F(LdFrameTest, TheFinishFadesTheScreenOutAndThenItIsGone) {
    Open({1, 0, 0});
    Frame(16);
    EXPECT_EQ(FrameGetOpacity(m_frame), 1.0f);
    FrameSend(m_frame, LD_FRAME_MSG_FINISH, nullptr, nullptr);
    float seconds = 0.0f;
    while (seconds < 0.75f) {
        Frame(50);
        seconds += 0.05f;
    }
    ASSERT_EQ(LdFrameGet(), m_frame);
    const float halfway = FrameGetOpacity(m_frame);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    FrameSend(m_frame, LD_FRAME_MSG_FINISH, nullptr, nullptr);
    Frame(50);
    EXPECT_LE(FrameGetOpacity(m_frame), halfway) << "the fade started again";
    for (int i = 0; i < 20 && LdFrameGet(); ++i)
        Frame(50);
    EXPECT_EQ(LdFrameGet(), 0u);
    EXPECT_FALSE(FrameIsValid(m_frame));
    m_frame = 0;
}

TEST_F(LdFrameTest, TheServerLineAppearsOnceTheAddressIsKnown) {
    Open({1, 0, 0});
    FrameId line = FrameGetChild(m_frame, LD_FRAME_CODE_SERVER_IP);
    ASSERT_NE(line, 0u);
    Run(16);
    EXPECT_FALSE(FrameIsShown(line));
    m_world.server.family = 2;
    m_world.server.port = 0x1234;
    const uint8_t ip[4] = {10, 1, 2, 3};
    std::memcpy(&m_world.server.addr, ip, 4);
    Run(16);
    EXPECT_TRUE(FrameIsShown(line));
    EXPECT_EQ(CtlTextGetCodedText(line),
              std::u16string(TextEncode(LD_TEXT_SERVER_ADDRESS, {TextParam::Str(TEXT_PARAM_LITERAL1, u"10.1.2.3")})));
    EXPECT_EQ(CtlTextGetColor(line), 0xFF7F7F7Fu);
}

// The map being left, read back from the device, stands behind the screen
// when the device can read its back buffer and a snapshot is asked for;
// otherwise, or when no snapshot comes, the region's picture does.
TEST_F(LdFrameTest, TheSnapshotOfTheMapLeftShowsWhenTheDeviceCanMakeIt) {
    struct Snapshot {
        bool canRead;
        bool made;
        uint32_t askedWidth, askedHeight;
    };
    static Snapshot s_snapshot;
    static const LdFrameSources kSources = {
        kFakeSources.serverAddress,
        kFakeSources.progress,
        [] { return true; },
        kFakeSources.nowMs,
        [](uint32_t* width, uint32_t* height) {
            *width = 1000;
            *height = 700;
            return s_snapshot.canRead;
        },
        [](uint32_t width, uint32_t height) -> HGrTexture {
            s_snapshot.askedWidth = width;
            s_snapshot.askedHeight = height;
            if (!s_snapshot.made)
                return nullptr;
            const uint32_t texels[16] = {};
            return FrameTextureHooksGet().createImage(texels, 4, 4, 0);
        },
    };
    LdFrameSetSources(&kSources);
    struct Case {
        uint32_t snapshotFlag;
        bool canRead, made;
        LdBackground shown;
        bool asked;
    };
    const Case kCases[] = {
        {1, true, true, LdBackground::Snapshot, true},
        {1, true, false, LdBackground::Region, true},
        {1, false, true, LdBackground::Region, false},
        {0, true, true, LdBackground::Region, false},
    };
    for (const Case& c : kCases) {
        s_snapshot = {c.canRead, c.made, 0, 0};
        Open({1, c.snapshotFlag, 0});
        EXPECT_EQ(LdFrameGetBackground(), c.shown) << c.snapshotFlag << c.canRead << c.made;
        EXPECT_EQ(s_snapshot.askedWidth, c.asked ? 1000u : 0u);
        EXPECT_EQ(s_snapshot.askedHeight, c.asked ? 700u : 0u);
        EXPECT_EQ(LdFrameGetBackgroundFile(), c.shown == LdBackground::Snapshot ? 0u : LdRegionPictureFile(LdRegionOfMap(1)));
        FrameDestroy(m_frame);
    }
}
