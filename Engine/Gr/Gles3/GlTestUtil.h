// Test helpers of the OpenGL ES device: a fake renderer behind the callback
// table (textures holding pixels in any stored format and converted through
// the image library's blitter, metrics, geometry, cameras and models), a
// writer of command records, and GL read-backs of textures and targets.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiCallbacks.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

struct GlFakeTexture {
    uint32_t type = 0;  // 0 2-D, 2 cube
    uint32_t width = 0, height = 0, levels = 1, flags = 0;
    uint32_t storedFormat = 0;
    std::vector<uint32_t> candidates;           // device format candidates, in order
    std::vector<std::vector<uint8_t>> bits;     // per face * levels + level, rows packed
    uint32_t releases = 0;                      // textureReleaseBits calls
};

struct GlFakeGeoset {
    uint32_t format = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

// The fake renderer's state; tests fill it before executing records.
struct GlFakeRenderer {
    std::map<uint32_t, GlFakeTexture> textures;
    std::map<uint32_t, std::vector<uint32_t>> collages;  // collage id -> texture ids
    std::map<uint32_t, GlFakeGeoset> geosets;
    std::map<uint32_t, GlFakeGeoset> dynasets;
    std::map<uint32_t, std::vector<float>> modelBones;  // model id -> 12 floats per bone (3 rows of 4)
    // model id -> the model's perturbation matrices (00, 01, 10, 11) and
    // texture matrices (4 x 4, row-major, whatever the set asks for)
    std::map<uint32_t, std::vector<std::array<float, 4>>> modelPerturb;
    std::map<uint32_t, std::vector<std::array<float, 16>>> modelTexMatrices;
    std::vector<int32_t> lastTexValues, lastTexFlags;  // of the last texture-matrix request
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t metrics[3][26] = {};
    uint32_t metricSet[3] = {};
    uint32_t mode = 2;
};

GlFakeRenderer& GlFake();
void GlFakeReset();
const GrDdiCallbacks* GlFakeCallbacks();

// A stored 2-D texture of one format with random (or given) level-0 pixels
// and its lower levels made by the blitter's mip filter.
GlFakeTexture& GlFakeAddTexture(uint32_t id, uint32_t storedFormat, uint32_t width, uint32_t height,
                                uint32_t levels, std::vector<uint32_t> candidates, uint32_t seed);
// A texture of one colour (ARGB), stored as A8R8G8B8.
GlFakeTexture& GlFakeAddSolidTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t argb);
// A render-target texture (A8B8G8R8).
GlFakeTexture& GlFakeAddRenderTarget(uint32_t id, uint32_t width, uint32_t height);
// Pixels of a stored level converted to A8B8G8R8 (bytes R, G, B, A).
std::vector<uint8_t> GlFakeLevelRgba(uint32_t id, uint32_t level, uint32_t face = 0);

// Builds a buffer of records.
class GlStream {
public:
    GlStream& Create(uint32_t adapter = 0);
    GlStream& Update(uint32_t mask);
    GlStream& Clear(uint32_t flags, uint32_t color);
    GlStream& SetRenderTarget(uint32_t colorId, bool useDepth);
    GlStream& SetViewport(float x0, float y0, float x1, float y1);
    GlStream& Touch(const std::vector<uint32_t>& ids);
    GlStream& Region(uint32_t textureId, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    GlStream& Free(uint32_t type, uint32_t id);
    GlStream& Capture(uint32_t* pixels, uint32_t width, uint32_t height);  // A8R8G8B8, top row first
    GlStream& CopyBackBuffer(uint32_t textureId);
    GlStream& EndFrame();
    GlStream& Destroy();
    GlStream& SetLight(uint32_t slot, uint32_t type, const float diffuseBgr[3], const float ambientBgr[3],
                       const float position[3], float farDistance);
    // A batch: begin, then shader / material / draw records, then end.
    GlStream& BatchBegin();
    GlStream& Shader(uint32_t shaderId, uint32_t flags);
    GlStream& Material(uint32_t collageId, float nearestDepth = 0);
    GlStream& Draw(bool geoset, uint32_t modelId, uint32_t geometryId, uint32_t renderFlags, uint32_t color,
                   uint32_t group, uint32_t lightMask = 0, uint32_t transformId = 0);
    GlStream& BatchEnd();

    // Runs every record on the context; the last record's result.
    int32_t Run(uint32_t contextId);
    void Reset() { m_words.clear(); }

private:
    void Append(const void* record, uint32_t bytes);
    std::vector<uint32_t> m_words;
    size_t m_batchStart = 0;
};

// Every texel of one level of a 2-D GL texture, as R, G, B, A bytes with
// row 0 first: fetched exactly by a small program into an RGBA target
// (value * scale + bias per channel), so block and float formats read back
// too. Leaves the default framebuffer bound and the program unbound.
std::vector<uint8_t> GlTestFetchTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t level,
                                        const float scale[4] = nullptr, const float bias[4] = nullptr);
// The currently bound framebuffer's pixels as R, G, B, A bytes, row 0 (the
// bottom in GL) first.
std::vector<uint8_t> GlTestReadPixels(uint32_t width, uint32_t height);
