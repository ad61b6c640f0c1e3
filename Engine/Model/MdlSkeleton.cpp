// Walking an expanded skeleton chunk (see MdlSkeleton.h).
#include "Engine/Model/MdlSkeleton.h"

#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlFormat.h"

// Checks an expanded skeleton chunk and indexes its sections in one forward pass. The results are
// counts and pointers into the caller's bytes, so that buffer must outlive them. A section starts
// where the one before it ended, so the order of the reads is part of the format and one wrong
// record size would shift what follows. The array gives the bytes per key, time included, of the
// five track sets.
const uint32_t kMdlTrackKeyBytes[5] = {8, 8, 8, 5, 20};

namespace {

// count tracks {u32 id, u32 k, k times, k values} (keyBytes per key).
bool WalkTracks(MdlIn* in, uint32_t count, uint32_t keyBytes, std::vector<const uint8_t*>* out) {
    for (uint32_t i = 0; i < count; ++i) {
        // Taken before the reads, so the stored pointer is that of the track's id and count, not
        // of its keys.
        const uint8_t* track = in->Ptr();
        uint32_t id, k;
        // The product is 64 bits wide, so a huge key count can't wrap round to a small skip.
        if (!in->U32(&id) || !in->U32(&k) || !in->Skip(uint64_t(k) * keyBytes))
            return false;
        out->push_back(track);
    }
    return true;
}

}  // namespace

// Returns 0, or the error of the first section that does not fit; sections read before it stay
// filled in.
uint32_t MdlSkeletonWalk(const uint8_t* data, uint32_t bytes, bool throughSequences, MdlSkelSections* s) {
    *s = MdlSkelSections();
    if (bytes < 4 || ByteGetLe32(data) != MODEL_FORMAT)
        return MDL_ERR_FORMAT;
    MdlIn in(data, bytes);
    const uint8_t* h;
    if (!in.Take(1, MODEL_SKELETON_HEADER_BYTES, &h))
        return MDL_ERR_HEADER;
    s->header = h;
    s->cylinderCount = ByteGetLe32(h + 20);
    if (!in.Take(s->cylinderCount, MODEL_CYLINDER_BYTES, &s->cylinders))
        return MDL_ERR_CYLINDERS;
    s->actionPointCount = ByteGetLe32(h + 52);
    if (!in.Take(s->actionPointCount, MODEL_ACTION_POINT_BYTES, &s->actionPoints))
        return MDL_ERR_ACTION_POINTS;
    s->transformCount = ByteGetLe32(h + 44);
    // At least one transform is required, as is one sequence below, while other sections may be
    // empty.
    if (!s->transformCount || !in.Take(s->transformCount, MODEL_TRANSFORM_INDEX_BYTES, &s->transformIndex))
        return MDL_ERR_TRANSFORMS;
    for (uint32_t t = 0; t < s->transformCount; ++t) {
        const uint8_t* block = in.Ptr();
        uint16_t p, r, sc;
        // Counts of 2, 3 and 1 skip (2 + 1) * 16 + 3 * 20 = 108 bytes.
        if (!in.U16(&p) || !in.U16(&r) || !in.U16(&sc) ||
            !in.Skip((uint64_t(p) + sc) * 16 + uint64_t(r) * 20))
            return MDL_ERR_TRANSFORMS;
        s->keyBlocks.push_back(block);
    }
    const uint32_t visCount = ByteGetLe32(h + 56);
    for (uint32_t v = 0; v < visCount; ++v) {
        const uint8_t* track;
        if (!in.Take(1, MODEL_VIS_TRACK_HEADER_BYTES, &track) || !in.Skip(uint64_t(ByteGetLe32(track + 4)) * 4))
            return MDL_ERR_VIS_TRACKS;
        s->visTracks.push_back(track);
    }
    s->markCount = ByteGetLe16(h + 60);
    // The times form one array and the values another after it, paired by index.
    if (!in.Take(s->markCount, 4, &s->markTimes) || !in.Take(s->markCount, 1, &s->markValues))
        return MDL_ERR_MARKS;
    s->sequenceCount = ByteGetLe32(h + 24);
    if (!s->sequenceCount || !in.Take(s->sequenceCount, MODEL_SEQUENCE_BYTES, &s->sequences))
        return MDL_ERR_SEQUENCES;
    // The sections below keep their reset state for such a caller.
    if (throughSequences)
        return 0;
    const uint32_t setCount = ByteGetLe16(h + 82);
    for (uint32_t i = 0; i < setCount; ++i) {
        const uint8_t* set;
        if (!in.Take(1, MODEL_TRANSFORM_SET_HEADER_BYTES, &set) || !in.Skip(uint64_t(ByteGetLe32(set + 12)) * 4))
            return MDL_ERR_TRANSFORM_SETS;
        s->transformSets.push_back(set);
    }
    s->soundCount = ByteGetLe32(h + 64);
    s->soundExtraCount = ByteGetLe32(h + 68);
    if (!in.Take(s->soundCount, 4, &s->soundIndices) ||
        !in.Take(s->soundCount, MODEL_SOUND_EVENT_BYTES, &s->soundRecords) ||
        !in.Take(s->soundExtraCount, MODEL_SOUND_EXTRA_BYTES, &s->soundExtra))
        return MDL_ERR_SOUNDS;
    s->texAnimCount = ByteGetLe32(h + 72);
    if (!in.Take(s->texAnimCount, MODEL_TEXANIM_INDEX_BYTES, &s->texAnimIndex))
        return MDL_ERR_TEXANIMS;
    for (uint32_t i = 0; i < s->texAnimCount; ++i) {
        const uint8_t* block = in.Ptr();
        uint16_t a, b;
        if (!in.U16(&a) || !in.U16(&b) || !in.Skip((uint64_t(a) + b) * 16))
            return MDL_ERR_TEXANIMS;
        s->texAnimBlocks.push_back(block);
    }
    // These two arrays, kMdlTrackKeyBytes and s->tracks share one index, so their order must
    // match.
    const uint32_t trackCounts[5] = {ByteGetLe16(h + 80), h[84], h[85], h[86], h[87]};
    const uint32_t trackErrors[5] = {MDL_ERR_TRACKS_A, MDL_ERR_TRACKS_B, MDL_ERR_TRACKS_C, MDL_ERR_TRACKS_D,
                                     MDL_ERR_TRACKS_E};
    for (int set = 0; set < 5; ++set)
        if (!WalkTracks(&in, trackCounts[set], kMdlTrackKeyBytes[set], &s->tracks[set]))
            return trackErrors[set];
    s->spawnCount = ByteGetLe16(h + 62);
    if (!in.Take(s->spawnCount, 4, &s->spawnTimes) || !in.Take(s->spawnCount, 8, &s->spawnRecords))
        return MDL_ERR_SPAWNS;
    // Bytes left after the spawn records are not checked.
    return 0;
}
