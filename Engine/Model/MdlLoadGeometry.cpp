// Loading an expanded geometry chunk into a ModelGeometry: every section
// checked against the chunk end and every index against what it indexes,
// material codes converted, emitters regrouped by action point.
#include "Engine/Model/MdlData.h"

#include "Engine/Gr/GrMatConst.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCloth.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlFvf.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlMaterial.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kPixelShaderOmat = 8;  // a layered material may not name a material file
constexpr uint32_t kRoot = 0xFFFFFFFFu;

// Converts at 100000 ticks per second and drops the fraction, so 1.5 seconds gives 150000. Working
// in double and clamping at both ends matters because casting an out-of-range value to int32_t is
// undefined.
int32_t SecondsToTicks(float seconds) {
    const double ticks = std::trunc(double(seconds) * 100000.0);
    // Written as a negated comparison so that NaN lands here too; the inner test then turns NaN
    // into 0 and every other value into INT32_MIN.
    if (!(ticks > -2147483648.0))
        return ticks != ticks ? 0 : INT32_MIN;
    return ticks < 2147483647.0 ? int32_t(ticks) : INT32_MAX;
}

// One pass over a chunk. The cursor in moves forward through the sections while h stays on the
// header, which holds their counts. Each section method returns 0 or an MDL_ERR code and must run
// at its place in the file order, since it starts where the one before it stopped. Bulk arrays are
// not copied: the geometry keeps pointers into its own m_data, so that buffer must not be resized
// or replaced while they are in use.
struct Parser {
    ModelGeometry* g;
    MdlIn in;
    const uint8_t* h;
    uint32_t highestTransform = 0;
    bool anyTransform = false;

    // Records a transform index so that ModelGeometryParse can derive the transform count. The
    // root marker 0xFFFFFFFF counts as index 0 and sets the root flag; taken as a number it would
    // push the maximum to the top of the range. Indices 3, root, 1 leave the highest at 3, giving
    // a count of 4.
    void UseTransform(uint32_t index) {
        if (index == kRoot) {
            g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_ROOT;
            index = 0;
        }
        if (!anyTransform || index > highestTransform)
            highestTransform = index;
        // Tells a geometry that uses only transform 0 (count 1) from one that uses none (count 0);
        // highestTransform is 0 in both cases.
        anyTransform = true;
    }

    uint32_t Lights() {
        g->m_lightCount = h[48];
        if (g->m_lightCount > MODEL_MAX_LIGHTS || !in.Take(g->m_lightCount, MODEL_LIGHT_BYTES, &g->m_lights))
            return MDL_ERR_LIGHTS;
        // Animations follow the light records, and their number is a separate header field, so a
        // light may have none or several.
        const uint32_t anims = ByteGetLe16(h + 80);
        for (uint32_t i = 0; i < anims; ++i) {
            const uint8_t* ah;
            if (!in.Take(1, MODEL_LIGHT_ANIM_HEADER_BYTES, &ah))
                return MDL_ERR_LIGHTS;
            ModelLightAnim anim;
            anim.lightId = ByteGetLe32(ah);
            anim.word1 = ByteGetLe32(ah + 4);
            // Light ids count from one: with 2 lights, ids 1 and 2 pass, while 0 and 3 are
            // refused.
            if (!anim.lightId || anim.lightId > g->m_lightCount)
                return MDL_ERR_LIGHTS;
            // Each track stores all its times, then all its values. Track 0 has three bytes per
            // value and the others four, so 5 keys take 20 + 15 bytes in track 0 and 20 + 20 in
            // the rest.
            for (int track = 0; track < 4; ++track) {
                const uint32_t keys = ByteGetLe32(ah + 8 + 4 * track);
                const uint32_t valueBytes = track ? 4 : 3;
                const uint8_t *times, *values;
                if (!in.Take(keys, 4, &times) || !in.Take(keys, valueBytes, &values))
                    return MDL_ERR_LIGHTS;
                for (uint32_t k = 0; k < keys; ++k)
                    anim.times[track].push_back(SecondsToTicks(MdlF32(times + 4 * k)));
                anim.values[track].assign(values, values + size_t(keys) * valueBytes);
            }
            g->m_lightAnims.push_back(std::move(anim));
        }
        return 0;
    }

    // Reads the layered materials and their shaders. The file keeps shaders as parallel arrays,
    // one per field, and each material owns the next run of shaderCount entries.
    uint32_t Layered() {
        const uint32_t count = h[24], shaders = h[28], blit = ByteGetLe32(h + 32);
        if (count == 255 || shaders >= 128 || blit > 7)
            return MDL_ERR_LAYERED;
        g->m_blitByteFlag = blit;
        const uint8_t *mtls, *flags, *arrays, *hashes, *ops, *texIndices, *blits = nullptr;
        // The order of these calls is the file layout, and || keeps it while stopping at the first
        // failure. The blit array is present only when the header's blit word is nonzero;
        // otherwise blits stays null and 0 is passed for each shader.
        if (!in.Take(count, MODEL_LAYERED_MTL_BYTES, &mtls) || !in.Take(shaders, 2, &flags) ||
            !in.Take(shaders, 1, &arrays) || !in.Take(shaders, 4, &hashes) || !in.Take(shaders, 1, &ops) ||
            !in.Take(shaders, 1, &texIndices) || (blit && !in.Take(shaders, 1, &blits)))
            return MDL_ERR_LAYERED;
        // First shader of the current material. With 5 shaders and materials of 2 and 3, the runs
        // start at 0 and 2 and next ends at 5.
        uint32_t next = 0;
        for (uint32_t m = 0; m < count; ++m) {
            const uint8_t* r = mtls + MODEL_LAYERED_MTL_BYTES * m;
            const MdlBlendFlags blend = MdlConvertBlend(r[0]);
            ModelLayeredMtl mtl{blend.render, blend.layer, r[7], MdlConvertShading(r[1] & 0x7F), ByteGetLe32(r + 2),
                                r[6], next};
            // The run must be checked before the loop below, which indexes the shader arrays
            // without further tests.
            if (mtl.pixelShaderId == kPixelShaderOmat || next + mtl.shaderCount > shaders)
                return MDL_ERR_LAYERED;
            for (uint32_t s = next; s < next + mtl.shaderCount; ++s) {
                ModelShader shader{};
                shader.texFlags = MdlConvertTexFlags(ByteGetLe16(flags + 2 * s));
                if (!MdlConvertTexArray(int8_t(arrays[s]), &shader.texArray))
                    return MDL_ERR_LAYERED;
                shader.texTransformHash = ByteGetLe32(hashes + 4 * s);
                shader.texOp = MdlConvertTexOp(ops[s]);
                shader.texIndex = texIndices[s];
                shader.blitId = MdlConvertBlitId(blits ? blits[s] : 0, texIndices[s], blit != 0);
                // The low seven bits select the base texture, so 0x82 is checked as texture 2.
                // Flag 0x200000 exempts a shader from the check. The texture names must already be
                // in the geometry by now.
                if ((texIndices[s] & 0x7F) >= g->m_baseTexNames.size() && !(shader.texFlags & 0x200000))
                    return MDL_ERR_LAYERED;
                // One shader with either bit is enough to mark the whole material, which is why
                // mtl is appended only after its shaders are done.
                if (shader.texFlags & 0x60)
                    mtl.layerFlags |= 0x1;
                // A negative texture array without flag 0x800 means a projected texture, which
                // needs a reserved transform in place of a hashed one.
                if (shader.texArray < 0 && !(shader.texFlags & 0x800)) {
                    if (shader.texTransformHash)
                        return MDL_ERR_LAYERED;  // a projection has no transform hash
                    g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_RESERVE_TEX_PROJECTION_TRANSFORM;
                }
                g->m_shaders.push_back(shader);
            }
            next += mtl.shaderCount;
            g->m_layeredMtls.push_back(mtl);
        }
        // Every shader must belong to a material; leftovers mean the counts disagree.
        return next == shaders ? 0u : uint32_t(MDL_ERR_LAYERED);
    }

    // Reads the materials that name a material file, with their constants, texture slots and
    // transform slots. As in Layered, each material takes the next run from each shared pool. Blit
    // words above 7 do not get this far, because Layered reads the same header word first and
    // refuses them.
    uint32_t Binary() {
        const uint32_t count = h[25], consts = ByteGetLe16(h + 26), slots = h[29];
        const uint32_t transforms = ByteGetLe16(h + 30), blit = ByteGetLe32(h + 32);
        if (count == 255 || consts >= 256 || transforms >= 256)
            return MDL_ERR_LAYERED;
        const uint8_t *mtls, *flags, *texIndices, *blits = nullptr, *values1, *values2, *tv1, *tv2;
        if (!in.Take(count, MODEL_BINARY_MTL_BYTES, &mtls) || !in.Take(slots, 2, &flags) ||
            !in.Take(slots, 1, &texIndices) || (blit && !in.Take(slots, 1, &blits)) ||
            !in.Take(consts, 4, &values1) || !in.Take(consts, 4, &values2))
            return MDL_ERR_LAYERED;
        // Constant names are zero-terminated strings stored back to back. An empty name is
        // accepted, but a name cut off by the end of the chunk is not: ch starts at 1 so that even
        // a missing first byte counts as unterminated.
        for (uint32_t c = 0; c < consts; ++c) {
            std::string name;
            uint8_t ch = 1;
            while (in.U8(&ch) && ch)
                name += char(ch);
            if (ch)
                return MDL_ERR_LAYERED;
            g->m_consts.push_back({ByteGetLe32(values1 + 4 * c), ByteGetLe32(values2 + 4 * c),
                                   GrMatConstGetId(name.c_str()), name});
        }
        // These arrays can only be located once the names have been read, because the names vary
        // in length.
        if (!in.Take(transforms, 4, &tv1) || !in.Take(transforms, 4, &tv2))
            return MDL_ERR_LAYERED;
        uint32_t nextSlot = 0, nextConst = 0, nextTransform = 0;
        for (uint32_t m = 0; m < count; ++m) {
            const uint8_t* r = mtls + MODEL_BINARY_MTL_BYTES * m;
            const MdlBlendFlags blend = MdlConvertBlend(r[0]);
            // Constants are kept as a begin and an end, slots and transforms as a count and a
            // start. If nextConst is 3 and r[7] is 2, the material owns constants 3 and 4 and
            // endConst is 5.
            ModelBinaryMtl mtl{blend.render, blend.layer | 0x1, r[1], r[6], ByteGetLe32(r + 2), nextConst,
                               nextConst + r[7], r[8], nextSlot, nextTransform};
            if (mtl.materialFile >= g->m_materialFiles.size() || nextSlot + mtl.texSlotCount > slots ||
                mtl.endConst > consts || nextTransform + mtl.transformSlotCount > transforms)
                return MDL_ERR_LAYERED;
            nextSlot += mtl.texSlotCount;
            nextConst = mtl.endConst;
            nextTransform += mtl.transformSlotCount;
            g->m_binaryMtls.push_back(mtl);
        }
        // All three pools must be used up exactly, so no entry is left without a material.
        if (nextSlot != slots || nextConst != consts || nextTransform != transforms)
            return MDL_ERR_LAYERED;
        for (uint32_t s = 0; s < slots; ++s)
            g->m_texSlots.push_back({MdlConvertTexFlags(ByteGetLe16(flags + 2 * s)), texIndices[s],
                                     MdlConvertBlitId(blits ? blits[s] : 0, texIndices[s], blit != 0)});
        for (uint32_t t = 0; t < transforms; ++t) {
            g->m_transformSlots.push_back({ByteGetLe32(tv1 + 4 * t), ByteGetLe32(tv2 + 4 * t)});
            // A transform slot whose second word is zero makes the geometry reserve an identity
            // texture transform.
            if (!ByteGetLe32(tv2 + 4 * t))
                g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_RESERVE_TEX_IDENTITY_TRANSFORM;
        }
        return 0;
    }

    // Cloth records differ in size, so they can't be taken as one array. MdlClothRecordSize
    // measures each within the bytes left, with 0 meaning a bad record, and only the start of each
    // record is kept.
    uint32_t Cloth() {
        uint32_t unused, count;
        if (!in.U32(&unused) || !in.U32(&count))
            return MDL_ERR_CLOTH;
        for (uint32_t c = 0; c < count; ++c) {
            const uint32_t size = MdlClothRecordSize(in.Ptr(), uint32_t(in.Left()));
            if (!size)
                return MDL_ERR_CLOTH;
            g->m_clothHdrs.push_back(in.Ptr());
            in.Skip(size);
        }
        g->m_clothCount = count;
        return 0;
    }

    // Systems come first, then the sources of all systems, then the targets of all systems. Two
    // systems with 3 sources and 1 target each are followed by 6 source records and 2 target
    // records.
    uint32_t Lightning() {
        const uint32_t n = ByteGetLe16(h + 82);
        if (!in.Take(n, MODEL_LIGHTNING_BYTES, &g->m_lightningSystems))
            return MDL_ERR_LIGHTNING;
        // The per-system counts are 32-bit words from the file; summing them in 64 bits keeps a
        // large pair from wrapping to a small total. A section with no sources or no targets is
        // refused, and so is one with zero systems.
        uint64_t sources = 0, targets = 0;
        for (uint32_t i = 0; i < n; ++i) {
            sources += ByteGetLe32(g->m_lightningSystems + MODEL_LIGHTNING_BYTES * i + 40);
            targets += ByteGetLe32(g->m_lightningSystems + MODEL_LIGHTNING_BYTES * i + 44);
        }
        if (!sources || !targets || !in.Take(sources, MODEL_LIGHTNING_SOURCE_BYTES, &g->m_lightningSources) ||
            !in.Take(targets, MODEL_LIGHTNING_TARGET_BYTES, &g->m_lightningTargets))
            return MDL_ERR_LIGHTNING;
        g->m_lightningSystemCount = n;
        if (n)
            g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_ROOT;
        return 0;
    }

    uint32_t Geosets() {
        const uint32_t n = ByteGetLe32(h + 68);
        if (n > MODEL_MAX_GEOSETS)
            return MDL_ERR_GEOSETS;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* gh;
            if (!in.Take(1, MODEL_GEOSET_HEADER_BYTES, &gh))
                return MDL_ERR_GEOSETS;
            ModelGeoset geo{};
            geo.material = int16_t(ByteGetLe16(gh));
            geo.flagWord = ByteGetLe16(gh + 2);
            geo.indexCount = ByteGetLe32(gh + 4);
            geo.lodIndexCount[0] = ByteGetLe32(gh + 8);
            geo.lodIndexCount[1] = ByteGetLe32(gh + 12);
            geo.vertexCount = ByteGetLe32(gh + 16);
            geo.modelFormat = ByteGetLe32(gh + 20);
            // The stride comes from the converted format, so it decides how many bytes the vertex
            // array below takes from the chunk.
            geo.vertexFormat = MdlFvfToRenderer(geo.modelFormat);
            geo.stride = GrFvfStride(geo.vertexFormat);
            geo.groupCount = ByteGetLe32(gh + 24);
            geo.transformIndexCount = ByteGetLe32(gh + 28);
            geo.seamCount = ByteGetLe32(gh + 32);
            // Each level of detail holds whole triangles and no more indices than the level before
            // it: 300, 150, 90 passes, while 300, 100 fails on the remainder. A reduced level may
            // be empty, the full one may not. The vertex limit of 0x10000 is what a 16-bit index
            // can reach.
            if (!geo.indexCount || geo.indexCount % 3 || geo.lodIndexCount[0] > geo.indexCount ||
                geo.lodIndexCount[1] > geo.lodIndexCount[0] || geo.lodIndexCount[0] % 3 ||
                geo.lodIndexCount[1] % 3 || !geo.vertexCount || geo.vertexCount > 0x10000 ||
                !(geo.vertexFormat & GR_VERTEX_POSITION) || (geo.modelFormat & ~0x3FFFu))
                return MDL_ERR_GEOSETS;
            const uint8_t* list;
            if (!in.Take(geo.indexCount, 2, &list))
                return MDL_ERR_GEOSETS;
            geo.indices[0] = reinterpret_cast<const uint16_t*>(list);
            // A level with the same count as the one before has no list of its own in the file and
            // shares the earlier pointer. Counts 300, 300, 90 store two lists: levels 0 and 1
            // share the first, level 2 has the second.
            const uint8_t* lists[3] = {list, list, list};
            if (geo.lodIndexCount[0] != geo.indexCount && !in.Take(geo.lodIndexCount[0], 2, &lists[1]))
                return MDL_ERR_GEOSETS;
            lists[2] = lists[1];
            if (geo.lodIndexCount[1] != geo.lodIndexCount[0] && !in.Take(geo.lodIndexCount[1], 2, &lists[2]))
                return MDL_ERR_GEOSETS;
            const uint32_t counts[3] = {geo.indexCount, geo.lodIndexCount[0], geo.lodIndexCount[1]};
            for (int l = 0; l < 3; ++l) {
                geo.indices[l] = reinterpret_cast<const uint16_t*>(lists[l]);
                for (uint32_t k = 0; k < counts[l]; ++k)
                    if (ByteGetLe16(lists[l] + 2 * k) >= geo.vertexCount)
                        return MDL_ERR_GEOSETS;
            }
            if (!in.Take(geo.vertexCount, geo.stride, &geo.vertices) ||
                !in.Take(geo.groupCount, 4, &geo.groupTransforms) ||
                !in.Take(geo.transformIndexCount, 4, &geo.transformIndices) ||
                !in.Take(geo.seamCount, MODEL_SEAM_BYTES, &geo.seams))
                return MDL_ERR_GEOSETS;
            // The groups together may not claim more transform indices than the geoset holds;
            // claiming fewer is accepted. The 64-bit sum can't wrap.
            uint64_t groupTransformTotal = 0;
            for (uint32_t k = 0; k < geo.groupCount; ++k)
                groupTransformTotal += ByteGetLe32(geo.groupTransforms + 4 * k);
            if (groupTransformTotal > geo.transformIndexCount)
                return MDL_ERR_GEOSETS;
            // The first word of a seam record is a vertex number.
            for (uint32_t k = 0; k < geo.seamCount; ++k)
                if (ByteGetLe32(geo.seams + MODEL_SEAM_BYTES * k) >= geo.vertexCount)
                    return MDL_ERR_GEOSETS;
            // The group number of every vertex must name a group it has.
            if (geo.vertexFormat & GR_VERTEX_GROUP)
                for (uint32_t v = 0; v < geo.vertexCount; ++v)
                    if (ByteGetLe32(geo.vertices + size_t(v) * geo.stride + 12) >= std::max(geo.groupCount, 1u))
                        return MDL_ERR_GEOSETS;
            for (uint32_t k = 0; k < geo.transformIndexCount; ++k)
                UseTransform(ByteGetLe32(geo.transformIndices + 4 * k));
            g->m_geoHdrs.push_back(geo);
        }
        g->m_geoCount = n;
        return 0;
    }

    // Called once for the primary geosets and once for the secondary ones, which have their own
    // count in the header and one extra leading word per record. Both kinds are fully checked,
    // since the cursor must end at the right byte for the streaks that follow.
    uint32_t Collision(bool secondary) {
        const uint32_t n = ByteGetLe16(h + (secondary ? 78 : 76));
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t lead, indexCount, vertexCount;
            ModelCollisionGeoset c{};
            if ((secondary && !in.U32(&lead)) || !in.U32(&indexCount) || !in.U32(&vertexCount) ||
                !in.Take(indexCount, 2, &c.indices) || !in.Take(vertexCount, 12, &c.positions) ||
                indexCount % 3 || vertexCount > 0x10000)
                return MDL_ERR_GEOSETS;
            c.indexCount = indexCount;
            c.vertexCount = vertexCount;
            for (uint32_t k = 0; k < indexCount; ++k)
                if (ByteGetLe16(c.indices + 2 * k) >= vertexCount)
                    return MDL_ERR_GEOSETS;
            // Secondary collision geosets have no reader: stepped over.
            if (!secondary)
                g->m_collisions.push_back(c);
        }
        if (!secondary)
            g->m_collisionCount = n;
        return 0;
    }

    uint32_t Streaks() {
        g->m_streakSystemCount = h[49];
        g->m_streakCount = h[50];
        if (!in.Take(g->m_streakSystemCount, MODEL_STREAK_SYSTEM_BYTES, &g->m_streakSystems) ||
            !in.Take(g->m_streakCount, MODEL_STREAK_BYTES, &g->m_streaks))
            return MDL_ERR_STREAKS;
        // The word at offset 8 of a streak system is a transform index and counts towards the
        // transform total.
        for (uint32_t i = 0; i < g->m_streakSystemCount; ++i)
            UseTransform(ByteGetLe32(g->m_streakSystems + MODEL_STREAK_SYSTEM_BYTES * i + 8));
        return 0;
    }

    // Reads groups of (kind, index) pairs without checking the indices: the clouds they may refer
    // to come later in the chunk, so ModelGeometryParse checks them at the end.
    uint32_t VisGroups() {
        const uint32_t n = ByteGetLe32(h + 72);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t k;
            const uint8_t* objects;
            if (!in.U32(&k) || !in.Take(k, MODEL_VIS_OBJECT_BYTES, &objects))
                return MDL_ERR_VIS_GROUPS;
            std::vector<std::pair<uint32_t, uint32_t>> group;
            for (uint32_t o = 0; o < k; ++o)
                group.push_back({ByteGetLe32(objects + 8 * o), ByteGetLe32(objects + 8 * o + 4)});
            g->m_visGroups.push_back(std::move(group));
        }
        return 0;
    }

    uint32_t Clouds() {
        const uint32_t block = ByteGetLe32(h + 52), clouds = ByteGetLe32(h + 56);
        const uint32_t emitters = ByteGetLe32(h + 60), obstacles = ByteGetLe32(h + 64);
        // The three counts must account for the whole block to the byte. The 64-bit sum stops huge
        // counts from wrapping round to a matching size, and the pointer steps below rely on this
        // check.
        const uint64_t need = uint64_t(clouds) * MODEL_CLOUD_BYTES + uint64_t(emitters) * MODEL_EMITTER_BYTES +
                              uint64_t(obstacles) * MODEL_OBSTACLE_BYTES;
        if (need != block)
            return MDL_ERR_CLOUDS;
        const uint8_t* data;
        if (!in.Take(block, 1, &data))
            return MDL_ERR_CLOUDS;
        // Emitters and obstacles belong to clouds, so without a cloud there may be none.
        if (!clouds)
            return emitters || obstacles ? uint32_t(MDL_ERR_CLOUDS) : 0u;
        g->m_cloudCount = clouds;
        g->m_emitterCount = emitters;
        g->m_obstacleCount = obstacles;
        g->m_clouds = data;
        g->m_emitters = data + size_t(clouds) * MODEL_CLOUD_BYTES;
        // Obstacle types are not inside the 20-byte obstacle records but in an array of words
        // after all of them. With 3 obstacles, the types start 60 bytes past the last emitter.
        const uint8_t* types = g->m_emitters + size_t(emitters) * MODEL_EMITTER_BYTES + size_t(obstacles) * 20;
        for (uint32_t o = 0; o < obstacles; ++o)
            g->m_obstacleTypes.push_back(MdlConvertObstacleType(ByteGetLe32(types + 4 * o)));
        // Maps each emitter, in file order, to its cloud. The cloud number is kept in one byte,
        // hence the refusal of c above 255 below.
        std::vector<uint8_t> cloudOf(emitters);
        uint64_t nextEmitter = 0, nextObstacle = 0;
        for (uint32_t c = 0; c < clouds; ++c) {
            const uint8_t* cloud = g->m_clouds + size_t(c) * MODEL_CLOUD_BYTES;
            UseTransform(ByteGetLe32(cloud + 4));
            const uint32_t own = ByteGetLe32(cloud + 80);
            // Must come before the loop that writes to cloudOf, which has room for exactly the
            // emitters in the header.
            if (nextEmitter + own > emitters || c > 255)
                return MDL_ERR_CLOUDS;
            for (uint32_t e = 0; e < own; ++e)
                cloudOf[nextEmitter + e] = uint8_t(c);
            nextEmitter += own;
            nextObstacle += ByteGetLe32(cloud + 84);
            const uint32_t mtl = ByteGetLe32(cloud + 8);
            // Material numbers run through the layered list and then the binary one. With 4
            // layered and 2 binary materials, 3 is the last layered, 5 is binary material 1, and 6
            // is refused. Both lists must therefore be complete before the clouds are read. The
            // flag and shading changes are made to the shared material itself, so whatever else
            // uses that material sees them too.
            if (mtl < g->m_layeredMtls.size()) {
                ModelLayeredMtl& m = g->m_layeredMtls[mtl];
                m.layerFlags |= 0x8;
                if (m.shadingKind == 0 || m.shadingKind == 11)
                    m.shadingKind = 15;
            } else if (mtl - g->m_layeredMtls.size() < g->m_binaryMtls.size()) {
                g->m_binaryMtls[mtl - g->m_layeredMtls.size()].layerFlags |= 0x8;
            } else {
                return MDL_ERR_CLOUDS;
            }
        }
        if (nextEmitter != emitters || nextObstacle != obstacles)
            return MDL_ERR_CLOUDS;
        // Emitters of one action point together, in file order within one.
        g->m_sortedEmitters.resize(emitters);
        for (uint32_t e = 0; e < emitters; ++e)
            g->m_sortedEmitters[e] = e;
        // Sorts on the byte at offset 16 of each emitter record. Keys 2, 1, 2, 1 give the order 1,
        // 3, 0, 2; an unstable sort could swap equal keys and lose the file order.
        std::stable_sort(g->m_sortedEmitters.begin(), g->m_sortedEmitters.end(), [&](uint32_t a, uint32_t b) {
            return g->m_emitters[MODEL_EMITTER_BYTES * a + 16] < g->m_emitters[MODEL_EMITTER_BYTES * b + 16];
        });
        // Fills two lists parallel to m_sortedEmitters: the cloud of each emitter and its place
        // among that cloud's emitters in sorted order. For the order 1, 3, 0, 2 with emitters 0
        // and 1 in cloud 0 and 2 and 3 in cloud 1, the clouds are 0, 1, 0, 1 and the ranks 0, 0,
        // 1, 1.
        std::vector<uint32_t> rank(clouds, 0);
        for (uint32_t e : g->m_sortedEmitters) {
            g->m_emitterCloud.push_back(cloudOf[e]);
            g->m_emitterRank.push_back(uint8_t(rank[cloudOf[e]]++));
        }
        return 0;
    }
};

}  // namespace

// The list owns its renderer handles and closes them here; null entries are allowed and skipped.
ModelGeosetList::~ModelGeosetList() {
    for (HGrGeoset geoset : handles)
        if (geoset)
            GrGeosetClose(geoset);
}

// Drops all loaded content but keeps the name, kind, instance count, expiry and idle state, so the
// object keeps its bookkeeping across a reload.
void ModelGeometry::Reset() {
    const uint32_t kind = m_kind, count = m_instanceCount, expiry = m_expiry;
    const bool idle = m_idle;
    // Has to be a copy: a reference would read the member after the assignment below has emptied
    // it.
    const std::u16string name = m_name;
    *this = ModelGeometry();
    m_kind = kind;
    m_name = name;
    m_instanceCount = count;
    m_expiry = expiry;
    m_idle = idle;
}

// Fills g from an expanded chunk and returns 0 or the first error. Texture names and material file
// names must be in g beforehand, because material indices are checked against them. Sections are
// appended to g's lists, so g should hold no earlier geometry. After an error g keeps whatever was
// read up to that point.
uint32_t ModelGeometryParse(ModelGeometry* g, const uint8_t* data, uint32_t bytes) {
    if (bytes < 4 || ByteGetLe32(data) != MODEL_FORMAT)
        return MDL_ERR_FORMAT;
    // The parser runs on this copy, not on the caller's bytes, because the pointers it stores must
    // live as long as the geometry.
    g->m_data.assign(data, data + bytes);
    Parser p{g, MdlIn(g->m_data.data(), g->m_data.size()), nullptr};
    if (!p.in.Take(1, MODEL_GEOMETRY_HEADER_BYTES, &p.h))
        return MDL_ERR_HEADER;
    // Only cloth and lightning depend on a section bit. The other sections are always read and may
    // be empty through their header counts.
    const uint32_t sections = ByteGetLe32(p.h + 8);
    g->m_modelSignature = ByteGetLe32(p.h + 12);
    g->m_visSignature = ByteGetLe32(p.h + 16);
    g->m_classFlags = ByteGetLe32(p.h + 36);
    // The calls follow the order of the sections in the chunk, and an error skips all the later
    // ones.
    uint32_t error = p.Lights();
    if (!error)
        error = p.Layered();
    if (!error)
        error = p.Binary();
    if (!error && (sections & MODEL_SECTION_CLOTH))
        error = p.Cloth();
    if (!error && (sections & MODEL_SECTION_LIGHTNING))
        error = p.Lightning();
    if (!error)
        error = p.Geosets();
    if (!error)
        error = p.Collision(false);
    if (!error)
        error = p.Collision(true);
    if (!error)
        error = p.Streaks();
    if (!error)
        error = p.VisGroups();
    if (!error)
        error = p.Clouds();
    if (!error && p.in.Left())
        error = MDL_ERR_ANIM_FILE;  // bytes after the last section
    if (error)
        return error;
    // Done last because it needs the final counts. Kind 0 indexes geosets, 2 clouds and 4 cloths:
    // with 3 geosets, (0, 2) passes and (0, 3) is refused. Other kinds are accepted with any
    // index.
    for (const auto& group : g->m_visGroups)
        for (const auto& object : group) {
            const bool known = object.first == 0 || object.first == 2 || object.first == 4;
            const uint32_t limit = object.first == 0 ? g->m_geoCount : object.first == 2 ? g->m_cloudCount
                                                                                          : g->m_clothCount;
            if (known && object.second >= limit)
                return MDL_ERR_VIS_GROUPS;
        }
    if (g->m_cloudCount || g->m_clothCount || g->m_lightningSystemCount)
        g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_EFFECTS;
    if (g->m_classFlags & 0x1000)
        g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_CLASS_1000;
    // Class flags can ask for the same reserved transforms that the materials ask for; either
    // source is enough, as the bits are only ever added.
    if (g->m_classFlags & 0x10000)
        g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_RESERVE_TEX_PROJECTION_TRANSFORM;
    if (g->m_classFlags & 0x8000)
        g->m_geometryFlags |= MODEL_GEOMETRY_FLAG_RESERVE_TEX_IDENTITY_TRANSFORM;
    // Highest index plus one, so gaps count as well: using only transforms 0 and 7 gives 8.
    g->m_transformCount = p.anyTransform ? p.highestTransform + 1 : 0;
    return 0;
}
