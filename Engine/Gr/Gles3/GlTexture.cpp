// Textures of the OpenGL ES device: the format table, creation and upload,
// sampler binding, region updates, render-target access with shared depth
// textures, and freeing.
#include "Engine/Gr/Gles3/GlTexture.h"
#include "Engine/Gr/Gles3/GlTextureDxt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace IGles3 {
namespace {

// Keeps one GlTexture per renderer texture id, made on the first lookup through TextureGet and
// held in both an id table and a list ordered by last use. Creation asks the renderer through
// callbacks for type, size and format candidates, picks a format against the masks
// TextureProbeFormats filled, then has the renderer write each level for upload, so the probe must
// come before the first texture. Drawing goes through TextureBindSamplers, which compares wanted
// ids with tracked ones to skip needless GL calls. Tracked sampler ids, the active unit and the
// real GL bindings must therefore change together.
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT1 = 0x83F1;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT3 = 0x83F2;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT5 = 0x83F3;

// Shared by every context, but read only in TextureProbeFormats, which stores its decision in the
// context.
GlBlockCompression s_blockCompression = GlBlockCompression::AUTO;

// Uploads bind on a unit no sampler uses, so the samplers' bindings stay as
// they are tracked.
constexpr GLenum GL_UPLOAD_UNIT = GL_TEXTURE0 + 15;

// Leaves textures.activeUnit untouched on purpose: UploadUnitEnd reads it to return to the unit
// the sampler code believes is active. Each begin needs its end, or the next sampler bind could
// land on the upload unit.
void UploadUnitBegin() {
    glActiveTexture(GL_UPLOAD_UNIT);
}
void UploadUnitEnd(GlContext* context, GLenum target) {
    glBindTexture(target, 0);
    glActiveTexture(GL_TEXTURE0 + context->textures.activeUnit);
}

// GL_INVALID_ENUM as the internal format is the mark of a format the device does not keep;
// TextureProbeFormats tests that field alone, so a row may still carry a usable format and type.
constexpr GlFormat kNone = {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 0, 0};

// The table by GR_FORMAT_*; the last row stands for no format.
constexpr GlFormat kFormats[GR_FORMATS + 1] = {
    {GL_INVALID_ENUM, GL_RGBA, GL_UNSIGNED_BYTE, 32, FORMAT_RENDER_TARGET},             // A8R8G8B8
    {GL_INVALID_ENUM, GL_RGBA, GL_UNSIGNED_BYTE, 32, FORMAT_RENDER_TARGET},             // X8R8G8B8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 16, FORMAT_RENDER_TARGET},      // A4R4G4B4
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 16, FORMAT_RENDER_TARGET},      // A1R5G5B5
    {GL_INVALID_ENUM, GL_RGB, GL_UNSIGNED_BYTE, 24, FORMAT_RENDER_TARGET},              // R8G8B8
    {GL_INVALID_ENUM, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, FORMAT_RENDER_TARGET},       // R5G6B5
    {GL_INVALID_ENUM, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, FORMAT_RENDER_TARGET},    // X1R5G5B5
    {GL_R32F, GL_RED, GL_FLOAT, 32, 0},                                                 // R32F
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 16, 0},                         // A8L8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, 0},                          // A4L4
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, 0},                          // I8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, 0},                          // L8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, 0},                          // A8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, 0},                          // P8
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 16, 0},                         // V8U8
    {GL_INVALID_ENUM, GL_RGB, GL_INVALID_ENUM, 4, FORMAT_COMPRESSED},                   // DXT1
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXT2
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXT3
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXT4
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXT5
    {GL_INVALID_ENUM, GL_INVALID_ENUM, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},          // DXTA
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXTL
    {GL_INVALID_ENUM, GL_RGBA, GL_INVALID_ENUM, 8, FORMAT_COMPRESSED},                  // DXTN
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 32, FORMAT_RENDER_TARGET},  // DEPTH24_STENCIL8
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 32, FORMAT_RENDER_TARGET},                    // A8B8G8R8
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 24, FORMAT_RENDER_TARGET},                      // B8G8R8
    {GL_RG8_SNORM, GL_RG, GL_BYTE, 16, 0},                                              // G8R8_SIGNED
    kNone,
};

// Compares whole names, so an extension whose name merely begins with the wanted one does not
// match. Needs a current GL context.
bool HasExtension(const char* wanted) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && strcmp(name, wanted) == 0)
            return true;
    }
    return false;
}

GLenum TargetOfType(uint32_t type) {
    switch (type) {
        case DDI_TEXTURE_2D: return GL_TEXTURE_2D;
        case DDI_TEXTURE_VOLUME: return GL_TEXTURE_3D;
        case DDI_TEXTURE_CUBE: return GL_TEXTURE_CUBE_MAP;
        default: FATAL("No valid case for switch variable 'type'");
    }
    return GL_TEXTURE_2D;
}

// The tail is the most recently used texture and the head the least. The texture must not be in
// the list already, since its links are overwritten.
void ListAppend(GlTextureState* state, GlTexture* texture) {
    texture->prev = state->tail;
    texture->next = nullptr;
    if (state->tail)
        state->tail->next = texture;
    else
        state->head = texture;
    state->tail = texture;
}

// A missing neighbour means the texture is at that end, so the state's head or tail is moved
// instead of a neighbour's link. This covers a sole element too: both ends become null. The
// texture must be in the list.
void ListUnlink(GlTextureState* state, GlTexture* texture) {
    (texture->prev ? texture->prev->next : state->head) = texture->next;
    (texture->next ? texture->next->prev : state->tail) = texture->prev;
    texture->prev = texture->next = nullptr;
}

// Drops one texture's hold on a shared depth texture; the last holder deletes the GL object and
// the table entry.
void DepthRelease(GlContext* context, GlDepthTexture* depth) {
    ASSERTMSG(depth->refCount, "m_refCount.count");
    if (--depth->refCount)
        return;
    if (depth->name)
        glDeleteTextures(1, &depth->name);
    // Must build the same key as DepthGet: width in the high 32 bits, height in the low. 256 x 128
    // gives 0x0000010000000080. The entry goes before the object is deleted, because the key is
    // read from it.
    context->textures.depthTable.erase(uint64_t(depth->width) << 32 | depth->height);
    delete depth;
}

// Returns the depth texture for this exact size and takes one reference, which the caller gives
// back through DepthRelease. Render targets of equal size share one object, so depth left by
// drawing into one is still there when another is drawn.
GlDepthTexture* DepthGet(GlContext* context, uint32_t width, uint32_t height) {
    auto& table = context->textures.depthTable;
    const uint64_t key = uint64_t(width) << 32 | height;
    auto found = table.find(key);
    if (found != table.end()) {
        ++found->second->refCount;
        return found->second;
    }
    auto* depth = new GlDepthTexture;
    depth->refCount = 1;
    depth->width = width;
    depth->height = height;
    glGenTextures(1, &depth->name);
    UploadUnitBegin();
    glBindTexture(GL_TEXTURE_2D, depth->name);
    // One level of depth with stencil is enough, as it serves as an attachment and is given no
    // pixels here.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    UploadUnitEnd(context, GL_TEXTURE_2D);
    table[key] = depth;
    return depth;
}

// Level geometry of the upload: pitch and size in bytes of level i.
void LevelBytes(const GlTexture& texture, uint32_t level, uint32_t* width, uint32_t* height, uint32_t* pitch,
                size_t* size) {
    // Compressed formats are measured in 4 x 4 blocks, rounded up. A 10 x 6 level at 4 bits per
    // pixel is 3 x 2 blocks: pitch 3 * 4 * 16 / 8 = 24 bytes, size 48. Levels smaller than a block
    // still take a whole one.
    const uint32_t block = (kFormats[texture.format].flags & FORMAT_COMPRESSED) ? 4 : 1;
    *width = std::max(texture.width >> level, 1u);
    *height = std::max(texture.height >> level, 1u);
    *pitch = std::max((*width + block - 1) / block, 1u) * texture.bitsPerPixel * block * block / 8;
    *size = size_t(*pitch) * std::max((*height + block - 1) / block, 1u);
}

// Walks the renderer's candidates in order and takes the first one in the accepted mask; needs
// texture->flags and textureId to be set. For a sampled texture whose first candidate is a
// decodable block format the device lacks, decoding wins over any later candidate: with DXT1 then
// B8G8R8 and no block compression, the result is A8B8G8R8 decoded from DXT1.
void ChooseFormat(GlContext* context, GlTexture* texture) {
    const GlTextureState& state = context->textures;
    const bool renderTarget = (texture->flags & DDI_TEXTURE_RENDER_TARGET) != 0;
    const uint32_t accepted = renderTarget ? state.supportedRenderTargets : state.supportedFormats;
    // GR_FORMATS means "not decoded here"; FillLevel and TextureRegion test for it.
    texture->decodedFrom = GR_FORMATS;
    for (uint32_t i = 0;; ++i) {
        uint32_t format = GR_FORMATS, bits = 0;
        if (!context->callbacks->textureGetFormat(texture->textureId, i, &format, &bits) || format >= GR_FORMATS)
            break;
        if (renderTarget && kFormats[format].bits == 16)
            continue;
        if (i == 0 && !renderTarget && !(accepted & (1u << format)) && GlDxtDecodable(format) &&
            (accepted & (1u << GR_FORMAT_A8B8G8R8))) {
            // Blocks the device does not keep: decoded here at upload with
            // the driver's rules, so the texture looks as if it kept them.
            texture->decodedFrom = format;
            // format names what GL stores, decodedFrom what the renderer is asked for. Level sizes
            // and pitches follow format, so they describe the decoded texels.
            texture->format = GR_FORMAT_A8B8G8R8;
            break;
        }
        if (accepted & (1u << format)) {
            texture->format = format;
            break;
        }
    }
    if (texture->format == GR_FORMATS) {
        // No candidate the device samples: the renderer's blitter converts
        // any stored format, so take plain RGBA instead of failing. A
        // normal path on devices without block compression, not an error.
        LogWrite(LOG_DEBUG, "texture %u: no device format among its candidates, converting to RGBA",
                 texture->textureId);
        texture->format = GR_FORMAT_A8B8G8R8;
    }
    // Taken from the chosen format and not from the bits the callback reported, because LevelBytes
    // sizes the buffers that GL reads with it.
    texture->bitsPerPixel = kFormats[texture->format].bits;
}

// Writes level `level` (of a cube face, or of the 2-D texture when face is
// negative) into dest through the renderer's blitter.
bool FillLevelAs(GlContext* context, const GlTexture& texture, uint32_t format, int face, uint32_t level,
                 uint8_t* dest, uint32_t pitch) {
    // Two callbacks stand behind one call: a negative face selects the 2-D one, 0 to 5 the cube
    // one.
    if (face < 0)
        return context->callbacks->textureBlt(texture.textureId, dest, format, pitch, level);
    return context->callbacks->textureCubeBlt(texture.textureId, uint32_t(face), dest, format, pitch, level);
}

// Writes one level in the texture's device format. Without decoding, the renderer writes straight
// into dest; otherwise it writes blocks into the scratch vector and GlDxtDecodeLevel expands them.
// The caller passes the same vector for all levels so that its memory is reused. Returns false
// when the renderer could not convert, leaving dest unfilled in the decoding case.
bool FillLevel(GlContext* context, const GlTexture& texture, int face, uint32_t level, uint8_t* dest,
               uint32_t pitch, std::vector<uint8_t>* blocks) {
    if (texture.decodedFrom == GR_FORMATS)
        return FillLevelAs(context, texture, texture.format, face, level, dest, pitch);
    const uint32_t w = std::max(texture.width >> level, 1u), h = std::max(texture.height >> level, 1u);
    // Blocks are 8 bytes for DXT1 and 16 for the others. A 5 x 3 DXT1 level has 2 blocks across
    // and 1 down, so the pitch is 16 and the whole level 16 bytes, while dest takes rows of 5 RGBA
    // texels.
    const uint32_t blockPitch = (w + 3) / 4 * (texture.decodedFrom == GR_FORMAT_DXT1 ? 8 : 16);
    blocks->assign(size_t(blockPitch) * ((h + 3) / 4), 0);
    if (!FillLevelAs(context, texture, texture.decodedFrom, face, level, blocks->data(), blockPitch))
        return false;
    GlDxtDecodeLevel(texture.decodedFrom, blocks->data(), blockPitch, w, h, dest, pitch);
    return true;
}

// Whether every alpha byte of a level of tightly packed RGBA texels is 255.
bool LevelIsOpaque(const uint8_t* bits, size_t size) {
    // Alpha is the fourth byte of each texel, so the walk starts at 3 and steps by 4. It stops at
    // the first byte that is not 255.
    for (size_t at = 3; at < size; at += 4)
        if (bits[at] != 0xFF)
            return false;
    return true;
}

// Whether a level of tightly packed texels of `bytes` each holds only the
// first texel of `first` (the first level's first texel).
bool LevelIsOneColor(const uint8_t* bits, size_t size, uint32_t bytes, const uint8_t* first) {
    // Lower levels are compared with the first level's texel as well, not with their own, so a
    // texture whose mips drift from its base colour does not count as one colour.
    for (size_t at = 0; at + bytes <= size; at += bytes)
        if (memcmp(bits + at, first, bytes) != 0)
            return false;
    return true;
}

// Expects the texture bound on the upload unit with its storage made, as CreateDeviceCopy leaves
// it. Fills and sends each level of each face, and on the way works out the solid and opaque flags
// that TextureBindSamplers turns into masks.
void Upload(GlContext* context, GlTexture* texture) {
    const GlFormat& format = GlTextureFormat(texture->format, context->textures.blockCompression);
    const bool compressed = (format.flags & FORMAT_COMPRESSED) != 0;
    // The kept copy is what TextureRegion updates in place. Cubes and textures handed over to the
    // device go through scratch memory and keep nothing.
    const bool keepLevels = texture->type == DDI_TEXTURE_2D && !(texture->flags & DDI_TEXTURE_TRANSFER_DEVICE);
    size_t total = 0;
    for (uint32_t level = 0; level < texture->levels; ++level) {
        uint32_t w, h, pitch;
        size_t size;
        LevelBytes(*texture, level, &w, &h, &pitch, &size);
        total += size;
    }
    std::unique_ptr<uint8_t[]> scratch;
    if (keepLevels) {
        // One block holds all levels, largest first and without gaps. TextureRegion finds a level
        // by adding up the same LevelBytes sizes, so both walks must stay in the same order.
        texture->buffer.reset(new uint8_t[total]);
        texture->bufferBytes = total;
    } else {
        uint32_t w, h, pitch;
        size_t size;
        LevelBytes(*texture, 0, &w, &h, &pitch, &size);
        // Level 0 is the largest, so one buffer of its size serves every level and face in turn.
        scratch.reset(new uint8_t[size]);
    }
    // Rows are tightly packed. An RGB level 3 texels wide has 9-byte rows, but with GL's default
    // alignment of 4 it would step 12 bytes and read the wrong texels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> blocks;
    // Plain RGBA and RGB 2-D textures are checked for one colour as they go.
    const uint32_t texelBytes = texture->format == GR_FORMAT_A8B8G8R8 ? 4 : texture->format == GR_FORMAT_B8G8R8 ? 3 : 0;
    // Other formats and cubes start as not solid and stay so, since the flag is only ever lowered
    // below.
    bool solid = texture->type == DDI_TEXTURE_2D && texelBytes != 0;
    // A format the device keeps without alpha samples alpha 1; plain RGBA is
    // checked texel by texel as it goes.
    const bool noAlpha = !compressed && (format.format == GL_RGB || format.format == GL_RG || format.format == GL_RED);
    // Block-compressed textures start as not opaque, even if their alpha happens to be full. For
    // formats without alpha, the flag holds unless a level fails to convert.
    bool opaque = texture->type == DDI_TEXTURE_2D && (noAlpha || texture->format == GR_FORMAT_A8B8G8R8);
    // Alpha starts at 255 because an RGB texture copies just three bytes over it; its solid colour
    // then has alpha 1, as GL samples it.
    uint8_t firstTexel[4] = {0, 0, 0, 255};
    const int faces = texture->type == DDI_TEXTURE_CUBE ? 6 : 1;
    for (int face = 0; face < faces; ++face) {
        size_t offset = 0;
        for (uint32_t level = 0; level < texture->levels; ++level) {
            uint32_t w, h, pitch;
            size_t size;
            LevelBytes(*texture, level, &w, &h, &pitch, &size);
            uint8_t* bits = keepLevels ? texture->buffer.get() + offset : scratch.get();
            offset += size;
            if (!FillLevel(context, *texture, texture->type == DDI_TEXTURE_CUBE ? face : -1, level, bits, pitch,
                           &blocks)) {
                // A failed level is skipped and the others still go up. Both flags are dropped,
                // because the level's texels no longer vouch for a single colour or full alpha.
                LogWrite(LOG_ERROR, "texture %u: level %u could not be converted", texture->textureId, level);
                memset(bits, 0, size);
                solid = false;
                opaque = false;
                continue;
            }
            // Once a level has cleared the flag, later levels are not scanned.
            if (opaque && !noAlpha)
                opaque = LevelIsOpaque(bits, size);
            if (solid) {
                if (level == 0)
                    memcpy(firstTexel, bits, texelBytes);
                solid = LevelIsOneColor(bits, size, texelBytes, firstTexel);
            }
            // GL numbers the six cube faces consecutively from positive X, so the face index is
            // added to that constant.
            const GLenum target =
                texture->type == DDI_TEXTURE_CUBE ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GL_TEXTURE_2D;
            if (compressed)
                glCompressedTexSubImage2D(target, GLint(level), 0, 0, GLsizei(w), GLsizei(h), format.internalFormat,
                                          GLsizei(size), bits);
            else
                glTexSubImage2D(target, GLint(level), 0, 0, GLsizei(w), GLsizei(h), format.format, format.type,
                                bits);
        }
    }
    // Puts back GL's default, which other uploads may count on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    texture->solid = solid;
    texture->opaque = opaque;
    // The counter is shared by all textures of the context, so each upload or region update gets a
    // number no earlier one had.
    texture->version = ++context->textures.versions;
    for (int k = 0; k < 4; ++k)
        texture->solidColor[k] = float(firstTexel[k]) / 255.0f;
}

// Makes the GL texture of an object that has none: storage of all levels
// and, for a texture with data, every level uploaded.
void CreateDeviceCopy(GlContext* context, GlTexture* texture) {
    // Must use the context's own block-compression decision, as the internal format chosen here
    // has to match the one Upload passes later.
    const GlFormat& format = GlTextureFormat(texture->format, context->textures.blockCompression);
    const GLenum target = TargetOfType(texture->type);
    // GL keeps errors until they are read. Older ones are emptied first so that the check after
    // the storage call reports that call alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture->name);
    UploadUnitBegin();
    glBindTexture(target, texture->name);
    // Storage for all levels is allocated at once; for a cube, the one call covers all six faces.
    glTexStorage2D(target, GLsizei(texture->levels), format.internalFormat, GLsizei(texture->width),
                   GLsizei(texture->height));
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        LogWrite(LOG_ERROR, "texture %u: storage refused (0x%04x)", texture->textureId, unsigned(error));
        UploadUnitEnd(context, target);
        glDeleteTextures(1, &texture->name);
        // Name 0 marks a texture without a GL copy. The object itself stays usable:
        // TextureBindSamplers clears the unit for it, TextureGetForTarget reports lack of video
        // memory, and TextureRegion ignores it.
        texture->name = 0;
        return;
    }
    // A render target gets its pixels from drawing, so it has no data to fetch. For a texture
    // handed over to the device, the renderer is told to release its bits after the upload has
    // read them, not before.
    if (!(texture->flags & DDI_TEXTURE_RENDER_TARGET)) {
        Upload(context, texture);
        if (texture->flags & DDI_TEXTURE_TRANSFER_DEVICE)
            context->callbacks->textureReleaseBits(texture->textureId);
    }
    UploadUnitEnd(context, target);
}

// Unbinds both targets because the tracked id does not tell which kind was bound. Switching units
// goes through activeUnit so that the tracked unit stays true.
void ClearSampler(GlContext* context, uint32_t sampler) {
    GlTextureState& state = context->textures;
    if (state.activeUnit != sampler) {
        glActiveTexture(GL_TEXTURE0 + sampler);
        state.activeUnit = sampler;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    state.samplers[sampler] = DDI_INVALID_ID;
}

// First use in a frame counts the texture's bytes in the frame.
void AccountUse(GlContext* context, GlTexture* texture) {
    // Later uses in the same frame find the frame number equal and add nothing, so a texture drawn
    // ten times is not counted ten times.
    if (texture->lastUsedFrame != context->frame) {
        texture->lastUsedFrame = context->frame;
        context->textureBytesThisFrame += texture->memorySize;
    }
}

}  // namespace

bool GlHasExtension(const char* name) {
    return HasExtension(name);
}

// Returns a copy of the table row, with the S3TC internal format filled in when block compression
// is on. GR_FORMATS itself is a valid index and yields the "no format" row; anything above it gets
// the same answer from the range check.
GlFormat GlTextureFormat(uint32_t grFormat, bool blockCompression) {
    if (grFormat > GR_FORMATS)
        return kNone;
    GlFormat format = kFormats[grFormat];
    if (blockCompression) {
        switch (grFormat) {
            case GR_FORMAT_DXT1: format.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT1; break;
            // DXT2 holds the same blocks as DXT3, and DXT4 the same as DXT5; they differ in
            // whether colour is premultiplied by alpha, which GL does not need to know for
            // storage.
            case GR_FORMAT_DXT2:
            case GR_FORMAT_DXT3: format.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT3; break;
            case GR_FORMAT_DXT4:
            case GR_FORMAT_DXT5: format.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT5; break;
            default: break;
        }
    }
    return format;
}

// Takes effect at the next TextureProbeFormats. Contexts already probed keep their decision, so
// their existing textures stay consistent with it.
void GlTextureSetBlockCompression(GlBlockCompression mode) {
    s_blockCompression = mode;
}

// A missing renderer string counts as software, which makes the AUTO mode choose no block
// compression.
bool GlIsSoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !renderer || strstr(renderer, "llvmpipe") || strstr(renderer, "softpipe") || strstr(renderer, "swrast");
}

// Fills two masks with one bit per GR_FORMAT value. Without block compression, the sampled formats
// come down to R32F, DEPTH24_STENCIL8, A8B8G8R8, B8G8R8 and G8R8_SIGNED; with it, DXT1 to DXT5
// join them. The compression decision has to be made first, since the rows depend on it.
void TextureProbeFormats(GlContext* context) {
    GlTextureState& state = context->textures;
    const bool wanted = s_blockCompression == GlBlockCompression::ON ||
                        (s_blockCompression == GlBlockCompression::AUTO && !GlIsSoftwareRenderer());
    state.blockCompression = wanted && HasExtension("GL_EXT_texture_compression_s3tc");
    state.supportedFormats = state.supportedRenderTargets = 0;
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        const GlFormat row = GlTextureFormat(format, state.blockCompression);
        if (row.internalFormat == GL_INVALID_ENUM)
            continue;
        state.supportedFormats |= 1u << format;
        if (row.flags & FORMAT_RENDER_TARGET)
            state.supportedRenderTargets |= 1u << format;
    }
}

void TextureListMoveToTail(GlTextureState* state, GlTexture* texture) {
    if (state->tail == texture)
        return;
    ListUnlink(state, texture);
    ListAppend(state, texture);
}

// Makes the object and its GL copy, then enters it in the table and the list and tells the
// renderer that it is present. The id must not have an object yet. The result is never null: if GL
// refuses storage or the size is zero, the object is registered with name 0, so later lookups do
// not try again for each draw.
GlTexture* TextureCreate(GlContext* context, uint32_t textureId) {
    GlTextureState& state = context->textures;
    if (textureId >= state.texArray.size())
        state.texArray.resize(size_t(textureId) + 1, nullptr);
    ASSERT(!state.texArray[textureId]);
    auto* texture = new GlTexture;
    texture->format = GR_FORMATS;
    texture->decodedFrom = GR_FORMATS;
    // Infinity lets the first bind lower the value through the minimum kept in
    // TextureBindSamplers.
    texture->drawValue = INFINITY;
    texture->lastUsedFrame = context->frame;
    texture->textureId = textureId;
    texture->type = context->callbacks->textureGetType(textureId);
    uint32_t levels = 0;
    context->callbacks->textureGetInfo(textureId, &texture->width, &texture->height, &levels, &texture->flags);
    // At least one level, as GL refuses storage of none and the skip limit below subtracts one
    // from an unsigned count.
    texture->levels = std::max(levels, 1u);
    ASSERTMSG(texture->type != DDI_TEXTURE_VOLUME, "0");
    ChooseFormat(context, texture);
    if (texture->width && texture->height && texture->type != DDI_TEXTURE_VOLUME &&
        (texture->type == DDI_TEXTURE_2D || texture->type == DDI_TEXTURE_CUBE))
        CreateDeviceCopy(context, texture);
    texture->skippedLevels = 0;
    if (state.qualitySkip && !(texture->flags & DDI_TEXTURE_NEVER_SKIP)) {
        // The subtraction cannot wrap, because qualitySkip is at least 1 here. With a skip of 2
        // and the one-less flag the result is 1, and the next line limits it so that one level
        // always remains: a single-level texture skips 0.
        uint32_t skip = state.qualitySkip - ((texture->flags & DDI_TEXTURE_SKIP_ONE_LESS) ? 1 : 0);
        texture->skippedLevels = std::min(skip, texture->levels - 1);
    }
    texture->memorySize = TextureMemorySize(*texture, texture->skippedLevels);
    state.texArray[textureId] = texture;
    ListAppend(&state, texture);
    context->callbacks->idMarkPresent(context->id, DDI_ID_TEXTURE, textureId);
    return texture;
}

// The usual way to a texture, creating it on first need. Returns null for the invalid id silently
// and for an id the renderer does not know with a log line. The pointer holds until
// TextureDestroy, which TextureRegion may also call, so keep the id and not the pointer across
// commands.
GlTexture* TextureGet(GlContext* context, uint32_t textureId) {
    if (textureId == DDI_INVALID_ID)
        return nullptr;
    GlTextureState& state = context->textures;
    if (textureId < state.texArray.size() && state.texArray[textureId])
        return state.texArray[textureId];
    if (!context->callbacks->textureExists(textureId)) {
        LogWrite(LOG_ERROR, "texture %u does not exist", textureId);
        return nullptr;
    }
    return TextureCreate(context, textureId);
}

// A pure lookup: 0 means not made yet or without a GL copy, and nothing is created.
GLuint GlTextureGetName(GlContext* context, uint32_t textureId) {
    const auto& array = context->textures.texArray;
    return textureId < array.size() && array[textureId] ? array[textureId]->name : 0;
}

// Undoes TextureCreate and gives back the depth reference. Samplers that track this id are cleared
// first; otherwise a texture made anew under the same id would look already bound, and
// TextureBindSamplers would skip the bind.
void TextureDestroy(GlContext* context, GlTexture* texture) {
    GlTextureState& state = context->textures;
    ASSERT(texture->textureId < state.texArray.size() && texture == state.texArray[texture->textureId]);
    state.texArray[texture->textureId] = nullptr;
    if (texture->skippedLevels > state.qualitySkip && state.aboveQualitySkip)
        --state.aboveQualitySkip;
    for (uint32_t sampler = 0; sampler < state.samplerCount; ++sampler)
        if (state.samplers[sampler] == texture->textureId)
            ClearSampler(context, sampler);
    if (texture->name)
        glDeleteTextures(1, &texture->name);
    if (texture->depth)
        DepthRelease(context, texture->depth);
    ListUnlink(&state, texture);
    delete texture;
}

// Ids that were never made on the device are ignored, since creation is put off until first use.
void TextureFree(GlContext* context, uint32_t textureId) {
    GlTextureState& state = context->textures;
    if (textureId >= state.texArray.size() || !state.texArray[textureId])
        return;
    if (textureId == context->devRenderTarget) {
        // The renderer frees a texture it still draws into: draw into the
        // window again rather than into a deleted texture.
        LogWrite(LOG_ERROR, "texture %u freed while it is the render target", textureId);
        DdiCmdSetRenderTarget back{};
        back.colorId = back.depthId = DDI_INVALID_ID;
        GlDevSetRenderTarget(context, back);
    }
    TextureDestroy(context, state.texArray[textureId]);
}

void TextureDestroyAll(GlContext* context) {
    GlTextureState& state = context->textures;
    // Each TextureDestroy unlinks the head, so the loop moves on. The table and sampler count are
    // reset afterwards because TextureDestroy still relies on both.
    while (state.head)
        TextureDestroy(context, state.head);
    state.texArray.clear();
    state.samplerCount = 0;
}

// Works in three passes: clear the units no longer wanted, bind those that changed, then rebuild
// the solid and opaque masks. The tracked count grows but does not shrink here, so a draw with
// fewer samplers clears the rest: after ids 5, 9, 7 a call with just 5 clears units 2 and 1 and
// leaves unit 0 alone.
void TextureBindSamplers(GlContext* context, uint32_t samplerCount, const uint32_t textureIds[], float drawValue) {
    GlTextureState& state = context->textures;
    ASSERT(samplerCount <= SHADER_MAX_STAGES);
    while (state.samplerCount < samplerCount)
        state.samplers[state.samplerCount++] = DDI_INVALID_ID;
    for (uint32_t sampler = state.samplerCount; sampler-- > 0;) {
        const bool clear = sampler >= samplerCount || textureIds[sampler] == DDI_INVALID_ID;
        if (clear && state.samplers[sampler] != DDI_INVALID_ID)
            ClearSampler(context, sampler);
    }
    for (uint32_t sampler = samplerCount; sampler-- > 0;) {
        const uint32_t id = textureIds[sampler];
        if (id == DDI_INVALID_ID)
            continue;
        GlTexture* texture = TextureGet(context, id);
        if (!texture)
            continue;
        // Counted as used in this frame even when it stayed bound since an
        // earlier draw (textures stay bound from one batch to the next).
        if (texture->lastUsedFrame != context->frame) {
            AccountUse(context, texture);
            // The first use in a new frame replaces the old value; later uses can only lower it.
            // Draw values 12, 5, 8 within a frame leave 5.
            texture->drawValue = drawValue;
        } else if (drawValue < texture->drawValue) {
            texture->drawValue = drawValue;
        }
        // Must happen even for a texture that is already bound, or one in constant use would drift
        // to the least recently used end.
        TextureListMoveToTail(&state, texture);
        if (id == state.samplers[sampler])
            continue;
        if (!texture->name) {
            // No GL copy (its storage was refused or it has no size): the
            // unit must not keep sampling whatever was bound before.
            if (state.samplers[sampler] != DDI_INVALID_ID)
                ClearSampler(context, sampler);
            continue;
        }
        if (state.activeUnit != sampler) {
            glActiveTexture(GL_TEXTURE0 + sampler);
            state.activeUnit = sampler;
        }
        glBindTexture(TargetOfType(texture->type), texture->name);
        state.samplers[sampler] = id;
    }
    // One-colour textures: their colours into the fragment block.
    GlFragmentRenderState& block = context->states.block;
    // Rebuilt from the tracked ids on each call, since a texture's flags can change while it stays
    // bound. Solid textures on samplers 0 and 2 give the mask 5. Samplers from 7 on never get a
    // bit.
    state.solidMask = 0;
    state.opaqueMask = 0;
    for (uint32_t sampler = 0; sampler < samplerCount && sampler < 7; ++sampler) {
        const uint32_t id = state.samplers[sampler];
        const GlTexture* texture = id < state.texArray.size() ? state.texArray[id] : nullptr;
        if (texture && texture->name && texture->opaque)
            state.opaqueMask |= 1u << sampler;
        if (!texture || !texture->name || !texture->solid)
            continue;
        state.solidMask |= 1u << sampler;
        // An unchanged colour does not mark the block dirty, so repeated draws with the same
        // textures cause no change to it.
        if (memcmp(block.solidTexel[sampler], texture->solidColor, sizeof texture->solidColor) != 0) {
            memcpy(block.solidTexel[sampler], texture->solidColor, sizeof texture->solidColor);
            context->states.blockDirty = true;
        }
    }
    ShaderUploadFragmentBlock(context);
}

// Clears what is tracked before dropping the count: TextureBindSamplers assumes that units beyond
// the count hold nothing.
void TextureUnbindAll(GlContext* context) {
    GlTextureState& state = context->textures;
    for (uint32_t sampler = state.samplerCount; sampler-- > 0;)
        if (state.samplers[sampler] != DDI_INVALID_ID)
            ClearSampler(context, sampler);
    state.samplerCount = 0;
    state.solidMask = 0;
    state.opaqueMask = 0;
}

// Looks up, or creates, a texture to attach to a framebuffer. Size is reported as soon as the
// texture is found, even if the request is then refused; the GL names stay 0 unless the result is
// OK. Reading back is refused for render targets.
int32_t TextureGetForTarget(GlContext* context, uint32_t textureId, bool readBack, bool renderTargetOnly,
                            bool wantDepth, GLuint* color, GLuint* depth, uint32_t* width, uint32_t* height) {
    *color = *depth = 0;
    *width = *height = 0;
    GlTexture* texture = TextureGet(context, textureId);
    if (!texture)
        return DDI_RESULT_FAILED;
    *width = texture->width;
    *height = texture->height;
    const bool renderTarget = (texture->flags & DDI_TEXTURE_RENDER_TARGET) != 0;
    if (renderTargetOnly && !renderTarget)
        return DDI_RESULT_UNSUPPORTED;
    if (texture->type != DDI_TEXTURE_2D) {
        LogWrite(LOG_ERROR, "texture %u: only 2-D textures are render targets", textureId);
        return DDI_RESULT_UNSUPPORTED;
    }
    if (!texture->name)
        return DDI_RESULT_OUT_OF_VIDEO_MEMORY;
    if (readBack && renderTarget)
        return DDI_RESULT_UNSUPPORTED;
    texture->target = true;
    *color = texture->name;
    // Depth is fetched once and kept on the texture, so repeated calls take no further references.
    // TextureDestroy gives the one reference back.
    if (wantDepth) {
        if (!texture->depth)
            texture->depth = DepthGet(context, texture->width, texture->height);
        *depth = texture->depth->name;
    }
    return DDI_RESULT_OK;
}

// Reports the size of a texture already made, and returns 0 with a zero size otherwise, without
// creating it.
int TextureGetSize(GlContext* context, uint32_t textureId, uint32_t* width, uint32_t* height) {
    const auto& array = context->textures.texArray;
    if (textureId >= array.size() || !array[textureId]) {
        *width = *height = 0;
        return 0;
    }
    *width = array[textureId]->width;
    *height = array[textureId]->height;
    return 1;
}

// Makes sure that the listed textures exist and counts as used this frame. The record is followed
// by words of bits, where bit b of word w stands for id 32 * w + b: a second word of 5 names ids
// 34 and 32. Ids that cannot be found are passed over.
int32_t TextureTouch(GlContext* context, const DdiCmdTouchTextures* cmd) {
    const uint32_t words = DdiRead<uint32_t>(&cmd->wordCount);
    const auto* bits = reinterpret_cast<const uint8_t*>(cmd + 1);
    GlTextureState& state = context->textures;
    // Grows the table once for the highest id the words can name, instead of step by step as
    // textures are created. Two words give 65 slots.
    if (state.texArray.size() < size_t(words) * 32 + 1)
        state.texArray.resize(size_t(words) * 32 + 1, nullptr);
    for (uint32_t w = 0; w < words; ++w) {
        const uint32_t word = DdiRead<uint32_t>(bits + 4 * w);
        for (uint32_t bit = 32; bit-- > 0;) {
            if (!(word & (1u << bit)))
                continue;
            GlTexture* texture = TextureGet(context, 32 * w + bit);
            if (!texture)
                continue;
            AccountUse(context, texture);
            TextureListMoveToTail(&state, texture);
        }
    }
    return DDI_RESULT_OK;
}

int32_t TextureRegion(GlContext* context, const DdiCmdTextureRegion& cmd) {
    GlTextureState& state = context->textures;
    // A texture not yet made needs no update, as its creation will fetch the renderer's current
    // pixels.
    if (cmd.textureId >= state.texArray.size() || !state.texArray[cmd.textureId])
        return DDI_RESULT_OK;
    GlTexture* texture = state.texArray[cmd.textureId];
    if (texture->type != DDI_TEXTURE_2D || !texture->name)
        return DDI_RESULT_OK;
    const uint32_t x0 = cmd.x0, y0 = cmd.y0;
    const uint32_t x1 = std::min(cmd.x1, texture->width), y1 = std::min(cmd.y1, texture->height);
    // Covers an empty or reversed rectangle as well as one that starts beyond the texture, after
    // the far edges were limited to its size.
    if (x0 >= x1 || y0 >= y1)
        return DDI_RESULT_OK;
    const GlFormat& format = GlTextureFormat(texture->format, state.blockCompression);
    if (!texture->buffer || (format.flags & FORMAT_COMPRESSED) || texture->decodedFrom != GR_FORMATS) {
        // No level copy to update from (a texture handed over to the device,
        // or a block format, kept or decoded): make the device copy again
        // from the renderer.
        TextureDestroy(context, texture);
        // Destroying first empties the table slot that TextureCreate requires to be free. The old
        // pointer is dead from here on, hence the immediate return.
        TextureCreate(context, cmd.textureId);
        return DDI_RESULT_OK;
    }
    // The renderer writes each level's part of the rectangle where the
    // pointer it is given points: the rectangle's first texel in the kept
    // level copy, rows a level's pitch apart.
    const uint32_t bytesPerPixel = texture->bitsPerPixel / 8;
    std::vector<void*> rectBits(texture->levels);
    std::vector<uint32_t> pitches(texture->levels);
    std::vector<uint8_t*> levelBits(texture->levels);
    size_t offset = 0;
    for (uint32_t level = 0; level < texture->levels; ++level) {
        uint32_t w, h;
        size_t size;
        LevelBytes(*texture, level, &w, &h, &pitches[level], &size);
        levelBits[level] = texture->buffer.get() + offset;
        // The limits matter for sizes that are not powers of two: in a texture 5 wide, x0 = 4
        // halves to 2, but level 1 has columns 0 and 1, so 1 is used. In a 64 x 64 RGBA texture,
        // the corner (10, 6) lies at level 1 in row 3, column 5: 3 * 128 + 5 * 4 = 404 bytes in.
        rectBits[level] = levelBits[level] + size_t(std::min(y0 >> level, h - 1)) * pitches[level] +
                          size_t(std::min(x0 >> level, w - 1)) * bytesPerPixel;
        offset += size;
    }
    const uint32_t rect[4] = {x0, y0, x1, y1};
    // The rest of the texture is not scanned again, so both flags are given up until the texture
    // is made anew.
    texture->solid = false;
    texture->opaque = false;
    texture->version = ++context->textures.versions;
    if (!context->callbacks->textureBltRect(texture->textureId, rectBits.data(), texture->format, pitches.data(),
                                            rect, texture->levels))
        return DDI_RESULT_OK;
    UploadUnitBegin();
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t level = 0; level < texture->levels; ++level) {
        const uint32_t levelWidth = std::max(texture->width >> level, 1u);
        const uint32_t levelHeight = std::max(texture->height >> level, 1u);
        const uint32_t lx = std::min(x0 >> level, levelWidth - 1), ly = std::min(y0 >> level, levelHeight - 1);
        // At least one texel, and never past the level's edge, because GL rejects a sub-image that
        // reaches outside.
        const uint32_t w = std::min(std::max((x1 - x0) >> level, 1u), levelWidth - lx);
        const uint32_t h = std::min(std::max((y1 - y0) >> level, 1u), levelHeight - ly);
        // The source is the whole kept level, not a packed rectangle, so GL must step by the
        // level's width. For a 16-texel part of a 64-wide RGBA level, rows lie 256 bytes apart,
        // not 64.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(levelWidth));
        const uint8_t* bits = levelBits[level] + size_t(ly) * pitches[level] + size_t(lx) * bytesPerPixel;
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), GLint(lx), GLint(ly), GLsizei(w), GLsizei(h), format.format,
                        format.type, bits);
    }
    // Must return to 0, as Upload relies on rows following each other at their own width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    UploadUnitEnd(context, GL_TEXTURE_2D);
    return DDI_RESULT_OK;
}

}  // namespace IGles3
