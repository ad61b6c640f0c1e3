#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvShadowTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// The quality comes from the preferences file: anything past 4 is 4.
TEST(AvShadowQuality, APreferencePastFourIsFour) {
    struct Case {
        uint32_t set, got;
    };
    const Case kCases[] = {{0, 0}, {2, 2}, {4, 4}, {5, 4}, {255, 4}, {0xffffffffu, 4}};
    for (const Case& c : kCases) {
        AvShadowSetQuality(c.set);
        EXPECT_EQ(AvShadowGetQuality(), c.got) << c.set;
        uint32_t pref = 99;
        ASSERT_TRUE(AvPrefSet(AV_PREF_SHADOW_QUALITY, c.set));
        ASSERT_TRUE(AvPrefGet(AV_PREF_SHADOW_QUALITY, &pref));
        EXPECT_EQ(pref, c.got) << c.set;
    }
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
}

TEST(AvShadowFade, FallsFrom1000ToTheShadowDistance) {
    struct Case {
        uint32_t quality;
        float distance, fade;
    };
    const Case kCases[] = {{3, 0, 1},           {3, 1000, 1},        {3, 1250, 0.5f},
                           {3, 1500, 0},        {3, 2400, 0},        {0, 1250, 0.5f},
                           {4, 1500, 2.0f / 3}, {4, 2000, 1.0f / 3}, {4, 2500, 0}};
    for (const Case& c : kCases) {
        AvShadowSetQuality(c.quality);
        EXPECT_NEAR(AvShadowFade(c.distance), c.fade, 1e-5) << c.quality << " " << c.distance;
    }
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
}

TEST(AvShadowColor, DarknessNeverPastThreeQuarters) {
    struct Case {
        AvShadowLight light;
        float fade;
        uint32_t color;
    };
    AvShadowLight black;
    black.r = black.g = black.b = 0;
    AvShadowLight offset;  // white light, but an offset past the cap
    offset.shadowOffset = 2.0f;
    AvShadowLight tinted = black;
    tinted.shadowR = 0;
    tinted.shadowB = 128;
    const Case kCases[] = {
        {AvShadowLight{}, 1, 0xffffffff},  // bright light: no darkening
        {black, 1, 0xff404040},            // 255 - 255 x 0.75 = 63.75
        {offset, 1, 0xff404040},          {black, 0.5f, 0xff202020},
        {tinted, 1, 0xffff409f},  // 255 - 0, 255 - 191.25, 255 - 96
        {AvShadowLight{}, 0, 0xff000000},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AvShadowColor(c.light, c.fade), c.color) << std::hex << c.color;
}

class AvShadowCharTest : public AvCharTest {
protected:
    void SetUp() override {
        AvCharTest::SetUp();
        AvShadowSetEnabled(true);
        AvShadowSetQuality(3);
    }
    void TearDown() override {
        AvShadowSetEnabled(false);
        AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
        AvCharTest::TearDown();
    }
    const AvFakeOverlay* ShadowOverlay(const AvChar* view) const {
        const AvShadow* shadow = view->Shadow();
        return shadow && AvShadowGetOverlay(shadow) ? &world.overlays[AvShadowGetOverlay(shadow) - 1]
                                                    : nullptr;
    }
};

// The character view hands the shadow its distance from the camera: the
// shadow fades from 1000 on and is gone at the shadow distance.
TEST_F(AvShadowCharTest, TheViewFadesItsShadowByItsCameraDistance) {
    struct Case {
        float distance;
        bool shadow;
        uint32_t color;
    };
    const Case kCases[] = {
        {600, true, 0xffffffff}, {1200, true, 0xff999999}, {1400, true, 0xff333333}, {1600, false, 0}};
    AvChar* view = Add(41, kAvTestPlayerClass, 7);
    ASSERT_NE(view, nullptr);
    for (const Case& c : kCases) {
        AvSetCamera({-c.distance, 0, 0}, {0, 0, 0});
        Frame();
        Frame();
        const AvFakeOverlay* overlay = ShadowOverlay(view);
        ASSERT_EQ(overlay != nullptr, c.shadow) << c.distance;
        if (!overlay)
            continue;
        EXPECT_EQ(overlay->art, AV_OVERLAY_ART_SHADOW);
        EXPECT_EQ(overlay->color, c.color) << c.distance;
        EXPECT_TRUE(overlay->shown);
        EXPECT_FLOAT_EQ(overlay->point.x, view->Pos().x);
    }
    EXPECT_EQ(world.OpenOverlays(), 0u);  // the far view's shadow went
}

TEST_F(AvShadowCharTest, AShadowFadesOutByItsRateAndShadowsOffMakeNone) {
    AvChar* view = Add(41, kAvTestPlayerClass, 7);
    AvSetCamera({-500, 0, 0}, {0, 0, 0});
    Frame();
    Frame();
    ASSERT_NE(view->Shadow(), nullptr);
    AvShadowSetFadeRate(view->Shadow(), 1.0f);
    Frame(0.5f);
    EXPECT_EQ(ShadowOverlay(view)->color, 0xff808080);
    Frame(0.6f);
    EXPECT_EQ(ShadowOverlay(view)->color, 0xff000000);
    EXPECT_FALSE(ShadowOverlay(view)->shown);
    AvShadowSetEnabled(false);
    AvDestroyView(41);
    EXPECT_EQ(world.OpenOverlays(), 0u);
    AvChar* other = Add(42, kAvTestPlayerClass, 8);
    Frame();
    Frame();
    EXPECT_EQ(other->Shadow(), nullptr);
}

// The device renders into textures: the quality's silhouette textures are
// made at the start, and the shadows nearest the focus draw into them.
class AvShadowSilhouetteTest : public AvShadowCharTest {
protected:
    void SetUp() override {
        AvShadowCharTest::SetUp();
        GrDevSetMode(m_device, GR_MODE_HIDDEN);
        GrDevSetModeMetric(m_device, GR_MODE_HIDDEN, GR_METRIC_CAPS, AV_SHADOW_RENDER_TARGET_CAPS);
        AvShadowInit();
        AvSetCamera({-300, 0, -100}, {0, 0, -40});
    }
    // Twelve characters in a row along x from the focus point at the origin.
    std::vector<AvChar*> AddRow(uint32_t count) {
        std::vector<AvChar*> views;
        for (uint32_t i = 0; i < count; ++i) {
            views.push_back(Add(41 + i, kAvTestPlayerClass, 7 + i));
            world.agents[41 + i].point = {float(i) * 30, 0, 0, 0};
        }
        return views;
    }
    // The render targets the frame's lines drew into (by device id).
    static std::set<std::string> TargetsDrawn(const std::vector<std::string>& lines) {
        std::set<std::string> targets;
        for (const std::string& l : lines)
            if (l.rfind("SET_RENDER_TARGET color=", 0) == 0 && l.rfind("SET_RENDER_TARGET color=-1", 0) != 0)
                targets.insert(l.substr(0, l.find(' ', 24)));
        return targets;
    }
};

TEST_F(AvShadowSilhouetteTest, TheNearestHoldTheQualitysTexturesAndTheRestAreBlobs) {
    struct Case {
        uint32_t quality;
        bool targets;
        uint32_t silhouettes;
    };
    const Case kCases[] = {{3, true, 9}, {4, true, 12}, {2, true, 1}, {1, true, 0},
                           {0, true, 0}, {3, false, 0}, {4, false, 0}};
    std::vector<AvChar*> views = AddRow(12);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "quality " << c.quality << (c.targets ? "" : " without render targets"));
        GrDevSetModeMetric(m_device, GR_MODE_HIDDEN, GR_METRIC_CAPS,
                           c.targets ? AV_SHADOW_RENDER_TARGET_CAPS : 0);
        AvShadowInit();
        AvShadowSetQuality(c.quality);
        Run(1.0f);  // the shadows fade out as blobs and back in with their textures
        RecDdiTakeLines();
        Frame();
        const std::vector<std::string> lines = RecDdiTakeLines();
        EXPECT_EQ(AvShadowSilhouettes(), c.silhouettes);
        for (uint32_t i = 0; i < views.size(); ++i) {
            const AvShadow* shadow = views[i]->Shadow();
            ASSERT_NE(shadow, nullptr) << i;
            const AvFakeOverlay* overlay = ShadowOverlay(views[i]);
            const bool silhouette = i < c.silhouettes;
            EXPECT_EQ(AvShadowGetTexIndex(shadow) >= 0, silhouette) << i;
            if (silhouette) {
                EXPECT_EQ(overlay->texture, AvShadowTargetTexture(AvShadowGetTexIndex(shadow))) << i;
                EXPECT_NE(overlay->texture, nullptr) << i;
                EXPECT_LT(overlay->rect.x0, 0) << i;  // laid from the foot away from the sun
                EXPECT_GT(overlay->rect.x1, overlay->rect.y1) << i;
            } else {
                EXPECT_EQ(overlay->texture, nullptr) << i;
            }
            EXPECT_FLOAT_EQ(overlay->point.x, float(i) * 30) << i;
            EXPECT_TRUE(overlay->shown) << i;
        }
        // Each silhouette was drawn into its own texture this frame, under
        // the white fog.
        EXPECT_EQ(TargetsDrawn(lines).size(), c.silhouettes);
        const bool fogged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("SET_FOG color=0xffffffff start=0.000976562", 0) == 0;
        });
        EXPECT_EQ(fogged, c.silhouettes > 0);
    }
}

// Walking past: the one coming nearer and the one now tenth fade out over a
// quarter second, trade, and fade back in over another.
TEST_F(AvShadowSilhouetteTest, PassingCharactersTradeTexturesWithAFade) {
    std::vector<AvChar*> views = AddRow(12);
    Run(1.0f);
    ASSERT_EQ(AvShadowSilhouettes(), 9u);
    const int32_t ninth = AvShadowGetTexIndex(views[8]->Shadow());
    ASSERT_GE(ninth, 0);
    world.agents[52].point = {15, 0, 0, 0};  // the last comes nearest
    Frame();                                 // its view follows
    struct Step {
        uint32_t color8, color11;  // the overlays' grey: the fade
        bool silhouette8, silhouette11;
    };
    const Step kSteps[] = {
        {0xffffffff, 0xffffffff, true, false},                                         // the swap starts
        {0xff999999, 0xff999999, true, false},                                         // 0.1 s out
        {0xff333333, 0xff333333, true, false}, {0xff000000, 0xff000000, false, true},  // faded out: traded
        {0xff666666, 0xff666666, false, true},                                         // 0.1 s in
        {0xffcccccc, 0xffcccccc, false, true}, {0xffffffff, 0xffffffff, false, true},
    };
    int line = 0;
    for (const Step& s : kSteps) {
        Frame();
        EXPECT_EQ(ShadowOverlay(views[8])->color, s.color8) << "step " << line;
        EXPECT_EQ(ShadowOverlay(views[11])->color, s.color11) << "step " << line;
        EXPECT_EQ(AvShadowGetTexIndex(views[8]->Shadow()) >= 0, s.silhouette8) << "step " << line;
        EXPECT_EQ(AvShadowGetTexIndex(views[11]->Shadow()) >= 0, s.silhouette11) << "step " << line;
        ++line;
    }
    EXPECT_EQ(AvShadowGetTexIndex(views[11]->Shadow()), ninth);
    EXPECT_EQ(ShadowOverlay(views[11])->texture, AvShadowTargetTexture(ninth));
    EXPECT_EQ(ShadowOverlay(views[8])->texture, nullptr);
    EXPECT_EQ(ShadowOverlay(views[8])->rect.x1, AvShadowGetSize(views[8]->Shadow()));  // round again
    EXPECT_EQ(AvShadowSilhouettes(), 9u);
}

// The textures go with the agent views: a shadow made after the end is a
// blob, and closing shadows gives their textures back.
TEST_F(AvShadowSilhouetteTest, ClosedShadowsGiveTheirTexturesBack) {
    std::vector<AvChar*> views = AddRow(10);
    Frame();
    Frame();
    ASSERT_EQ(AvShadowSilhouettes(), 9u);
    const int32_t first = AvShadowGetTexIndex(views[0]->Shadow());
    AvDestroyView(41);
    Frame();
    Frame();
    // The tenth takes the freed texture at the next swap.
    Run(1.0f);
    EXPECT_EQ(AvShadowSilhouettes(), 9u);
    EXPECT_EQ(AvShadowGetTexIndex(views[9]->Shadow()), first);
    AvShutdown();
    EXPECT_EQ(AvShadowTargetCount(), 0u);
    EXPECT_EQ(world.OpenOverlays(), 0u);
}

// The views draw inside the device's frame, where it takes no other
// target: the silhouettes wait, their figures held, and are drawn with the
// next update, outside the frame.
TEST_F(AvShadowSilhouetteTest, InsideTheDevicesFrameTheSilhouettesWaitForTheNextUpdate) {
    AddRow(3);
    Run(1.0f);
    ASSERT_EQ(AvShadowSilhouettes(), 3u);
    RecDdiTakeLines();
    GrDevClear(m_device, DDI_CLEAR_COLOR, 0);
    ASSERT_TRUE(GrDevInSubFrame(m_device));
    std::vector<HGrModel> list;
    AvRender(0.1f, &list, nullptr, nullptr);
    EXPECT_EQ(AvShadowTargetPending(), 3u);
    GrDevEndFrame(m_device);
    EXPECT_TRUE(TargetsDrawn(RecDdiTakeLines()).empty());
    AvUpdate(0.1f);
    EXPECT_EQ(AvShadowTargetPending(), 0u);
    EXPECT_EQ(TargetsDrawn(RecDdiTakeLines()).size(), 3u);
    // What waits when the views end is let go.
    GrDevClear(m_device, DDI_CLEAR_COLOR, 0);
    AvRender(0.1f, &list, nullptr, nullptr);
    EXPECT_EQ(AvShadowTargetPending(), 3u);
    GrDevEndFrame(m_device);
    AvShutdown();
    EXPECT_EQ(AvShadowTargetPending(), 0u);
}

// A model 150 or more wide or 200 or more tall never holds a silhouette,
// even with textures free and priority: its shadow is the blob. A flat
// model and a thin one each pass one limit alone.
TEST_F(AvShadowSilhouetteTest, AModelTooBigForASilhouetteCastsABlob) {
    struct Case {
        const char* what;
        float radius, height;  // at scale 1
        float scale;
        bool silhouette;
    };
    const Case kCases[] = {
        {"flat, just under 150 wide", 40, 10, 149.0f / 40, true},
        {"flat, 150.5 wide", 40, 10, 150.5f / 40, false},
        {"thin, just under 200 tall", 5, 40, 199.0f / 40, true},
        {"thin, 200.5 tall", 5, 40, 200.5f / 40, false},
        {"far past both", 40, 40, 20, false},
    };
    uint32_t fileId = 0x5a10;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A sequence to be ready, and the bounds: a cylinder per axis.
        char bounds[128];
        snprintf(bounds, sizeof bounds,
                 "sequence 1 0 100000 0 0 0 1\ncylinder 0 %g %g 0\ncylinder 1 %g %g 0\n", double(c.radius),
                 double(c.height), double(c.radius), double(c.height));
        const std::u16string path = StoreModel(AvTestBoxModel(fileId++, 10, bounds));
        HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(ModelIsReady(model), 1);
        float radius = 0, top = 0, bottom = 0;
        ModelGetBoundsAxis(model, 1, &radius, &top, &bottom);
        ASSERT_EQ(radius, c.radius);
        ASSERT_EQ(top - bottom, c.height);
        ModelSetScale(model, c.scale);
        AvShadow* shadow = AvShadowCreate(model, {0, 0, 0}, true);
        ASSERT_NE(shadow, nullptr);
        AvShadowSortAndAssign({0, 0, 0});
        AvShadowFrameStep(1.0f);
        AvShadowSortAndAssign({0, 0, 0});
        EXPECT_EQ(AvShadowGetTexIndex(shadow) >= 0, c.silhouette);
        EXPECT_EQ(AvShadowSilhouettes(), c.silhouette ? 1u : 0u);
        const AvFakeOverlay& overlay = world.overlays[AvShadowGetOverlay(shadow) - 1];
        EXPECT_EQ(overlay.art, AV_OVERLAY_ART_SHADOW);
        if (c.silhouette)
            EXPECT_EQ(overlay.texture, AvShadowTargetTexture(AvShadowGetTexIndex(shadow)));
        else
            EXPECT_EQ(overlay.texture, nullptr);
        // The blob is three quarters of the width, at most 150.
        EXPECT_FLOAT_EQ(AvShadowGetSize(shadow),
                        std::min(0.75f * c.radius * c.scale, AV_SHADOW_BLOB_MAX_SIZE));
        AvShadowClose(shadow);
        ModelClose(model);
    }
}

}  // namespace
