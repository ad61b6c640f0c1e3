// The render update of an instance: level of detail, sequences, posing,
// colours and visibility, particle clouds, cloths, lightning and streaks,
// animated lights, the sounds and
// spawned models on its time line, its linked children, and what it appends
// to the caller's draw list (see ModelUpdateRender in MdlInst.h).
#include "Engine/Model/MdlInstInt.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlAnimKeys.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlImpostor.h"
#include "Engine/Model/MdlInstSound.h"

#include <algorithm>
#include <cmath>

namespace {

// Ticks are hundred-thousandths of a second, so particle clouds step at most once per 5 ms.
// UpdateClouds() adds up shorter updates until this much time has gathered.
constexpr int32_t kCloudStepTicks = 500;
// Length of the fade-in, measured against differences of MdlClock() in Show().
constexpr int32_t kFadeInTicks = 40000;
// Models spawned while a model is built may themselves spawn at their
// build: a file that spawns itself would never end.
constexpr uint32_t kMaxSpawnDepth = 4;

// One wind for all instances, set by ModelSetWind(). Clouds read it at their next step and cloths
// at their next update.
MathVec3 s_wind{0, 0, 0};
// Number of MdlSpawn() calls now nested inside each other. Calls at depth 0 to 3 go on to create a
// model; a fifth nested call returns before it creates anything.
uint32_t s_spawnDepth = 0;

// Converts to ticks by dropping the fraction, so 0.016f gives 1600 while 0.01f, which is stored
// slightly below 0.01, gives 999. NaN and values at or under the int32 minimum become 0, which is
// why the test is written as a negated comparison. Values too large are held at INT32_MAX, since
// converting them directly would be undefined.
int32_t SecondsToTicks(float seconds) {
    const double t = std::trunc(double(seconds) * 100000.0);
    if (!(t > -2147483648.0))
        return 0;
    return t < 2147483647.0 ? int32_t(t) : INT32_MAX;
}

void Append(std::vector<HGrModel>* list, HGrModel model) {
    if (model)
        list->push_back(model);
}

// Collects a model at rest and its subtree without touching time, pose or transforms. Alpha 0
// leaves out the main model but not the effect model. The recursion ends because MdlLink() refuses
// links that would form a cycle.
void AppendToList(ModelInstance* m, std::vector<HGrModel>* list) {
    if (m->currentAlpha)
        Append(list, m->m_grModel);
    Append(list, m->m_grEffectModel);
    if (!(m->flags & MODEL_FLAG_READY))
        return;
    for (MdlActionPoint& point : m->m_actionPoints) {
        if (!point.enabled)
            continue;
        for (HModel h : point.children) {
            ModelInstance* child = MdlLookup(h);
            if (!(child->flags & MODEL_FLAG_PLACE_ONLY))
                AppendToList(child, list);
        }
    }
}

// Gives a newly started sound the values set earlier; ModelSetSoundValue() reaches only sounds
// that are already playing.
void ApplyValues(const ModelInstance* m, void* sound) {
    for (const auto& value : m->soundValues)
        MdlSound().setValue(sound, value.first, value.second);
}

// Moves the playing sounds along with the model. The flag is cleared first and set again only if
// some sound still plays, so once the last one ends MdlAnimate() no longer calls this.
void SoundPositions(ModelInstance* m) {
    m->flags &= ~MODEL_FLAG_SOUND_POSITIONS;
    GrMatrix placement;
    MdlPlacementBasis(m, &placement);
    for (auto* list : {&m->eventSounds, &m->ambientSounds})
        for (size_t i = 0; i < list->size();) {
            MdlSoundEmitter& e = (*list)[i];
            // Emitters keep model-space positions, so the current placement has to be applied anew
            // each time.
            const float local[3] = {e.position.x, e.position.y, e.position.z};
            float world[3];
            GrMatrixTransformPoint(placement, world, local);
            if (MdlSound().setPosition(e.sound, {world[0], world[1], world[2]})) {
                m->flags |= MODEL_FLAG_SOUND_POSITIONS;
                ++i;
            } else {
                // A sound that has ended is closed and erased. The index stays where it is because
                // the next emitter has moved into this slot.
                MdlSound().close(e.sound);
                list->erase(list->begin() + ptrdiff_t(i));
            }
        }
}

bool UpdateClouds(ModelInstance* m, int32_t dt) {
    m->cloudTime += dt;
    // Too early for a step says nothing about the particles, so the answer is true and the caller
    // keeps MODEL_FLAG_CLOUDS_ACTIVE set.
    if (m->cloudTime < kCloudStepTicks)
        return true;
    const ModelGeometry* g = m->m_geom;
    // One list of switches per cloud, indexed by the emitter's rank within that cloud. The lists
    // grow to the highest rank met, and a rank with no emitter stays 0.
    std::vector<std::vector<uint32_t>> enabled(m->clouds.size());
    for (uint32_t e = 0; e < g->m_emitterCount; ++e) {
        const uint32_t cloud = g->m_emitterCloud[e];
        // The cloud and rank tables are indexed by sorted position e, but the emitter record
        // itself is found through m_sortedEmitters.
        const uint8_t* r = g->m_emitters + size_t(g->m_sortedEmitters[e]) * MODEL_EMITTER_BYTES;
        const uint32_t point = r[MDL_EMITTER_ACTION_POINT];
        // An emitter whose point index lies outside the action points depends on no point and
        // counts as on.
        const bool pointOn = point >= m->m_actionPoints.size() || m->m_actionPoints[point].enabled;
        enabled[cloud].resize(std::max<size_t>(enabled[cloud].size(), size_t(g->m_emitterRank[e]) + 1));
        enabled[cloud][g->m_emitterRank[e]] = m->clouds[cloud].enabled && pointOn;
    }
    bool any = false;
    const float seconds = float(m->cloudTime) * 0.00001f;
    const float wind[3] = {s_wind.x, s_wind.y, s_wind.z};
    for (size_t c = 0; c < m->clouds.size(); ++c)
        any |= GrCloudUpdate(m->clouds[c].cloud, seconds, wind, uint32_t(enabled[c].size()), enabled[c].data());
    m->cloudTime = 0;
    return any;
}

// A light-animation key track: value at t, from n keys of width bytes.
float LightKey(const ModelLightAnim& anim, int track, int32_t t, uint32_t component) {
    // Track 0 holds colours as three bytes per key; the other tracks hold one float per key. The
    // caller passes only tracks that have keys.
    const auto& times = anim.times[track];
    const uint32_t n = uint32_t(times.size());
    const uint8_t* v = anim.values[track].data();
    const uint32_t width = track ? 4 : 3;
    auto value = [&](uint32_t k) { return track ? MdlF32(v + 4 * k) : float(v[width * k + component]); };
    // A single key has no successor, and the interpolation below would read past the end of the
    // values.
    if (n == 1)
        return value(0);
    const MdlKeyPos k = MdlKeyFraction(times.data(), n, t);
    // Linear between neighbouring keys: values 100 and 200 with a fraction of 0.25 give 125.
    return value(k.lo) + k.f * (value(k.lo + 1) - value(k.lo));
}

// Starts from the values in the light's record and replaces only those that have an animation
// track. It reads the primary playback's time, so it runs after MdlAdvanceSequences() has moved
// that on.
void AnimateLights(ModelInstance* m) {
    const ModelGeometry* g = m->m_geom;
    for (const ModelLightAnim& anim : g->m_lightAnims) {
        // Light ids count from 1, the instance's lights from 0.
        const uint32_t index = anim.lightId - 1;  // checked by the loader
        if (index >= m->lights.size())
            continue;
        const uint8_t* r = g->m_lights + size_t(index) * MODEL_LIGHT_BYTES;
        uint8_t rgb[3] = {r[1], r[2], r[3]};
        float intensity = MdlF32(r + 4), start = MdlF32(r + 8), end = MdlF32(r + 12);
        const int32_t t = m->primary.time;
        if (!anim.times[0].empty())
            for (uint32_t c = 0; c < 3; ++c)
                rgb[c] = uint8_t(std::clamp(LightKey(anim, 0, t, c), 0.0f, 255.0f));
        if (!anim.times[1].empty())
            intensity = LightKey(anim, 1, t, 0);
        if (!anim.times[2].empty())
            start = LightKey(anim, 2, t, 0);
        if (!anim.times[3].empty())
            end = LightKey(anim, 3, t, 0);
        GrLightSetColor(m->lights[index], rgb, intensity);
        // An end distance of 0 leaves the light's range as it is.
        if (end != 0)
            GrLightSetRange(m->lights[index], start, end);
    }
}

// Fade-in and showing: whether the instance is shown now.
bool Show(ModelInstance* m) {
    // The model stays hidden until its opaque materials are ready. If they are ready at the first
    // call it appears at once; if it had to wait, MODEL_RENDER_FADING was set meanwhile and it
    // fades in from the moment they became ready.
    if (!(m->renderState & MODEL_RENDER_SHOWN)) {
        std::vector<uint32_t> indexes;
        for (uint32_t i = 0; i < m->geosetCount && i < m->m_geom->m_geoCount; ++i)
            indexes.push_back(MdlSubmodelMaterial(m, i));
        if (!m->m_iOpaqueMtls || ModelMtlsAreReady(m->m_iOpaqueMtls, uint32_t(indexes.size()), indexes.data())) {
            m->fadeStart = MdlClock();
            m->renderState |= MODEL_RENDER_SHOWN;
        } else {
            m->renderState |= MODEL_RENDER_FADING;
        }
    }
    if (m->fadeStart && (m->renderState & MODEL_RENDER_FADING)) {
        // Subtracting as unsigned keeps the elapsed time right when the clock wraps around.
        const int32_t since = int32_t(uint32_t(MdlClock()) - uint32_t(m->fadeStart));
        const float f = std::clamp(float(since) / float(kFadeInTicks), 0.0f, 1.0f);
        // The current alpha climbs towards the target: target 200 after 10000 of the 40000 ticks
        // gives 50. The last step has a factor of 1, so the target is reached before the flag is
        // cleared.
        MdlApplyAlpha(m, uint32_t(float(m->targetAlpha) * f), MDL_ALPHA_CURRENT);
        if (since >= kFadeInTicks)
            m->renderState &= ~MODEL_RENDER_FADING;
    } else if (!(m->flags & MODEL_FLAG_IMPOSTOR) && m->targetAlpha != m->currentAlpha) {
        MdlApplyAlpha(m, m->targetAlpha, MDL_ALPHA_CURRENT);
    }
    return m->renderState & MODEL_RENDER_SHOWN;
}

// Animates the direct children, each of which does its own children through MdlAnimate(), and
// returns their flags combined. The loop uses an index because a finished child is removed while
// it runs.
uint32_t AnimateChildren(ModelInstance* m, int32_t dt, std::vector<HGrModel>* list, uint32_t flags) {
    uint32_t results = 0;
    // Made at the first child placed by it: most models have no children.
    GrMatrix placement;
    bool placed = false;
    for (MdlActionPoint& point : m->m_actionPoints) {
        for (size_t c = 0; c < point.children.size();) {
            ModelInstance* child = MdlLookup(point.children[c]);
            const uint32_t classFlags = child->m_skel->m_classFlags;
            // A child on a disabled point is skipped unless it was linked with drawing disabled or
            // its class has bit 0x4. Children that are only placed are never animated here.
            if ((!point.enabled && !(child->flags & MODEL_FLAG_DRAW_DISABLED) && !(classFlags & 0x4)) ||
                (child->flags & MODEL_FLAG_PLACE_ONLY)) {
                ++c;
                continue;
            }
            uint32_t childFlags = flags;
            // Such children are still animated, so their time goes on; they are only kept off the
            // draw list.
            if ((flags & MODEL_UPDATE_HIDE_CLOUDS) && (classFlags & 0xf2))
                childFlags |= MODEL_UPDATE_NO_DRAW;
            // Each child works on its own world transform, and the pop after MdlAnimate() gives
            // the parent's back.
            GrTransformPush(GR_TRANSFORM_WORLD);
            if (child->partCount)
                GrModelLoadPartTransform(child->m_grModel, 0);
            else
                GrTransformIdentity(GR_TRANSFORM_WORLD);
            if (child->scale != 1.0f)
                GrTransformScaleUniform(GR_TRANSFORM_WORLD, child->scale);
            child->position = m->position;
            // Bit 0x40 takes only the parent's position, without its rotation or scale. Bit 0x80
            // takes the parent's whole placement. Both replace the transform set up above, and bit
            // 0x40 wins when both are set.
            if (classFlags & 0x40) {
                GrMatrix at;
                GrMatrixIdentity(&at);
                at.m[0][3] = m->position.x;
                at.m[1][3] = m->position.y;
                at.m[2][3] = m->position.z;
                GrTransformSetMatrix(GR_TRANSFORM_WORLD, at);
            } else if (classFlags & 0x80) {
                if (!placed) {
                    MdlPlacementBasis(m, &placement);
                    placed = true;
                }
                GrTransformSetMatrix(GR_TRANSFORM_WORLD, placement);
            }
            // MdlLevelOfDetail() and MdlAnimate() come next, so a replaced transform must be
            // stored in part 0 before them. Without either bit the transform was read from that
            // part.
            if (child->partCount && (classFlags & 0xc0))
                GrModelSetTransform(child->m_grModel, 0);
            if (child->flags & MODEL_FLAG_READY)
                MdlLevelOfDetail(child, childFlags);
            const size_t before = list ? list->size() : 0;
            const uint32_t result = MdlAnimate(child, dt, list, childFlags);
            GrTransformPop(GR_TRANSFORM_WORLD, 1);
            // A replacing child that comes back without MODEL_FLAG_DIRTY has finished its sequence
            // work and its particles. MdlUnlinkAt() closes its handle, so the child must not be
            // used afterwards, and it moves the last child into slot c, so c is not advanced.
            if ((child->flags & MODEL_FLAG_REPLACING) && !(child->flags & MODEL_FLAG_DIRTY)) {
                if (list && list->size() != before)
                    LogWrite(LOG_ERROR, "Model: a finished replacing child was drawn");
                MdlUnlinkAt(m, &point, c);
                continue;
            }
            results |= result;
            ++c;
        }
    }
    return results;
}

// Whether the impostor is drawn instead of the model (1), or the model is
// updated as usual (0), with its alpha handed over while they cross-fade.
uint32_t ImpostorChoice(ModelInstance* m, std::vector<HGrModel>* list, uint32_t flags) {
    const MdlView& view = MdlCurrentView();
    // Horizontal direction from the viewer to the model. When the viewer is straight above or
    // below it stays zero, which avoids dividing by zero.
    float dir[2] = {m->position.x - view.position.x, m->position.y - view.position.y};
    const float l2 = dir[0] * dir[0] + dir[1] * dir[1];
    if (l2 > 0) {
        const float inv = 1 / std::sqrt(l2);
        dir[0] *= inv;
        dir[1] *= inv;
    }
    uint32_t requested = 0;
    const int drawable = ImpostorUpdate(m->impostor, view.position, m->impostorDistanceSq, MdlClock(), flags,
                                        &requested);
    // The full model is wanted and no cross-fade is left, so the alpha that the fade had lowered
    // is put back to the target.
    if (requested && ImpostorGetFade(m->impostor) == 0) {
        if (m->targetAlpha != m->currentAlpha)
            MdlApplyAlpha(m, m->targetAlpha, MDL_ALPHA_CURRENT);
        return 0;
    }
    if (!drawable)
        return 0;
    // A model not shown yet whose materials are still loading takes the normal path, where Show()
    // watches for them and starts the fade.
    if (!(m->renderState & MODEL_RENDER_SHOWN)) {
        std::vector<uint32_t> indexes;
        for (uint32_t i = 0; i < m->geosetCount && i < m->m_geom->m_geoCount; ++i)
            indexes.push_back(MdlSubmodelMaterial(m, i));
        if (m->m_iOpaqueMtls && !ModelMtlsAreReady(m->m_iOpaqueMtls, uint32_t(indexes.size()), indexes.data()))
            return 0;
    }
    // Without a list nothing can be drawn, but the caller still learns that the impostor stands in
    // and skips the model's update.
    if (!list)
        return 1;
    HGrModel quad = ImpostorGetModel(m->impostor);
    ASSERTMSG(quad, "impostor");
    list->push_back(quad);
    ImpostorSetTransform(m->impostor, view.full, dir, m->scale);
    if (flags & MODEL_UPDATE_NO_IMPOSTOR_NEAR)
        return 1;
    uint32_t modelAlpha = 0;
    // The quad is already on the list here. A false answer means that the model shows too, so it
    // takes its share of the alpha and 0 lets the normal update add it beside the quad.
    if (!ImpostorSplitAlpha(m->impostor, float(m->targetAlpha), &modelAlpha)) {
        MdlApplyAlpha(m, modelAlpha, MDL_ALPHA_CURRENT);
        return 0;
    }
    return 1;
}

}  // namespace

// Finds the file that a model refers to. An empty result means the name was refused, and the
// callers then skip the sound or spawn. A relative name is looked up beside the model's own file:
// b.wav named by a model in folder A becomes b.wav in A. File-id paths have no folder to join, so
// they pass unchanged, as do names that cannot be joined.
std::u16string MdlResolvePath(const ModelInstance* m, const std::u16string& name) {
    const std::u16string& file = m->m_skel->m_name;
    if (!MdlMayOpenName(file, name))
        return std::u16string();
    if (FileIdFromPath(name.c_str()) || FileIdFromPath(file.c_str()) || !PathIsRelative(name.c_str()))
        return name;
    char16_t dir[MODEL_NAME_CHARS], combined[MODEL_NAME_CHARS];
    if (!PathGetDir(dir, file.c_str(), MODEL_NAME_CHARS) || !PathCombine(combined, dir, name.c_str(), MODEL_NAME_CHARS))
        return name;
    return combined;
}

// Starts the sounds of sequence seq whose time lies in from up to but not including to. An event
// at 100 fires for the span 100 to 150 and not for 50 to 100, so adjoining spans fire it once.
void MdlFireSoundEvents(ModelInstance* m, int32_t seq, int32_t from, int32_t to) {
    if ((m->flags & MODEL_CREATE_NO_SOUNDS) || seq < 0 || from >= to)
        return;
    const auto& events = m->m_skel->m_soundEvents;
    // The events must be sorted by sequence. Within a sequence each time is tested, so their order
    // there does not matter.
    auto it = std::lower_bound(events.begin(), events.end(), uint32_t(seq),
                               [](const ModelSoundEvent& e, uint32_t s) { return e.sequence < s; });
    GrMatrix placement;
    bool placed = false;
    for (; it != events.end() && it->sequence == uint32_t(seq); ++it) {
        if (it->time < from || it->time >= to || it->path >= m->m_skel->m_soundPaths.size())
            continue;
        if (!placed) {
            MdlPlacementBasis(m, &placement);
            placed = true;
        }
        const float local[3] = {float(it->pos[0]), float(it->pos[1]), float(it->pos[2])};
        float world[3];
        GrMatrixTransformPoint(placement, world, local);
        const std::u16string path = MdlResolvePath(m, m->m_skel->m_soundPaths[it->path]);
        if (path.empty())
            continue;
        const uint32_t playFlags = (m->flags & MODEL_CREATE_IMPORTANT_SOUNDS) ? MDL_SOUND_EVENT_IMPORTANT
                                                                              : MDL_SOUND_EVENT;
        void* sound = MdlSound().playAt(path.c_str(), playFlags, {world[0], world[1], world[2]}, it->volume);
        if (!sound)
            continue;
        ApplyValues(m, sound);
        // The sound starts at the world position, but the local one is stored, so that
        // SoundPositions() can follow the model as it moves.
        m->eventSounds.push_back({sound, {local[0], local[1], local[2]}});
        m->flags |= MODEL_FLAG_SOUND_POSITIONS;
    }
}

// Uses the same half-open span as the sound events, but here the search needs the spawns sorted by
// time. Entries with a nonzero skip are passed over.
void MdlFireSpawnEvents(ModelInstance* m, const MdlPlayback& play, int32_t from, int32_t to) {
    const ModelSkeleton* skel = MdlPlaybackSkeleton(m, play);
    if (!skel || !skel->m_anim || skel->m_anim->spawns.empty() || from >= to)
        return;
    const auto& spawns = skel->m_anim->spawns;
    auto it = std::lower_bound(spawns.begin(), spawns.end(), from,
                               [](const MdlAnimData::Spawn& s, int32_t t) { return s.time < t; });
    for (; it != spawns.end() && it->time < to; ++it)
        if (!it->skip)
            MdlSpawn(m, it->time, it->skip, it->file, false);
}

// Creates the model and links it to m at the point named by the child's own header value. A header
// value of 0 means no link is made.
void MdlSpawn(ModelInstance* m, int32_t time, uint32_t skip, uint32_t file, bool atBuild) {
    (void)time;
    (void)skip;
    const ModelSkeleton* skel = m->m_skel;
    if (file >= skel->m_spawnFiles.size() || s_spawnDepth >= kMaxSpawnDepth)
        return;
    const std::u16string path = MdlResolvePath(m, skel->m_spawnFiles[file]);
    if (path.empty())
        return;
    ++s_spawnDepth;
    HModel child = ModelCreateSimple(path.c_str(), {0, 0, 0});
    if (const uint32_t key = MdlLookup(child)->m_skel->m_value36)
        MdlLink(m, key, child, atBuild ? 0u : uint32_t(MODEL_LINK_REPLACE));
    // A successful link holds its own duplicate of the handle, so this ends only the reference
    // made by the creation. Without a link it is the only one held here.
    ModelClose(child);
    --s_spawnDepth;
}

void MdlCloseSounds(ModelInstance* m) {
    for (auto* list : {&m->eventSounds, &m->ambientSounds}) {
        for (const MdlSoundEmitter& e : *list)
            MdlSound().close(e.sound);
        list->clear();
    }
}

// Advances one instance and, given a list, poses it, appends it and goes on to its children. The
// returned flags tell the caller whether more work is due. The caller must have set the world
// transform to the instance's placement.
uint32_t MdlAnimate(ModelInstance* m, int32_t dt, std::vector<HGrModel>* list, uint32_t flags) {
    if (m->flags & MODEL_FLAG_SOUND_POSITIONS)
        SoundPositions(m);
    // Nothing to compute: the model is drawn with its last pose, and only its transform is
    // refreshed.
    if (!(m->flags & MODEL_FLAG_READY) || !(m->flags & (MODEL_FLAG_DIRTY | MODEL_FLAG_ANIMATED))) {
        if (list) {
            if (m->partCount)
                GrModelSetTransform(m->m_grModel, 0);
            if (m->currentAlpha)
                Append(list, m->m_grModel);
            Append(list, m->m_grEffectModel);
        }
        return m->flags;
    }
    if (list)
        m->flags &= ~MODEL_FLAG_DIRTY;
    const float x = MdlAdvanceSequences(m, dt);
    // Nothing asked for a further update while the sequences advanced, so the replacing model is
    // at its end. Its emitters stop, and it is kept dirty until the last particle is gone; only
    // then does it return without the flag, which AnimateChildren() takes as the signal to unlink
    // it.
    if ((m->flags & MODEL_FLAG_REPLACING) && !(m->flags & MODEL_FLAG_DIRTY)) {
        float lifetime = 0;
        for (const ModelInstance::Cloud& c : m->clouds)
            lifetime = std::max(lifetime, GrCloudStopEmitters(c.cloud));
        if (lifetime == 0)
            return m->flags;
        m->flags |= MODEL_FLAG_DIRTY;
    }
    if (!list)
        return m->flags;
    // Called even under MODEL_UPDATE_NO_DRAW, so that the fade-in goes on for a model that is kept
    // off the list.
    const bool shown = Show(m);
    if (!(flags & MODEL_UPDATE_NO_DRAW) && shown) {
        if (m->currentAlpha)
            Append(list, m->m_grModel);
        Append(list, m->m_grEffectModel);
    }
    // From here on action points have posed positions, and the flag lets ModelFindAttachments()
    // return them.
    MdlPoseSkeleton(m, x);
    m->flags |= MODEL_FLAG_POSED;
    MdlAnimateColors(m);
    MdlAnimateConstants(m);
    MdlAnimateVisibility(m);
    if (!m->clouds.empty()) {
        if (UpdateClouds(m, dt))
            m->flags |= MODEL_FLAG_CLOUDS_ACTIVE;
        else
            m->flags &= ~MODEL_FLAG_CLOUDS_ACTIVE;
    }
    MdlUpdateCloths(m, dt, !(flags & MODEL_UPDATE_KEEP_LOD), s_wind);
    MdlUpdateLightning(m, dt);
    MdlUpdateStreaks(m, dt);
    AnimateLights(m);
    // Any flag at or above MODEL_FLAG_DIRTY in a child's result keeps this instance dirty.
    // Otherwise it could take the resting path next time and its children would stop.
    if (AnimateChildren(m, dt, list, flags) >= MODEL_FLAG_DIRTY)
        m->flags |= MODEL_FLAG_DIRTY;
    return m->flags;
}

// Updates a root instance. The result is 1 when the impostor alone was chosen, otherwise the
// instance's flags.
uint32_t ModelUpdateRender(HModel model, float seconds, std::vector<HGrModel>* list, uint32_t flags) {
    ModelInstance* m = MdlLookup(model);
    const int32_t dt = SecondsToTicks(seconds);
    if ((m->flags & MODEL_FLAG_IMPOSTOR) && ImpostorsEnabled()) {
        if (MdlHighDetail()) {
            // High detail uses no impostor, so an alpha left over from a cross-fade is brought
            // back to the target.
            if (m->targetAlpha != m->currentAlpha)
                MdlApplyAlpha(m, m->targetAlpha, MDL_ALPHA_CURRENT);
        } else if (const uint32_t drawn = ImpostorChoice(m, list, flags)) {
            return drawn;
        }
    }
    if (m->flags & MODEL_FLAG_READY)
        MdlLevelOfDetail(m, flags);
    // With none of the six highest flag bits set there is nothing to advance, and the models go on
    // the list as they stand.
    if (!(m->flags & 0xfc000000u)) {
        if (list)
            AppendToList(m, list);
        return m->flags;
    }
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrMatrix placement;
    MdlPlacementBasis(m, &placement);
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, placement);
    if (list) {
        if (m->partCount)
            GrModelSetTransform(m->m_grModel, 0);
        if (m->m_grEffectModel && GrModelGetPartTransformCount(m->m_grEffectModel))
            GrModelSetTransform(m->m_grEffectModel, 0);
    }
    const uint32_t result = MdlAnimate(m, dt, list, flags);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    return result;
}

// Meant to be called with rising steps over a batch of models, since each step reads memory that
// an earlier one asked for. The record step therefore only hints at the record and does not read
// it. An invalid handle is ignored.
void ModelPrefetch(HModel model, uint32_t step) {
    const HandleRec* rec = HandleRecOf(model);
    if (!rec)
        return;
    if (step == MODEL_PREFETCH_RECORD) {
        __builtin_prefetch(rec);
        return;
    }
    if (!rec->object || rec->accessKey != MODEL_KEY)
        return;
    const auto* m = static_cast<const ModelInstance*>(rec->object);
    if (step == MODEL_PREFETCH_INSTANCE) {
        // The members an update at rest reads, which come first.
        const char* bytes = reinterpret_cast<const char*>(m);
        const char* end = reinterpret_cast<const char*>(&m->impostorDistanceSq);
        for (const char* at = bytes; at < end; at += 64)
            __builtin_prefetch(at);
        // The instance need not start on a 64-byte boundary, so the strides can miss the last
        // cache line. With 70 bytes starting 60 into a line, they touch the first two lines and
        // only this reaches the third.
        __builtin_prefetch(end - 1);
    } else if (step == MODEL_PREFETCH_GRAPHICS) {
        __builtin_prefetch(HandleRecOf(m->m_grModel));
        if (!m->parts.empty())
            __builtin_prefetch(m->parts.data());
    } else {
        GrModelPrefetch(m->m_grModel, step == MODEL_PREFETCH_OBJECT ? 0 : 1);
    }
}

// Keeps the values sorted by id with one entry for each: setting id 5 among 2 and 7 inserts it
// between them, and setting it again overwrites it. Playing sounds get the value at once, later
// ones through ApplyValues().
void ModelSetSoundValue(HModel model, uint32_t id, uint32_t value) {
    ModelInstance* m = MdlLookup(model);
    auto it = std::lower_bound(m->soundValues.begin(), m->soundValues.end(), id,
                               [](const std::pair<uint32_t, uint32_t>& v, uint32_t key) { return v.first < key; });
    if (it != m->soundValues.end() && it->first == id)
        it->second = value;
    else
        m->soundValues.insert(it, {id, value});
    for (auto* list : {&m->eventSounds, &m->ambientSounds})
        for (const MdlSoundEmitter& e : *list)
            MdlSound().setValue(e.sound, id, value);
}

namespace {

// Stops the emitters of the whole subtree, including children on disabled points, and returns the
// longest remaining lifetime: 1.5 here and 2 in a child give 2.
float StopEmitters(ModelInstance* m) {
    float lifetime = 0;
    for (const ModelInstance::Cloud& c : m->clouds)
        lifetime = std::max(lifetime, GrCloudStopEmitters(c.cloud));
    for (MdlActionPoint& point : m->m_actionPoints)
        for (HModel h : point.children)
            lifetime = std::max(lifetime, StopEmitters(MdlLookup(h)));
    return lifetime;
}

}  // namespace

// Asking for the lifetime stops the emitters whatever hide is. hide only adds the flag, and only
// on this instance, not on its children.
float ModelGetEmitterLifetime(HModel model, bool hide) {
    ModelInstance* m = MdlLookup(model);
    const float lifetime = StopEmitters(m);
    if (hide)
        m->flags |= MODEL_FLAG_EMITTERS_STOPPED;
    return lifetime;
}

void ModelSetWind(const MathVec3& wind) {
    s_wind = wind;
}
