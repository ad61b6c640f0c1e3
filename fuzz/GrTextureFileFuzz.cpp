// Texture files from the archive and from disk are outside data: whatever
// the bytes, a texture made from them is a decoded image or the transparent
// placeholder, and a back-end reading its description and levels stays
// inside the pixels. The first byte chooses the texture's flags and whether
// the file is read as a 2-D or a cube texture.
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/GrTextureFile.h"
#include "fuzz/FuzzTempFile.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::u16string& FilePath() {
    static const std::u16string s_path = [] {
        const std::string path = FuzzTempFile("hm-texture-fuzz", ".img");
        return std::u16string(path.begin(), path.end());
    }();
    return s_path;
}

bool WriteInput(const uint8_t* data, size_t size) {
    const std::u16string& wide = FilePath();
    const std::string path(wide.begin(), wide.end());
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size || !WriteInput(data + 1, size - 1))
        return 0;
    const uint8_t choice = data[0];
    const uint32_t flags =
        (choice & 1 ? GR_TEXTURE_NO_MIP_LEVELS : 0) | (choice & 2 ? GR_TEXTURE_BLIT_SOURCE : 0);
    const bool cube = choice & 4;
    HGrTexture texture = cube ? GrTextureCubeCreateFromFile(FilePath().c_str(), flags)
                              : GrTextureCreateFromFile(FilePath().c_str(), flags);
    const uint32_t id = GrTextureGetId(texture);
    uint32_t width = 0, height = 0, levels = 0, textureFlags = 0;
    GrTextureDdiGetInfo(id, &width, &height, &levels, &textureFlags);
    if (uint64_t(width) * height <= (1u << 22)) {
        const uint32_t level = levels - 1;
        const uint32_t w = width >> level ? width >> level : 1, h = height >> level ? height >> level : 1;
        std::vector<uint32_t> texels(size_t(w) * h);
        if (cube)
            GrTextureDdiCubeBlt(id, choice % 6, texels.data(), GR_FORMAT_A8R8G8B8, 4 * w, level);
        else
            GrTextureDdiBlt(id, texels.data(), GR_FORMAT_A8R8G8B8, 4 * w, level);
    }
    GrTextureClose(texture);
    return 0;
}
