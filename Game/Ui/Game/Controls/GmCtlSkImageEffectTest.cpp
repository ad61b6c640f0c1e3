// The flash burst's part transforms beside GLM's products.
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Builds each burst part's matrix with GLM as translate, then rotate, then scale, and compares all
// 16 elements with GmCtlSkCapturePartTransform. The unequal sides, 56 by 40, would expose a mix-up
// of width and height.
TEST(GmCtlSkCapture, PartTransformsMatchGlm) {
    const float w = 56, h = 40, t = 1.0f;
    const float u = t / 3;
    const float pi = 3.1415927f;
    const float scales[3] = {1 - u * 0.25f, 1 - u * 0.25f, ((1 - u) * 0.5f + 0.5f) * 1.5f};
    const float angles[3] = {u * pi, -(u * pi * 3 / 5), u * pi * 0.5f};
    for (unsigned part = 0; part < 3; ++part) {
        // With t = 1, u is 1/3 and the base size is 48 * 0.8 = 38.4, so part 0 scales by 35.2 and
        // part 2 by 48.
        const float k = (w + h) * 0.5f * 0.8f * scales[part];
        glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(w * 0.5f, h * 0.5f, 0));
        expected = glm::rotate(expected, angles[part], glm::vec3(0, 0, -1));
        expected = glm::scale(expected, glm::vec3(k));
        float ours[16];
        GmCtlSkCapturePartTransform(part, t, w, h, ours);
        const float* theirs = glm::value_ptr(expected);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-5f * std::max(1.0f, std::fabs(theirs[i]))) << part << " " << i;
    }
}

}  // namespace
