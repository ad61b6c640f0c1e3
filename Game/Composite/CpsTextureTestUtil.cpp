// Texture helpers of the composite tests (see CpsTextureTestUtil.h).
#include "Game/Composite/CpsTextureTestUtil.h"

#include <chrono>
#include <thread>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"

// Builds a one-level picture of a single colour and encodes it as TGA in memory, giving bytes
// ready for TestCompositeStore. The pixel buffer is freed once encoded.
std::vector<uint8_t> TestCompositePictureFile(Coord2u dims, uint32_t colour) {
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < dims.x * dims.y; ++i)
        texels[i] = colour;
    TArray<uint8_t> out;
    GrImageWriteMemory(&out, "tga", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1);
    GrImageFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// True only if the file opened and the write succeeded; the handle is closed either way.
bool TestCompositeStore(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    if (!file)
        return false;
    const bool written = FileWrite(file, bytes.data(), uint32_t(bytes.size()));
    HandleClose(HandleRecOf(file));
    return written;
}

bool TestCompositeSettleTextures() {
    // A steady clock keeps the limit unaffected by changes of the system time. A modification that
    // can never finish costs the full 60 seconds and makes the result false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (GrTextureModPendingCount() && std::chrono::steady_clock::now() < deadline) {
        GrTextureBeginFrame();
        GrTextureUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return GrTextureModPendingCount() == 0;
}

uint32_t TestCompositeTexel(HGrTexture texture, uint32_t x, uint32_t y) {
    const Coord2u dims = GrTexture2dDataOf(GrTextureLookup(texture))->m_dims;
    // A recognisable value for points outside the texture, instead of a read past its texels.
    if (x >= dims.x || y >= dims.y)
        return 0xDEADBEEF;
    // Blitting into an A8R8G8B8 copy converts other formats, so compressed textures can be read
    // too. The copy's initial texels do not matter, as the blit covers all of them.
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    HGrTexture copy = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, 1,
                                      GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_NO_MIP_LEVELS);
    GrImageFree(bits);
    GrTextureBltFull(copy, {0, 0}, texture, 0);
    // Runs the whole queue, not just this copy, so reading a texel also completes any other
    // pending painting.
    TestCompositeSettleTextures();
    CGrTexture2dData* data = GrTexture2dDataOf(GrTextureLookup(copy));
    const uint32_t texel = reinterpret_cast<const uint32_t*>(data->m_bits[0])[y * dims.x + x];
    GrTextureClose(copy);
    return texel;
}

HGrTexture TestCompositeSolidTexture(Coord2u dims, uint32_t colour, uint32_t format) {
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < dims.x * dims.y; ++i)
        texels[i] = colour;
    HGrTexture argb = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, 1,
                                      GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_NO_MIP_LEVELS);
    GrImageFree(bits);
    if (format == GR_FORMAT_A8R8G8B8)
        return argb;
    // Other formats are made by blitting the plain picture into a blank texture, which leaves the
    // conversion to the blit. Settling before the return means the caller receives a finished
    // texture, which it must close.
    HGrTexture texture = GrTextureCreateBlank(format, dims, 0, GR_TEXTURE_ENABLE_MODIFICATION);
    GrTextureBltFull(texture, {0, 0}, argb, 0);
    GrTextureClose(argb);
    TestCompositeSettleTextures();
    return texture;
}
