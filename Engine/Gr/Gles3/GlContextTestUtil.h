// Test fixture of the OpenGL ES device over the fake renderer (kept apart
// from GlTestUtil.h, which the draw benchmark uses without a test
// framework).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Engine/Gr/Gles3/GlDdi.h"

// A headless device over the fake renderer, whose windowed mode is 640 x
// 480: Create makes the context (with every pending change applied) and the
// fixture destroys it after the test.
class GlFakeContextTest : public ::testing::Test {
protected:
    explicit GlFakeContextTest(uint32_t contextId) : m_contextId(contextId) {}
    void SetUp() override;
    void TearDown() override;
    IGles3::GlContext* Create();

    const uint32_t m_contextId;
    bool m_created = false;
};
