// The pictures the user interface shows of models (a downloaded model's
// streams 1 and 12) are outside data: whatever their bytes, the loader gives
// a texture, the placeholder or nothing, and reads only within them. The
// first byte splits the input between the picture and the second picture.
#include "MdlFuzzSeeds.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlPicture.h"

#include <vector>

namespace {

constexpr uint32_t kFileId = 0x2f0002;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    std::vector<std::vector<uint8_t>> seeds;
    for (const ContentModel& model : mdlfuzz::Fixtures()) {
        if (model.picture.empty())
            continue;
        const std::vector<uint8_t> bytes = mdlfuzz::Compact(model);
        mdlfuzz::WriteStream(model.fileId, MODEL_STREAM_COMPACT, bytes);
        ModelFileExpand(model.fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
        const std::vector<uint8_t> picture = mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_UI_IMPOSTOR);
        const std::vector<uint8_t> extra = mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_UI_IMPOSTOR_EXTRA);
        std::vector<uint8_t> seed = {uint8_t(picture.size() > 255 ? 255 : picture.size())};
        seed.insert(seed.end(), picture.begin(), picture.end());
        seed.insert(seed.end(), extra.begin(), extra.end());
        seeds.push_back(seed);
        seeds.push_back(picture);
    }
    mdlfuzz::WriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (HGrTexture texture = MdlPictureFromChunk(data, uint32_t(size), 0))
        GrTextureClose(texture);
    if (!size)
        return 0;
    // Scaled so that whole pictures of any size can be split off.
    const size_t split = 1 + (size - 1) * data[0] / 255;
    mdlfuzz::WriteStream(kFileId, MODEL_STREAM_UI_IMPOSTOR, std::vector<uint8_t>(data + 1, data + split));
    mdlfuzz::WriteStream(kFileId, MODEL_STREAM_UI_IMPOSTOR_EXTRA,
                         std::vector<uint8_t>(data + split, data + size));
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFileId, path);
    HGrTexture picture = nullptr, second = nullptr;
    ModelLoadPictureTextures(path, &picture, 0, &second, 0);
    if (picture)
        GrTextureClose(picture);
    if (second)
        GrTextureClose(second);
    return 0;
}
