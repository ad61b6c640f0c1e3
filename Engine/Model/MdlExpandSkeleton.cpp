// Expansion of a compact skeleton chunk: key times and rotation angles
// decoded, sections re-laid in the expanded order, and the sequences of the
// model's animation files merged into its own.
#include "Engine/Model/MdlExpandInt.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCodec.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <set>

namespace {

// Returns false in every case, so a caller can log and leave in one statement: return
// Fail("sequences").
bool Fail(const char* what) {
    LogWrite(LOG_ERROR, "Model skeleton: %s", what);
    return false;
}

// Take checks count times size against the bytes left before anything is copied. Both are 64-bit,
// so a 32-bit count from the chunk times a small record size can't wrap. A count of zero copies
// nothing and succeeds.
bool Copy(MdlIn* in, MdlOut* out, uint64_t count, uint64_t size) {
    const uint8_t* p;
    if (!in->Take(count, size, &p))
        return false;
    out->Put(p, size_t(count * size));
    return true;
}

// The vector is sized before the data proves that many times exist. That is acceptable because the
// callers pass counts read from 16-bit fields, which keeps it to 65535 entries.
bool Times(MdlIn* in, uint32_t count, std::vector<uint32_t>* times) {
    times->assign(count, 0);
    const uint8_t* p = in->Ptr();
    if (!ExpandUnsignedDeltaDeltaVLEToDword(times->data(), &p, in->End(), count))
        return false;
    // The read position moves only after a successful decode. The coded times have no stored
    // length, so the decoder's end pointer is what locates the section that follows.
    in->SetPtr(p);
    return true;
}

void PutTimes(MdlOut* out, const std::vector<uint32_t>& times) {
    for (uint32_t t : times)
        out->U32(t);
}

// Writes all key times first, then one quaternion of four floats per key. The compact form holds
// the times followed by three variable-length angle deltas per key.
bool Rotations(MdlIn* in, uint32_t count, MdlOut* out) {
    std::vector<uint32_t> times;
    if (!Times(in, count, &times))
        return false;
    PutTimes(out, times);
    // The three words carry over from key to key, since each decoded value is a delta on the
    // previous key's word. They start at zero, so the first key's deltas are its angles.
    uint16_t angle[3] = {0, 0, 0};
    float previous[4] = {0, 0, 0, 1};
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* p = in->Ptr();
        for (uint16_t& word : angle)
            if (!ExpandSignedDeltaVLEToWord(&p, in->End(), &word, word))
                return false;
        in->SetPtr(p);
        float q[4];
        MdlQuatFromAngleWords(angle[0], angle[1], angle[2], q);
        // Keep successive keys in one hemisphere so that interpolation takes
        // the short way; the first key gets a non-negative w.
        const float dot = k ? q[0] * previous[0] + q[1] * previous[1] + q[2] * previous[2] + q[3] * previous[3] : q[3];
        // A quaternion and its negation are the same rotation, so flipping all four parts changes
        // only the path of interpolation. With previous (0, 0, 0, 1) and q (0, 0, 0.6, -0.8) the
        // dot is -0.8, and (0, 0, -0.6, 0.8) is written.
        if (dot < 0.0f)
            for (float& c : q)
                c = -c;
        for (int i = 0; i < 4; ++i) {
            out->F32(q[i]);
            // Keeps the value after any flip, so the next key is compared with what was written
            // and not with what was decoded.
            previous[i] = q[i];
        }
    }
    return true;
}

// Copies a section of tracks, each an id, a key count and that many keys of keyBytes. A present
// section must hold at least one track. The total goes back through count instead of into out,
// because it belongs in the expanded header; the caller checks that it fits the field there.
bool Tracks(MdlIn* in, MdlOut* out, uint32_t keyBytes, uint32_t* count) {
    if (!in->U32(count) || !*count)
        return false;
    for (uint32_t i = 0; i < *count; ++i) {
        uint32_t id, k;
        if (!in->U32(&id) || !in->U32(&k))
            return false;
        out->U32(id);
        out->U32(k);
        if (!Copy(in, out, k, keyBytes))
            return false;
    }
    return true;
}

// One skeleton of the merge list: its sequences (23-byte records) and marks.
struct SkelEntry {
    // In each record byte 0 is the index of the skeleton that supplies the sequence, bytes 1 to 4
    // are its id, and bytes 13 and 14 are the first and end index of its marks.
    std::vector<uint8_t> sequences;
    // Runs parallel to markValues: entry m of both describes one mark, so they must grow and
    // shrink together.
    std::vector<uint32_t> markTimes;
    std::vector<uint8_t> markValues;
    std::u16string path;  // full path, for resolving the names it lists
};

// FileIdFromPath gives 0 for a path that names no file id, which makes id 0 unusable as a name
// here.
bool IsFileIdPath(const std::u16string& path) {
    return FileIdFromPath(path.c_str()) != 0;
}

// An empty result means the directory could not be taken; StoredName then returns full paths
// unchanged.
std::u16string DirOf(const std::u16string& path) {
    char16_t dir[MODEL_NAME_CHARS];
    if (!PathGetDir(dir, path.c_str(), MODEL_NAME_CHARS))
        return std::u16string();
    return dir;
}

// name as stored in the model's list: a file-id path as it is, a disk path
// relative to the model's directory when it lies below it.
std::u16string StoredName(const std::u16string& full, const std::u16string& modelDir) {
    if (IsFileIdPath(full) || modelDir.empty())
        return full;
    // The separator is added so that only whole folder names match. With the directory "m/a",
    // "m/a/b/run" is stored as "b/run", while "m/ab/run" is not below it.
    std::u16string prefix = modelDir;
    if (prefix.back() != u'/' && prefix.back() != u'\\')
        prefix += u'/';
    if (full.compare(0, prefix.size(), prefix) == 0)
        return full.substr(prefix.size());
    // Empty means the disk file lies outside the model's directory and has no storable name;
    // Combine refuses such a file.
    return std::u16string();
}

// Gathers the model's skeleton and those of its animation files, depth first. skeletons[0] must be
// the model itself, and each accepted file adds one entry to skeletons and one to names, so
// names[i] belongs to skeletons[i + 1]. The merged sequence records refer to files by that index.
struct Combiner {
    MdlAnimSource* source;
    std::u16string modelPath, modelDir;
    uint32_t modelSignature, visSignature, transformCount;
    std::vector<SkelEntry> skeletons;
    // Lower-cased full paths of the model and of each file tried so far, including files that were
    // then refused. This is what ends a cycle of files naming each other.
    std::set<std::u16string> visited;
    std::vector<std::u16string> names;  // stored names of the accepted files

    // The names of a chunk 3005 payload, read from the file at base.
    void ProcessList(const uint8_t* list, uint32_t bytes, const std::u16string& base) {
        MdlIn in(list, bytes);
        uint32_t version, count;
        if (!in.U32(&version) || version != 1 || !in.U32(&count)) {
            LogWrite(LOG_ERROR, "MdlBloat: Parse error");
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            std::u16string name;
            // The loop stops at a terminator or at a failed read, and the test after it takes a
            // non-zero c as a name cut off before its terminator. Starting at 1 covers a list that
            // ends before the first character.
            uint16_t c = 1;
            while (in.U16(&c) && c)
                name += char16_t(c);
            if (c || name.empty()) {
                LogWrite(LOG_ERROR, "MdlBloat: Parse error");
                return;
            }
            Combine(name, base);
        }
    }

    // Adds one animation file and then the files it names. A refusal is logged and skips only this
    // file, with everything under it; the rest of the list goes on.
    void Combine(const std::u16string& name, const std::u16string& base) {
        std::u16string full = name;
        if (!IsFileIdPath(name)) {
            // Names other than file ids resolve against the naming file's
            // folder; an absolute one, or one named from a file id, is refused.
            if (!PathIsRelative(name.c_str()) || IsFileIdPath(base)) {
                LogWrite(LOG_ERROR, u"MdlBloat: unable to find anim file %s", name.c_str());
                return;
            }
            char16_t combined[MODEL_NAME_CHARS];
            if (!PathCombine(combined, DirOf(base).c_str(), name.c_str(), MODEL_NAME_CHARS)) {
                LogWrite(LOG_ERROR, u"MdlBloat: unable to find anim file %s", name.c_str());
                return;
            }
            full = combined;
        }
        // Only ASCII letters are folded, so "Run" and "run" count as one file. The key serves the
        // visited set alone; full keeps its case for opening and storing.
        std::u16string key = full;
        for (char16_t& ch : key)
            if (ch >= u'A' && ch <= u'Z')
                ch = char16_t(ch - u'A' + u'a');
        // Inserted before the file is opened, so a file that fails is not tried again when another
        // list names it.
        if (!visited.insert(key).second) {
            LogWrite(LOG_ERROR, u"MdlBloat: animation file %s names itself or an earlier one",
                     MdlPrintableName(full).c_str());
            return;
        }
        // The model's own entry counts towards the limit. A skeleton's index is later stored in
        // one byte of each sequence record, so the limit must not exceed 256. It also bounds the
        // recursion, since only accepted files lead to further lists.
        if (skeletons.size() >= MODEL_MAX_SKELETONS) {
            LogWrite(LOG_ERROR, u"MdlBloat: too many animation files, %s left out", MdlPrintableName(full).c_str());
            return;
        }
        std::vector<uint8_t> expanded;
        if (!source->ReadExpanded(full, &expanded)) {
            if (IsFileIdPath(full))
                LogWrite(LOG_ERROR, "MdlBloat: unable to find anim file 0x%x", FileIdFromPath(full.c_str()));
            else
                LogWrite(LOG_ERROR, u"MdlBloat: unable to find anim file %s", full.c_str());
            return;
        }
        HRiff riff = RiffOpen(0, uint32_t(expanded.size()), expanded.data());
        if (!riff) {
            LogWrite(LOG_ERROR, "failed to create riff");
            return;
        }
        SkelEntry entry;
        entry.path = full;
        bool accepted = false;
        uint32_t bytes = 0;
        const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_SKELETON, &bytes);
        MdlSkelSections s;
        // A non-zero result from the walk is an error. It must come first in the chain, because
        // the checks after it read through s, which is filled in by the walk.
        if (!chunk || MdlSkeletonWalk(chunk, bytes, true, &s)) {
            LogWrite(LOG_ERROR, "MdlBloat: Parse error");
        } else if (ByteGetLe32(s.header + 12) != modelSignature) {
            LogWrite(LOG_ERROR, "MdlBloat: Model signatures differ");
        } else if (s.transformCount != transformCount) {
            LogWrite(LOG_ERROR, "MdlBloat: Animation counts differ");
        } else if (ByteGetLe32(s.header + 16) != visSignature) {
            LogWrite(LOG_ERROR, "MdlBloat: Vis signatures differ");
        } else {
            accepted = true;
            // Copied while the chunk is locked, since the entry outlives both the lock and the
            // riff, which end below.
            entry.sequences.assign(s.sequences, s.sequences + size_t(s.sequenceCount) * MODEL_SEQUENCE_BYTES);
            for (uint32_t m = 0; m < s.markCount; ++m) {
                entry.markTimes.push_back(ByteGetLe32(s.markTimes + 4 * m));
                entry.markValues.push_back(s.markValues[m]);
            }
        }
        if (chunk)
            RiffUnlockChunk(riff, MODEL_CHUNK_SKELETON);
        RiffClose(riff);
        if (!accepted) {
            LogWrite(LOG_ERROR, u"failed to combine skeleton %s", MdlPrintableName(full).c_str());
            return;
        }
        const std::u16string stored = StoredName(full, modelDir);
        if (stored.empty()) {
            LogWrite(LOG_ERROR, u"failed to combine skeleton %s", MdlPrintableName(full).c_str());
            return;
        }
        // Added before the nested lists are read, so a file has a lower index than the files it
        // names. Where both have a sequence with the same id, the lower index wins in the merge.
        skeletons.push_back(std::move(entry));
        names.push_back(stored);
        // Animation files the accepted file names itself.
        std::vector<uint8_t> compact;
        // The nested list is taken from the compact stream, the skeleton from the expanded one. If
        // the compact stream can't be read, the file stays accepted and only the files it might
        // name are left out.
        if (source->ReadCompact(full, &compact)) {
            HRiff nested = RiffOpen(0, uint32_t(compact.size()), compact.data());
            if (nested) {
                uint32_t listBytes = 0;
                const uint8_t* list = RiffLockChunk(nested, MODEL_CHUNK_ANIM_FILES, &listBytes);
                if (list) {
                    // Names in the nested list resolve against this file's folder, not the
                    // model's.
                    ProcessList(list, listBytes, full);
                    RiffUnlockChunk(nested, MODEL_CHUNK_ANIM_FILES);
                }
                RiffClose(nested);
            }
        } else if (IsFileIdPath(full)) {
            LogWrite(LOG_ERROR, "MdlBloat: unable to find anim file 0x%x", FileIdFromPath(full.c_str()));
        }
    }
};

// A sound event whose sequence has been resolved to an index. The sequence is held apart from the
// rest because the expanded section lists all sequence indices before the event records.
struct SoundEvent {
    uint32_t sequence;
    int32_t time;
    uint8_t rest[MODEL_SOUND_EVENT_BYTES - 4];  // after the time: path index, volume, position
};

}  // namespace

// Reads the sections in compact order into separate buffers, then merges animation files, resolves
// sound events and joins the buffers in expanded order. A malformed section fails the whole
// expansion and leaves the output buffers as they were, though classFlags is set once the header
// is read. Trouble with animation files is only logged. A null source skips the merge just as a
// null list does.
bool MdlExpandSkeleton(const uint8_t* data, uint32_t bytes, const uint8_t* animList, uint32_t animListBytes,
                       const std::u16string& modelPath, MdlAnimSource* source, MdlSkeletonOutput* result) {
    MdlIn in(data, bytes);
    const uint8_t* h;
    if (!in.Take(1, MODEL_SKELETON_COMPACT_HEADER_BYTES, &h))
        return Fail("header runs past the chunk");
    result->classFlags = ByteGetLe32(h + 28);
    if (ByteGetLe32(h) != MODEL_FORMAT)
        return Fail("unknown format");
    const uint32_t flags = ByteGetLe32(h + 8);
    const uint32_t cylinderCount = ByteGetLe32(h + 20), sequenceCount = ByteGetLe32(h + 24);
    MdlOut header;
    header.Put(h, MODEL_SKELETON_COMPACT_HEADER_BYTES);
    // The bytes beyond the compact header start as zero; the sections that are present patch their
    // counts in as they are read.
    header.Zeros(MODEL_SKELETON_HEADER_BYTES - MODEL_SKELETON_COMPACT_HEADER_BYTES);
    MdlOut cylinders, actionPoints, transforms, marks, sets, sounds, texAnims, tracks[5], spawns, visTracks;
    if (!Copy(&in, &cylinders, cylinderCount, MODEL_CYLINDER_BYTES))
        return Fail("bounding cylinders");
    uint32_t n;
    if (flags & MODEL_SKEL_ACTION_POINTS) {
        if (!in.U32(&n) || !Copy(&in, &actionPoints, n, MODEL_ACTION_POINT_BYTES))
            return Fail("action points");
        header.PutU32At(52, n);
    }
    if (flags & MODEL_SKEL_TRANSFORM_ANIMS) {
        uint32_t depth;
        // Each transform takes at least its header: a count beyond the bytes
        // left is refused before anything is sized by it.
        if (!in.U32(&n) || !in.U32(&depth) || depth > 255 || n > in.Left() / MODEL_TRANSFORM_COMPACT_HEADER_BYTES)
            return Fail("transform animations");
        // These point into the input chunk. They are kept because the expanded form puts the index
        // records of all transforms ahead of the first key block.
        std::vector<const uint8_t*> headers(n);
        MdlOut blocks;
        for (uint32_t t = 0; t < n; ++t) {
            if (!in.Take(1, MODEL_TRANSFORM_COMPACT_HEADER_BYTES, &headers[t]))
                return Fail("transform header");
            const uint8_t* th = headers[t];
            const uint16_t p = ByteGetLe16(th + 16), r = ByteGetLe16(th + 18), s = ByteGetLe16(th + 20);
            // Each block is three counts, then times and keys for position, rotation and scale in
            // turn. With 2 position, 1 rotation and 0 scale keys that is 6 + 8 + 24 + 4 + 16 = 58
            // bytes.
            blocks.U16(p);
            blocks.U16(r);
            blocks.U16(s);
            std::vector<uint32_t> times;
            if (!Times(&in, p, &times))
                return Fail("position key times");
            PutTimes(&blocks, times);
            if (!Copy(&in, &blocks, p, 12) || !Rotations(&in, r, &blocks))
                return Fail("position or rotation keys");
            if (!Times(&in, s, &times))
                return Fail("scale key times");
            PutTimes(&blocks, times);
            if (!Copy(&in, &blocks, s, 12))
                return Fail("scale keys");
        }
        for (const uint8_t* th : headers)
            transforms.Put(th, MODEL_TRANSFORM_INDEX_BYTES);
        transforms.Put(blocks.Bytes().data(), blocks.Size());
        header.PutU32At(44, n);
        header.PutU32At(48, depth);
    }
    std::vector<uint32_t> ownMarkTimes;
    std::vector<uint8_t> ownMarkValues;
    if (flags & MODEL_SKEL_MARKS) {
        const uint8_t *times, *values;
        // The count has a 16-bit field in the expanded header. The marks aren't written out yet,
        // as a merge may replace the table.
        if (!in.U32(&n) || n > 0xFFFF || !in.Take(n, 4, &times) || !in.Take(n, 1, &values))
            return Fail("sequence marks");
        for (uint32_t m = 0; m < n; ++m) {
            ownMarkTimes.push_back(ByteGetLe32(times + 4 * m));
            ownMarkValues.push_back(values[m]);
        }
    }
    const uint8_t* seqBytes;
    // No flag guards the sequences: they are read for every skeleton, with the count from the
    // header.
    if (!in.Take(sequenceCount, MODEL_SEQUENCE_COMPACT_BYTES, &seqBytes))
        return Fail("sequences");
    std::vector<uint8_t> ownSequences;
    for (uint32_t i = 0; i < sequenceCount; ++i) {
        // The expanded record is the compact one behind an added index byte, where 0 stands for
        // the model itself. Every offset therefore moves up by one: the id at 0 is found at 1 from
        // here on.
        ownSequences.push_back(0);
        ownSequences.insert(ownSequences.end(), seqBytes + MODEL_SEQUENCE_COMPACT_BYTES * size_t(i),
                            seqBytes + MODEL_SEQUENCE_COMPACT_BYTES * size_t(i + 1));
    }
    if (flags & MODEL_SKEL_TRANSFORM_SETS) {
        if (!in.U32(&n) || !n || n > 0xFFFF)
            return Fail("transform sets");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* set;
            if (!in.Take(1, MODEL_TRANSFORM_SET_HEADER_BYTES, &set))
                return Fail("transform set");
            sets.Put(set, MODEL_TRANSFORM_SET_HEADER_BYTES);
            if (!Copy(&in, &sets, ByteGetLe32(set + 12), 4))
                return Fail("transform set values");
        }
        header.PutU16At(82, uint16_t(n));
    }
    uint32_t soundCount = 0, soundExtraCount = 0, soundRecordBytes = MODEL_SOUND_EVENT_COMPACT_BYTES;
    const uint8_t *soundRecords = nullptr, *soundExtra = nullptr;
    if (flags & MODEL_SKEL_SOUND_EVENTS) {
        uint32_t word;
        if (!in.U32(&word) || !in.U32(&soundExtraCount))
            return Fail("sound events");
        // The low 16 bits are the count, and bit 16 says that the occurrence number takes two
        // bytes instead of one. A word of 0x10003 means three events, each one byte longer.
        soundCount = word & 0xFFFF;
        if (word & 0x10000)
            soundRecordBytes = MODEL_SOUND_EVENT_COMPACT_BYTES + 1;
        // Only the positions of the records are kept here. They can't be converted until the
        // sequence table is final, because each event needs an index into it.
        if (!in.Take(soundCount, soundRecordBytes, &soundRecords) ||
            !in.Take(soundExtraCount, MODEL_SOUND_EXTRA_BYTES, &soundExtra))
            return Fail("sound event records");
    }
    if (flags & MODEL_SKEL_TRACKS_A) {
        if (!Tracks(&in, &tracks[MDL_TRACKS_A], kMdlTrackKeyBytes[MDL_TRACKS_A], &n) || n > 0xFFFF)
            return Fail("colour tracks");
        header.PutU16At(80, uint16_t(n));
    }
    if (flags & MODEL_SKEL_TEXTURE_ANIMS) {
        uint32_t second;
        if (!in.U32(&n) || !in.U32(&second))
            return Fail("texture animations");
        // As with the transforms, the index records of all animations come first and their key
        // blocks follow.
        MdlOut blocks;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* th;
            if (!in.Take(1, MODEL_TEXANIM_COMPACT_HEADER_BYTES, &th))
                return Fail("texture animation header");
            texAnims.Put(th, MODEL_TEXANIM_INDEX_BYTES);
            const uint16_t a = ByteGetLe16(th + 20), b = ByteGetLe16(th + 22);
            blocks.U16(a);
            blocks.U16(b);
            std::vector<uint32_t> times;
            if (!Times(&in, a, &times))
                return Fail("texture translation times");
            PutTimes(&blocks, times);
            if (!Copy(&in, &blocks, a, 12) || !Times(&in, b, &times))
                return Fail("texture animation keys");
            PutTimes(&blocks, times);
            if (!Copy(&in, &blocks, b, 12))
                return Fail("texture scale keys");
        }
        texAnims.Put(blocks.Bytes().data(), blocks.Size());
        header.PutU32At(72, n);
        header.PutU32At(76, second);
    }
    // The rows are in the order the sections lie in the compact chunk, so they can't be
    // rearranged. Each count goes into a single header byte, hence the limit of 255.
    const struct {
        uint32_t flag;
        int set;
        uint32_t offset;
    } byteSets[] = {{MODEL_SKEL_TRACKS_C, MDL_TRACKS_C, 85},
                    {MODEL_SKEL_TRACKS_D, MDL_TRACKS_D, 86},
                    {MODEL_SKEL_TRACKS_E, MDL_TRACKS_E, 87}};
    for (const auto& bs : byteSets) {
        if (!(flags & bs.flag))
            continue;
        if (!Tracks(&in, &tracks[bs.set], kMdlTrackKeyBytes[bs.set], &n) || n > 255)
            return Fail("tracks");
        header.PutU8At(bs.offset, uint8_t(n));
    }
    if (flags & MODEL_SKEL_SPAWN_EVENTS) {
        const uint8_t *times, *skips, *files;
        if (!in.U32(&n) || n > 0xFFFF || !in.Take(n, 4, &times) || !in.Take(n, 1, &skips) || !in.Take(n, 1, &files))
            return Fail("spawn events");
        // The times stay an array, while the two byte arrays become interleaved pairs of 32-bit
        // values. Two events grow from 8 + 2 + 2 = 12 bytes to 8 + 16 = 24.
        spawns.Put(times, size_t(n) * 4);
        for (uint32_t i = 0; i < n; ++i) {
            spawns.U32(skips[i]);
            spawns.U32(files[i]);
        }
        header.PutU16At(62, uint16_t(n));
    }
    if (flags & MODEL_SKEL_VIS_TRACKS) {
        if (!in.U32(&n) || !n)
            return Fail("visibility tracks");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* vh;
            if (!in.Take(1, MODEL_VIS_TRACK_HEADER_BYTES, &vh))
                return Fail("visibility track");
            visTracks.Put(vh, MODEL_VIS_TRACK_HEADER_BYTES);
            if (!Copy(&in, &visTracks, ByteGetLe32(vh + 4), 4))
                return Fail("visibility track keys");
        }
        header.PutU32At(56, n);
    }
    if (flags & MODEL_SKEL_TRACKS_B) {
        if (!Tracks(&in, &tracks[MDL_TRACKS_B], kMdlTrackKeyBytes[MDL_TRACKS_B], &n) || n > 255)
            return Fail("scale tracks");
        header.PutU8At(84, uint8_t(n));
    }
    // Sections carry no overall length, so leftover bytes are the sign that flags, counts and data
    // disagree.
    if (in.Left())
        return Fail("bytes after the last section");

    // Merge the sequences of the animation files.
    Combiner combiner;
    combiner.source = source;
    combiner.modelPath = modelPath;
    combiner.modelDir = IsFileIdPath(modelPath) ? std::u16string() : DirOf(modelPath);
    combiner.modelSignature = ByteGetLe32(h + 12);
    combiner.visSignature = ByteGetLe32(h + 16);
    // Taken from the header being built, after the transform section has patched its count in.
    combiner.transformCount = ByteGetLe32(header.Bytes().data() + 44);
    SkelEntry own;
    own.sequences = ownSequences;
    own.markTimes = ownMarkTimes;
    own.markValues = ownMarkValues;
    own.path = modelPath;
    // Must be the first entry: index 0 in a sequence record means the model's own sequence.
    combiner.skeletons.push_back(own);
    {
        std::u16string key = modelPath;
        for (char16_t& ch : key)
            if (ch >= u'A' && ch <= u'Z')
                ch = char16_t(ch - u'A' + u'a');
        // Folded in the same way as in Combine, so a list that names the model itself is refused
        // as already visited.
        combiner.visited.insert(key);
    }
    if (animList && source)
        combiner.ProcessList(animList, animListBytes, modelPath);

    std::vector<uint8_t> sequences = ownSequences;
    std::vector<uint32_t> markTimes = ownMarkTimes;
    std::vector<uint8_t> markValues = ownMarkValues;
    // With no accepted file the model's own sequences and marks go out as read, without sorting or
    // removal of repeated ids.
    if (combiner.skeletons.size() > 1) {
        struct Item {
            uint32_t id;
            uint32_t skel;
            const uint8_t* record;
        };
        std::vector<Item> items;
        // The items point into the entries' sequence vectors, so skeletons must not change from
        // here until the records are copied.
        for (uint32_t sk = 0; sk < combiner.skeletons.size(); ++sk) {
            const std::vector<uint8_t>& seqs = combiner.skeletons[sk].sequences;
            for (size_t at = 0; at + MODEL_SEQUENCE_BYTES <= seqs.size(); at += MODEL_SEQUENCE_BYTES)
                if (seqs[at] == 0)
                    items.push_back({ByteGetLe32(&seqs[at + 1]), sk, &seqs[at]});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.id != b.id ? a.id < b.id : a.skel < b.skel;
        });
        // Keeps the first of each run of equal ids, which after the sort is the one with the
        // lowest skeleton index. Items (7, own), (5, file 1), (7, file 1) become (5, file 1), (7,
        // own).
        items.erase(std::unique(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.id == b.id; }),
                    items.end());
        if (items.size() > 0xFFFF) {
            LogWrite(LOG_ERROR, "skeleton exceeds maximum sequences after combination");
            items.resize(0xFFFF);
        }
        sequences.clear();
        markTimes.clear();
        markValues.clear();
        bool marksCut = false;
        for (const Item& item : items) {
            const SkelEntry& sk = combiner.skeletons[item.skel];
            uint8_t record[MODEL_SEQUENCE_BYTES];
            memcpy(record, item.record, MODEL_SEQUENCE_BYTES);
            record[0] = uint8_t(item.skel);
            const uint32_t first = record[13], end = record[14];
            uint32_t newFirst = uint32_t(markTimes.size());
            // The marks of the merged table are numbered by bytes.
            if (first < end && end <= sk.markTimes.size() && newFirst + (end - first) <= MODEL_MAX_MARKS) {
                for (uint32_t m = first; m < end; ++m) {
                    markTimes.push_back(sk.markTimes[m]);
                    markValues.push_back(sk.markValues[m]);
                }
            } else if (first < end) {
                // The range doesn't fit the merged table or its own skeleton's table. The sequence
                // is kept with an empty range, so only its marks are lost.
                marksCut = true;
                newFirst = uint32_t(std::min<size_t>(markTimes.size(), MODEL_MAX_MARKS));
            }
            record[13] = uint8_t(newFirst);
            record[14] = uint8_t(markTimes.size() > newFirst ? markTimes.size() : newFirst);
            sequences.insert(sequences.end(), record, record + MODEL_SEQUENCE_BYTES);
        }
        if (marksCut)
            LogWrite(LOG_ERROR, "skeleton exceeds maximum sequence marks after combination");
        // Replaces the count copied from the compact header, which covered the model's own
        // sequences alone.
        header.PutU32At(24, uint32_t(items.size()));
    }
    header.PutU16At(60, uint16_t(markTimes.size()));
    const uint32_t mergedCount = uint32_t(sequences.size() / MODEL_SEQUENCE_BYTES);

    // Sound events name their sequence by id and occurrence: find it in the
    // final table, drop events whose sequence is not there.
    std::vector<SoundEvent> events;
    for (uint32_t i = 0; i < soundCount; ++i) {
        const uint8_t* r = soundRecords + size_t(i) * soundRecordBytes;
        const uint32_t id = ByteGetLe32(r + 4);
        const bool wide = soundRecordBytes != MODEL_SOUND_EVENT_COMPACT_BYTES;
        const uint32_t occurrence = wide ? ByteGetLe16(r + 8) : r[8];
        const uint8_t* tail = r + (wide ? 10 : 9);  // path index byte, volume, position
        SoundEvent e;
        e.time = int32_t(ByteGetLe32(r));
        // The path index widens from one byte to four, and the ten bytes of volume and position
        // follow, so rest needs room for 14.
        BytePutLe32(e.rest, tail[0]);
        memcpy(e.rest + 4, tail + 1, 10);
        // An event for any sequence needs no lookup, and its time is dropped.
        if (id == MODEL_SOUND_ANY_SEQUENCE_ID) {
            e.sequence = MODEL_SEQUENCE_NO_SEQUENCE;
            e.time = 0;
            events.push_back(e);
            continue;
        }
        // Finds the first record with an id not below the wanted one, so the table must be in
        // ascending id order; the merge sorts it that way. The occurrence then counts on from
        // there. For ids 5, 7, 7, 9, id 7 with occurrence 1 gives index 2, while occurrence 2
        // lands on id 9 and the event is dropped.
        uint32_t lo = 0, hi = mergedCount;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (ByteGetLe32(&sequences[size_t(mid) * MODEL_SEQUENCE_BYTES + 1]) < id)
                lo = mid + 1;
            else
                hi = mid;
        }
        const uint64_t index = uint64_t(lo) + occurrence;
        if (index < mergedCount && ByteGetLe32(&sequences[size_t(index) * MODEL_SEQUENCE_BYTES + 1]) == id) {
            e.sequence = uint32_t(index);
            events.push_back(e);
        } else {
            const std::u16string printable = MdlPrintableName(modelPath);
            LogWrite(LOG_ERROR, u"Model (%s): Sound effect missing sequence %u:%u", printable.c_str(), id,
                     occurrence);
        }
    }
    // Groups the events by sequence and orders them by signed time within each. Events equal in
    // both keep their order in the chunk.
    std::stable_sort(events.begin(), events.end(), [](const SoundEvent& a, const SoundEvent& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.time < b.time;
    });
    for (const SoundEvent& e : events)
        sounds.U32(e.sequence);
    for (const SoundEvent& e : events) {
        sounds.U32(uint32_t(e.time));
        sounds.Put(e.rest, sizeof e.rest);
    }
    sounds.Put(soundExtra, size_t(soundExtraCount) * MODEL_SOUND_EXTRA_BYTES);
    // The number of events kept, which is below soundCount when some were dropped.
    header.PutU32At(64, uint32_t(events.size()));
    header.PutU32At(68, soundExtraCount);

    for (uint32_t t : markTimes)
        marks.U32(t);
    marks.Put(markValues.data(), markValues.size());

    MdlOut out;
    // This order is the expanded layout and differs from the reading order: visibility tracks,
    // read near the end, go ahead of the marks, and spawn events go last.
    for (const MdlOut* part : {&header, &cylinders, &actionPoints, &transforms, &visTracks, &marks})
        out.Put(part->Bytes().data(), part->Size());
    out.Put(sequences.data(), sequences.size());
    for (const MdlOut* part : {&sets, &sounds, &texAnims, &tracks[0], &tracks[1], &tracks[2], &tracks[3],
                               &tracks[4], &spawns})
        out.Put(part->Bytes().data(), part->Size());
    result->skeleton = std::move(out.Bytes());
    // Moved out only now, because the join above still had to copy these bytes into the skeleton.
    result->cylinders = std::move(cylinders.Bytes());
    result->animNames.clear();
    if (!combiner.names.empty()) {
        MdlOut names;
        // A count, then zero-terminated names, without the version word the compact list starts
        // with. The order must stay that of the skeletons: a sequence record with index 2 refers
        // to the second name.
        names.U32(uint32_t(combiner.names.size()));
        for (const std::u16string& name : combiner.names) {
            for (char16_t c : name)
                names.U16(uint16_t(c));
            names.U16(0);
        }
        result->animNames = std::move(names.Bytes());
    }
    return true;
}
