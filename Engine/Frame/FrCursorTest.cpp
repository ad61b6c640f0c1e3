// The cursor: the built-in arrow, the software cursor's hot spot, frame
// cursors and the hardware cursor's updates.
#include "Engine/Frame/FrameCursor.h"

#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Gr/Img/ImgDxt.h"

#include <gmock/gmock.h>

namespace {

// The arrow decoded: 'B' black, 'W' white, '.' transparent, '?' anything
// else.
std::vector<std::string> DecodeArrow() {
    std::vector<std::string> rows(32, std::string(32, ' '));
    const uint8_t* blocks = FrameCursorArrowBlocks();
    for (unsigned b = 0; b < 64; ++b) {
        uint32_t pixels[16];
        ImgDxtDecodeBlock(pixels, blocks + b * 8, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        for (unsigned i = 0; i < 16; ++i) {
            const uint32_t p = pixels[i];
            const char c = (p >> 24) == 0 ? '.' : p == 0xFF000000 ? 'B' : p == 0xFFFFFFFF ? 'W' : '?';
            rows[(b / 8) * 4 + i / 4][(b % 8) * 4 + i % 4] = c;
        }
    }
    return rows;
}

TEST(FrameCursorArrow, IsAWhiteArrowWithABlackOutlineAndItsTipAtTheOrigin) {
    const std::vector<std::string> rows = DecodeArrow();
    EXPECT_EQ(rows[0][0], 'B');
    unsigned tallest = 0, widest = 0, white = 0;
    for (unsigned y = 0; y < 32; ++y) {
        for (unsigned x = 0; x < 32; ++x) {
            const char c = rows[y][x];
            EXPECT_NE(c, '?') << x << "," << y;
            if (c == '.')
                continue;
            tallest = std::max(tallest, y + 1);
            widest = std::max(widest, x + 1);
            white += c == 'W';
            // The outline: every white pixel has only drawn pixels around it.
            if (c == 'W') {
                EXPECT_NE(rows[y][x - 1], '.') << x << "," << y;
                EXPECT_NE(rows[y][x + 1], '.') << x << "," << y;
            }
        }
    }
    EXPECT_EQ(tallest, 21u);
    EXPECT_LE(widest, 12u);
    EXPECT_GT(white, 40u);
}

class FrameCursorTest : public FrameSysTest {};

TEST_F(FrameCursorTest, TheSoftwareCursorCentresItsHotSpotPixelOnThePointer) {
    HGrModel model = FrameCursorGetModel();
    ASSERT_TRUE(model);  // the recorder offers no hardware cursor
    FrameSetSystemCursorFile(2, u"Hand.tga", {16, 16});
    FrameSetSystemCursor(2);
    FrameCursorMove(0.5f, 0.5f);
    const MathVec2 screen = FrameGetScreenSize();
    const float s = 32 * FrameGetUiScale();
    const GrQuad quad = GrModelGetQuad(FrameCursorGetModel(), 0);
    // Pixel (16, 16) from the top-left: its centre is 16.5 pixels right of
    // the left edge and 16.5 pixels below the top edge.
    EXPECT_FLOAT_EQ(quad.rect.x0 + 16.5f / 32 * s, screen.x / 2);
    EXPECT_FLOAT_EQ(quad.rect.y1 - 16.5f / 32 * s, screen.y / 2);
    EXPECT_FLOAT_EQ(quad.rect.x1 - quad.rect.x0, s);
}

TEST_F(FrameCursorTest, IsDrawnAfterTheFramesOnlyWhileShown) {
    Step();
    std::vector<std::string> lines = TakeDrawLines();
    const uint32_t id = GrModelGetId(FrameCursorGetModel());
    auto drawsCursor = [id](const std::vector<std::string>& all) {
        for (const std::string& line : all)
            if (line.find("DRAW_INDEXED model=" + std::to_string(id) + " ") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(drawsCursor(lines));
    FrameShowCursor(false);
    FrameShowCursor(false);
    FrameShowCursor(true);
    Step();
    EXPECT_FALSE(drawsCursor(TakeDrawLines()));
    FrameShowCursor(true);
    Step();
    EXPECT_TRUE(drawsCursor(TakeDrawLines()));
}

TEST_F(FrameCursorTest, AFrameCursorShowsOverItsFrameAndTheSystemShapeReturnsWhenItGoes) {
    FrameSetSystemCursorFile(1, u"Beam.tga", {8, 0});
    FrameSetSystemCursorFile(3, u"Move.tga", {16, 16});
    const FrameId frame = FrameCreate(0, 0, 5, nullptr, 0, nullptr);
    FrameSetCursor(frame, 1);
    FrameCursorActivate(frame);
    EXPECT_EQ(FrameCursorGetActiveFrame(), frame);
    EXPECT_EQ(FrameCursorGetHotSpot().x, 8);
    // Changing the system shape while the frame's cursor shows changes
    // nothing visible.
    FrameSetSystemCursor(3);
    EXPECT_EQ(FrameCursorGetHotSpot().x, 8);
    FrameDestroy(frame);
    EXPECT_EQ(FrameCursorGetActiveFrame(), 0u);
    EXPECT_EQ(FrameCursorGetHotSpot().x, 16);
    FrameSetSystemCursor(0);
}

// With a hardware cursor the device gets the image and hot spot when they
// changed, and no texture when the cursor hides.
class FrameHardwareCursorTest : public FrameSysTest {
protected:
    FrameHardwareCursorTest() { m_probeCaps = 0x40; }
};

HGrTexture s_cursorTexture;
HGrTexture LoadTestTexture(const char16_t*, uint32_t) {
    return HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(s_cursorTexture)));
}

TEST_F(FrameHardwareCursorTest, TheDeviceCursorIsSetWhenItChangesAndClearedWhenHidden) {
    EXPECT_FALSE(FrameCursorGetModel());
    uint32_t textureId;
    s_cursorTexture = GrTestTextureCreate(&textureId);
    FrameTextureHooks hooks = {};
    hooks.loadArt = LoadTestTexture;
    FrameSetTextureHooks(&hooks);
    FrameSetSystemCursorFile(0, u"Arrow.tga", {0, 0});
    Step();
    auto cursorLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind("CURSOR", 0) == 0 || line.rfind("SET_CURSOR", 0) == 0)
                found.push_back(line);
        return found;
    };
    std::vector<std::string> set = cursorLines(TakeDrawLines());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].find(std::to_string(textureId)), std::string::npos) << set[0];
    Step();
    EXPECT_TRUE(cursorLines(TakeDrawLines()).empty());
    FrameShowCursor(false);
    Step();
    EXPECT_EQ(cursorLines(TakeDrawLines()).size(), 1u);
    FrameShowCursor(true);
    Step();
    EXPECT_EQ(cursorLines(TakeDrawLines()).size(), 1u);
    FrameSetTextureHooks(nullptr);
    FrameShutdown();
    FrameArtCacheClear();
    GrTestTextureClose(s_cursorTexture);
    FrameInit(m_device);
}

// The pre-game scene draws before the frames' step and so opens the
// device's sub-frame first; a cursor that changes then is still set (the
// device takes a cursor only outside a sub-frame): after that frame, so the
// next frame's commands begin with it.
TEST_F(FrameHardwareCursorTest, ACursorChangeAfterTheSceneDrewFirstIsSetAfterTheFrame) {
    uint32_t textureId;
    s_cursorTexture = GrTestTextureCreate(&textureId);
    FrameTextureHooks hooks = {};
    hooks.loadArt = LoadTestTexture;
    FrameSetTextureHooks(&hooks);
    FrameSetSystemCursorFile(0, u"Arrow.tga", {0, 0});
    GrDevClear(m_device, DDI_CLEAR_COLOR, 0);  // the scene's drawing opens the sub-frame
    ASSERT_TRUE(GrDevInSubFrame(m_device));
    Step();
    auto cursorAt = [](const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("SET_CURSOR", 0) == 0)
                return int(i);
        return -1;
    };
    EXPECT_EQ(cursorAt(TakeDrawLines()), -1);
    Step();
    const std::vector<std::string> lines = TakeDrawLines();
    ASSERT_EQ(cursorAt(lines), 0) << (lines.empty() ? "" : lines[0]);
    EXPECT_NE(lines[0].find(std::to_string(textureId)), std::string::npos) << lines[0];
    FrameSetTextureHooks(nullptr);
    FrameShutdown();
    FrameArtCacheClear();
    GrTestTextureClose(s_cursorTexture);
    FrameInit(m_device);
}

TEST_F(FrameCursorTest, TheGamepadCursorRepeatsFrameCursorsButNotTheArrow) {
    s_cursorTexture = GrTestTextureCreate();
    FrameTextureHooks hooks = {};
    hooks.loadArt = LoadTestTexture;
    FrameSetTextureHooks(&hooks);
    FrameSetSystemCursorFile(1, u"Beam.tga", {8, 0});
    const FrameId frame = FrameCreate(0, 0, 5, nullptr, 0, nullptr);
    struct Case {
        uint32_t shape;
        bool repeated;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}}) {
        FrameSetCursor(frame, c.shape);
        FrameCursorActivate(frame);
        EXPECT_EQ(FrameGetGamepadOverlayArt() != nullptr, c.repeated) << c.shape;
    }
    FrameCursorActivate(0);  // the pointer left the frame
    EXPECT_FALSE(FrameGetGamepadOverlayArt());
    FrameCursorActivate(frame);
    FrameSetCursorImage(frame, u"Hand.tga", {4, 4});
    EXPECT_TRUE(FrameGetGamepadOverlayArt());
    FrameClearCursor(frame);
    EXPECT_FALSE(FrameGetGamepadOverlayArt());
    FrameDestroy(frame);
    FrameSetTextureHooks(nullptr);
    FrameShutdown();
    FrameArtCacheClear();
    GrTestTextureClose(s_cursorTexture);
    FrameInit(m_device);
}

}  // namespace
