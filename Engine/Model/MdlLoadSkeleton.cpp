// Loading an expanded skeleton chunk into a ModelSkeleton: the sections
// found by the walk, then every cross-reference checked (marks of
// sequences, sequences and sound paths of sound events, spawn files).
#include "Engine/Model/MdlData.h"

#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>

// Turns the bytes of a skeleton chunk into a ready ModelSkeleton, or returns an error code at the
// first check that fails. The bytes are copied into m_data, MdlSkeletonWalk splits that copy into
// sections, and the parse then stores the section pointers or decodes records into vectors.
// Indices are checked against the section counts and the path lists already in the skeleton, and
// the flags and impostor distance are derived last. Reset puts every field back to its default
// except kind, name, instance count, expiry and idle state.
void ModelSkeleton::Reset() {
    const uint32_t kind = m_kind, count = m_instanceCount, expiry = m_expiry;
    const bool idle = m_idle;
    const std::u16string name = m_name;
    *this = ModelSkeleton();
    m_kind = kind;
    m_name = name;
    m_instanceCount = count;
    m_expiry = expiry;
    m_idle = idle;
}

// Marks, sequences and sound events are appended, so these vectors must be empty on entry.
// m_soundPaths, m_spawnFiles and m_animFiles must already be filled, since the index checks use
// their sizes. An error return leaves the fields stored so far in place.
uint32_t ModelSkeletonParse(ModelSkeleton* s, const uint8_t* data, uint32_t bytes) {
    // The length test has to come first, because the format word takes four bytes to read.
    if (bytes < 4 || ByteGetLe32(data) != MODEL_FORMAT)
        return MDL_ERR_FORMAT;
    // The walk runs on this copy and not on the caller's buffer, because pointers such as
    // m_actionPoints stay in the skeleton after the call. Changing the size of m_data later would
    // leave them dangling.
    s->m_data.assign(data, data + bytes);
    MdlSkelSections w;
    if (const uint32_t error = MdlSkeletonWalk(s->m_data.data(), uint32_t(s->m_data.size()), false, &w))
        return error;
    const uint8_t* h = w.header;
    const uint32_t flags = ByteGetLe32(h + 8);
    s->m_modelSignature = ByteGetLe32(h + 12);
    s->m_visSignature = ByteGetLe32(h + 16);
    s->m_classFlags = ByteGetLe32(h + 28);
    // Each record names the axis slot it fills, so records may come in any order and a repeated
    // axis overwrites the earlier one. An axis without a record keeps its previous values.
    for (uint32_t c = 0; c < w.cylinderCount; ++c) {
        const uint8_t* r = w.cylinders + MODEL_CYLINDER_BYTES * c;
        const uint32_t axis = ByteGetLe32(r);
        if (axis > 2)
            return MDL_ERR_CYLINDERS;
        for (int k = 0; k < 3; ++k)
            s->m_cylinders[axis][k] = MdlF32(r + 4 + 4 * k);
    }
    s->m_actionPointCount = w.actionPointCount;
    s->m_actionPoints = w.actionPoints;
    // The word at offset 16 of an action point is a transform index and must lie below the
    // transform count.
    for (uint32_t a = 0; a < w.actionPointCount; ++a)
        if (ByteGetLe32(w.actionPoints + MODEL_ACTION_POINT_BYTES * a + 16) >= w.transformCount)
            return MDL_ERR_ACTION_POINTS;
    s->m_geoAnimCount = w.transformCount;
    s->m_stackDepth = ByteGetLe32(h + 48);
    if (s->m_stackDepth > 255)
        return MDL_ERR_TRANSFORMS;
    s->m_transformIndex = w.transformIndex;
    s->m_keyBlocks = w.keyBlocks;
    s->m_visTracks = w.visTracks;
    // Stored times are whole units of 0.00001, so 250000 becomes 2.5.
    for (uint32_t m = 0; m < w.markCount; ++m)
        s->m_marks.push_back({w.markValues[m], float(ByteGetLe32(w.markTimes + 4 * m)) * 0.00001f});
    for (uint32_t q = 0; q < w.sequenceCount; ++q) {
        const uint8_t* r = w.sequences + MODEL_SEQUENCE_BYTES * q;
        // Bytes 13 and 14 are a half-open range of marks, kept as a count and a first index: 2 and
        // 5 give three marks from mark 2. Equal bounds are a valid empty range.
        const uint32_t first = r[13], end = r[14];
        if (first > end || end > w.markCount)
            return MDL_ERR_SEQUENCES;
        s->m_sequences.push_back({ByteGetLe32(r + 1), r[0], int32_t(ByteGetLe32(r + 5)), int32_t(ByteGetLe32(r + 9)),
                                  MdlF32(r + 19), int32_t(ByteGetLe32(r + 15)), end - first, first});
    }
    s->m_transformSetCount = uint32_t(w.transformSets.size());
    for (uint32_t e = 0; e < w.soundCount; ++e) {
        const uint8_t* r = w.soundRecords + MODEL_SOUND_EVENT_BYTES * e;
        ModelSoundEvent event{ByteGetLe32(w.soundIndices + 4 * e), int32_t(ByteGetLe32(r)), ByteGetLe32(r + 4),
                              MdlF32(r + 8), {int16_t(ByteGetLe16(r + 12)), int16_t(ByteGetLe16(r + 14)),
                                              int16_t(ByteGetLe16(r + 16))}};
        // An event may carry the no-sequence marker in place of an index, but its sound path must
        // exist in either case.
        if ((event.sequence >= w.sequenceCount && event.sequence != MODEL_SEQUENCE_NO_SEQUENCE) ||
            event.path >= s->m_soundPaths.size())
            return MDL_ERR_SOUNDS;
        s->m_soundEvents.push_back(event);
    }
    s->m_soundExtraCount = w.soundExtraCount;
    s->m_texAnimCount = w.texAnimCount;
    s->m_texAnimIndex = w.texAnimIndex;
    s->m_texAnimBlocks = w.texAnimBlocks;
    s->m_transformSets = w.transformSets;
    for (int t = 0; t < 5; ++t)
        s->m_tracks[t] = w.tracks[t];
    s->m_spawnCount = w.spawnCount;
    // Each spawn record is 8 bytes, with its index into m_spawnFiles in the second word.
    for (uint32_t e = 0; e < w.spawnCount; ++e)
        if (ByteGetLe32(w.spawnRecords + 8 * e + 4) >= s->m_spawnFiles.size())
            return MDL_ERR_SPAWNS;
    s->m_value36 = ByteGetLe32(h + 36);
    s->m_value40 = MdlF32(h + 40);
    // Skeleton indices name this file (0) or one of its animation files.
    for (const ModelSequence& q : s->m_sequences)
        if (q.skeleton > s->m_animFiles.size())
            return MDL_ERR_SEQUENCES;

    if (flags & MODEL_SKEL_COMPOSITED)
        s->m_skeletonFlags |= MODEL_SKELETON_FLAG_COMPOSITED;
    if (flags & (MODEL_SKEL_IMPOSTOR_A | MODEL_SKEL_IMPOSTOR_B))
        s->m_skeletonFlags |= MODEL_SKELETON_FLAG_IMPOSTOR;
    // Animated is the default, and the test below takes it away only from a skeleton with one
    // sequence, one transform, zeros in the first three 16-bit values of its first key block, and
    // no visibility tracks, A tracks or texture animations.
    s->m_skeletonFlags |= MODEL_SKELETON_FLAG_ANIMATED;
    const uint8_t* first = s->m_keyBlocks[0];
    const bool still = !ByteGetLe16(first) && !ByteGetLe16(first + 2) && !ByteGetLe16(first + 4);
    if (s->m_sequences.size() == 1 && s->m_visTracks.empty() && s->m_geoAnimCount == 1 && still &&
        s->m_stackDepth < 0x80000000u && s->m_tracks[MDL_TRACKS_A].empty() && !s->m_texAnimCount)
        s->m_skeletonFlags &= ~MODEL_SKELETON_FLAG_ANIMATED;
    const float distance = MdlF32(h + 32);
    // A zero, negative or NaN distance fails this test and is replaced by one derived from the
    // size.
    if (distance > 0) {
        s->m_impostorDistance = distance;
    } else {
        float size = std::max(s->m_cylinders[0][1], 2 * s->m_cylinders[0][0]);
        // Only NaN differs from itself. It must go before the clamp, which would let it through.
        if (size != size)
            size = 0;
        // The factor is about 6.79, so a size of 1000 gives about 6788. Sizes below about 442 end
        // at 3000 and those above about 2357 at 16000.
        s->m_impostorDistance = std::clamp(size * 5.2083335f / 0.767327f, 3000.0f, 16000.0f);
    }
    // Tracks that posing could not evaluate (one key, times going back) are
    // a load error here rather than a surprise at the first frame.
    return MdlAnimDecode(s);
}
