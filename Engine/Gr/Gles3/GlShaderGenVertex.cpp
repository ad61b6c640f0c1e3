// Fixed-function vertex shader generator. See GlShaderGenVertex.h.
//
// Derived values (world position, normals, eye direction, ...) are computed
// once into a temporary that stays allocated for the rest of the shader;
// temporaries made for one light or one texture coordinate are freed at once,
// so 7+7 lights and several generated coordinates fit the 12 temporaries of
// vs 1.1. Literals are collected in a pool and placed after the named
// constants as def instructions once the body is complete.
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

namespace IGles3 {

namespace {

// Indexed directly by constant id, so the order must match the GR_CONST enum in the header.
// GrConstFind returns the position of a match as the id, so an entry moved here binds the name to
// another constant.
const char* const kConstNames[GR_CONST_BUILTIN_COUNT] = {
    "grProjection", "grView", "grViewProj", "grWorld", "grWorldView", "grWorldViewProj", "grLightAmbient",
    "grLightDirDiffuse0", "grLightDirDiffuse1", "grLightDirDiffuse2", "grLightDirDiffuse3", "grLightDirDiffuse4",
    "grLightDirDiffuse5", "grLightDirDiffuse6", "grLightDirDiffuse7", "grLightDirDir0", "grLightDirDir1",
    "grLightDirDir2", "grLightDirDir3", "grLightDirDir4", "grLightDirDir5", "grLightDirDir6", "grLightDirDir7",
    "grLightPtDiffuse0", "grLightPtDiffuse1", "grLightPtDiffuse2", "grLightPtDiffuse3", "grLightPtDiffuse4",
    "grLightPtDiffuse5", "grLightPtDiffuse6", "grLightPtDiffuse7", "grLightPtPos0", "grLightPtPos1",
    "grLightPtPos2", "grLightPtPos3", "grLightPtPos4", "grLightPtPos5", "grLightPtPos6", "grLightPtPos7",
    "grTexTrans0", "grTexTrans1", "grTexTrans2", "grTexTrans3", "grTexTrans4", "grTexTrans5", "grTexTrans6",
    "grTexTrans7", "grCameraPosition", "grModelColor", "grTime", "grHazeColor", "grHazeHeight", "grHazeParams",
    "grBones",
};

// Register types and opcodes of the token format.
enum : uint32_t { R_TEMP = 0, R_INPUT = 1, R_CONST = 2, R_ADDR = 3, R_RASTOUT = 4, R_ATTROUT = 5, R_TEXOUT = 6 };
// The values go into the stream unchanged as instruction tokens. They have bit 31 clear, while
// operand tokens have it set, and PlaceLiterals relies on that to tell the two apart.
enum : uint32_t {
    O_MOV = 1, O_ADD = 2, O_MAD = 4, O_MUL = 5, O_RCP = 6, O_RSQ = 7, O_DP3 = 8, O_DP4 = 9, O_MIN = 10,
    O_MAX = 11, O_SLT = 12, O_M4X4 = 20, O_M4X3 = 21, O_M3X3 = 23, O_DCL = 31, O_DEF = 81,
};

// The built-in constants together would need more than 53 registers, so Const hands these out on
// first use and fails when they run out.
constexpr uint32_t kMaxNamedConst = 53;  // c0-c52; the bone palette starts at c53
// Lies above every register Const hands out to a named constant, so a constant operand numbered
// 512 or more can be recognised as a literal that still needs its real register.
constexpr uint32_t kLiteralBase = 512;   // placeholder registers of pool entries
constexpr uint32_t kTempCount = 12;      // vs 1.1
// Marks a cached value not computed yet. It is larger than kTempCount, so Free ignores it.
constexpr uint32_t NONE = ~0u;
constexpr uint32_t XYZW = 0xE4;
constexpr uint32_t X = 0x1, Y = 0x2, Z = 0x4, W = 0x8, XY = 0x3, XYZ = 0x7, ALL = 0xF;

// Builds a swizzle that reads one component four times, with two bits per component: Rep(3) is
// 0xFF (.wwww) and Rep(1) is 0x55 (.yyyy).
constexpr uint32_t Rep(uint32_t c) { return c | c << 2 | c << 4 | c << 6; }

// A source operand.
struct Src {
    // A small value type: the operators and helpers below return changed copies, so one Src can be
    // reused with different signs, swizzles and rows. The swizzle holds two bits per component, x
    // lowest, so 0xE4 is the identity.
    uint32_t type;
    uint32_t number;
    uint32_t swizzle = XYZW;
    bool negate = false;
    bool relative = false;
    Src operator-() const {
        Src s = *this;
        s.negate = !s.negate;
        return s;
    }
    Src Swz(uint32_t swz) const {
        Src s = *this;
        s.swizzle = swz;
        return s;
    }
    // Steps to a following register, which for a matrix constant is its next row. The relative
    // flag is kept, so this also works on the bone palette.
    Src Row(uint32_t k) const {
        Src s = *this;
        s.number += k;
        return s;
    }
};
struct Dst {
    uint32_t type;
    uint32_t number;
    uint32_t mask = ALL;
};

Src T(uint32_t r) { return Src{R_TEMP, r}; }
Dst TD(uint32_t r, uint32_t mask = ALL) { return Dst{R_TEMP, r, mask}; }

class Generator {
public:
    // Both vectors stay owned by the caller. A Generator serves a single Run, since the temporary,
    // constant and literal state is not reset between runs.
    Generator(std::vector<uint32_t>* tokens, ConstMap* map) : m_tokens(tokens), m_map(map) {}
    bool Run(uint32_t flags, uint32_t format, uint32_t texGenCount, const uint32_t* texGen, uint32_t boneCount);

private:
    // The flag is sticky. Helpers such as Alloc and Const still return a usable register number
    // after a failure, so emission carries on and Run rejects the result at the end.
    bool Fail() {
        m_failed = true;
        return false;
    }
    // Bit 31 marks an operand, bits 0-10 hold the register number, bit 13 asks for a0.x indexing,
    // bits 16-23 hold the swizzle, bit 24 negates and bits 28-30 hold the register type.
    uint32_t SrcToken(const Src& s) {
        return 0x80000000u | (s.number & 0x7FF) | (s.type & 7) << 28 | (s.relative ? 1u << 13 : 0) |
               (s.swizzle & 0xFF) << 16 | (s.negate ? 1u << 24 : 0);
    }
    uint32_t DstToken(const Dst& d) { return 0x80000000u | (d.number & 0x7FF) | (d.type & 7) << 28 | d.mask << 16; }
    // Arguments are evaluated before the body runs, so a call inside them that emits instructions
    // of its own, such as T(WorldPos()), places those ahead of this one. That is why helpers can
    // be nested in operand lists.
    void Op(uint32_t op, const Dst& d, std::initializer_list<Src> srcs) {
        m_tokens->push_back(op);
        m_tokens->push_back(DstToken(d));
        for (const Src& s : srcs)
            m_tokens->push_back(SrcToken(s));
    }
    void Dcl(uint32_t usage, uint32_t index, uint32_t reg) {
        m_tokens->push_back(O_DCL);
        m_tokens->push_back(0x80000000u | usage | index << 16);
        m_tokens->push_back(DstToken(Dst{R_INPUT, reg}));
    }

    Src Const(uint32_t id, uint32_t size);
    Src Lit(float v);
    uint32_t Alloc();
    void Free(uint32_t r);
    // Scales xyz to unit length using the register's own w as scratch: w becomes the squared
    // length, then its reciprocal root. Whatever w held before is lost, and afterwards it holds
    // 1/length, not 1.
    void Normalise(uint32_t t) {
        Op(O_DP3, TD(t, W), {T(t), T(t)});
        Op(O_RSQ, TD(t, W), {T(t).Swz(Rep(3))});
        Op(O_MUL, TD(t, XYZ), {T(t), T(t).Swz(Rep(3))});
    }
    // World matrix rows: the bone palette indexed by a0.x when skinned.
    Src World() {
        if (m_skinned) {
            // Asks for at least one bone's three rows, so a bone count of 0 still gives a
            // non-empty range in the map. With the relative flag the operand reads c[a0.x + 53],
            // so Run must load a0.x before the first call.
            Src b = Const(GR_CONST_BONES, 3 * (m_boneCount ? m_boneCount : 1));
            b.relative = true;
            return b;
        }
        return Const(GR_CONST_WORLD, 3);
    }
    // Computes a.x * row0 + a.y * row1 + a.z * row2, which multiplies by the transposed 3x3 part.
    // That undoes the world rotation when the matrix has no scale; the result is not normalised.
    // Register s must differ from the one behind a, because s is overwritten before a.y and a.z
    // are read. The w of the result has no meaning.
    void ToObject(uint32_t s, const Src& a) {
        Src b = World();
        Op(O_MUL, TD(s), {a.Swz(Rep(0)), b});
        Op(O_MAD, TD(s), {a.Swz(Rep(1)), b.Row(1), T(s)});
        Op(O_MAD, TD(s), {a.Swz(Rep(2)), b.Row(2), T(s)});
    }

    uint32_t WorldPos();
    uint32_t ViewPos();
    Src ViewDepth();
    uint32_t WorldNormal();
    uint32_t ViewNormal();
    uint32_t TangentNormal();
    uint32_t EyeDirWorld();
    uint32_t EyeDirView();
    uint32_t HalfAngleWorld();
    uint32_t HalfAngleView();
    uint32_t LightDirObject();
    uint32_t LightDirWorld();
    uint32_t Tangent(int which);  // 0 eye, 1 half angle, 2 light
    uint32_t Facing();

    void Lighting(uint32_t flags);
    bool TexGen(uint32_t texGenCount, const uint32_t* texGen);
    bool Haze(uint32_t mode);
    bool PlaceLiterals();

    std::vector<uint32_t>* m_tokens;
    ConstMap* m_map;
    bool m_failed = false;
    // First register of each constant, or -1 while the shader has not asked for it. Run fills in
    // the -1 before anything calls Const.
    int32_t m_constReg[GR_CONST_BUILTIN_COUNT];
    uint32_t m_constRegIndex = 0;
    std::vector<float> m_literals;
    // One bit per temporary, set while it is allocated.
    uint32_t m_tempRegisters = 0;
    bool m_skinned = false;
    uint32_t m_boneCount = 0;
    uint32_t m_format = 0;
    // Where the vertex frame is read from. Run redirects these to temporaries when the format has
    // a packed tangent frame, so code that needs the frame should use these and not the raw
    // inputs.
    Src m_normal{R_INPUT, 2}, m_tangent{R_INPUT, 3}, m_binormal{R_INPUT, 4};
    bool m_hasNormal = false, m_hasColor = false, m_hasTangents = false;
    uint32_t m_setCount = 0;
    // Cache of computed values, holding a register number or NONE. Apart from the two light
    // accumulators, which Lighting frees, the entries stay allocated to the end of the shader, so
    // other code must not free or overwrite the registers it gets from here.
    struct {
        uint32_t worldPos = NONE, viewPos = NONE, viewDepth = NONE, worldNormal = NONE, viewNormal = NONE,
                 tangentNormal = NONE, eyeDirWorld = NONE, eyeDirView = NONE, halfAngleWorld = NONE,
                 halfAngleView = NONE, lightDirObject = NONE, lightDirWorld = NONE, tangent[3] = {NONE, NONE, NONE},
                 facing = NONE, lightAccum = NONE, lightAccumDual = NONE, oPos = NONE;
    } m_temp;
};

// Assigns registers on the first request and records them in the map; later requests return the
// same registers. The size of the first request is the one recorded, so callers must use the same
// size for a given id. If the world-view-projection matrix comes first with size 4, it gets c0-c3
// and the map entry {5, 0x40000}.
Src Generator::Const(uint32_t id, uint32_t size) {
    if (m_constReg[id] < 0) {
        uint32_t reg;
        // The palette has a fixed start and does not advance m_constRegIndex, so named constants
        // and literals are packed below it.
        if (id == GR_CONST_BONES) {
            reg = kMaxNamedConst;
        } else {
            reg = m_constRegIndex;
            if (reg + size > kMaxNamedConst) {
                Fail();
                return Src{R_CONST, 0};
            }
            m_constRegIndex += size;
        }
        m_constReg[id] = int32_t(reg);
        m_map->push_back({id, reg | size << 16});
    }
    return Src{R_CONST, uint32_t(m_constReg[id])};
}

// Equal values share a pool entry. Comparing bits instead of floats keeps 0.0 and -0.0 apart and
// lets a NaN match itself. PlaceLiterals rewrites the whole operand and drops a negate flag, so a
// negative value has to be passed as Lit(-1.0f), not as -Lit(1.0f).
Src Generator::Lit(float v) {
    size_t k = 0;
    while (k < m_literals.size() && memcmp(&m_literals[k], &v, sizeof(v)) != 0)
        ++k;
    if (k == m_literals.size())
        m_literals.push_back(v);
    return Src{R_CONST, kLiteralBase + uint32_t(k), Rep(0)};
}

uint32_t Generator::Alloc() {
    // Takes the lowest free register. When all twelve are in use it records the failure and
    // returns 11, which is still a valid index, so callers need no check of their own.
    for (uint32_t r = 0; r < kTempCount; ++r)
        if (!(m_tempRegisters >> r & 1)) {
            m_tempRegisters |= 1u << r;
            return r;
        }
    Fail();
    return kTempCount - 1;
}

void Generator::Free(uint32_t r) {
    if (r < kTempCount)
        m_tempRegisters &= ~(1u << r);
}

uint32_t Generator::WorldPos() {
    if (m_temp.worldPos == NONE) {
        uint32_t t = m_temp.worldPos = Alloc();
        Op(O_M4X3, TD(t, XYZ), {Src{R_INPUT, 0}, World()});
        // The 4x3 transform writes xyz alone. Setting w to 1 lets later four-component products
        // with the view or view-projection matrix pick up their translation.
        Op(O_MOV, TD(t, W), {Lit(1.0f)});
    }
    return m_temp.worldPos;
}

uint32_t Generator::ViewPos() {
    if (m_temp.viewPos == NONE) {
        // A skinned vertex has its own world matrix from the palette, so no combined world-view
        // matrix applies and the position goes through world space. Rigid vertices take the
        // combined matrix and save a step.
        if (m_skinned) {
            uint32_t w = WorldPos();
            uint32_t t = m_temp.viewPos = Alloc();
            Op(O_M4X3, TD(t, XYZ), {T(w), Const(GR_CONST_VIEW, 3)});
        } else {
            uint32_t t = m_temp.viewPos = Alloc();
            Op(O_M4X3, TD(t, XYZ), {Src{R_INPUT, 0}, Const(GR_CONST_WORLD_VIEW, 3)});
        }
        Op(O_MOV, TD(m_temp.viewPos, W), {Lit(1.0f)});
    }
    return m_temp.viewPos;
}

// A register whose .z is the view depth.
Src Generator::ViewDepth() {
    // Reuses the full view position if it exists. Otherwise a single dot product with the third
    // row gives z, cheaper than a whole transform. Skinned shaders have worldPos by now, because
    // Run computes it for the output position, so the object-space branch serves rigid vertices.
    if (m_temp.viewPos != NONE)
        return T(m_temp.viewPos);
    if (m_temp.viewDepth == NONE) {
        uint32_t t = m_temp.viewDepth = Alloc();
        if (m_temp.worldPos != NONE)
            Op(O_DP4, TD(t, Z), {T(m_temp.worldPos), Const(GR_CONST_VIEW, 3).Row(2)});
        else
            Op(O_DP4, TD(t, Z), {Src{R_INPUT, 0}, Const(GR_CONST_WORLD_VIEW, 3).Row(2)});
    }
    return T(m_temp.viewDepth);
}

uint32_t Generator::WorldNormal() {
    if (m_temp.worldNormal == NONE) {
        uint32_t t = m_temp.worldNormal = Alloc();
        // The matrix may scale the normal, so it is normalised afterwards.
        Op(O_M3X3, TD(t, XYZ), {m_normal, World()});
        Normalise(t);
    }
    return m_temp.worldNormal;
}

uint32_t Generator::ViewNormal() {
    if (m_temp.viewNormal == NONE) {
        // The same split as in ViewPos: skinned normals go through world space, rigid ones use the
        // world-view matrix directly.
        if (m_skinned) {
            uint32_t w = WorldNormal();
            uint32_t t = m_temp.viewNormal = Alloc();
            Op(O_M3X3, TD(t, XYZ), {T(w), Const(GR_CONST_VIEW, 3)});
        } else {
            uint32_t t = m_temp.viewNormal = Alloc();
            Op(O_M3X3, TD(t, XYZ), {m_normal, Const(GR_CONST_WORLD_VIEW, 3)});
        }
        Normalise(m_temp.viewNormal);
    }
    return m_temp.viewNormal;
}

uint32_t Generator::TangentNormal() {
    if (m_temp.tangentNormal == NONE) {
        uint32_t t = m_temp.tangentNormal = Alloc();
        // In tangent space the surface normal is the z axis by definition, so the constant (0, 0,
        // 1) needs no vertex data.
        Op(O_MOV, TD(t, XY), {Lit(0.0f)});
        Op(O_MOV, TD(t, Z | W), {Lit(1.0f)});
    }
    return m_temp.tangentNormal;
}

uint32_t Generator::EyeDirWorld() {
    if (m_temp.eyeDirWorld == NONE) {
        uint32_t w = WorldPos();
        uint32_t t = m_temp.eyeDirWorld = Alloc();
        Op(O_ADD, TD(t, XYZ), {Const(GR_CONST_CAMERA_POSITION, 1), -T(w)});
        Normalise(t);
    }
    return m_temp.eyeDirWorld;
}

uint32_t Generator::EyeDirView() {
    if (m_temp.eyeDirView == NONE) {
        uint32_t v = ViewPos();
        uint32_t t = m_temp.eyeDirView = Alloc();
        // The camera is the origin of view space, so the eye direction is the negated view
        // position. The length is taken from ViewPos's register and the result goes to a new one,
        // because the position itself must stay intact for other users.
        Op(O_DP3, TD(t, W), {T(v), T(v)});
        Op(O_RSQ, TD(t, W), {T(t).Swz(Rep(3))});
        Op(O_MUL, TD(t, XYZ), {-T(v), T(t).Swz(Rep(3))});
    }
    return m_temp.eyeDirView;
}

uint32_t Generator::HalfAngleWorld() {
    if (m_temp.halfAngleWorld == NONE) {
        uint32_t e = EyeDirWorld();
        uint32_t t = m_temp.halfAngleWorld = Alloc();
        // Sum of the unit vectors toward the eye and toward directional light 0. The constant is
        // negated here as it is in Lighting, where -L is dotted with the normal.
        Op(O_ADD, TD(t, XYZ), {T(e), -Const(GR_CONST_LIGHT_DIR_DIR0, 1)});
        Normalise(t);
    }
    return m_temp.halfAngleWorld;
}

uint32_t Generator::HalfAngleView() {
    if (m_temp.halfAngleView == NONE) {
        uint32_t h = HalfAngleWorld();
        uint32_t t = m_temp.halfAngleView = Alloc();
        Src view = Const(GR_CONST_VIEW, 3);
        // Three dot products with the view rows rotate the vector without translating it. The
        // result is not normalised again, so it has unit length when the view matrix is a pure
        // rotation.
        Op(O_DP3, TD(t, X), {T(h), view});
        Op(O_DP3, TD(t, Y), {T(h), view.Row(1)});
        Op(O_DP3, TD(t, Z), {T(h), view.Row(2)});
    }
    return m_temp.halfAngleView;
}

uint32_t Generator::LightDirObject() {
    if (m_temp.lightDirObject == NONE) {
        // vs 1.1 lets an instruction read one constant register, and ToObject already multiplies
        // by a world matrix row. The light direction is therefore copied to a scratch temporary
        // first.
        uint32_t s = Alloc();
        Op(O_MOV, TD(s), {Const(GR_CONST_LIGHT_DIR_DIR0, 1)});
        uint32_t t = m_temp.lightDirObject = Alloc();
        ToObject(t, -T(s));
        Free(s);
    }
    return m_temp.lightDirObject;
}

uint32_t Generator::LightDirWorld() {
    if (m_temp.lightDirWorld == NONE) {
        uint32_t t = m_temp.lightDirWorld = Alloc();
        Op(O_MOV, TD(t), {Const(GR_CONST_LIGHT_DIR_DIR0, 1)});
        Op(O_MOV, TD(t), {-T(t)});
    }
    return m_temp.lightDirWorld;
}

uint32_t Generator::Tangent(int which) {
    if (m_temp.tangent[which] == NONE) {
        // Brings the vector into object space, where the vertex's tangent, binormal and normal
        // live, and then dots it with each of them. The scratch register is released before the
        // function returns; the result stays cached per kind.
        uint32_t s = Alloc();
        if (which == 0)
            ToObject(s, T(EyeDirWorld()));
        else if (which == 1)
            ToObject(s, T(HalfAngleWorld()));
        else
            ToObject(s, -Const(GR_CONST_LIGHT_DIR_DIR0, 1));
        Src v = which == 0 ? -T(s) : T(s);
        uint32_t t = m_temp.tangent[which] = Alloc();
        Op(O_DP3, TD(t, X), {m_tangent, v});
        Op(O_DP3, TD(t, Y), {m_binormal, v});
        Op(O_DP3, TD(t, Z), {m_normal, v});
        Free(s);
        Normalise(t);
    }
    return m_temp.tangent[which];
}

uint32_t Generator::Facing() {
    if (m_temp.facing == NONE) {
        uint32_t e = EyeDirWorld();
        uint32_t n = WorldNormal();
        uint32_t t = m_temp.facing = Alloc();
        // Cosine between the normal and the eye direction, left unclamped: it is negative where
        // the surface faces away from the camera, and Lighting makes use of that sign.
        Op(O_DP3, TD(t, X), {T(e), T(n)});
    }
    return m_temp.facing;
}

void Generator::Lighting(uint32_t flags) {
    bool diffuse = flags & VS_FLAG_DIFFUSE;
    bool dual = flags & VS_FLAG_DUAL_LIGHTING;
    bool facing = flags & VS_FLAG_FACING;
    bool halve = flags & VS_FLAG_HALVE;
    if (!diffuse && !dual)
        return;
    if (facing)
        Facing();
    const Dst oD0{R_ATTROUT, 0}, oD1{R_ATTROUT, 1};
    // Vertex colours replace computed lighting entirely, so ambient and light constants are not
    // requested on this path.
    if (m_hasColor) {
        if (diffuse)
            Op(O_MOV, oD0, {Src{R_INPUT, 5}});
        if (dual)
            Op(O_MOV, oD1, {Src{R_INPUT, 5}});
        return;
    }
    // Without a normal there is nothing to light, so the enabled outputs become white.
    if (!m_hasNormal) {
        if (diffuse)
            Op(O_MOV, oD0, {Lit(1.0f)});
        if (dual)
            Op(O_MOV, oD1, {Lit(1.0f)});
        return;
    }
    // Both counts are three-bit fields, 0 to 7. Flags 0x13 in the low bits give 0x13 & 7 = 3
    // directional and (0x13 & 0x38) >> 3 = 2 point lights.
    uint32_t dirCount = flags & VS_FLAG_DIR_LIGHTS_MASK;
    uint32_t ptCount = (flags & VS_FLAG_PT_LIGHTS_MASK) >> VS_FLAG_PT_LIGHTS_SHIFT;
    // References into the cache structure, so the assignments below are visible there until both
    // are reset at the end. An accumulator whose output is off stays NONE and must not be written.
    uint32_t& acc0 = m_temp.lightAccum;
    uint32_t& acc1 = m_temp.lightAccumDual;
    if (diffuse)
        acc0 = Alloc();
    // With two outputs, ambient goes into the second accumulator and the first starts at zero;
    // with one output, ambient starts the single accumulator.
    if (dual) {
        acc1 = Alloc();
        if (diffuse)
            Op(O_MOV, TD(acc0), {Lit(0.0f)});
    }
    Op(O_MOV, TD(dual ? acc1 : acc0), {Const(GR_CONST_LIGHT_AMBIENT, 1)});
    uint32_t n = WorldNormal();
    uint32_t face = facing ? Facing() : NONE;
    // In dual mode light 0 goes to the first output and the others to the second. Without the
    // diffuse output there is no first accumulator, so the loop skips light 0 instead of writing
    // to register NONE.
    for (uint32_t i = diffuse ? 0 : 1; i < dirCount; ++i) {
        uint32_t acc = (dual && i >= 1) ? acc1 : acc0;
        Src L = Const(GR_CONST_LIGHT_DIR_DIR0 + i, 1);
        Src C = Const(GR_CONST_LIGHT_DIR_DIFFUSE0 + i, 1);
        uint32_t t = Alloc();
        Op(O_DP3, TD(t, X), {T(n), -L});
        if (flags & VS_FLAG_HALF_LAMBERT) {
            // Half Lambert remaps the cosine to (0.5d + 0.5) squared, so light wraps past the
            // edge: d = 1 stays 1, d = 0 gives 0.25 and d = -0.5 gives 0.0625 instead of black.
            Op(O_MAD, TD(t, X), {T(t).Swz(Rep(0)), Lit(0.5f), Lit(0.5f)});
            Op(O_MUL, TD(t, X), {T(t).Swz(Rep(0)), T(t).Swz(Rep(0))});
        }
        // With facing, the eye cosine replaces the clamp. Without half Lambert, a light and an eye
        // both behind the surface give a positive product, -0.5 * -0.8 = 0.4, while opposite sides
        // give a negative one that subtracts light.
        if (facing)
            Op(O_MUL, TD(t, X), {T(t).Swz(Rep(0)), T(face).Swz(Rep(0))});
        else
            Op(O_MAX, TD(t, X), {T(t).Swz(Rep(0)), Lit(0.0f)});
        Op(O_MAD, TD(acc), {T(t).Swz(Rep(0)), C, T(acc)});
        Free(t);
    }
    for (uint32_t i = 0; i < ptCount; ++i) {
        uint32_t acc = dual ? acc1 : acc0;
        Src P = Const(GR_CONST_LIGHT_PT_POS0 + i, 1);
        Src C = Const(GR_CONST_LIGHT_PT_DIFFUSE0 + i, 1);
        uint32_t w = WorldPos();
        // Three temporaries per light, released at the end of the pass, so the number of point
        // lights does not raise the peak use.
        uint32_t d = Alloc(), t = Alloc(), s = Alloc();
        Op(O_ADD, TD(d), {P, -T(w)});
        Op(O_DP3, TD(d, W), {T(d), T(d)});
        // From here d.w is 1/distance, used both to normalise the direction and, further down, as
        // the falloff. The reciprocal that turns it back into the distance must come after that
        // second use.
        Op(O_RSQ, TD(d, W), {T(d).Swz(Rep(3))});
        Op(O_MUL, TD(d, XYZ), {T(d), T(d).Swz(Rep(3))});
        Op(O_DP3, TD(t), {T(n), T(d)});
        if (facing)
            Op(O_MUL, TD(t), {T(t), T(face).Swz(Rep(0))});
        else
            Op(O_MAX, TD(t), {T(t), Lit(0.0f)});
        Op(O_MUL, TD(t), {T(t), T(d).Swz(Rep(3))});
        Op(O_RCP, TD(d, W), {T(d).Swz(Rep(3))});
        // The position constant's w scales the falloff, so the light contributes cosine * P.w /
        // distance. At distance 4 with P.w = 2 the factor is 0.5.
        Op(O_MUL, TD(t), {T(t), P.Swz(Rep(3))});
        // The colour constant's w is the light's range. SLT yields 1 below it and 0 from it on, so
        // the light stops abruptly: distance 4 is lit with a range of 10 and dark with a range of
        // 3.
        Op(O_SLT, TD(s, X), {T(d).Swz(Rep(3)), C.Swz(Rep(3))});
        Op(O_MUL, TD(t), {T(t), T(s).Swz(Rep(0))});
        Op(O_MAD, TD(acc), {T(t), C, T(acc)});
        Free(s);
        Free(t);
        Free(d);
    }
    const Src half = Lit(0.5f);
    // Writes colour and alpha separately so that halving affects rgb and alpha is 1, whatever the
    // light constants left in the accumulator's w.
    auto writeOut = [&](const Dst& o, uint32_t acc) {
        Dst oxyz = o;
        oxyz.mask = XYZ;
        if (halve)
            Op(O_MUL, oxyz, {T(acc), half});
        else
            Op(O_MOV, oxyz, {T(acc)});
        Dst ow = o;
        ow.mask = W;
        Op(O_MOV, ow, {Lit(1.0f)});
    };
    if (!dual) {
        writeOut(oD0, acc0);
    } else {
        if (diffuse) {
            if (dirCount + ptCount <= 1) {
                writeOut(oD0, acc0);
            } else {
                // The second result's negative part darkens the first.
                uint32_t d = Alloc();
                // Keeps just the negative components of the second result: -0.3 lowers a first
                // result of 0.8 to 0.5, while +0.4 becomes 0 and leaves it at 0.8. With halving,
                // the sum is formed first and then scaled.
                Op(O_MIN, TD(d), {T(acc1), Lit(0.0f)});
                if (halve) {
                    Op(O_ADD, TD(d), {T(acc0), T(d)});
                    Op(O_MUL, oD0, {T(d), half});
                } else {
                    Op(O_ADD, oD0, {T(acc0), T(d)});
                }
                Free(d);
            }
        }
        writeOut(oD1, acc1);
    }
    // Lighting is the sole user of the accumulators, so they are returned here, leaving room for
    // the texture coordinates. Free ignores the one that may be NONE.
    Free(acc0);
    Free(acc1);
    acc0 = acc1 = NONE;
}

bool Generator::TexGen(uint32_t texGenCount, const uint32_t* texGen) {
    uint32_t texOut = 0, colorOut = 0;
    for (uint32_t k = 0; k < texGenCount; ++k) {
        // The low four bits select the source and the next four the space; higher bits are
        // options. For example 0x238 is source 8 in space 3 with 0x200 set: the world-space eye
        // direction, written as three components.
        uint32_t word = texGen[k];
        if (word == 0xFFFFFFFFu) {
            Op(O_MOV, Dst{R_TEXOUT, k, XY}, {Lit(0.0f)});
            ++texOut;
            continue;
        }
        bool toColor = word & 0x20000;
        // Texture and colour outputs are numbered separately, so a word sent to a colour does not
        // use up a texture output. The limits are eight texture registers and two colours.
        Dst out = toColor ? Dst{R_ATTROUT, colorOut++} : Dst{R_TEXOUT, texOut++};
        if (out.number > 7 || (toColor && out.number > 1))
            return Fail();
        uint32_t source = word & 0xF, space = (word >> 4) & 0xF;
        bool three = word & 0x200;
        // Tracks the temporary that belongs to this word alone. When x points at a cached value
        // such as ViewPos, made stays NONE, which keeps the cleanup from freeing a register other
        // code still reads.
        uint32_t made = NONE;  // temporary made for this word
        Src x{R_CONST, 0};
        bool zero = false;
        // Sources 0-7 are the vertex's own coordinate sets, held in v7 and up. A set the format
        // does not have gives zeros instead of a read from an undeclared input.
        if (source < 8) {
            if (source >= m_setCount)
                zero = true;
            else
                x = Src{R_INPUT, 7 + source};
        } else if ((space == 1 && source >= 8 && source <= 10 && !m_hasTangents) ||
                   (!m_hasNormal && ((source == 11 && space != 1) || ((word & 0x2000) && space >= 2)))) {
            // Tangent space needs the format's tangent, binormal and normal,
            // normals and reflections the normal: without them the vector is
            // an unhandled combination, not a read of inputs the vertices do
            // not have.
            LogWrite(2, "Unhandled vector / space combination %u, %u.", source, space);
            zero = true;
        } else {
            uint32_t reg = NONE;
            switch (source) {
            case 8:
                reg = space == 1 ? Tangent(0) : space == 2 ? EyeDirView() : space == 3 ? EyeDirWorld() : NONE;
                three = three || space == 1;
                break;
            case 9:
                reg = space == 1 ? Tangent(1) : space == 2 ? HalfAngleView() : space == 3 ? HalfAngleWorld() : NONE;
                three = true;
                break;
            case 10:
                reg = space == 0 ? LightDirObject() : space == 1 ? Tangent(2) : space == 3 ? LightDirWorld() : NONE;
                three = true;
                break;
            case 11:
                if (space == 0)
                    x = m_normal;
                else
                    reg = space == 1 ? TangentNormal() : space == 2 ? ViewNormal() : space == 3 ? WorldNormal() : NONE;
                if (space > 3)
                    reg = NONE;
                break;
            case 12:
                if (space <= 1)
                    x = Src{R_INPUT, 0};
                else
                    reg = space == 2 ? ViewPos() : space == 3 ? WorldPos() : NONE;
                if (space > 3)
                    reg = NONE;
                break;
            case 13: {
                // Depth needs the clip position in a temporary, which Run sets up when one of the
                // words is exactly 13; otherwise the key is rejected.
                if (m_temp.oPos == NONE)
                    return Fail();
                made = Alloc();
                // Produces x = z/w and y = 1/w: a clip position with z = 5 and w = 10 gives (0.5,
                // 0.1). The reciprocal must come first, since the multiply reads it.
                Op(O_RCP, TD(made, Y), {T(m_temp.oPos).Swz(Rep(3))});
                Op(O_MUL, TD(made, X), {T(m_temp.oPos).Swz(Rep(2)), T(made).Swz(Rep(1))});
                reg = made;
                break;
            }
            default:
                return Fail();
            }
            // These combinations read a vertex input directly through x, so reg being NONE is
            // expected for them and does not mean an unhandled pair.
            bool objectOrTangentInput = (source == 11 || source == 12) && space <= 1 && !(source == 11 && space == 1);
            if (reg == NONE && !objectOrTangentInput) {
                LogWrite(2, "Unhandled vector / space combination %u, %u.", source, space);
                zero = true;
            } else if (reg != NONE) {
                x = T(reg);
            }
        }
        // Unusable sources still write their output, so later words keep their output numbers and
        // the register is not left undefined. This is not a failure, unlike source numbers the
        // switch does not know.
        if (zero) {
            Dst o = out;
            if (!toColor)
                o.mask = XY;
            Op(O_MOV, o, {Lit(0.0f)});
            continue;
        }
        bool two = false;
        auto fresh = [&]() {
            uint32_t r = Alloc();
            return r;
        };
        if (word & 0x2000) {  // reflect about the normal of the same space
            Src nrm = space == 0   ? Src{R_INPUT, 0}
                      : space == 1 ? T(TangentNormal())
                      : space == 2 ? T(ViewNormal())
                                   : T(WorldNormal());
            uint32_t r = fresh();
            // Evaluates 2(x.n)n - x with the signs carried through the temporary. For x = (0, 0.6,
            // 0.8) and n = (0, 0, 1), r is -0.8, doubled to -1.6, and the last step gives (0,
            // -0.6, 0.8).
            Op(O_DP3, TD(r), {-x, nrm});
            Op(O_ADD, TD(r), {T(r), T(r)});
            Op(O_MAD, TD(r, XYZ), {-T(r), nrm, -x});
            // Each stage writes a new register, frees the previous one and takes over ownership.
            // Freeing earlier could hand the same register back while x still has to be read from
            // it.
            if (made != NONE)
                Free(made);
            made = r;
            x = T(r);
        }
        if (word & 0x400) {  // sphere map
            uint32_t r = fresh();
            // Maps x and y from -1..1 to 0..1 with y flipped, so (0, 1) becomes (0.5, 0). The
            // result has two components, which overrides an earlier request for three.
            Op(O_MAD, TD(r, X), {x.Swz(Rep(0)), Lit(0.5f), Lit(0.5f)});
            Op(O_MAD, TD(r, Y), {-x.Swz(Rep(1)), Lit(0.5f), Lit(0.5f)});
            if (made != NONE)
                Free(made);
            made = r;
            x = T(r);
            two = true;
            three = false;
        }
        if (word & 0x18000) {  // texture transform
            // The matrix is chosen by the word's index k, not by the output number, so the two
            // differ once an earlier word has gone to a colour.
            Src tt = Const(GR_CONST_TEX_TRANS0 + k, 3);
            uint32_t p = fresh();
            // Bit 0x8000 treats the input as two-dimensional and fills z and w with 1, so both the
            // third and fourth matrix columns act as translation. Otherwise xyz is kept and just w
            // is 1.
            if (word & 0x8000) {
                Op(O_MOV, TD(p, XY), {x});
                Op(O_MOV, TD(p, Z | W), {Lit(1.0f)});
            } else {
                Op(O_MOV, TD(p, XYZ), {x});
                Op(O_MOV, TD(p, W), {Lit(1.0f)});
            }
            uint32_t q = fresh();
            Op(O_DP4, TD(q, X), {T(p), tt});
            Op(O_DP4, TD(q, Y), {T(p), tt.Row(1)});
            // A two-component result needs no third row, which saves an instruction. If bit 0x100
            // asks for all four components, the third row's result is stored in both z and w.
            if (((word & 0x8000) || two) && !(word & 0x100)) {
                two = true;
                three = false;
            } else {
                Op(O_DP4, TD(q, Z | W), {T(p), tt.Row(2)});
            }
            Free(p);
            if (made != NONE)
                Free(made);
            made = q;
            x = T(q);
        }
        if (toColor) {
            // Colour outputs are clamped to 0..1, so the vector is packed from -1..1: -1 becomes 0
            // and 1 becomes 1. Swizzle 0x27 is .wyzx, which swaps x and w so that x travels in
            // alpha.
            Op(O_MAD, out, {(word & 0x40000) ? x.Swz(0x27) : x, Lit(0.5f), Lit(0.5f)});
        } else {
            out.mask = (word & 0x100) ? ALL : three ? XYZ : XY;
            Op(O_MOV, out, {x});
        }
        if (made != NONE)
            Free(made);
    }
    // Also reports failures from Alloc and Const during the loop, which do not interrupt it.
    return !m_failed;
}

bool Generator::Haze(uint32_t mode) {
    const Dst oFog{R_RASTOUT, 1, X};
    // Distance haze is mode 0, so flags without haze bits do generate haze; leaving it out takes
    // the explicit value 2. The field's remaining value, 3, is rejected below.
    if (mode == VS_HAZE_NONE)
        return true;
    Src params = Const(GR_CONST_HAZE_PARAMS, 1);
    if (mode == VS_HAZE_DISTANCE) {
        Src z = ViewDepth();
        // Linear in depth: fog = params.w - z * params.z. With params.z = 0.01 and params.w = 1, a
        // depth of 40 gives 0.6.
        Op(O_MAD, oFog, {-z.Swz(Rep(2)), params.Swz(Rep(2)), params.Swz(Rep(3))});
        return true;
    }
    if (mode != VS_HAZE_HEIGHT)
        return Fail();
    Src z = ViewDepth();
    uint32_t w = WorldPos();
    Src height = Const(GR_CONST_HAZE_HEIGHT, 1);
    uint32_t t = Alloc();
    Op(O_MAD, TD(t, X), {-z.Swz(Rep(2)), params.Swz(Rep(2)), params.Swz(Rep(3))});
    Op(O_MAD, TD(t, Y), {-T(w).Swz(Rep(2)), height.Swz(Rep(2)), height.Swz(Rep(3))});
    // The 1 goes through the temporary because the next instruction already reads the height
    // constant and cannot read a literal's constant register as well.
    Op(O_MOV, TD(t, W), {Lit(1.0f)});
    Op(O_MAD, TD(t, Z), {-z.Swz(Rep(2)), height.Swz(Rep(1)), T(t).Swz(Rep(3))});
    // Combines three linear terms: the smaller of the distance and height terms, but at least 1 -
    // z * height.y. Terms of 0.3 and 0.7 with a floor of 0.5 give min 0.3 and then max 0.5.
    Op(O_MIN, TD(t, X), {T(t).Swz(Rep(0)), T(t).Swz(Rep(1))});
    Op(O_MAX, oFog, {T(t).Swz(Rep(0)), T(t).Swz(Rep(2))});
    Free(t);
    return true;
}

bool Generator::PlaceLiterals() {
    // Pads the pool to whole registers of four values, so five literals become eight and take two
    // registers.
    while (m_literals.size() % 4)
        m_literals.push_back(0.0f);
    uint32_t regs = uint32_t(m_literals.size() / 4);
    // Literals follow the last named constant. This has to run after the body is complete, since a
    // later Const call would hand out the same registers.
    uint32_t first = m_constRegIndex;
    // The literals must end below the bone palette when it is used.
    uint32_t limit = m_constReg[GR_CONST_BONES] >= 0 ? kMaxNamedConst : kLiteralBase;
    if (first + regs > limit)
        return Fail();
    std::vector<uint32_t>& tk = *m_tokens;
    // Starts behind the version token, so the stream must begin at index 0 of the vector. The defs
    // are not inserted yet, which matters because their raw float bits could look like operand
    // tokens.
    for (size_t i = 1; i < tk.size(); ++i) {
        uint32_t t = tk[i];
        bool isConst = (t & 0x80000000u) && ((t >> 28) & 7) == R_CONST && !((t >> 11) & 3);
        if (isConst && (t & 0x7FF) >= kLiteralBase && tk[i - 1] != O_DCL) {
            // Pool index k becomes register k / 4 and component k % 4. With first = 10, literal 6
            // turns into c11.zzzz.
            uint32_t k = (t & 0x7FF) - kLiteralBase;
            tk[i] = 0x80000000u | (R_CONST << 28) | (first + (k >> 2)) | Rep(k & 3) << 16;
        }
    }
    std::vector<uint32_t> defs;
    for (uint32_t r = 0; r < regs; ++r) {
        defs.push_back(O_DEF);
        defs.push_back(0x80000000u | (R_CONST << 28) | (first + r) | ALL << 16);
        for (int c = 0; c < 4; ++c) {
            uint32_t bits;
            memcpy(&bits, &m_literals[r * 4 + c], 4);
            defs.push_back(bits);
        }
    }
    // The defs go right after the version token, ahead of the instructions that read them.
    tk.insert(tk.begin() + 1, defs.begin(), defs.end());
    return true;
}

bool Generator::Run(uint32_t flags, uint32_t format, uint32_t texGenCount, const uint32_t* texGen,
                    uint32_t boneCount) {
    for (int32_t& r : m_constReg)
        r = -1;
    // Rejects eight or more words before anything is written to the caller's vectors.
    if (texGenCount >= VS_TEXGEN_MAX)
        return false;
    m_format = format;
    m_boneCount = boneCount;
    m_skinned = (format & GLSL_FVF_POSITION) && (format & GLSL_FVF_GROUP);
    m_hasNormal = format & (GLSL_FVF_NORMAL | GLSL_FVF_TANGENT_FRAME);
    m_hasTangents = (format & GLSL_FVF_TANGENT_FRAME) ||
                    (format & (GLSL_FVF_NORMAL | GLSL_FVF_TANGENT | GLSL_FVF_BINORMAL)) ==
                        (GLSL_FVF_NORMAL | GLSL_FVF_TANGENT | GLSL_FVF_BINORMAL);
    m_hasColor = format & GLSL_FVF_COLOR;
    // One bit per coordinate set. The count is the highest set bit plus one, so bits 101 give 3
    // and the gap is declared too. The test for zero is needed because __builtin_clz(0) is
    // undefined.
    uint32_t sets = (format >> 8) & 0xFF;
    m_setCount = sets ? 32 - __builtin_clz(sets) : 0;
    m_tokens->reserve(m_tokens->size() + 512);
    m_tokens->push_back(0xFFFE0101);
    // Input registers have fixed numbers whatever the format holds, so the rest of the generator
    // can name v0, v2 or v5 without a lookup. Declarations for absent elements are left out.
    Dcl(0, 0, 0);
    if (m_skinned)
        Dcl(2, 0, 1);
    if (m_hasNormal)
        Dcl(3, 0, 2);
    if (format & (GLSL_FVF_TANGENT | GLSL_FVF_TANGENT_FRAME))
        Dcl(6, 0, 3);
    if (format & (GLSL_FVF_BINORMAL | GLSL_FVF_TANGENT_FRAME))
        Dcl(7, 0, 4);
    if (m_hasColor)
        Dcl(10, 0, 5);
    for (uint32_t i = 0; i < m_setCount; ++i)
        Dcl(5, i, 7 + i);
    // Loads the palette offset before anything can call World. A bone takes three registers, so a
    // z of 2/256 gives 768 * 2/256 = 6, the first row of the third bone.
    if (m_skinned) {
        uint32_t t = Alloc();
        Op(O_MUL, TD(t, X), {Src{R_INPUT, 1, Rep(2)}, Lit(768.0f)});
        Op(O_MOV, Dst{R_ADDR, 0, X}, {T(t).Swz(Rep(0))});
        Free(t);
    }
    if (format & GLSL_FVF_TANGENT_FRAME) {
        // A packed frame stores vectors as 0..1, and v * 2 - 1 restores -1..1, so 0.5 becomes 0.
        // The three temporaries are held for the whole shader, leaving nine for everything else.
        uint32_t tn = Alloc(), bn = Alloc(), nn = Alloc();
        Op(O_MAD, TD(tn, XYZ), {Src{R_INPUT, 3}, Lit(2.0f), Lit(-1.0f)});
        Op(O_MAD, TD(bn, XYZ), {Src{R_INPUT, 4}, Lit(2.0f), Lit(-1.0f)});
        Op(O_MAD, TD(nn, XYZ), {Src{R_INPUT, 2}, Lit(2.0f), Lit(-1.0f)});
        m_tangent = T(tn);
        m_binormal = T(bn);
        m_normal = T(nn);
    }
    bool depthGen = false;
    for (uint32_t k = 0; k < texGenCount; ++k)
        depthGen |= texGen[k] == 13;
    Dst pos{R_RASTOUT, 0};
    // Output registers cannot be read back, so when a word needs depth the position is computed in
    // a temporary and then copied to the output.
    if (depthGen) {
        m_temp.oPos = Alloc();
        pos = TD(m_temp.oPos);
    }
    // The skinned path leaves the world position cached for lighting, haze and coordinates. Rigid
    // vertices take the combined matrix and compute a world position if something asks for it
    // later.
    if (m_skinned)
        Op(O_M4X4, pos, {T(WorldPos()), Const(GR_CONST_VIEW_PROJ, 4)});
    else
        Op(O_M4X4, pos, {Src{R_INPUT, 0}, Const(GR_CONST_WORLD_VIEW_PROJ, 4)});
    if (depthGen)
        Op(O_MOV, Dst{R_RASTOUT, 0}, {T(m_temp.oPos)});
    Lighting(flags);
    if (!TexGen(texGenCount, texGen))
        return false;
    if (!Haze((flags & VS_FLAG_HAZE_MASK) >> VS_FLAG_HAZE_SHIFT))
        return false;
    m_tokens->push_back(SHADER_END_TOKEN);
    // Lighting returns nothing and Haze does not check its allocations, so this test catches what
    // they recorded through Fail.
    if (m_failed)
        return false;
    return PlaceLiterals();
}

}  // namespace

const char* GrConstName(uint32_t id) {
    return id < GR_CONST_BUILTIN_COUNT ? kConstNames[id] : nullptr;
}

uint32_t GrConstFind(const char* name) {
    // The prefix test turns away null and most foreign names before the linear search, which then
    // needs an exact, case-sensitive match.
    if (!name || strncmp(name, "gr", 2) != 0)
        return GR_CONST_BUILTIN_COUNT;
    for (uint32_t id = 0; id < GR_CONST_BUILTIN_COUNT; ++id)
        if (!strcmp(kConstNames[id], name))
            return id;
    return GR_CONST_BUILTIN_COUNT;
}

bool GenerateVertexShader(std::vector<uint32_t>* tokens, ConstMap* map, uint32_t flags, uint32_t vertexFormat,
                          uint32_t texGenCount, const uint32_t* texGen, uint32_t boneCount) {
    // Nothing is rolled back on failure: both vectors may then hold partial output, which the
    // caller must discard before trying again.
    Generator gen(tokens, map);
    return gen.Run(flags, vertexFormat, texGenCount, texGen, boneCount);
}

}  // namespace IGles3
