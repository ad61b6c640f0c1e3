// The ready-made fill procedure, the text-model record and the text-drawing
// messages of controls, on the recording back-end.
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <gmock/gmock.h>

#include <cstdio>

using ::testing::ElementsAre;

namespace {

class FrameDrawProcTest : public FrameSysTest {
protected:
    // The colours of the models drawn, in drawing order (the software cursor
    // left out).
    std::vector<uint32_t> DrawnColors() {
        std::vector<uint32_t> out;
        const std::string cursor = "model=" + std::to_string(GrModelGetId(FrameCursorGetModel())) + " ";
        for (const std::string& line : TakeDrawLines()) {
            unsigned color;
            if (line.find(cursor) == std::string::npos && line.find("DRAW_INDEXED") != std::string::npos &&
                sscanf(line.c_str() + line.find("color=0x"), "color=0x%x", &color) == 1)
                out.push_back(color);
        }
        return out;
    }
};

// A frame whose newest class is the fill procedure: its base class asks it
// to paint each of its layers, and it fills the rectangle with the layer's
// colour, handing the model out where the record asks for it.
TEST_F(FrameDrawProcTest, TheFillProcedurePaintsEachLayerInItsColour) {
    struct Case {
        uint32_t layer;
        uint32_t argb;
    };
    const Case kCases[] = {{0, 0xff000000}, {1, 0xff202020}, {2, 0xff808080}, {3, 0xffffffff},
                           {6, 0xffffffff}, {8, 0x20000000}, {9, 0x20000000}};
    for (const Case& c : kCases)
        EXPECT_EQ(FrameFillGetLayerColor(c.layer), c.argb) << c.layer;

    HGrModel kept = nullptr;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.msgId == FRAME_MSG_REPAINT) {
            const float rect[4] = {1.25f, 2, 30, 20.5f};
            FramePaint(hdr.frameId, 0, 0, rect, 3, &kept);
            FramePaint(hdr.frameId, 0, 0, rect, 8, nullptr);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSubclass(frame, FrameFillProc, 0);
    FrameSetRect(frame, {10, 10}, {64, 64});
    Step();
    ASSERT_TRUE(kept);
    // Snapped outwards to whole pixels, at the frame's origin (10, 10).
    const GrQuad quad = GrModelGetQuad(kept, 0);
    EXPECT_FLOAT_EQ(quad.rect.x0, 11);
    EXPECT_FLOAT_EQ(quad.rect.x1, 40);
    EXPECT_FLOAT_EQ(quad.rect.y1, 31);
    // Layer 0's own paint request comes first: the frame's background.
    EXPECT_THAT(DrawnColors(), ElementsAre(0xff000000u, 0xffffffffu, 0x20000000u));
    GrModelClose(kept);
    // Any other message goes on to the base class.
    FrameTestLog().clear();
    FrameSend(frame, FRAME_MSG_EX + 3, nullptr, nullptr);
    EXPECT_EQ(FrameTestLogText({FRAME_MSG_EX + 3}), (std::vector<std::string>{"p0:87@" + std::to_string(frame)}));
    EXPECT_DEATH(FrameFillGetLayerColor(FRAME_CONTENT_LAYERS), "add.layer < arrsize\\(s_layerColor\\)");
}

// The record form of FrameAddTextModels fixes the last two options and the
// layer; the layer owns the models when the record names no list.
TEST_F(FrameDrawProcTest, TextModelsFromARecordGoToLayerSix) {
    static std::vector<uint32_t> s_options;
    FrameTextHooks hooks = {};
    hooks.buildModels = [](FrameId, const char16_t[], uint32_t word, const MathRect&, const uint32_t options[4],
                           FrameTextLayout*, TArray<HGrModel>* list) {
        s_options.assign(options, options + 4);
        s_options.push_back(word);
        const GrQuad quad = {{0, 0, 8, 8}, 0, 0, 1, 1};
        list->Add(GrModelCreateQuads(1, &quad, 0, 0));
        return true;
    };
    FrameSetTextHooks(&hooks);
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.msgId == FRAME_MSG_REPAINT) {
            const FrameTextModelsRec rec = {u"Hello", 7, {0, 0, 100, 20}, 0x11, 0x22, 0x33, nullptr, nullptr};
            FrameAddTextModelsEx(hdr.frameId, rec);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSetRect(frame, {10, 10}, {100, 40});
    Step();
    FrameSetTextHooks(nullptr);
    EXPECT_THAT(s_options, ElementsAre(0x11u, 0x22u, 0xFFFFFFFFu, 0u, 7u));
    TArray<HGrModel> models;
    ASSERT_TRUE(FrameContentGetLayerModels(frame, FRAME_TEXT_MODELS_EX_LAYER, &models));
    EXPECT_EQ(models.Count(), 1u);
}

TEST_F(FrameDrawProcTest, ATextMessageCarriesItsArgumentsInOneRecord) {
    FrameTextMsgRec seen = {};
    std::u16string text;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        if (hdr.msgId != FRAME_MSG_EX + 5)
            return 0;
        seen = *static_cast<FrameTextMsgRec*>(data);
        text.assign(seen.text, seen.length);
        return 42;
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    TArray<HGrModel> list;
    const float rect[4] = {1, 2, 3, 4};
    EXPECT_EQ(FrameSendTextMsg(frame, FRAME_MSG_EX + 5, u"abcdef", 3, rect, 2, 0x10, 0xff00ff00, 77, &list), 42);
    EXPECT_EQ(text, u"abc");
    EXPECT_EQ(seen.rect[3], 4.0f);
    EXPECT_EQ(seen.style, 2u);
    EXPECT_EQ(seen.flags, 0x10u);
    EXPECT_EQ(seen.color, 0xff00ff00u);
    EXPECT_EQ(seen.extra, 77u);
    EXPECT_EQ(seen.models, &list);
    EXPECT_DEATH(FrameSendTextMsg(frame, FRAME_MSG_EX + 5, nullptr, 0, rect, 0, 0, 0, 0, nullptr), "text");
}

}  // namespace
