// The loading screen as the game frame shows it: its content's children, the
// destination's name, and the progress reaching the bar and its texts.
#include "Game/Ui/PreGame/LdFrameContent.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/PreGame/LdFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The report and clock are file-level because the sources are plain function pointers, made from
// lambdas that cannot capture the fixture. SetUp resets both so that no test sees another's
// values.
LdProgressReport s_report;
uint32_t s_now;

// Only the first four sources are given. The two left out, deviceCanRead and snapshot, become
// null, which selects the region picture; the zeroed address means the server is not known yet.
const LdFrameSources kSources = {
    [](ExeAddr* out) { *out = {}; },
    [](LdProgressReport* out) { *out = s_report; },
    [] { return false; },
    [] { return s_now; },
};

std::u16string CodedText(FrameId text) {
    std::u16string coded;
    FrameSend(text, CTLTEXT_MSG_GET_CODED_TEXT, nullptr, &coded);
    return coded;
}

// A map of the table with a name.
MapId NamedMap() {
    for (MapId map = 0; map < MISSIONS; ++map)
        if (ConstMissionGetClientData(map)->nameTextId != TEXT_ID_NONE)
            return map;
    // MISSIONS doubles as "none found"; callers that need a real map check for it with ASSERT_LT.
    return MISSIONS;
}

class LdFrameContentTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_report = {};
        s_now = 5000;
        // The sources must be in place before Open, since the frame may read them as soon as it is
        // created.
        LdFrameSetSources(&kSources);
    }
    void TearDown() override {
        // The frame goes first, while the test sources are still installed, and only then are the
        // defaults restored. The validity check covers a frame that has already been destroyed.
        if (m_frame && FrameIsValid(m_frame))
            FrameDestroy(m_frame);
        LdFrameSetSources(nullptr);
        CtlTest::TearDown();
    }
    void Open(MapId map) {
        // The parameters live in a member because the frame receives their address, not a copy.
        // The second value, 0, asks for no snapshot.
        m_params = {map, 0, 1};
        m_frame = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 0, LdFrameScreenProc, reinterpret_cast<uintptr_t>(&m_params),
                              nullptr);
    }

    TestDefaultArchive m_archive;
    LdCreateParams m_params = {};
    FrameId m_frame = 0;
};

TEST_F(LdFrameContentTest, TheScreenHasItsContentAndTheDestinationsName) {
    const MapId map = NamedMap();
    ASSERT_LT(map, MISSIONS);
    Open(map);
    ASSERT_EQ(LdFrameGet(), m_frame);
    struct Child {
        uint32_t code;
        FrameProc proc;
    };
    // The server line and the background are not made by LdFrameBuildContent, so finding them
    // along with the other six shows that LdFrameProc's own creation ran as well.
    const Child kChildren[] = {
        {LD_FRAME_CODE_BAND, CtlImgProc},           {LD_FRAME_CODE_SERVER_IP, CtlTextProc},
        {LD_FRAME_CODE_PROGRESS, UiCtlProgressActionProc}, {LD_FRAME_CODE_MISSION, CtlTextProc},
        {LD_FRAME_CODE_STATUS, CtlTextProc},        {LD_FRAME_CODE_FILE_COUNT, CtlTextProc},
        {LD_FRAME_CODE_BACKGROUND, CtlImgProc},     {LD_FRAME_CODE_STRIP, LdFrameStripProc},
    };
    for (const Child& c : kChildren) {
        const FrameId child = FrameGetChild(m_frame, c.code);
        // Stops the test on a missing child, so the class check below never runs on frame 0.
        ASSERT_NE(child, 0u) << "child " << c.code;
        EXPECT_TRUE(FrameHasClass(child, c.proc)) << "child " << c.code;
    }
    const FrameId mission = FrameGetChild(m_frame, LD_FRAME_CODE_MISSION);
    EXPECT_EQ(CodedText(mission), std::u16string(TextEncodeId(ConstMissionGetClientData(map)->nameTextId)));
    // The texts and the bar are above the background.
    EXPECT_EQ(FrameGetLayer(mission), 1);
    EXPECT_EQ(FrameGetLayer(FrameGetChild(m_frame, LD_FRAME_CODE_PROGRESS)), 1);
    EXPECT_EQ(FrameGetLayer(FrameGetChild(m_frame, LD_FRAME_CODE_BACKGROUND)), -1);
}

TEST_F(LdFrameContentTest, AMapOutsideTheTableHasNoName) {
    // Any id from MISSIONS upwards fails the range check in LdFrameBuildContent; the text child
    // must still exist, only empty.
    Open(MISSIONS + 20);
    const FrameId mission = FrameGetChild(m_frame, LD_FRAME_CODE_MISSION);
    ASSERT_NE(mission, 0u);
    EXPECT_TRUE(CodedText(mission).empty());
}

TEST_F(LdFrameContentTest, ProgressReachesTheBarAndItsTexts) {
    Open(NamedMap());
    // Signature 9 differs from the gate's starting 0, so the report counts as new. 200 * 1024
    // bytes reads as 200 KB, and 10 * 1024 bytes per second rounds to 10.
    s_report = {9, 40, LD_STATE_RECEIVING, 200 * 1024, 10 * 1024, 3};
    // Tick does not move this clock, so it is advanced by hand, here by more than the 100 ms the
    // gate requires between updates.
    s_now += 200;
    Tick(16);
    uint32_t percent = 0;
    FrameSend(FrameGetChild(m_frame, LD_FRAME_CODE_PROGRESS), CTL_PROGRESS_MSG_GET_POS, nullptr, &percent);
    EXPECT_EQ(percent, 40u);
    EXPECT_EQ(CodedText(FrameGetChild(m_frame, LD_FRAME_CODE_STATUS)),
              std::u16string(TextEncode(LD_TEXT_RECEIVED_KB, {TextParam::Num(TEXT_PARAM_NUM1, 200),
                                                              TextParam::Num(TEXT_PARAM_NUM1 + 1, 10)})));
    EXPECT_EQ(CodedText(FrameGetChild(m_frame, LD_FRAME_CODE_FILE_COUNT)),
              std::u16string(TextEncode(LD_TEXT_FILES_LEFT, {TextParam::Num(TEXT_PARAM_NUM1, 3)})));
}

}  // namespace
