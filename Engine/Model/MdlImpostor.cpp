// Impostors and their target sets (see MdlImpostor.h).
#include "Engine/Model/MdlImpostorInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimKeys.h"
#include "Engine/Model/MdlData.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the impostors and the reference-counted target sets they share, and decides each time an
// impostor is updated whether its quad can stand in for the model. ImpostorCreate takes a record,
// joins or makes a set for the heading and builds a quad; ImpostorUpdate then picks the picture
// for the eye's direction, moves the fade and has missing pictures allocated and rendered by the
// sheet code. ImpostorSplitAlpha and ImpostorSetTransform apply the result to the quad. Ids index
// vectors whose slot 0 is a dummy, so 0 means none, and freed slots are used again.
constexpr float kCos15 = 0.9659258f;
// Horizontal camera offsets per unit of distance, indexed by direction class. Each points against
// the middle of its sector, because the class describes the way from the camera to the model:
// class 2 looks along +x and mostly +y, so its camera stands at -x, -y. Their length is kCos15,
// the same horizontal share PictureCamera uses.
const float kCameraDirs[MODEL_IMPOSTOR_ANGLES][2] = {
    {0.892399f, -0.369644f}, {0.369644f, -0.892399f}, {-0.369644f, -0.892399f}, {-0.892399f, -0.369644f},
    {-0.892399f, 0.369644f}, {-0.369644f, 0.892399f}, {0.369644f, 0.892399f},   {0.892399f, 0.369644f}};

// Id 0 is refused here, so callers that accept "no impostor" have to test for it first.
MdlImpostorRecord& Record(uint32_t id) {
    MdlImpostorState& s = MdlImpostors();
    ASSERTMSG(id, "impostorId");
    ASSERTMSG(id < s.impostors.size(), "impostorId < m_impostors.Count()");
    MdlImpostorRecord& r = *s.impostors[id];
    ASSERTMSG(r.index == id, "m_impostors[impostorId]->index == impostorId");
    return r;
}

MdlImpostorSet& Set(uint32_t id) {
    MdlImpostorState& s = MdlImpostors();
    ASSERTMSG(id, "targetId");
    ASSERTMSG(id < s.sets.size(), "targetId < m_targetSetRef.Count()");
    return *s.sets[id];
}

// A zero vector stays zero; callers that need a heading replace it by (0, 1) themselves.
void Normalize2(float* x, float* y) {
    const float l = std::sqrt(*x * *x + *y * *y);
    if (l > 0) {
        *x /= l;
        *y /= l;
    }
}

// Turns the lean of the up vector into two unit quaternions about the y axis: tiltA from its part
// across the heading, tiltB from its part along it. Each part is squared with its sign kept, which
// weakens small leans. A part of 0.5 becomes 0.25, na is about 0.970, and for u.z <= 0 the result
// is (0, 0.243, 0, -0.970). An up vector of (0, 0, -1) gives (0, 0, 0, -1), which is no turn at
// all.
void Tilt(MdlImpostorRecord& imp, const MathVec3& u, float fx, float fy) {
    float a = u.x * fy - u.y * fx, b = u.x * fx + u.y * fy;
    a *= std::fabs(a);
    b *= std::fabs(b);
    const float na = 1 / std::sqrt(1 + a * a), nb = 1 / std::sqrt(1 + b * b);
    if (u.z > 0) {
        const float A[4] = {0, -na, 0, a * na}, B[4] = {0, -nb, 0, b * nb};
        std::copy(A, A + 4, imp.tiltA);
        std::copy(B, B + 4, imp.tiltB);
    } else {
        const float A[4] = {0, a * na, 0, -na}, B[4] = {0, b * nb, 0, -nb};
        std::copy(A, A + 4, imp.tiltA);
        std::copy(B, B + 4, imp.tiltB);
    }
}

// The picture camera: the view rectangle and far depth that frame the
// skeleton's bounds seen from the impostor distance.
void PictureCamera(MdlImpostorSet& set) {
    const ModelSkeleton* s = set.skeleton;
    const float d = s->m_impostorDistance, r = s->m_cylinders[0][0], t = s->m_cylinders[0][1],
                b = s->m_cylinders[0][2];
    // The same geometry as the cameras AcquireSet places and MdlImpostorRenderTarget aims: an eye
    // 205.4 and an aim point 76 towards negative z, which is up here. Changing one without the
    // others would shift the model in its picture.
    const float eye[3] = {kCos15 * d, 0, -205.4f}, forward[3] = {-kCos15 * d, 0, -76 + 205.4f},
                up[3] = {0, 0, -1};
    GrMatrix view;
    GrMatrixLookAlong(&view, eye, forward, up);
    float far = 1, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float corners[8][3];
    for (int i = 0; i < 8; ++i) {
        // The heights are negated because up is negative z.
        const float p[3] = {(i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? -t : -b};
        GrMatrixTransformPoint(view, corners[i], p);
        // The far depth has to be known before the next loop, which projects onto that plane.
        far = std::max(far, corners[i][2]);
    }
    bool first = true;
    for (const auto& c : corners) {
        const float z = std::max(c[2], 1.0f);  // a camera inside the bounds frames what is in front
        // Scales the corner along its line of sight to the far plane, so the rectangle is measured
        // there: a corner at x 10 and depth 50 with far 100 counts as 20.
        const float x = c[0] * far / z, y = c[1] * far / z;
        x0 = first ? x : std::min(x0, x);
        x1 = first ? x : std::max(x1, x);
        y0 = first ? y : std::min(y0, y);
        y1 = first ? y : std::max(y1, y);
        first = false;
    }
    set.view[0] = x0;
    set.view[1] = y0;
    set.view[2] = x1;
    set.view[3] = y1;
    set.farDepth = far;
}

// Returns a set with one more reference, owned by the caller and given back through ReleaseSet.
// Geometry, skeleton, direction class and flags all have to match for sharing; position does not,
// so the pictures are taken where the set's first impostor stood. No sheet space is taken yet.
uint32_t AcquireSet(ModelGeometry* g, ModelSkeleton* s, const MathVec3& position, float fx, float fy,
                    uint32_t flags) {
    MdlImpostorState& st = MdlImpostors();
    Normalize2(&fx, &fy);
    if (fx == 0 && fy == 0)
        fy = 1;
    const uint32_t c = ImpostorDirectionClass(fx, fy);
    for (size_t i = 1; i < st.sets.size(); ++i) {
        MdlImpostorSet& set = *st.sets[i];
        if (!set.free && set.geometry == g && set.skeleton == s && set.directionClass == c &&
            set.impostorFlags == flags) {
            ASSERTMSG(set.count, "existing->count");
            ++set.count;
            return set.index;
        }
    }
    uint32_t id;
    if (!st.freeSets.empty()) {
        id = st.freeSets.back();
        st.freeSets.pop_back();
    } else {
        id = uint32_t(st.sets.size());
        st.sets.push_back(std::make_unique<MdlImpostorSet>());
    }
    MdlImpostorSet& set = *st.sets[id];
    // Wipes what a recycled slot held, including its free mark; the index has to be written again
    // below.
    set = MdlImpostorSet();
    set.geometry = g;
    set.skeleton = s;
    set.directionClass = c;
    set.impostorFlags = flags;
    set.count = 1;
    set.index = id;
    set.position = position;
    set.facing = {fx, fy, 0};
    set.binaryOnly = g->m_layeredMtls.empty();
    PictureCamera(set);
    uint32_t w, h;
    ImpostorPictureSize(s->m_cylinders[0][0], s->m_cylinders[0][1], s->m_cylinders[0][2], &w, &h);
    const float d = s->m_impostorDistance;
    for (uint32_t i = 0; i < MODEL_IMPOSTOR_ANGLES; ++i) {
        MdlImpostorTarget& t = set.targets[i];
        t.width = w;
        t.height = h;
        t.camera = {position.x + d * kCameraDirs[i][0], position.y + d * kCameraDirs[i][1],
                    position.z - 76 - 129.4f};
    }
    return id;
}

// The last reference gives the sheet space back. The slot is offered for reuse after its pictures
// are freed, since freeing them still looks up quads by the set's index.
void ReleaseSet(uint32_t id) {
    MdlImpostorSet& set = Set(id);
    if (--set.count)
        return;
    for (uint32_t a = 0; a < MODEL_IMPOSTOR_ANGLES; ++a)
        if (set.targets[a].sheet >= 0)
            MdlImpostorFreeTarget(set, a);
    MdlImpostorSheetsBack();
    set.free = true;
    MdlImpostors().freeSets.push_back(id);
}

void CreateQuad(MdlImpostorRecord& imp) {
    const MdlImpostorSet& set = Set(imp.targetId);
    const ModelSkeleton* s = set.skeleton;
    // Brings the view rectangle from the far plane to the impostor's horizontal distance, so the
    // quad has the size the picture was framed for.
    const float scale = s->m_impostorDistance * kCos15 / set.farDepth;
    const float x0 = set.view[0] * scale, x1 = set.view[2] * scale;
    // Centred on the bounds: top 100 and bottom 0 put the middle at z = -50. The rectangle
    // supplies the height alone.
    const float mid = -(s->m_cylinders[0][1] + s->m_cylinders[0][2]) / 2;
    const float half = (set.view[3] * scale - set.view[1] * scale) / 2;
    const float vertices[4][5] = {{x0, 0, mid - half, 1, 1},
                                  {x1, 0, mid - half, 0, 1},
                                  {x0, 0, mid + half, 1, 0},
                                  {x1, 0, mid + half, 0, 0}};
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    HGrGeoset quad = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    if (!quad) {
        // A picture camera out of any sensible range (a broken file): a
        // unit quad instead.
        const float unit[4][5] = {{-1, 0, -1, 1, 1}, {1, 0, -1, 0, 1}, {-1, 0, 1, 1, 0}, {1, 0, 1, 0, 0}};
        quad = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, unit, 6, indices, 0);
    }
    HGrMaterial material = MdlImpostorDummyMaterial();
    HGrMaterial temporary = nullptr;
    // Without sheets there is no dummy material, so a white one serves while the model is made. It
    // is closed below and recorded as null, which makes ImpostorUpdate see any picture as a
    // change.
    if (!material) {
        const uint32_t white = 0xffffffff;
        temporary = material = GrBuildSolidColorMaterialSimple(&white);
    }
    const HandleRec* geometry[1] = {HandleRecOf(quad)};
    imp.grImpostor = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    ASSERTMSG(imp.grImpostor, "grImpostor");
    imp.material = temporary ? nullptr : material;
    GrGeosetClose(quad);
    if (temporary)
        GrMaterialClose(temporary);
    GrModelSetLayer(imp.grImpostor, 3);
    GrModelSetDebugId(imp.grImpostor, FileIdFromPath(s->m_name.c_str()) | 0xc0000000u);
}

}  // namespace

// Made on first use and not deleted, so it outlives other static objects. The entries are held by
// pointer: references to them survive the vectors growing.
MdlImpostorState& MdlImpostors() {
    static MdlImpostorState* const s_state = [] {
        auto* st = new MdlImpostorState;
        st->impostors.push_back(std::make_unique<MdlImpostorRecord>());
        st->sets.push_back(std::make_unique<MdlImpostorSet>());
        return st;
    }();
    return *s_state;
}

// The sectors are bounded by the axes and the diagonals and run clockwise from -x, seen with y up.
// A tie between |x| and |y| goes to the y side: (1, 1) and (0, 1) give 2, (1, 0) gives 4, and (0,
// 0) gives 5.
uint32_t ImpostorDirectionClass(float x, float y) {
    if (std::fabs(x) <= std::fabs(y))
        return y > 0 ? (x >= 0 ? 2 : 1) : (x >= 0 ? 5 : 6);
    return y > 0 ? (x >= 0 ? 3 : 0) : (x >= 0 ? 4 : 7);
}

// Small bounds get 32 x 32, others 64 x 64 with a side halved for flat or tall shapes. Radius 100
// with span 40 gives 64 x 32; radius 20 with span 100 gives 32 x 64.
void ImpostorPictureSize(float r, float t, float b, uint32_t* width, uint32_t* height) {
    const float span = std::fabs(t - b);
    if (r <= 45 && span <= 90) {
        *width = *height = 32;
        return;
    }
    *width = *height = 64;
    if (r > 2 * span)
        *height = 32;
    else if (span > 4 * r)
        *width = 32;
}

uint32_t ImpostorCreate(ModelGeometry* g, ModelSkeleton* s, const MathVec3& position, const MathVec3& forward,
                        const MathVec3& up, uint32_t angles, uint32_t flags) {
    MdlImpostorState& st = MdlImpostors();
    float fx = forward.x, fy = forward.y;
    Normalize2(&fx, &fy);
    uint32_t id;
    if (!st.freeImpostors.empty()) {
        id = st.freeImpostors.back();
        st.freeImpostors.pop_back();
    } else {
        id = uint32_t(st.impostors.size());
        st.impostors.push_back(std::make_unique<MdlImpostorRecord>());
    }
    ASSERTMSG(id, "newIndex");
    MdlImpostorRecord& imp = *st.impostors[id];
    imp = MdlImpostorRecord();
    imp.numAngles = angles;
    imp.position = position;
    imp.index = id;
    Tilt(imp, up, fx, fy);
    // The set comes before the quad, which takes its size from the set's view rectangle.
    imp.targetId = AcquireSet(g, s, position, fx, fy, flags);
    CreateQuad(imp);
    return id;
}

// Id 0 is ignored. The set is released while the record still names it and owns its quad, so that
// freeing a picture can move this quad off the material about to be closed.
void ImpostorDestroy(uint32_t id) {
    if (!id)
        return;
    MdlImpostorRecord& imp = Record(id);
    if (imp.targetId)
        ReleaseSet(imp.targetId);
    if (imp.grImpostor)
        GrModelClose(imp.grImpostor);
    imp = MdlImpostorRecord();
    imp.index = id;
    imp.free = true;
    MdlImpostors().freeImpostors.push_back(id);
}

void ImpostorMove(uint32_t id, const MathVec3& position, const MathVec3& forward, const MathVec3& up) {
    if (!id)
        return;
    MdlImpostorRecord& imp = Record(id);
    imp.position = position;
    float fx = forward.x, fy = forward.y;
    Normalize2(&fx, &fy);
    if (fx == 0 && fy == 0)
        fy = 1;
    MdlImpostorSet& old = Set(imp.targetId);
    // Within the same sector the set and the tilt are kept, and the position is all that changes.
    if (ImpostorDirectionClass(fx, fy) == old.directionClass)
        return;
    ModelGeometry* g = old.geometry;
    ModelSkeleton* s = old.skeleton;
    const uint32_t flags = old.impostorFlags;
    // The new set first: a set whose last impostor moves on would otherwise
    // be freed and made again.
    const uint32_t next = AcquireSet(g, s, position, fx, fy, flags);
    ReleaseSet(imp.targetId);
    imp.targetId = next;
    Tilt(imp, up, fx, fy);
    // Once the record names the new set, freeing the old set's pictures no longer reaches this
    // quad, so it must let go of their material now.
    if (imp.grImpostor && imp.material != MdlImpostorDummyMaterial() && MdlImpostorDummyMaterial()) {
        GrModelSetMaterialAll(imp.grImpostor, MdlImpostorDummyMaterial());
        imp.material = MdlImpostorDummyMaterial();
    }
}

// Returns 1 when the quad is ready to draw with the right picture. The picture follows the
// direction from the eye, in world axes, while distance is compared squared and in all three
// dimensions. *requested is left untouched when a near impostor is turned down.
int ImpostorUpdate(uint32_t id, const MathVec3& eye, float dist2, int32_t time, uint32_t flags,
                   uint32_t* requested) {
    MdlImpostorRecord& imp = Record(id);
    MdlImpostorSet& set = Set(imp.targetId);
    float dx = imp.position.x - eye.x, dy = imp.position.y - eye.y;
    const float dz = imp.position.z - eye.z;
    const float q = dx * dx + dy * dy + dz * dz;
    Normalize2(&dx, &dy);
    const uint32_t c = ImpostorDirectionClass(dx, dy);
    ASSERTMSG(c < set.numAngles, "angle < m_targetSetRef[targetId]->numAngles");
    MdlImpostorTarget& target = set.targets[c];
    const bool available = target.status == IMP_STATUS_AVAILABLE;
    const bool fits = !available && MdlImpostorTargetFits(set, c);
    // Without a picture or room for one the impostor is not wanted, so the model fades back in.
    const bool want = q >= dist2 && (fits || available);
    // The first update has no earlier time to step from, so it starts at either end of the fade.
    if (imp.fade < 0) {
        imp.fade = want ? MDL_IMPOSTOR_FULL_FADE : 0;
        imp.lastTime = time;
    }
    if (!(flags & MDL_IMPOSTOR_FROZEN)) {
        // Worked in 64 bits so that a large time gap cannot overflow before the clamp. From
        // 120000, a step of 50000 ends at 150000.
        const int64_t step = int64_t(time) - imp.lastTime;
        const int64_t fade = want ? imp.fade + step : imp.fade - step;
        imp.fade = int32_t(std::clamp<int64_t>(fade, 0, MDL_IMPOSTOR_FULL_FADE));
        imp.lastTime = time;
    }
    if ((flags & MDL_IMPOSTOR_NO_NEAR) && q < dist2)
        return 0;
    if (!(flags & MDL_IMPOSTOR_FROZEN) && (q >= dist2 || imp.fade)) {
        // Counts belong to one tick and start over at the first request of another; Rank ignores
        // counts whose tick is not the current one.
        if (target.requestTick != time) {
            target.requestTick = time;
            target.requests = 0;
            target.mostFaded = 0;
        }
        ++target.requests;
        target.mostFaded = std::max(target.mostFaded, imp.fade);
    }
    *requested = 1;
    if (!available && !fits)
        return 0;
    // ImpostorShutdown closes the quads but keeps the records, so one may have to be made again.
    if (!imp.grImpostor)
        CreateQuad(imp);
    if (!available) {
        // Space first: rendering reads the sheet and rectangle that allocation fills in.
        if (!MdlImpostorAllocTarget(set, c))
            return 0;
        MdlImpostorRenderTarget(set, c);
    }
    ASSERTMSG(target.mtl, "mtl");
    // Each picture has a material of its own, even on a shared sheet, so comparing materials also
    // tells whether the texture matrix is out of date.
    if (imp.material != target.mtl) {
        GrModelSetMaterial(imp.grImpostor, 0, target.mtl);
        imp.material = target.mtl;
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        // The inset keeps filtering from reaching into neighbouring pictures; on a sheet 256
        // texels wide it is about one and a half texels.
        const float u0 = target.rect[0] + 0.006f, v0 = target.rect[1] + 0.006f, u1 = target.rect[2] - 0.006f,
                    v1 = target.rect[3] - 0.006f;
        // Maps the quad's 0 to 1 coordinates onto the inset rectangle with v reversed: a rectangle
        // from 0 to 0.25 gives u from 0.006 to 0.244 and v from 0.994 down to 0.756.
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {u0, 1 - v0, 0});
        GrTransformScale(GR_TRANSFORM_TEXTURE, {u1 - u0, -(v1 - v0), 1});
        GrModelStoreMatrix(imp.grImpostor, 0);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
    return 1;
}

int32_t ImpostorGetFade(uint32_t id) {
    return Record(id).fade;
}

HGrModel ImpostorGetModel(uint32_t id) {
    return Record(id).grImpostor;
}

// The model gets what the truncated impostor share leaves, so the two add up to the alpha: 255 at
// fade 75000 splits into 127 and 128. A fade still at -1 counts as 0.
int ImpostorSplitAlpha(uint32_t id, float alpha, uint32_t* modelAlpha) {
    MdlImpostorRecord& imp = Record(id);
    const float fade = float(std::max(imp.fade, 0));
    const uint32_t e = uint32_t(std::clamp(std::trunc(alpha * fade / MDL_IMPOSTOR_FULL_FADE), 0.0f, 255.0f));
    *modelAlpha = uint32_t(std::clamp(std::trunc(alpha - float(e)), 0.0f, 255.0f));
    // The alpha is remembered when it reaches a quad, so an unchanged value costs no colour
    // update.
    if (e != imp.alpha && imp.grImpostor) {
        imp.alpha = e;
        GrModelSetSubmodelColor(imp.grImpostor, 0, 0x00ffffffu | (e << 24));
    }
    return imp.fade >= MDL_IMPOSTOR_FULL_FADE;
}

void ImpostorSetTransform(uint32_t id, const float basis[3][4], const float direction[2], float scale) {
    MdlImpostorRecord& imp = Record(id);
    if (!imp.grImpostor)
        CreateQuad(imp);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    const float rows[3][4] = {{basis[0][0], basis[0][1], basis[0][2], imp.position.x},
                              {basis[1][0], basis[1][1], basis[1][2], imp.position.y},
                              {basis[2][0], basis[2][1], basis[2][2], imp.position.z}};
    GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, rows[0], rows[1], rows[2]);
    float a[4] = {imp.tiltA[0], imp.tiltA[1], imp.tiltA[2], imp.tiltA[3]};
    // Negating y turns the other way about the same axis, so the sideways lean follows the side it
    // is seen from.
    if (direction[1] > 0)
        a[1] = -a[1];
    float q[4], tilt[3][4];
    // The weight is the square of the y part: its sign drops out, and a unit direction keeps it
    // between 0 and 1.
    MdlNlerp(q, imp.tiltB, a, direction[1] * direction[1]);
    const float zero[3] = {0, 0, 0};
    MdlQuaternionRows(tilt, q, zero);
    GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, tilt[0], tilt[1], tilt[2]);
    if (scale != 1.0f)
        GrTransformScaleUniform(GR_TRANSFORM_WORLD, scale);
    GrModelSetTransform(imp.grImpostor, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

uint32_t ImpostorGetTargetSet(uint32_t id) {
    return Record(id).targetId;
}

uint32_t ImpostorTargetSetCount(uint32_t targetId) {
    return Set(targetId).count;
}

// The angle is used as an index unchecked and must be below MODEL_IMPOSTOR_ANGLES.
bool ImpostorTargetAvailable(uint32_t targetId, uint32_t angle) {
    return Set(targetId).targets[angle].status == IMP_STATUS_AVAILABLE;
}
