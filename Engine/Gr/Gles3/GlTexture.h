// Textures of the OpenGL ES device: the device copy of each renderer texture,
// created the first time its id is bound, touched, updated or drawn into,
// in the first of the renderer's candidate formats that the device takes,
// and filled level by level through the renderer's blit callbacks (which
// convert the stored pixels, decoding block formats the driver cannot
// sample). Render-target textures share one depth texture per size. The
// residency rules (quality skip, rebuilding after a surface change) live in
// GlTextureResidency.cpp. Render thread only.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/Gles3/GlShaderStates.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace IGles3 {

struct GlContext;

enum : uint32_t {
    DDI_TEXTURE_2D = 0,
    DDI_TEXTURE_VOLUME = 1,
    DDI_TEXTURE_CUBE = 2,
};

// Texture flags of the renderer that the device reads.
enum : uint32_t {
    DDI_TEXTURE_SKIP_ONE_LESS = 0x8,
    DDI_TEXTURE_NEVER_SKIP = 0x10,
    DDI_TEXTURE_NO_BUDGET = 0x20,
    DDI_TEXTURE_HIGH_PRIORITY = 0x200,
    DDI_TEXTURE_RENDER_TARGET = 0x10000,
    DDI_TEXTURE_TRANSFER_DEVICE = 0x20000,
};

// Flags of a device format.
enum : uint32_t {
    FORMAT_COMPRESSED = 0x2,
    FORMAT_RENDER_TARGET = 0x4,
};

struct GlFormat {
    GLenum internalFormat;  // GL_INVALID_ENUM: not a device format
    GLenum format;
    GLenum type;
    uint32_t bits;
    uint32_t flags;
};

// The device format of a GR_FORMAT_* value (GR_FORMATS gives the "none"
// row). With block compression the DXT1-DXT5 rows are compressed formats.
GlFormat GlTextureFormat(uint32_t grFormat, bool blockCompression);

// A depth texture shared by the render targets of one size.
struct GlDepthTexture {
    uint32_t refCount = 0;
    uint32_t width = 0, height = 0;
    GLuint name = 0;
};

struct GlTexture {
    GLuint name = 0;               // 0 while the device has no copy
    // Every level back to back, for region updates (filled by the blitter,
    // so never zeroed first).
    std::unique_ptr<uint8_t[]> buffer;
    size_t bufferBytes = 0;
    float drawValue = 0;
    GlDepthTexture* depth = nullptr;
    uint32_t width = 0, height = 0;
    uint32_t flags = 0;
    uint32_t format = 0;           // GR_FORMATS: none
    uint32_t decodedFrom = 0;      // block format decoded at upload into RGBA (GR_FORMATS: none)
    // Every texel of every level has one colour (as sampled, 0..1): a draw
    // takes it from the fragment block instead of sampling.
    bool solid = false;
    float solidColor[4] = {};
    // Every texel of every level samples with alpha 1 (a format without
    // alpha, or every alpha 255): drawn with a colour of alpha 1, blending
    // it over the target would only write it.
    bool opaque = false;
    // Stamped from the context's count at every change of the texels
    // (uploads and region updates), so no two contents share a stamp even
    // when an id and a GL name come back; a texture drawn into as a target
    // changes without it, so is marked.
    uint64_t version = 0;
    bool target = false;
    uint32_t bitsPerPixel = 0;
    uint32_t lastUsedFrame = 0;
    uint32_t levels = 0;
    uint32_t skippedLevels = 0;
    uint32_t textureId = DDI_INVALID_ID;
    uint32_t type = DDI_TEXTURE_2D;
    uint32_t memorySize = 0;
    GlTexture* prev = nullptr;     // the context's list, longest unused first
    GlTexture* next = nullptr;
};

struct GlTextureState {
    std::vector<GlTexture*> texArray;
    GlTexture* head = nullptr;
    GlTexture* tail = nullptr;
    uint32_t supportedFormats = 0;        // bit per GR_FORMAT_*
    uint32_t supportedRenderTargets = 0;  // bit per GR_FORMAT_*
    bool blockCompression = false;        // the driver samples DXT1-DXT5
    uint32_t qualitySkip = 0;
    uint32_t aboveQualitySkip = 0;  // textures whose skip exceeds the quality skip
    uint32_t samplerCount = 0;
    uint32_t samplers[SHADER_MAX_STAGES] = {};
    uint32_t solidMask = 0;  // bound samplers whose texture is solid (TextureBindSamplers)
    uint32_t opaqueMask = 0;  // bound samplers whose texture is opaque (TextureBindSamplers)
    uint32_t activeUnit = 0;
    uint64_t versions = 0;  // texel changes so far (GlTexture::version)
    std::map<uint64_t, GlDepthTexture*> depthTable;  // key: width << 32 | height
};

// Fills the format masks from the table and the driver's extensions; the
// context must be current.
void TextureProbeFormats(GlContext* context);

// Whether block-compressed textures stay compressed on the device. A
// software rasteriser (Mesa's llvmpipe) decodes a block at every texel it
// fetches, which made a compressed texture cost about twice a plain one per
// pixel drawn, so by default textures are decoded once at upload there and
// kept compressed only on hardware. Tests force either path.
enum class GlBlockCompression { AUTO, ON, OFF };
void GlTextureSetBlockCompression(GlBlockCompression mode);

// Whether the driver has the named extension; the context must be current.
bool GlHasExtension(const char* name);

// True for Mesa's software rasterisers; the context must be current.
bool GlIsSoftwareRenderer();

// The texture of an id, created on first use (null for DDI_INVALID_ID or an
// id the renderer does not know).
GlTexture* TextureGet(GlContext* context, uint32_t textureId);
void TextureFree(GlContext* context, uint32_t textureId);
// Binds each sampler's texture and works out solidMask and opaqueMask; the colours of the
// solid ones go to the fragment block's solidTexel.
void TextureBindSamplers(GlContext* context, uint32_t samplerCount, const uint32_t textureIds[], float drawValue);
void TextureUnbindAll(GlContext* context);
// A render target's GL names: result 0 with the colour texture (and, when
// asked, the shared depth texture of its size); 7 for a read-back of a
// render target or, with renderTargetOnly, a texture that is none; 8 when
// the device has no copy.
int32_t TextureGetForTarget(GlContext* context, uint32_t textureId, bool readBack, bool renderTargetOnly,
                            bool wantDepth, GLuint* color, GLuint* depth, uint32_t* width, uint32_t* height);
// 1 with the size, or 0 with a zero size when the texture does not exist.
int TextureGetSize(GlContext* context, uint32_t textureId, uint32_t* width, uint32_t* height);
void TextureDestroyAll(GlContext* context);

// The commands.
int32_t TextureTouch(GlContext* context, const DdiCmdTouchTextures* cmd);
int32_t TextureRegion(GlContext* context, const DdiCmdTextureRegion& cmd);

// The GL texture of an id without creating it (0 when none).
GLuint GlTextureGetName(GlContext* context, uint32_t textureId);

// Residency (GlTextureResidency.cpp).
uint32_t TextureMemorySize(const GlTexture& texture, uint32_t skip);
void TextureSetQualitySkip(GlContext* context, uint32_t levels);
// Deletes every GL object of the textures, keeping the objects (before the
// surface is replaced); TextureRebuildLost makes them again.
void TextureReleaseDeviceObjects(GlContext* context);
void TextureRebuildLost(GlContext* context);

// Internal to the texture units: creation under an id, destruction and the
// list of the context.
GlTexture* TextureCreate(GlContext* context, uint32_t textureId);
void TextureDestroy(GlContext* context, GlTexture* texture);
void TextureListMoveToTail(GlTextureState* state, GlTexture* texture);

}  // namespace IGles3
