// Cloth output (see GrClothOutput.h).
#include "Engine/Gr/Cloth/GrClothOutput.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrEffectLog.h"

namespace {

// A bit-pattern estimate of 1 / sqrt(m) refined by one step.
float FastRsqrtEstimate(float m) {
    uint32_t bits;
    std::memcpy(&bits, &m, 4);
    // Halving the subtracted bits halves and negates the exponent. For m = 4 this gives exactly
    // 0.5, and for m = 2 it gives 0.75, which the last line refines to about 0.706. For m = 0 the
    // estimate is huge but finite, so a zero normal multiplied by it stays zero.
    uint32_t y_bits = (0xbe800000u - bits) >> 1;
    float y;
    std::memcpy(&y, &y_bits, 4);
    return y * (1.47f - 0.47f * m * y * y);
}

}  // namespace

std::vector<uint16_t> GrClothBuildIndices(const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount,
                                          bool twoSided) {
    std::vector<uint16_t> out;
    // One or two indices left over after the last whole triangle are ignored.
    for (uint32_t t = 0; t + 3 <= indexCount; t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount) {
            GR_EFFECT_LOG_ONCE("Cloth triangle names a vertex past %u; dropped.\n", vertexCount);
            continue;
        }
        out.insert(out.end(), indices + t, indices + t + 3);
    }
    if (twoSided) {
        // The front size is fixed before the loop, since out grows inside it. Reversing the
        // corners turns the winding: (0, 1, 2) of 4 vertices becomes (6, 5, 4). Dropped front
        // triangles get no back either.
        size_t front = out.size();
        for (size_t t = 0; t < front; t += 3) {
            out.push_back(uint16_t(vertexCount + out[t + 2]));
            out.push_back(uint16_t(vertexCount + out[t + 1]));
            out.push_back(uint16_t(vertexCount + out[t]));
        }
    }
    return out;
}

void GrClothComputeNormals(const GrClothSim& sim, const uint16_t* indices, uint32_t frontIndexCount, bool normalise,
                           std::vector<float>* normals, std::vector<float>* previous) {
    const GrClothPoints& level = sim.cps[sim.level];
    // The swap turns the last normals into the previous ones without copying. Call this once per
    // step, as a second call would push the older step's normals out.
    normals->swap(*previous);
    normals->assign(size_t(level.count) * 3, 0.0f);
    // After a change of level the old array may have another length. Added entries are zero.
    previous->resize(normals->size(), 0.0f);
    const float* p = level.cur.data();
    for (uint32_t t = 0; t + 3 <= frontIndexCount; t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The list comes unfiltered from the caller, so bad triangles are skipped again here.
        if (a >= level.count || b >= level.count || c >= level.count)
            continue;
        float u[3], v[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = p[b * 3 + i] - p[a * 3 + i];
            v[i] = p[c * 3 + i] - p[a * 3 + i];
        }
        // The cross product is as long as twice the triangle's area, so summing it unscaled lets
        // larger triangles weigh more.
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (uint32_t corner : {a, b, c})
            for (int i = 0; i < 3; ++i)
                (*normals)[corner * 3 + i] += n[i];
    }
    if (normalise) {
        for (uint32_t j = 0; j < level.count; ++j) {
            float* n = &(*normals)[j * 3];
            float m = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            float y = FastRsqrtEstimate(m);
            for (int i = 0; i < 3; ++i)
                n[i] *= y;
        }
    }
}

// All checks come before the first write, so a false return leaves both output arrays untouched.
bool GrClothOutput(const GrClothSim& sim, const GrClothOutputInput& in, float* positions, float* normals) {
    const GrClothPoints& level = sim.cps[sim.level];
    const uint32_t verts = level.count;
    const uint32_t locked = std::min(sim.numLocked, verts);
    const uint32_t grouped = in.softLock ? verts : locked;
    // Transform 0 is read for the free vertices even when no vertex has a group, so an empty table
    // is refused.
    if (in.transformCount == 0 || in.vertGroupCount < grouped) {
        GR_EFFECT_LOG_ONCE("Cloth has %u vertex groups for %u vertices; not drawn.\n", in.vertGroupCount, grouped);
        return false;
    }
    for (uint32_t j = 0; j < grouped; ++j) {
        if (in.vertGroups[j] >= in.transformCount) {
            GR_EFFECT_LOG_ONCE("Cloth vertex group %u is past the model's %u groups; not drawn.\n", in.vertGroups[j],
                               in.transformCount);
            return false;
        }
    }
    // One factor serves root, points and normals, which keeps them at the same moment between two
    // steps.
    float t = GrClothSimLerpFactor(sim);
    GrMatrix root;
    GrClothSimLerpRoot(sim, t, &root);
    GrMatrixInvert(&root);
    GrMatrix o;
    // Takes a simulated point back to model space through the interpolated root, then on to output
    // space. With the root at x = 3 and transform 0 shifting by 10, a point at x = 4 goes to 1 and
    // then 11.
    GrMatrixSetProduct(&o, in.transforms[0], root);

    // Locked vertices ignore the simulation and follow their group's transform of this frame
    // directly.
    for (uint32_t j = 0; j < locked; ++j)
        GrMatrixTransformPoint(in.transforms[in.vertGroups[j]], positions + j * 3, in.restPositions + j * 3);
    for (uint32_t j = locked; j < verts; ++j) {
        float p[3];
        GrClothSimLerpPoint(sim, j, t, p);
        float* out = positions + j * 3;
        GrMatrixTransformPoint(o, out, p);
        if (in.softLock) {
            float k[3];
            GrMatrixTransformPoint(in.transforms[in.vertGroups[j]], k, in.restPositions + j * 3);
            // Weights start at the first free vertex. With weight 0.25, a simulated 2 and a
            // skinned 6 give 3.
            float w = in.softLock[j - locked];
            for (int i = 0; i < 3; ++i)
                out[i] += w * (k[i] - out[i]);
        }
    }
    for (uint32_t j = 0; j < verts; ++j) {
        float n[3];
        for (int i = 0; i < 3; ++i) {
            float now = in.normals[j * 3 + i];
            n[i] = in.interpolateNormals ? in.previousNormals[j * 3 + i] + t * (now - in.previousNormals[j * 3 + i])
                                         : now;
        }
        // Locked vertices' normals also go through o, not through their group's transform.
        GrMatrixTransformVector(o, normals + j * 3, n);
    }
    return true;
}
