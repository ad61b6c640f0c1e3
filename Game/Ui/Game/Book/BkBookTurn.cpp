// The page turning of a bound book (see BkBookTurn.h).
#include "Game/Ui/Game/Book/BkBookTurn.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalf = BK_BOOK_WIDTH / 2;
// Time constants handed to the spring, smaller being quicker: a dragged fold follows at 0.15, page
// jumps run at 0.1.
constexpr float kMouseSmoothTime = 0.15f, kJumpSmoothTime = 0.1f;
constexpr float kSnapDistance = 1;
// A turn dragged from a half completes once the pointer is past these.
constexpr float kForwardDoneX = 332.8f, kBackwardDoneX = 179.2f;
constexpr uint32_t kJumpTurns = 3;
constexpr int32_t kQuickTurnMs = 1000;

// Half-open box: x1 and y1 lie outside, so neighbouring regions never share a point.
struct Region {
    float x0, y0, x1, y1;
};
// The index carries meaning: corners come before the halves that overlap them, and odd entries lie
// on the right, which Forward() relies on.
constexpr Region kRegions[BK_BOOK_REGION_NONE] = {
    {0, 0, 64, 64},     {448, 0, 512, 64},    {0, 386, 64, 450},
    {448, 386, 512, 450}, {0, 0, 256, 450}, {256, 0, 512, 450},
};

// NaN is caught first because std::clamp would pass it through, and a NaN target never equals the
// position, so the fold could never come to rest.
float ClampX(float x) {
    return std::isnan(x) ? kHalf : std::clamp(x, 0.0f, BK_BOOK_WIDTH);
}

bool Forward(uint32_t region) {
    return region & 1;
}

}  // namespace

// A NaN coordinate fails every comparison and ends as BK_BOOK_REGION_NONE.
uint32_t BkBookHitRegion(float x, float y) {
    for (uint32_t i = 0; i < BK_BOOK_REGION_NONE; ++i) {
        const Region& r = kRegions[i];
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return i;
    }
    return BK_BOOK_REGION_NONE;
}

void BkBookTurn::Reset(uint32_t pageCount) {
    *this = BkBookTurn();
    // Must be set before GoTo(), which refuses any page at or past the count.
    m_pageCount = pageCount;
    if (pageCount)
        GoTo(0, true);
}

void BkBookTurn::SetPageCount(uint32_t pageCount) {
    m_pageCount = pageCount;
    if (!pageCount) {
        Reset(0);
        return;
    }
    // The reloaded book may have fewer pages than the one shown: lie the
    // last page flat rather than show or turn to a page that is gone.
    const bool gone = m_pageFront >= pageCount || m_pageTarget >= pageCount ||
                      (m_pageBack >= 0 && uint32_t(m_pageBack) >= pageCount);
    // m_pageBack matters during a drag, when m_pageTarget still equals m_pageFront and only
    // m_pageBack names the page being uncovered.
    if (gone) {
        LogWrite(LOG_ERROR, "Book: %u pages now, page %u shown; the last page is shown", pageCount, m_pageFront);
        GoTo(std::min(m_pageFront, pageCount - 1), true);
    }
}

void BkBookTurn::StartTurn(bool forward, bool turnRunning) {
    m_direction = forward ? BK_BOOK_FORWARD : BK_BOOK_BACKWARD;
    m_target = forward ? 0 : BK_BOOK_WIDTH;
    // The fold runs from BK_BOOK_WIDTH to 0 going forward and the other way going backward. A turn
    // already moving keeps its position, so the fold does not jump.
    if (!turnRunning)
        m_position = forward ? BK_BOOK_WIDTH : 0;
    m_pageBack = int32_t(m_pageFront) + (forward ? 1 : -1);
}

void BkBookTurn::GoTo(uint32_t page, bool immediate) {
    if (page >= m_pageCount) {
        LogWrite(LOG_ERROR, "Book: page %u of %u pages cannot be shown", page, m_pageCount);
        return;
    }
    // Read before StartTurn() overwrites m_target.
    const bool turnRunning = m_position != m_target;
    m_pageTarget = page;
    m_grabRegion = BK_BOOK_REGION_NONE;
    m_smoothTime = kJumpSmoothTime;
    if (immediate) {
        m_position = m_target = 0;
        m_velocity = 0;
        m_perPageSound = false;
        m_pageFront = page;
        m_pageBack = -1;
        m_direction = BK_BOOK_NO_TURN;
        return;
    }
    if (page == m_pageFront) {
        // Back to the page that lies flat: a turn under way falls back.
        if (m_pageBack >= 0)
            m_target = m_direction == BK_BOOK_FORWARD ? BK_BOOK_WIDTH : 0;
        return;
    }
    const bool forward = page > m_pageFront;
    StartTurn(forward, turnRunning);
    const uint32_t distance = forward ? page - m_pageFront : m_pageFront - page;
    m_perPageSound = distance < kJumpTurns;
    m_sounds.push_back(m_perPageSound ? BK_BOOK_SOUND_TURN : BK_BOOK_SOUND_JUMP);
    // From page 1 to 12 the distance is 11, so the front becomes 9 and pages 10, 11 and 12 are
    // turned. A distance of exactly 3 skips nothing but still has the jump sound.
    if (distance > kJumpTurns) {
        // Only the last pages are turned; the ones before are skipped.
        m_pageFront = forward ? page - kJumpTurns : page + kJumpTurns;
        // StartTurn() derived this from the old front page, so it is worked out again.
        m_pageBack = int32_t(m_pageFront) + (forward ? 1 : -1);
    }
}

void BkBookTurn::Tick(float dt) {
    if (!m_pageCount)
        return;
    if (m_position != m_target) {
        SmoothDamp spring = {m_smoothTime, m_position, m_target, m_velocity};
        SmoothDampStep(&spring, dt);
        m_position = spring.value;
        m_velocity = spring.velocity;
        // The spring only approaches its target, while the rest of the class tests for exact
        // equality to know the fold has landed; the snap makes that happen.
        if (std::fabs(m_position - m_target) < kSnapDistance || !std::isfinite(m_position))
            m_position = m_target;
    }
    // A turn that fell back also stops here: its target page is still the front page.
    if (m_pageTarget == m_pageFront || m_grabRegion != BK_BOOK_REGION_NONE || m_position != m_target)
        return;
    const bool forward = m_pageTarget > m_pageFront;
    m_pageFront = forward ? m_pageFront + 1 : m_pageFront - 1;
    if (m_pageFront == m_pageTarget) {
        m_pageBack = -1;
        return;
    }
    // The fold has just landed on the far side, so the next page starts again from the near side.
    StartTurn(forward, false);
    if (m_perPageSound)
        m_sounds.push_back(BK_BOOK_SOUND_TURN);
}

void BkBookTurn::Press(float x, float y, uint32_t ms) {
    // Only pending pages block a press; a turn that is falling back can be grabbed again.
    if (m_pageTarget != m_pageFront)
        return;
    const uint32_t region = BkBookHitRegion(x, y);
    if (region == BK_BOOK_REGION_NONE)
        return;
    const bool forward = Forward(region);
    // Adding to the front page instead of subtracting from the count also refuses an empty book
    // without wrapping below zero.
    if (forward ? m_pageFront + 1 >= m_pageCount : m_pageFront == 0)
        return;
    StartTurn(forward, false);
    m_smoothTime = kMouseSmoothTime;
    // Has to follow StartTurn(), which aims the fold at the far side.
    m_target = ClampX(x);
    m_grabRegion = region;
    m_grabMs = ms;
}

void BkBookTurn::Move(float x) {
    if (m_grabRegion != BK_BOOK_REGION_NONE)
        m_target = ClampX(x);
}

void BkBookTurn::Release(float x, float y, uint32_t ms) {
    if (m_grabRegion == BK_BOOK_REGION_NONE)
        return;
    uint32_t region = BkBookHitRegion(x, y);
    // Off the book the release counts as a half, so it never matches a grabbed corner and the
    // distance decides.
    if (region == BK_BOOK_REGION_NONE)
        region = x < kHalf ? 4 : 5;
    const bool forward = m_direction == BK_BOOK_FORWARD;
    const bool fromHalf = m_grabRegion == 4 || m_grabRegion == 5;
    // A click inside one corner always completes; a drag only when it went
    // far enough.
    const bool complete =
        (fromHalf || region != m_grabRegion) ? (forward ? x < kForwardDoneX : x > kBackwardDoneX) : true;
    if (complete) {
        // Needs no range check, since Press() refused turns past either end.
        m_pageTarget = forward ? m_pageFront + 1 : m_pageFront - 1;
        m_target = forward ? 0 : BK_BOOK_WIDTH;
        // The unsigned subtraction comes before the cast, so the held time is right even if the
        // tick wrapped in between.
        m_sounds.push_back(int32_t(ms - m_grabMs) < kQuickTurnMs ? BK_BOOK_SOUND_TURN : BK_BOOK_SOUND_SLOW_TURN);
    } else {
        m_pageTarget = m_pageFront;
        m_target = forward ? BK_BOOK_WIDTH : 0;
    }
    m_grabRegion = BK_BOOK_REGION_NONE;
}

std::vector<uint32_t> BkBookTurn::TakeSounds() {
    std::vector<uint32_t> sounds;
    sounds.swap(m_sounds);
    return sounds;
}
