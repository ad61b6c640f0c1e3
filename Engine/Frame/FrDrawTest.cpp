// Content layers and the render cache on the recording back-end: what is
// drawn, in which order and viewport, what is recorded again after a change,
// opacity, fades, dimming, the focus layer and the searches in drawing order.
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTransform.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Painter frames fill the layers named by their user data (a layer mask)
// with one solid quad each, coloured 0xAA <frame id> <layer> so the stream
// says whose model it is; the alpha byte is the frame's.
class FrameDrawTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId == FRAME_MSG_REPAINT) {
                const auto* request = static_cast<FrameRepaintRec*>(data);
                m_repaints.push_back({hdr.frameId, request->layers});
                const uint32_t layers = uint32_t(FrameGetUserData(hdr.frameId));
                for (uint32_t layer = 0; layer < FRAME_CONTENT_LAYERS; ++layer) {
                    if ((request->layers & layers) >> layer & 1)
                        FrameAddSolidModel(hdr.frameId, {0, 0, 4, 4}, 0xFF000000 | hdr.frameId << 8 | layer,
                                           layer, nullptr);
                }
                if (m_onRepaint)
                    m_onRepaint(hdr.frameId);
                return 0;
            }
            if (hdr.msgId == FRAME_MSG_RENDER_3D) {
                m_render3d.push_back(hdr.frameId);
                if (m_onRender3d)
                    m_onRender3d(hdr.frameId);
                return 0;
            }
            return FrameCallBase(hdr, data, out);
        };
    }

    FrameId Painter(FrameId parent, MathVec2 pos, MathVec2 size, uint32_t layers, uint32_t styles = 0) {
        const FrameId frame = FrameCreate(parent, styles, ++m_code, FrameTestProc(0), 0, nullptr);
        FrameSetUserData(frame, layers);
        FrameSetRect(frame, pos, size);
        return frame;
    }

    // The stream in short: "vp" for each viewport change and "<frame>.<layer>"
    // (with "@<alpha>" below 255) for each model drawn; the closing full
    // viewport is left out.
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        const std::string cursor = "model=" + std::to_string(GrModelGetId(FrameCursorGetModel())) + " ";
        for (const std::string& line : TakeDrawLines()) {
            if (line.find(cursor) != std::string::npos)
                continue;  // the software cursor, drawn last
            unsigned color;
            if (line.rfind("SET_VIEWPORT", 0) == 0 && line.rfind("SET_VIEWPORT 0,0,1,1", 0) != 0) {
                out.push_back("vp");
            } else if (line.find("DRAW_INDEXED") != std::string::npos &&
                       sscanf(line.c_str() + line.find("color=0x"), "color=0x%x", &color) == 1) {
                std::string token = std::to_string((color >> 8) & 0xFFFF) + "." + std::to_string(color & 0xFF);
                if ((color >> 24) != 255)
                    token += "@" + std::to_string(color >> 24);
                out.push_back(token);
            }
        }
        return out;
    }

    std::string F(FrameId frame, uint32_t layer) { return std::to_string(frame) + "." + std::to_string(layer); }

    uint32_t m_code = 0;
    std::vector<std::pair<FrameId, uint32_t>> m_repaints;
    std::vector<FrameId> m_render3d;
    std::function<void(FrameId)> m_onRepaint;
    std::function<void(FrameId)> m_onRender3d;
};

TEST_F(FrameDrawTest, FramesDrawTheirLayersBackToFrontInTheirOwnViewports) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x11);       // layers 0 and 4
    const FrameId child = Painter(a, {0, 0}, {20, 20}, 0x200);      // layer 9
    const FrameId b = Painter(0, {200, 10}, {100, 50}, 0x1);
    Step();
    // The root (no procedure, the whole screen) sets the full viewport first.
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), F(a, 4), "vp", F(b, 0), "vp", F(child, 9)));
    // Each frame is repainted once, in the order of its last invalidation.
    EXPECT_THAT(m_repaints, UnorderedElementsAre(std::pair{a, FRAME_LAYERS_ALL}, std::pair{child, FRAME_LAYERS_ALL},
                                                 std::pair{b, FRAME_LAYERS_ALL}));
}

// A child scrolled partly out of its parent (the content of a scroll view)
// draws only where the parent shows: its viewport is cut at the parent's
// visible rect.
TEST_F(FrameDrawTest, ChildScrolledPastItsParentIsCutAtTheParentsEdge) {
    const FrameId page = Painter(0, {0, 64}, {256, 128}, 0);
    FrameSetScrollOffset(page, {0, 0});
    Painter(page, {0, -64}, {256, 256}, 0x10);  // sticks out 64 below and 64 above
    Step();
    std::vector<std::string> viewports;
    for (const std::string& line : TakeDrawLines())
        if (line.rfind("SET_VIEWPORT", 0) == 0)
            viewports.push_back(line);
    const MathVec2 screen = FrameGetScreenSize();
    char whole[96];
    snprintf(whole, sizeof(whole), "SET_VIEWPORT 0,0,%g,%g", 256 / screen.x, 256 / screen.y);
    EXPECT_THAT(viewports, Not(Contains(testing::StartsWith(whole))));
    EXPECT_GE(viewports.size(), 2u);
}

TEST_F(FrameDrawTest, ASteadyTreeReplaysItsRecordingAndAChangeRecordsAgain) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x11);
    const FrameId b = Painter(0, {200, 10}, {100, 50}, 0x1);
    Step();
    Drawn();
    const uint32_t recordings = FrameCacheRecordCount();
    Step();
    const std::vector<std::string> steady = Drawn();
    Step();
    EXPECT_EQ(Drawn(), steady);
    EXPECT_EQ(FrameCacheRecordCount(), recordings);
    EXPECT_EQ(m_repaints.size(), 2u);

    // One layer of one frame changes: only it is repainted, and only its
    // part of the recording is made again (its new models in the places of
    // the old), giving the same stream.
    m_repaints.clear();
    const uint32_t patches = FrameCachePatchCount();
    FrameInvalidateLayers(a, 1u << 4);
    Step();
    EXPECT_THAT(m_repaints, ElementsAre(std::pair{a, 0x10u}));
    EXPECT_EQ(FrameCacheRecordCount(), recordings);
    EXPECT_EQ(FrameCachePatchCount(), patches + 1);
    EXPECT_EQ(Drawn(), steady);

    // A frame that now shows another number of models is recorded with all
    // the others again.
    FrameSetUserData(b, 0x11);
    FrameInvalidate(b);
    Step();
    EXPECT_EQ(FrameCacheRecordCount(), recordings + 1);
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), F(a, 4), "vp", F(b, 0), F(b, 4)));
}

// A tree of 1,000 frames (20 windows of 49 children each) on the recording
// back-end: one viewport and one model per frame, in drawing order, and a
// change of one frame's content re-records only that frame's part.
TEST_F(FrameDrawTest, AThousandFramesRecordOnceAndAChangeRecordsOnlyItsFrame) {
    std::vector<FrameId> windows, children;
    for (unsigned w = 0; w < 20; ++w) {
        const FrameId window = Painter(0, {float(w % 5) * 200, float(w / 5) * 180}, {190, 170}, 0x1);
        windows.push_back(window);
        for (unsigned c = 0; c < 49; ++c)
            children.push_back(Painter(window, {float(c % 7) * 27, float(c / 7) * 24}, {25, 22}, 0x10));
    }
    Step();
    const std::vector<std::string> first = Drawn();
    // Each frame in drawing order: its viewport, then its one model (layer 0
    // of a window, layer 4 of a child).
    uint32_t count;
    const FrameId* order = FrameCacheGetDrawList(&count);
    ASSERT_EQ(count, 1001u);  // with the root, which draws nothing
    std::vector<std::string> expected;
    for (uint32_t i = 1; i < count; ++i) {
        expected.push_back("vp");
        expected.push_back(F(order[i], FrameGetParent(order[i]) == m_root ? 0 : 4));
    }
    EXPECT_EQ(first, expected);

    const uint32_t recordings = FrameCacheRecordCount();
    const uint32_t patches = FrameCachePatchCount();
    m_repaints.clear();
    FrameInvalidate(children[500]);
    Step();
    EXPECT_THAT(m_repaints, ElementsAre(std::pair{children[500], FRAME_LAYERS_ALL}));
    EXPECT_EQ(FrameCacheRecordCount(), recordings);
    EXPECT_EQ(FrameCachePatchCount(), patches + 1);
    EXPECT_EQ(Drawn(), first);
}

TEST_F(FrameDrawTest, HiddenFramesAndTheirSubtreesLeaveTheDrawList) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    const FrameId child = Painter(a, {0, 0}, {20, 20}, 0x1);
    const FrameId b = Painter(0, {200, 10}, {100, 50}, 0x1);
    Step();
    Drawn();
    uint32_t count;
    FrameCacheGetDrawList(&count);
    EXPECT_EQ(count, 4u);
    FrameShow(a, false);
    Step();
    const FrameId* list = FrameCacheGetDrawList(&count);
    EXPECT_EQ(std::vector<FrameId>(list, list + count), (std::vector<FrameId>{m_root, b}));
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(b, 0)));
    // Shown again, the whole subtree is repainted.
    m_repaints.clear();
    FrameShow(a, true);
    Step();
    EXPECT_THAT(m_repaints, ElementsAre(std::pair{child, FRAME_LAYERS_ALL}, std::pair{a, FRAME_LAYERS_ALL}));
}

TEST_F(FrameDrawTest, DepthsFollowLayersPopupsAndOverlays) {
    const FrameId a = Painter(0, {0, 0}, {50, 50}, 0x1);
    const FrameId aChild = Painter(a, {0, 0}, {10, 10}, 0x1);
    const FrameId aGrandchild = Painter(aChild, {0, 0}, {5, 5}, 0x1);
    const FrameId b = Painter(0, {60, 0}, {50, 50}, 0x1);  // same layer as a
    const FrameId c = Painter(0, {120, 0}, {50, 50}, 0x1);
    FrameSetLayer(c, 1);  // above everything of a's and b's subtrees
    const FrameId d = Painter(0, {180, 0}, {50, 50}, 0x1);
    FrameSetLayer(d, 1);  // beside c, not under a's subtree
    const FrameId overlay = Painter(0, {0, 100}, {50, 50}, 0x1, FRAME_STYLE_OVERLAY);
    const FrameId popup = Painter(0, {0, 200}, {50, 50}, 0x1, FRAME_STYLE_POPUP);
    EXPECT_EQ(FrameCacheGetDepth(m_root), 0u);
    EXPECT_EQ(FrameCacheGetDepth(a), 1u);
    EXPECT_EQ(FrameCacheGetDepth(b), 1u);
    EXPECT_EQ(FrameCacheGetDepth(aChild), 2u);
    EXPECT_EQ(FrameCacheGetDepth(aGrandchild), 3u);
    EXPECT_EQ(FrameCacheGetDepth(c), 4u);
    EXPECT_EQ(FrameCacheGetDepth(d), 4u);
    EXPECT_EQ(FrameCacheGetDepth(popup), 5u);
    EXPECT_EQ(FrameCacheGetDepth(overlay), 6u);
    uint32_t count;
    const FrameId* list = FrameCacheGetDrawList(&count);
    ASSERT_EQ(count, 9u);
    EXPECT_EQ(list[count - 1], overlay);
    EXPECT_EQ(list[count - 2], popup);
}

TEST_F(FrameDrawTest, HiddenTransparentFramesKeepTheirChildren) {
    const FrameId a = Painter(0, {0, 0}, {50, 50}, 0x1);
    const FrameId child = Painter(a, {0, 0}, {10, 10}, 0x1);
    FrameSetTransparent(m_root, false);
    FrameSetTransparent(child, false);
    FrameShowTransparentFrames(false);
    uint32_t count;
    const FrameId* list = FrameCacheGetDrawList(&count);
    EXPECT_EQ(std::vector<FrameId>(list, list + count), (std::vector<FrameId>{m_root, child}));
    FrameShowTransparentFrames(true);
    FrameCacheGetDrawList(&count);
    EXPECT_EQ(count, 3u);
}

TEST_F(FrameDrawTest, AFrameOffTheScreenRecordsNothingButThreeDFramesGetTheirPass) {
    const FrameId away = Painter(0, {5000, 10}, {100, 50}, 0x1);
    const FrameId scene = Painter(0, {10, 10}, {100, 50}, 0, FRAME_STYLE_MOUSE_NDC);
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp"));  // the 3-D frame's
    EXPECT_THAT(m_render3d, ElementsAre(scene));
    FrameEnableRender3D(scene, false);
    Step();
    EXPECT_THAT(m_render3d, ElementsAre(scene));
    (void)away;
}

TEST_F(FrameDrawTest, ModelsCanBeAddedOnlyToALayerBeingRepainted) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    Step();
    EXPECT_DEATH(FrameAddSolidModel(a, {0, 0, 1, 1}, 0xFFFFFFFF, 0, nullptr), "s_layerInvalid & 1 << layer");
    m_onRepaint = [](FrameId frame) { FrameAddSolidModel(frame, {0, 0, 1, 1}, 0xFFFFFFFF, 5, nullptr); };
    FrameInvalidateLayers(a, 1);
    EXPECT_DEATH(Step(), "s_layerInvalid & 1 << layer");
    m_onRepaint = nullptr;
    FrameAddModels(a, 0, nullptr, 3);  // nothing to add is fine anywhere
}

TEST_F(FrameDrawTest, AFrameInvalidatingItselfWhileRepaintingIsRepaintedAgainInTheSameStep) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    Step();
    Drawn();
    int again = 1;
    m_onRepaint = [&](FrameId frame) {
        if (again-- > 0)
            FrameInvalidateLayers(frame, 1);
    };
    m_repaints.clear();
    FrameInvalidateLayers(a, 1);
    Step();
    EXPECT_THAT(m_repaints, ElementsAre(std::pair{a, 1u}, std::pair{a, 1u}));
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0)));
}

TEST_F(FrameDrawTest, OpacityMultipliesDownTheTreeAndZeroHidesTheSubtree) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    const FrameId child = Painter(a, {0, 0}, {20, 20}, 0x1);
    FrameSetOpacity(a, 0.5f);
    FrameSetOpacity(child, 0.5f);
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0) + "@128", "vp", F(child, 0) + "@64"));
    EXPECT_FLOAT_EQ(FrameGetEffectiveOpacity(child), 0.25f);
    FrameSetOpacity(a, 0.001f);
    EXPECT_TRUE(FrameTestState(a, FRAME_STATE_ZERO_OPACITY));
    Step();
    EXPECT_TRUE(Drawn().empty());
    FrameSetOpacity(a, 1);
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), "vp", F(child, 0) + "@128"));
}

TEST_F(FrameDrawTest, FadesRunOnRenderTimeAndCanEndInDestruction) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    FrameFadeOpacity(a, 0, 1, 1.0f, FRAME_FADE_FROM_SOURCE);
    Step(250);  // the first update paints, then plays 0.25 s
    EXPECT_NEAR(FrameGetOpacity(a), 0.25f, 1e-6f);
    Step(250);
    EXPECT_NEAR(FrameGetOpacity(a), 0.5f, 1e-6f);
    Drawn();
    Step(600);
    EXPECT_FALSE(FrameIsFading(a));
    EXPECT_EQ(FrameGetOpacity(a), 1.0f);

    // A fade of 0 seconds sets its target at the next update; with the
    // destroy flag the frame goes one update after the fade ended.
    FrameFadeOpacity(a, 1, 0.5f, 0, FRAME_FADE_DESTROY);
    EXPECT_EQ(FrameGetOpacity(a), 1.0f);
    Step();
    EXPECT_EQ(FrameGetOpacity(a), 0.5f);
    EXPECT_TRUE(FrameIsValid(a));
    Step();
    EXPECT_FALSE(FrameIsValid(a));
}

// A fade step passes the opacity on only where the effective opacity
// changes; what a fade set without passing it on still reaches the models.
TEST_F(FrameDrawTest, FadeStepsThatChangeNothingShownLeaveTheModelsRight) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    const FrameId child = Painter(a, {0, 0}, {20, 20}, 0x1);
    Step();
    Drawn();
    // From 0 to 0: every step has the same value, but the models still
    // carry the opacity from before the fade.
    FrameFadeOpacity(child, 0, 0, 0.5f, FRAME_FADE_FROM_SOURCE);
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0)));
    FrameSetOpacity(child, 1);

    // Under a parent at 0 the child's fade changes nothing shown; once the
    // parent is back the child shows its faded opacity.
    FrameSetOpacity(a, 0);
    FrameFadeOpacity(child, 1, 0.5f, 0.5f, FRAME_FADE_FROM_SOURCE);
    Step(250);
    EXPECT_TRUE(Drawn().empty());
    Step(250);
    Step(250);
    EXPECT_FALSE(FrameIsFading(child));
    FrameFadeOpacity(a, 0, 1, 0.25f, FRAME_FADE_FROM_SOURCE);
    Step(250);
    Drawn();
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), "vp", F(child, 0) + "@128"));
}

TEST_F(FrameDrawTest, ContentIsSettledOnlyWhileNothingIsUnderWay) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    EXPECT_FALSE(FrameContentIsSettled());  // its first paint is queued
    Step();
    EXPECT_TRUE(FrameContentIsSettled());
    FrameInvalidate(a);
    EXPECT_FALSE(FrameContentIsSettled());
    static std::vector<FrameId> s_repainted;
    s_repainted.clear();
    FrameContentSetRepaintObserver([](FrameId frameId) { s_repainted.push_back(frameId); });
    Step();
    FrameContentSetRepaintObserver(nullptr);
    EXPECT_THAT(s_repainted, ElementsAre(a));
    EXPECT_TRUE(FrameContentIsSettled());
    FrameFadeOpacity(a, 1, 0.5f, 0.5f, 0);
    Step(250);
    EXPECT_FALSE(FrameContentIsSettled());
    Step(300);
    EXPECT_TRUE(FrameContentIsSettled());
    // A modal frame dims what lies below over a quarter second.
    Painter(0, {300, 300}, {100, 100}, 0x1, FRAME_STYLE_MODAL);
    Step(100);
    EXPECT_FALSE(FrameContentIsSettled());
    Step(300);
    EXPECT_TRUE(FrameContentIsSettled());
}

TEST_F(FrameDrawTest, AFadeStartedAwayFromItsSourceContinuesSmoothly) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    // From opacity 1 towards 0 with source 0.5: elapsed starts negative.
    FrameFadeOpacity(a, 0.5f, 0, 1.0f, 0);
    Step(100);
    EXPECT_GT(FrameGetOpacity(a), 0.5f);
    EXPECT_LT(FrameGetOpacity(a), 1.0f);
}

TEST_F(FrameDrawTest, AModalFrameDimsEverythingBelowItOverAQuarterSecond) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x1);
    const FrameId modal = Painter(0, {300, 300}, {100, 100}, 0x1, FRAME_STYLE_MODAL);
    Step(100);
    std::vector<std::string> drawn = Drawn();
    // The dimming quad is black (frame 0, layer 0) and drawn first in the
    // modal frame's layer 0.
    const auto dim = std::find_if(drawn.begin(), drawn.end(), [](const std::string& t) { return t.rfind("0.0", 0) == 0; });
    ASSERT_NE(dim, drawn.end());
    EXPECT_EQ(*(dim + 1), F(modal, 0));
    Step(300);
    drawn = Drawn();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "0.0@51"), drawn.end());
    (void)a;
}

TEST_F(FrameDrawTest, DimmingAlphaRisesFromZeroToFiftyOne) {
    const FrameId modal = Painter(0, {300, 300}, {100, 100}, 0x1, FRAME_STYLE_MODAL);
    std::vector<std::string> alphas, expected;
    float age = 0;
    for (int i = 0; i < 8; ++i) {
        Step(40);
        age += FrameGetElapsed();
        const float t = std::max(0.0f, (0.25f - age) * 4);
        expected.push_back("0.0@" + std::to_string(unsigned(std::lround((0.2 - 0.2 * t * t) * 255))));
        for (const std::string& token : Drawn())
            if (token.rfind("0.0", 0) == 0)
                alphas.push_back(token);
    }
    EXPECT_EQ(alphas, expected);
    EXPECT_GE(age, 0.25f);
    EXPECT_EQ(alphas.back(), "0.0@51");
    (void)modal;
}

TEST_F(FrameDrawTest, TheFocusLayerShowsOnlyWithFocusAndBlinks) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x81);  // layers 0 and 7
    Step(100);
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0)));
    FrameChangeState(a, FRAME_STATE_FOCUS, 0, 0);
    Step(100);
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), F(a, 7)));
    Step(450);  // the blink timer passes 0.5 s
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0)));
    Step(550);
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0), F(a, 7)));
    FrameChangeState(a, 0, FRAME_STATE_FOCUS, 0);
    Step(100);
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(a, 0)));
}

// A 3-D frame's own background (its layers below the scene, in the same
// viewport when its client rect is its frame rect) is down before its scene
// draws, or it would cover the scene.
TEST_F(FrameDrawTest, AThreeDFramesBackgroundDrawsBeforeItsScene) {
    const FrameId scene = Painter(0, {300, 100}, {200, 150}, 0x1, FRAME_STYLE_MOUSE_NDC);
    // The scene: one quad coloured as frame 0x7777's layer 9 would be.
    m_onRender3d = [this](FrameId) {
        const GrQuad quad = {{0, 0, 4, 4}, 0, 0, 1, 1};
        HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
        GrModelSetColor(model, 0xFF777709);
        GrDevDrawModels(m_device, 1, &model, 0);
        GrModelClose(model);
    };
    Step();
    EXPECT_THAT(Drawn(), ElementsAre("vp", F(scene, 0), "30583.9"));
}

// The replay keeps each viewport and its camera from one step to the next;
// a frame moved, a window resized or a 3-D pass setting its own camera in
// between must give what a fresh recording gives: every viewport and the
// camera every model is drawn with.
TEST_F(FrameDrawTest, AReplayAfterAMoveOrAResizeDrawsWhereAFreshRecordingDoes) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x11);
    const FrameId scene = Painter(0, {300, 100}, {200, 150}, 0x11, FRAME_STYLE_MOUSE_NDC);
    Painter(a, {5, 5}, {40, 20}, 0x1);
    Painter(0, {600, 400}, {64, 64}, 0x10);
    m_onRender3d = [](FrameId) {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformTranslate(GR_TRANSFORM_VIEW, {3, 4, 5});
    };
    // The viewports (one set again unchanged left out) and each model with
    // its colour and its camera.
    auto stream = [this] {
        std::vector<std::string> out;
        std::string viewport;
        for (const std::string& line : TakeDrawLines()) {
            unsigned transform = 0, color = 0;
            if (line.rfind("SET_VIEWPORT", 0) == 0) {
                const std::string rect = line.substr(0, line.find(" apply="));
                if (rect != viewport)
                    out.push_back(rect);
                viewport = rect;
            } else if (line.find("DRAW_INDEXED") != std::string::npos &&
                       sscanf(line.c_str() + line.find("transform="), "transform=%u", &transform) == 1 &&
                       sscanf(line.c_str() + line.find("color=0x"), "color=0x%x", &color) == 1) {
                float view[16], projection[16], eye[3];
                GrTransDdiGetCamera(transform, view, projection, eye);
                char text[160];
                snprintf(text, sizeof(text), "%08x view %g %g %g projection %g %g %g %g", color, view[12], view[13],
                         view[14], projection[0], projection[5], projection[12], projection[13]);
                out.push_back(text);
            }
        }
        return out;
    };
    auto fresh = [&] {
        FrameCacheReset();
        Step();
        return stream();
    };
    Step();
    stream();
    Step();
    const std::vector<std::string> before = stream();
    EXPECT_EQ(before, fresh());
    EXPECT_EQ(m_render3d.size(), 3u);

    const uint32_t recordings = FrameCacheRecordCount();
    FrameMoveTo(a, {40, 30});
    FrameMoveTo(scene, {320, 90});
    Step();
    const std::vector<std::string> moved = stream();
    EXPECT_EQ(FrameCacheRecordCount(), recordings);  // replayed, not recorded
    EXPECT_NE(moved, before);
    EXPECT_EQ(moved, fresh());

    WindowSize(800, 600);
    Step();
    stream();
    Step();
    const std::vector<std::string> resized = stream();
    EXPECT_NE(resized, moved);
    EXPECT_EQ(resized, fresh());
}

TEST_F(FrameDrawTest, ResizingRepaintsAndMovingOnlyPlaces) {
    const FrameId a = Painter(0, {10, 10}, {100, 50}, 0x11);
    Step();
    m_repaints.clear();
    FrameMoveTo(a, {40, 40});
    Step();
    EXPECT_TRUE(m_repaints.empty());
    FrameSetSize(a, {120, 50});
    Step();
    EXPECT_THAT(m_repaints, ElementsAre(std::pair{a, FRAME_LAYERS_ALL}));
}

// Searches in drawing order ------------------------------------------------------------------

TEST_F(FrameDrawTest, PointSearchesFindTheTopmostFrameAndStopBelowAModalFrame) {
    const FrameId back = Painter(0, {0, 0}, {200, 200}, 0);
    const FrameId front = Painter(0, {50, 50}, {50, 50}, 0);
    FrameSetLayer(front, 1);
    Step();
    uint32_t hit = 0;
    EXPECT_EQ(FrameFindAtPoint({60, 60}, nullptr, 0, &hit), front);
    EXPECT_EQ(hit, 1u);
    EXPECT_EQ(FrameFindAtPoint({10, 10}, nullptr, 0, &hit), back);
    // A filter that refuses the front frame.
    auto notFront = [](FrameId frame, uintptr_t param) { return frame != FrameId(param); };
    EXPECT_EQ(FrameFindAtPoint({60, 60}, notFront, front, &hit), back);
    // Half-open edges.
    EXPECT_EQ(FrameFindAtPoint({100, 60}, notFront, back, &hit), m_root);

    const FrameId modal = Painter(0, {500, 500}, {10, 10}, 0, FRAME_STYLE_MODAL);
    FrameSetLayer(modal, 2);
    Step();
    EXPECT_EQ(FrameFindAtPoint({60, 60}, nullptr, 0, &hit), 0u);
    EXPECT_EQ(hit, 0u);
}

TEST_F(FrameDrawTest, TheNearestSearchPrefersStrictlyNearerFramesAndSkipsEnclosingOnes) {
    const FrameId big = Painter(0, {0, 0}, {300, 300}, 0);
    const FrameId small = Painter(big, {100, 100}, {20, 20}, 0);
    const FrameId other = Painter(0, {400, 0}, {20, 20}, 0);
    Step();
    float d = -1;
    // Inside the small frame: it wins, and the big one that encloses it is
    // skipped although the point lies in it too.
    EXPECT_EQ(FrameFindNearest({110, 110}, 400, nullptr, 0, &d), small);
    EXPECT_EQ(d, 0.0f);
    // Near the other frame only.
    EXPECT_EQ(FrameFindNearest({395, 10}, 100, nullptr, 0, &d), other);
    EXPECT_EQ(d, 25.0f);
    auto notRoot = [](FrameId frame, uintptr_t root) { return frame != FrameId(root); };
    EXPECT_EQ(FrameFindNearest({395, 10}, 16, notRoot, m_root, &d), 0u);
}

}  // namespace
