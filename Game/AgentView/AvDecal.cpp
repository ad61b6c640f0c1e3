// Ground decals (see AvDecal.h).
#include "Game/AgentView/AvDecal.h"

#include "Base/Rtl/Log.h"

#include <cmath>
#include <vector>

namespace {

// Ages adopted overlays through the timeline of their class and closes them at its end.
// AvDecalAdopt appends a decal to s_decals, and AvDecalUpdate passes each one to Step, which
// drives the overlay through the world's callbacks and clears a flag bit when that phase is over.
// A missing callback turns its call into nothing, while ages and flags still advance. The list
// owns the overlays until Step or AvDecalShutdown closes them.
struct DecalClass {
    float showTime, lifeTime;
    float scaleStart, scaleEnd;
    float fadeInStart, fadeInEnd;
    float fadeOutStart, fadeOutEnd;
    float scaleFrom, scaleTo;
    uint8_t alpha;
};

// Class 0 lasts three minutes at full opacity after a second's fade-in;
// class 1 half a minute at half opacity.
constexpr DecalClass kClasses[AV_DECAL_CLASSES] = {
    {0, 180, 0, 0, 0, 1, 160, 180, 1.0f, 1.0f, 255},
    {0, 30, 0, 0, 0, 0, 20, 30, 1.0f, 1.0f, 128},
};

struct Decal {
    // Indexes kClasses unchecked in Step; AvDecalAdopt keeps it below AV_DECAL_CLASSES.
    uint32_t decalClass;
    AvOverlay overlay;
    float age;
    uint32_t flags;
};
std::vector<Decal> s_decals;

// Rounds halves upward: class 0 at half fade gives 127.5 and so 128, class 1 gives 64.
uint8_t AlphaAt(const DecalClass& c, float u) {
    return uint8_t(std::lround(std::fmin(std::fmax(float(c.alpha) * u, 0.0f), 255.0f)));
}

void SetAlpha(AvOverlay overlay, uint8_t alpha) {
    if (AvGetWorld().overlaySetAlpha)
        AvGetWorld().overlaySetAlpha(overlay, alpha);
}

void SetScale(AvOverlay overlay, float scale) {
    if (AvGetWorld().overlaySetScale)
        AvGetWorld().overlaySetScale(overlay, scale);
}

void Show(AvOverlay overlay, bool on) {
    if (AvGetWorld().overlayShow)
        AvGetWorld().overlayShow(overlay, on);
}

void Close(AvOverlay overlay) {
    if (AvGetWorld().overlayClose)
        AvGetWorld().overlayClose(overlay);
}

// Steps one decal; false when it has gone.
bool Step(Decal* d, float dt) {
    const DecalClass& c = kClasses[d->decalClass];
    d->age += dt;
    const float a = d->age;
    if (d->flags & DECAL_FLAG_SCALE) {
        // The end is tested before the start, so a step that leaps over the whole window still
        // lands on the final value. It also keeps a window of no length, 0 to 0 in both classes,
        // from reaching the division below.
        if (a > c.scaleEnd) {
            SetScale(d->overlay, c.scaleTo);
            d->flags &= ~DECAL_FLAG_SCALE;
        } else if (a > c.scaleStart) {
            const float u = (a - c.scaleStart) / (c.scaleEnd - c.scaleStart);
            SetScale(d->overlay, c.scaleFrom + u * (c.scaleTo - c.scaleFrom));
        }
    }
    if (d->flags & DECAL_FLAG_FADE_IN) {
        if (a > c.fadeInEnd) {
            SetAlpha(d->overlay, c.alpha);
            d->flags &= ~DECAL_FLAG_FADE_IN;
        } else if (a > c.fadeInStart) {
            SetAlpha(d->overlay, AlphaAt(c, (a - c.fadeInStart) / (c.fadeInEnd - c.fadeInStart)));
        }
    }
    // Runs after the fade-in so that its alpha is the one that stays when a step reaches both:
    // class 1 stepped 25 s at once is set to 128, then to 64.
    if (d->flags & DECAL_FLAG_FADE_OUT) {
        if (a > c.fadeOutEnd) {
            Show(d->overlay, false);
            d->flags &= ~DECAL_FLAG_FADE_OUT;
        } else if (a > c.fadeOutStart) {
            SetAlpha(d->overlay, AlphaAt(c, 1 - (a - c.fadeOutStart) / (c.fadeOutEnd - c.fadeOutStart)));
        }
    }
    // Scale and alpha are already set for this age, so the decal first appears with the right
    // values.
    if ((d->flags & DECAL_FLAG_SHOW) && a > c.showTime) {
        Show(d->overlay, true);
        d->flags &= ~DECAL_FLAG_SHOW;
    }
    // In both classes the life ends with the fade-out, so the overlay is hidden and closed in the
    // same step.
    if (a > c.lifeTime) {
        Close(d->overlay);
        return false;
    }
    return true;
}

}  // namespace

// The overlay belongs to the decals from this call on, even when refused, so the caller must not
// close it. An adopted one is left untouched until the first update.
bool AvDecalAdopt(uint32_t decalClass, AvOverlay overlay, uint32_t flags) {
    if (decalClass >= AV_DECAL_CLASSES) {
        LogWrite(LOG_ERROR, "AgentView: decal class %u does not exist", decalClass);
        Close(overlay);
        return false;
    }
    s_decals.push_back({decalClass, overlay, 0, flags & DECAL_FLAGS_ALL});
    return true;
}

void AvDecalUpdate(float dt) {
    // A removed decal's place takes the last one, which is stepped next in
    // the same pass: every decal is stepped once.
    for (size_t i = 0; i < s_decals.size();) {
        if (Step(&s_decals[i], dt)) {
            ++i;
        } else {
            // For the last entry this is a plain self-assignment before the pop.
            s_decals[i] = s_decals.back();
            s_decals.pop_back();
        }
    }
}

uint32_t AvDecalCount() {
    return uint32_t(s_decals.size());
}

float AvDecalAge(AvOverlay overlay) {
    for (const Decal& d : s_decals)
        if (d.overlay == overlay)
            return d.age;
    return -1;
}

void AvDecalShutdown() {
    for (const Decal& d : s_decals)
        Close(d.overlay);
    s_decals.clear();
}
