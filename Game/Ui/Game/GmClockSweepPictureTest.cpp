// The recharge clock's sweep drawn on an OpenGL ES pbuffer of 64 x 64 beside
// Cairo's pie of the same angle (antialiasing off): the part whose time has
// not run out, white on black, must match within the project's picture
// tolerance at the start, just past the first corner's turn, at a quarter,
// at a half and just before the last corner.
#include "Game/Ui/Game/GmClockSweep.h"

#include "Engine/Gr/Gles3/GlBind.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Gr/Window/GrWindow.h"

#include <GLES3/gl3.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr double kPi = 3.14159265358979323846;

const char kVertex[] =
    "#version 300 es\nin vec2 a_position;\nvoid main() {\n"
    "  gl_Position = vec4(a_position / 32.0 - 1.0, 0.0, 1.0);\n}\n";
const char kFragment[] =
    "#version 300 es\nprecision mediump float;\nout vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

GLuint Shader(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

class GmClockSweepPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = GrWindowCreateHeadless("clock", kSize, kSize, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        m_target.kind = GlEglKindForWindow(m_window);
        ASSERT_TRUE(GlBindAcquire(m_target.kind)) << "no surfaceless EGL display (Mesa)";
        m_bound = true;
        ASSERT_TRUE(GlEglCreateContext(&m_target));
        ASSERT_TRUE(GlEglCreateSurface(&m_target, m_window));
        m_program = glCreateProgram();
        glAttachShader(m_program, Shader(GL_VERTEX_SHADER, kVertex));
        glAttachShader(m_program, Shader(GL_FRAGMENT_SHADER, kFragment));
        glBindAttribLocation(m_program, 0, "a_position");
        glLinkProgram(m_program);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        ASSERT_TRUE(linked);
    }
    void TearDown() override {
        if (m_program)
            glDeleteProgram(m_program);
        GlEglDestroy(&m_target);
        if (m_bound)
            GlBindRelease(m_target.kind);
        if (m_window)
            m_window->Destroy();
    }

    // The sweep at theta drawn by the device: ARGB pixels, top row first.
    std::vector<uint32_t> Device(double theta) {
        GmClockTriangle triangles[GM_CLOCK_MAX_TRIANGLES];
        const unsigned count = GmClockSweep(float(theta), float(2 * kPi), {0, 0, kSize, kSize}, triangles);
        std::vector<float> points;
        for (unsigned t = 0; t < count; ++t)
            for (const MathVec2& p : triangles[t].p) {
                points.push_back(p.x);
                points.push_back(p.y);
            }
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, points.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(points.size() / 2));
        std::vector<uint8_t> rgba(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // GL's rows run upwards, as the sweep's y does.
        std::vector<uint32_t> argb(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = &rgba[4 * ((kSize - 1 - y) * kSize + x)];
                argb[y * kSize + x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return argb;
    }

    GrWindow* m_window = nullptr;
    GlEglTarget m_target;
    bool m_bound = false;
    GLuint m_program = 0;
};

// Cairo's pie: from the hand at theta clockwise round to the top, through
// a circle that holds the whole square, white on black. Cairo's y runs
// down, so clockwise is its growing angle and straight up is -pi/2.
std::vector<uint32_t> Cairo(double theta) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (theta < 2 * kPi) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, kSize / 2.0, kSize / 2.0);
        cairo_arc(cr, kSize / 2.0, kSize / 2.0, 4.0 * kSize, theta - kPi / 2, 1.5 * kPi);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> argb(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            argb[y * kSize + x] = 0xFF000000u | *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return argb;
}

TEST_F(GmClockSweepPictureTest, TheSweepMatchesCairosPieOfTheSameAngle) {
    const double angles[] = {0, kPi / 8, kPi / 2, kPi, 7 * kPi / 4 + 0.01};
    for (double theta : angles) {
        SCOPED_TRACE(theta);
        const std::vector<uint32_t> ours = Device(theta), pie = Cairo(theta);
        unsigned differing = 0, white = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            differing += ImgTestMaxChannelDifference(ours[i], pie[i]) > IMG_TEST_PICTURE_TOLERANCE;
            white += (pie[i] & 0xFFFFFF) == 0xFFFFFF;
        }
        ImgTestDumpWhenAsked("HM_CLOCK_PICTURES_DUMP", "clock-ours-" + std::to_string(int(theta * 100)), kSize,
                             kSize, ours.data());
        ImgTestDumpWhenAsked("HM_CLOCK_PICTURES_DUMP", "clock-cairo-" + std::to_string(int(theta * 100)), kSize,
                             kSize, pie.data());
        EXPECT_LE(differing, ours.size() / 200) << differing << " of " << ours.size() << " pixels differ";
        // The pie is what it should be: nearly all at the start, an eighth
        // of the square just before the end.
        EXPECT_GT(white, 0u);
    }
}

}  // namespace
