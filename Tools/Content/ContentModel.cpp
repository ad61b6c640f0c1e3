// The compact model writer (see ContentModel.h).
#include "Tools/Content/ContentModel.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlEffectRecords.h"
#include "Engine/Model/MdlFormat.h"
#include "Tools/Content/ContentModelCodec.h"

#include <cmath>
#include <cstring>

namespace {

// Growing byte buffer behind the chunk writers. Values are appended low byte first on any host,
// with no padding or alignment, so the order of the calls is the file layout. The geometry and
// skeleton writers fill one from start to end and hand its bytes over only when they succeed,
// after which ContentModelWrite stores them as a chunk.
struct Out {
    std::vector<uint8_t> b;
    void U8(uint8_t v) { b.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void F32(float f) {
        uint32_t u;
        // Copies the bit pattern, so the float is stored exactly and not converted to an integer.
        memcpy(&u, &f, 4);
        U32(u);
    }
    void Put(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
    // Copies bytes as they stand, for records that are already in file order. n counts bytes, so
    // passing a container's size() relies on one-byte elements.
    void Put(const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); }
};

void PutChunk(HRiff riff, uint32_t id, const std::vector<uint8_t>& bytes) {
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, id);
    // A writer that failed leaves its vector empty, and an empty vector's data pointer may be
    // null, so nothing is added then.
    if (!bytes.empty())
        chunk->Add(bytes.data(), unsigned(bytes.size()));
    RiffUnlockChunkWrite(riff, id);
}

// Names are stored back to back as 16-bit units, each closed by a zero unit and with no length, so
// a zero inside a name would split it in two. With the version word, the single name "ab" takes 4
// + 4 + 6 = 14 bytes.
std::vector<uint8_t> NameList(const std::vector<std::u16string>& names, bool version) {
    Out o;
    if (version)
        o.U32(1);
    o.U32(uint32_t(names.size()));
    for (const std::u16string& name : names) {
        for (char16_t c : name)
            o.U16(uint16_t(c));
        o.U16(0);
    }
    return o.b;
}

// Appends one geoset: the counts, the indices, then each vertex attribute as a run of its own. On
// failure part of it may already be in the buffer, so the caller has to drop the whole buffer.
bool WriteGeoset(const ContentModelGeoset& g, Out* o, std::string* error) {
    const uint32_t n = uint32_t(g.vertices.size());
    // Indices are 16 bits wide, so 65536 vertices, numbered 0 to 65535, are the most they can
    // reach.
    if (!n || g.indices.empty() || n > 0x10000 || g.texSets > 8) {
        *error = "a geoset needs indices and 1 to 65536 vertices";
        return false;
    }
    uint32_t flags = g.flags;
    o->U32(flags);
    o->U16(uint16_t(g.material));
    o->U16(0);
    // The counts all come before the data, because the plain arrays further down carry none of
    // their own.
    o->U32(uint32_t(g.indices.size()));
    o->U32(n);
    o->U32(g.texSets);
    o->U32(uint32_t(g.groupVertices.size()));
    o->U32(uint32_t(g.transformIndices.size()));
    o->U32(uint32_t(g.seams.size()));
    for (uint16_t i : g.indices)
        o->U16(i);
    for (const ContentModelVertex& v : g.vertices)
        for (float f : v.pos)
            o->F32(f);
    // Writes one direction per vertex as two 16-bit words, 4 bytes where three floats would take
    // 12.
    auto packed = [&](int which) {
        for (const ContentModelVertex& v : g.vertices) {
            uint16_t x, y;
            ContentPackVector(which == 0 ? v.normal : which == 1 ? v.tangent : v.bitangent, &x, &y);
            o->U16(x);
            o->U16(y);
        }
    };
    packed(0);
    // The flags word was written unchanged above, so a reader knows from it whether the tangent
    // and bitangent runs are there. The two tests must stay in this order.
    if (flags & MODEL_GEOSET_TANGENTS)
        packed(1);
    if (flags & MODEL_GEOSET_BITANGENTS)
        packed(2);
    if (g.texSets) {
        // The coordinates are laid out set by set, not vertex by vertex: with 3 vertices and 2
        // sets there are 12 floats, and the second set starts at float 6. Without sets no encoded
        // block is written at all.
        std::vector<float> uv;
        for (uint32_t s = 0; s < g.texSets; ++s)
            for (const ContentModelVertex& v : g.vertices) {
                uv.push_back(v.uv[s][0]);
                uv.push_back(v.uv[s][1]);
            }
        ContentEncodeTexCoords(uv, &o->b);
    }
    // Only the size of groupVertices is in the counts above. If groupTransforms had another
    // length, everything after it would be read from the wrong place.
    if (g.groupTransforms.size() != g.groupVertices.size()) {
        *error = "every group needs its vertex count and its transform count";
        return false;
    }
    for (uint16_t c : g.groupVertices)
        o->U16(c);
    o->Put(g.groupTransforms.data(), g.groupTransforms.size());
    o->Put(g.transformIndices.data(), g.transformIndices.size());
    for (const auto& seam : g.seams)
        for (uint32_t w : seam)
            o->U32(w);
    return true;
}

void WriteCloth(const ContentModelCloth& c, Out* o) {
    // The vertices are a flat list of floats: a position, then two coordinates per texture set.
    // With one set the stride is 5, so 45 floats are written as 9 vertices.
    const uint32_t stride = 3 + 2 * uint32_t(c.texSets);
    o->U32(uint32_t(c.groupTransforms.size()));
    o->U32(uint32_t(c.transforms.size()));
    o->U32(c.material);
    o->U8(c.flags);
    o->F32(c.gravity);
    o->U8(c.rigidness);
    o->U8(c.bend);
    o->U8(c.texSets);
    o->U16(uint16_t(c.vertices.size() / stride));
    o->U32(uint32_t(c.indices.size()));
    o->U16(c.lockCount);
    o->U8(uint8_t(c.colliders.size()));
    o->U16(uint16_t(c.softLocks.size()));
    for (uint32_t v : c.groupTransforms)
        o->U32(v);
    for (uint32_t v : c.transforms)
        o->U32(v);
    // This list gets no count of its own in the record. ContentModelSheet fills it with one entry
    // per locked vertex.
    for (uint32_t v : c.vertexGroups)
        o->U32(v);
    for (float f : c.vertices)
        o->F32(f);
    for (uint16_t i : c.indices)
        o->U16(i);
    for (const auto& col : c.colliders)
        o->Put(col.data(), col.size());
    for (const auto& s : c.softLocks) {
        o->U16(s.first);
        o->U8(s.second);
    }
}

// Writes the geometry chunk: a fixed head, the materials, then the optional sections in a set
// order. The output vector is assigned only at the end, so a failure leaves it untouched.
bool WriteGeometry(const ContentModelGeometry& g, std::vector<uint8_t>* bytes, std::string* error) {
    // Only the group bit is taken from the caller. The other bits follow from what is filled in,
    // so the head cannot announce a section that is not written.
    uint32_t sections = g.sectionFlags & MODEL_SECTION_GROUP;
    if (!g.lights.empty())
        sections |= MODEL_SECTION_LIGHTS;
    if (!g.geosets.empty())
        sections |= MODEL_SECTION_GEOSETS;
    if (!g.collisions.empty())
        sections |= MODEL_SECTION_COLLISION;
    if (!g.collisions2.empty())
        sections |= MODEL_SECTION_COLLISION2;
    if (!g.cloths.empty())
        sections |= MODEL_SECTION_CLOTH;
    if (g.clouds)
        sections |= MODEL_SECTION_CLOUDS;
    if (!g.lightningSystems.empty())
        sections |= MODEL_SECTION_LIGHTNING;
    if (!g.streakSystems.empty())
        sections |= MODEL_SECTION_STREAKS;
    if (!g.visGroups.empty())
        sections |= MODEL_SECTION_VIS_GROUPS;
    uint32_t shaderCount = 0;
    for (const ContentModelLayered& l : g.layered)
        shaderCount += uint32_t(l.shaders.size());
    // Counts past the format's limits are written as they are (the malformed
    // fixtures need them) as long as their fields hold them.
    uint32_t slotCount = 0, constCount = 0, transformCount = 0;
    for (const ContentModelBinary& b : g.binary) {
        slotCount += uint32_t(b.slots.size());
        constCount += uint32_t(b.consts.size());
        transformCount += uint32_t(b.transforms.size());
        // Each material record keeps these three counts in one byte apiece, hence the limit per
        // material.
        if (b.slots.size() > 255 || b.consts.size() > 255 || b.transforms.size() > 255) {
            *error = "a binary material with too many slots or constants";
            return false;
        }
    }
    // The head also holds totals, with one byte for slots and two for constants and transforms.
    // Two materials with 200 slots each pass the check above but stop here, as 400 does not fit a
    // byte.
    if (g.binary.size() > 255 || slotCount > 255 || constCount > 0xFFFF || transformCount > 0xFFFF) {
        *error = "too many binary materials, slots or constants";
        return false;
    }
    if (g.layered.size() > 255 || shaderCount > 255 || g.geosets.size() > 255) {
        *error = "too many materials, shaders, lights or geosets";
        return false;
    }
    // The head is 48 bytes: six words, 8 bytes of material counts, then four more words.
    Out o;
    o.U32(MODEL_FORMAT);
    o.U32(0);
    o.U32(sections);
    o.U32(g.modelSignature);
    o.U32(g.visSignature);
    o.U32(0);
    o.U8(uint8_t(g.layered.size()));
    o.U8(uint8_t(g.binary.size()));
    o.U16(uint16_t(constCount));
    o.U8(uint8_t(shaderCount));
    o.U8(uint8_t(slotCount));
    o.U16(uint16_t(transformCount));
    o.U32(g.blit);
    o.U32(g.classFlags);
    o.F32(g.cost1);
    o.F32(g.cost2);
    if (sections & MODEL_SECTION_LIGHTS) {
        o.U32(uint32_t(g.lights.size()));
        for (const auto& l : g.lights)
            o.Put(l.data(), l.size());
    }
    // A record holds only its number of shaders. The shaders follow in shared arrays, so their
    // owner is found by adding up the counts: after materials with 2 and 1 shaders, entry 2
    // belongs to the second.
    for (const ContentModelLayered& l : g.layered) {
        o.U8(l.blend);
        o.U8(l.shading);
        o.U32(l.value);
        o.U8(l.pixelShader);
        o.U8(uint8_t(l.shaders.size()));
    }
    // Pointers into the model, which does not change during the write. One flat list keeps every
    // field array below in the same shader order.
    std::vector<const ContentModelShader*> shaders;
    for (const ContentModelLayered& l : g.layered)
        for (const ContentModelShader& s : l.shaders)
            shaders.push_back(&s);
    for (auto* s : shaders)
        o.U16(s->texFlags);
    for (auto* s : shaders)
        o.U8(uint8_t(s->texArray));
    for (auto* s : shaders)
        o.U32(s->hash);
    for (auto* s : shaders)
        o.U8(s->op);
    for (auto* s : shaders)
        o.U8(s->texIndex);
    // The blit word in the head tells whether these bytes exist. The same test guards the slots'
    // blit bytes further down, and the two have to agree with the head.
    if (g.blit)
        for (auto* s : shaders)
            o.U8(s->blit);
    // Binary materials: the records, then one array per slot field, the
    // constants' two values and names, the transform slots' two values.
    for (const ContentModelBinary& b : g.binary) {
        o.U8(b.blend);
        o.U8(b.materialFile);
        o.U32(b.value);
        o.U8(uint8_t(b.slots.size()));
        o.U8(uint8_t(b.consts.size()));
        o.U8(uint8_t(b.transforms.size()));
    }
    for (const ContentModelBinary& b : g.binary)
        for (const auto& slot : b.slots)
            o.U16(slot.texFlags);
    for (const ContentModelBinary& b : g.binary)
        for (const auto& slot : b.slots)
            o.U8(slot.texIndex);
    if (g.blit)
        for (const ContentModelBinary& b : g.binary)
            for (const auto& slot : b.slots)
                o.U8(slot.blit);
    for (const ContentModelBinary& b : g.binary)
        for (const auto& c : b.consts)
            o.U32(c.value1);
    for (const ContentModelBinary& b : g.binary)
        for (const auto& c : b.consts)
            o.U32(c.value2);
    // Names are closed by a zero byte and have no length, so they can only be read in sequence.
    for (const ContentModelBinary& b : g.binary)
        for (const auto& c : b.consts) {
            for (char ch : c.name)
                o.U8(uint8_t(ch));
            o.U8(0);
        }
    for (const ContentModelBinary& b : g.binary)
        for (const auto& t : b.transforms)
            o.U32(t.first);
    for (const ContentModelBinary& b : g.binary)
        for (const auto& t : b.transforms)
            o.U32(t.second);
    if (sections & MODEL_SECTION_CLOTH) {
        // The section's byte size stands in front of its data, so the cloths are written to a
        // buffer of their own first. That size covers the cloth records only, not the two words
        // before them.
        Out cloth;
        for (const ContentModelCloth& c : g.cloths)
            WriteCloth(c, &cloth);
        o.U32(uint32_t(cloth.b.size()));
        o.U32(uint32_t(g.cloths.size()));
        o.Put(cloth.b);
    }
    if (sections & MODEL_SECTION_LIGHTNING) {
        o.U32(uint32_t(g.lightningSystems.size()));
        o.U32(uint32_t(g.lightningSources.size()));
        o.U32(uint32_t(g.lightningTargets.size()));
        for (const auto& r : g.lightningSystems)
            o.Put(r.data(), r.size());
        for (const auto& r : g.lightningSources)
            o.Put(r.data(), r.size());
        for (const auto& r : g.lightningTargets)
            o.Put(r.data(), r.size());
    }
    if (sections & MODEL_SECTION_GEOSETS) {
        o.U32(uint32_t(g.geosets.size()));
        for (const ContentModelGeoset& geoset : g.geosets)
            if (!WriteGeoset(geoset, &o, error))
                return false;
    }
    // Both collision lists share one layout, except that an entry of the second starts with an
    // extra word; comparing the pointer tells which list is being written. An empty list writes
    // nothing, not even a count, to match its clear section bit.
    for (const auto* list : {&g.collisions, &g.collisions2}) {
        if (list->empty())
            continue;
        o.U32(uint32_t(list->size()));
        for (const ContentModelCollision& c : *list) {
            if (list == &g.collisions2)
                o.U32(c.lead);
            o.U32(uint32_t(c.indices.size()));
            // Positions are a flat x, y, z list, so 12 floats count as 4 points.
            o.U32(uint32_t(c.positions.size() / 3));
            for (uint16_t i : c.indices)
                o.U16(i);
            for (float f : c.positions)
                o.F32(f);
        }
    }
    if (sections & MODEL_SECTION_STREAKS) {
        o.U32(uint32_t(g.streakSystems.size()));
        o.U32(uint32_t(g.streakEmitters.size()));
        for (const auto& r : g.streakSystems)
            o.Put(r.data(), r.size());
        for (const auto& r : g.streakEmitters)
            o.Put(r.data(), r.size());
    }
    if (sections & MODEL_SECTION_VIS_GROUPS) {
        o.U32(uint32_t(g.visGroups.size()));
        for (const auto& group : g.visGroups) {
            o.U32(uint32_t(group.size()));
            for (const auto& object : group) {
                o.U32(object[0]);
                o.U32(object[1]);
            }
        }
    }
    // The clouds value alone decides whether this section exists. The block arrives already
    // encoded, and its size leaves out the three words that follow the size.
    if (sections & MODEL_SECTION_CLOUDS) {
        o.U32(uint32_t(g.emitterBlock.size()));
        o.U32(g.clouds);
        o.U32(g.emitters);
        o.U32(g.obstacles);
        o.Put(g.emitterBlock);
    }
    *bytes = std::move(o.b);
    return true;
}

// Writes the skeleton chunk in the same manner as the geometry: a fixed head, then the parts whose
// flag bits are set. Key times that go backwards make it fail with the output vector untouched.
bool WriteSkeleton(const ContentModelSkeleton& s, std::vector<uint8_t>* bytes, std::string* error) {
    // Three bits are kept from the caller and the rest are masked off, since the lists below
    // decide them.
    uint32_t flags = s.flags & (MODEL_SKEL_COMPOSITED | MODEL_SKEL_IMPOSTOR_A | MODEL_SKEL_IMPOSTOR_B);
    if (!s.actionPoints.empty())
        flags |= MODEL_SKEL_ACTION_POINTS;
    if (!s.transforms.empty())
        flags |= MODEL_SKEL_TRANSFORM_ANIMS;
    if (!s.marks.empty())
        flags |= MODEL_SKEL_MARKS;
    if (!s.sounds.empty())
        flags |= MODEL_SKEL_SOUND_EVENTS;
    if (!s.visTracks.empty())
        flags |= MODEL_SKEL_VIS_TRACKS;
    Out o;
    o.U32(MODEL_FORMAT);
    o.U32(0);
    o.U32(flags);
    o.U32(s.modelSignature);
    o.U32(s.visSignature);
    o.U32(uint32_t(s.cylinders.size()));
    o.U32(uint32_t(s.sequences.size()));
    o.U32(s.classFlags);
    o.F32(s.impostorDistance);
    // Nine words come before this one, so it lies at byte 36 of the chunk and the next value at
    // byte 40.
    o.U32(s.value36);
    o.F32(s.value40);
    for (const auto& c : s.cylinders) {
        // The first of the four entries is converted to an integer word, while the others keep
        // their float bits.
        o.U32(uint32_t(c[0]));
        o.F32(c[1]);
        o.F32(c[2]);
        o.F32(c[3]);
    }
    if (flags & MODEL_SKEL_ACTION_POINTS) {
        o.U32(uint32_t(s.actionPoints.size()));
        for (const auto& p : s.actionPoints) {
            o.U32(p.key);
            o.F32(p.x);
            o.F32(p.y);
            o.F32(p.z);
            o.U32(p.transform);
            o.U32(p.vis);
        }
    }
    if (flags & MODEL_SKEL_TRANSFORM_ANIMS) {
        o.U32(uint32_t(s.transforms.size()));
        o.U32(s.depth);
        for (const ContentModelTransform& t : s.transforms) {
            for (float f : t.pivot)
                o.F32(f);
            o.U32(t.flags);
            // All three key counts come before any key, so a reader knows the length of each track
            // before decoding its times.
            o.U16(uint16_t(t.positions.size()));
            o.U16(uint16_t(t.rotations.size()));
            o.U16(uint16_t(t.scales.size()));
            // Writes one track of three-float keys: first all the times, packed together, then all
            // the values. It serves positions and scales, and returns false when the encoder
            // refuses the times.
            auto keys = [&](const std::vector<ContentModelKey>& list) {
                std::vector<uint32_t> times;
                for (const ContentModelKey& k : list)
                    times.push_back(k.time);
                if (!ContentEncodeDeltaDeltaTimes(times, &o.b))
                    return false;
                for (const ContentModelKey& k : list)
                    for (float f : k.v)
                        o.F32(f);
                return true;
            };
            if (!keys(t.positions)) {
                *error = "position key times go back";
                return false;
            }
            // Rotations cannot use the helper above, because their values are 16-bit angles that
            // are packed as well.
            std::vector<uint32_t> times;
            for (const ContentModelRotationKey& k : t.rotations)
                times.push_back(k.time);
            if (!ContentEncodeDeltaDeltaTimes(times, &o.b)) {
                *error = "rotation key times go back";
                return false;
            }
            // Each axis is coded against its own last angle, starting from zero. Angles 100 and
            // 130 on one axis are coded as 100 against 0, then 130 against 100. The reset for each
            // transform lets a track be decoded without the one before it.
            uint16_t previous[3] = {0, 0, 0};
            for (const ContentModelRotationKey& k : t.rotations)
                for (int a = 0; a < 3; ++a) {
                    ContentEncodeSignedDeltaWord(k.angle[a], previous[a], &o.b);
                    previous[a] = k.angle[a];
                }
            if (!keys(t.scales)) {
                *error = "scale key times go back";
                return false;
            }
        }
    }
    if (flags & MODEL_SKEL_MARKS) {
        o.U32(uint32_t(s.marks.size()));
        // The pairs are split into all the words first, then all the bytes, in the same order.
        for (const auto& m : s.marks)
            o.U32(m.first);
        for (const auto& m : s.marks)
            o.U8(m.second);
    }
    // The number of sequences is in the head, so none is written here and no flag guards them.
    // Each one takes 22 bytes, unaligned.
    for (const ContentModelSequence& q : s.sequences) {
        o.U32(q.id);
        o.U32(uint32_t(q.start));
        o.U32(uint32_t(q.end));
        o.U8(q.firstMark);
        o.U8(q.endMark);
        o.U32(uint32_t(q.loop));
        o.F32(q.value);
    }
    if (flags & MODEL_SKEL_SOUND_EVENTS) {
        o.U32(uint32_t(s.sounds.size()));
        o.U32(0);
        for (const ContentModelSound& e : s.sounds) {
            o.U32(uint32_t(e.time));
            o.U32(e.sequenceId);
            o.U8(e.occurrence);
            o.U8(e.path);
            o.F32(e.volume);
            // The cast keeps the sign in two's complement: -1 is stored as 0xFFFF.
            for (int16_t p : e.pos)
                o.U16(uint16_t(p));
        }
    }
    if (flags & MODEL_SKEL_VIS_TRACKS) {
        o.U32(uint32_t(s.visTracks.size()));
        for (const auto& track : s.visTracks) {
            o.U32(track.first);
            o.U32(uint32_t(track.second.size()));
            o.U32(0);
            // Written as full words, unlike the packed key times of the transforms.
            for (uint32_t t : track.second)
                o.U32(t);
        }
    }
    *bytes = std::move(o.b);
    return true;
}

}  // namespace

// Collects the chunks in a RIFF container and saves it to bytes. The first failure stops further
// chunks and skips the save, so bytes keeps its old contents and error holds the reason. Parts
// that are empty or not present get no chunk.
bool ContentModelWrite(const ContentModel& model, std::vector<uint8_t>* bytes, std::string* error) {
    HRiff riff = RiffCreate(model.type == 5 ? RIFF_TYPE_MODEL2 : RIFF_TYPE_MODEL);
    bool ok = true;
    if (model.geometry.present) {
        std::vector<uint8_t> chunk;
        ok = WriteGeometry(model.geometry, &chunk, error);
        // After a failure this puts an empty chunk, which goes no further because the container is
        // then never saved.
        PutChunk(riff, MODEL_CHUNK_COMPACT_GEOMETRY, chunk);
    }
    if (ok && model.skeleton.present) {
        std::vector<uint8_t> chunk;
        ok = WriteSkeleton(model.skeleton, &chunk, error);
        PutChunk(riff, MODEL_CHUNK_COMPACT_SKELETON, chunk);
    }
    if (ok) {
        if (!model.pathPoints.empty()) {
            Out o;
            o.U32(2);
            o.U32(uint32_t(model.pathPoints.size()));
            for (const ContentModelOutlinePoint& p : model.pathPoints) {
                o.U8(p.group);
                o.U8(p.flags);
                o.U8(p.portal);
                o.U8(p.otherGroup);
                o.F32(p.x);
                o.F32(p.y);
                o.F32(p.z);
            }
            PutChunk(riff, MODEL_CHUNK_COMPACT_PATH_POINTS, o.b);
        }
        // The order of this table is the order in which the name chunks are put. It holds pointers
        // so that no list is copied.
        const struct {
            uint32_t id;
            const std::vector<std::u16string>* names;
        } lists[] = {{MODEL_CHUNK_COMPACT_TEXTURE_NAMES, &model.textures},
                     {MODEL_CHUNK_COMPACT_SOUND_PATHS, &model.sounds},
                     {MODEL_CHUNK_COMPACT_MATERIAL_FILES, &model.materialFiles},
                     {MODEL_CHUNK_COMPACT_SPAWN_FILES, &model.spawnFiles},
                     {MODEL_CHUNK_ANIM_FILES, &model.animFiles}};
        for (const auto& list : lists)
            if (!list.names->empty())
                PutChunk(riff, list.id, NameList(*list.names, true));
        if (!model.extra.empty()) {
            Out o;
            o.U32(1);
            o.Put(model.extra);
            PutChunk(riff, MODEL_CHUNK_COMPACT_EXTRA, o.b);
        }
        if (!model.collisionPlanes.empty()) {
            Out o;
            o.U32(1);
            o.U32(uint32_t(model.collisionPlanes.size()));
            for (const auto& set : model.collisionPlanes) {
                o.U32(set.first);
                o.U32(uint32_t(set.second.size()));
                for (const auto& plane : set.second)
                    for (float f : plane)
                        o.F32(f);
            }
            PutChunk(riff, MODEL_CHUNK_COMPACT_COLLISION_PLANES, o.b);
        }
        // Only type 5 carries the picture. Four words, 16 bytes, go in front of it, while the
        // extra picture data below is stored with nothing added.
        if (model.type == 5 && !model.picture.empty()) {
            Out o;
            o.U32(1);
            o.U32(0);
            o.U32(1);
            o.U32(MODEL_PICTURE_HEADER_BYTES);
            o.Put(model.picture);
            PutChunk(riff, MODEL_CHUNK_UI_IMPOSTOR, o.b);
        }
        if (model.type == 5 && !model.pictureExtra.empty())
            PutChunk(riff, MODEL_CHUNK_UI_IMPOSTOR_EXTRA, model.pictureExtra);
    }
    // The save has to come before the close, and the bytes are copied out of the engine's array
    // into the caller's vector.
    if (ok) {
        TArray<uint8_t> out;
        RiffSave(riff, &out);
        bytes->assign(out.Ptr(), out.Ptr() + out.Count());
    }
    // Reached on success and failure alike, so the handle is released either way.
    RiffClose(riff);
    return ok;
}

// Appends a box centred on the origin, as 24 vertices and 36 indices. Corners are not shared
// between faces, because each face needs its own flat normal. The geoset's group lists are left as
// they are.
void ContentModelAddBox(ContentModelGeoset* g, float sx, float sy, float sz) {
    static const int kFaces[6][3] = {{0, 1, 2}, {0, 1, -2}, {1, 2, 0}, {1, 2, -1}, {2, 0, 1}, {2, 0, -1}};
    // Each face: axis u, axis v, and the normal axis with its sign folded
    // into the third entry (negative: the far side).
    const float half[3] = {sx / 2, sy / 2, sz / 2};
    for (const auto& f : kFaces) {
        const int u = f[0], v = f[1];
        // The three axes add up to 3, so the normal axis follows from the other two. Only the sign
        // of the third entry is used, which is why the far side of axis 0 can be written as -1:
        // zero has no negative.
        const int n = 3 - u - v;
        const float sign = f[2] < 0 ? -1.0f : 1.0f;
        const uint16_t base = uint16_t(g->vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            ContentModelVertex vert;
            // Corners 0 to 3 run round the face: (-,-), (+,-), (+,+), (-,+).
            const float cu = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            const float cv = corner >= 2 ? 1.0f : -1.0f;
            vert.pos[u] = cu * half[u];
            // Mirroring v on the far side reverses the turn of the corners, so the triangles face
            // outward there too with the same index pattern. The texture coordinates use the
            // unmirrored cv.
            vert.pos[v] = cv * half[v] * sign;
            vert.pos[n] = sign * half[n];
            vert.normal[0] = vert.normal[1] = vert.normal[2] = 0;
            vert.normal[n] = sign;
            vert.uv[0][0] = (cu + 1) / 2;
            vert.uv[0][1] = (cv + 1) / 2;
            g->vertices.push_back(vert);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The third face starts at
        // vertex 8 in an empty geoset and gives 8, 9, 10, 8, 10, 11.
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            g->indices.push_back(uint16_t(base + i));
    }
}

// The corners may come in any order, since only their distance and midpoint are used. From 2 to 6
// on one axis the box is built from -2 to 2, then moved by 4.
void ContentModelAddBoxBetween(ContentModelGeoset* g, const float corner0[3], const float corner1[3]) {
    const size_t first = g->vertices.size();
    ContentModelAddBox(g, std::fabs(corner1[0] - corner0[0]), std::fabs(corner1[1] - corner0[1]),
                       std::fabs(corner1[2] - corner0[2]));
    // Starts at the first new vertex, so shapes already in the geoset stay where they are.
    for (size_t i = first; i < g->vertices.size(); ++i)
        for (int k = 0; k < 3; ++k)
            g->vertices[i].pos[k] += (corner0[k] + corner1[k]) / 2;
}

// Appends nx by ny cells with (nx + 1) * (ny + 1) vertices. Both counts are divisors and must be
// at least 1. Indices are 16 bits, so a grid of 255 by 255 cells, with 65536 vertices, just fits
// an empty geoset.
void ContentModelAddGrid(ContentModelGeoset* g, uint32_t nx, uint32_t ny, float size, float bump) {
    const uint16_t base = uint16_t(g->vertices.size());
    for (uint32_t y = 0; y <= ny; ++y)
        for (uint32_t x = 0; x <= nx; ++x) {
            ContentModelVertex v;
            v.pos[0] = size * float(x) / float(nx);
            v.pos[1] = size * float(y) / float(ny);
            // The wave runs on the vertex numbers, not the position, so changing size stretches
            // the bumps sideways but keeps their pattern.
            v.pos[2] = bump * std::sin(float(x) * 0.7f) * std::cos(float(y) * 0.5f);
            v.uv[0][0] = float(x) / float(nx);
            v.uv[0][1] = float(y) / float(ny);
            g->vertices.push_back(v);
        }
    for (uint32_t y = 0; y < ny; ++y)
        for (uint32_t x = 0; x < nx; ++x) {
            // A row holds nx + 1 vertices, so c lies straight across from a in the next row. With
            // nx = 2 in an empty geoset the first cell has a, b, c, d = 0, 1, 3, 4 and gives 0, 1,
            // 4, 0, 4, 3.
            const uint16_t a = uint16_t(base + y * (nx + 1) + x), b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + nx + 1), d = uint16_t(c + 1);
            for (uint16_t i : {a, b, d, a, d, c})
                g->indices.push_back(i);
        }
}

namespace {

// Overwrites four bytes in place, low byte first, where Out only appends. The caller picks an
// offset with four bytes left in the record.
void PutWord(uint8_t* at, uint32_t v) {
    BytePutLe32(at, v);
}
void PutFloat(uint8_t* at, float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    BytePutLe32(at, bits);
}

}  // namespace

// Adds one system together with exactly one source and one target, and writes both counts as 1 in
// the system record, so the three lists stay in step. Setting present makes ContentModelWrite
// write the geometry chunk.
void ContentModelAddLightning(ContentModelGeometry* g, const ContentModelLightning& l) {
    // The braces clear the record, so fields not set below are stored as zero.
    std::array<uint8_t, 48> s{};
    PutWord(&s[MDL_LIGHTNING_FLAGS], l.flags);
    PutWord(&s[MDL_LIGHTNING_MATERIAL], l.material);
    PutFloat(&s[MDL_LIGHTNING_LIFE], l.lifeMin);
    PutFloat(&s[MDL_LIGHTNING_LIFE + 4], l.lifeMax);
    PutFloat(&s[MDL_LIGHTNING_REGENERATION], 20.0f);
    PutWord(&s[MDL_LIGHTNING_SEGMENTS], l.segments);
    PutFloat(&s[MDL_LIGHTNING_TEXTURE_LENGTH], 10.0f);
    PutFloat(&s[MDL_LIGHTNING_HALF_WIDTH], l.halfWidth);
    PutFloat(&s[MDL_LIGHTNING_JITTER], l.jitter);
    PutWord(&s[MDL_LIGHTNING_SOURCES], 1);
    PutWord(&s[MDL_LIGHTNING_TARGETS], 1);
    g->lightningSystems.push_back(s);
    std::array<uint8_t, 24> source{};
    PutWord(&source[MDL_LIGHTNING_POINT], l.from);
    PutFloat(&source[MDL_LIGHTNING_SOURCE_PERIOD], 0.05f);
    PutWord(&source[MDL_LIGHTNING_SOURCE_MASK], 1);
    g->lightningSources.push_back(source);
    std::array<uint8_t, 16> target{};
    PutWord(&target[MDL_LIGHTNING_POINT], l.to);
    g->lightningTargets.push_back(target);
    g->present = true;
}

// Adds a system and the one emitter that refers to it, and marks the geometry as present.
void ContentModelAddStreak(ContentModelGeometry* g, const ContentModelStreak& s) {
    std::array<uint8_t, 16> system{};
    PutWord(&system[MDL_STREAK_SYSTEM_MATERIAL], s.material);
    // A negative transform keeps its bits, so -1 is stored as 0xFFFFFFFF.
    PutWord(&system[MDL_STREAK_SYSTEM_TRANSFORM], uint32_t(s.transform));
    std::array<uint8_t, 84> e{};
    // The index of the system about to be added, so it must be read before the push below: the
    // first streak gets 0, the second 1.
    PutWord(&e[MDL_STREAK_SYSTEM], uint32_t(g->streakSystems.size()));
    PutWord(&e[MDL_STREAK_POINT_A], s.a);
    PutWord(&e[MDL_STREAK_POINT_B], s.b);
    PutFloat(&e[MDL_STREAK_LIFE], s.life);
    PutFloat(&e[MDL_STREAK_DROP_PERIOD], s.dropPeriod);
    PutFloat(&e[MDL_STREAK_TEXTURE_REPEATS], s.textureRepeats);
    PutWord(&e[MDL_STREAK_FLAGS], s.flags);
    PutWord(&e[MDL_STREAK_COLOR_TRACK], s.colorTrack);
    g->streakSystems.push_back(system);
    g->streakEmitters.push_back(e);
    g->present = true;
}

// Builds a cloth that hangs down from z = 0 in the plane y = 0, held along its top row. nx and ny
// are divisors and must be at least 1.
ContentModelCloth ContentModelSheet(uint32_t nx, uint32_t ny, float size) {
    ContentModelCloth c;
    c.groupTransforms = {1};
    c.transforms = {0};
    // The loop below writes the top row first, so the locked vertices are the first nx + 1 of the
    // list.
    c.lockCount = uint16_t(nx + 1);
    for (uint32_t y = 0; y <= ny; ++y)
        for (uint32_t x = 0; x <= nx; ++x) {
            const float fx = float(x) / float(nx), fy = float(y) / float(ny);
            // Five floats per vertex, which matches the stride WriteCloth works out for one
            // texture set.
            c.vertices.insert(c.vertices.end(), {fx * size, 0.0f, -fy * size, fx, fy});
        }
    // One entry per locked vertex, all naming group 0, the only group set up above.
    for (uint32_t v = 0; v < c.lockCount; ++v)
        c.vertexGroups.push_back(0);
    for (uint32_t y = 0; y < ny; ++y)
        for (uint32_t x = 0; x < nx; ++x) {
            // a and b lie on one row, d and e below them. With nx = 2 the first cell gives 0, 3,
            // 1, 1, 3, 4.
            const uint16_t a = uint16_t(y * (nx + 1) + x), b = uint16_t(a + 1);
            const uint16_t d = uint16_t(a + nx + 1), e = uint16_t(d + 1);
            c.indices.insert(c.indices.end(), {a, d, b, b, d, e});
        }
    return c;
}

// Builds a TGA image in memory: the 18-byte header with unused fields left at zero, then the
// pixels from the top row down, without padding.
std::vector<uint8_t> ContentModelTestImage(uint32_t width, uint32_t height) {
    std::vector<uint8_t> tga(18, 0);
    tga[2] = 2;  // uncompressed true colour
    tga[12] = uint8_t(width);
    tga[13] = uint8_t(width >> 8);
    tga[14] = uint8_t(height);
    tga[15] = uint8_t(height >> 8);
    // Bits per pixel, matching the three bytes pushed for each pixel below.
    tga[16] = 24;
    tga[17] = 0x20;  // top-left origin
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Halving the coordinates makes squares of 2 by 2 pixels: x = 0 and 1 on the top row
            // are light, x = 2 and 3 dark.
            const bool dark = ((x / 2) + (y / 2)) % 2;
            // TGA stores blue, green, red. The squares are therefore in blue, while green rises
            // with x and red with y, which makes a flipped or turned image easy to spot.
            tga.push_back(dark ? 40 : 220);
            // Dividing by the width keeps the ramp below 255: a width of 4 gives 0, 63, 127, 191.
            tga.push_back(uint8_t(x * 255 / (width ? width : 1)));
            tga.push_back(uint8_t(y * 255 / (height ? height : 1)));
        }
    return tga;
}
