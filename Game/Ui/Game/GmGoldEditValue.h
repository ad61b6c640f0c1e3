// The gold edit's number: a value kept between a minimum and a maximum,
// entered as platinum and gold in two boxes with spinners, its maximum
// optionally following the gold the player can carry, deposit or withdraw.
// The gold edit control holds one and shows what it says.
#pragma once

#include <cstdint>

// Limit styles of the gold edit: what its maximum follows.
enum : uint32_t {
    GOLD_EDIT_LIMIT_DEPOSIT = 0x1000,
    GOLD_EDIT_LIMIT_WITHDRAW = 0x2000,
    GOLD_EDIT_LIMIT_CARRIED = 0x4000,
};
// The maximum a limit style gives; false without one.
bool GmGoldEditLimit(uint32_t style, uint32_t carried, uint32_t storage, uint32_t* maximum);

// The two boxes: platinum (up to 4 digits) and gold (up to 3).
enum GmGoldEditBox : uint32_t { GOLD_EDIT_BOX_GOLD = 0, GOLD_EDIT_BOX_PLATINUM = 1 };

struct GmGoldEditValue {
    uint32_t value = 0;
    uint32_t maximum = 0;
    uint32_t minimum = 0;

    // The parent's requests; none tells the parent anything.
    void Set(uint32_t v);         // kept within the limits
    void Fill();                  // the maximum (or the minimum above it)
    void SetMaximum(uint32_t m);  // the value follows
    void SetMinimum(uint32_t m);

    // A box's text as typed. The other box's part stays. A number outside
    // the limits (or not a number) is dropped: false, and the boxes are to
    // show the old value again.
    bool Typed(GmGoldEditBox box, const char16_t text[]);
    // A spinner's step (+-1 or +-1000): up stops at the maximum, a step
    // below zero does nothing.
    void Spin(int32_t step);

    // The maximum a limit style computed after a gold change. Returns false
    // when it did not change; else the value follows, and *belowMinimum
    // tells the parent that nothing can be entered.
    bool FollowLimit(uint32_t newMaximum, bool* belowMinimum);

private:
    uint32_t Clamp(uint64_t v) const;
};
