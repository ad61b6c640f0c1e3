// Non-client areas: caption moves, edge and corner resizes with their
// minimum sizes, the close and toggle elements, titles.
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Text/TextTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Compares whole lines. Log() hands out the lines gathered since it was last called, so each check
// sees only what is new.
bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// A window at (100, 100) of 200 x 100 units: a 20-unit caption along its top
// with a toggle and a close element at its right end, 5-unit edges, 5-unit
// square corners.
class FrNonClient : public FrameInputTest {
protected:
    void SetUp() override {
        FrameInputTest::SetUp();
        m_logNonClient = true;
        m_w = Make("W", 0, 100, 100, 200, 100);
        // The function gets positions relative to the window's lower left corner. Corners are
        // tested first, because a point in a corner also passes the tests for both of its edges.
        Elements(m_w, [](float x, float y) -> uint32_t {
            const bool left = x < 5, right = x >= 195, bottom = y < 5, top = y >= 95;
            if (top && left)
                return FRAME_NC_TOP_LEFT;
            if (top && right)
                return FRAME_NC_TOP_RIGHT;
            if (bottom && left)
                return FRAME_NC_BOTTOM_LEFT;
            if (bottom && right)
                return FRAME_NC_BOTTOM_RIGHT;
            if (top)
                return FRAME_NC_TOP;
            if (left)
                return FRAME_NC_LEFT;
            if (right)
                return FRAME_NC_RIGHT;
            if (bottom)
                return FRAME_NC_BOTTOM;
            // Close comes before toggle, as x >= 175 passes the toggle's test as well. The band
            // from 80 to 95 is what the top edge leaves of the caption.
            if (y >= 80 && x >= 175)
                return FRAME_NC_CLOSE;
            if (y >= 80 && x >= 150)
                return FRAME_NC_TOGGLE;
            if (y >= 80)
                return FRAME_NC_CAPTION;
            return FRAME_NC_CLIENT;
        });
        // The window needs its rects before a pointer event can hit it.
        Pass();
    }
    // Leaves the button down, so a test can look at the window in mid-drag; Release has to follow.
    // The last argument of Down and Move is the button mask, 1 for the left button alone.
    void Drag(float x0, float y0, float x1, float y1) {
        Move(x0, y0);
        Down(BUTTON_LEFT, x0, y0, 1);
        Move(x1, y1, 1);
        Pass();
    }
    void Release(float x, float y) {
        Up(BUTTON_LEFT, x, y, 0);
        Pass();
    }
    MathRect Outer() { return FrameGetOuterRect(m_w); }
    FrameId m_w = 0;
};

TEST_F(FrNonClient, ElementsAreTrackedWithTheirMessages) {
    Move(150, 190);  // the caption
    Move(250, 150);  // the client area
    Move(500, 500);  // nothing
    // t12 is the caption, t1 the client area and t0 nothing; c0 throughout, as no button is down.
    // On leaving, the elements are cleared before the mouse-over ends.
    EXPECT_EQ(Log(), (Lines{"W:NC c0 t12", "W:MOUSE_OVER 1", "W:MOUSE_MOVE over1", "W:NC c0 t1", "W:NC c0 t0",
                            "W:MOUSE_OVER 0"}));
    EXPECT_EQ(FrameGetNonClientFocus(), 0u);
}

TEST_F(FrNonClient, SmallCaptionMovementDoesNotMove) {
    // Three units give a square of 9, within the limit of 16.
    Drag(150, 190, 153, 190);
    EXPECT_FALSE(Has(Log(), "W:MOVE_BEGIN"));
    EXPECT_FLOAT_EQ(Outer().x0, 100);
    Move(160, 185, 1);  // now 10 units off the press: the frame follows from the press position
    Pass();
    EXPECT_TRUE(Has(Log(), "W:MOVE_BEGIN"));
    EXPECT_TRUE(FrameTestState(m_w, FRAME_STATE_MOVING));
    EXPECT_FLOAT_EQ(Outer().x0, 110);
    EXPECT_FLOAT_EQ(Outer().y1, 195);
    Release(160, 185);
    // Begin was taken out of the log by the check above. The window has moved with the pointer,
    // which is therefore still over the caption.
    EXPECT_EQ(Log(), (Lines{"W:MOVE_END", "W:NC c0 t12"}));
    EXPECT_FALSE(FrameTestState(m_w, FRAME_STATE_MOVING));
}

TEST_F(FrNonClient, CaptionMoveStopsAtTheWindowEdge) {
    // The press is at 150 of 1000 units and the pointer is held at 1000, so the window moves by
    // 850.
    Drag(150, 190, 2000, 190);  // the pointer is clamped to the window
    EXPECT_FLOAT_EQ(Outer().x0, 100 + 850);
    Release(2000, 190);
}

TEST_F(FrNonClient, LeftEdgeShrinksDownToTheMinimum) {
    struct Case {
        int32_t defaultWidth;
        float expectedWidth;
    };
    // The pointer moves 248 units, more than the width of 200. Without a default width the floor
    // of 10 units holds, otherwise the default width does.
    const Case kCases[] = {{0, 10}, {50, 50}};
    for (const Case& c : kCases) {
        const FrameSizeI size = {c.defaultWidth, 0};
        FrameSetDefaultSize(m_w, &size);
        // The case before left the window narrow and moved, so each one starts from the same
        // placement.
        FrameSetRect(m_w, {100, 100}, {200, 100});
        Pass();
        Drag(102, 150, 350, 150);
        EXPECT_TRUE(Has(Log(), "W:SIZE_BEGIN"));
        EXPECT_FLOAT_EQ(Outer().x1 - Outer().x0, c.expectedWidth) << c.defaultWidth;
        EXPECT_FLOAT_EQ(Outer().x1, 300);  // the right edge stays
        EXPECT_FLOAT_EQ(Outer().y0, 100);
        Release(350, 150);
        EXPECT_TRUE(Has(Log(), "W:SIZE_END"));
    }
}

TEST_F(FrNonClient, TopLeftCornerKeepsTheBottomRightCorner) {
    // The pointer goes 10 units left and 10 up, so both sizes grow by 10, to 210 and 110, and only
    // the left and top edges move.
    Drag(102, 198, 92, 208);
    EXPECT_FLOAT_EQ(Outer().x0, 90);
    EXPECT_FLOAT_EQ(Outer().y1, 210);
    EXPECT_FLOAT_EQ(Outer().x1, 300);
    EXPECT_FLOAT_EQ(Outer().y0, 100);
    Release(92, 208);
}

TEST_F(FrNonClient, MaximumSizeLimitsAResize) {
    // The 0 leaves the height without a limit. The drag asks for 200 + 302 = 502 units and gets
    // 250.
    const FrameSizeI max = {250, 0};
    FrameSetMaxSize(m_w, &max);
    Drag(298, 150, 600, 150);
    EXPECT_FLOAT_EQ(Outer().x1 - Outer().x0, 250);
    Release(600, 150);
}

TEST_F(FrNonClient, CloseOnlyWhenReleasedOnTheCloseElement) {
    // Pressed on the close element but released over the client area, which does not close.
    Drag(290, 185, 250, 150);
    Release(250, 150);
    EXPECT_TRUE(FrameIsValid(m_w));
    bool refuse = true;
    // Writing 1 to the answer of the close message refuses the close.
    On(m_w, [&](uint32_t msgId, void*, void* out) {
        if (msgId == FRAME_MSG_CLOSE && refuse)
            *static_cast<uint32_t*>(out) = 1;
        return 0;
    });
    Drag(290, 185, 291, 185);
    Release(291, 185);
    EXPECT_TRUE(FrameIsValid(m_w));  // the frame refused
    EXPECT_TRUE(Has(Log(), "W:CLOSE"));
    refuse = false;
    // The refused release ended the press, so closing needs a new press and release.
    Drag(290, 185, 291, 185);
    Release(291, 185);
    EXPECT_FALSE(FrameIsValid(m_w));
    EXPECT_EQ(FrameGetNonClientFocus(), 0u);
}

TEST_F(FrNonClient, ToggleFlipsWhereverItIsReleased) {
    // Released far outside the window, and it still toggles, unlike the close element.
    Drag(260, 185, 600, 600);
    Release(600, 600);
    EXPECT_TRUE(Has(Log(), "W:TOGGLE 1"));
    FramePosition pos;
    FrameGetPosition(m_w, &pos);
    EXPECT_TRUE(pos.flags & FRAME_ANCHOR_TOGGLED);
}

TEST_F(FrNonClient, CursorShapesFollowTheElement) {
    // The hook is a lambda without captures and can reach the list only because it is static.
    // Being static it keeps its contents, hence the clear.
    static std::vector<uint32_t> shapes;
    shapes.clear();
    const FrameCursorHooks hooks = {nullptr, [](uint32_t shape) { shapes.push_back(shape); }, nullptr, nullptr,
                                    nullptr};
    FrameSetCursorHooks(&hooks);
    // No button is down, so each move sets the shape of the element it finds: 2 for the left edge,
    // 3 for the bottom, 4 for the corner and 0 for the client area.
    Move(102, 150);  // left edge
    Move(150, 102);  // bottom edge
    Move(102, 102);  // bottom-left corner
    Move(150, 150);  // client
    FrameSetCursorHooks(nullptr);
    EXPECT_EQ(shapes, (std::vector<uint32_t>{2, 3, 4, 0}));
}

TEST_F(FrNonClient, TitlesAreShownOnceDecoded) {
    static uintptr_t pending = 0;
    static void (*finish)(uintptr_t, const char16_t[]) = nullptr;
    // This decoder only notes the request. The test answers it later through finish, which shows
    // what the title reads while the answer is pending.
    const FrameTitleDecoder decoder = {[](const char16_t[], uintptr_t cookie, void (*done)(uintptr_t, const char16_t[])) {
                                           pending = cookie;
                                           finish = done;
                                       },
                                       nullptr};
    FrameSetTitleDecoder(&decoder);
    FrameSetTitle(m_w, u"\x8101\x0001");
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"");
    finish(pending, u"Inventory");
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"Inventory");
    // Reloading empties the shown title at once and asks again with the same coded text, as after
    // a change of language.
    FrameReloadTitles();
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"");
    finish(pending, u"Inventaire");
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"Inventaire");
    // The decoder is global and would otherwise stay installed for the tests that follow.
    FrameSetTitleDecoder(nullptr);
}

// Without a decoder of its own, the caption is decoded by the text system:
// its string file arrives late, and until then nothing is shown, never the
// coded words (whose value words would draw as stray letters).
class FrNonClientTextTest : public FrNonClient {
protected:
    void SetUp() override {
        FrNonClient::SetUp();
        // The download function does nothing and the named file does not exist yet, so decoding
        // has to wait until Arrive writes it.
        TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
        m_path = TestWide(m_folder.Path("late"));
        const char16_t* paths[] = {m_path.c_str()};
        TextSetLanguageFiles(6, 1, paths);
        TextSetLanguage(6);
    }

    void Arrive() {
        ContentStringTable table;
        // The entries match the ids the test encodes: 1 is a plain text, 2 consists of a parameter
        // alone.
        table[1] = {u"Inventory", 0};
        table[2] = {u"%str1%", 0};
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
        ASSERT_TRUE(TestWriteFile(m_folder.Path("late"), std::string(bytes.begin(), bytes.end())));
        // Pumping lets the text system find the file and answer the waiting requests.
        for (int i = 0; i < 8; ++i)
            TextPump(16);
    }

    TextTestContext m_text;
    TestTempFolder m_folder{"hm_frnonclient"};
    std::u16string m_path;
};

TEST_F(FrNonClientTextTest, TitlesAreDecodedByTheTextSystem) {
    FrameSetTitle(m_w, TextEncodeId(1));
    // The literal "I" takes the place of %str1% in entry 2. Title and hotkey text wait side by
    // side under their own cookies.
    FrameSetHotkeyText(m_w, TextEncode(2, {TextParam::Str(TEXT_PARAM_LITERAL1, u"I")}));
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"");
    EXPECT_EQ(std::u16string(FrameGetHotkeyText(m_w)), u"");
    Arrive();
    EXPECT_EQ(std::u16string(FrameGetTitle(m_w)), u"Inventory");
    EXPECT_EQ(std::u16string(FrameGetHotkeyText(m_w)), u"I");
}

TEST_F(FrNonClientTextTest, ATextThatIsNotCodedIsNotShown) {
    // A bare letter fails the check for coded texts, so the answer is an empty text without any
    // wait.
    FrameSetHotkeyText(m_w, u"I");
    EXPECT_EQ(std::u16string(FrameGetHotkeyText(m_w)), u"");
}

}  // namespace
