// The page turning of a bound book, without frames: which page lies flat,
// which is being turned to, where the fold between them is and how it moves.
// The fold is a critically damped spring stepped once a frame; page jumps
// turn the last three pages, the mouse grabs a corner or a half of the book
// and drags the fold, and a release decides whether the turn completes or
// falls back. The book control steps it, reads its state for the two sheets
// and plays the sounds it queues. Coordinates are the book's own (512 x 450,
// y grows upward). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr float BK_BOOK_WIDTH = 512, BK_BOOK_HEIGHT = 450;
constexpr uint32_t BK_BOOK_SOUND_TURN = 332789;       // one page, or a quick mouse turn
constexpr uint32_t BK_BOOK_SOUND_SLOW_TURN = 332785;  // a mouse turn held a second or more
constexpr uint32_t BK_BOOK_SOUND_JUMP = 332791;       // a jump of three pages or more

enum : uint32_t {
    BK_BOOK_BACKWARD = 0,
    BK_BOOK_FORWARD = 1,
    BK_BOOK_NO_TURN = 2,
};

// Hit regions, first match wins: 0 to 3 the corners (bottom left, bottom
// right, top left, top right), 4 the left half, 5 the right half. Odd
// regions turn forward, even ones backward.
constexpr uint32_t BK_BOOK_REGION_NONE = 6;
uint32_t BkBookHitRegion(float x, float y);

class BkBookTurn {
public:
    // A book of pageCount pages (page 0 is the table of contents) opened
    // flat at page 0.
    void Reset(uint32_t pageCount);
    // A new page count for the same book (its pages were reloaded); a page
    // shown or aimed at past the new count falls back to the last page.
    void SetPageCount(uint32_t pageCount);

    // Turns to a page (immediate: lies it flat at once). A page at or past
    // the count changes nothing and logs.
    void GoTo(uint32_t page, bool immediate);
    // One frame of dt seconds.
    void Tick(float dt);

    // Button 0 pressed, the pointer moved with it held, and released;
    // ms is the wrapping millisecond tick.
    void Press(float x, float y, uint32_t ms);
    void Move(float x);
    void Release(float x, float y, uint32_t ms);

    // The sounds to play since the last call, in order.
    std::vector<uint32_t> TakeSounds();

    uint32_t PageCount() const { return m_pageCount; }
    uint32_t FrontPage() const { return m_pageFront; }
    uint32_t TargetPage() const { return m_pageTarget; }
    int32_t BackPage() const { return m_pageBack; }
    uint32_t Direction() const { return m_direction; }
    uint32_t GrabRegion() const { return m_grabRegion; }
    float Position() const { return m_position; }
    float Target() const { return m_target; }
    float SmoothTime() const { return m_smoothTime; }
    bool PerPageSound() const { return m_perPageSound; }

private:
    void StartTurn(bool forward, bool turnRunning);

    float m_smoothTime = 0.15f;
    float m_position = 0, m_target = 0, m_velocity = 0;
    bool m_perPageSound = false;
    uint32_t m_direction = BK_BOOK_NO_TURN;
    uint32_t m_grabRegion = BK_BOOK_REGION_NONE;
    uint32_t m_grabMs = 0;
    int32_t m_pageBack = -1;
    uint32_t m_pageCount = 0, m_pageFront = 0, m_pageTarget = 0;
    std::vector<uint32_t> m_sounds;
};
