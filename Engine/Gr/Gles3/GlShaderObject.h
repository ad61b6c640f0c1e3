// The shader objects of a context's shader registry: one per material
// shader id, either a stage shader (passes built from the material's stage
// list) or a precompiled program (techniques of material data). Both answer
// the same operations; each keeps the GL programs linked for it, one per
// pair of fragment and vertex shader.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "Engine/Gr/Gles3/GlShaderCache.h"
#include "Engine/Gr/Gles3/GlShaderStates.h"

namespace IGles3 {

// What the registry needs of the renderer (its callbacks, bound to one
// device). Absent functions answer "nothing there".
struct GlShaderEnv {
    // The stage entries of one pass (see GrDdiCallbacks::materialGetStages).
    std::function<bool(uint32_t shaderId, uint32_t pass, uint32_t stageCounts[], uint32_t entries[][9],
                       uint32_t* materialFlags, uint32_t* layerMask, bool* lastPass)>
        getStages;
    // The "DX9S" block of a precompiled shader with its flags, flip mask and
    // texture remap table; null when there is none.
    std::function<const void*(uint32_t shaderId, uint32_t* bytes, uint32_t* flags, uint32_t* flipMask,
                              uint32_t* remapCount, const uint32_t** remap)>
        getBinary;
    std::function<bool(uint32_t shaderId)> isBinary;
    // The bytes of a material's pixel program (id type 8); null when none.
    std::function<const void*(uint32_t programId, uint32_t* bytes)> getPixelProgram;
    // A device metric; false when it is not defined.
    std::function<bool(uint32_t metric, uint32_t* value)> queryMetric;
    // Reports a prepared shader (id type 7) to the renderer.
    std::function<void(uint32_t shaderId)> markPrepared;
    // The device's material constants, four floats each; returns the count.
    std::function<uint32_t(const float (**constants)[4])> getConstants;
    // The name of a material constant id.
    std::function<const char*(uint32_t constId)> matConstName;
    // The registry id of a material constant name (made when new).
    std::function<uint32_t(const char* name, uint32_t registers)> matConstRegister;
    // The trilinear switch of the device (metric 14 non-zero).
    bool trilinear = false;
};

// A texture-stage fragment shader a pass asks for: the cache makes it when
// the draw is bound, for what the draw has on (GetTssFragmentShader).
struct GlTssRequest {
    uint32_t flipMask = 0, projMask = 0, colorFlag = 0, stageFlags = 0;
    uint32_t wordCount = 0;
    const uint32_t* words = nullptr;  // null: no request
};

// What applying a pass reads of the context and gives back to it.
struct GlPassContext {
    GlShaderStateSink* states = nullptr;
    GlShaderCache* cache = nullptr;
    bool fogOn = false;
    uint32_t fogColor = 0;        // the device's fog colour (ARGB)
    uint32_t fragmentShader = 0;  // out: the fragment shader the pass selects
    GlTssRequest tss;             // out: or the texture-stage fragment shader it asks for
};

// The outputs of applying a pass, for the draw code.
struct GlPassInfo {
    uint32_t pixelShaderId = SHADER_INVALID_ID;  // precompiled pixel shader, or none
    const ConstMap* pixelMap = nullptr;          // its constants
    uint32_t stageCount = 0;                     // texture stages (and samplers)
    const uint32_t* textures = nullptr;          // per stage: material layer (stage shaders) or texture slot
    const uint32_t* texCoords = nullptr;         // per stage: coordinate source (stage) or texGen word
    uint32_t texCoordCount = 0;
    const uint32_t* transforms = nullptr;  // stage shaders: per stage transform word
    const uint32_t* samplerMap = nullptr;  // precompiled: per texGen word
    uint32_t cullFlags = 0;                // precompiled: the pass's cull-flag word
    uint32_t passFlags = 0;
};

struct GlPassVertexInfo {
    uint32_t vertexShaderId = SHADER_INVALID_ID;  // precompiled vertex shader or none (generated)
    uint32_t programFlags = 0;
    uint32_t texCoordCount = 0;
    const uint32_t* texCoords = nullptr;
};

// A linked program of one shader object with the values its uniforms hold.
struct GlProgramRecord {
    uint32_t fragmentShader = 0;
    uint32_t vertexShader = 0;
    uint32_t program = 0;
    bool isDefault = false;  // the cache's default program: not deleted here
    // Uniform locations by constant id (built-in ids, then 54 + material
    // constant id), looked up once: -2 not yet, -1 absent.
    std::map<uint32_t, int32_t> locations;
    float pixelCache[256][4] = {};
    float vertexCache[256][4] = {};
    // The stage shader's texture factor uniform: -2 not looked up yet, -1
    // absent; and the value last sent (NaN: none).
    int32_t textureFactorLocation = -2;
    float textureFactor[4] = {NAN, NAN, NAN, NAN};
};

class GlShaderObject {
public:
    explicit GlShaderObject(uint32_t shaderId) : m_shaderId(shaderId) {}
    virtual ~GlShaderObject() = default;
    GlShaderObject(const GlShaderObject&) = delete;
    GlShaderObject& operator=(const GlShaderObject&) = delete;

    // False for a pass the shader does not have.
    virtual bool ApplyPass(uint32_t pass, GlPassContext* context, GlPassInfo* out) = 0;
    virtual uint32_t GetPassCount() const = 0;
    virtual void GetPassPixelInfo(uint32_t pass, uint32_t* pixelShaderId, uint32_t* stageCount) const = 0;
    virtual GlPassVertexInfo GetPassVertexInfo(uint32_t pass) const = 0;
    bool IsValid() const { return GetPassCount() != 0; }
    uint32_t ShaderId() const { return m_shaderId; }

    // Programs by (fragment shader, vertex shader); the registry links and
    // deletes them.
    std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<GlProgramRecord>> programs;

private:
    uint32_t m_shaderId;
};

}  // namespace IGles3
