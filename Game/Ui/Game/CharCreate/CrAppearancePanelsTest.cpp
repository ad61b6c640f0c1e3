/*
 * Tests the appearance, body and preview panels through the whole creation screen. The main
 * fixture puts a recording procedure under the choice cells, so that a test can read which packed
 * appearance word each cell was told to show, and in what order. Tests change the context, send
 * input or alter the fake doll host, run frames, and then check frames, the context or the scene
 * log. The second fixture leaves the real character doll in place and reads the doll's state
 * instead. Step 3 shows the appearance grids and step 4 the body panel.
 */
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Engine/Controls/CtlSlider.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrGrid.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"
#include "Game/Ui/Game/GmDoll.h"

namespace {

// The doll under the cells: the words each cell was told to show, in order.
std::vector<std::pair<FrameId, uint32_t>>& DollLog() {
    // The log is shared by every test in the process, so the fixture clears it before each one.
    static std::vector<std::pair<FrameId, uint32_t>> log;
    return log;
}
// Takes the place of the doll as the class under a cell. It keeps only the appearance word and
// passes other messages to the base, so no model is involved.
int32_t RecordingDoll(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == DOLL_MSG_SET_APPEARANCE) {
        DollLog().emplace_back(hdr.frameId, *static_cast<const uint32_t*>(data));
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Starts each test in the appearance step, with the recorder in place and one frame run.
class CrAppearancePanelsTest : public CrScreenFrameTest {
protected:
    void SetUp() override {
        // The recorder has to be set before the base SetUp and GoTo(3), because a cell built
        // earlier would sit on the real doll and log nothing.
        CrAppearanceSetDollProc(RecordingDoll);
        DollLog().clear();
        CrScreenFrameTest::SetUp();
        uint32_t own[3] = {host.playerAgent, 1, 0};
        FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
        GoTo(3);
        Pass();
    }
    void TearDown() override {
        // This undoes SetUp in reverse: the recorder stays until the base TearDown has run, and
        // null then brings back the character doll for later tests.
        CrScreenFrameTest::TearDown();
        CrAppearanceSetDollProc(nullptr);
    }
    FrameId Grid(uint32_t i) { return FrameGetChild(Panel(CR_PANEL_APPEARANCE), i); }
    // Cells follow the background, label and selection children, so cell 0 is child 3 and cell 15
    // is child 18.
    FrameId Cell(uint32_t grid, unsigned i) { return FrameGetChild(Grid(grid), CR_GRID_CHILD_FIRST_CELL + i); }
    // This is the index into the offered choices, not the value stored in the word; the two can
    // differ by campaign.
    uint32_t Choice(unsigned property) { return CrContextGetChoiceIndex(screen->context, property); }
    unsigned Count(unsigned property) { return CrContextGetChoiceCount(screen->context, property); }
    // Appearance words shown since the log was cleared, per cell.
    size_t Shown() { return DollLog().size(); }
};

// Walks the open hair style grid 0, 1, 0, n - 1, then sends the same kind of key to the closed
// face grid and expects its choice to stay.
TEST_F(CrAppearancePanelsTest, OpenGridMovesByArrowKeysAndAClosedOneIgnoresThem) {
    ASSERT_TRUE(CrGridIsOpen(Grid(CR_GRID_HAIR_STYLE)));
    EXPECT_FALSE(CrGridIsOpen(Grid(CR_GRID_FACE)));
    const unsigned n = Count(CHAR_APPEARANCE_HAIR_STYLE);
    // With a single choice the right key could not reach index 1, so the walk below needs two or
    // more.
    ASSERT_GE(n, 2u);
    CrContextSetAppearance(&screen->context, CHAR_APPEARANCE_HAIR_STYLE, 0);
    Key(Grid(CR_GRID_HAIR_STYLE), CR_KEY_RIGHT);
    EXPECT_EQ(Choice(CHAR_APPEARANCE_HAIR_STYLE), 1u);
    Key(Grid(CR_GRID_HAIR_STYLE), CR_KEY_LEFT);
    Key(Grid(CR_GRID_HAIR_STYLE), CR_KEY_LEFT);
    EXPECT_EQ(Choice(CHAR_APPEARANCE_HAIR_STYLE), n - 1) << "left from the first choice wraps to the last";
    const uint32_t face = Choice(CHAR_APPEARANCE_FACE);
    Key(Grid(CR_GRID_FACE), CR_KEY_RIGHT);
    EXPECT_EQ(Choice(CHAR_APPEARANCE_FACE), face);
}

TEST_F(CrAppearancePanelsTest, PointerOpensTheGridUnderItAndClosesTheOthers) {
    // The first entry is the frame now under the pointer. It is a cell, not the grid, so the grid
    // has to recognise its own descendants.
    FrameId frames[2] = {Cell(CR_GRID_FACE, 0), 0};
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, frames, nullptr);
    EXPECT_TRUE(CrGridIsOpen(Grid(CR_GRID_FACE)));
    for (uint32_t g : {CR_GRID_HAIR_STYLE, CR_GRID_HAIR_COLOR, CR_GRID_SKIN_COLOR})
        EXPECT_FALSE(CrGridIsOpen(Grid(g))) << g;
    // A frame outside the grids changes nothing.
    frames[0] = Panel(CR_PANEL_STATE_NEXT);
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, frames, nullptr);
    EXPECT_TRUE(CrGridIsOpen(Grid(CR_GRID_FACE)));
}

// The log counts the cells of all four grids, so the exact totals also show that closed grids do
// not refresh along with the open one.
TEST_F(CrAppearancePanelsTest, FaceChangeRefreshesAnOpenGridOneCellPerTickButHeightDoesNot) {
    const unsigned n = Count(CHAR_APPEARANCE_HAIR_STYLE);
    Advance(1.0f);  // any refresh under way ends
    DollLog().clear();
    CrContextSetAppearance(&screen->context, CHAR_APPEARANCE_HEIGHT, 3);
    Advance(1.0f);
    EXPECT_EQ(Shown(), 0u) << "the height does not change a cell";

    // The new face must differ from the current one: CrContextSetAppearance announces nothing when
    // the word stays the same, and no refresh would start.
    CrContextSetAppearance(&screen->context, CHAR_APPEARANCE_FACE, Choice(CHAR_APPEARANCE_FACE) == 0 ? 1 : 0);
    // The change itself shows nothing; the cells are filled by later ticks.
    EXPECT_EQ(Shown(), 0u);
    for (unsigned i = 0; i < n; ++i) {
        // Each step of 1/32 second is one tick and brings one more cell, so after the step with i
        // = 2 the log holds three words.
        Advance(1.0f / 32);
        ASSERT_EQ(Shown(), i + 1u) << i;
        EXPECT_EQ(DollLog()[i].first, Cell(CR_GRID_HAIR_STYLE, i));
        const uint32_t word = DollLog()[i].second;
        // The cell takes the changed face from the context but keeps its own hair style, the one
        // at its index.
        EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_FACE), CrContextGetAppearance(screen->context, CHAR_APPEARANCE_FACE));
        EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_HAIR_STYLE),
                  CrContextGetChoiceValue(screen->context, CHAR_APPEARANCE_HAIR_STYLE, i));
        // The height in a cell is fixed at 0xf and does not follow the 3 stored above, which is
        // why a height change needs no refresh.
        EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_HEIGHT), 0xfu);
    }
    // A further second adds nothing, so the refresh stops after the last offered choice.
    Advance(1.0f);
    EXPECT_EQ(Shown(), n);
}

TEST_F(CrAppearancePanelsTest, ClickingACellChoosesItAndCellsPastTheChoicesStayHidden) {
    const unsigned n = Count(CHAR_APPEARANCE_HAIR_STYLE);
    // The last choice is clicked because it is also the boundary: cell n - 1 is shown and cell n,
    // if there is one, is hidden.
    MouseDown(Cell(CR_GRID_HAIR_STYLE, n - 1), 2, 2);
    EXPECT_EQ(Choice(CHAR_APPEARANCE_HAIR_STYLE), n - 1);
    for (unsigned i = 0; i < CR_GRID_CELLS; ++i)
        EXPECT_EQ(FrameIsShown(Cell(CR_GRID_HAIR_STYLE, i)), i < n) << i;
}

TEST_F(CrAppearancePanelsTest, HeightSliderStoresItsValueAndSpansThePreview) {
    GoTo(4);
    const FrameId body = Panel(CR_PANEL_BODY_SCALE);
    const FrameId slider = FrameGetChild(body, CR_BODY_CHILD_SLIDER);
    ASSERT_NE(slider, 0u);
    // Going through intptr_t extends the sign to the full width of the parameter, so the panel can
    // read -8 back from an unsigned value.
    FrameNotify(slider, CTL_SLIDER_NOTIFY_CHANGED, static_cast<uintptr_t>(static_cast<intptr_t>(-8)), nullptr);
    EXPECT_EQ(CrHeightFromWord(CrContextGetAppearanceWord(screen->context)), -8);
    // The end of a drag stores its value too, even if no change notification carried it. -8 and 7
    // are the two ends of the signed four-bit height.
    FrameNotify(slider, CTL_SLIDER_NOTIFY_ENDED, 7, nullptr);
    EXPECT_EQ(CrHeightFromWord(CrContextGetAppearanceWord(screen->context)), 7);

    CrSceneSetExtent(-0.5f, 0.5f);
    Pass();
    Pass();  // placed during the first frame, laid out in the second
    const MathRect rect = FrameGetOuterRect(slider);
    // The extent is in normalised coordinates of the panel's parent, so its two ends are converted
    // to client units before they are compared with the slider.
    const MathVec2 p = FrameNormToClient(FrameGetParent(body), {0, -0.5f});
    const MathVec2 q = FrameNormToClient(FrameGetParent(body), {0, 0.5f});
    // The slider is 32 units longer than the figure and starts 48 before it. With p.y = 100 and
    // q.y = 300 it runs from 52 to 284.
    EXPECT_NEAR(rect.y1 - rect.y0, q.y - p.y + 32, 0.5f);
    EXPECT_NEAR(rect.y0, p.y - 48, 0.5f);

    // An extent the scene cannot give fades the slider out.
    CrSceneSetExtent(0, 0);
    Pass();
    EXPECT_TRUE(FrameIsFading(slider));
}

TEST_F(CrAppearancePanelsTest, PreviewHoldsAPieceUntilItsFilesArriveAndShowsTheHeadOnlyInTheBodyStep) {
    // Equipment slot 2 torso (creation slot 1), 4 head (creation slot 0).
    dollHost.equipped = {{2, 100}, {4, 200}};
    dollHost.missing = {100};
    CrSceneLog().clear();
    // The state is sent again without a change, which makes the preview read the equipment anew.
    FrameBroadcast(CR_MSG_STATE, &screen->context.state, nullptr);
    const FrameId download = FrameGetChild(Panel(CR_PANEL_DOLL), CR_DOLL_CHILD_DOWNLOAD);
    // An equipment slot's icon is the download row's child at slot + 1, so slot 2 is child 3.
    EXPECT_NE(FrameGetChild(download, 3), 0u) << "the torso's icon";
    // A piece message packs item and equipment slot as item * 16 + slot: item 100 on slot 2 is
    // 1602, and item 0 on slot 4, which is 4, takes the head piece off.
    auto sent = [](uint32_t item, uint32_t e) {
        for (const auto& m : CrSceneLog())
            if (m.first == CR_PREGAME_MSG_PIECE && m.second == item * 16 + e)
                return true;
        return false;
    };
    EXPECT_FALSE(sent(100, 2));
    EXPECT_TRUE(sent(0, 4)) << "no head outside the body step";
    dollHost.missing.clear();
    Pass();
    EXPECT_TRUE(sent(100, 2));

    CrSceneLog().clear();
    GoTo(4);
    EXPECT_FALSE(sent(200, 4));
    // Entering the body step is not enough for the head piece; the show-head flag has to be on as
    // well.
    CrContextSetShowHead(&screen->context, true);
    EXPECT_TRUE(sent(200, 4));
}

// The download row ends once every piece it lists came or will not come: a
// piece whose files are given up is left off the figure, and a piece taken
// off while it waited leaves the row too.
TEST_F(CrAppearancePanelsTest, TheDownloadRowEndsWhenEveryPieceCameOrWasGivenUp) {
    // Equipment slots 2 (torso), 3 and 5, each waiting for its files.
    dollHost.equipped = {{2, 100}, {3, 101}, {5, 102}};
    dollHost.missing = {100, 101, 102};
    CrSceneLog().clear();
    FrameBroadcast(CR_MSG_STATE, &screen->context.state, nullptr);
    const FrameId download = FrameGetChild(Panel(CR_PANEL_DOLL), CR_DOLL_CHILD_DOWNLOAD);
    const FrameId text = FrameGetChild(download, CR_DOWNLOAD_CHILD_TEXT);
    auto icon = [&](uint32_t e) { return FrameGetChild(download, e + 1); };
    // A second of frames: fades end, icons faded out are gone.
    auto settle = [&] {
        // Twenty passes of 50 ms make the second.
        for (int i = 0; i < 20; ++i)
            Pass(50);
    };
    settle();
    for (uint32_t e : {2u, 3u, 5u})
        EXPECT_NE(icon(e), 0u) << e;
    EXPECT_FLOAT_EQ(FrameGetOpacity(text), 1.0f);

    // Three outcomes are set up at once: item 100 is given up, 101 is still coming, and 102 is
    // taken off. Item 102 stays in the missing list, so its icon can only go because the slot is
    // empty.
    dollHost.missing = {101, 102};
    dollHost.givenUp = {100};
    dollHost.equipped.erase(5);
    settle();
    EXPECT_EQ(icon(2), 0u) << "given up";
    EXPECT_EQ(icon(5), 0u) << "taken off";
    ASSERT_NE(icon(3), 0u) << "still coming";
    EXPECT_FLOAT_EQ(FrameGetOpacity(icon(3)), 1.0f);
    EXPECT_FLOAT_EQ(FrameGetOpacity(text), 1.0f);

    dollHost.missing.clear();
    settle();
    EXPECT_EQ(icon(3), 0u);
    EXPECT_FLOAT_EQ(FrameGetOpacity(text), 0.0f) << "the row goes once nothing is coming";
    // The log is held by reference, so the counts below also include messages sent after this
    // line.
    const auto& log = CrSceneLog();
    auto sent = [&](uint32_t item, uint32_t e) {
        return std::count(log.begin(), log.end(), std::make_pair(uint32_t(CR_PREGAME_MSG_PIECE), item * 16 + e));
    };
    EXPECT_EQ(sent(100, 2), 0) << "a given-up piece is never put on";
    // An exact count, so a piece put on twice would fail: 101 * 16 + 3 = 1619 must appear once.
    EXPECT_EQ(sent(101, 3), 1);

    // Asked again (a state change), the given-up piece does not wait again.
    FrameBroadcast(CR_MSG_STATE, &screen->context.state, nullptr);
    settle();
    EXPECT_EQ(icon(2), 0u);
    EXPECT_FLOAT_EQ(FrameGetOpacity(text), 0.0f);
    EXPECT_EQ(sent(100, 2), 0);
}

// The cells over the real character doll.
class CrAppearanceDollTest : public CrScreenFrameTest {};

// Nothing opens the face grid here, so its cells must have been given their choices while it was
// closed.
TEST_F(CrAppearanceDollTest, EveryCellsDollShowsItsChoice) {
    uint32_t own[3] = {host.playerAgent, 1, 0};
    FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
    GoTo(3);
    Advance(1.0f);
    const FrameId grid = FrameGetChild(Panel(CR_PANEL_APPEARANCE), CR_GRID_FACE);
    const unsigned n = CrContextGetChoiceCount(screen->context, CHAR_APPEARANCE_FACE);
    // Without a choice the loop would run zero times and the test would prove nothing.
    ASSERT_GT(n, 0u);
    for (unsigned i = 0; i < n; ++i) {
        const GmDollState state = GmDollGetState(FrameGetChild(grid, CR_GRID_CHILD_FIRST_CELL + i));
        EXPECT_EQ(CrAppearanceGet(state.appearance, CHAR_APPEARANCE_FACE),
                  CrContextGetChoiceValue(screen->context, CHAR_APPEARANCE_FACE, i)) << i;
        EXPECT_EQ(state.camera.inputFocus, 4u) << "the face grid frames the face";
    }
}

// With the stand-in figure known, every cell's doll holds the figure and,
// once it is loaded, frames the grid's part of the body.
TEST_F(CrAppearanceDollTest, EveryCellHoldsTheFigureFramedOnItsPart) {
    const ContentModel figure = TestModelFixture("doll_figure");
    // This is asserted before any global state is set, so a failure here leaves nothing to undo.
    // The checks in the loop are EXPECTs for the same reason: the clean-up at the end still runs.
    ASSERT_EQ(figure.fileId, GM_DOLL_FIGURE_FILE_ID) << "the kit's doll figure (HM_TEST_DATA names the source folder)";
    TestModelStore(figure);
    const std::u16string path = MdlTestIdPath(figure.fileId);
    // The path string lives until the end of the test, past the call with null that takes the file
    // away again.
    GmDollStandInSetModelFile(path.c_str());
    // Balanced by the call with false at the end; both settings reach beyond this test's own
    // frames.
    ModelAddMtlReadyRef(true);
    uint32_t own[3] = {host.playerAgent, 1, 0};
    FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
    GoTo(3);
    Pass();
    struct Case {
        uint32_t grid;
        uint32_t focus;
    };
    for (const Case c : {Case{CR_GRID_FACE, 4}, Case{CR_GRID_HAIR_STYLE, 5}}) {
        const FrameId grid = FrameGetChild(Panel(CR_PANEL_APPEARANCE), c.grid);
        const FrameId cell = FrameGetChild(grid, CR_GRID_CHILD_FIRST_CELL);
        float seconds = 0.016f;
        // The render message is sent straight to the cell, with a frame time of 0.016 seconds,
        // because the waiting focus is applied when the doll renders.
        FrameSendSys(cell, FRAME_MSG_RENDER_3D, &seconds, nullptr);
        const GmDollState state = GmDollGetState(cell);
        EXPECT_TRUE(state.hasModel) << c.grid;
        EXPECT_TRUE(state.modelReady) << c.grid;
        EXPECT_EQ(state.pendingFocus, GM_DOLL_FOCUS_NONE) << c.grid << ": the focus waits no more";
        EXPECT_EQ(state.camera.lastFocus, c.focus) << c.grid;
    }
    ModelAddMtlReadyRef(false);
    GmDollStandInSetModelFile(nullptr);
}

}  // namespace
