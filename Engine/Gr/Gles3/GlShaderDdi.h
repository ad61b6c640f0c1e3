// The shader commands of the OpenGL ES device: each context's shader
// registry, made by the first command that needs it.
#pragma once

#include <cstdint>

#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlShaderRegistry.h"

namespace IGles3 {

// The context's registry (made on first use), for the draw code.
GlShaderRegistry* GlShaderGetRegistry(GlContext* context);
// DDI_CMD_PREPARE_SHADER.
int32_t GlShaderPrepare(GlContext* context, uint32_t shaderId);
// DDI_CMD_FREE of id type 7.
void GlShaderFree(GlContext* context, uint32_t shaderId);
// Every shader and the cache, before the context's GL context goes.
void GlShaderDestroyAll(GlContext* context);
// Makes the registry the draw code's shader hooks (GlDrawShader.h) in place
// of its built-in program.
void GlShaderInstallDrawHooks();

}  // namespace IGles3
