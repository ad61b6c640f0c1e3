// Building an instance's renderer parts from the shared model data: the
// geosets of three levels of detail (made once per geometry), the particle
// clouds with their emitters, the material sets, the graphics model with one
// submodel per geoset and cloud, the lights, the reserved texture transforms
// and the ambient sounds; or, for a file without usable content, the
// placeholder cylinder. Cloths, lightning systems and streaks are built by
// MdlInstEffects.cpp into the submodels after the clouds.
//
// Model data is checked before anything is built: a file that breaks one of
// the checks a well-formed file passes (material indexes, cloud scales and
// flip-books) is logged and gets the placeholder, so nothing later reads
// outside its records.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlGeosetBuild.h"
#include "Engine/Model/MdlTexture.h"
#include "Engine/Model/MdlInstSound.h"

#include <algorithm>
#include <cmath>

namespace {

// Records lie back to back at a stride of MODEL_CLOUD_BYTES, and offset counts bytes within one.
// The index is widened to size_t before the multiplication so that the product cannot wrap in 32
// bits. The index is not compared with m_cloudCount here; callers keep it below.
uint32_t CloudWord(const ModelGeometry* g, uint32_t cloud, uint32_t offset) {
    return ByteGetLe32(g->m_clouds + size_t(cloud) * MODEL_CLOUD_BYTES + offset);
}
float CloudFloat(const ModelGeometry* g, uint32_t cloud, uint32_t offset) {
    return MdlF32(g->m_clouds + size_t(cloud) * MODEL_CLOUD_BYTES + offset);
}

// Largest absolute value CheckParts takes for a vertex coordinate. It is tested as "not less or
// equal", so a NaN, which fails every ordered comparison, is refused along with the large values.
constexpr float kMaxCoordinate = 1.0e7f;

// Material numbers run through the layered materials first and then the binary ones. With 3
// layered and 2 binary materials the valid numbers are 0 to 4, and 3 is the first binary one.
uint32_t MaterialCount(const ModelGeometry* g) {
    return uint32_t(g->m_layeredMtls.size() + g->m_binaryMtls.size());
}

// Why the geometry cannot be built, or null.
const char* CheckParts(const ModelGeometry* g, const ModelSkeleton* s) {
    const uint32_t mtls = MaterialCount(g);
    // Geosets and clouds are placed by the bones' part transforms; one the
    // skeleton does not pose would also make the renderer keep a part
    // transform for every number up to it.
    uint32_t parts = 0;
    for (const MdlAnimBone& bone : s->m_anim->bones)
        parts += !(bone.flags & MDL_BONE_NO_PART);
    // The limit is at least one part: a skeleton whose bones all carry MDL_BONE_NO_PART still
    // accepts geometry with a single transform, and refuses it from two on.
    if (g->m_transformCount > std::max(parts, 1u))
        return "a part transform its skeleton does not pose";
    // Positions far past any map would overflow the bounds the renderer
    // derives from them once placed.
    for (const ModelGeoset& geo : g->m_geoHdrs)
        for (uint32_t v = 0; v < geo.vertexCount; ++v)
            for (int k = 0; k < 3; ++k)
                if (!(std::fabs(MdlF32(geo.vertices + size_t(v) * geo.stride + 4 * k)) <= kMaxCoordinate))
                    return "a vertex position out of range";
    // Geoset materials are signed in the header, so negatives are refused here, before
    // MdlSubmodelMaterial casts the number to unsigned and uses it as an index.
    for (const ModelGeoset& geo : g->m_geoHdrs)
        if (geo.material < 0 || uint32_t(geo.material) >= mtls)
            return "a geoset material out of range";
    for (uint32_t c = 0; c < g->m_cloudCount; ++c) {
        const float scale = CloudFloat(g, c, MDL_CLOUD_SCALE);
        // The negated comparison catches NaN as well as negative values, and isfinite then drops
        // positive infinity. A scale of exactly zero passes.
        if (!(scale >= 0) || !std::isfinite(scale))
            return "a cloud of negative scale";
        if (CloudWord(g, c, MDL_CLOUD_MATERIAL) >= mtls)
            return "a cloud material out of range";
        // The column count is the switch for the whole flip-book: BuildClouds ignores the other
        // four fields when it is zero, so values there mean a malformed record. The rate is tested
        // as raw bits, so any pattern but all zeros counts as set.
        if (!CloudWord(g, c, MDL_CLOUD_FLIP_COLUMNS) &&
            (CloudWord(g, c, MDL_CLOUD_FLIP_ROWS) || CloudWord(g, c, MDL_CLOUD_FLIP_START) ||
             CloudWord(g, c, MDL_CLOUD_FLIP_COUNT) || CloudWord(g, c, MDL_CLOUD_FLIP_FPS)))
            return "a flip-book without columns";
    }
    // The effects get the same floor of one part, so that geosets and effects agree on which part
    // transforms exist.
    return MdlCheckEffects(g, s, std::max(parts, 1u));
}

// Lights and sounds do not count as content. A file that has nothing else gets the placeholder,
// and neither its lights nor its sounds are then started.
bool HasContent(const ModelGeometry* g) {
    return g->m_geoCount || g->m_cloudCount || g->m_clothCount || g->m_lightningSystemCount ||
           g->m_streakSystemCount;
}

// Leaves an instance that can be drawn but is not ready. The old m_grModel is overwritten, not
// closed, so a caller that has already acquired material sets or built parts must run
// MdlReleaseParts first.
void BuildPlaceholder(ModelInstance* m) {
    m->flags &= ~MODEL_FLAG_READY;
    HGrGeoset cylinder = GrBuildCylinderGeoset({0, 0}, 36, {-72, 0}, 4);
    const uint32_t white = 0xffffffff;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    const HandleRec* geometry[1] = {HandleRecOf(cylinder)};
    m->m_grModel = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    // The geoset and material are needed just to make the model. They are closed here and not
    // stored in the instance, which leaves MdlReleaseParts the model alone to close.
    GrGeosetClose(cylinder);
    GrMaterialClose(material);
    // One geoset and empty effect lists make MdlSubmodelCount return 1, which matches the single
    // cylinder.
    m->geosetCount = 1;
    m->partCount = GrModelGetPartTransformCount(m->m_grModel);
    m->renderState = (m->renderState & ~MODEL_RENDER_LOD_MASK) | 1;
}

// Clouds are made in record order, so m->clouds[c] belongs to record c. The emitters below and the
// submodel numbering both depend on that.
void BuildClouds(ModelInstance* m) {
    const ModelGeometry* g = m->m_geom;
    // Two obstacle tables follow the last emitter record: 16 bytes of plane per obstacle, then 4
    // bytes of damping per obstacle. With 2 obstacles in the geometry the dampings start 32 bytes
    // after the planes.
    const uint8_t* planes = g->m_emitters + size_t(g->m_emitterCount) * MODEL_EMITTER_BYTES;
    const uint8_t* dampings = planes + size_t(g->m_obstacleCount) * 16;
    uint32_t obstacle = 0;
    for (uint32_t c = 0; c < g->m_cloudCount; ++c) {
        const uint8_t* r = g->m_clouds + size_t(c) * MODEL_CLOUD_BYTES;
        // A negative transform number means the cloud has none of its own and hangs on the root.
        // It has to be replaced before the cast to unsigned below.
        int32_t transform = int32_t(ByteGetLe32(r + MDL_CLOUD_TRANSFORM));
        if (transform < 0)
            transform = MDL_ROOT_TRANSFORM;
        float force[3], accel[3];
        for (int k = 0; k < 3; ++k) {
            force[k] = MdlF32(r + MDL_CLOUD_FORCE + 4 * k);
            accel[k] = MdlF32(r + MDL_CLOUD_ACCEL + 4 * k);
        }
        const GrRange lifetime{MdlF32(r + MDL_CLOUD_LIFE), MdlF32(r + MDL_CLOUD_LIFE + 4)};
        HGrCloud cloud = GrCloudCreate(uint32_t(transform), MdlF32(r + MDL_CLOUD_SCALE), force, accel,
                                       MdlF32(r + MDL_CLOUD_DRAG), &lifetime, 0, nullptr,
                                       ByteGetLe32(r + MDL_CLOUD_FLAGS));
        ASSERTMSG(cloud, "iClouds[i]");
        // Track 0 means a constant scale. A track that is named but not found is logged once and
        // the cloud keeps the scale it was created with, so the model is still built.
        if (const uint32_t trackId = ByteGetLe32(r + MDL_CLOUD_SCALE_TRACK)) {
            const MdlAnimValueTrack* track =
                m->m_skel->m_anim ? MdlAnimFindTrack(*m->m_skel->m_anim, 1, trackId) : nullptr;
            if (track) {
                const MdlAnimData& a = *m->m_skel->m_anim;
                // Key times are counted in units of 0.00001 seconds: a key at 50000 becomes 0.5.
                // The values need no conversion and are passed straight from the animation data,
                // one float per key.
                std::vector<float> times(track->keys.count);
                for (uint32_t k = 0; k < track->keys.count; ++k)
                    times[k] = float(a.times[track->keys.timeAt + k]) * 0.00001f;
                GrCloudSetScaleRamp(cloud, track->keys.count, times.data(), &a.values[track->keys.valueAt]);
            } else {
                const std::u16string name = MdlPrintableName(m->m_skel->m_name);
                LOG_ONCE(LOG_ERROR, u"%s: missing cloud scale anim", name.c_str());
            }
        }
        const uint32_t obstacles = ByteGetLe32(r + 84);
        if (obstacles) {
            std::vector<float> p(size_t(obstacles) * 4), d(obstacles);
            for (uint32_t o = 0; o < obstacles; ++o) {
                for (int k = 0; k < 4; ++k)
                    p[4 * o + k] = MdlF32(planes + size_t(obstacle + o) * 16 + 4 * k);
                d[o] = MdlF32(dampings + size_t(obstacle + o) * 4);
            }
            GrCloudSetObstacles(cloud, obstacles, p.data(), &g->m_obstacleTypes[obstacle], d.data());
            // The obstacle tables are shared by all clouds and carry no cloud number, so this
            // running index alone assigns them. Clouds with 2 and 3 obstacles take entries 0 to 1
            // and 2 to 4; without the step the second cloud would read the first one's.
            obstacle += obstacles;
        }
        if (const uint32_t columns = ByteGetLe32(r + MDL_CLOUD_FLIP_COLUMNS))
            GrCloudSetFlipbook(cloud, columns, ByteGetLe32(r + MDL_CLOUD_FLIP_ROWS),
                               ByteGetLe32(r + MDL_CLOUD_FLIP_START), ByteGetLe32(r + MDL_CLOUD_FLIP_COUNT),
                               MdlF32(r + MDL_CLOUD_FLIP_FPS));
        m->clouds.push_back({1, cloud});
    }
    // m_sortedEmitters gives the order in which records are added, while m_emitterCloud is indexed
    // by the position in that order, not by record number. If m_sortedEmitters[0] is 2, record 2
    // goes to cloud m_emitterCloud[0]. All clouds must exist by now.
    for (uint32_t e = 0; e < g->m_emitterCount; ++e) {
        const uint8_t* r = g->m_emitters + size_t(g->m_sortedEmitters[e]) * MODEL_EMITTER_BYTES;
        const GrRange size{MdlF32(r + 28), MdlF32(r + 32)}, follow{MdlF32(r + 48), MdlF32(r + 52)},
            radial{MdlF32(r + 56), MdlF32(r + 60)}, random{MdlF32(r + 64), MdlF32(r + 68)},
            mass{MdlF32(r + 72), MdlF32(r + 76)};
        const float velocity[3] = {MdlF32(r + 36), MdlF32(r + 40), MdlF32(r + 44)};
        GrCloudAddEmitter(m->clouds[g->m_emitterCloud[e]].cloud, MdlEmitterShape(ByteGetLe32(r + 20)),
                          MdlF32(r + 24), &size, velocity, &follow, &radial, &random, &mass);
    }
}

void BuildLights(ModelInstance* m) {
    for (uint32_t l = 0; l < m->m_geom->m_lightCount; ++l) {
        const uint8_t* r = m->m_geom->m_lights + size_t(l) * MODEL_LIGHT_BYTES;
        // File type 1 becomes renderer type 0, and any other value becomes 1.
        const uint32_t type = r[0] == 1 ? 0 : 1;
        HGrLight light = GrLightCreateGlobal(type, r + 1, MdlF32(r + 4));
        // An end of zero leaves the light without a range of its own.
        if (const float end = MdlF32(r + 12))
            GrLightSetRange(light, MdlF32(r + 8), end);
        m->lights.push_back(light);
    }
}

void StartAmbientSounds(ModelInstance* m) {
    if (m->flags & MODEL_CREATE_NO_SOUNDS)
        return;
    GrMatrix placement;
    MdlPlacementBasis(m, &placement);
    for (const ModelSoundEvent& e : m->m_skel->m_soundEvents) {
        // An ambient sound is marked by a sequence number outside the skeleton's table. With 4
        // sequences, an event for 3 belongs to that sequence and is left alone here, while one for
        // 4 or more starts now. A path index past the table is skipped too.
        if (e.sequence < m->m_skel->m_sequences.size() || e.path >= m->m_skel->m_soundPaths.size())
            continue;
        const float local[3] = {float(e.pos[0]), float(e.pos[1]), float(e.pos[2])};
        float world[3];
        GrMatrixTransformPoint(placement, world, local);
        const std::u16string path = MdlResolvePath(m, m->m_skel->m_soundPaths[e.path]);
        if (path.empty())
            continue;
        void* sound = MdlSound().playAt(path.c_str(), MDL_SOUND_AMBIENT, {world[0], world[1], world[2]}, e.volume);
        if (!sound)
            continue;
        // Sound values may have been set on the instance before this sound existed, so a new sound
        // is given all the stored ones.
        for (const auto& value : m->soundValues)
            MdlSound().setValue(sound, value.first, value.second);
        // The local position is kept, since the world position computed above holds just for the
        // present placement.
        m->ambientSounds.push_back({sound, {local[0], local[1], local[2]}});
        m->flags |= MODEL_FLAG_SOUND_POSITIONS;
    }
}

// Reserved matrices take the slots right after the skeleton's texture animations. With 3
// animations the identity goes to slot 3 and the projection to slot 4; without the identity, the
// projection takes slot 3. The graphics model must exist already.
void StoreReservedTransforms(ModelInstance* m) {
    uint32_t n = m->m_skel->m_anim ? uint32_t(m->m_skel->m_anim->texAnims.size()) : 0;
    if (m->m_geom->m_geometryFlags & MODEL_GEOMETRY_FLAG_RESERVE_TEX_IDENTITY_TRANSFORM) {
        // The push and pop around each matrix leave the texture stack as the caller had it.
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrModelStoreMatrix(m->m_grModel, n++);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
    if (m->m_geom->m_geometryFlags & MODEL_GEOMETRY_FLAG_RESERVE_TEX_PROJECTION_TRANSFORM) {
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.5f, 0.5f, 0});
        GrTransformScale(GR_TRANSFORM_TEXTURE, {0.5f, -0.5f, 1.0f});
        GrModelStoreMatrix(m->m_grModel, n);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
}

}  // namespace

// Maps a shape number from a file to the renderer's numbering, in which 3 and 4 are exchanged.
// Unknown numbers become 4, the same as file shape 3. Clouds and lightning both go through it.
uint32_t MdlEmitterShape(uint32_t fileShape) {
    switch (fileShape) {
        case 0:
        case 1:
        case 2:
            return fileShape;
        case 3:
            return 4;
        case 4:
            return 3;
        default:
            return 4;
    }
}

// Packs colour parameter 3 below the current alpha, component 0 in the highest of the three bytes.
// Components 1, 0.5 and 0 at alpha 255 give 0xffff7f00, as 0.5 * 255 is cut from 127.5 to 127.
uint32_t MdlDefaultColor(const ModelInstance* m) {
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        float v = std::trunc(m->colorParams[3][c] * 255);
        // The clamp has to come before the cast, because converting a float outside the range of
        // uint32_t is undefined.
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        rgb = (rgb << 8) | uint32_t(v);
    }
    return (m->currentAlpha << 24) | rgb;
}

// Submodels are numbered geosets first, then clouds, then effects. With 2 geosets and 3 clouds,
// submodel 4 is cloud 2 and submodel 5 is effect 0. The geoset test comes first so that the
// unsigned subtraction after it cannot wrap.
uint32_t MdlSubmodelMaterial(const ModelInstance* m, uint32_t submodel) {
    const ModelGeometry* g = m->m_geom;
    if (submodel < g->m_geoCount)
        return uint32_t(g->m_geoHdrs[submodel].material);
    if (submodel - g->m_geoCount < g->m_cloudCount)
        return CloudWord(g, submodel - g->m_geoCount, MDL_CLOUD_MATERIAL);
    return MdlEffectMaterial(g, submodel - g->m_geoCount - g->m_cloudCount);
}

// Each step that fails ends in the placeholder, so the instance has a model to draw either way.
// The caller must have released the old parts, as ModelCombineFiles does.
void MdlBuildParts(ModelInstance* m) {
    ASSERTMSG(!m->m_grModel, "!m_grModel");
    ModelGeometry* g = m->m_geom;
    const ModelSkeleton* s = m->m_skel;
    const std::u16string name = MdlPrintableName(s->m_name);
    // CheckParts reads the bones through m_anim, so a skeleton without decoded animation has to be
    // turned away before it.
    if (!HasContent(g) || !s->IsValid() || !s->m_anim) {
        BuildPlaceholder(m);
        return;
    }
    if (const char* problem = CheckParts(g, s)) {
        LogWrite(LOG_ERROR, u"Model %s: %S", name.c_str(), problem);
        BuildPlaceholder(m);
        return;
    }
    // Up to here the instance owns nothing new, so these early exits need no MdlReleaseParts; the
    // later ones do.
    if (!ModelGeometryBuildGeosets(g)) {
        LogWrite(LOG_ERROR, u"Model %s: a geoset was refused", name.c_str());
        BuildPlaceholder(m);
        return;
    }
    m->flags |= MODEL_FLAG_READY;
    if ((s->m_skeletonFlags & MODEL_SKELETON_FLAG_ANIMATED) || (g->m_geometryFlags & MODEL_GEOMETRY_FLAG_EFFECTS) ||
        g->m_lightCount || !g->m_lightAnims.empty() || g->m_clothCount || !s->m_anim->texAnims.empty() ||
        g->m_streakCount)
        m->flags |= MODEL_FLAG_ANIMATED;
    if (!s->m_anim->tracks[0].empty())
        m->flags |= MODEL_FLAG_COLOR_ANIMS | MODEL_FLAG_ANIMATED;
    if (!g->m_binaryMtls.empty())
        m->flags |= MODEL_FLAG_CONSTANT_ANIMS | MODEL_FLAG_ANIMATED;

    ModelLoadMtlTextures(g, m->flags & MODEL_CREATE_MODIFIABLE_TEXTURES, m->blits, m->flags);
    const uint32_t texAnims = uint32_t(s->m_anim->texAnims.size());
    ModelMtlsAcquire(g, 0, m->blits, texAnims, &m->m_iOpaqueMtls, &m->flags);
    // Acquiring the translucent set works on a copy of the flags, so whatever it changes there
    // stays out of the instance. Changes made for the opaque set are kept.
    uint32_t translucentFlags = m->flags;
    ModelMtlsAcquire(g, MODEL_KEY_TRANSLUCENT, m->blits, texAnims, &m->translucentMtls, &translucentFlags);
    const uint32_t submodels = g->m_geoCount + g->m_cloudCount + g->m_clothCount + g->m_lightningSystemCount +
                               g->m_streakSystemCount;
    // Both sets must have a material for each submodel before clouds and effects are made.
    // MdlSetMaterial returns null for a missing set as well as a missing entry, so a set that was
    // not acquired is caught by the same test.
    for (uint32_t i = 0; i < submodels; ++i)
        if (!MdlSetMaterial(m->m_iOpaqueMtls, MdlSubmodelMaterial(m, i)) ||
            !MdlSetMaterial(m->translucentMtls, MdlSubmodelMaterial(m, i))) {
            LogWrite(LOG_ERROR, u"Model %s: material %u could not be made", name.c_str(), MdlSubmodelMaterial(m, i));
            MdlReleaseParts(m);
            // BuildPlaceholder clears just the ready flag. Left in place, these would mark the
            // cylinder as animated.
            m->flags &= ~(MODEL_FLAG_ANIMATED | MODEL_FLAG_COLOR_ANIMS | MODEL_FLAG_CONSTANT_ANIMS);
            BuildPlaceholder(m);
            return;
        }
    BuildClouds(m);
    m->geosetCount = g->m_geoCount;
    // On refusal, the effects built before the failing one are already in the instance's lists,
    // where MdlReleaseParts finds and closes them.
    if (!MdlBuildEffects(m)) {
        LogWrite(LOG_ERROR, u"Model %s: a cloth, lightning or streak was refused", name.c_str());
        MdlReleaseParts(m);
        m->flags &= ~(MODEL_FLAG_ANIMATED | MODEL_FLAG_COLOR_ANIMS | MODEL_FLAG_CONSTANT_ANIMS);
        BuildPlaceholder(m);
        return;
    }

    std::vector<const HandleRec*> components;
    std::vector<HGrMaterial> materials;
    std::vector<uint32_t> colors(submodels, MdlDefaultColor(m));
    for (uint32_t i = 0; i < g->m_geoCount; ++i)
        components.push_back(HandleRecOf(g->m_geosets->handles[i]));
    for (const ModelInstance::Cloud& c : m->clouds)
        components.push_back(HandleRecOf(c.cloud));
    // Components must be in the order MdlSubmodelMaterial counts in, since entry i of components,
    // materials and colors describes the same submodel.
    MdlAppendEffectComponents(m, &components);
    for (uint32_t i = 0; i < submodels; ++i) {
        materials.push_back(MdlSetMaterial(m->m_iOpaqueMtls, MdlSubmodelMaterial(m, i)));
    }
    ASSERTMSG(materials.size() == components.size(), "grCompMtls.Count() == components.Count()");
    m->m_grModel = GrModelCreate(submodels, components.data(), materials.data(), nullptr, colors.data());
    m->partCount = GrModelGetPartTransformCount(m->m_grModel);
    // The model was just made with the opaque set, so an instance that is already partly faded has
    // its materials applied again.
    if (m->currentAlpha != 255)
        MdlApplyMaterials(m);
    m->renderState = (m->renderState & ~MODEL_RENDER_LOD_MASK) | 1;
    if (m->flags & MODEL_CREATE_SHOW_AT_ONCE)
        m->renderState |= MODEL_RENDER_SHOWN;
    GrModelSetDebugId(m->m_grModel, FileIdFromPath(s->m_name.c_str()) | (g->m_name.empty() ? 0xe0000000u
                                                                                           : 0xf0000000u));
    StoreReservedTransforms(m);
    if ((g->m_geometryFlags & MODEL_GEOMETRY_FLAG_ROOT) && m->partCount) {
        GrMatrix identity;
        GrMatrixIdentity(&identity);
        GrModelSetPartTransforms(m->m_grModel, MDL_ROOT_TRANSFORM, 1, &identity);
    }
    BuildLights(m);
    StartAmbientSounds(m);
    MdlRebuildOverlay(m);
    // Children stay attached while the parts are rebuilt, so each is connected again to the
    // instance's new parts.
    for (MdlActionPoint& point : m->m_actionPoints)
        for (HModel child : point.children)
            MdlSetSurfaceEmitters(MdlLookup(child), m);
    const MdlAnimData& a = *s->m_anim;
    // A spawn at the largest 32-bit time stands for one made at build time. Just the last entry is
    // looked at, which relies on the spawns being ordered by time.
    if (!a.spawns.empty() && a.spawns.back().time == 0x7fffffff)
        MdlSpawn(m, a.spawns.back().time, a.spawns.back().skip, a.spawns.back().file, true);
}

// Returns a handle the set still owns; the caller does not close it.
HGrMaterial MdlSetMaterial(const ModelMtls* set, uint32_t index) {
    return set && index < set->mtls.size() ? set->mtls[index] : nullptr;
}

// Also works on a half-built instance and can be repeated, as handles are tested and lists
// emptied. The material sets go back to m_geom, so this must run before that geometry is reset.
// Geosets stay with the geometry, and the flags are the caller's to correct.
void MdlReleaseParts(ModelInstance* m) {
    if (m->m_iOpaqueMtls)
        ModelMtlsRelease(m->m_geom, m->m_iOpaqueMtls);
    if (m->translucentMtls)
        ModelMtlsRelease(m->m_geom, m->translucentMtls);
    m->m_iOpaqueMtls = m->translucentMtls = nullptr;
    for (HGrLight light : m->lights)
        GrLightClose(light);
    m->lights.clear();
    for (const ModelInstance::Cloud& c : m->clouds)
        GrCloudClose(c.cloud);
    m->clouds.clear();
    MdlReleaseEffects(m);
    if (m->m_grModel)
        GrModelClose(m->m_grModel);
    if (m->m_grEffectModel)
        GrModelClose(m->m_grEffectModel);
    m->m_grModel = m->m_grEffectModel = nullptr;
}
