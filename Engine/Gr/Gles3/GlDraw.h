// Draw batches of the OpenGL ES device: the batch's records turned into a
// draw list (groups in order, items of one vertex format together), then
// drawn pass by pass over each run of one shader, with textures, lights,
// depth and colour state, the built-in constants and the transforms set
// only when they change. Also the light table of DDI_CMD_SET_LIGHT.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/Gles3/GlBuffer.h"
#include "Engine/Gr/Gles3/GlDrawShader.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <vector>

namespace IGles3 {

struct GlContext;

enum : uint32_t { GR_LIGHT_DIRECTIONAL = 0, GR_LIGHT_OMNI = 1 };
constexpr uint32_t GL_LIGHT_SLOTS = 32;

struct GlLight {
    uint32_t type = GR_LIGHT_DIRECTIONAL;
    float position[3] = {};
    float diffuse[4] = {};
    float ambient[4] = {};
    float invFar32 = 0;  // 32 / far distance
    float farCapped = 0;
};

struct GlDrawItem {
    const DdiCmdDraw* item = nullptr;
    const DdiCmdSetCollage* material = nullptr;
    const DdiCmdSelectShader* shader = nullptr;
    uint32_t pretransformed = 0;
    GlGeometryDraw geometry;
    bool prepared = false;
    int32_t next = -1;
};

struct GlDrawState {
    float cameraPosition[4] = {0, 0, 0, 1};
    const DdiCmdSetCollage* material = nullptr;
    uint32_t colorWrite = 0xFFFFFFFF;
    uint32_t textureFactor = 0xFFFFFFFF;
    float depthBias = 0;
    GLenum depthFunc = GL_LESS;
    uint8_t depthWrite = 1;
    uint8_t depthTest = 0;
    uint32_t cameraId = 0xFFFFFFFF;
    const DdiCmdDraw* item = nullptr;
    float ambient[4] = {};
    uint32_t dirCount = 0;
    int32_t dirSlots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t omniCount = 0;
    int32_t omniSlots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The last item's flags; 0x100 (fog off) as the device's render states
    // start, so the first fogged item switches fog on.
    uint32_t itemFlags = 0x100;
    float projection[16] = {};
    float view[16] = {};
    float viewProj[16] = {};
    float worldViewProj[16] = {};  // of the item being drawn
    uint32_t pass = 0;
    const DdiCmdSelectShader* shader = nullptr;
    GlDrawPass passInfo;
    uint32_t registers[GL_BUILTIN_CONSTS] = {};
    float sceneDepthTest = 0;  // the fragment depth test value last put in the uniform block
};

struct GlDrawContext {
    GlDrawState state;
    std::vector<GlDrawItem> items;
    GlLight lights[GL_LIGHT_SLOTS];
    // The last value of each uniform location below 256, per program.
    std::map<GLuint, std::vector<float>> uniformCache;
    uint32_t draws = 0;  // draw calls issued, for tests and counters
    uint32_t unblended = 0;  // of them, written without the blend their pass asks for (alpha 1)
};

int32_t DrawBatch(GlContext* context, const DdiCmdDrawBatch* batch);
int32_t DrawSetLight(GlContext* context, const DdiCmdSetLight& record);
void DrawStateReset(GlContext* context);
// The height-haze and distance-haze (fog) constants of the device's fog and
// haze settings; zeros for one that is off.
void DrawHazeConstants(const GlContext& context, float height[4], float distance[4]);

// Row-major 4 x 4 helpers with row vectors (p' = p x M).
void DrawMatrixMultiply(float out[16], const float a[16], const float b[16]);
void DrawMatrixTranspose(float m[16]);
// A determinant at or below 1e-8 gives the zero matrix.
void DrawMatrixInvert(float out[16], const float m[16]);

}  // namespace IGles3
