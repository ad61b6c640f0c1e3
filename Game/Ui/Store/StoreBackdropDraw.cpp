// The store backdrop on the device (see StoreBackdropDraw.h).
#include "Game/Ui/Store/StoreBackdropDraw.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Exe/File.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Store/StoreFile.h"

#include <bit>
#include <limits>
#include <optional>

namespace {

constexpr uint32_t kClearColourAndDepth = 3;
constexpr uint32_t kQuadTextureFlags = 48;
constexpr uint32_t kQuadTextureOp = 7;
constexpr uint32_t kQuadMaterialFlags = 0x20003E0;
constexpr uint32_t kQuadLayerFlags = 0x192;
// A picture is kept once it has been drawn this many passes in a row with
// nothing that decides it changed (the first of them may still show a
// texture arriving).
constexpr unsigned kSamePassesToKeep = 3;
constexpr MathVec3 kEye = {-60, 0, 0}, kTarget = {0, 0, 0}, kUp = {0, 0, -1};

struct QuadVertex {
    float x, y, z, u, v;
};

// The panel: the frame's width, from its bottom (y 0) up to b, the texture's
// top row at the top.
HGrModel QuadCreate(float b) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(STORE_BACKDROP_QUAD_FILE, path);
    HGrTexture texture = GrTextureCreateFromFile(path, kQuadTextureFlags);
    HGrMaterial material =
        GrMaterialCreate(1, &texture, &kQuadTextureOp, &kQuadLayerFlags, nullptr, nullptr, kQuadMaterialFlags, 0);
    if (texture)
        GrTextureClose(texture);
    const QuadVertex vertices[4] = {{0, 0, 0, 0, 1}, {0, b, 0, 0, 0}, {1, 0, 0, 1, 1}, {1, b, 0, 1, 0}};
    const uint16_t indices[6] = {0, 3, 1, 0, 2, 3};
    HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel quad = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (quad) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(quad, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    } else {
        LogWrite(2, "Store: the backdrop's panel could not be made");
    }
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    return quad;
}

// Draws a model made for the frame's unit square (y up).
void DrawUnitSquare(HGrDevice device, HGrModel quad) {
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, 1, 1}, 1);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {0, 0, 0.5f});
    GrModelCaptureTransform(quad);
    GrDevDrawModels(device, 1, &quad, 0);
    GrDevFlush(device);
}

uint64_t Mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 0x100000001B3ull;
}

}  // namespace

StoreBackdropScene::StoreBackdropScene() {
    CreateArrivedModels();
}

// A model file the archive lacks is fetched first: a model made from a
// missing file stays the loader's placeholder. Models are not made while the
// device draws (their materials are prepared on the device).
void StoreBackdropScene::CreateArrivedModels() {
    const HGrDevice device = FrameGetDevice();
    if (device && GrDevInSubFrame(device))
        return;
    for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k) {
        const uint32_t file = kStoreBackdropModelFiles[k];
        if (m_models[k] || m_failed[k] || (!FileExistsId(nullptr, file, 0) && !StoreFileRequest(file, true)))
            continue;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kStoreBackdropModelFiles[k], path);
        m_models[k] = ModelCreate(path, {0, 0, 0}, STORE_BACKDROP_MODEL_FLAGS, nullptr);
        if (m_models[k]) {
            ModelSetImpostorDistance(m_models[k], std::numeric_limits<float>::infinity());
        } else {
            m_failed[k] = true;
            LogWrite(2, "Store: backdrop model %u (file %u) makes no model", k, file);
        }
    }
}

StoreBackdropScene::~StoreBackdropScene() {
    // The panel first, then the models.
    if (m_quad)
        GrModelClose(m_quad);
    for (HModel& model : m_models)
        if (model)
            ModelClose(model);
}

unsigned StoreBackdropScene::ModelCount() const {
    unsigned count = 0;
    for (HModel model : m_models)
        count += model ? 1 : 0;
    return count;
}

void StoreBackdropScene::RebuildQuad(uint32_t state, float frameHeight) {
    if (m_quad) {
        GrModelClose(m_quad);
        m_quad = nullptr;
    }
    m_quadTop = -1.0f;
    if (const std::optional<float> b = StoreQuadTop(state, frameHeight)) {
        m_quad = QuadCreate(*b);
        m_quadTop = m_quad ? *b : -1.0f;
    }
}

uint64_t StoreBackdropScene::Pose(const StoreBackdrop& look, HGrDevice device, float seconds) {
    uint64_t print = Mix(0xCBF29CE484222325ull, look.ClearColor());
    print = Mix(print, std::bit_cast<uint32_t>(m_quadTop));
    print = Mix(print, GrDevGetMetric(device, GR_METRIC_WIDTH));
    print = Mix(print, GrDevGetMetric(device, GR_METRIC_HEIGHT));
    for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k) {
        std::vector<HGrModel>& rendered = m_rendered[k];
        rendered.clear();
        const uint32_t alpha = look.ModelAlpha(k);
        print = Mix(print, m_models[k] ? alpha : 0x100u);
        if (!m_models[k])
            continue;
        print = Mix(print, uint64_t(ModelIsReady(m_models[k]) != 0) << 1 | uint64_t(ModelMtlsAreReady(m_models[k]) != 0));
        // The instance draws with its translucent materials below 255.
        ModelSetAlpha(m_models[k], alpha);
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        ModelUpdateRender(m_models[k], seconds, &rendered, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        for (HGrModel m : rendered) {
            GrModelSetAlpha(m, alpha);
            GrModelCaptureTransform(m);
            // The parts the model draws and where its animation put them.
            print = Mix(print, reinterpret_cast<uintptr_t>(m));
            const uint32_t id = GrModelGetId(m);
            for (uint32_t submodel = 0, count = GrModelGetSubmodelCount(m); submodel < count; ++submodel) {
                const float(*rows)[4] = nullptr;
                const uint32_t matrices = GrModelDdiMatrixRows(id, submodel, &rows);
                for (uint32_t i = 0; rows && i < matrices * 3; ++i)
                    for (unsigned j = 0; j < 4; ++j)
                        print = Mix(print, std::bit_cast<uint32_t>(rows[i][j]));
            }
        }
    }
    return print ? print : 1;
}

void StoreBackdropScene::DrawPosed(HGrDevice device) {
    for (const std::vector<HGrModel>& rendered : m_rendered)
        if (!rendered.empty())
            GrDevDrawModels(device, uint32_t(rendered.size()), rendered.data(), 0);
    // One flush for the five: a flush after each model costs a third of the
    // frame on the software rasteriser and draws the same.
    GrDevFlush(device);
}

void StoreBackdropScene::Render(const StoreBackdrop& look, HGrDevice device, float seconds, FrameId frame,
                                bool wholeWindow) {
    m_putKept = false;
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    FrameSetProjection(frame, STORE_BACKDROP_FOV, STORE_BACKDROP_FAR, 0);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, kUp);
    // The models choose their detail from the store's own camera, not the
    // scene's behind it.
    ModelPushView();
    ModelSetView(kEye.x, kEye.y, kEye.z, 1, 0, 0);
    const uint64_t print = Pose(look, device, seconds);
    ModelPopView();
    if (print != m_lastPrint) {
        m_lastPrint = print;
        m_samePasses = 0;
    } else if (m_samePasses < kSamePassesToKeep) {
        ++m_samePasses;
    }
    const bool still = wholeWindow && m_samePasses >= kSamePassesToKeep;
    // The kept picture is the one drawn with this fingerprint, whatever came
    // between (a part that shows for one pass now and then).
    if (wholeWindow && m_keptPrint == print) {
        // What the frame draws next finds the depth cleared, as after the
        // models.
        GrDevClear(device, DDI_CLEAR_DEPTH, 0);
        m_putKept = GrDevPutWindowPicture(device, print);
        if (!m_putKept)
            m_keptPrint = 0;
    }
    if (!m_putKept) {
        GrDevClear(device, kClearColourAndDepth, look.ClearColor());
        DrawPosed(device);
        if (m_quad)
            DrawUnitSquare(device, m_quad);
        // A device that keeps no pictures is asked once for each picture.
        if (still && m_keptPrint != print && m_refusedPrint != print) {
            m_keptPrint = GrDevKeepWindowPicture(device, print) ? print : 0;
            m_refusedPrint = m_keptPrint ? 0 : print;
        }
    }
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
}
