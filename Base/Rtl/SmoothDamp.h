// Critically damped springs: a value that glides towards a target without
// overshoot, in a time set by the smooth time. The post-processing overrides
// and other fades step them once a frame.
#pragma once

struct SmoothDamp {
    float smoothTime;
    float value;
    float target;
    float velocity;
};
struct SmoothDamp2 {
    float smoothTime;
    float value[2];
    float target[2];
    float velocity[2];
};
struct SmoothDamp3 {
    float smoothTime;
    float value[3];
    float target[3];
    float velocity[3];
};

// Advances the spring by dt seconds. The exact decay e^(-x) is replaced by
// its third-order rational estimate, which stays stable for any step.
void SmoothDampStep(SmoothDamp* spring, float dt);
void SmoothDamp2Step(SmoothDamp2* spring, float dt);
void SmoothDamp3Step(SmoothDamp3* spring, float dt);
