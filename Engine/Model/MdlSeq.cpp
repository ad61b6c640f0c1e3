// Sequences: choosing them, advancing their playback time (with loops,
// holds and frozen playbacks), the 0.2 s cross-fade when one replaces
// another, callers' blends, the seam blend of loops, overlays on subsets of
// the bones, fallbacks for missing ids and the sequence queries (see
// MdlInst.h).
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// Keeps playback times as whole ticks, 100000 to the second, on a time line where each sequence
// has its own start and end. Starting a sequence replaces the primary playback and may keep the
// old one as the secondary, to fade out. MdlAdvanceSequences then moves primary, secondary and
// overlays by one step and returns the secondary's weight. MODEL_FLAG_BLENDING is set by a
// caller's blend; a non-zero blendTime without it is a cross-fade. Lookups by id need the
// sequences sorted by id.
constexpr int32_t kFadeTicks = 20000;  // 0.2 s
constexpr int32_t kSeamTicks = 10000;  // 0.1 s each side of a loop's seam

// Maps a missing sequence id to its replacement; null while no table is set.
std::unique_ptr<std::unordered_map<uint32_t, uint32_t>> s_fallback;

int32_t Ticks(float seconds) {
    const double t = std::trunc(double(seconds) * 100000.0);
    // Written as a negated test so that NaN also gives 0. The range is checked on the double
    // because casting a value that does not fit is undefined.
    if (!(t > -2147483648.0))
        return 0;
    return t < 2147483647.0 ? int32_t(t) : INT32_MAX;
}

// First index of the id in the sorted sequences, or -1.
int32_t FindFirst(const ModelSkeleton* s, uint32_t id) {
    const auto& seqs = s->m_sequences;
    // Of several sequences with one id, lower_bound lands on the first, from which
    // ModelGetSequenceRange counts on.
    auto it = std::lower_bound(seqs.begin(), seqs.end(), id,
                               [](const ModelSequence& q, uint32_t v) { return q.id < v; });
    return it != seqs.end() && it->id == id ? int32_t(it - seqs.begin()) : -1;
}

// The weight climbs to 1 over rampIn, stays there, and falls to 0 over the last rampOut ticks.
// With a blend time of 40000 and ramps of 10000, elapsed 5000 gives 0.5, 20000 gives 1 and 35000
// gives 0.5. For elapsed times from 0 up, a ramp of 0 is skipped, so it never becomes a divisor.
float Envelope(const ModelInstance* m) {
    const int32_t e = m->blendElapsed;
    if (e < m->rampIn)
        return 1 - float(m->rampIn - e) / float(m->rampIn);
    if (e > m->blendTime - m->rampOut && m->rampOut)
        return 1 - float(e - (m->blendTime - m->rampOut)) / float(m->rampOut);
    return 1;
}

// Sound events take times relative to the sequence's start, spawn events
// absolute ones.
void Fire(ModelInstance* m, const MdlPlayback& play, const ModelSequence& q, int32_t from, int32_t to) {
    // For a sequence starting at 100000, a step from 110000 to 115000 reaches the sound events as
    // 10000 to 15000. The subtraction is done in 64 bits so that it cannot overflow.
    MdlFireSoundEvents(m, play.seq, int32_t(int64_t(from) - q.start), int32_t(int64_t(to) - q.start));
    MdlFireSpawnEvents(m, play, from, to);
}

// Advances a playback by dt; whether its time moved. Only the primary fires
// the events on its time line: the secondary is a copy of an earlier
// primary fading out (its events have fired), and an overlay has one record
// per bone, which would fire each event once per bone.
bool AdvancePlayback(ModelInstance* m, MdlPlayback* play, int32_t dt, bool events) {
    // False also covers a playback whose sequence can't be found; MdlAdvanceSequences takes false
    // from an overlay as its end and removes it.
    const ModelSequence* q = MdlPlaybackSequence(m, *play);
    if (!q)
        return false;
    // A frozen playback counts as moving although its time stands still, which keeps a frozen
    // overlay from being removed. A sequence of no length is the exception.
    if (play->flags & MDL_PLAY_FROZEN)
        return q->start != q->end;
    const int32_t old = play->time;
    // Added in 64 bits and clamped, so a long step near the int32 limits can't wrap round.
    const int64_t wide = int64_t(old) + dt;
    const int32_t now = int32_t(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
    play->time = now;
    // The end is excluded here, so a step that lands exactly on it is handled by the hold and loop
    // code below.
    if (q->start <= now && now < q->end) {
        if (events && now > old)
            Fire(m, *play, *q, old, now);
        return true;
    }
    if (q->start == q->end)
        return false;
    if (play->flags & MDL_PLAY_HOLD) {
        play->time = q->end;
        // The step that reaches the end fires the remaining events and returns true. Later steps
        // return false, so those events don't fire again and a held overlay is removed.
        if (old >= q->end)
            return false;
        if (events)
            Fire(m, *play, *q, old, q->end);
        return true;
    }
    // Only the part from start + loop to the end repeats; anything before it is a lead-in.
    const int64_t loopStart = int64_t(q->start) + q->loop;
    const int64_t length = int64_t(q->end) - loopStart;
    if (length <= 0) {
        // A loop offset at or past the end leaves nothing to loop over: hold.
        play->time = q->end;
        return old != q->end;
    }
    // For a loop from 0 to 100000, 90000 + 250000 = 340000 wraps to 40000, and 10000 - 30000 =
    // -20000 counts back from the end to 80000. Exactly 100000 matches neither branch and stays at
    // the end.
    int64_t t = now;
    if (now > q->end)
        t = loopStart + ((int64_t(now) - loopStart) % length + length) % length;
    else if (now < loopStart)
        t = q->end - ((int64_t(q->end) - now) % length);
    play->time = int32_t(t);
    if (events && dt > 0) {
        Fire(m, *play, *q, old, q->end);
        Fire(m, *play, *q, int32_t(loopStart), play->time);
    }
    return true;
}

void CopyPrimaryToSecondary(ModelInstance* m) {
    m->secondary = m->primary;
}

}  // namespace

// Tries the id itself, then its fallback, then settles for index 0, so -1 means that the skeleton
// has no sequences.
int32_t MdlFindSequence(const ModelSkeleton* s, uint32_t id) {
    if (s->m_sequences.empty())
        return -1;
    int32_t index = FindFirst(s, id);
    if (index >= 0)
        return index;
    if (s_fallback) {
        auto it = s_fallback->find(id);
        // A replacement of 0xffffffff counts as none. The replacement is looked up in the skeleton
        // only, so fallbacks do not chain.
        if (it != s_fallback->end() && it->second != 0xffffffffu && (index = FindFirst(s, it->second)) >= 0)
            return index;
    }
    return 0;
}

// Makes seq the primary. The old primary becomes the secondary only if the present secondary
// weighs less than half; otherwise that one stays, since dropping it would make the pose jump. An
// index out of range, such as the -1 of MdlFindSequence, is ignored.
void MdlStartPlayback(ModelInstance* m, int32_t seq, uint32_t flags) {
    if (seq < 0 || size_t(seq) >= m->m_skel->m_sequences.size())
        return;
    const ModelSequence& q = m->m_skel->m_sequences[size_t(seq)];
    // Asking again for the sequence already playing changes its flags alone: its time and a
    // running fade go on, and followers are not told.
    if ((flags & MDL_PLAY_KEEP_TIME) && seq == m->primary.seq) {
        m->primary.flags = flags;
        m->flags |= MODEL_FLAG_DIRTY;
        return;
    }
    // Drops a running fade or a caller's blend at once, so the new sequence shows at full weight.
    if (flags & MDL_PLAY_NO_FADE) {
        m->blendTime = 0;
        m->blendRatio = 0;
        m->blendElapsed = 0;
        m->flags &= ~MODEL_FLAG_BLENDING;
    } else if (m->flags & MODEL_FLAG_BLENDING) {
        const float w = m->blendRatio * Envelope(m);
        if (w < 0.5f) {
            CopyPrimaryToSecondary(m);
            m->blendRatio = 1 - w;
            m->blendTime = int32_t(std::trunc(double(w) * 0.2 * 100000.0));
            m->rampIn = 0;
            m->rampOut = m->blendTime;
        }
    } else {
        // With no fade running this is 0 and a new fade begins. In a fade of 20000 ticks, elapsed
        // 5000 weighs 0.75 and the fade carries on, while 15000 weighs 0.25 and a new one starts
        // from the present primary.
        const float w = m->blendElapsed < m->blendTime ? m->blendRatio * Envelope(m) : 0.0f;
        if (w < 0.5f) {
            CopyPrimaryToSecondary(m);
            m->blendTime = kFadeTicks;
            m->rampIn = 0;
            m->rampOut = kFadeTicks;
            m->blendRatio = 1.0f;
            m->blendElapsed = 0;
        }
    }
    // Assigned after the branches above, which still need the old primary for their copy.
    m->primary = {flags, (flags & MDL_PLAY_FROM_END) ? q.end : q.start, seq};
    m->flags |= MODEL_FLAG_DIRTY;
    MdlTellFollowers(m, q.id);
}

// dt is in ticks. The result is the share of the secondary in the pose, 0 when the primary stands
// alone.
float MdlAdvanceSequences(ModelInstance* m, int32_t dt) {
    if (AdvancePlayback(m, &m->primary, dt, true))
        m->flags |= MODEL_FLAG_DIRTY;
    float w = 0;
    if (m->flags & MODEL_FLAG_BLENDING) {
        m->blendElapsed += dt;
        if (m->blendElapsed > 0 && m->blendElapsed < m->blendTime) {
            w = Envelope(m) * m->blendRatio;
            if (AdvancePlayback(m, &m->secondary, dt, false))
                m->flags |= MODEL_FLAG_DIRTY;
        } else {
            // The primary kept playing underneath, so when a caller's blend ends the model is back
            // on it alone.
            m->flags &= ~MODEL_FLAG_BLENDING;
            m->blendElapsed = 0;
            m->blendTime = 0;
        }
    } else if (m->blendTime) {
        m->blendElapsed += dt;
        if (m->blendElapsed > 0 && m->blendElapsed < m->blendTime) {
            w = Envelope(m) * m->blendRatio;
            if (AdvancePlayback(m, &m->secondary, dt, false))
                m->flags |= MODEL_FLAG_DIRTY;
        } else {
            m->blendTime = 0;
            m->blendElapsed = 0;
        }
    } else if (const ModelSequence* q = MdlPlaybackSequence(m, m->primary)) {
        // The seam blend is for playbacks that loop back to their very start. The length must
        // exceed 20000 ticks, or the 10000-tick windows at the two ends would meet.
        const bool loops = !(m->primary.flags & (MDL_PLAY_NO_FADE | MDL_PLAY_HOLD));
        if (loops && q->loop == 0 && int64_t(q->end) - q->start > 2 * kSeamTicks) {
            const int64_t intoLoop = int64_t(m->primary.time) - q->start;
            const int64_t toEnd = int64_t(q->end) - m->primary.time;
            // For a sequence from 100000 to 150000, time 100000 mixes in the last frame at 0.5,
            // 105000 at 0.25, and from 110000 on there is none. Before the end, 145000 mixes in
            // the first frame at 0.25. Both sides approach an even mix of the two frames, so the
            // wrap shows no jump.
            if (intoLoop >= 0 && intoLoop < kSeamTicks) {
                CopyPrimaryToSecondary(m);
                m->secondary.time = q->end;
                w = 0.5f - float(intoLoop) / float(2 * kSeamTicks);
                m->blendRatio = 0;
            } else if (toEnd >= 0 && toEnd < kSeamTicks) {
                CopyPrimaryToSecondary(m);
                m->secondary.time = q->start;
                w = 0.5f - float(toEnd) / float(2 * kSeamTicks);
                m->blendRatio = 0;
            }
        }
    }
    // The index moves on only past a kept overlay, because erasing shifts the next one into its
    // place.
    for (size_t i = 0; i < m->overlays.size();) {
        if (AdvancePlayback(m, &m->overlays[i].play, dt, false))
            ++i;
        else
            m->overlays.erase(m->overlays.begin() + ptrdiff_t(i));
    }
    return w;
}

void ModelPlaySequence(HModel model, uint32_t seqIndex, uint32_t flags) {
    ModelInstance* m = MdlLookup(model);
    if (m->m_skel->m_sequences.empty())
        return;
    // MdlStartPlayback would ignore a bad index without a word; here it is reported as the
    // caller's error.
    ASSERTMSG(seqIndex < m->m_skel->m_sequences.size(), "seqIndex < m_skel->m_seqCount");
    MdlStartPlayback(m, int32_t(seqIndex), flags);
}

void ModelPlaySequenceById(HModel model, uint32_t id, uint32_t flags) {
    ModelInstance* m = MdlLookup(model);
    if (m->m_skel->m_sequences.empty())
        return;
    MdlStartPlayback(m, MdlFindSequence(m->m_skel, id), flags);
}

// Blends a sequence over the primary, which goes on playing. With a blend time of 0.4 s, ramps of
// 0.1 s and a ratio of 0.5, the weight is 0.25 at 5000 ticks, 0.5 at 20000 and 0.25 at 35000.
void ModelPlaySequenceBlend(HModel model, uint32_t seqIndex, float startOffset, float blendTime, float rampIn,
                            float rampOut, float ratio) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(ratio > 0 && ratio <= 1.0f, "blendRatio > 0 && blendRatio <= 1.0f");
    const int32_t offset = Ticks(startOffset), time = Ticks(blendTime), in = Ticks(rampIn), out = Ticks(rampOut);
    if (m->m_skel->m_sequences.empty())
        return;
    ASSERTMSG(int64_t(in) + out <= time, "rampInTime+rampOutTime<=blendTime");
    // A caller's blend in progress wins over a later request, but a plain cross-fade does not set
    // this flag and is replaced.
    if (m->flags & MODEL_FLAG_BLENDING)
        return;
    ASSERTMSG(seqIndex < m->m_skel->m_sequences.size(), "seqIndex < m_skel->m_seqCount");
    const ModelSequence& q = m->m_skel->m_sequences[seqIndex];
    m->blendTime = time;
    m->rampIn = in;
    m->rampOut = out;
    m->blendRatio = ratio;
    m->blendElapsed = 0;
    m->flags |= MODEL_FLAG_BLENDING | MODEL_FLAG_DIRTY;
    // An offset past the end is held to the end: 0.1 s into a sequence starting at 100000 gives
    // 110000.
    m->secondary = {0, int32_t(std::min<int64_t>(int64_t(q.start) + offset, q.end)), int32_t(seqIndex)};
    MdlTellFollowers(m, q.id);
}

void ModelPlayOverlay(HModel model, uint32_t id, float weight, uint32_t flags) {
    ModelInstance* m = MdlLookup(model);
    const ModelSkeleton* s = m->m_skel;
    if (s->m_sequences.empty())
        return;
    weight = std::clamp(weight, 0.0f, 1.0f);
    // Looks for the exact id, with no fallback, so an unknown overlay is logged instead of another
    // being played.
    const int32_t seq = FindFirst(s, id);
    const std::u16string name = MdlPrintableName(s->m_name);
    if (seq < 0) {
        LogWrite(LOG_DEBUG, u"model %s has no deformers for sequence 0x%x", name.c_str(), id);
        return;
    }
    const ModelSequence& q = s->m_sequences[size_t(seq)];
    // An overlay already running is updated in its records, one per bone, instead of being added
    // twice.
    bool found = false;
    for (MdlOverlay& o : m->overlays)
        if (o.play.seq == seq) {
            o.play.flags = flags;
            if (!(flags & MDL_PLAY_KEEP_TIME))
                o.play.time = q.start;
            found = true;
        }
    if (found) {
        m->flags |= MODEL_FLAG_DIRTY;
        return;
    }
    const ModelSkeleton* from = MdlPlaybackSkeleton(m, {flags, q.start, seq});
    // Without a skeleton the loop runs over an empty list and ends at the log line below.
    for (const uint8_t* set : from ? from->m_transformSets : std::vector<const uint8_t*>()) {
        if (ByteGetLe32(set + 4) != id || ByteGetLe32(set + 8) != 0)
            continue;
        const uint32_t n = ByteGetLe32(set + 12);
        const size_t bones = s->m_anim ? s->m_anim->bones.size() : 0;
        for (uint32_t k = 0; k < n; ++k) {
            // Bone numbers in the set count from 1, while overlays count from 0. A 0 or a number
            // past the skeleton's bones is skipped, and without animation data no bone passes.
            const uint32_t bone = ByteGetLe32(set + MODEL_TRANSFORM_SET_HEADER_BYTES + 4 * k);
            if (bone >= 1 && bone <= bones)
                m->overlays.push_back({{flags, q.start, seq}, bone - 1, weight});
        }
        // Keeps the list ordered by bone; the stable sort leaves overlays of the same bone in the
        // order they were started.
        std::stable_sort(m->overlays.begin(), m->overlays.end(),
                         [](const MdlOverlay& a, const MdlOverlay& b) { return a.bone < b.bone; });
        m->flags |= MODEL_FLAG_DIRTY;
        return;
    }
    LogWrite(LOG_DEBUG, u"model %s has no deformers for sequence 0x%x:%d", name.c_str(), id, 0);
}

void ModelSetOverlayPosition(HModel model, uint32_t id, float fraction) {
    ModelInstance* m = MdlLookup(model);
    if (m->m_skel->m_sequences.empty())
        return;
    const int32_t seq = FindFirst(m->m_skel, id);
    if (seq < 0)
        return;
    const ModelSequence& q = m->m_skel->m_sequences[size_t(seq)];
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // A fraction of 0.5 in a sequence from 100000 to 150000 sets 125000 on each bone's record,
    // which keeps them in step.
    for (MdlOverlay& o : m->overlays)
        if (o.play.seq == seq)
            o.play.time = int32_t(q.start + int64_t(double(fraction) * (int64_t(q.end) - q.start)));
    m->flags |= MODEL_FLAG_DIRTY;
}

void ModelStopOverlay(HModel model, uint32_t id) {
    ModelInstance* m = MdlLookup(model);
    if (m->m_skel->m_sequences.empty())
        return;
    const int32_t seq = FindFirst(m->m_skel, id);
    // An unknown id gives -1, which matches no overlay started by ModelPlayOverlay.
    std::erase_if(m->overlays, [seq](const MdlOverlay& o) { return o.play.seq == seq; });
    m->flags |= MODEL_FLAG_DIRTY;
}

void ModelGetSequenceRange(HModel model, uint32_t id, uint32_t* seqCount, uint32_t* seqStartIndex) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(seqCount, "seqCount");
    ASSERTMSG(seqStartIndex, "seqStartIndex");
    const int32_t first = FindFirst(m->m_skel, id);
    *seqCount = 0;
    *seqStartIndex = 0;
    if (first < 0)
        return;
    *seqStartIndex = uint32_t(first);
    // Equal ids lie next to each other in the sorted list, so the count can stop at the first
    // different one.
    for (size_t i = size_t(first); i < m->m_skel->m_sequences.size() && m->m_skel->m_sequences[i].id == id; ++i)
        ++*seqCount;
}

void ModelGetSequenceInfo(HModel model, uint32_t seqIndex, ModelSequenceInfo* data) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(data, "data");
    const auto& seqs = m->m_skel->m_sequences;
    *data = {};
    if (seqs.empty())
        return;
    // A bad index is logged and answered with sequence 0; a model with no sequences leaves the
    // result zeroed.
    if (seqIndex >= seqs.size()) {
        const std::u16string name = MdlPrintableName(m->m_skel->m_name);
        LogWrite(LOG_ERROR, u"Attempt to query invalid sequence %d on model %s", int(seqIndex), name.c_str());
        seqIndex = 0;
    }
    const ModelSequence& q = seqs[seqIndex];
    *data = {q.id, float(int64_t(q.end) - q.start) * 0.00001f, q.value};
}

const ModelSequenceMark* ModelGetSequenceMarks(HModel model, uint32_t seqIndex, uint32_t* count) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(count, "count");
    const auto& seqs = m->m_skel->m_sequences;
    *count = 0;
    if (seqIndex >= seqs.size() || !seqs[seqIndex].markCount)
        return nullptr;
    static_assert(sizeof(ModelSequenceMark) == sizeof(ModelMark));
    *count = seqs[seqIndex].markCount;
    // Points into the skeleton's own marks, so the caller must not free it or keep it longer than
    // the skeleton. The cast needs both mark types to have the same layout, of which the assert
    // above checks the size.
    return reinterpret_cast<const ModelSequenceMark*>(&m->m_skel->m_marks[seqs[seqIndex].firstMark]);
}

void ModelGetSequenceIds(HModel model, std::vector<uint32_t>* sequenceArray) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(sequenceArray, "sequenceArray");
    // Appends in index order without clearing what the array already holds.
    for (const ModelSequence& q : m->m_skel->m_sequences)
        sequenceArray->push_back(q.id);
}

int32_t ModelGetPrimarySequence(HModel model) {
    return MdlLookup(model)->primary.seq;
}

int32_t ModelGetPrimaryTime(HModel model) {
    return MdlLookup(model)->primary.time;
}

int32_t ModelGetBlendTime(HModel model) {
    return MdlLookup(model)->blendTime;
}

int32_t ModelGetBlendElapsed(HModel model) {
    return MdlLookup(model)->blendElapsed;
}

void ModelSetSequenceFallbacks(uint32_t count, const uint32_t pairs[][2]) {
    // A table must be cleared before another can be set. If an id appears twice in the pairs,
    // emplace keeps the first.
    ASSERTMSG(!s_fallback, "!s_fallback");
    s_fallback = std::make_unique<std::unordered_map<uint32_t, uint32_t>>();
    for (uint32_t i = 0; i < count; ++i)
        s_fallback->emplace(pairs[i][0], pairs[i][1]);
}

void ModelClearSequenceFallbacks() {
    s_fallback.reset();
}
