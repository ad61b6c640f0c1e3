// Cube texture data, creation, file loading and the cube blit callback.
#include "Engine/Gr/GrTextureCube.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"

#include <algorithm>

namespace {

// Serves cube textures to the back-end from one image block holding six faces. Pixels enter
// through SetBits, either from a caller's table or from the file loader by way of DecodeFile and
// SetFileImage, and leave through GrTextureDdiCubeBlt. A file cube already has a handle and a
// device id while its load is still pending, so queries and blits give a 4 x 4 DXT1 answer as long
// as there are no faces. The counter follows the constructor and destructor of the data.
uint32_t s_textureCubeCount;

class CGrTextureCubeData final : public CGrTextureData {
public:
    explicit CGrTextureCubeData(uint32_t flags) : CGrTextureData(flags) { ++s_textureCubeCount; }
    // Destroying the file record also closes its open file and takes it out of the table, so a
    // later request for the path starts with a new data.
    ~CGrTextureCubeData() override {
        ImgMemFree(m_faces);
        GrTextureFileDestroy(m_file);
        m_file = nullptr;
        ASSERT(s_textureCubeCount);
        --s_textureCubeCount;
    }

    void ReleaseBits() override {}  // cube pixels stay
    // Copying serves modification, and both creation functions refuse
    // GR_TEXTURE_ENABLE_MODIFICATION, so a call here is a programming error.
    CGrTextureData* Clone(uint32_t) override {
        FATAL("0");
        return nullptr;
    }
    void Update() override {}
    void GetInfo(Coord2u* dims, uint32_t* levels, uint32_t* flags) override {
        // The back-end needs the final size, so a pending load is finished here, blocking. A file
        // the archive still lacks stays pending even then, and the 4 x 4 answer below is given.
        if (!m_ready && m_file && GrTextureFileIsPending(m_file))
            GrTextureFileLoadNow(m_file);
        // Cleared after the load, whose SetBits sets it again. Were it cleared first, it would
        // stay set and the next change would not free the device id.
        m_changed = false;
        if (m_faces || IsRenderTarget()) {
            *dims = m_dims;
            *levels = m_levels;
        } else {
            *dims = {4, 4};
            *levels = 1;
        }
        *flags = m_flags;
    }
    uint32_t GetFormat() override {
        return m_faces || IsRenderTarget() ? m_format : uint32_t(GR_FORMAT_DXT1);
    }
    uint32_t GetType() const override { return DDI_TEXTURE_CUBE; }
    bool IsReady() const override { return m_ready; }
    bool Detach() override { return false; }
    uint32_t WriteFile(const char16_t[]) override { return 0; }

    bool DecodeFile(const void* content, uint32_t bytes, void** image, uint32_t* format, Coord2u* dims,
                    uint32_t* levels) override {
        ImgCubeTable faces = nullptr;
        const bool ok = GrImageReadCubeMemory(bytes, content, &faces, format, dims, levels) != 0;
        *image = faces;
        return ok;
    }
    // The file's level count is passed both as provided and as requested, so
    // GR_TEXTURE_FORCE_MIP_LEVELS keeps it; otherwise an 8 x 8 file with one level grows to four.
    // Ownership goes along, so SetBits keeps the block or frees it.
    void SetFileImage(void* image, uint32_t format, Coord2u dims, uint32_t levels) override {
        SetBits(static_cast<ImgCubeTable>(image), format, dims, levels, levels, true);
    }
    void SetPlaceholder() override {
        ImgMemFree(m_faces);
        // SetBits asserts that there are no faces yet.
        m_faces = nullptr;
        ImgCubeTable block = ImgMemAllocCube(GR_FORMAT_DXT1, {4, 4}, 1);
        for (uint32_t face = 0; face < IMG_CUBE_FACES; ++face)
            std::copy(GR_TEXTURE_PLACEHOLDER_BLOCK, GR_TEXTURE_PLACEHOLDER_BLOCK + 8, block[face][0]);
        // Not transferred, because the block has one level while 4 x 4 normally gets three (4, 2,
        // 1): SetBits copies level 0 and generates the rest. The block is therefore still ours to
        // free.
        SetBits(block, GR_FORMAT_DXT1, {4, 4}, 1, 0, false);
        ImgMemFree(block);
    }

    // The 2-D assignment, per face; the devices are told through the id.
    void SetBits(ImgCubeTable faces, uint32_t format, Coord2u dims, uint32_t provided, uint32_t requested,
                 bool transfer) {
        ASSERTMSG(!m_faces, "!m_bits");
        m_format = format;
        m_dims = dims;
        // Without either flag the chain runs down to 1 x 1: 64 x 64 gives seven levels.
        if (requested && (m_flags & GR_TEXTURE_FORCE_MIP_LEVELS))
            m_levels = requested;
        else
            m_levels = (m_flags & GR_TEXTURE_NO_MIP_LEVELS) ? 1 : ImgCalcLevelCount(dims);
        bool rejected = false;
        if (faces && transfer) {
            // The block is adopted only if its layout fits the level count just chosen. Otherwise
            // faces stays set, the copy below reads from it, and it is freed afterwards.
            if (ImgMemValidateCube(faces, format, dims, m_levels) && !IsRenderTarget()) {
                m_faces = faces;
                faces = nullptr;
            } else {
                rejected = true;
            }
        }
        if (faces && !IsRenderTarget()) {
            m_faces = ImgMemAllocCube(format, dims, m_levels);
            // With one level provided and seven wanted, level 0 is copied and 1 to 6 are
            // generated. With four provided and GR_TEXTURE_NO_MIP_LEVELS, one is copied and none
            // generated.
            const uint32_t copied = std::min(m_levels, provided);
            for (uint32_t face = 0; face < IMG_CUBE_FACES; ++face) {
                ImgBltLevels(m_faces[face], nullptr, format, nullptr, faces[face], nullptr, format, nullptr,
                             dims, copied, 0, nullptr);
                if (copied < m_levels)
                    ImgMipGenerate(m_faces[face], format, dims, nullptr, copied, m_levels);
            }
        } else if (m_faces && provided < m_levels) {
            // An adopted block already has room for the whole chain, so the missing levels are
            // filled in place.
            for (uint32_t face = 0; face < IMG_CUBE_FACES; ++face)
                ImgMipGenerate(m_faces[face], format, dims, nullptr, provided, m_levels);
        }
        if (rejected)
            ImgMemFree(faces);
        m_ready = true;
        // The id is freed once per change seen by the back-end: further changes stay quiet until
        // GetInfo clears the flag.
        if (!m_changed) {
            m_changed = true;
            GrIdFree(DDI_ID_TEXTURE, m_id);
        }
    }

    ImgCubeTable m_faces = nullptr;
};

CGrTextureCubeData* DerefCube(uint32_t textureId) {
    auto* data = static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId));
    // 2-D textures use the same id type, so the kind must be checked before the downcast.
    ASSERTMSG(data->GetType() == DDI_TEXTURE_CUBE, "data.GetType() == DDI_TEXTURE_CUBE");
    return static_cast<CGrTextureCubeData*>(data);
}

// The key is that of 2-D texture handles, which is why GrTextureClose or GrTextureGetType also
// take a cube.
HGrTexture MakeCubeHandle(CGrTexture* texture) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    return HandleFromRec<HGrTexture>(HandleCreate(texture, "HGrTextureCube", GR_KEY_TEXTURE));
}

}  // namespace

HGrTexture GrTextureCubeCreate(ImgCubeTable faces, uint32_t format, Coord2u dims, uint32_t levels,
                               uint32_t flags) {
    ASSERTMSG(faces, "bits");
    ASSERTMSG(format < GR_FORMATS, "format < GR_FORMATS");
    ASSERTMSG(!(ImgFmtClassify(format) & IMG_FMT_PALETTED), "!(ImgFmtClassify(format) & IMG_FMT_PALETTED)");
    ASSERTMSG(GrTextureDimsValid(dims), "!CIGrTextureCubeData::CheckDimsError(dims)");
    ASSERTMSG(levels, "levels");
    ASSERTMSG(!(flags & GR_TEXTURE_ENABLE_MODIFICATION), "!(flags & GR_TEXTURE_ENABLE_MODIFICATION)");
    auto* data = new CGrTextureCubeData(flags);
    // Ownership transfer is read from the argument, since the data's normalised flags no longer
    // hold that bit.
    data->SetBits(faces, format, dims, levels, levels, (flags & GR_TEXTURE_TRANSFER_OWNERSHIP) != 0);
    auto* texture = new CGrTexture(data, true);
    return MakeCubeHandle(texture);
}

HGrTexture GrTextureCubeCreateFromFile(const char16_t path[], uint32_t flags) {
    ASSERTMSG(path, "filename");
    ASSERTMSG(!(flags & GR_TEXTURE_CURSOR), "!(flags & GR_TEXTURE_CURSOR)");
    ASSERTMSG(!(flags & GR_TEXTURE_TRANSFER_OWNERSHIP), "!(flags & GR_TEXTURE_TRANSFER_OWNERSHIP)");
    ASSERTMSG(!(flags & GR_TEXTURE_ENABLE_MODIFICATION), "!(flags & GR_TEXTURE_ENABLE_MODIFICATION)");
    CGrTextureFileTable& table = GrTextureFileTableCube();
    // Part of the lookup key: a one-level and a mipmapped request for the same path have different
    // chains and need separate data.
    const uint32_t mipKey = (flags & GR_TEXTURE_NO_MIP_LEVELS) ? 0 : 1;
    CGrTextureFile* file = table.Find(path, mipKey);
    const bool isNew = !file;
    CGrTextureData* data;
    if (file) {
        data = file->m_data;
        data->m_flags |= flags;
    } else {
        data = new CGrTextureCubeData(flags);
        file = table.Add(path, mipKey, data);
    }
    // Cubes are read-only, so requests for one file share a single texture object.
    CGrTexture* texture = data->m_readOnlyTexture ? data->m_readOnlyTexture : new CGrTexture(data, true);
    HGrTexture handle = MakeCubeHandle(texture);
    if (isNew) {
        ASSERTMSG(!data->m_file, "!m_file");
        // False means a disk file that was not found. The record is then dropped and a later
        // request tries the disk again, while this handle keeps showing the placeholder.
        if (GrTextureFileLoad(file, false, nullptr))
            data->m_file = file;
        else
            GrTextureFileDestroy(file);
    }
    return handle;
}

void GrTextureCubeUpdate() {
    GrTextureFileTableCube().RunLoader();
}

uint32_t GrTextureCubeGetDataCount() {
    return s_textureCubeCount;
}

bool GrTextureDdiCubeBlt(uint32_t textureId, uint32_t face, void* destBits, uint32_t destFormat,
                         uint32_t destPitch, uint32_t level) {
    CGrTextureCubeData* data = DerefCube(textureId);
    ASSERTMSG(!data->IsRenderTarget(), "!(m_flags & DDI_TEXTURE_RENDER_TARGET)");
    ASSERTMSG(face < IMG_CUBE_FACES, "face < 6");
    const uint8_t* source = nullptr;
    uint32_t format = GR_FORMAT_DXT1;
    Coord2u dims;
    if (data->m_faces) {
        ASSERTMSG(level < data->m_levels, "level < m_levels");
        dims = ImgCalcLevelDims(data->m_dims, level);
        source = data->m_faces[face][level];
        format = data->m_format;
    } else {
        dims = ImgCalcLevelDims({4, 4}, level);
    }
    if (!source) {
        source = GR_TEXTURE_PLACEHOLDER_BLOCK;
        format = GR_FORMAT_DXT1;
        dims = {std::min(dims.x, 4u), std::min(dims.y, 4u)};
    }
    // ImgBltLevels works on tables of levels, so the single level is wrapped in tables of one
    // entry.
    uint8_t* const to[1] = {static_cast<uint8_t*>(destBits)};
    const uint8_t* const from[1] = {source};
    const uint32_t pitch[1] = {destPitch};
    uint32_t passes = 1;
    const bool ok =
        ImgBltLevels(to, nullptr, destFormat, pitch, from, nullptr, format, nullptr, dims, 1, 0, &passes);
    // A conversion of several passes is only reported as slow; the pixels have been delivered.
    if (ok && passes > 1)
        GrPerfWarnConversion(__FILE__, __LINE__, "DdiTextureCubeBlt()", destFormat, format, 0);
    return ok;
}
