// The gamepad cursor's arithmetic: dead zones, the speed curve with
// acceleration, flicks against pushes, and the scoring of move candidates.
#include "Engine/Frame/FrameGamepadCursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What lies beyond the zone is stretched back over the whole range with its sign kept: 0.525 in a
// zone of 0.05 gives (0.525 - 0.05) / (1 - 0.05) = 0.5. A value exactly on the zone's edge still
// counts as rest, and 1.5 is held to 1.
TEST(FrGamepadCursor, DeadZoneCutsAndRescales) {
    struct Case {
        float value, zone, expected;
    };
    const Case kCases[] = {
        {0.05f, 0.05f, 0.0f}, {-0.05f, 0.05f, 0.0f}, {0.525f, 0.05f, 0.5f}, {-0.525f, 0.05f, -0.5f},
        {1.0f, 0.05f, 1.0f},  {-1.0f, 0.05f, -1.0f}, {0.3f, 0.0f, 0.3f},    {1.5f, 0.05f, 1.0f},
        {0.9f, 1.0f, 0.0f},  // a zone over the whole range lets nothing through
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(FrameGamepadApplyDeadZone(c.value, c.zone), c.expected, 1e-5f)
            << c.value << " in " << c.zone;
}

// The speed aimed for is the configured speed times the cube of the stick's length, so {0.6, 0.8},
// of length 1, gets full speed and moves 6 by 8 in 10 ms. With acceleration 0 that speed is
// reached at once. Otherwise the current speed climbs towards it, and the step moves by the speed
// reached at its end.
TEST(FrGamepadCursor, SpeedFollowsTheCubeAndClimbsWithAcceleration) {
    struct Step {
        MathVec2 stick;
        uint32_t ms;
        float speed;  // reached after the step
        MathVec2 moved;
    };
    struct Case {
        const char* name;
        // Speed is in units per ms and acceleration in units per ms gained per second: an
        // acceleration of 2 over 100 ms gives 0.2, which moves the cursor 0.2 * 100 = 20.
        float speed, acceleration;
        MathVec2 deadZone;
        std::vector<Step> steps;
    };
    // The third "accelerating" step would climb from 0.4 by 1.0 to 1.4 and is held to 1. In
    // "slowing is immediate" the half push aims for 2 * 0.125 = 0.25, so the speed drops there
    // from 1 without a ramp.
    const Case kCases[] = {
        {"at once",
         1.0f,
         0.0f,
         {0, 0},
         {{{1, 0}, 10, 1.0f, {10, 0}},
          {{0.5f, 0}, 10, 0.125f, {1.25f, 0}},
          {{0.6f, 0.8f}, 10, 1.0f, {6, 8}}}},
        {"accelerating",
         1.0f,
         2.0f,
         {0, 0},
         {{{1, 0}, 100, 0.2f, {20, 0}},
          {{1, 0}, 100, 0.4f, {40, 0}},
          {{0, -1}, 500, 1.0f, {0, -500}},  // capped at the curve's speed
          {{0, 0}, 100, 0.0f, {0, 0}},      // rest stops at once
          {{-1, 0}, 50, 0.1f, {-5, 0}}}},
        {"slowing is immediate",
         2.0f,
         1.0f,
         {0, 0},
         {{{1, 0}, 1000, 1.0f, {1000, 0}}, {{0.5f, 0}, 10, 0.25f, {2.5f, 0}}}},
        {"inside the dead zone", 1.0f, 0.0f, {0.05f, 0.05f}, {{{0.05f, -0.04f}, 100, 0.0f, {0, 0}}}},
    };
    for (const Case& c : kCases) {
        // One record serves the whole case because the current speed carries over between steps:
        // the second "accelerating" step reaches 0.4 because the first left 0.2. A new record per
        // case starts from rest.
        FrameGamepadSpeed speed;
        speed.speed = c.speed;
        speed.acceleration = c.acceleration;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The call returns the movement and also updates speed.current, so the speed is
            // checked after it.
            const MathVec2 moved = FrameGamepadStickMotion(step.stick, c.deadZone, step.ms, &speed);
            EXPECT_NEAR(speed.current, step.speed, 1e-5f) << c.name << " step " << i;
            EXPECT_NEAR(moved.x, step.moved.x, 1e-3f) << c.name << " step " << i;
            EXPECT_NEAR(moved.y, step.moved.y, 1e-3f) << c.name << " step " << i;
        }
    }
}

// A speed near the float range (a settings form may give one) overflows a
// step to infinity: the axis at rest must still move by 0, not NaN, and the
// moving axis runs to the edge (the caller clamps it to the screen).
TEST(FrGamepadCursor, AHugeSpeedNeverMovesByNaN) {
    // Acceleration 0 jumps straight to 3e38 and the other one climbs. Either way the speed times
    // 100 ms passes the largest float, about 3.4e38, and infinity times the 0 of a resting axis
    // would be NaN.
    for (float acceleration : {0.0f, 3e38f}) {
        FrameGamepadSpeed speed;
        speed.speed = 3e38f;
        speed.acceleration = acceleration;
        for (const MathVec2 stick : {MathVec2{0, 1}, MathVec2{-1, 0}, MathVec2{0.7f, -0.7f}}) {
            const MathVec2 moved = FrameGamepadStickMotion(stick, {0.05f, 0.05f}, 100, &speed);
            EXPECT_FALSE(std::isnan(moved.x) || std::isnan(moved.y)) << stick.x << "," << stick.y;
            // Exact comparison is meant here: a resting axis has to give precisely 0, while a
            // moving one may give infinity but not 0.
            EXPECT_EQ(moved.x == 0, stick.x == 0);
            EXPECT_EQ(moved.y == 0, stick.y == 0);
        }
    }
}

// Stick readings every 50 ms; the frame under the pointer at each.
struct FlickStep {
    MathVec2 stick;
    // 0 stands for no frame under the pointer.
    FrameId target;
};

// A flick is a push past the strength threshold that returns to rest in time. Three strong
// readings last about 0.15 s and pass; the nine of "a slow push" last at least 0.4 s and don't.
// Leaving the frame where the push began, as from 7 to 8, also spoils it, but starting over no
// frame does not.
TEST(FrGamepadCursor, FlicksAreQuickAndEndWhereTheyStarted) {
    // kLeft and kUp lean off their axis on purpose, so the reported direction has to come from the
    // larger component. kHalf stays under the 0.8 threshold.
    const MathVec2 kRest = {0, 0}, kRight = {1, 0}, kLeft = {-1, 0.5f}, kUp = {0.2f, -1}, kHalf = {0.5f, 0};
    struct Case {
        const char* name;
        std::vector<FlickStep> steps;
        int32_t flick;  // reported at the last step
        // Expected to be set when the frame under the pointer changed during the push, whether or
        // not a flick came of it: 0 to 7 reports a flick and sets it, 7 to 8 sets it without one.
        bool clickPending;
    };
    const Case kCases[] = {
        {"right",
         {{kRest, 7}, {kRight, 7}, {kRight, 7}, {kRight, 7}, {kRest, 7}},
         FRAME_GAMEPAD_DIR_RIGHT,
         false},
        {"left", {{kLeft, 7}, {kLeft, 7}, {kRest, 7}}, FRAME_GAMEPAD_DIR_LEFT, false},
        {"up", {{kUp, 0}, {kUp, 0}, {kRest, 0}}, FRAME_GAMEPAD_DIR_UP, false},
        {"from no frame onto one", {{kRight, 0}, {kRight, 7}, {kRest, 7}}, FRAME_GAMEPAD_DIR_RIGHT, true},
        {"a slow push",
         {{kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRight, 7},
          {kRest, 7}},
         FRAME_GAMEPAD_NO_FLICK,
         false},
        {"off its frame", {{kRight, 7}, {kRight, 8}, {kRest, 8}}, FRAME_GAMEPAD_NO_FLICK, true},
        {"never strong", {{kHalf, 7}, {kHalf, 7}, {kHalf, 7}, {kRest, 7}}, FRAME_GAMEPAD_NO_FLICK, false},
        {"never strong onto another frame",
         {{kHalf, 7}, {kHalf, 8}, {kRest, 8}},
         FRAME_GAMEPAD_NO_FLICK,
         true},
    };
    const FrameGamepadFlickParams params;  // 0.8 and 0.3 s
    for (const Case& c : kCases) {
        // The state builds up over the readings, so it has to live across the inner loop and start
        // anew for each case.
        FrameGamepadFlick flick;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int32_t result =
                FrameGamepadFlickStep(&flick, params, 0.05f, c.steps[i].stick, c.steps[i].target);
            // The verdict falls when the stick comes to rest, which is the last reading of each
            // case; a result before that would fire while the push could still turn out too long.
            if (i + 1 < c.steps.size())
                EXPECT_EQ(result, FRAME_GAMEPAD_NO_FLICK) << c.name << " step " << i;
            else
                EXPECT_EQ(result, c.flick) << c.name;
        }
        // Rest returns the state to IDLE after a rejected push as well, so the next push is timed
        // from its own start.
        EXPECT_EQ(flick.state, FrameGamepadFlick::IDLE) << c.name;
        EXPECT_EQ(flick.clickPending, c.clickPending) << c.name;
    }
}

// Positive y is down here. {-1, 1} is a tie and goes left. A zero vector gives right, so the
// result alone can't tell a resting stick from a push to the right.
TEST(FrGamepadCursor, FlickDirectionTakesTheLargerAxisTiesSideways) {
    struct Case {
        MathVec2 vector;
        uint32_t dir;
    };
    const Case kCases[] = {
        {{1, 0}, FRAME_GAMEPAD_DIR_RIGHT},   {{0, 0}, FRAME_GAMEPAD_DIR_RIGHT},
        {{-1, 1}, FRAME_GAMEPAD_DIR_LEFT},   {{0.5f, 1}, FRAME_GAMEPAD_DIR_DOWN},
        {{-0.5f, -1}, FRAME_GAMEPAD_DIR_UP},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FrameGamepadDirOf(c.vector), c.dir) << c.vector.x << "," << c.vector.y;
}

// Distance is the gap from the reference's leading edge to the candidate's facing edge, less the
// bias; overlap is the length the two share across the direction. Rectangles read left, top,
// right, bottom, with y growing downwards. For "right, half across" the gap is 200 - 140 = 60 and
// the shared height is 120 - 110 = 10.
TEST(FrGamepadCursor, CandidatesAreScoredAheadAndAcross) {
    const MathRect kRef = {100, 100, 140, 120};
    const MathRect kCursor = {115, 105, 125, 115};
    // Here the candidate lies inside the reference, which leaves no gap ahead of it, so the
    // distance is taken from the cursor's right edge: 200 - 120 = 80.
    const MathRect kBigRef = {100, 100, 300, 300};
    const MathRect kBigCursor = {110, 110, 120, 120};
    struct Case {
        const char* name;
        uint32_t dir;
        MathRect ref, cursor;
        FrameGamepadCandidate candidate;
        bool scored;
        float distance, overlap;
    };
    // A candidate may reach slightly back over the leading edge: starting at 139 against 140
    // counts as distance 0, while 137 is refused. Sharing no length across is refused too, even
    // when the edges touch, and so is a reference with no extent across the move.
    const Case kCases[] = {
        {"right, in line",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{200, 100, 240, 120}, 0, false},
         true,
         60,
         20},
        {"right, half across",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{200, 110, 240, 140}, 0, false},
         true,
         60,
         10},
        {"right, with bias",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{200, 100, 240, 120}, 10, false},
         true,
         50,
         20},
        {"right, touching back",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{139, 100, 180, 120}, 0, false},
         true,
         0,
         20},
        {"right, too far back",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{137, 100, 180, 120}, 0, false},
         false,
         0,
         0},
        {"right, behind", FRAME_GAMEPAD_DIR_RIGHT, kRef, kCursor, {{0, 100, 40, 120}, 0, false}, false, 0, 0},
        {"right, beside",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{200, 130, 240, 150}, 0, false},
         false,
         0,
         0},
        {"right, edge to edge",
         FRAME_GAMEPAD_DIR_RIGHT,
         kRef,
         kCursor,
         {{200, 120, 240, 150}, 0, false},
         false,
         0,
         0},
        {"left", FRAME_GAMEPAD_DIR_LEFT, kRef, kCursor, {{0, 90, 40, 130}, 0, false}, true, 60, 20},
        {"up", FRAME_GAMEPAD_DIR_UP, kRef, kCursor, {{100, 0, 140, 50}, 0, false}, true, 50, 40},
        {"down", FRAME_GAMEPAD_DIR_DOWN, kRef, kCursor, {{130, 125, 200, 160}, 0, false}, true, 5, 10},
        {"around the reference",
         FRAME_GAMEPAD_DIR_DOWN,
         kRef,
         kCursor,
         {{0, 0, 500, 500}, 0, false},
         false,
         0,
         0},
        {"inside the reference: from the cursor",
         FRAME_GAMEPAD_DIR_RIGHT,
         kBigRef,
         kBigCursor,
         {{200, 112, 250, 118}, 0, false},
         true,
         80,
         8},
        {"a reference without width",
         FRAME_GAMEPAD_DIR_RIGHT,
         {100, 100, 140, 100},
         kCursor,
         {{200, 100, 240, 120}, 0, false},
         false,
         0,
         0},
    };
    for (const Case& c : kCases) {
        // The values start at -1, which no scored case expects, so a result left unwritten would
        // fail the checks below.
        FrameGamepadScore score = {-1, -1};
        EXPECT_EQ(FrameGamepadScoreCandidate(c.dir, c.ref, c.cursor, c.candidate, &score), c.scored)
            << c.name;
        // For a refused candidate just the return value matters; the zeros in its table row are
        // not compared.
        if (c.scored) {
            EXPECT_FLOAT_EQ(score.distance, c.distance) << c.name;
            EXPECT_FLOAT_EQ(score.overlap, c.overlap) << c.name;
        }
    }
}

// Overlap trades against distance at ten to one. {25, 80} against {20, 20} is 5 farther but gains
// 6 and wins; at 27 it is 7 farther and loses. {15, 0} is 5 nearer than {20, 80} but gives up 8.
// As equal scores don't beat, the order in which candidates are tried decides ties.
TEST(FrGamepadCursor, NearerWinsUnlessTheOtherLinesUpMuchBetter) {
    struct Case {
        FrameGamepadScore candidate, best;
        bool beats;
    };
    const Case kCases[] = {
        {{10, 20}, {20, 20}, true},                               // nearer, same overlap
        {{20, 20}, {20, 20}, false},                              // a tie keeps the first
        {{25, 80}, {20, 20}, true},                               // 60 more overlap is worth 6 of distance
        {{27, 80}, {20, 20}, false}, {{15, 0}, {20, 80}, false},  // nearer but barely lined up
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FrameGamepadScoreBeats(c.candidate, c.best), c.beats)
            << c.candidate.distance << "/" << c.candidate.overlap;
}

}  // namespace
