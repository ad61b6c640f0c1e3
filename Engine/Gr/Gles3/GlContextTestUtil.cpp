// Test fixture of the OpenGL ES device (see GlContextTestUtil.h).
#include "Engine/Gr/Gles3/GlContextTestUtil.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"

void GlFakeContextTest::SetUp() {
    GlFakeReset();
    GlDdiSetHeadless(true);
    GlFake().metrics[2][GR_METRIC_WIDTH] = 640;
    GlFake().metrics[2][GR_METRIC_HEIGHT] = 480;
    // One bit per metric marks it as set, so both sizes need theirs.
    GlFake().metricSet[2] = 1u << GR_METRIC_WIDTH | 1u << GR_METRIC_HEIGHT;
}

void GlFakeContextTest::TearDown() {
    // A test that never called Create has no context to destroy.
    if (m_created)
        GlStream().Destroy().Run(m_contextId);
    m_created = false;
}

IGles3::GlContext* GlFakeContextTest::Create() {
    EXPECT_EQ(GlStream().Create().Update(GR_PENDING_ALL).Run(m_contextId), DDI_RESULT_OK);
    // Set even when the expectation above failed, since EXPECT does not return, so TearDown still
    // sends the destroy.
    m_created = true;
    IGles3::GlContext* context = GlDdiGetContext(m_contextId);
    EXPECT_TRUE(context);
    return context;
}
