// Colour and scale ramps of the effects: keys over a particle's or bolt's
// age resampled into a table at a fixed rate, so that drawing costs one
// rounded multiply and a table read.
#pragma once

#include <cstdint>
#include <vector>

// Sample k of n is taken at age k / rate by a forward sweep over the keys
// (times ascending): before the first key it is the first key's value, past
// the last the last one's, in between the two keys around it interpolated.
template <class T, class Lerp>
std::vector<T> GrEffectSampleKeys(uint32_t count, const float* times, const T* values, uint32_t n, float rate,
                                  Lerp lerp) {
    std::vector<T> out(n);
    uint32_t key = 0;
    float prevTime = 0.0f;
    for (uint32_t k = 0; k < n; ++k) {
        float tau = rate > 0.0f ? float(k) / rate : 0.0f;
        while (key < count && times[key] < tau) {
            prevTime = times[key];
            ++key;
        }
        if (key == 0)
            out[k] = values[0];
        else if (key >= count)
            out[k] = values[count - 1];
        else {
            float t0 = prevTime, t1 = times[key];
            float f = t1 > t0 ? (tau - t0) / (t1 - t0) : 0.0f;
            out[k] = lerp(values[key - 1], values[key], f);
        }
    }
    return out;
}

// Per 8-bit channel, each result truncated.
uint32_t GrEffectLerpColor(uint32_t a, uint32_t b, float f);
