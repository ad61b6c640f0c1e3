// Model picture textures (see MdlPicture.h).
#include "Engine/Model/MdlPicture.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFileRead.h"
#include "Engine/Model/MdlFormat.h"

#include <cstring>
#include <vector>

namespace {

// A transparent 4 x 4 DXT1 block: both colours white with the first not
// above the second, every texel index 3.
HGrTexture Placeholder() {
    // At 4 x 4, a single DXT1 level is exactly one 8-byte block, so the copy below fills the whole
    // level.
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_DXT1, {4, 4}, 1, nullptr);
    const uint8_t block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    memcpy(bits[0], block, sizeof block);
    // The texture takes the bits over, so they are not freed here.
    return GrTextureCreate(bits, GR_FORMAT_DXT1, {4, 4}, 1, GR_TEXTURE_ENABLE_MODIFICATION |
                                                             GR_TEXTURE_TRANSFER_OWNERSHIP);
}

}  // namespace

HGrTexture MdlPictureFromChunk(const uint8_t* chunk, uint32_t bytes, uint32_t flags) {
    // The size test must stay first: it stops the evaluation before the words at 0 and 8 are read
    // from a short chunk. The word at 4 is not looked at.
    if (bytes < MODEL_PICTURE_HEADER_BYTES || ByteGetLe32(chunk) != 1 || ByteGetLe32(chunk + 8) != 1)
        return nullptr;
    const uint32_t offset = ByteGetLe32(chunk + 12);
    // The upper limit also keeps bytes - offset below from wrapping round. An offset equal to
    // bytes passes and hands the decoder zero bytes.
    if (offset < MODEL_PICTURE_HEADER_BYTES || offset > bytes)
        return nullptr;
    // The image starts where the chunk says it does.
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    if (!GrImageReadMemory(bytes - offset, chunk + offset, &bits, nullptr, &format, &dims, &levels))
        return Placeholder();
    if (!GrTextureDimsValid(dims)) {
        // Ownership would pass only in the create call below, so this early exit has to free the
        // decoded bits itself.
        GrImageFree(bits);
        return Placeholder();
    }
    return GrTextureCreate(bits, format, dims, levels, flags | GR_TEXTURE_TRANSFER_OWNERSHIP);
}

void ModelLoadPictureTextures(const char16_t path[], HGrTexture* picture, uint32_t pictureFlags, HGrTexture* second,
                              uint32_t secondFlags) {
    if (picture)
        *picture = nullptr;
    if (second)
        *second = nullptr;
    // A nonzero id settles the source: this branch returns in every case, and the disk code below
    // runs only for id 0.
    if (const uint32_t fileId = FileIdFromPath(path)) {
        // Stream 1 decides for both outputs: when it is missing and cannot be unpacked, stream 12
        // is not tried either.
        if (!FileExistsId(nullptr, fileId, MODEL_STREAM_UI_IMPOSTOR) && !IMdlDecompUnpackUiImpostor(fileId))
            return;
        std::vector<uint8_t> bytes;
        if (picture && MdlReadStream(fileId, MODEL_STREAM_UI_IMPOSTOR, &bytes))
            *picture = MdlPictureFromChunk(bytes.data(), uint32_t(bytes.size()), pictureFlags);
        // This one goes through the texture file loader, so neither the header checks nor the
        // placeholder of MdlPictureFromChunk apply to it.
        if (second && FileExistsId(nullptr, fileId, MODEL_STREAM_UI_IMPOSTOR_EXTRA)) {
            char16_t streamPath[FILE_ID_MAX_PATH];
            FileIdStreamToPath(fileId, MODEL_STREAM_UI_IMPOSTOR_EXTRA, streamPath);
            *second = GrTextureCreateFromFile(streamPath, secondFlags);
        }
        return;
    }
    if (!picture)
        return;
    HFile file = FileOpen(path, FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
    if (!file)
        return;
    std::vector<uint8_t> bytes;
    MdlReadFile(file, &bytes);
    HandleClose(HandleRecOf(file));
    const uint32_t type = RiffGetType(bytes.data(), uint32_t(bytes.size()));
    if (type != RIFF_TYPE_MODEL && type != RIFF_TYPE_MODEL2)
        return;
    // The container is opened on the bytes in memory, so the vector has to outlive riff; the file
    // itself is already closed.
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    if (!riff)
        return;
    uint32_t chunkBytes = 0;
    // The texture is built while the chunk is locked. Only a successful lock is undone, whereas
    // the close below runs either way.
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_UI_IMPOSTOR, &chunkBytes)) {
        *picture = MdlPictureFromChunk(chunk, chunkBytes, pictureFlags);
        RiffUnlockChunk(riff, MODEL_CHUNK_UI_IMPOSTOR);
    }
    RiffClose(riff);
}
