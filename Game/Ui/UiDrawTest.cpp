// Frames drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser): solid quads, images and text in the built-in font go through
// the render step, the renderer's models, materials and transforms and the
// back-end into pixels, which are read back and compared with what each
// frame asked for and with a stored reference picture.
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlWindowPicture.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiScreen.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 792;  // the smallest window the UI is laid out for
constexpr uint32_t kHeight = 536;
constexpr uint32_t kBackground = 0xFF1C2A3C;
constexpr uint32_t kRed = 0xFFC03020;

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// A picture as a binary PPM (P6), rows top first.
void WritePpm(const std::string& path, const std::vector<uint32_t>& pixels) {
    ImgTestWritePpm(path, kWidth, kHeight, pixels.data());
}

class UiDrawTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        for (unsigned slot = 0; slot < 8; ++slot)
            FrameTestHandlerOf(slot) = nullptr;
        FrameTextInstall();
        FrameInstallRendererHooks();
        FrameInit(m_device);
        const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
        uint32_t handled = 0;
        FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
        FrameShowCursor(false);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId == FRAME_MSG_REPAINT) {
                auto found = m_painters.find(hdr.frameId);
                if (found != m_painters.end())
                    found->second(hdr.frameId);
                return 0;
            }
            if (hdr.msgId == FRAME_MSG_POST_RENDER && m_capture) {
                m_pixels.assign(size_t(kWidth) * kHeight, 0);
                GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, m_pixels.data());
                m_capture = false;
            }
            return FrameCallBase(hdr, data, out);
        };
        // A frame with nothing to show reads the picture back after the
        // frames are drawn.
        const FrameId reader = FrameCreate(0, 0, 99, FrameTestProc(0), 0, nullptr);
        FrameRegisterMsg(reader, FRAME_MSG_POST_RENDER);
    }

    void TearDown() override {
        for (unsigned slot = 0; slot < 8; ++slot)
            FrameTestHandlerOf(slot) = nullptr;
        UiGlTestStopFrames();
        GrRecordTest::TearDown();
    }

    // A frame placed in pixels (the UI's units are FrameGetUiScale() to a
    // pixel).
    FrameId Frame(MathVec2 pos, MathVec2 size, std::function<void(FrameId)> paint) {
        const FrameId frame = FrameCreate(0, 0, uint32_t(m_frames.size() + 1), FrameTestProc(0), 0, nullptr);
        const float u = FrameGetUiScale();
        FrameSetRect(frame, {pos.x * u, pos.y * u}, {size.x * u, size.y * u});
        m_painters[frame] = std::move(paint);
        m_frames.push_back(frame);
        return frame;
    }

    // One render step over a cleared window; the picture read back at its
    // end, top row first.
    const std::vector<uint32_t>& Draw() {
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        uint32_t ms = 16, handled = 0;
        EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
        FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
        m_capture = true;
        FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
        EXPECT_FALSE(m_capture) << "the render step did not finish";
        if (const char* dump = getenv("HM_UI_DRAW_DUMP"))
            WritePpm(dump, m_pixels);
        return m_pixels;
    }

    // The pixel at UI point (x, y): the origin is the lower left.
    uint32_t At(uint32_t x, uint32_t y) const {
        return m_pixels.empty() ? 0 : m_pixels[size_t(kHeight - 1 - y) * kWidth + x];
    }

    // How many pixels of the window's area {left, top, width, height} (top
    // row first, as pictures are stored) differ from the reference picture
    // Game/Ui/TestData/<name> by more than 16 in a colour channel; the whole
    // area when the picture is missing or of another size.
    //
    // To renew a reference after an intended change: run the test with
    // HM_UI_DRAW_DUMP=/tmp/ui.ppm (the last picture drawn), then
    // convert /tmp/ui.ppm -crop <width>x<height>+<left>+<top> +repage PNG24:Game/Ui/TestData/<name>
    uint32_t MismatchedPixels(const std::string& name, uint32_t left, uint32_t top, uint32_t width,
                              uint32_t height) const {
        std::ifstream in(ImgTestTreePath("Game/Ui/TestData/" + name), std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ImgTestImage reference;
        if (!ImgTestStbDecode(file.data(), file.size(), &reference) || reference.dims.x != width ||
            reference.dims.y != height) {
            ADD_FAILURE() << "no reference picture " << name << " of " << width << " x " << height;
            return width * height;
        }
        return ImgTestCountMismatches(reference, &m_pixels[size_t(top) * kWidth + left], kWidth,
                                      IMG_TEST_PICTURE_TOLERANCE);
    }

    std::map<FrameId, std::function<void(FrameId)>> m_painters;
    std::vector<FrameId> m_frames;
    std::vector<uint32_t> m_pixels;
    bool m_capture = false;
};

TEST_F(UiDrawTest, SolidQuadFillsItsFrame) {
    Frame({8, 8}, {40, 24}, [](FrameId frame) {
        const float u = FrameGetUiScale();
        FrameAddSolidModel(frame, {0, 0, 40 * u, 24 * u}, kRed, 0, nullptr);
    });
    Draw();
    EXPECT_LE(ImgTestMaxChannelDifference(At(10, 10), kRed), 2u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(47, 31), kRed), 2u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(48, 31), kBackground), 2u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(7, 10), kBackground), 2u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(10, 32), kBackground), 2u);
}

// Frames of other colours side by side, drawn one after another with the
// same material: each draw's own colour shows, in the first step and in the
// steps that replay the recording.
TEST_F(UiDrawTest, SolidQuadsOfOtherColoursEachShowTheirOwn) {
    const uint32_t colours[] = {kRed, 0xFF20C040, 0xFF2040E0, 0xFFF0D020, 0x80FFFFFF, 0xFF101010, kRed};
    for (size_t i = 0; i < std::size(colours); ++i) {
        const uint32_t colour = colours[i];
        Frame({float(8 + 30 * i), 8}, {24, 16}, [colour](FrameId frame) {
            const float u = FrameGetUiScale();
            FrameAddSolidModel(frame, {0, 0, 24 * u, 16 * u}, colour, 0, nullptr);
        });
    }
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        Draw();
        for (size_t i = 0; i < std::size(colours); ++i) {
            uint32_t expected = colours[i];
            if (expected >> 24 != 0xFF) {  // blended over the background
                const uint32_t a = expected >> 24;
                auto mix = [&](int shift) {
                    return (((expected >> shift & 0xFF) * a + (kBackground >> shift & 0xFF) * (255 - a)) / 255) << shift;
                };
                expected = 0xFF000000 | mix(16) | mix(8) | mix(0);
            }
            EXPECT_LE(ImgTestMaxChannelDifference(At(uint32_t(10 + 30 * i), 12), expected), 2u) << "frame " << i;
        }
    }
}

// An image from pixels: 8 x 8 texels in 2 x 2 cells, a checker of blue and
// yellow whose top-left cell (the image's first rows) is red, shown at 4
// pixels a texel through a material of the texture hooks.
TEST_F(UiDrawTest, ImageShowsItsTexelsTopRowUp) {
    const uint32_t kBlue = 0xFF2040E0, kYellow = 0xFFF0D020;
    uint32_t texels[64];
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t cx = (i % 8) / 2, cy = (i / 8) / 2;
        texels[i] = !cx && !cy ? kRed : (cx + cy) % 2 ? kYellow : kBlue;
    }
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    HGrTexture texture = hooks.createImage(texels, 8, 8, GR_TEXTURE_NO_MIP_LEVELS);
    ASSERT_TRUE(texture);
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
    const uint32_t material = hooks.createMaterial(1, &texture, &op, &layerFlags, 0x20003E0, 0, 0);
    GrTextureClose(texture);
    Frame({100, 100}, {32, 32}, [material](FrameId frame) {
        const float u = FrameGetUiScale();
        FrameAddMaterialModel(frame, {0, 0, 32 * u, 32 * u}, material, {0, 0}, {1, 1}, 4, nullptr);
    });
    Draw();
    hooks.releaseMaterial(material);
    // Cell centres, 8 pixels apart; the frame spans pixels 100 to 131.
    EXPECT_LE(ImgTestMaxChannelDifference(At(104, 127), kRed), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(112, 127), kYellow), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(120, 127), kBlue), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(104, 119), kYellow), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(104, 103), kYellow), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(128, 103), kBlue), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(99, 110), kBackground), 2u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(110, 132), kBackground), 2u);
}

// A picture of the texture hooks: 8 x 8 texels, a checker of two colours
// in 2 x 2 cells (one colour with cell 0), every texel of alpha `alpha`,
// drawn as the UI's pictures are (blended by its alpha).
uint32_t PictureMaterial(uint32_t colour, uint32_t other, uint32_t alpha) {
    uint32_t texels[64];
    for (uint32_t i = 0; i < 64; ++i)
        texels[i] = ((((i % 8) / 2 + (i / 8) / 2) % 2 ? other : colour) & 0xFFFFFF) | alpha << 24;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    HGrTexture texture = hooks.createImage(texels, 8, 8, GR_TEXTURE_NO_MIP_LEVELS);
    EXPECT_TRUE(texture);
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
    const uint32_t material = hooks.createMaterial(1, &texture, &op, &layerFlags, 0x20003E0, 0, 0);
    GrTextureClose(texture);
    return material;
}

// `over` drawn with alpha a (0..255) over the window's background.
uint32_t Blended(uint32_t over, uint32_t a) {
    auto mix = [&](int shift) {
        return ((Channel(over, shift) * a + Channel(kBackground, shift) * (255 - a) + 127) / 255) << shift;
    };
    return 0xFF000000 | mix(16) | mix(8) | mix(0);
}

// Pictures whose texels are all opaque, drawn at full opacity, are written
// without blending (the rasteriser then never reads the window), and show
// exactly what blending them showed; a picture with translucent texels, or
// an opaque one faded, is still blended over what lies beneath.
TEST_F(UiDrawTest, OpaquePicturesAreWrittenAndTheRestBlendedOver) {
    const uint32_t kYellow = 0xFFF0D020;
    struct Case {
        const char* name;
        uint32_t texelAlpha;
        float opacity;
        bool written;  // drawn without blending
    } const cases[] = {
        {"opaque", 0xFF, 1.0f, true},
        {"translucent texels", 0x80, 1.0f, false},
        {"opaque, faded to half", 0xFF, 0.5f, false},
        {"almost opaque texels", 0xFE, 1.0f, false},
    };
    IGles3::GlContext* gl = GlDdiGetContext(GrDevGetId(m_device));
    ASSERT_TRUE(gl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t material = PictureMaterial(kRed, kYellow, c.texelAlpha);
        const FrameId frame = Frame({100, 100}, {32, 32}, [material](FrameId painted) {
            const float u = FrameGetUiScale();
            FrameAddMaterialModel(painted, {0, 0, 32 * u, 32 * u}, material, {0, 0}, {1, 1}, 4, nullptr);
        });
        FrameSetOpacity(frame, c.opacity);
        const uint32_t unblended = gl->draw.unblended;
        Draw();
        EXPECT_EQ(gl->draw.unblended - unblended, c.written ? 1u : 0u);
        const uint32_t alpha = uint32_t(float(c.texelAlpha) * c.opacity + 0.5f);
        EXPECT_LE(ImgTestMaxChannelDifference(At(104, 127), Blended(kRed, alpha)), 3u);
        EXPECT_LE(ImgTestMaxChannelDifference(At(112, 127), Blended(kYellow, alpha)), 3u);
        EXPECT_LE(ImgTestMaxChannelDifference(At(99, 110), kBackground), 2u);
        FrameDestroy(frame);
        m_painters.erase(frame);
        FrameTextureHooksGet().releaseMaterial(material);
    }
}

// The window's colour clear is left out when the first thing drawn writes
// every pixel of it opaquely, and only then: a picture one pixel short of
// the window, a translucent picture or a faded one over the whole window
// each show the cleared background where it shows through.
TEST_F(UiDrawTest, TheWindowClearIsLeftOutOnlyUnderAWholeWindowOpaquePicture) {
    const uint32_t kGreen = 0xFF20C040;
    struct Case {
        const char* name;
        uint32_t width;  // pixels from the left edge
        uint32_t texelAlpha;
        float opacity;
        bool leftOut;
    } const cases[] = {
        {"the whole window, opaque", kWidth, 0xFF, 1.0f, true},
        {"one column short", kWidth - 1, 0xFF, 1.0f, false},
        {"translucent texels", kWidth, 0x80, 1.0f, false},
        {"faded to half", kWidth, 0xFF, 0.5f, false},
    };
    IGles3::GlContext* gl = GlDdiGetContext(GrDevGetId(m_device));
    ASSERT_TRUE(gl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t material = PictureMaterial(kGreen, kGreen, c.texelAlpha);
        const uint32_t width = c.width;
        const FrameId frame = Frame({0, 0}, {float(width), float(kHeight)}, [material, width](FrameId painted) {
            const float u = FrameGetUiScale();
            FrameAddMaterialModel(painted, {0, 0, float(width) * u, float(kHeight) * u}, material, {0, 0}, {1, 1}, 4,
                                  nullptr);
        });
        FrameSetOpacity(frame, c.opacity);
        for (int step = 0; step < 2; ++step) {  // the recording, then its replay
            const uint32_t leftOut = gl->windowColorClearsLeftOut;
            Draw();
            EXPECT_EQ(gl->windowColorClearsLeftOut - leftOut, c.leftOut ? 1u : 0u) << "step " << step;
            const uint32_t alpha = uint32_t(float(c.texelAlpha) * c.opacity + 0.5f);
            for (const auto& [x, y] : {std::pair{0u, 0u}, {kWidth / 2, kHeight / 2}, {c.width - 1, kHeight - 1}}) {
                EXPECT_LE(ImgTestMaxChannelDifference(At(x, y), Blended(kGreen, alpha)), 3u) << x << ", " << y;
            }
            if (c.width < kWidth) {
                EXPECT_LE(ImgTestMaxChannelDifference(At(kWidth - 1, kHeight / 2), kBackground), 2u);
            }
        }
        FrameDestroy(frame);
        m_painters.erase(frame);
        FrameTextureHooksGet().releaseMaterial(material);
    }
}

// A whole-window opaque picture drawn again unchanged is copied onto the
// window from a kept copy instead of drawn, with the very same pixels; a
// changed picture (another texture, or the picture moved) is drawn again,
// and a picture that changes every frame is never copied.
TEST_F(UiDrawTest, AWholeWindowPictureDrawnAgainIsCopiedWithTheSamePixels) {
    const uint32_t kBlue = 0xFF2040C0, kYellow = 0xFFF0D020;
    IGles3::GlContext* gl = GlDdiGetContext(GrDevGetId(m_device));
    ASSERT_TRUE(gl);
    const uint32_t first = PictureMaterial(kRed, kYellow, 0xFF);
    const uint32_t second = PictureMaterial(kBlue, kYellow, 0xFF);
    float shift = 0;  // the texture's offset, in texels of the 8 x 8 picture
    uint32_t material = first;
    const FrameId frame = Frame({0, 0}, {float(kWidth), float(kHeight)}, [&](FrameId painted) {
        const float u = FrameGetUiScale();
        FrameAddMaterialModel(painted, {0, 0, float(kWidth) * u, float(kHeight) * u}, material, {shift / 8, 0},
                              {1, 1}, 4, nullptr);
    });
    // The pictures drawn the plain way, one frame each.
    const auto plain = [&](uint32_t m, float s) {
        IGles3::GlWindowPictureSetEnabled(false);
        material = m;
        shift = s;
        FrameInvalidate(frame);
        const std::vector<uint32_t> pixels = Draw();
        IGles3::GlWindowPictureSetEnabled(true);
        return pixels;
    };
    const std::vector<uint32_t> firstPixels = plain(first, 0), secondPixels = plain(second, 0),
                                shiftedPixels = plain(second, 1);
    ASSERT_NE(firstPixels, secondPixels);
    ASSERT_NE(secondPixels, shiftedPixels);
    struct Step {
        const char* name;
        uint32_t material;
        float shift;
        uint32_t copied;  // pictures put on the window from the copy
        const std::vector<uint32_t>& pixels;
    } const steps[] = {
        {"first seen", first, 0, 0, firstPixels},
        {"seen again: kept and copied", first, 0, 1, firstPixels},
        {"copied", first, 0, 1, firstPixels},
        {"another texture, first seen", second, 0, 0, secondPixels},
        {"another texture, kept", second, 0, 1, secondPixels},
        {"moved", second, 1, 0, shiftedPixels},
        {"moved, kept", second, 1, 1, shiftedPixels},
    };
    for (const Step& step : steps) {
        material = step.material;
        if (shift != step.shift || step.copied == 0) {
            shift = step.shift;
            FrameInvalidate(frame);
        }
        const uint32_t copies = gl->windowPicture.copies;
        EXPECT_TRUE(Draw() == step.pixels) << step.name;
        EXPECT_EQ(gl->windowPicture.copies - copies, step.copied) << step.name;
    }
    // Moved every frame: drawn every frame.
    for (int i = 0; i < 3; ++i) {
        shift = float(i % 2 == 0 ? 2 : 3);
        FrameInvalidate(frame);
        const uint32_t copies = gl->windowPicture.copies;
        Draw();
        EXPECT_EQ(gl->windowPicture.copies, copies) << "frame " << i;
    }
    FrameDestroy(frame);
    m_painters.erase(frame);
    FrameTextureHooksGet().releaseMaterial(first);
    FrameTextureHooksGet().releaseMaterial(second);
}

// Text in the built-in font: the glyphs' pixels are light on the dark
// window, inside the frame only.
TEST_F(UiDrawTest, TextInTheBuiltInFontShows) {
    Frame({20, 200}, {300, 40}, [](FrameId frame) {
        const float u = FrameGetUiScale();
        const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
        FrameAddTextModels(frame, u"Hollowmere 0123", 15, {0, 0, 300 * u, 40 * u}, options, nullptr, nullptr,
                           4);
    });
    Draw();
    uint32_t lit = 0, outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            if (ImgTestMaxChannelDifference(At(x, y), kBackground) <= 2)
                continue;
            if (x >= 20 && x < 320 && y >= 200 && y < 240)
                ++lit;
            else
                ++outside;
        }
    }
    EXPECT_GT(lit, 200u);
    EXPECT_EQ(outside, 0u);
}

// A key name and a date from the constant tables go through the text
// system (encoded, decoded from the English string files) and are drawn:
// each lights pixels in its own frame and nowhere else.
TEST_F(UiDrawTest, KeyNameAndDateReachTheScreenThroughTheTextSystem) {
    std::u16string key, date;
    {
        UiTestTexts texts;
        ASSERT_TRUE(texts.Ready());
        ConstCodedText coded;
        ASSERT_TRUE(ConstKeyGetText(33, &coded));
        key = texts.Decode(UiConstTextEncode(coded));
        // 2026-12-14 12:00 UTC.
        ConstTimeFormatDateLong((uint64_t(1797249600) + 11644473600ull) * 10000000ull, &coded);
        date = texts.Decode(UiConstTextEncode(coded));
    }
    ASSERT_EQ(key, u"F2");
    ASSERT_EQ(date, u"Monday, December 14, 2026");
    const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
    Frame({20, 300}, {120, 40}, [&](FrameId frame) {
        const float u = FrameGetUiScale();
        FrameAddTextModels(frame, key.c_str(), unsigned(key.size()), {0, 0, 120 * u, 40 * u}, options, nullptr,
                           nullptr, 4);
    });
    Frame({20, 200}, {400, 40}, [&](FrameId frame) {
        const float u = FrameGetUiScale();
        FrameAddTextModels(frame, date.c_str(), unsigned(date.size()), {0, 0, 400 * u, 40 * u}, options,
                           nullptr, nullptr, 4);
    });
    Draw();
    uint32_t inKey = 0, inDate = 0, outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            if (ImgTestMaxChannelDifference(At(x, y), kBackground) <= 2)
                continue;
            if (x >= 20 && x < 140 && y >= 300 && y < 340)
                ++inKey;
            else if (x >= 20 && x < 420 && y >= 200 && y < 240)
                ++inDate;
            else
                ++outside;
        }
    }
    EXPECT_GT(inKey, 20u);
    // The date is many glyphs long: far more lit pixels than the key's two.
    EXPECT_GT(inDate, 4 * inKey);
    EXPECT_EQ(outside, 0u);
}

// The start screen's panel sits in the middle of the window with the game's
// name on it.
TEST_F(UiDrawTest, StartScreenShowsItsPanelInTheMiddle) {
    UiScreenCreate();
    Draw();
    const uint32_t panel = 0xFF283C54;  // UI_SCREEN_PANEL_COLOR over the window, nearly opaque
    EXPECT_LE(ImgTestMaxChannelDifference(At(kWidth / 2 - 150, kHeight / 2), panel), 4u);
    EXPECT_LE(ImgTestMaxChannelDifference(At(kWidth / 2, kHeight / 2 + 100), kBackground), 2u);
    uint32_t lit = 0;
    for (uint32_t x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x)
        for (uint32_t y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
            lit += ImgTestMaxChannelDifference(At(x, y), panel) > 64 ? 1 : 0;
    EXPECT_GT(lit, 100u) << "no title on the panel";
    UiScreenDestroy();
}

// The picture of a panel with two lines of text in the built-in font and an
// image, compared with the reference picture Game/Ui/TestData/UiFrames.png
// (the lower-left 256 x 96 pixels of the window, top row first).
//
// Tolerance: a pixel matches when each of its colour channels is within 16
// of the reference's; the picture matches when at least 99.5 % of its
// pixels match. That absorbs rounding differences between rasterisers in
// glyph edges and filtered texels, while a glyph missing, moved by a pixel
// or drawn in another colour fails it.
//
// To renew the reference: see MismatchedPixels, with the area 256x96+0+440.
TEST_F(UiDrawTest, FramesWithTextMatchTheReferencePicture) {
    uint32_t texels[64];
    for (uint32_t i = 0; i < 64; ++i)
        texels[i] = ((i % 8) / 2 + (i / 8) / 2) % 2 ? 0xFFF0D020 : 0xFF2040E0;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    HGrTexture texture = hooks.createImage(texels, 8, 8, GR_TEXTURE_NO_MIP_LEVELS);
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
    const uint32_t material = hooks.createMaterial(1, &texture, &op, &layerFlags, 0x20003E0, 0, 0);
    GrTextureClose(texture);
    Frame({8, 8}, {240, 80}, [material](FrameId frame) {
        const float u = FrameGetUiScale();
        FrameAddSolidModel(frame, {0, 0, 240 * u, 80 * u}, 0xFF304860, 0, nullptr);
        FrameAddSolidModel(frame, {4 * u, 4 * u, 236 * u, 6 * u}, 0xC0E0E0E0, 1, nullptr);
        FrameAddMaterialModel(frame, {200 * u, 40 * u, 232 * u, 72 * u}, material, {0, 0}, {1, 1}, 4,
                              nullptr);
        const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
        FrameAddTextModels(frame, u"Hollowmere", 10, {8 * u, 48 * u, 190 * u, 76 * u}, options, nullptr,
                           nullptr, 4);
        FrameAddTextModels(frame, u"Frames 0123456789", 17, {8 * u, 12 * u, 230 * u, 40 * u}, options,
                           nullptr, nullptr, 4);
    });
    Draw();
    hooks.releaseMaterial(material);
    EXPECT_LE(MismatchedPixels("UiFrames.png", 0, kHeight - 96, 256, 96), 256u * 96 / 200)
        << "pixels unlike the reference";
}

// The start screen at run time: changing the UI size, then the text size,
// lays the screen out again at once, so the next drawn frame shows the
// panel at the new scale and the title in the font of the new size. Each
// picture (the middle 400 x 200 pixels of the window) is compared with its
// reference with the tolerance above. The fonts are the built-in one at 14
// pixels for text size 0 and 20 for text size 1.
TEST_F(UiDrawTest, SizeChangesRelayTheStartScreenAtOnce) {
    for (uint32_t step = 0; step < 2; ++step) {
        const int32_t extents[2] = {8, step ? 20 : 14};
        for (uint32_t style = 0; style < 8; ++style)
            FrameFontRegister(0, step, style, 0, extents, 0, nullptr, nullptr, 0);
    }
    FrameSetUiSize(0);
    UiScreenCreate();
    struct Step {
        int32_t uiSize;
        int32_t textSize;
        const char* reference;
    };
    const Step kSteps[] = {{0, 0, "UiStartSize.png"}, {-2, 0, "UiStartUiSmaller.png"}, {0, 1, "UiStartTextLarger.png"}};
    constexpr uint32_t kLeft = (kWidth - 400) / 2, kTop = (kHeight - 200) / 2;
    for (const Step& step : kSteps) {
        FrameSetUiSize(step.uiSize);
        FrameSetTextSize(step.textSize);
        Draw();
        EXPECT_LE(MismatchedPixels(step.reference, kLeft, kTop, 400, 200), 400u * 200 / 200)
            << step.reference << ": pixels unlike the reference";
    }
    UiScreenDestroy();
    FrameSetUiSize(0);
    FrameSetTextSize(0);
}

}  // namespace
