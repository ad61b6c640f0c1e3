// The graphics model's combiner (see GrCombiner.h).
#include "Engine/Gr/GrCombiner.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {

// Turns the transforms of a model's parts into one matrix and one bounding sphere for each group
// of its geometry. Building assigns every part a slot and writes a small program of averaging
// instructions; setting a part stores its matrix in that slot and marks the combiner; updating
// runs the program if marked, then refreshes the bounds. The first slots are the groups' results
// in input order, and parts share them where possible, which makes the order of instructions
// essential. Building drops stored matrices, so parts have to be set after it.
constexpr uint32_t kEnd = 0xFFFFFFFF;
std::atomic<uint32_t> s_badTransforms;

// One count for each group; the part indices of all groups follow one another in a single list, so
// a reader advances by each group's count.
struct GroupLists {
    uint32_t groups;
    const uint32_t* counts;
    const uint32_t* indices;
};

// Changes each time a combiner that was up to date is marked for an
// update: a bound read after an update stays right while it is unchanged.
std::atomic<uint64_t> s_boundSerial{1};

// Setting many parts in a row moves the serial once: the first call finds the flag clear, the
// later ones find it set.
void MarkDirty(GrCombiner* c) {
    if (!c->combinedDirty)
        s_boundSerial.store(s_boundSerial.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    c->combinedDirty = true;
}

GroupLists Lists(const GrCombinerInput& in) {
    GroupLists l;
    if (in.geoset) {
        l.groups = IGrGeosetGetGroupCount(in.geoset);
        IGrGeosetGetTransformLists(in.geoset, &l.counts, &l.indices);
    } else {
        l.groups = in.dynaset->m_groupCount;
        IGrGeometryGetTransformLists(in.dynaset, &l.counts, &l.indices);
    }
    return l;
}

uint32_t PartCount(const GrCombinerInput& in) {
    return in.geoset ? IGrGeosetGetTransformCount(in.geoset) : in.dynaset->m_transformCount;
}

// The trailing 0 is the flags: without rotation or scale set, the update takes its cheaper path
// that only adds the translation.
const GrMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};

}  // namespace

uint64_t GrCombinerBoundSerial() {
    return s_boundSerial.load(std::memory_order_relaxed);
}

// Slots 0 .. range - 1 belong to the groups, later ones to parts that found no place there. For
// groups {0} and {0, 1}, part 0 gets slot 0 and part 1 slot 1, and the only instruction is 1, 0,
// 1: average slots 0 and 1 into slot 1.
void GrCombinerBuild(GrCombiner* c, uint32_t count, const GrCombinerInput inputs[]) {
    // The inputs share one numbering of parts, so the largest count covers them all.
    uint32_t parts = 0;
    for (uint32_t i = 0; i < count; ++i)
        parts = std::max(parts, PartCount(inputs[i]));
    // Running sums: inputs with 2 and 3 groups give 0, 2, 5, and input i owns the slots from
    // ranges[i] up to ranges[i + 1].
    c->ranges.assign(count + 1, 0);
    for (uint32_t i = 0; i < count; ++i)
        c->ranges[i + 1] = c->ranges[i] + Lists(inputs[i]).groups;
    const uint32_t range = c->ranges[count];
    ASSERTMSG(range, "combinedTransformRange");
    // A part goes to a group that uses the fewest parts, and among those to
    // the group with the highest combined index.
    std::vector<uint32_t> best(parts, kEnd);
    c->worldToCombined.assign(parts, kEnd);
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const GroupLists l = Lists(inputs[i]);
        const uint32_t* p = l.indices;
        for (uint32_t g = 0; g < l.groups; ++g) {
            const uint32_t combined = c->ranges[i] + g, n = l.counts[g];
            total += n;
            // The part count decides first and the subtraction then favours the higher index: two
            // parts at index 5 give 0x1FFFFFB, which beats 0x1FFFFFD at index 3. This holds while
            // combined indices stay below 0x1000000.
            const uint32_t key = n * 0x1000000u - combined;
            for (uint32_t k = 0; k < n; ++k, ++p) {
                if (key < best[*p]) {
                    best[*p] = key;
                    c->worldToCombined[*p] = combined;
                }
            }
        }
    }
    uint32_t next = range, direct = 0;
    for (uint32_t w = parts; w-- > 0;) {
        // Only a group with a single part gives a key this low. Its slot is the part's slot, so
        // the group needs no instruction.
        if (best[w] <= 0x1000000u) {
            ++direct;
        } else if (c->worldToCombined[w] != kEnd) {
            const uint32_t b = c->worldToCombined[w];
            // Several parts may have chosen the same blended group. Going down from the highest
            // part, each one with a lower rival moves to a slot of its own, so the lowest part
            // keeps the group's slot.
            bool lowerToo = false;
            for (uint32_t lower = 0; lower < w; ++lower)
                lowerToo = lowerToo || c->worldToCombined[lower] == b;
            if (lowerToo)
                c->worldToCombined[w] = next++;
        } else {
            // No group uses this part, yet it gets a slot so that setting it remains valid.
            c->worldToCombined[w] = next++;
        }
    }
    c->slots.assign(next, GrMatrix{});
    ASSERTMSG(range >= direct, "combinedTransformRange >= directPlacements");
    ASSERTMSG(total >= range, "totalTransformCount >= combinedTransformRange");
    c->instructions.clear();
    // Each group takes one word for its target and one for each part, direct groups save two
    // words, and four end markers are added. The example above gives 2 + 3 - 2 + 4 = 7.
    c->instructions.reserve(range + total - 2 * direct + 4);
    // A part kept in a blended group's slot is overwritten when that group is computed. Larger
    // groups run first and equal ones in rising index, so the group chosen by the key is the last
    // to read the part. Changing this order or the key alone would make other groups read a blend
    // in place of the part.
    for (uint32_t t = 4; t >= 1; --t) {
        for (uint32_t i = 0; i < count; ++i) {
            const GroupLists l = Lists(inputs[i]);
            const uint32_t* p = l.indices;
            for (uint32_t g = 0; g < l.groups; ++g) {
                const uint32_t combined = c->ranges[i] + g, n = l.counts[g];
                ASSERTMSG(n, "transformCount");
                ASSERTMSG(n <= 4, "transformCount <= 4");
                // A group of one part is skipped only if the part lives in its slot; otherwise it
                // gets a plain copy instruction.
                if (n == t && !(n == 1 && c->worldToCombined[p[0]] == combined)) {
                    c->instructions.push_back(combined);
                    for (uint32_t k = 0; k < n; ++k)
                        c->instructions.push_back(c->worldToCombined[p[k]]);
                }
                p += n;
            }
        }
        c->instructions.push_back(kEnd);
    }
    ASSERTMSG(c->instructions.size() == range + total - 2 * direct + 4, "instruction == instructionCount");
    c->combinedBound.assign(range, GrBound{});
    c->transformedBound.assign(range, GrSphere{});
    c->dynasetToBound.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t first = c->ranges[i];
        if (inputs[i].geoset) {
            IGrGeosetGetGroupBounds(inputs[i].geoset, &c->combinedBound[first]);
            c->transformedBound[first] = {c->combinedBound[first].m_center, c->combinedBound[first].m_sphereRadius};
        } else {
            IGrGeometryCopyBound(inputs[i].dynaset, &c->combinedBound[first]);
            // The pointer is kept and read at each update, so the dynaset must live until the next
            // build or the end of the combiner's use.
            c->dynasetToBound.push_back({inputs[i].dynaset, first});
        }
    }
    MarkDirty(c);
}

void GrCombinerSetPartTransform(GrCombiner* c, uint32_t index, uint32_t debugId) {
    GrCombinerSetPartMatrix(c, index, *GrTransformGetMatrix(GR_TRANSFORM_WORLD), debugId);
}

// A matrix with an overflowing row or a translation of 1000000 or more on any axis is replaced by
// the identity, so one broken part does not spread through the averages. Shear is ruled out by
// assertion.
void GrCombinerSetPartMatrix(GrCombiner* c, uint32_t index, const GrMatrix& matrix, uint32_t debugId) {
    GrMatrix m = matrix;
    ASSERTMSG(!(m.flags & GR_MATRIX_SHEAR), "!(m.flags & GR_MATRIX_SHEAR)");
    float lengths[3];
    bool bad = false;
    for (int r = 0; r < 3; ++r) {
        // These are squared lengths, enough to find overflow: an entry of 2e19 squares to 4e38,
        // beyond the float range, and becomes infinite.
        lengths[r] = std::fabs(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
        bad = bad || std::isinf(lengths[r]) || std::fabs(m.m[r][3]) >= 1000000.0f;
    }
    if (bad) {
        // The counter is shared by all combiners, so only the first eight bad matrices are written
        // to the log.
        if (s_badTransforms.fetch_add(1) < 8) {
            LogWrite(LOG_ERROR, "Bad transform (index %d) set on model 0x%x. (%f, %f, %f)", int(index), debugId,
                     double(lengths[0]), double(lengths[1]), double(lengths[2]));
            for (int r = 0; r < 3; ++r)
                LogWrite(LOG_ERROR, "(%f, %f, %f, %f)", double(m.m[r][0]), double(m.m[r][1]), double(m.m[r][2]),
                         double(m.m[r][3]));
        }
        m = kIdentity;
    }
    ASSERTMSG(index < c->worldToCombined.size(), "index < m_worldToCombined.Count()");
    c->slots[c->worldToCombined[index]] = m;
    MarkDirty(c);
}

// count and inputs must be those of the last build, since the ranges and the instructions rest on
// them.
void GrCombinerUpdate(GrCombiner* c, uint32_t count, const GrCombinerInput inputs[], GrBound bounds[],
                      uint32_t debugId) {
    if (c->combinedDirty) {
        // Cleared before the program runs, so that a rebuild inside the loop finds the flag clear
        // and its own mark advances the serial.
        c->combinedDirty = false;
        const size_t n = c->instructions.size(), slots = c->slots.size();
        size_t at = 0;
        for (uint32_t inputsPer = 4; inputsPer >= 1; --inputsPer) {
            // The parts weigh equally: each group's matrix is the plain mean of its parts'
            // matrices.
            const float scale = inputsPer == 4 ? 0.25f : inputsPer == 3 ? 0.33333334f : inputsPer == 2 ? 0.5f : 1.0f;
            while (at < n && c->instructions[at] != kEnd) {
                // The sources must fit in the list and name existing slots. An end marker among
                // them fails too, as it is larger than any slot number.
                bool valid = at + inputsPer < n && c->instructions[at] < slots;
                for (uint32_t k = 1; valid && k <= inputsPer; ++k)
                    valid = c->instructions[at + k] < slots;
                if (!valid) {
                    LogWrite(LOG_ERROR, "GrCombiner: Invalid combine instruction at %u of %u for model 0x%x",
                             unsigned(at), unsigned(n), debugId);
                    std::string words;
                    const size_t from = n > 7 ? at : 0, to = n > 7 ? std::min(n, at + 8) : n;
                    for (size_t w = from; w < to; ++w) {
                        char text[16];
                        snprintf(text, sizeof text, "%08x ", c->instructions[w]);
                        words += text;
                    }
                    LogWrite(LOG_ERROR, n > 7 ? "GrCombiner: Instructions: %s" : "GrCombiner: All instructions: %s",
                             words.c_str());
                    // The rebuild marks the combiner again, so the next update runs the new
                    // program; this call returns without writing bounds.
                    GrCombinerBuild(c, count, inputs);
                    return;
                }
                GrMatrix& out = c->slots[c->instructions[at]];
                // Collected before the target is written, since the target may be one of the
                // sources. The mean counts as rotated or scaled if any part is.
                uint32_t flags = 0;
                for (uint32_t k = 1; k <= inputsPer; ++k)
                    flags |= c->slots[c->instructions[at + k]].flags;
                for (int r = 0; r < 3; ++r) {
                    for (int col = 0; col < 4; ++col) {
                        float sum = 0;
                        for (uint32_t k = 1; k <= inputsPer; ++k)
                            sum += c->slots[c->instructions[at + k]].m[r][col];
                        // Writing in place is possible because each element depends only on the
                        // same element of the sources.
                        out.m[r][col] = inputsPer == 1 ? sum : scale * sum;
                    }
                }
                out.flags = flags;
                at += inputsPer + 1;
            }
            ++at;  // the run's end marker
        }
    }
    // Dynaset bounds are fetched at every update, even an unmarked one; those of geosets were
    // taken once at the build.
    for (const auto& [dynaset, index] : c->dynasetToBound)
        c->combinedBound[index] = dynaset->m_bound;
    const uint32_t range = uint32_t(c->combinedBound.size());
    ASSERTMSG(range && c->transformedBound.size() == range,
              "m_combinedTransformedBound.Count() == m_combinedBound.Count()");
    for (uint32_t i = range; i-- > 0;) {
        const GrBound& b = c->combinedBound[i];
        const GrMatrix& m = c->slots[i];
        GrSphere s = {b.m_center, b.m_sphereRadius};
        if (!(m.flags & (GR_MATRIX_ROTATION | GR_MATRIX_SCALE))) {
            s.center = {s.center.x + m.m[0][3], s.center.y + m.m[1][3], s.center.z + m.m[2][3]};
        } else {
            float p[3] = {s.center.x, s.center.y, s.center.z};
            GrMatrixTransformPoint(m, p, p);
            s.center = {p[0], p[1], p[2]};
            // The largest scale of the matrix is used so that the sphere still encloses the group
            // under uneven scaling.
            s.radius *= GrMatrixGetMaxScale(m);
        }
        c->transformedBound[i] = s;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t first = c->ranges[i], n = c->ranges[i + 1] - first;
        const GrMatrix& m = c->slots[first];
        // A single group that is merely moved keeps its complete bound with a new centre. In other
        // cases the bound is put together from the transformed spheres.
        if (n == 1 && !(m.flags & (GR_MATRIX_ROTATION | GR_MATRIX_SCALE))) {
            bounds[i] = c->combinedBound[first];
            bounds[i].m_center = {bounds[i].m_center.x + m.m[0][3], bounds[i].m_center.y + m.m[1][3],
                                  bounds[i].m_center.z + m.m[2][3]};
        } else {
            GrBoundFromSpheres(&bounds[i], n, &c->transformedBound[first]);
        }
    }
}

// The matrices are saved in part order, not slot order, so they can be restored after a rebuild
// has given the parts other slots.
void GrCombinerSavePartTransforms(const GrCombiner* c, std::vector<GrMatrix>* out) {
    out->clear();
    for (uint32_t slot : c->worldToCombined)
        out->push_back(c->slots[slot]);
}

void GrCombinerRestorePartTransforms(GrCombiner* c, const std::vector<GrMatrix>& saved) {
    // If the part counts differ, surplus saved matrices are ignored and surplus parts keep what
    // they hold.
    const size_t n = std::min(saved.size(), c->worldToCombined.size());
    for (size_t i = 0; i < n; ++i)
        c->slots[c->worldToCombined[i]] = saved[i];
    MarkDirty(c);
}

// The result points into the slots, one matrix for each group of the submodel, and holds until the
// next build. Blended groups are current only after an update.
const GrMatrix* GrCombinerGetSubmodelTransforms(const GrCombiner* c, uint32_t submodel, uint32_t* count) {
    ASSERTMSG(submodel + 1 < c->ranges.size(), "submodel < m_submodel.Count()");
    *count = c->ranges[submodel + 1] - c->ranges[submodel];
    return &c->slots[c->ranges[submodel]];
}

// This reads the slot as it is now: a part that shares a blended group's slot shows that group's
// mean once an update has run.
const GrMatrix& GrCombinerGetPartTransform(const GrCombiner* c, uint32_t index) {
    ASSERTMSG(index < c->worldToCombined.size(), "index < m_worldToCombined.Count()");
    return c->slots[c->worldToCombined[index]];
}

void GrCombinerResetPartTransform(GrCombiner* c, uint32_t index) {
    ASSERTMSG(index < c->worldToCombined.size(), "index < m_worldToCombined.Count()");
    c->slots[c->worldToCombined[index]] = kIdentity;
    MarkDirty(c);
}
