// Fill animation and blinking, duration bar values, recharge runs and the
// requirement marks' images.
#include "Game/Ui/Game/Controls/GmCtlSkEffectRules.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps small plain records without touching a frame, and the functions that return bool tell the
// caller whether something must be redrawn, reported or passed on. For the fill, the setters and
// the tick share one record, and the layout only reads it. For the recharge, a start arms the
// clock, advancing runs it, and whoever draws it stores the elapsed time in drawn for the next
// comparison. Many tests are written negated, as !(x > 0), so that NaN falls into the branch for
// bad input.
constexpr float FRAME_SECONDS = 1.0f / 16;
constexpr float BLINK_START = 4.0f;
constexpr float BLINK_SLOWEST = 1.0f / 3;
constexpr float BLINK_FASTEST = 1.0f / 16;

}  // namespace

bool GmCtlSkFillTick(GmCtlSkFill* f, float dt) {
    bool redraw = false;
    if (!(dt > 0))
        dt = 0;
    f->animClock += dt;
    // The clock restarts at 0 instead of keeping the remainder, so one tick moves on by at most
    // one image, however long it was.
    if (f->animClock >= FRAME_SECONDS) {
        f->image = (f->image + 1) & 15;
        f->animClock = 0;
        redraw = true;
    }
    // The default timer is infinite: it stays infinite after the subtraction and above the
    // threshold of 0, so it never blinks. Once run out, the block is skipped and the fill stays
    // blank.
    if (f->timer > 0) {
        f->timer -= dt;
        if (f->timer <= 0) {
            f->blank = true;
            redraw = true;
        } else if (f->timer <= f->threshold) {
            f->blank = !f->blank;
            // An eighth of the time left, within limits: at 4 s, 0.5 is cut to 1/3, so the next
            // toggle is due at about 3.67 s; at 1 s the step is 0.125.
            const float step = std::clamp(f->timer * 0.125f, BLINK_FASTEST, BLINK_SLOWEST);
            f->threshold = std::max(f->timer - step, 0.0f);
            redraw = true;
        }
    }
    return redraw;
}

bool GmCtlSkFillSetFraction(GmCtlSkFill* f, float fraction) {
    // The fraction comes from the server's adrenaline values.
    if (!(fraction >= 0))
        fraction = 0;
    fraction = std::min(fraction, 1.0f);
    if (fraction == f->fraction)
        return false;
    f->fraction = fraction;
    return true;
}

void GmCtlSkFillSetTimer(GmCtlSkFill* f, float seconds) {
    f->timer = seconds > 0 ? seconds : 0;
    // A timer of 10 waits until 4 s are left; one of 0.5 starts blinking on its first tick.
    f->threshold = std::min(f->timer, BLINK_START);
    f->blank = false;
}

GmCtlSkFillQuads GmCtlSkFillLayout(const GmCtlSkFill& f, float y0, float y1) {
    // Blanking draws as if empty but leaves the stored fraction alone, so the next toggle brings
    // it back.
    const float fraction = f.blank ? 0 : f.fraction;
    return {y0 + (y1 - y0) * fraction, fraction};
}

GmCtlSkDurationBar GmCtlSkDurationSet(float remaining, float total, uint32_t oldValue) {
    GmCtlSkDurationBar bar{};
    const float max = float(GM_CTL_SK_DURATION_MAX);
    // Tested before the total, which does not matter here; the rate stays 0, so the full bar
    // stands still.
    if (std::isinf(remaining) && remaining > 0) {
        bar.value = GM_CTL_SK_DURATION_MAX;
    } else if (!(total > 0) || std::isinf(total) || !(remaining > 0)) {
        // No total (or one that is no number) shows an empty bar.
        bar.value = 0;
    } else {
        // 5 of 10 s gives 5000 and a rate of -1000 per second; 50 of 10 is held at 10000.
        bar.value = uint32_t(std::floor(std::min(remaining / total, 1.0f) * max));
        bar.rate = -max / total;
    }
    bar.flash = bar.value > oldValue;
    return bar;
}

void GmCtlSkRechargeStart(GmCtlSkRecharge* c, float remaining, float total) {
    if (std::isinf(total) && total > 0) {
        // A skill that never recharges: the sweep stands full and never
        // runs out (a total of 0 would read as ready).
        c->total = 1;
        c->elapsed = 0;
        c->running = false;
        return;
    }
    c->total = total > 0 ? total : 0;
    // 10 of 30 s left starts at 20; equal values give exactly 0 without the subtraction.
    c->elapsed = remaining == total ? 0 : GmClockElapsedFromRemaining(remaining, c->total);
    c->running = true;
}

bool GmCtlSkRechargeAdvance(GmCtlSkRecharge* c, float dt) {
    if (!c->running)
        return false;
    if (dt > 0)
        c->elapsed = std::min(c->elapsed + dt, c->total);
    // Also checked when dt is 0, so a total of 0 reports at once; clearing running below keeps it
    // to one report.
    if (c->elapsed < c->total)
        return false;
    c->running = false;
    return true;
}

bool GmCtlSkMarksSet(GmCtlSkMarkRecord* stored, const GmCtlSkMarkRecord& next) {
    // 9 may be stored but has no image: GmCtlSkMarksWeaponImage takes 0 to 8.
    ASSERTMSG(next.weapon <= 9, "msg.requiredWeaponType <= SKILL_STIPULATIONS_WEAPON_TYPES");
    if (stored->provided == next.provided && stored->required == next.required && stored->weapon == next.weapon &&
        stored->failed == next.failed)
        return false;
    *stored = next;
    return true;
}

uint32_t GmCtlSkMarksProvidedImage(uint32_t p) {
    const uint32_t images[6] = {3, 0, 1, 2, 4, 5};
    ASSERTMSG(p < 6, "providedComboLink");
    return images[p];
}

uint32_t GmCtlSkMarksRequiredImage(uint32_t q) {
    const uint32_t images[5] = {3, 0, 1, 2, 4};
    ASSERTMSG(q < 5, "requiredComboLink");
    return images[q];
}

uint32_t GmCtlSkMarksWeaponImage(uint32_t w) {
    const uint32_t images[9] = {3, 0, 4, 2, 5, 7, 8, 6, 1};
    ASSERTMSG(w < 9, "requiredWeaponType");
    return images[w];
}

bool GmCtlSkRechargeMoved(const GmCtlSkRecharge& clock, float radiusPixels) {
    if (clock.drawn < 0 || !(clock.total > 0))
        return true;
    constexpr float TURN = 6.2831853f;
    // The arc the hand has covered: 1 s of 30 at a radius of 40 is about 8.4 pixels.
    const float moved = std::fabs(clock.elapsed - clock.drawn) / clock.total * TURN * radiusPixels;
    return !(moved < 0.5f);
}
