// The shader commands of the OpenGL ES device. See GlShaderDdi.h.
#include "Engine/Gr/Gles3/GlShaderDdi.h"

namespace IGles3 {

// Here, where the registry is a complete type.
GlContext::GlContext() = default;
GlContext::~GlContext() = default;

GlShaderRegistry* GlShaderGetRegistry(GlContext* context) {
    if (!context->shaders)
        context->shaders =
            std::make_unique<GlShaderRegistry>(GlShaderEnvFromCallbacks(context->callbacks, context->id));
    return context->shaders.get();
}

int32_t GlShaderPrepare(GlContext* context, uint32_t shaderId) {
    return GlShaderGetRegistry(context)->Prepare(shaderId);
}

// A freed shader's programs are deleted and GL hands their names to programs
// linked later, so uniform values the draw code cached under those names no
// longer hold: the cache starts again.
void GlShaderFree(GlContext* context, uint32_t shaderId) {
    if (!context->shaders)
        return;
    context->shaders->Free(shaderId);
    context->draw.uniformCache.clear();
}

void GlShaderDestroyAll(GlContext* context) {
    context->shaders.reset();
    context->draw.uniformCache.clear();
}

}  // namespace IGles3
