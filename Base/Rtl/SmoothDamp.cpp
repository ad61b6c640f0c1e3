// Critically damped springs (see SmoothDamp.h).
#include "Base/Rtl/SmoothDamp.h"

namespace {

// The decay factor of one step; a smooth time of 0 or less snaps at once.
float SmoothDampDecay(float smoothTime, float dt, float* omega) {
    // Written as a negated test so that a NaN smooth time also snaps.
    if (!(smoothTime > 0.0f)) {
        *omega = 0.0f;
        // A factor of 0 puts the value on the target and clears the velocity.
        return 0.0f;
    }
    *omega = 2.0f / smoothTime;
    float x = *omega * dt;
    // With smoothTime 0.5 and dt 0.25, omega is 4, x is 1 and the factor is 0.375, against 0.368
    // for e^-1.
    return 1.0f / (1.0f + x + 0.5f * x * x + 0.16666667f * x * x * x);
}

void SmoothDampComponent(float* value, float target, float* velocity, float omega, float k, float dt) {
    // d and t are taken before either output changes. With that factor, value 1, target 0 and
    // velocity 0 give d = 1 and t = 1, so the value becomes 0.75 and the velocity -1.5.
    float d = *value - target;
    float t = dt * (*velocity + omega * d);
    *value = target + k * (d + t);
    *velocity = k * (*velocity - omega * t);
}

}  // namespace

void SmoothDampStep(SmoothDamp* spring, float dt) {
    float omega;
    float k = SmoothDampDecay(spring->smoothTime, dt, &omega);
    SmoothDampComponent(&spring->value, spring->target, &spring->velocity, omega, k, dt);
}

void SmoothDamp2Step(SmoothDamp2* spring, float dt) {
    float omega;
    float k = SmoothDampDecay(spring->smoothTime, dt, &omega);
    // The components share one factor but move independently.
    for (unsigned i = 0; i < 2; ++i)
        SmoothDampComponent(&spring->value[i], spring->target[i], &spring->velocity[i], omega, k, dt);
}

void SmoothDamp3Step(SmoothDamp3* spring, float dt) {
    float omega;
    float k = SmoothDampDecay(spring->smoothTime, dt, &omega);
    for (unsigned i = 0; i < 3; ++i)
        SmoothDampComponent(&spring->value[i], spring->target[i], &spring->velocity[i], omega, k, dt);
}
