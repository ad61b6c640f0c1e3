/*
 * Tests the model view's state functions directly, with frame 0 and so without a frame's messages
 * or projection. One test follows the count of live lights through setting, refusing and replacing
 * a light, and checks that rendering refuses until a model is there as well. The other draws two
 * views in turn and compares the device's fog before and after. Both use the two views of the
 * fixture, which closes them.
 */
#include "Game/Ui/PreGame/Ctl3dModel.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

class Ctl3dModelTest : public MdlInstTest {
protected:
    // The views release their lights and models while the base fixture is still up, hence before
    // its own TearDown.
    void TearDown() override {
        Ctl3dModelViewClose(&m_a);
        Ctl3dModelViewClose(&m_b);
        MdlInstTest::TearDown();
    }
    // The record lists the B half first, so b comes before a here.
    static Ctl3dModelLightRec Light(float a, float b) {
        return {{139, 85, 43}, b, {0.0f, 1.0f, 0.0f}, {87, 146, 183}, a};
    }
    Ctl3dModelView m_a, m_b;
};

bool SameFog(const GrFog& x, const GrFog& y) {
    return x.color == y.color && x.start == y.start && x.end == y.end && x.hazeStart == y.hazeStart &&
           x.hazeEnd == y.hazeEnd;
}

}  // namespace

TEST_F(Ctl3dModelTest, NothingIsDrawnUntilBothModelAndLightExist) {
    EXPECT_FALSE(Ctl3dModelViewRender(&m_a, m_device, 0.016f, 0));
    // Counts are compared with this start value, so lights alive elsewhere do not matter.
    uint32_t lights = GrLightLiveCount();
    Ctl3dModelViewSetLight(&m_a, Light(0.0f, 0.0f));  // both values 0: no light
    EXPECT_EQ(GrLightLiveCount(), lights);
    Ctl3dModelViewSetLight(&m_a, Light(0.55f, 0.5f));
    EXPECT_EQ(GrLightLiveCount(), lights + 1);
    EXPECT_FALSE(Ctl3dModelViewRender(&m_a, m_device, 0.016f, 0));
    EXPECT_FALSE(Ctl3dModelViewSetModel(&m_a, nullptr));
    EXPECT_FALSE(Ctl3dModelViewRender(&m_a, m_device, 0.016f, 0));
    Ctl3dModelViewSetLight(&m_a, Light(0.6f, 0.0f));  // replaced, not added
    EXPECT_EQ(GrLightLiveCount(), lights + 1);
}

TEST_F(Ctl3dModelTest, TwoViewsLeaveTheScenesFogAsItWas) {
    const std::u16string path = Store("inst_arm");
    for (Ctl3dModelView* view : {&m_a, &m_b}) {
        Ctl3dModelViewSetLight(view, Light(0.55f, 0.5f));
        ASSERT_TRUE(Ctl3dModelViewSetModel(view, path.c_str()));
    }
    m_a.eye = {0, -200, -50};
    m_b.eye = {100, 0, -80};
    // The pre-game backdrop's fog and haze.
    GrDevSetFog(m_device, 0xFF111523, 1190.0f, 13503.0f);
    GrDevSetHaze(m_device, 4999.0f, 5000.0f);
    const GrFog before = GrDevGetFog(m_device);
    EXPECT_TRUE(Ctl3dModelViewRender(&m_a, m_device, 0.016f, 0));
    EXPECT_FALSE(m_a.rendered.empty());
    EXPECT_TRUE(Ctl3dModelViewRender(&m_b, m_device, 0.016f, 0));
    EXPECT_TRUE(SameFog(GrDevGetFog(m_device), before));
    // Setting the same file again makes a new instance and draws as before.
    ASSERT_TRUE(Ctl3dModelViewSetModel(&m_a, path.c_str()));
    EXPECT_TRUE(Ctl3dModelViewRender(&m_a, m_device, 0.016f, 0));
    EXPECT_TRUE(SameFog(GrDevGetFog(m_device), before));
}
