// The small scene (see SceneView.h).
#include "Tools/SceneView/SceneView.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// A material of one colour modulated by the vertex colour, which carries the
// lighting.
HGrMaterial LitMaterial(uint32_t argb) {
    HGrTexture texture = GrBuildSolidColorTexture(&argb);
    const uint32_t op = GR_TEXOP_LOAD;
    const uint32_t flags = GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &flags, nullptr, nullptr, 0, 0);
    // The material has been created from the texture, so the local handle is given up here and the
    // caller has only the material to close.
    GrTextureClose(texture);
    return material;
}

// Wraps one geoset in a model placed at the given point. It takes over the geoset and closes it,
// while the material stays the caller's and can be shared. The placement travels through the world
// transform stack: GrModelSetTransform takes it from there, and the stack goes back to identity so
// the next model does not inherit this offset.
HGrModel Model(HGrGeoset geoset, HGrMaterial material, MathVec3 at) {
    const HandleRec* geometry[1] = {HandleRecOf(geoset)};
    HGrModel model = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    GrGeosetClose(geoset);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, at);
    GrModelSetTransform(model, 0);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    return model;
}

}  // namespace

// Draws one frame with its own lights, materials and models and hands back width * height ARGB
// pixels. It overwrites all the transform stacks and leaves them at identity.
void SceneViewRender(HGrDevice device, uint32_t width, uint32_t height, std::vector<uint32_t>* pixels) {
    GrModelInstall();
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);

    // The camera looks at the origin from the front and above; "above" is
    // -z, the side the builders' discs and quads face.
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    // The casts matter for the aspect ratio: 640 x 480 gives 1.33, where integer division would
    // give 1 and stretch the picture.
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 200, float(width) / float(height),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -12, -7}, {0, 0, 0}, {0, 0, -1});

    // One white directional light from the upper left, a red and a blue omni light.
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    const uint8_t white[3] = {255, 255, 255}, red[3] = {255, 60, 40}, blue[3] = {40, 80, 255};
    HGrLight sun = GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, white, 0.8f);
    // Since -z is up and the camera looks along +y, this direction runs to the right, away from
    // the viewer and down. Its length is about 1.
    GrLightSetDirection(sun, {0.5f, 0.6f, 0.62f}, false);
    // The box's middle ends up at (-3, 0, -1), about 3.7 from this light and 7.7 from the blue
    // one; both distances lie between the range values 2 and 9.
    HGrLight left = GrLightCreate(zone, GR_LIGHT_OMNI, red, 1.0f);
    GrLightSetPosition(left, {-4, -3, -3}, false);
    GrLightSetRange(left, 2, 9);
    HGrLight right = GrLightCreate(zone, GR_LIGHT_OMNI, blue, 1.0f);
    GrLightSetPosition(right, {4, -3, -2}, false);
    GrLightSetRange(right, 2, 9);

    // One material serves all four models and is closed once, after them.
    HGrMaterial grey = LitMaterial(0xFFC0C0C0);
    // The box reaches from z = -2 to 0 and so stands on the quad at z = 0, and the disc hangs 2.5
    // above it. Entries in a braced list are evaluated in order, so the calls use the shared world
    // stack one after another.
    HGrModel models[4] = {
        Model(GrBuildBoxGeoset({-1, -1, -2}, {1, 1, 0}), grey, {-3, 0, 0}),
        Model(GrBuildDiscGeoset({0, 0, 0}, 1.3f, 24, 1), grey, {0, 0, -2.5f}),
        Model(GrBuildCylinderGeoset({0, 0}, 1, {-2, 0}, 24), grey, {3, 0, 0}),
        Model(GrBuildQuadGeoset({-6, -4, 6, 4}, 0, 1), grey, {0, 0, 0}),
    };
    GrModelSetLightZone(4, models, zone);
    for (HGrModel model : models)
        GrModelCaptureTransform(model);

    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF203040);
    GrDevDrawModels(device, 4, models, 0);
    // The draws are flushed before the picture is read back, and the read comes before the frame
    // ends. The array gets its full size first because the capture writes through a bare pointer.
    GrDevFlush(device);
    pixels->assign(size_t(width) * height, 0);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels->data());
    GrDevEndFrame(device);

    for (HGrModel model : models)
        GrModelClose(model);
    GrMaterialClose(grey);
    for (HGrLight light : {sun, left, right})
        GrLightClose(light);
    GrLightZoneClose(zone);
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
}

// Draws two triangles, each moved by its own matrix, in one of two ways. With cpuSkinned the
// vertices are moved here by ConvertFvf and drawn as one part under the identity; otherwise the
// geoset keeps its group numbers and the model gets one matrix for each part. Both ways use the
// same placements, so their pictures can be compared.
void SceneViewRenderSkinned(HGrDevice device, uint32_t width, uint32_t height, bool cpuSkinned,
                            std::vector<uint32_t>* pixels) {
    GrModelInstall();
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, float(width) / float(height),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 0}, {0, 0, 0}, {0, 0, -1});

    // The layout has to match the vertex format flags used below: position 12 bytes, group 4,
    // texture coordinates 8, 24 bytes in all.
    struct Vertex {
        float p[3];
        uint32_t group;
        float uv[2];
    };
    // Facing the camera (-y), one triangle left in group 0, one right in group 1.
    const Vertex vertices[6] = {{{-3, 0, 1}, 0, {0, 0}}, {{-1, 0, 1}, 0, {1, 0}}, {{-2, 0, -1}, 0, {0, 1}},
                                {{1, 0, 1}, 1, {0, 0}},  {{3, 0, 1}, 1, {1, 0}},  {{2, 0, -1}, 1, {0, 1}}};
    // Both triangles run clockwise as the camera sees them. The first three indices use only group
    // 0 vertices and the last three only group 1.
    const uint16_t indices[6] = {0, 2, 1, 3, 5, 4};
    // Group 0 goes with part 0 and group 1 with part 1, the same numbering as the placements
    // array.
    const uint32_t counts[2] = {1, 1}, parts[2] = {0, 1};
    // Part 0 turns the left triangle about y and lifts it; part 1 shrinks
    // the right one and moves it down.
    GrMatrix placements[2];
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0.5f, 0, -1});
    GrTransformRotate(GR_TRANSFORM_WORLD, 0.5f, {0, 1, 0});
    // The matrix is copied out, because the stack is reset for the second placement.
    placements[0] = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {-0.5f, 0, 1.5f});
    GrTransformScaleUniform(GR_TRANSFORM_WORLD, 0.6f);
    placements[1] = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);

    HGrGeoset geoset;
    if (cpuSkinned) {
        // Five floats a vertex: three for the position and two for the texture coordinates. The
        // group number is dropped, as it has done its work once the placements are applied.
        float plain[6][5];
        ConvertFvf(plain, 0, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices,
                   GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_TEXCOORD0, 6, placements, 2, true);
        geoset = GrGeosetCreate(6, GR_FVF_POSITION | GR_FVF_TEXCOORD0, plain, 6, indices, 0);
    } else {
        geoset = GrGeosetCreateEx(6, GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_TEXCOORD0, vertices, 6, indices, 2,
                                  counts, 2, parts, 0);
    }
    // A single white texture makes the coordinates irrelevant to the colour, so the picture shows
    // only where the triangles land.
    const uint32_t white = 0xFFFFFFFF;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    const HandleRec* geometry[1] = {HandleRecOf(geoset)};
    HGrModel model = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    GrGeosetClose(geoset);
    // The converted vertices already contain their placements, so the CPU way sets one identity
    // matrix; setting the placement again would move them twice. The other way sets part 0 and
    // part 1 in turn.
    for (uint32_t part = 0; part < (cpuSkinned ? 1u : 2u); ++part) {
        GrTransformSetMatrix(GR_TRANSFORM_WORLD, placements[part]);
        if (cpuSkinned)
            GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, part);
    }
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelCaptureTransform(model);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000);
    GrDevDrawModels(device, 1, &model, 0);
    GrDevFlush(device);
    pixels->assign(size_t(width) * height, 0);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels->data());
    GrDevEndFrame(device);
    GrModelClose(model);
    GrMaterialClose(material);
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
}

// Writes a binary PPM with three bytes a pixel, dropping the alpha: 0xFF203040 becomes 20 30 40.
// The header states width and height without checking them against the array, so the caller must
// pass width * height pixels.
bool SceneViewWritePpm(const std::string& path, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t argb : pixels) {
        const char rgb[3] = {char(argb >> 16), char(argb >> 8), char(argb)};
        out.write(rgb, 3);
    }
    return bool(out);
}

// Reads back a picture of the kind SceneViewWritePpm writes. The size is an expectation, not a
// result: a file of another size, another format or too few bytes gives false and leaves pixels
// unchanged.
bool SceneViewReadPpm(const std::string& path, uint32_t width, uint32_t height, std::vector<uint32_t>* pixels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    uint32_t w = 0, h = 0, maxValue = 0;
    if (!(in >> magic >> w >> h >> maxValue) || magic != "P6" || w != width || h != height || maxValue != 255)
        return false;
    // Exactly one whitespace byte separates the header from the data. Skipping more would eat
    // pixels whose value happens to be a whitespace code, such as 10 or 32.
    in.get();
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())))
        return false;
    pixels->resize(size_t(width) * height);
    // The file has no alpha, so every pixel becomes opaque; a picture compares equal after the
    // round trip only if its alpha was 0xFF.
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return true;
}
