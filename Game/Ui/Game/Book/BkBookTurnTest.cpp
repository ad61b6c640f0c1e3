// A bound book's page turning: the hit regions, jumps that turn only the
// last three pages with their sounds, mouse turns that complete or fall back,
// and a fold that follows the exact critically damped motion.
#include "Game/Ui/Game/Book/BkBookTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Steps frames until no turn is left (a few seconds at most), and returns
// the pages that were turned to, in order.
std::vector<int32_t> Settle(BkBookTurn& book) {
    // A turn lasts many frames, so a page is recorded only when it differs from the last one
    // recorded.
    std::vector<int32_t> turned;
    for (int frame = 0; frame < 600; ++frame) {
        if (book.BackPage() >= 0 && (turned.empty() || turned.back() != book.BackPage()))
            turned.push_back(book.BackPage());
        // Both conditions are needed: between the pages of a jump the target page is still ahead,
        // and during the last turn or a fall-back the fold is still moving.
        if (book.TargetPage() == book.FrontPage() && book.Position() == book.Target())
            break;
        book.Tick(kFrame);
    }
    return turned;
}

// The page must be below pageCount, or GoTo() ignores it and the book stays at page 0. The sound
// queue is emptied so that a test sees only what it causes itself.
BkBookTurn BookAt(uint32_t pageCount, uint32_t page) {
    BkBookTurn book;
    book.Reset(pageCount);
    book.GoTo(page, true);
    book.TakeSounds();
    return book;
}

TEST(BkBookTurnTest, HitRegionsCornersFirstThenHalves) {
    struct Case {
        float x, y;
        uint32_t region;
    };
    // The points sit on both sides of each kind of edge: 63.9 is still in a corner while 64 is in
    // the half, 255.9 and 256 fall in different halves, and 512 and 450 are already off the book.
    const Case cases[] = {
        {0, 0, 0},         {63.9f, 63.9f, 0}, {64, 10, 4},   {448, 0, 1},     {511.9f, 63.9f, 1},
        {10, 386, 2},      {10, 449.9f, 2},   {500, 400, 3}, {255.9f, 200, 4}, {256, 200, 5},
        {447.9f, 30, 5},   {512, 30, 6},      {-1, 30, 6},   {30, 450, 6},    {NAN, 30, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BkBookHitRegion(c.x, c.y), c.region) << c.x << ", " << c.y;
}

TEST(BkBookTurnTest, JumpsTurnTheLastThreePages) {
    struct Case {
        uint32_t pages, from, to;
        uint32_t frontAtOnce;
        std::vector<uint32_t> soundsAtOnce, soundsAfter;
        std::vector<int32_t> turned;
    };
    // The distance picks the path. From 5 to 0 is 5 pages, so the front moves to 3 at once and 2,
    // 1 and 0 are turned under one jump sound. From 1 to 3 is 2 pages, so nothing is skipped and
    // each page has its own sound, the second queued by Tick() when page 2 lands.
    const Case cases[] = {
        {13, 1, 12, 9, {BK_BOOK_SOUND_JUMP}, {}, {10, 11, 12}},
        {13, 12, 1, 4, {BK_BOOK_SOUND_JUMP}, {}, {3, 2, 1}},
        {13, 1, 4, 1, {BK_BOOK_SOUND_JUMP}, {}, {2, 3, 4}},
        {13, 1, 3, 1, {BK_BOOK_SOUND_TURN}, {BK_BOOK_SOUND_TURN}, {2, 3}},
        {13, 2, 1, 2, {BK_BOOK_SOUND_TURN}, {}, {1}},
        {13, 5, 0, 3, {BK_BOOK_SOUND_JUMP}, {}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        BkBookTurn book = BookAt(c.pages, c.from);
        book.GoTo(c.to, false);
        EXPECT_EQ(book.FrontPage(), c.frontAtOnce) << c.from << " to " << c.to;
        EXPECT_EQ(book.TargetPage(), c.to);
        EXPECT_FLOAT_EQ(book.SmoothTime(), 0.1f);
        // Taken before Settle() so that the sounds queued by the request stay apart from those
        // queued while the pages turn.
        EXPECT_EQ(book.TakeSounds(), c.soundsAtOnce) << c.from << " to " << c.to;
        EXPECT_EQ(Settle(book), c.turned) << c.from << " to " << c.to;
        EXPECT_EQ(book.TakeSounds(), c.soundsAfter) << c.from << " to " << c.to;
        EXPECT_EQ(book.FrontPage(), c.to);
        EXPECT_EQ(book.BackPage(), -1);
    }
}

TEST(BkBookTurnTest, ImmediateJumpsAndPagesOutOfRange) {
    BkBookTurn book = BookAt(13, 1);
    book.GoTo(7, true);
    EXPECT_EQ(book.FrontPage(), 7u);
    EXPECT_EQ(book.Direction(), BK_BOOK_NO_TURN);
    EXPECT_TRUE(book.TakeSounds().empty());
    // A page past the book changes nothing.
    for (uint32_t page : {13u, 40u, 0xFFFFFFFFu}) {
        // No sound may be queued either, which shows that the range check comes before any state
        // changes.
        book.GoTo(page, false);
        EXPECT_EQ(book.TargetPage(), 7u) << page;
        EXPECT_TRUE(book.TakeSounds().empty()) << page;
    }
    // Reloaded with fewer pages, the last page lies flat.
    book.GoTo(12, false);
    // The jump from 7 to 12 has already moved the front page to 9 and is turning to 10. With 5
    // pages left, the smaller of 9 and 4 is laid flat and the turn is dropped.
    book.SetPageCount(5);
    EXPECT_EQ(book.FrontPage(), 4u);
    EXPECT_EQ(book.TargetPage(), 4u);
    EXPECT_EQ(book.BackPage(), -1);
    // An empty book keeps page 0 as both front and target, so Tick() returns early and the press
    // fails the test for a next page.
    book.SetPageCount(0);
    book.Tick(kFrame);
    book.Press(460, 30, 0);
    EXPECT_EQ(book.GrabRegion(), BK_BOOK_REGION_NONE);
}

TEST(BkBookTurnTest, MouseTurnsCompleteOrFallBack) {
    struct Case {
        const char* what;
        uint32_t front;
        float pressX, pressY, moveX, releaseX, releaseY;
        uint32_t heldMs;
        uint32_t frontAfter;
        std::vector<uint32_t> sounds;
    };
    // Going forward the limit is 332.8, so 340 falls back and 330 completes; going backward it is
    // 179.2, so 200 completes and 150 falls back. The corner click at 470 completes without
    // reaching the limit because press and release share region 1. Released at y 100 it has left
    // the corner, and 470 is too far right.
    const Case cases[] = {
        {"right half released at 340", 3, 400, 200, 340, 340, 200, 300, 3, {}},
        {"right half released at 330", 3, 400, 200, 330, 330, 200, 300, 4, {BK_BOOK_SOUND_TURN}},
        {"right half held long", 3, 400, 200, 100, 100, 200, 1500, 4, {BK_BOOK_SOUND_SLOW_TURN}},
        {"corner 1 click", 3, 460, 30, 470, 470, 40, 100, 4, {BK_BOOK_SOUND_TURN}},
        {"corner 1 click on the last but one page", 11, 500, 10, 500, 500, 10, 100, 12, {BK_BOOK_SOUND_TURN}},
        {"corner 1 dragged out of the corner", 3, 460, 30, 470, 470, 100, 100, 3, {}},
        {"corner 1 dragged off the book", 3, 460, 30, 200, 200, 600, 100, 4, {BK_BOOK_SOUND_TURN}},
        {"left half released at 200", 3, 100, 200, 200, 200, 200, 100, 2, {BK_BOOK_SOUND_TURN}},
        {"left half released at 150", 3, 100, 200, 150, 150, 200, 100, 3, {}},
        {"corner 2 click", 3, 10, 400, 10, 20, 440, 100, 2, {BK_BOOK_SOUND_TURN}},
    };
    for (const Case& c : cases) {
        BkBookTurn book = BookAt(13, c.front);
        // Holding for 300 ms ends at tick 44, far below the press tick, yet must still count as a
        // quick turn.
        const uint32_t pressMs = 0xFFFFFF00;  // the tick wraps during the press
        book.Press(c.pressX, c.pressY, pressMs);
        EXPECT_NE(book.GrabRegion(), BK_BOOK_REGION_NONE) << c.what;
        EXPECT_FLOAT_EQ(book.SmoothTime(), 0.15f) << c.what;
        book.Tick(kFrame);
        book.Move(c.moveX);
        EXPECT_FLOAT_EQ(book.Target(), std::clamp(c.moveX, 0.0f, BK_BOOK_WIDTH)) << c.what;
        // Dragging moves only the fold; the target page changes on release.
        EXPECT_EQ(book.TargetPage(), c.front) << c.what;
        book.Release(c.releaseX, c.releaseY, pressMs + c.heldMs);
        EXPECT_EQ(book.GrabRegion(), BK_BOOK_REGION_NONE) << c.what;
        // Checked before the book settles, because a mouse turn queues its sound on release and
        // not when the page lands.
        EXPECT_EQ(book.TakeSounds(), c.sounds) << c.what;
        Settle(book);
        EXPECT_EQ(book.FrontPage(), c.frontAfter) << c.what;
    }
}

TEST(BkBookTurnTest, PressesThatCannotTurnAreIgnored) {
    struct Case {
        const char* what;
        uint32_t front, pageCount;
        float x, y;
    };
    const Case cases[] = {
        {"forward on the last page", 12, 13, 400, 200},
        {"backward on the contents", 0, 13, 100, 200},
        {"outside the book", 3, 13, 520, 200},
        {"a one-page book", 0, 1, 460, 30},
    };
    for (const Case& c : cases) {
        BkBookTurn book = BookAt(c.pageCount, c.front);
        book.Press(c.x, c.y, 0);
        EXPECT_EQ(book.GrabRegion(), BK_BOOK_REGION_NONE) << c.what;
        // A release without a grab must do nothing, even though the pointer may be far enough over
        // to complete a turn.
        book.Release(c.x, c.y, 10);
        EXPECT_TRUE(book.TakeSounds().empty()) << c.what;
        EXPECT_EQ(book.FrontPage(), c.front) << c.what;
    }
    // While a jump is under way the mouse waits for it.
    BkBookTurn book = BookAt(13, 1);
    // Four pages away, so the front is already 2 and three turns are pending. The press at x 100
    // would otherwise be a valid backward turn.
    book.GoTo(5, false);
    book.Tick(kFrame);
    book.Press(100, 200, 0);
    EXPECT_EQ(book.GrabRegion(), BK_BOOK_REGION_NONE);
    EXPECT_EQ(book.TargetPage(), 5u);
}

// The exact critically damped motion about the target, x'' = -2w x' - w^2 x.
double Exact(double x0, double omega, double t) {
    // Holds for a start at rest, x(0) = x0 and x'(0) = 0, which a book fresh from BookAt()
    // fulfils.
    return x0 * (1 + omega * t) * std::exp(-omega * t);
}

TEST(BkBookTurnTest, TheFoldFollowsTheClosedFormWithinOnePercentAt60Hz) {
    struct Case {
        const char* what;
        bool mouse;
        float smoothTime;
    };
    const Case cases[] = {{"a page jump", false, 0.1f}, {"a mouse turn", true, 0.15f}};
    for (const Case& c : cases) {
        BkBookTurn book = BookAt(13, 4);
        // Both cases send the fold from 512 to 0. The mouse is never released, so the fold comes
        // to rest under the grab, and the jump is a single page, so no further turn puts the fold
        // back at 512.
        if (c.mouse) {
            book.Press(500, 200, 0);
            book.Move(0);
        } else {
            book.GoTo(5, false);
        }
        ASSERT_FLOAT_EQ(book.Position(), BK_BOOK_WIDTH) << c.what;
        ASSERT_FLOAT_EQ(book.Target(), 0) << c.what;
        // The spring's frequency is 2 over the smooth time: 20 for the jump and about 13.3 for the
        // mouse.
        const double omega = 2.0 / c.smoothTime;
        for (int frame = 1; frame <= 60; ++frame) {
            book.Tick(kFrame);
            // One percent of the width is 5.12 units, which leaves room for the final snap from
            // less than 1 unit away.
            EXPECT_NEAR(book.Position(), Exact(BK_BOOK_WIDTH, omega, frame * double(kFrame)), 0.01 * BK_BOOK_WIDTH)
                << c.what << " frame " << frame;
        }
        // Exactly zero only because of the snap: after one second the closed form for the mouse
        // turn still gives about 0.012.
        EXPECT_EQ(book.Position(), 0) << c.what;
    }
}

}  // namespace
