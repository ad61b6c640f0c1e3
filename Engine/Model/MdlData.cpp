// The model-data cache and the loading of model files (see MdlData.h).
#include "Engine/Model/MdlData.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFileRead.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <list>
#include <map>

namespace {

// Added to the caller's clock when a record's last reference goes. A release at 5000 makes the
// record due at 6000, and a new reference before the sweep rescues it.
constexpr uint32_t kIdleMs = 1000;
// Nested animation files load through the cache; a chain this deep is
// refused rather than followed.
constexpr uint32_t kMaxAnimDepth = 16;

// Geometry and skeleton of one file are separate records under the same name, told apart by kind.
// Find's callers cast by kind, so a record must be stored under the kind of its real type.
struct Key {
    uint32_t kind;
    std::u16string name;  // lower-cased ASCII
    bool operator<(const Key& o) const { return kind != o.kind ? kind < o.kind : name < o.name; }
};

// Never destroyed: at the program's end its records would free material
// sets and graphics materials whose own tables may already be gone (the
// order of static destruction across files is unspecified).
// ModelDataShutdown empties it where an orderly end wants that.
std::map<Key, std::unique_ptr<ModelDataRecord>>& s_cache = *new std::map<Key, std::unique_ptr<ModelDataRecord>>;
// Raw pointers to records owned by s_cache whose count fell to zero. A record enters only on its
// last release, so one that was loaded but never referenced is not seen by the sweep. Entries are
// not sorted by expiry, because some releases pass a time of 0.
std::list<ModelDataRecord*> s_idle;
uint32_t s_animDepth = 0;
// Skeletons whose animation files are being loaded: one of them named again
// down the chain is a cycle, refused.
std::vector<const ModelSkeleton*> s_loading;

// Folds only A to Z, so names differing in ASCII case share one record while other letters must
// match exactly. The record's own m_name keeps the spelling of the first load.
Key MakeKey(uint32_t kind, const char16_t name[]) {
    Key key{kind, name};
    for (char16_t& c : key.name)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return key;
}

ModelDataRecord* Find(uint32_t kind, const char16_t name[]) {
    auto it = s_cache.find(MakeKey(kind, name));
    return it == s_cache.end() ? nullptr : it->second.get();
}

void LogLoadFailed(const std::u16string& name, uint32_t error) {
    const std::u16string printable = MdlPrintableName(name);
    LogWrite(LOG_ERROR, u"Model: load failed on '%s' (%u)", printable.c_str(), error);
}

// The parse result is ignored: a missing chunk and a malformed one both give an empty list, since
// ModelReadNameList fills its output only on success.
std::vector<std::u16string> NameList(HRiff riff, uint32_t id) {
    std::vector<std::u16string> names;
    uint32_t bytes = 0;
    if (const uint8_t* data = RiffLockChunk(riff, id, &bytes)) {
        ModelReadNameList(data, bytes, &names);
        RiffUnlockChunk(riff, id);
    }
    return names;
}

// Gives back the references LoadSkeleton took on the animation skeletons. The time of 0 makes them
// due at 1000 rather than a second after the current clock.
void ReleaseLineage(ModelSkeleton* s) {
    for (ModelSkeleton* anim : s->m_lineage)
        ModelDataRelease(anim, 0);
    s->m_lineage.clear();
}

// Loads chunk 4001 and the animation files: 0 or the error.
uint32_t LoadSkeleton(ModelSkeleton* s, HRiff riff, const std::u16string& name) {
    // Starting from a reset record lets ModelDataLoad call this a second time on the same skeleton
    // after a failure.
    s->Reset();
    s->m_soundPaths = NameList(riff, MODEL_CHUNK_SOUND_PATHS);
    s->m_animFiles = NameList(riff, MODEL_CHUNK_ANIM_FILE_NAMES);
    s->m_spawnFiles = NameList(riff, MODEL_CHUNK_SPAWN_FILES);
    uint32_t bytes = 0;
    if (const uint8_t* data = RiffLockChunk(riff, MODEL_CHUNK_SKELETON, &bytes)) {
        const uint32_t error = ModelSkeletonParse(s, data, bytes);
        RiffUnlockChunk(riff, MODEL_CHUNK_SKELETON);
        if (error) {
            LogLoadFailed(name, error);
            s->Reset();
            return error;
        }
    }
    // A model named by file id has no directory, so dir stays empty and its animation files must
    // be file ids too. For a disk model, relative names are joined to the model's own directory
    // and absolute ones are refused.
    const bool fileId = FileIdFromPath(name.c_str()) != 0;
    char16_t dir[MODEL_NAME_CHARS] = {};
    if (!fileId)
        PathGetDir(dir, name.c_str(), MODEL_NAME_CHARS);
    for (const std::u16string& anim : s->m_animFiles) {
        std::u16string path = anim;
        if (!FileIdFromPath(anim.c_str())) {
            char16_t combined[MODEL_NAME_CHARS];
            if (fileId || !PathIsRelative(anim.c_str()) ||
                !PathCombine(combined, dir, anim.c_str(), MODEL_NAME_CHARS)) {
                LogLoadFailed(name, MDL_ERR_ANIM_FILE_INVALID);
                ReleaseLineage(s);
                s->Reset();
                return MDL_ERR_ANIM_FILE;
            }
            path = combined;
        }
        // Stays null when the depth limit skips the load, so a chain that is too deep fails in the
        // same check as a file that did not load.
        ModelSkeleton* animSkel = nullptr;
        if (s_animDepth < kMaxAnimDepth) {
            ++s_animDepth;
            s_loading.push_back(s);
            ModelDataLoad(path.c_str(), nullptr, &animSkel, nullptr);
            s_loading.pop_back();
            --s_animDepth;
        }
        // The entry for s is already popped here, hence the separate test against s. If A names B
        // and B names A, loading B finds A's record in the cache, still half loaded but non-null.
        // A is in s_loading at that point, so B is refused.
        const bool cycle = std::find(s_loading.begin(), s_loading.end(), animSkel) != s_loading.end();
        if (!animSkel || !animSkel->IsValid() || animSkel == s || cycle) {
            LogLoadFailed(name, MDL_ERR_ANIM_FILE_INVALID);
            ReleaseLineage(s);
            s->Reset();
            return MDL_ERR_ANIM_FILE;
        }
        // The reference keeps the animation skeleton out of the sweep while s uses it. It is taken
        // only after all checks, so ReleaseLineage on a later failure gives back exactly what was
        // taken.
        ModelDataAddRef(animSkel);
        s->m_lineage.push_back(animSkel);
    }
    return 0;
}

uint32_t LoadGeometry(ModelGeometry* g, HRiff riff, const std::u16string& name) {
    g->Reset();
    g->m_baseTexNames = NameList(riff, MODEL_CHUNK_TEXTURE_NAMES);
    g->m_materialFiles = NameList(riff, MODEL_CHUNK_MATERIAL_FILES);
    uint32_t bytes = 0;
    uint32_t error = 0;
    if (const uint8_t* data = RiffLockChunk(riff, MODEL_CHUNK_GEOMETRY, &bytes)) {
        error = ModelGeometryParse(g, data, bytes);
        RiffUnlockChunk(riff, MODEL_CHUNK_GEOMETRY);
    }
    // Collision queries pick against renderer geosets of the collision data.
    if (!error && g->m_collisionCount)
        g->m_collisionGeosets = std::make_shared<ModelGeosetList>();
    // The loop condition stops at the first error. Indices and positions are decoded from the
    // little-endian file bytes into arrays of their own before the geoset is created.
    for (uint32_t c = 0; !error && c < g->m_collisionCount; ++c) {
        const ModelCollisionGeoset& raw = g->m_collisions[c];
        std::vector<uint16_t> indices(raw.indexCount);
        for (uint32_t i = 0; i < raw.indexCount; ++i)
            indices[i] = ByteGetLe16(raw.indices + 2 * i);
        std::vector<float> positions(size_t(raw.vertexCount) * 3);
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = MdlF32(raw.positions + 4 * i);
        HGrGeoset geoset = raw.indexCount ? GrGeosetCreate(raw.vertexCount, GR_VERTEX_POSITION, positions.data(),
                                                           raw.indexCount, indices.data(), 0)
                                          : nullptr;
        if (!geoset && raw.indexCount)
            error = MDL_ERR_GEOSETS;
        // A collision geoset without indices pushes a null handle, so that handles[c] still
        // belongs to m_collisions[c].
        g->m_collisionGeosets->handles.push_back(geoset);
    }
    if (error) {
        LogLoadFailed(name, error);
        g->Reset();
    }
    // Set after the possible Reset above, so a disk model is marked even when its load failed.
    if (!FileIdFromPath(name.c_str()))
        g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_DISK;
    return error;
}

}  // namespace

// Reads a count, then that many zero-terminated 16-bit strings. On any failure the output is left
// empty, never partly filled. The count is not used to reserve memory: one that is too large just
// runs out of input and returns false.
bool ModelReadNameList(const uint8_t* data, uint32_t bytes, std::vector<std::u16string>* names) {
    names->clear();
    MdlIn in(data, bytes);
    uint32_t count;
    if (!in.U32(&count))
        return false;
    std::vector<std::u16string> out;
    for (uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        // Starts nonzero so that running out of input before the first character is not taken for
        // a terminator. The test after the loop tells a finished name from a cut one.
        uint16_t c = 1;
        while (in.U16(&c) && c) {
            if (name.size() >= MODEL_NAME_CHARS)
                return false;
            name += char16_t(c);
        }
        if (c)
            return false;
        out.push_back(std::move(name));
    }
    *names = std::move(out);
    return true;
}

// Paths that are not file ids open directly. For a file id the expanded stream is opened, after
// being made from the compact one if it does not exist yet. The guard is held until return, so it
// spans the check, the expansion and the open.
HFile ModelFileOpenExpanded(const char16_t name[], uint32_t flags) {
    const uint32_t fileId = FileIdFromPath(name);
    if (!fileId)
        return FileOpen(name, FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
    MdlExpandIdGuard guard(fileId);
    if (!FileExistsId(nullptr, fileId, MODEL_STREAM_EXPANDED)) {
        if (flags & MODEL_OPEN_NO_EXPAND)
            return nullptr;
        HFile compact = FileOpenStream(nullptr, fileId, MODEL_STREAM_COMPACT, FILE_OPEN_READ, nullptr);
        if (!compact)
            return nullptr;
        std::vector<uint8_t> bytes;
        const bool read = MdlReadFile(compact, &bytes);
        HandleClose(HandleRecOf(compact));
        if (!read)
            return nullptr;
        // The result is not looked at here; the open below decides whether the caller gets a file.
        ModelFileExpand(fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
    }
    return FileOpenStream(nullptr, fileId, MODEL_STREAM_EXPANDED, FILE_OPEN_READ, nullptr);
}

// Records enter the cache and the out pointers are set before any file is opened. A caller
// therefore gets a non-null record even when loading fails, and later calls return that same
// record without trying again. No reference is taken for the caller. openFile receives a file only
// when this call opened one, so it is null when all requested records were cached.
void ModelDataLoad(const char16_t name[], ModelGeometry** geometryOut, ModelSkeleton** skeletonOut, HFile* openFile) {
    if (openFile)
        *openFile = nullptr;
    ModelGeometry* geometry = nullptr;
    ModelSkeleton* skeleton = nullptr;
    bool newGeometry = false, newSkeleton = false;
    if (geometryOut) {
        geometry = static_cast<ModelGeometry*>(Find(MODEL_DATA_GEOMETRY, name));
        if (!geometry) {
            auto record = std::make_unique<ModelGeometry>();
            record->m_kind = MODEL_DATA_GEOMETRY;
            record->m_name = name;
            geometry = record.get();
            // Stored before parsing, so a nested load of the same name finds this record instead
            // of recursing.
            s_cache[MakeKey(MODEL_DATA_GEOMETRY, name)] = std::move(record);
            newGeometry = true;
        }
        *geometryOut = geometry;
    }
    if (skeletonOut) {
        skeleton = static_cast<ModelSkeleton*>(Find(MODEL_DATA_SKELETON, name));
        if (!skeleton) {
            auto record = std::make_unique<ModelSkeleton>();
            record->m_kind = MODEL_DATA_SKELETON;
            record->m_name = name;
            skeleton = record.get();
            s_cache[MakeKey(MODEL_DATA_SKELETON, name)] = std::move(record);
            newSkeleton = true;
        }
        *skeletonOut = skeleton;
    }
    if (!newGeometry && !newSkeleton)
        return;
    const std::u16string path = name;
    HFile file = ModelFileOpenExpanded(name, 0);
    if (!file)
        return;
    std::vector<uint8_t> bytes;
    MdlReadFile(file, &bytes);
    // An empty stream has no bytes to look at (and no buffer).
    const uint32_t type =
        bytes.empty() ? uint32_t(RIFF_TYPE_INVALID) : RiffGetType(bytes.data(), uint32_t(bytes.size()));
    HRiff riff = (type == RIFF_TYPE_MODEL || type == RIFF_TYPE_MODEL2)
                     ? RiffOpen(0, uint32_t(bytes.size()), bytes.data())
                     : nullptr;
    if (!riff) {
        const std::u16string printable = MdlPrintableName(path);
        LogWrite(LOG_ERROR, u"Model: invalid model file '%s'", printable.c_str());
        HandleClose(HandleRecOf(file));
        return;
    }
    if (newSkeleton) {
        if (const uint32_t error = LoadSkeleton(skeleton, riff, path)) {
            (void)error;
            const std::u16string printable = MdlPrintableName(path);
            LogWrite(LOG_PERF, u"Model: rebloating '%s'", printable.c_str());
            // A disk model has no compact stream to expand; its riff stays open and is parsed a
            // second time below.
            if (const uint32_t fileId = FileIdFromPath(name)) {
                // The expanded stream may be from an older or damaged
                // expansion: expand the compact stream again and retry once.
                RiffClose(riff);
                // The riff was opened over bytes, so it is closed before that buffer is cleared
                // and refilled.
                riff = nullptr;
                HandleClose(HandleRecOf(file));
                file = nullptr;
                std::vector<uint8_t> compact;
                if (HFile c = FileOpenStream(nullptr, fileId, MODEL_STREAM_COMPACT, FILE_OPEN_READ, nullptr)) {
                    MdlReadFile(c, &compact);
                    HandleClose(HandleRecOf(c));
                }
                if (!compact.empty())
                    ModelFileExpand(fileId, uint32_t(compact.size()), compact.data(), nullptr);
                // The stream was just expanded above, so this open must not expand it again.
                file = ModelFileOpenExpanded(name, MODEL_OPEN_NO_EXPAND);
                bytes.clear();
                if (file)
                    MdlReadFile(file, &bytes);
                riff = bytes.empty() ? nullptr : RiffOpen(0, uint32_t(bytes.size()), bytes.data());
            }
            // Only the second attempt sets m_error. If the reopened stream gave no riff, the
            // geometry load below is skipped as well.
            if (riff)
                skeleton->m_error = LoadSkeleton(skeleton, riff, path);
        }
    }
    if (newGeometry && riff)
        geometry->m_error = LoadGeometry(geometry, riff, path);
    // Small or flat models are not worth an impostor.
    if (newSkeleton && newGeometry && (skeleton->m_skeletonFlags & MODEL_SKELETON_FLAG_IMPOSTOR) &&
        geometry->m_geoCount) {
        // Decided only when both halves are loaded by the same call. An extent below 2.0 always
        // loses the flag. Otherwise 240 indices in one geoset with no other parts lose it, while
        // 240 indices in two geosets keep it, as does a single geoset of 300.
        uint64_t lod2 = 0;
        for (const ModelGeoset& geo : geometry->m_geoHdrs)
            lod2 += geo.lodIndexCount[1];
        const uint64_t parts = uint64_t(geometry->m_cloudCount) + geometry->m_lightningSystemCount +
                               geometry->m_clothCount + geometry->m_streakSystemCount + geometry->m_geoCount;
        if (skeleton->m_cylinders[0][1] - skeleton->m_cylinders[0][2] < 2.0f || (lod2 < 300 && parts < 2))
            skeleton->m_skeletonFlags &= ~MODEL_SKELETON_FLAG_IMPOSTOR;
    }
    if (riff)
        RiffClose(riff);
    if (openFile)
        *openFile = file;
    else if (file)
        HandleClose(HandleRecOf(file));
}

// True for any cached record, including one whose load failed.
bool ModelDataIsLoaded(uint32_t kind, const char16_t name[]) {
    return Find(kind, name) != nullptr;
}

// Each non-null result carries one reference that the caller must release. A name listed twice
// gives the same record with two references.
void ModelDataLoadGeometries(uint32_t count, const char16_t* const names[], ModelGeometry* out[]) {
    for (uint32_t i = 0; i < count; ++i) {
        ModelGeometry* g = nullptr;
        ModelDataLoad(names[i], &g, nullptr, nullptr);
        ModelDataAddRef(g);
        if (!g->m_cloudCount && !g->m_clothCount && !g->m_lightningSystemCount && !g->m_streakSystemCount &&
            !g->m_geoCount) {
            // Taking and dropping a reference puts the empty record on the idle list, where the
            // sweep can find it; it would otherwise stay cached until shutdown.
            ModelDataRelease(g, 0);
            out[i] = nullptr;
            continue;
        }
        out[i] = g;
    }
}

void ModelDataAddRef(ModelDataRecord* record) {
    if (record->m_idle) {
        s_idle.remove(record);
        record->m_idle = false;
    }
    ++record->m_instanceCount;
}

// A release at count zero does nothing, which keeps the count from wrapping and the record from
// being listed twice.
void ModelDataRelease(ModelDataRecord* record, uint32_t nowMs) {
    if (!record->m_instanceCount)
        return;
    if (--record->m_instanceCount)
        return;
    record->m_expiry = nowMs + kIdleMs;
    record->m_idle = true;
    s_idle.push_back(record);
}

void ModelDataSweep(uint32_t nowMs) {
    for (auto it = s_idle.begin(); it != s_idle.end();) {
        ModelDataRecord* record = *it;
        // The signed difference survives a wrap of the clock. A record released at 0xFFFFFE00 is
        // due at 0x1E8: at 0xFFFFFF00 the difference is negative and it stays, at 0x200 it is 0x18
        // and it goes.
        if (int32_t(nowMs - record->m_expiry) < 0) {
            ++it;
            continue;
        }
        it = s_idle.erase(it);
        // This may append animation skeletons to s_idle during the walk, which leaves list
        // iterators valid. They are reached in this same pass unless the erased entry was the last
        // one, in which case they wait for the next sweep.
        if (record->m_kind == MODEL_DATA_SKELETON)
            ReleaseLineage(static_cast<ModelSkeleton*>(record));
        // Destroys the record. The key is rebuilt from m_kind and m_name, so neither may change
        // while the record is cached.
        s_cache.erase(MakeKey(record->m_kind, record->m_name.c_str()));
    }
}

// Frees every record whatever its count, so pointers handed out earlier must not be used or
// released afterwards. The idle list holds raw pointers into the cache and is emptied with it.
void ModelDataShutdown() {
    s_idle.clear();
    s_cache.clear();
}
