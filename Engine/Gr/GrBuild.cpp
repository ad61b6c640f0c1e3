// Shape and solid-colour builders (see GrBuild.h).
#include "Engine/Gr/GrBuild.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns a few measurements or one colour into graphics resources. The shape builders fill a vertex
// list and a 16-bit index list and pass both to one helper that creates the geoset; their
// triangles are wound so that the cross product of the first two edges points along the stored
// normal. The colour builders stack up: a colour becomes a compressed block, the block a texture,
// the texture a material. The model builders change the transform stacks just while they place the
// model, pop them again and then close the geosets and materials that went in.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
// The vertex array goes out as raw memory, so the eight floats must fill 32 bytes without padding.
static_assert(sizeof(Vertex) == 32);

constexpr float kTwoPi = 6.2831855f;

HGrGeoset Make(const std::vector<Vertex>& v, const std::vector<uint16_t>& i) {
    return GrGeosetCreate(uint32_t(v.size()), GR_BUILD_FVF, v.data(), uint32_t(i.size()), i.data(), 0);
}

}  // namespace

// The two z faces are fans of four triangles round a centre vertex and the four sides are two
// triangles each: 2 x 5 + 4 x 4 = 26 vertices. Corners are repeated for each face because the
// normals differ. Equal bounds on an axis pass the checks and give a flat box.
HGrGeoset GrBuildBoxGeoset(const MathVec3& lo, const MathVec3& hi) {
    ASSERTMSG(hi.x >= lo.x, "maxPoint.x >= minPoint.x");
    ASSERTMSG(hi.y >= lo.y, "maxPoint.y >= minPoint.y");
    ASSERTMSG(hi.z >= lo.z, "maxPoint.z >= minPoint.z");
    const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f;
    // The sides wrap the texture once round the box: u grows by 0.25 from corner to corner, while
    // v is 0.25 at lo.z and 0.75 at hi.z. The last side ends at u = 1 on the edge where the first
    // began at u = 0.
    const std::vector<Vertex> v = {
        {cx, cy, lo.z, 0, 0, -1, 0, 0},
        {lo.x, lo.y, lo.z, 0, 0, -1, 0, 0.25f},
        {hi.x, lo.y, lo.z, 0, 0, -1, 0.25f, 0.25f},
        {hi.x, hi.y, lo.z, 0, 0, -1, 0.5f, 0.25f},
        {lo.x, hi.y, lo.z, 0, 0, -1, 0.75f, 0.25f},
        {cx, cy, hi.z, 0, 0, 1, 0, 1},
        {lo.x, lo.y, hi.z, 0, 0, 1, 0, 0.75f},
        {hi.x, lo.y, hi.z, 0, 0, 1, 0.25f, 0.75f},
        {hi.x, hi.y, hi.z, 0, 0, 1, 0.5f, 0.75f},
        {lo.x, hi.y, hi.z, 0, 0, 1, 0.75f, 0.75f},
        {lo.x, lo.y, lo.z, 0, -1, 0, 0, 0.25f},
        {hi.x, lo.y, lo.z, 0, -1, 0, 0.25f, 0.25f},
        {lo.x, lo.y, hi.z, 0, -1, 0, 0, 0.75f},
        {hi.x, lo.y, hi.z, 0, -1, 0, 0.25f, 0.75f},
        {hi.x, lo.y, lo.z, 1, 0, 0, 0.25f, 0.25f},
        {hi.x, hi.y, lo.z, 1, 0, 0, 0.5f, 0.25f},
        {hi.x, lo.y, hi.z, 1, 0, 0, 0.25f, 0.75f},
        {hi.x, hi.y, hi.z, 1, 0, 0, 0.5f, 0.75f},
        {hi.x, hi.y, lo.z, 0, 1, 0, 0.5f, 0.25f},
        {lo.x, hi.y, lo.z, 0, 1, 0, 0.75f, 0.25f},
        {hi.x, hi.y, hi.z, 0, 1, 0, 0.5f, 0.75f},
        {lo.x, hi.y, hi.z, 0, 1, 0, 0.75f, 0.75f},
        {lo.x, hi.y, lo.z, -1, 0, 0, 0.75f, 0.25f},
        {lo.x, lo.y, lo.z, -1, 0, 0, 1, 0.25f},
        {lo.x, hi.y, hi.z, -1, 0, 0, 0.75f, 0.75f},
        {lo.x, lo.y, hi.z, -1, 0, 0, 1, 0.75f},
    };
    // The first 24 indices are the two fans, the other 24 the sides. The fan at lo.z runs the
    // opposite way round from the one at hi.z, since it faces -z.
    const std::vector<uint16_t> i = {0,  2,  1,  0,  3,  2,  0,  4,  3,  0,  1,  4,  5,  6,  7,  5,
                                     7,  8,  5,  8,  9,  5,  9,  6,  10, 11, 12, 12, 11, 13, 14, 15,
                                     16, 16, 15, 17, 18, 19, 20, 20, 19, 21, 22, 23, 24, 24, 23, 25};
    return Make(v, i);
}

// Vertex 0 is the centre and 1 .. rings are the rim, with no repeated seam vertex. Indices are 16
// bits wide, so rings must not exceed 65535.
HGrGeoset GrBuildDiscGeoset(const MathVec3& c, float radius, uint32_t rings, uint32_t uvMode) {
    ASSERTMSG(rings >= 3, "rings >= 3");
    std::vector<Vertex> v;
    v.push_back({c.x, c.y, c.z, 0, 0, -1, uvMode == 1 ? 0.5f : 0.0f, uvMode == 1 ? 0.5f : 0.0f});
    for (uint32_t k = 0; k < rings; ++k) {
        const float t = float(k) * kTwoPi / float(rings);
        const float cs = std::cos(t), sn = std::sin(t);
        // In mode 1 v falls as y rises, so the rim's highest point has v = 0. In other modes the
        // uv is the position on the unit circle, -1 .. 1, with v rising with y.
        v.push_back({c.x + radius * cs, c.y + radius * sn, c.z, 0, 0, -1, uvMode == 1 ? 0.5f + 0.5f * cs : cs,
                     uvMode == 1 ? 0.5f - 0.5f * sn : sn});
    }
    std::vector<uint16_t> i;
    for (uint32_t k = 1; k <= rings; ++k) {
        i.push_back(0);
        // The remainder closes the fan: with 3 rings, k = 3 gives 3 % 3 + 1 = 1, the first rim
        // vertex. Naming the next vertex before the current one turns the triangle towards -z.
        i.push_back(uint16_t(k % rings + 1));
        i.push_back(uint16_t(k));
    }
    return Make(v, i);
}

// The vertices lie in the order top centre, top rim, bottom centre, bottom rim, then top and
// bottom pairs for the side; the index arithmetic below depends on it. Each rim has rings + 1
// vertices. The highest index is 4 x rings + 5, so rings must not exceed 16382 to fit 16 bits.
HGrGeoset GrBuildCylinderGeoset(MathVec2 c, float radius, MathVec2 z, uint32_t rings) {
    ASSERTMSG(rings >= 3, "rings >= 3");
    // The rim's elevation seen from the middle of the axis sets v, as on a sphere. Radius 2 and z
    // 0 .. 4 give atan2(2, 2), a quarter of pi, so the rims lie at v = 0.75 and 0.25.
    const float h = std::atan2(std::fabs(z.y - z.x) * 0.5f, radius);
    const float n = h / 3.1415927f, vTop = 0.5f + n, vBottom = 0.5f - n;
    // The last column uses angle 0 itself, not a rounded full turn, so its positions equal the
    // first column's exactly and the seam has no gap. It is a separate vertex because its u is 1
    // instead of 0.
    auto angle = [rings](uint32_t k) { return k == rings ? 0.0f : float(k) * kTwoPi / float(rings); };
    std::vector<Vertex> v;
    v.push_back({c.x, c.y, z.y, 0, 0, 1, 0.5f, 1});
    for (uint32_t k = 0; k <= rings; ++k)
        v.push_back({c.x + radius * std::cos(angle(k)), c.y + radius * std::sin(angle(k)), z.y, 0, 0, 1,
                     float(k) / float(rings), vTop});
    v.push_back({c.x, c.y, z.x, 0, 0, -1, 0.5f, 0});
    for (uint32_t k = 0; k <= rings; ++k)
        v.push_back({c.x + radius * std::cos(angle(k)), c.y + radius * std::sin(angle(k)), z.x, 0, 0, -1,
                     float(k) / float(rings), vBottom});
    for (uint32_t k = 0; k <= rings; ++k) {
        const float cs = std::cos(angle(k)), sn = std::sin(angle(k));
        const float u = float(k) / float(rings);
        v.push_back({c.x + radius * cs, c.y + radius * sn, z.y, cs, sn, 0, u, vTop});
        v.push_back({c.x + radius * cs, c.y + radius * sn, z.x, cs, sn, 0, u, vBottom});
    }
    std::vector<uint16_t> i;
    auto tri = [&i](uint32_t a, uint32_t b, uint32_t d) {
        i.push_back(uint16_t(a));
        i.push_back(uint16_t(b));
        i.push_back(uint16_t(d));
    };
    for (uint32_t j = 0; j < rings; ++j)
        tri(0, j + 1, j + 2);
    // The bottom centre is vertex rings + 2 and its rim starts at rings + 3. The two rim vertices
    // are swapped compared with the top cap so that the triangle faces down.
    for (uint32_t k = 0; k < rings; ++k)
        tri(rings + 2, rings + k + 4, rings + k + 3);
    for (uint32_t l = 0; l < rings; ++l) {
        // Each column is a top and bottom pair, so u, u + 1 are this column and u + 2, u + 3 the
        // next. With 4 rings the last step starts at 18 and reaches 21, the last of the 22
        // vertices.
        const uint32_t u = 2 * rings + 4 + 2 * l;
        tri(u, u + 1, u + 2);
        tri(u + 2, u + 1, u + 3);
    }
    return Make(v, i);
}

HGrGeoset GrBuildQuadGeoset(const MathRect& r, float depth, uint32_t uvMode) {
    const bool unit = uvMode == 1;
    // In unit mode v is 1 at y0 and 0 at y1, so an image whose first row is at v = 0 stands
    // upright when y points up.
    const std::vector<Vertex> v = {
        {r.x0, r.y0, depth, 0, 0, -1, unit ? 0.0f : -1.0f, unit ? 1.0f : -1.0f},
        {r.x0, r.y1, depth, 0, 0, -1, unit ? 0.0f : -1.0f, unit ? 0.0f : 1.0f},
        {r.x1, r.y0, depth, 0, 0, -1, 1, unit ? 1.0f : -1.0f},
        {r.x1, r.y1, depth, 0, 0, -1, 1, unit ? 0.0f : 1.0f},
    };
    return Make(v, {0, 1, 2, 2, 1, 3});
}

// The DXT1 cases write just the first 8 bytes of the block and leave the rest as it was, so a
// caller must go by *format when reading it.
void GrBuildSolidColorBlock(const uint32_t* argb, uint32_t* format, uint8_t block[16]) {
    const uint32_t alpha = *argb >> 24;
    uint32_t half[2];
    if (alpha == 0) {
        *format = GR_FORMAT_DXT1;
        // Two equal end colours with every index at 3 are read by DXT1 as transparent black, so
        // the colour bits of *argb are lost here.
        memset(block, 0xFF, 8);
    } else if (alpha == 255) {
        *format = GR_FORMAT_DXT1;
        ImgDxtEncodeSolidColor(half, *argb, true);
        memcpy(block, half, 8);
    } else {
        *format = GR_FORMAT_DXT5;
        // A DXT5 block holds its alpha half first and its colour half after it.
        ImgDxtEncodeSolidAlpha(half, alpha);
        memcpy(block, half, 8);
        ImgDxtEncodeSolidColor(half, *argb, false);
        memcpy(block + 8, half, 8);
    }
}

HGrTexture GrBuildSolidColorTextureEx(const uint32_t* argb, uint32_t textureFlags) {
    uint32_t format;
    uint8_t block[16];
    GrBuildSolidColorBlock(argb, &format, block);
    // 4 x 4 with three levels, each one block: every level is the same block.
    uint8_t* levels[3] = {block, block, block};
    return GrTextureCreate(levels, format, {4, 4}, 3, textureFlags);
}

HGrTexture GrBuildSolidColorTexture(const uint32_t* argb) {
    return GrBuildSolidColorTextureEx(argb, 0);
}

HGrTexture GrBuildSolidColorCubeTexture(const uint32_t* argb, uint32_t textureFlags) {
    uint32_t format;
    uint8_t block[16];
    GrBuildSolidColorBlock(argb, &format, block);
    uint8_t* levels[3] = {block, block, block};
    // All six faces point to the same level list, so one block serves 18 images.
    uint8_t** faces[6] = {levels, levels, levels, levels, levels, levels};
    return GrTextureCubeCreate(faces, format, {4, 4}, 3, textureFlags);
}

HGrMaterial GrBuildSolidColorMaterial(const uint32_t* argb, uint32_t materialFlags, uint32_t textureFlags) {
    HGrTexture texture = GrBuildSolidColorTextureEx(argb, textureFlags);
    // Alpha 0 takes the same operation as partial alpha here, although its block is DXT1 like an
    // opaque one.
    const uint32_t op = (*argb >> 24) == 255 ? 0 : 7;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, nullptr, nullptr, nullptr, materialFlags, 0);
    // Only the material goes back to the caller, so the texture handle made here is given up.
    GrTextureClose(texture);
    return material;
}

HGrMaterial GrBuildSolidColorMaterialSimple(const uint32_t* argb) {
    return GrBuildSolidColorMaterial(argb, 0, 0);
}

// The texture stays the caller's: it is not closed here, whether or not the model is made.
HGrModel GrBuildScreenQuadModel(HGrTexture texture, const MathRect& rect) {
    // Opaque, without depth test or write and without fog, in the last
    // opaque sort group, so that it lies over the scene drawn before it.
    const uint32_t op = GR_TEXOP_LOAD, texFlags = 0;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 992, 14);
    HGrGeoset quad = GrBuildQuadGeoset(rect, 0.5f, 1);
    HGrModel model = nullptr;
    if (material && quad) {
        const HandleRec* geometry = HandleRecOf(quad);
        model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    }
    if (model) {
        // The model is placed and captured while all three stacks hold the values set here; the
        // pops below then give the caller's transforms back.
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD}) {
            GrTransformPush(stack);
            GrTransformIdentity(stack);
        }
        GrTransformOrtho(GR_TRANSFORM_PROJECTION, {-1, -1, 1, 1}, 1);
        GrModelSetTransform(model, 0);
        GrModelCaptureTransform(model);
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
            GrTransformPop(stack, 1);
    }
    if (quad)
        GrGeosetClose(quad);
    if (material)
        GrMaterialClose(material);
    return model;
}

// The closing loop runs on failure too, so the caller must not use the handles again even when the
// result is null. Each entry is closed separately, so a handle listed twice is closed twice.
HGrModel GrBuildWorldModel(uint32_t count, const HGrGeoset geosets[], const HGrMaterial materials[]) {
    bool complete = count > 0;
    std::vector<const HandleRec*> geometry;
    for (uint32_t i = 0; i < count; ++i) {
        complete = complete && geosets[i] && materials[i];
        geometry.push_back(HandleRecOf(geosets[i]));
    }
    HGrModel model = complete ? GrModelCreate(count, geometry.data(), materials, nullptr, nullptr) : nullptr;
    if (model) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (geosets[i])
            GrGeosetClose(geosets[i]);
        if (materials[i])
            GrMaterialClose(materials[i]);
    }
    return model;
}
