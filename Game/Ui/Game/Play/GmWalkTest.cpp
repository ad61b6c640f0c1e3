// Walking by hand over a scripted clock, agent, map and camera: what the
// keys, the mouse and the stick send.
#include "Game/Ui/Game/Play/GmWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Drives the walking module through its public functions over a scripted world and checks the
// requests that come out. World builds callbacks that read the clock, agent, map hit and camera
// from the current Fake and record requests in its lists. The fixture installs them, sets the
// player and clears the lists before each test; a test then presses keys, moves the clock with
// Tick and reads the recorded calls. The module's state outlives a single test, so the fixture's
// setup and teardown order matters.
enum class Req { Direction, Point, Turn, Stop, GoTo, Facing };
// One recorded request. Which fields count depends on req: a turn keeps its rate in x, and a stop
// uses none of them.
struct Call {
    Req req;
    float x, y;          // direction, point or facing
    float distance = 0;  // direction moves
    float forward = 0, strafe = 0;
    bool send = false;
};

// The agent starts facing +x while the camera looks along +y, so a test can tell whether a walk
// followed the view or the old facing. The default map hit lies straight along +x from the agent.
struct Fake {
    uint32_t now = 1000;
    CharPoint position{100, 100, 0, 0};
    MathVec2 facing{1, 0};
    MathVec3 view{0, 1, -0.5f};
    bool hit = true;
    CharPoint hitPoint{400, 100, 3, 0};
    bool moving = false;
    bool rightHeldByKey = false;
    std::vector<Call> calls;
    std::vector<std::pair<uint32_t, bool>> modes;
    // Copies the calls of one kind in the order they were sent, so the copy does not change with
    // later calls.
    std::vector<Call> Of(Req req) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.req == req)
                out.push_back(c);
        return out;
    }
};
// The callbacks are plain function pointers and cannot capture anything, so their lambdas reach
// the current test's Fake through this pointer.
Fake* f = nullptr;

// Some callbacks, such as cameraKeyFlag and selectionStick, stay null, so these tests also run the
// module's handling of missing ones.
GmWalkWorld World() {
    GmWalkWorld w;
    w.nowMs = [] { return f->now; };
    // Only player 7 has an agent, number 70; any other player counts as having none.
    w.playerAgent = [](uint32_t player) { return player == 7 ? 70u : 0u; };
    w.agentValid = [](uint32_t agent) { return agent == 70; };
    w.agentPoint = [](uint32_t, CharPoint* p) {
        *p = f->position;
        return true;
    };
    w.agentStill = [](uint32_t) { return !f->moving; };
    w.castScreenPoint = [](MathVec2, CharPoint* hit) {
        *hit = f->hitPoint;
        return f->hit;
    };
    // Indexes 0 to 3 exist: index 2 gives (20, 20), and index 9 reports failure.
    w.mapLocationPoint = [](uint32_t index, MathVec2* point) {
        *point = {float(index) * 10, 20};
        return index < 4;
    };
    w.facing = [] { return f->facing; };
    w.isMoving = [] { return f->moving; };
    // The new facing is also stored, so the next update turns on from it as it would with a real
    // character.
    w.setFacing = [](MathVec2 d) {
        f->facing = d;
        f->calls.push_back({Req::Facing, d.x, d.y});
    };
    w.moveDirection = [](MathVec2 unit, float distance, float forward, float strafe, bool send) {
        f->calls.push_back({Req::Direction, unit.x, unit.y, distance, forward, strafe, send});
    };
    w.moveToPoint = [](const CharPoint& p) { f->calls.push_back({Req::Point, p.x, p.y}); };
    w.setTurnRate = [](float rate) { f->calls.push_back({Req::Turn, rate, 0}); };
    w.moveStop = [] { f->calls.push_back({Req::Stop, 0, 0}); };
    w.goToPoint = [](const CharPoint& p) { f->calls.push_back({Req::GoTo, p.x, p.y}); };
    w.cameraMode = [](uint32_t mode, bool on) { f->modes.push_back({mode, on}); };
    w.cameraViewVector = [] { return f->view; };
    // Turn right is the one action that can be reported as still held; for the others a release
    // finds no opposite key down.
    w.actionKeyHeld = [](uint32_t action) { return action == GM_WALK_ACTION_TURN_RIGHT && f->rightHeldByKey; };
    return w;
}

class GmWalkTest : public ::testing::Test {
protected:
    // The pointer and the world come first because the calls after them already use the callbacks.
    // Double tap is set after GmWalkShutdown, which clears the flags.
    void SetUp() override {
        f = &fake;
        GmWalkSetWorld(World());
        GmWalkShutdown();
        GmWalkSetPlayer(7);
        GmWalkSetDoubleTap(true);
        // GmWalkReset keeps the last seen input, so a test that ended while walking would make the
        // next one send a stop. This update lets that happen here, and the lists are cleared after
        // it.
        GmWalkUpdate(0);
        fake.calls.clear();
        fake.modes.clear();
    }
    void TearDown() override {
        // The module may switch camera modes off here, which calls into the fake, so the pointer
        // is cleared only afterwards.
        GmWalkShutdown();
        f = nullptr;
    }
    void Down(uint32_t action) {
        bool handled = false;
        GmWalkOnActionDown(action, &handled);
        EXPECT_TRUE(handled);
    }
    void Up(uint32_t action) {
        bool handled = false;
        GmWalkOnActionUp(action, &handled);
        EXPECT_TRUE(handled);
    }
    // Moves the clock and passes the same time to the update in seconds, so time stamps and turn
    // speeds agree.
    void Tick(uint32_t ms) {
        fake.now += ms;
        GmWalkUpdate(float(ms) / 1000.0f);
    }
    Fake fake;
};

// The first press opens the window at 1000, and the second at 1150 falls inside its 200 ms.
TEST_F(GmWalkTest, ForwardTwiceWithinTheWindowRunsAndAThirdPressWalks) {
    Down(GM_WALK_ACTION_FORWARD);
    EXPECT_TRUE(GmWalkGetView().forward);
    EXPECT_FALSE(GmWalkGetView().autorun);
    Up(GM_WALK_ACTION_FORWARD);
    fake.now += 150;
    Down(GM_WALK_ACTION_FORWARD);
    EXPECT_TRUE(GmWalkGetView().autorun);
    EXPECT_FALSE(GmWalkGetView().forward);
    fake.now += 20;
    Down(GM_WALK_ACTION_FORWARD);  // the window closed with the second press
    EXPECT_TRUE(GmWalkGetView().forward);
    EXPECT_FALSE(GmWalkGetView().autorun);
    // A press after the window has lapsed is a first press again.
    Up(GM_WALK_ACTION_FORWARD);
    // Exactly 200 ms after the third press: the window test is "less than", so this one is already
    // too late.
    fake.now += GM_WALK_DOUBLE_TAP_MS;
    Down(GM_WALK_ACTION_FORWARD);
    EXPECT_TRUE(GmWalkGetView().forward);
    EXPECT_FALSE(GmWalkGetView().autorun);
}

TEST_F(GmWalkTest, WithoutDoubleTapForwardTwiceOnlyWalks) {
    GmWalkSetDoubleTap(false);
    Down(GM_WALK_ACTION_FORWARD);
    Up(GM_WALK_ACTION_FORWARD);
    fake.now += 50;
    Down(GM_WALK_ACTION_FORWARD);
    EXPECT_TRUE(GmWalkGetView().forward);
    EXPECT_FALSE(GmWalkGetView().autorun);
}

TEST_F(GmWalkTest, BackwardTwiceFacesTheCameraStepsTwoUnitsAndHoldsTheWalkingCamera) {
    Down(GM_WALK_ACTION_BACKWARD);
    // Without this release the backward flag would still be set after the about-face, and walking
    // backward would keep the camera on past its 500 ms.
    Up(GM_WALK_ACTION_BACKWARD);
    Tick(0);
    fake.calls.clear();
    fake.modes.clear();
    fake.now += 100;
    Down(GM_WALK_ACTION_BACKWARD);
    Tick(0);
    const std::vector<Call> moves = fake.Of(Req::Direction);
    ASSERT_EQ(moves.size(), 1u);
    // The camera looks along +y, so the character turns to face -y.
    EXPECT_NEAR(moves[0].x, 0, 1e-6);
    EXPECT_NEAR(moves[0].y, -1, 1e-6);
    EXPECT_EQ(moves[0].distance, GM_WALK_ABOUT_FACE_STEP);
    EXPECT_TRUE(moves[0].send);
    EXPECT_NEAR(fake.facing.y, -1, 1e-6);
    EXPECT_TRUE(GmWalkGetView().walkCamera);
    // The camera is held while less than 500 ms have passed since the press: still on at 499, off
    // at 500.
    Tick(499);
    EXPECT_TRUE(GmWalkGetView().walkCamera);
    Tick(1);
    EXPECT_FALSE(GmWalkGetView().walkCamera);
    ASSERT_EQ(fake.modes.size(), 2u);
    EXPECT_EQ(fake.modes[0], std::make_pair(uint32_t(GM_WALK_CAMERA_WALKING), true));
    EXPECT_EQ(fake.modes[1], std::make_pair(uint32_t(GM_WALK_CAMERA_WALKING), false));
}

TEST_F(GmWalkTest, BothMouseButtonsWalkForward) {
    // With a missed cast the click sends no point, so the one direction move below comes from the
    // two buttons.
    fake.hit = false;
    GmWalkOnMouseDown({10, 10});
    // The left bit passed here is ignored; it is already set by GmWalkOnMouseDown.
    GmWalkSetMouseButtons(GM_WALK_BUTTON_LEFT | GM_WALK_BUTTON_RIGHT, false);
    Tick(16);
    const std::vector<Call> moves = fake.Of(Req::Direction);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].forward, 1);
    EXPECT_EQ(moves[0].strafe, 0);
    EXPECT_EQ(moves[0].distance, GM_WALK_LEAD);
    EXPECT_TRUE(moves[0].send);
    // The walk faces the camera's view direction.
    EXPECT_NEAR(moves[0].x, 0, 1e-6);
    EXPECT_NEAR(moves[0].y, 1, 1e-6);
}

TEST_F(GmWalkTest, TheRightButtonMakesTheTurnKeysStrafe) {
    GmWalkSetMouseButtons(GM_WALK_BUTTON_RIGHT, false);
    Down(GM_WALK_ACTION_TURN_RIGHT);
    Tick(16);
    // The turn key went into the strafe, so the turn rate stays 0 and is not sent.
    EXPECT_TRUE(fake.Of(Req::Turn).empty());
    const std::vector<Call> moves = fake.Of(Req::Direction);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].forward, 0);
    EXPECT_EQ(moves[0].strafe, 1);
    // Strafing right from facing +y (the camera's) goes +x.
    EXPECT_NEAR(moves[0].x, 1, 1e-6);
    EXPECT_NEAR(moves[0].y, 0, 1e-6);
}

TEST_F(GmWalkTest, HoldingTheLeftButtonWalksTowardTheCursorAndReaimsEvery100Ms) {
    GmWalkOnMouseDown({320, 240});
    // The press itself walks to the clicked point.
    ASSERT_EQ(fake.Of(Req::Point).size(), 1u);
    EXPECT_EQ(fake.Of(Req::Point)[0].x, 400);
    fake.calls.clear();
    // One millisecond short of the 750 that start the hold walk; the next tick completes them.
    Tick(749);
    EXPECT_TRUE(fake.Of(Req::Direction).empty());
    Tick(1);
    std::vector<Call> moves = fake.Of(Req::Direction);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].distance, GM_WALK_LEAD);
    EXPECT_EQ(moves[0].forward, 1);
    EXPECT_TRUE(moves[0].send);
    EXPECT_NEAR(moves[0].x, 1, 1e-6);  // toward the hit at (400, 100)
    EXPECT_TRUE(GmWalkGetView().holdWalk);
    ASSERT_FALSE(fake.modes.empty());
    EXPECT_EQ(fake.modes[0], std::make_pair(uint32_t(GM_WALK_CAMERA_HOLD), true));
    // Moving the agent shifts the new destination from x = 868 to 898. Left in place, it would
    // give the same destination and the second aim would be dropped as a repeat.
    fake.position.x += 30;
    // The clock restarted at the first aim, so 99 ms is still too early and 100 is not.
    Tick(99);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 1u);
    Tick(1);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 2u);
    // Letting go ends the walk: the character faces the view and stops.
    GmWalkOnMouseUp();
    EXPECT_FALSE(GmWalkGetView().holdWalk);
    EXPECT_EQ(fake.Of(Req::Stop).size(), 1u);
}

TEST_F(GmWalkTest, TurningWhileWalkingStartsSlowTurningInPlaceDoesNot) {
    Down(GM_WALK_ACTION_TURN_LEFT);
    Tick(100);
    std::vector<Call> turns = fake.Of(Req::Turn);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].x, 1.0f);
    // In place the turn time is infinite, which is what skips the slow start.
    EXPECT_EQ(GmWalkGetView().turnTime, std::numeric_limits<float>::infinity());
    Up(GM_WALK_ACTION_TURN_LEFT);
    // An update without input sets the turn time back to 0 and ends the walking camera, so the
    // walk below starts fresh.
    Tick(100);
    fake.calls.clear();

    fake.facing = {0, 1};  // the camera's view, which walking faces first
    Down(GM_WALK_ACTION_FORWARD);
    Down(GM_WALK_ACTION_TURN_LEFT);
    struct Step {
        uint32_t ms;
        float rate;
    };
    // The rate of each update by the time turned before it.
    const Step steps[] = {{100, 0.425f}, {400, 0.425f}, {250, 0.565f}, {250, 0.752f}, {250, 1.0f}};
    // The turn times before the updates are 0, 0.1, 0.5, 0.75 and 1.0 s; a time that reaches a
    // limit already takes the next rate.
    for (const Step& step : steps) {
        fake.calls.clear();
        const MathVec2 before = fake.facing;
        Tick(step.ms);
        const MathVec2 after = fake.facing;
        // The signed angle between the two facings, positive for a left turn. The largest step is
        // 30 degrees, so the angle cannot wrap.
        const float turned = std::atan2(before.x * after.y - before.y * after.x, before.x * after.x + before.y * after.y);
        EXPECT_NEAR(turned, step.rate * float(step.ms) / 1000.0f * 2.0943952f, 1e-4) << step.ms;
    }
}

TEST_F(GmWalkTest, AStandingCharacterWhoseInputDoesNotChangeSendsNothing) {
    // A whole second of updates with no key down, now or before.
    for (int i = 0; i < 20; ++i)
        Tick(50);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(fake.modes.empty());
}

TEST_F(GmWalkTest, AFarDestinationIsNotResentWhileTheDirectionHoldsANearOneIsEachUpdate) {
    Down(GM_WALK_ACTION_FORWARD);
    Tick(16);
    ASSERT_EQ(fake.Of(Req::Direction).size(), 1u);
    const CharPoint target = GmWalkGetView().lastSent;
    EXPECT_NEAR(target.y, 100 + GM_WALK_LEAD, 1e-3);
    // Ten steps of 40 bring the agent to y = 500, still 368 from the target at 868. That is beyond
    // the 256 that cause a resend, and the direction has not drifted.
    for (int i = 0; i < 10; ++i) {
        fake.position.y += 40;  // walking along the sent direction
        Tick(100);
    }
    EXPECT_EQ(fake.Of(Req::Direction).size(), 1u);
    // At 255 units left the destination is near, so a new one goes out, 768 ahead of the agent.
    fake.position.y = target.y - 255;
    Tick(16);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 2u);
    fake.position.y = GmWalkGetView().lastSent.y - 200;
    Tick(16);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 3u);
    for (const Call& c : fake.Of(Req::Direction))
        EXPECT_TRUE(c.send);
}

TEST_F(GmWalkTest, ClickStopMapPointAndMiss) {
    GmWalkOnMouseDown({5, 5});
    // The press was too short for a hold walk, so letting go sends no stop and the clicked point
    // stays the last one sent. That is why the second click is dropped.
    GmWalkOnMouseUp();
    ASSERT_EQ(fake.Of(Req::Point).size(), 1u);
    EXPECT_EQ(fake.Of(Req::Point)[0].y, 100);
    // The same point again is not sent twice.
    GmWalkOnMouseDown({5, 5});
    GmWalkOnMouseUp();
    EXPECT_EQ(fake.Of(Req::Point).size(), 1u);

    Down(GM_WALK_ACTION_FORWARD);
    Tick(16);
    Up(GM_WALK_ACTION_FORWARD);
    // The update after the release still sees the input of the one before and sends the stop.
    Tick(16);
    EXPECT_EQ(fake.Of(Req::Stop).size(), 1u);

    GmWalkGoToMapPoint(2);
    ASSERT_EQ(fake.Of(Req::GoTo).size(), 1u);
    EXPECT_EQ(fake.Of(Req::GoTo)[0].x, 20);
    GmWalkGoToScreenPoint({9, 9});
    EXPECT_EQ(fake.Of(Req::GoTo).size(), 2u);

    fake.calls.clear();
    // All three requests fail here: the two casts miss, and index 9 is not on the map.
    fake.hit = false;
    GmWalkGoToScreenPoint({9, 9});
    GmWalkGoToMapPoint(9);
    GmWalkOnMouseDown({1, 1});
    GmWalkOnMouseUp();
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(GmWalkTest, ReleasingATurnKeyGivesTheHeldOppositeBack) {
    Down(GM_WALK_ACTION_TURN_RIGHT);
    Down(GM_WALK_ACTION_TURN_LEFT);  // the left turn wins while both are down
    // The left press cleared the right turn's flag, so the release can bring it back only by
    // asking whether its key is held.
    fake.rightHeldByKey = true;
    Up(GM_WALK_ACTION_TURN_LEFT);
    Tick(16);
    ASSERT_FALSE(fake.Of(Req::Turn).empty());
    EXPECT_EQ(fake.Of(Req::Turn).back().x, -1.0f);
    // Starts as true, so the check below shows that the module wrote false for an action it does
    // not know.
    bool handled = true;
    GmWalkOnActionDown(128, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(GmWalkTest, TheStickWalksRelativeToTheCameraAndStopsWhenLetGo) {
    GmWalkSetStick({1, 0});  // right of the camera's +y view: +x
    Tick(16);
    std::vector<Call> moves = fake.Of(Req::Direction);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].x, 1, 1e-5);
    EXPECT_NEAR(moves[0].y, 0, 1e-5);
    EXPECT_TRUE(GmWalkGetView().stickMode);
    // Again the agent has to move, or the repeated stick direction would give the same destination
    // and be dropped whatever the timing.
    fake.position.x += 5;
    Tick(50);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 1u);  // at most one every 100 ms
    Tick(50);
    EXPECT_EQ(fake.Of(Req::Direction).size(), 2u);
    // The stop is sent by the next update, not by letting go of the stick.
    GmWalkSetStick({0, 0});
    Tick(16);
    EXPECT_FALSE(GmWalkGetView().stickMode);
    EXPECT_EQ(fake.Of(Req::Stop).size(), 1u);
}

TEST_F(GmWalkTest, WithoutAPlayerNothingIsSent) {
    // Takes away the player that SetUp chose. The key below is still handled, but without an agent
    // the update returns before sending.
    GmWalkShutdown();
    Down(GM_WALK_ACTION_FORWARD);
    Tick(16);
    GmWalkOnMouseDown({1, 1});
    GmWalkGoToMapPoint(1);
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace

namespace {

TEST_F(GmWalkTest, AMoveByAnotherOwnerSuspendsTheKeysUntilOneIsPressed) {
    Down(GM_WALK_ACTION_FORWARD);
    Down(GM_WALK_ACTION_AUTORUN);  // autorun on, forward off
    EXPECT_TRUE(GmWalkGetView().autorun);
    Tick(16);
    fake.calls.clear();
    // Autorun was walking until here. Its end is taken in silently, so the list holds the point
    // and, after the next tick, still no stop.
    GmWalkMoveTo(CharPoint{50, 60, 0, 0});
    EXPECT_TRUE(GmWalkGetView().suspended);
    EXPECT_FALSE(GmWalkGetView().autorun);
    ASSERT_EQ(fake.Of(Req::Point).size(), 1u);
    EXPECT_EQ(fake.Of(Req::Point)[0].x, 50);
    // Suspended: the keys' change is not sent.
    fake.calls.clear();
    // Longer than any resend interval, so a move held back only by timing would show up here.
    Tick(600);
    EXPECT_TRUE(fake.Of(Req::Direction).empty());
    EXPECT_TRUE(fake.Of(Req::Stop).empty());
    // A handled key takes the character back.
    Down(GM_WALK_ACTION_STRAFE_LEFT);
    EXPECT_FALSE(GmWalkGetView().suspended);
    // The strafe key lifted the suspension, so this update sends its walk.
    Tick(16);
    ASSERT_EQ(fake.Of(Req::Direction).size(), 1u);
    EXPECT_EQ(fake.Of(Req::Direction)[0].strafe, -1);
}

}  // namespace
