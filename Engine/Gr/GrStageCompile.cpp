// The stage compiler: layer partitions, stage generation and the sources of
// each stage.
#include "Engine/Gr/GrStageCompile.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int32_t STAGE_NO_ARRAY = 0x7FFFFFFF;

uint32_t LowestBit(uint32_t set) {
    return uint32_t(std::countr_zero(set));
}

// One partition's layers, by set, as bits of layer indices.
struct StageSets {
    uint32_t texture = 0;
    uint32_t constant = 0;
    uint32_t argument = 0;
    uint32_t nonCommutative = 0;
    uint32_t passBits = 0;  // wire frame and pass mark of the layers taken
};

// The partition from `first` and its sets.
StageSets StageCollect(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[],
                       const GrStagePartition& part) {
    StageSets sets;
    const bool load = GrTexOpIsLoad(texOp[part.first]);
    const uint32_t n = layerCount - part.first;
    const uint32_t refOp = texOp[part.first + (load && n > 1 ? 1 : 0)];
    for (uint32_t i = 0; i < part.count; ++i) {
        const uint32_t layer = part.first + i;
        const uint32_t bit = 1u << layer;
        const uint32_t argOp = GrTexOpArgument(texFlags[layer]);
        sets.passBits |= texFlags[layer] & (GR_TEXFLAG_WIREFRAME | GR_TEXFLAG_PASS_MARK);
        if (texFlags[layer] & GR_TEXFLAG_TEXTURE_IDENTITY) {
            // Its argument is its only contribution: one constant stage.
            sets.constant |= bit;
            continue;
        }
        sets.texture |= bit;
        if (argOp == GR_TEXOPS)
            continue;
        sets.argument |= bit;
        if ((load && n == 1) || argOp != refOp || !GrTexOpIsStageCommutative(argOp))
            sets.nonCommutative = bit;
    }
    return sets;
}

class StageWriter {
public:
    StageWriter(GrStage* out, uint32_t limit) : m_out(out), m_limit(limit) {}

    uint32_t Count() const { return m_count; }
    // Room for another stage besides the terminator.
    bool StageFits() const { return m_count + 2 <= m_limit; }

    void Add(uint32_t colorOp, uint32_t alphaOp, uint32_t flags, int32_t texLayer) {
        ASSERT(m_count < m_limit);
        if (m_out)
            m_out[m_count] = {0, colorOp, alphaOp, flags, texLayer, 0, -1, -1, -1};
        ++m_count;
    }

    void Terminate(uint32_t blend, uint32_t passBits) {
        ASSERT(m_count < m_limit);
        if (m_out)
            m_out[m_count] = {0, blend, GR_TEXOPS, passBits, -1, STAGE_NO_ARRAY, -1, -1, -1};
        ++m_count;
    }

private:
    GrStage* m_out;
    uint32_t m_limit;
    uint32_t m_count = 0;
};

// The compiler's walk over the layers, pass after pass.
class StageCompiler {
public:
    StageCompiler(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[])
        : m_layerCount(layerCount), m_op(texOp), m_flags(texFlags) {
        StartPartition(0, true);
    }

    bool Finished() const { return m_partitionEnd >= m_layerCount && !Left(); }
    bool Failed() const { return m_failed; }

    // Builds the next pass within limit records (into out when not null);
    // returns the records written.
    uint32_t BuildPass(uint32_t limit, GrStage* out) {
        StageWriter w(out, limit);
        uint32_t stage = 0;
        uint32_t reverseLoad = GR_TEXOP_LOAD;
        for (;;) {
            const uint32_t before = w.Count();
            if (!stage)
                FirstStage(w, &reverseLoad, limit);
            if (m_failed)
                return 0;
            stage = w.Count();
            if (w.StageFits() && ((m_sets.texture | m_sets.constant) & ~m_sets.nonCommutative)) {
                const uint32_t layer = LowestBit((m_sets.texture | m_sets.constant) & ~m_sets.nonCommutative);
                const bool texture = (m_sets.texture >> layer) & 1;
                if (!stage) {
                    w.Add(GR_TEXOP_LOAD, GrTexOpIsAlphaDependent(m_passOp) ? GR_TEXOP_LOAD : GR_TEXOP_KEEP,
                          Flags(layer), texture ? int32_t(layer) : -1);
                } else {
                    // After a reversed load only a load can follow at stage 1.
                    if (!GrTexOpIsLoad(m_op[layer]) && stage == 1 && reverseLoad != GR_TEXOP_LOAD) {
                        m_failed = true;
                        return 0;
                    }
                    const uint32_t colorOp = m_op[layer] == GR_TEXOP_LOAD ? reverseLoad : m_op[layer];
                    w.Add(colorOp, GR_TEXOP_KEEP, Flags(layer), texture ? int32_t(layer) : -1);
                }
                (texture ? m_sets.texture : m_sets.constant) &= ~(1u << layer);
                stage = w.Count();
            }
            if (w.StageFits() && !(m_sets.texture & ~m_sets.nonCommutative) && m_sets.argument &&
                !(reverseLoad != GR_TEXOP_LOAD && stage == 1)) {
                const uint32_t layer = LowestBit(m_sets.argument);
                const uint32_t argOp = GrTexOpArgument(m_flags[layer]);
                if (stage) {
                    w.Add(argOp, GR_TEXOP_KEEP, Flags(layer), -1);
                } else {
                    m_passOp = argOp;
                    w.Add(GR_TEXOP_LOAD, GrTexOpIsAlphaDependent(m_passOp) ? GR_TEXOP_LOAD : GR_TEXOP_KEEP,
                          Flags(layer), -1);
                }
                const uint32_t bit = 1u << layer;
                m_sets.constant &= ~bit;
                m_sets.argument &= ~bit;
                m_sets.nonCommutative &= ~bit;
                stage = w.Count();
            }
            // A round that emits nothing cannot make the pass grow.
            if (w.Count() == before || !GoesOn(w))
                break;
            if (!Left()) {
                // The next partition's layers continue this pass, unless it
                // has a layer that must be loaded first, which only the
                // first stage of a pass can do.
                const GrStagePartition next = GrStagePartitionLayers(m_layerCount, m_op, m_flags, m_partitionEnd);
                if (StageCollect(m_layerCount, m_op, m_flags, next).nonCommutative)
                    break;
                m_passBits |= m_sets.passBits;
                StartPartition(m_partitionEnd, false);
            }
        }
        w.Terminate(m_passOp, m_sets.passBits | m_passBits);
        // The next pass: the rest of this partition blends with the
        // partition's reference operation (that of its last layer); a new
        // partition with its first layer's.
        m_passBits = 0;
        if (Left())
            m_passOp = m_op[m_partitionEnd - 1];
        else if (m_partitionEnd < m_layerCount)
            StartPartition(m_partitionEnd, true);
        return w.Count();
    }

private:
    // Layers of the partition not yet drawn: an identity layer is drawn by
    // its constant stage.
    uint32_t Left() const { return m_sets.texture | m_sets.argument | m_sets.constant; }

    uint32_t Flags(uint32_t layer) const { return m_flags[layer] | m_sets.passBits | m_passBits; }

    void StartPartition(uint32_t first, bool startsPass) {
        const GrStagePartition part = GrStagePartitionLayers(m_layerCount, m_op, m_flags, first);
        m_sets = StageCollect(m_layerCount, m_op, m_flags, part);
        m_partitionFirst = part.first;
        m_partitionEnd = part.first + part.count;
        m_brokenOff = part.brokenOff;
        if (startsPass)
            m_passOp = m_op[first];
    }

    void FirstStage(StageWriter& w, uint32_t* reverseLoad, uint32_t limit) {
        uint32_t chosen = m_sets.nonCommutative;
        if (!chosen)
            chosen = m_sets.texture & m_sets.argument ? 1u << LowestBit(m_sets.texture & m_sets.argument) : 0;
        if (!chosen)
            return;
        const uint32_t layer = LowestBit(chosen);
        uint32_t reverse = GR_TEXOP_LOAD;
        // The load goes beneath the chosen layer only while it is still to
        // be drawn: in a pass that carries on the rest of a partition it
        // was drawn by an earlier pass.
        const bool loadPending = ((m_sets.texture | m_sets.constant) >> m_partitionFirst) & 1;
        if (layer != m_partitionFirst && GrTexOpIsLoad(m_op[m_partitionFirst]) && loadPending) {
            reverse = GrTexOpReverse(m_op[layer]);
            // A layer loaded first must have a reverse to put the load
            // beneath it.
            if (reverse == GR_TEXOPS) {
                m_failed = true;
                return;
            }
            // An effect operation needs a second stage to apply it.
            if (reverse >= GR_TEXOP_FIRST_EFFECT && limit < 3)
                return;
        }
        *reverseLoad = reverse;
        const uint32_t argOp = GrTexOpArgument(m_flags[layer]);
        const bool alpha = GrTexOpIsAlphaDependent(reverse) || GrTexOpIsAlphaDependent(m_passOp);
        w.Add(argOp, alpha ? argOp : uint32_t(GR_TEXOP_KEEP), Flags(layer), int32_t(layer));
        const uint32_t bit = 1u << layer;
        m_sets.texture &= ~bit;
        m_sets.constant &= ~bit;
        m_sets.argument &= ~bit;
        m_sets.nonCommutative &= ~bit;
    }

    bool GoesOn(const StageWriter& w) const {
        const uint32_t left = Left();
        if (!w.StageFits())
            return false;
        if (m_sets.nonCommutative && !(left & ~m_sets.nonCommutative))
            return false;
        const bool load = GrTexOpIsLoad(m_passOp);
        if (!load && (!GrTexOpIsFrameAssociative(m_passOp) || !left))
            return false;
        if (m_partitionEnd >= m_layerCount && !left)
            return false;
        if (m_brokenOff && !left)
            return false;
        return !((m_sets.passBits | m_passBits) & GR_TEXFLAG_WIREFRAME);
    }

    uint32_t m_layerCount;
    const uint32_t* m_op;
    const uint32_t* m_flags;
    StageSets m_sets;
    uint32_t m_partitionFirst = 0;
    uint32_t m_partitionEnd = 0;
    bool m_brokenOff = false;
    uint32_t m_passOp = GR_TEXOP_LOAD;
    uint32_t m_passBits = 0;  // pass bits of earlier partitions of this pass
    bool m_failed = false;    // the layers cannot be drawn in stages
};

}  // namespace

GrStagePartition GrStagePartitionLayers(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[],
                                        uint32_t first) {
    ASSERT(first < layerCount);
    const uint32_t n = layerCount - first;
    const bool load = GrTexOpIsLoad(texOp[first]);
    const uint32_t reference = load && n > 1 ? 1 : 0;
    const uint32_t refOp = texOp[first + reference];
    bool haveNonCommutative = false;
    GrStagePartition part = {first, 0, false};
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t layer = first + i;
        if (i > 0 && (texFlags[layer] & GR_TEXFLAG_WIREFRAME)) {
            part.brokenOff = true;
            break;
        }
        const uint32_t argOp = GrTexOpArgument(texFlags[layer]);
        bool nonCommutative = false;
        if (argOp != GR_TEXOPS) {
            nonCommutative = (load && n == 1) || argOp != refOp || !GrTexOpIsStageCommutative(argOp);
            if (nonCommutative && (haveNonCommutative || (i > 0 && GrTexOpReverse(texOp[layer]) == GR_TEXOPS)))
                break;
        }
        if (i > reference && (texOp[layer] != refOp || !GrTexOpIsStageCommutative(refOp) ||
                              (!load && !GrTexOpIsFrameAssociative(refOp))))
            break;
        if (nonCommutative && !(texFlags[layer] & GR_TEXFLAG_TEXTURE_IDENTITY))
            haveNonCommutative = true;
        part.count = i + 1;
    }
    return part;
}

bool GrStageCheckLoadOp(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[], uint32_t pass,
                        uint32_t stageCount[], GrStage stages[], bool* done) {
    ASSERTMSG(layerCount, "layerCount");
    ASSERT(layerCount <= GR_STAGE_MAX_LAYERS);
    for (uint32_t i = 0; i < layerCount; ++i)
        ASSERT(texOp[i] < GR_TEXOPS);
    StageCompiler compiler(layerCount, texOp, texFlags);
    for (uint32_t p = 0; p <= pass; ++p) {
        ASSERT(!compiler.Finished());
        const uint32_t written = compiler.BuildPass(stageCount[p], p == pass ? stages : nullptr);
        if (compiler.Failed()) {
            stageCount[pass] = 0;
            *done = true;
            return false;
        }
        ASSERTMSG(written <= stageCount[p], "state.currentStage <= stageCount[state.currentPass]");
        ASSERTMSG(p == pass || written == stageCount[p],
                  "(state.currentPass == state.pass) || (state.currentStage == stageCount[state.currentPass])");
        if (p == pass)
            stageCount[p] = written;
    }
    *done = compiler.Finished();
    return true;
}

void GrStagePostProcess(uint32_t recordCount, GrStage records[], const int32_t texArray[],
                        const int32_t texTransform[]) {
    for (uint32_t i = 0; i < recordCount; ++i) {
        GrStage& r = records[i];
        const bool terminator = r.alphaOp == GR_TEXOPS;
        if (!terminator) {
            const bool first = i == 0;
            const uint32_t f = r.texFlags;
            r.program = r.vertexProgram = -1;
            r.args = 0;
            if (r.texLayer < 0) {
                if (f & GR_TEXFLAG_ARG_COLOR_VERTEX)
                    r.args |= 0x10;
                else if (f & GR_TEXFLAG_ARG_COLOR_CONSTANT)
                    r.args |= 0x4;
                else
                    r.colorOp = GR_TEXOP_KEEP;
            } else {
                r.args |= 0x1;
                if (first) {
                    if (f & GR_TEXFLAG_ARG_COLOR_VERTEX)
                        r.args |= 0x400;
                    else if (f & (GR_TEXFLAG_ARG_COLOR_CONSTANT | GR_TEXFLAG_DXTL))
                        r.args |= 0x100;
                    else
                        r.colorOp = GR_TEXOP_LOAD;
                }
            }
            if (r.alphaOp != GR_TEXOP_KEEP) {
                if (r.texLayer < 0) {
                    if (f & GR_TEXFLAG_ARG_ALPHA_VERTEX)
                        r.args |= 0x20;
                    else if (f & GR_TEXFLAG_ARG_ALPHA_CONSTANT)
                        r.args |= 0x8;
                    else
                        r.alphaOp = GR_TEXOP_KEEP;
                } else {
                    r.args |= 0x2;
                    if (first) {
                        if (f & GR_TEXFLAG_ARG_ALPHA_VERTEX)
                            r.args |= 0x800;
                        else if (f & GR_TEXFLAG_ARG_ALPHA_CONSTANT)
                            r.args |= 0x200;
                        else
                            r.alphaOp = GR_TEXOP_LOAD;
                    }
                }
            }
        }
        if (r.texLayer < 0) {
            r.texArray = STAGE_NO_ARRAY;
            r.texTransform = -1;
        } else {
            r.texArray = texArray[r.texLayer];
            r.texTransform = texTransform[r.texLayer];
        }
    }
}

bool GrStagePassesMixBlends(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[],
                            bool* drawable) {
    if (drawable)
        *drawable = true;
    uint32_t blend = GR_TEXOPS;
    bool done = false, mixed = false;
    uint32_t capacity[GR_STAGE_MAX_LAYERS];
    for (uint32_t pass = 0; pass < GR_STAGE_MAX_LAYERS && !done; ++pass) {
        // The passes before this one are replayed with the records they
        // wrote (their capacity now holds that count); only this pass gets
        // the full budget.
        capacity[pass] = 8;
        GrStage records[8];
        if (!GrStageCheckLoadOp(layerCount, texOp, texFlags, pass, capacity, records, &done)) {
            if (drawable)
                *drawable = false;
            break;
        }
        const uint32_t op = records[capacity[pass] - 1].colorOp;
        mixed |= (op != GR_TEXOP_ADD && op != GR_TEXOP_MODULATE) || (blend != GR_TEXOPS && op != blend);
        blend = op;
    }
    return mixed;
}
