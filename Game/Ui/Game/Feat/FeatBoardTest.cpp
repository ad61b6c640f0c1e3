// The feat board over a fake of the mission and character clients: the
// places and pages, the opening of a feat (one past the board's is left
// out), the requests on opening, on a page change and every 30 seconds,
// the rows a page's data gives, and the detail tooltip of a row with its
// medal, score line and at most eight names.
#include "Game/Ui/Game/Feat/FeatBoard.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/Game/Feat/FeatDetail.h"
#include "Game/Ui/Game/Feat/FeatModel.h"
#include "Game/Ui/Game/Feat/FeatTestUtil.h"
#include "Game/Ui/Game/Feat/FeatWorld.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the feat model's plain functions first, then the board over a fake world, and last the
// window registry. The fake holds entries and agent names and notes each request as a "feat page"
// string; Take hands these out and empties the list, so each check sees only what was asked since
// the last one. It does not answer requests itself: a test plays the client by broadcasting the
// page message, which is why rows appear only after Data. Rows and their parts are then found by
// item and child codes.
std::u16string Plain(const std::u16string& coded) {
    // Without a null character find returns npos, and substr then gives the whole text.
    return coded.substr(0, coded.find(u'\0'));
}

// A name as the servers send it: a coded text holding the literal name.
std::u16string Coded(const std::u16string& name) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())});
}

TEST(FeatModelTest, PlacesPagesAndCaptions) {
    struct Rank {
        uint32_t rank;
        FeatRankLook look;
    };
    // The look's values are whether there is a picture, its index in the strip, its side and the
    // text style. Places from 3 up have no picture, and the largest number checks that no high
    // place wraps back to a medal.
    const Rank kRanks[] = {
        {0, {true, 0, 32, 8}}, {1, {true, 1, 24, 7}}, {2, {true, 2, 24, 7}},
        {3, {false, 0, 0, 0}}, {40, {false, 0, 0, 0}}, {UINT32_MAX, {false, 0, 0, 0}},
    };
    for (const Rank& r : kRanks)
        EXPECT_EQ(FeatRankLookOf(r.rank), r.look) << r.rank;
    // From place 3 on, the medal index stays at 3.
    const std::pair<uint32_t, uint32_t> kMedals[] = {{0, 0}, {2, 2}, {3, 3}, {9, 3}, {UINT32_MAX, 3}};
    for (const auto& [rank, medal] : kMedals)
        EXPECT_EQ(FeatMedalOf(rank), medal) << rank;
    const std::vector<std::pair<uint32_t, uint32_t>> kPages = {{31715, 32232}, {31843, 32233}, {58890, 58891}};
    for (uint32_t page = 0; page < FEAT_PAGES; ++page) {
        EXPECT_EQ(FeatPageTabText(page), kPages[page].first);
        EXPECT_EQ(FeatPageHeaderText(page), kPages[page].second);
    }
    // Codes just past the end and far past it must give the "none" text and not read beyond a
    // table.
    EXPECT_EQ(FeatPageTabText(3), FEAT_TEXT_NONE);
    EXPECT_EQ(FeatPageHeaderText(UINT32_MAX), FEAT_TEXT_NONE);
    EXPECT_EQ(FeatCaptionText(FEAT_BOARD_FEATS), FEAT_TEXT_NONE);
    EXPECT_NE(FeatCaptionText(FEAT_BOARD_FEATS - 1), FEAT_TEXT_NONE);
}

TEST(FeatModelTest, NamesFlowOntoLinesAndTheBulletBeforeANewLineHides) {
    // Two names of 100 fit in 224 with a bullet between them (100 + 2 + 7
    // + 2 + 100 = 211); a third starts a new line and hides its bullet.
    const FeatNameFlow three = FeatFlowNames({{100, 10}, {100, 10}, {100, 12}}, 224);
    ASSERT_EQ(three.names.size(), 3u);
    EXPECT_EQ(three.names[1].x, 111.f);
    EXPECT_EQ(three.names[1].y, 0.f);
    // On the first line the third name would end at 211 + 11 + 100 = 322, past the width of 224,
    // so it goes to the next one, 10 lower because the first line is 10 high.
    EXPECT_EQ(three.names[2].x, 0.f);
    EXPECT_EQ(three.names[2].y, 10.f);
    // A hidden bullet keeps its entry, so bullet i always belongs between names i and i + 1.
    EXPECT_EQ(three.bulletShown, (std::vector<bool>{true, false}));
    // The bullet starts 2 after the first name, at 100 + 2, and is centred on the line's height of
    // 10.
    EXPECT_EQ(three.bullets[0].x, 102.f);
    EXPECT_EQ(three.bullets[0].y, 5.f - FEAT_BULLET_SIDE / 2);
    // The total is the sum of both lines' heights, 10 + 12.
    EXPECT_EQ(three.height, 22.f);

    // Ten names: eight are placed, with seven bullets.
    const FeatNameFlow ten = FeatFlowNames(std::vector<MathVec2>(10, {30, 10}), 224);
    EXPECT_EQ(ten.names.size(), FEAT_DETAIL_NAMES);
    EXPECT_EQ(ten.bullets.size(), FEAT_DETAIL_NAMES - 1);
    EXPECT_TRUE(FeatFlowNames({}, 224).names.empty());
}

class FeatBoardTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {1024, 768});
        m_board = Make(m_host, FeatBoardProc, 0, 1, {10, 10}, {420, 500});
        Pass();
    }
    void TearDown() override {
        // The tooltip belongs to a row, so it is dropped before the base class tears the frames
        // down.
        FrameSetTooltipOwner(0);
        CtlTest::TearDown();
    }
    void OpenFeat(uint32_t agent, uint32_t feat) {
        FeatMsgBoardOpen m{agent, feat};
        // A broadcast and not a direct send, so the test also covers the board's registration for
        // the message.
        FrameBroadcast(FEAT_MSG_BOARD_OPEN, &m, nullptr);
        Pass();
    }
    void Data(uint32_t feat, uint32_t page) {
        MissionMsgFeatPage m{feat, page};
        FrameBroadcast(MISSION_MSG_FEAT_PAGE, &m, nullptr);
        Pass();
    }
    FrameId Rows(uint32_t page) { return FrameGetChild(FeatBoardGetPageList(m_board, page), FEAT_PAGE_CODE_ROWS); }
    std::vector<uint32_t> Ranks(uint32_t page) {
        std::vector<uint32_t> codes;
        FrameId item = 0;
        uint32_t code = 0;
        // In an empty list the item stays 0 and the loop below does not start.
        CtlFrameListGetRelativeItem(Rows(page), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            codes.push_back(code);
            // Set to 0 before each step, so the walk ends when the list has no further item. The
            // code serves both as the place to go on from and as the result.
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Rows(page), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return codes;
    }
    // The pointer over a frame, as the player's mouse puts it there.
    void HoverOver(FrameId frame) {
        const MathRect r = FrameGetOuterRect(frame);
        const MathVec2 screen = FrameGetScreenSize();
        // Mouse positions are fractions of the screen, so the frame's centre in pixels is divided
        // by the screen's size: 512 of 1024 becomes 0.5.
        const EventMouseData event = {BUTTON_NONE, 0, (r.x0 + r.x1) / 2 / screen.x, (r.y0 + r.y1) / 2 / screen.y, 0, 0};
        FrameInputOnMouse(EVENT_MOUSE_MOVE, &event, sizeof event);
    }
    FrameId Row(uint32_t page, uint32_t rank) { return CtlFrameListGetItemFrameId(Rows(page), rank); }
    uint32_t Current() {
        uint32_t feat = 0;
        FrameSend(m_board, FEAT_BOARD_MSG_GET_FEAT, nullptr, &feat);
        return feat;
    }

    // As a member, the fake exists before SetUp creates the board and outlives TearDown, so the
    // board never runs without it.
    FeatFakeWorld m_fake;
    FrameId m_host = 0, m_board = 0;
};

TEST_F(FeatBoardTest, OpeningAFeatShowsItsCaptionAsksForThePageAndItsDataFillsTheList) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    EXPECT_EQ(Current(), FEAT_BOARD_NO_FEAT);
    m_fake.agents[5] = Coded(u"Keeper Olwen");
    // Scores fall by one with the place, from 900 to 896, so each row's score shows which entry
    // filled it.
    for (uint32_t slot = 0; slot < 5; ++slot)
        m_fake.Add(2, 0, slot, 900 - slot, u"Party " + std::u16string(1, char16_t(u'A' + slot)), false);
    m_fake.Add(2, 0, 6, 1, u"After a gap", false);  // past the first missing place
    m_fake.Add(3, 0, 0, 77, u"Another feat", false);
    OpenFeat(5, 2);
    EXPECT_EQ(Current(), 2u);
    EXPECT_EQ(texts.Title(m_board), u"Keeper Olwen");
    EXPECT_EQ(texts.Decode(Plain(CtlTextMlGetCodedText(FrameGetChild(m_board, FEAT_BOARD_CODE_CAPTION))).c_str()),
              u"Most lanterns relit");
    // Exactly one request, for feat 2 and page 0, the page in front on opening.
    EXPECT_EQ(m_fake.Take(), (std::vector<std::string>{"2 0"}));
    EXPECT_TRUE(Ranks(0).empty()) << "nothing before the data";

    // Another feat's data is not this board's; its own fills the page from
    // the first place to the first missing one.
    Data(3, 0);
    EXPECT_TRUE(Ranks(0).empty());
    Data(2, 0);
    EXPECT_EQ(Ranks(0), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    // The first three places show a picture, later ones their number.
    struct Place {
        uint32_t rank;
        bool image;
        uint32_t style;
        std::u16string text;
    };
    // The number shown is one more than the slot, so slot 3 reads "4.". The style is checked on
    // the name because the look applies to the row's texts and not only to its place.
    const Place kPlaces[] = {
        {0, true, 8, u""}, {1, true, 7, u""}, {2, true, 7, u""}, {3, false, 0, u"4."}, {4, false, 0, u"5."}};
    for (const Place& p : kPlaces) {
        const FrameId row = Row(0, p.rank);
        EXPECT_EQ(FrameGetChild(row, FEAT_ENTRY_CODE_RANK_IMAGE) != 0, p.image) << p.rank;
        EXPECT_EQ(FrameGetChild(row, FEAT_ENTRY_CODE_RANK_TEXT) != 0, !p.image) << p.rank;
        EXPECT_EQ(FrameGetTextStyle(FrameGetChild(row, FEAT_ENTRY_CODE_NAME)), p.style) << p.rank;
        if (!p.image) {
            EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(FrameGetChild(row, FEAT_ENTRY_CODE_RANK_TEXT))).c_str()),
                      p.text);
        }
        // The digits are plain ASCII, so copying them one by one into 16-bit characters gives the
        // same text.
        const std::string score = std::to_string(900 - p.rank);
        EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(FrameGetChild(row, FEAT_ENTRY_CODE_SCORE))).c_str()),
                  std::u16string(score.begin(), score.end()))
            << p.rank;
    }
    EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(FrameGetChild(Row(0, 3), FEAT_ENTRY_CODE_NAME))).c_str()),
              u"Party D");
    EXPECT_FALSE(FrameHasTooltip(Row(0, 3))) << "a row without details has no tooltip";

    // New data replaces the rows.
    m_fake.m_present[{2, 0, 4}] = false;
    // Slot 4 is now missing from the fake. Its row can only vanish if the list is emptied before
    // it is filled again.
    Data(2, 0);
    EXPECT_EQ(Ranks(0), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(FeatBoardTest, AFeatPastTheBoardsIsLeftOutAndAnAgentGoneKeepsTheTitle) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    // The queue is made before the refused openings so that it catches their log lines.
    LogQueue* log = LogQueueCreate(0);
    m_fake.agents[5] = Coded(u"Keeper Olwen");
    OpenFeat(5, 4);
    // Takes out the valid opening's own request; otherwise the later check that nothing was asked
    // for would find it.
    m_fake.Take();
    // The first value is the lowest index past the end, the second the largest there is.
    for (const uint32_t feat : {FEAT_BOARD_FEATS, 0xFFFFFFFFu}) {
        OpenFeat(5, feat);
        EXPECT_EQ(Current(), 4u) << feat;
    }
    EXPECT_TRUE(m_fake.Take().empty()) << "nothing asked for";
    std::string lines;
    for (const std::string& line : TestLogTake(log))
        lines += line + "\n";
    // The space after the number keeps a longer one, such as 130, from matching.
    EXPECT_NE(lines.find("feat 13 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("feat 4294967295 "), std::string::npos) << lines;
    LogQueueDestroy(log);

    // The agent of a later opening is gone: the title stays.
    EXPECT_EQ(texts.Title(m_board), u"Keeper Olwen");
    // Agent 9 is not in the fake, so its name is empty. The feat must change all the same, and
    // only the title stays.
    OpenFeat(9, 1);
    EXPECT_EQ(Current(), 1u);
    EXPECT_EQ(texts.Title(m_board), u"Keeper Olwen");
}

TEST_F(FeatBoardTest, ThePageShownIsAskedForAgainOnAPageChangeAndEvery30Seconds) {
    OpenFeat(0, 1);
    EXPECT_EQ(m_fake.Take(), (std::vector<std::string>{"1 0"}));
    const FrameId pages = FrameGetChild(m_board, FEAT_BOARD_CODE_PAGES);
    CtlPageSelect(pages, 2);
    // The board reads the current page when it is notified, so the page is selected first and the
    // notification sent by hand after it.
    FrameNotify(pages, CTL_PAGE_NOTIFY_SELECT, 2, nullptr);
    Pass();
    EXPECT_EQ(m_fake.Take(), (std::vector<std::string>{"1 2"}));
    // The page change started the wait again, so 29 seconds later nothing is due. The next 1.5
    // bring it to 30.5 and cause one request.
    FrameTimerTick(FEAT_BOARD_REFRESH_SECONDS - 1);
    EXPECT_TRUE(m_fake.Take().empty());
    FrameTimerTick(1.5f);
    EXPECT_EQ(m_fake.Take(), (std::vector<std::string>{"1 2"}));
    // A further full wait gives one more request, which shows that the tick set the timer again.
    FrameTimerTick(FEAT_BOARD_REFRESH_SECONDS + 0.5f);
    EXPECT_EQ(m_fake.Take(), (std::vector<std::string>{"1 2"})) << "and again";
}

TEST_F(FeatBoardTest, TheDetailShowsTheMedalScoreAndAtMostEightNamesWithSevenBullets) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    // Any known text will do as a map name; this id is the third page's tab text and decodes to
    // "All time".
    m_fake.mapName = TextEncodeId(58890);
    std::vector<std::u16string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back(u"Member " + std::u16string(1, char16_t(u'1' + i)));
    // A record that claims ten names: eight are held, eight are shown.
    m_fake.Add(6, 1, 0, 420, u"The Ninefold", true, names, 10);
    m_fake.Add(6, 1, 1, 300, u"Small band", true, {u"Solo"});
    OpenFeat(0, 6);
    // Brings page 1 to the front so that its rows can be hovered over. The board's own request
    // does not matter here, since the test sends the data itself.
    CtlPageSelect(FrameGetChild(m_board, FEAT_BOARD_CODE_PAGES), 1);
    Data(6, 1);
    ASSERT_EQ(Ranks(1), (std::vector<uint32_t>{0, 1}));
    ASSERT_TRUE(FrameHasTooltip(Row(1, 0)));
    HoverOver(Row(1, 0));
    Pass();
    // The row itself must own the tooltip although the pointer may stand over one of its texts,
    // because those take no mouse input.
    ASSERT_EQ(FrameGetTooltipOwner(), Row(1, 0));
    const FrameId tip = FrameGetTooltipFrame();
    ASSERT_NE(tip, 0u);
    EXPECT_TRUE(FrameHasClass(tip, FeatDetailProc));
    EXPECT_NE(FrameGetChild(tip, FEAT_DETAIL_CODE_MEDAL), 0u);
    EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(FrameGetChild(tip, FEAT_DETAIL_CODE_SCORE))).c_str()),
              u"This season: 1. place, 420 points");
    EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(FrameGetChild(tip, FEAT_DETAIL_CODE_MAP))).c_str()), u"All time");
    for (uint32_t i = 0; i < 8; ++i) {
        // Names and bullets have consecutive child codes, so the code of number i is the first one
        // plus i.
        const FrameId name = FrameGetChild(tip, FEAT_DETAIL_CODE_NAME_FIRST + i);
        ASSERT_NE(name, 0u) << i;
        EXPECT_TRUE(FrameHasClass(name, CtlTextProc)) << i;
        EXPECT_EQ(texts.Decode(Plain(CtlTextGetCodedText(name)).c_str()), names[i]);
    }
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_TRUE(FrameHasClass(FrameGetChild(tip, FEAT_DETAIL_CODE_BULLET_FIRST + i), UiCtlBulletProc)) << i;
    EXPECT_EQ(FrameGetChild(tip, FEAT_DETAIL_CODE_BULLET_FIRST + 7), 0u) << "seven bullets";
    // Laid out from the top (rectangles count up from the bottom): the
    // medal at the top left, the map over the score line to its right, the
    // names below them, the first line of names above the next.
    const MathRect client = FrameGetClientRect(tip);
    auto rect = [&](uint32_t code) { return FrameGetOuterRect(FrameGetChild(tip, code)); };
    EXPECT_FLOAT_EQ(rect(FEAT_DETAIL_CODE_MEDAL).y1, client.y1);
    EXPECT_FLOAT_EQ(rect(FEAT_DETAIL_CODE_MAP).y1, client.y1);
    EXPECT_GT(rect(FEAT_DETAIL_CODE_MAP).x0, rect(FEAT_DETAIL_CODE_MEDAL).x1);
    EXPECT_GT(rect(FEAT_DETAIL_CODE_MAP).y0, rect(FEAT_DETAIL_CODE_SCORE).y1);
    EXPECT_GT(rect(FEAT_DETAIL_CODE_SCORE).y0, rect(FEAT_DETAIL_CODE_NAME_FIRST).y1);
    // Equal edges are allowed because one line of names may touch the next.
    EXPECT_GE(rect(FEAT_DETAIL_CODE_NAME_FIRST).y0, rect(FEAT_DETAIL_CODE_NAME_FIRST + 7).y1)
        << "eight names take more than one line";
    const MathVec2 size = FrameMeasureUnconstrained(tip);
    EXPECT_GE(size.x, FEAT_DETAIL_MIN_TEXT_WIDTH + FEAT_DETAIL_EXTRA_WIDTH);
    EXPECT_GE(size.y, FEAT_DETAIL_MEDAL_HEIGHT);
    FrameSetTooltipOwner(0);

    // One name: no bullet.
    FrameSetTooltipOwner(Row(1, 1));
    // Making a row the owner opens its tooltip directly, without a pointer.
    const FrameId small = FrameGetTooltipFrame();
    ASSERT_NE(small, 0u);
    EXPECT_NE(FrameGetChild(small, FEAT_DETAIL_CODE_NAME_FIRST), 0u);
    EXPECT_EQ(FrameGetChild(small, FEAT_DETAIL_CODE_NAME_FIRST + 1), 0u);
    EXPECT_EQ(FrameGetChild(small, FEAT_DETAIL_CODE_BULLET_FIRST), 0u);
    FrameSetTooltipOwner(0);

    // The entry gone from the client: an empty tooltip.
    m_fake.m_present[{6, 1, 1}] = false;
    FrameSetTooltipOwner(Row(1, 1));
    // No page data was broadcast, so the row still stands and can own a tooltip. The detail looks
    // its entry up on opening, finds none and creates no score line.
    ASSERT_NE(FrameGetTooltipFrame(), 0u);
    EXPECT_EQ(FrameGetChild(FrameGetTooltipFrame(), FEAT_DETAIL_CODE_SCORE), 0u);
}

// Needs a game view because the board is opened here through the window registry and not created
// directly.
class FeatRegistryTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        FeatInstall();
    }
    void TearDown() override {
        // The registration is not tied to this fixture, so it is taken back by hand and later
        // tests do not find the board's procedure there.
        GmViewRegisterWindowProc(GM_WINDOW_FEAT_BOARD, nullptr);
        GmViewTest::TearDown();
    }
};

TEST_F(FeatRegistryTest, TheRegistryRowOpensTheBoard) {
    EXPECT_EQ(std::u16string(GmWindowGetDef(GM_WINDOW_FEAT_BOARD).name), u"FeatBoard");
    MakeView();
    // The window is not open yet, so the toggle creates it with the procedure that FeatInstall
    // registered.
    const FrameId window = DialogToggle(m_view, GM_WINDOW_FEAT_BOARD, 0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, FeatBoardProc));
}

}  // namespace
