// Texture residency on the OpenGL ES device: the memory each texture is
// counted with, the quality skip (accounting only: the device keeps every
// level, as GL has no per-texture level clamp that the shaders respect on
// all drivers), and the release and ordered rebuild of the GL objects around
// a surface change.
#include "Engine/Gr/Gles3/GlTexture.h"

#include "Engine/Gr/Gles3/GlDev.h"

#include <algorithm>

namespace IGles3 {

uint32_t TextureMemorySize(const GlTexture& texture, uint32_t skip) {
    const uint32_t t = texture.levels == 1 ? 0 : skip;
    const uint64_t top = uint64_t(std::max(texture.height >> t, 1u)) * texture.bitsPerPixel *
                         std::max(texture.width >> t, 1u) / 8;
    const uint64_t size = texture.levels == 1 ? top : top * 4 / 3;
    return uint32_t(std::min<uint64_t>(size, UINT32_MAX));
}

void TextureSetQualitySkip(GlContext* context, uint32_t levels) {
    GlTextureState& state = context->textures;
    if (levels == state.qualitySkip)
        return;
    state.qualitySkip = levels;
    for (GlTexture* texture = state.head; texture; texture = texture->next) {
        uint32_t skip = 0;
        if (!(texture->flags & DDI_TEXTURE_NEVER_SKIP) && levels) {
            skip = levels - ((texture->flags & DDI_TEXTURE_SKIP_ONE_LESS) ? 1 : 0);
            skip = std::min(skip, texture->levels - 1);
        }
        texture->skippedLevels = skip;
        texture->memorySize = TextureMemorySize(*texture, skip);
    }
    state.aboveQualitySkip = 0;
}

void TextureReleaseDeviceObjects(GlContext* context) {
    GlTextureState& state = context->textures;
    TextureUnbindAll(context);
    for (GlTexture* texture = state.head; texture; texture = texture->next) {
        if (texture->name) {
            glDeleteTextures(1, &texture->name);
            texture->name = 0;
        }
    }
    // Depth textures are made again by the render targets that ask for them.
    for (auto& [key, depth] : state.depthTable) {
        if (depth->name) {
            glDeleteTextures(1, &depth->name);
            depth->name = 0;
        }
    }
}

void TextureRebuildLost(GlContext* context) {
    GlTextureState& state = context->textures;
    TextureProbeFormats(context);
    for (auto& [key, depth] : state.depthTable) {
        if (!depth->name) {
            glGenTextures(1, &depth->name);
            glActiveTexture(GL_TEXTURE0 + 15);
            glBindTexture(GL_TEXTURE_2D, depth->name);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, GLsizei(depth->width), GLsizei(depth->height));
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0 + state.activeUnit);
        }
    }
    std::vector<GlTexture*> lost;
    for (GlTexture* texture = state.head; texture; texture = texture->next)
        if (!texture->name)
            lost.push_back(texture);
    // Render targets first, then high-priority textures, then the largest.
    std::stable_sort(lost.begin(), lost.end(), [](const GlTexture* a, const GlTexture* b) {
        const bool aTarget = (a->flags & DDI_TEXTURE_RENDER_TARGET) != 0;
        const bool bTarget = (b->flags & DDI_TEXTURE_RENDER_TARGET) != 0;
        if (aTarget != bTarget)
            return aTarget;
        const bool aHigh = (a->flags & DDI_TEXTURE_HIGH_PRIORITY) != 0;
        const bool bHigh = (b->flags & DDI_TEXTURE_HIGH_PRIORITY) != 0;
        if (aHigh != bHigh)
            return aHigh;
        return a->memorySize > b->memorySize;
    });
    std::vector<uint32_t> ids;
    ids.reserve(lost.size());
    for (GlTexture* texture : lost)
        ids.push_back(texture->textureId);
    for (uint32_t id : ids) {
        GlTexture* old = state.texArray[id];
        // A render target keeps its depth texture across the rebuild.
        GlDepthTexture* depth = old->depth;
        if (depth)
            ++depth->refCount;
        TextureDestroy(context, old);
        GlTexture* made = TextureCreate(context, id);
        if (depth) {
            if (made)
                made->depth = depth;
            else
                --depth->refCount;
        }
    }
}

}  // namespace IGles3
