// The renderer's image entry points over the image library.
#include "Engine/Gr/Img/GrImage.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgOtex.h"
#include "Engine/Gr/Img/ImgScale.h"

#include <cstring>
#include <strings.h>

namespace {

using ImageProbe = uint32_t (*)(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
using ImageReader = uint32_t (*)(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                                 ImgLevelTable bits, uint32_t* palette);
using ImageWriter = uint32_t (*)(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                                 uint32_t levels, TArray<uint8_t>* out);

struct ImageFileType {
    ImageProbe probe;
    ImageReader read;
};

// Probed in this order; the first that accepts the data reads it.
const ImageFileType s_readers[] = {
    {ImgOtexProbe, ImgOtexRead},
};

struct ImageWriterEntry {
    const char* extension;
    ImageWriter write;
};

const ImageWriterEntry s_writers[] = {
    {"otex", ImgOtexWriteOtex},
    {"ottx", ImgOtexWriteOttx},
};

}  // namespace

uint32_t GrImageReadMemory(size_t bytes, const void* data, ImgLevelTable* bits, uint32_t** palette,
                           uint32_t* format, Coord2u* dims, uint32_t* levels) {
    *bits = nullptr;
    if (palette)
        *palette = nullptr;
    *format = GR_FORMATS;
    *dims = {0, 0};
    *levels = 0;
    if (!bytes || !data)
        return 0;
    for (const ImageFileType& type : s_readers) {
        uint32_t probedFormat, probedLevels;
        Coord2u probedDims;
        if (!type.probe(data, bytes, &probedFormat, &probedDims, &probedLevels))
            continue;
        uint32_t* imagePalette = nullptr;
        ImgLevelTable image = ImgMemAlloc(probedFormat, probedDims, probedLevels, &imagePalette);
        // The allocation may clamp the level count to the full chain.
        uint32_t allocated = 0;
        while (image[allocated])
            ++allocated;
        if (!type.read(data, bytes, probedFormat, probedDims, allocated, image, imagePalette)) {
            ImgMemFree(image);
            return 0;
        }
        *bits = image;
        if (palette)
            *palette = imagePalette;
        *format = probedFormat;
        *dims = probedDims;
        *levels = allocated;
        return 1;
    }
    return 0;
}

uint32_t GrImageWriteFile(TArray<uint8_t>* fileData, const char* pathOrExtension, ImgLevelTable bits,
                          const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels) {
    ASSERTMSG(fileData, "fileData");
    ASSERT(palette || !(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    const uint32_t full = ImgCalcLevelCount(dims);
    if (levels > full)
        levels = full;
    const char* dot = strrchr(pathOrExtension, '.');
    const char* extension = dot ? dot + 1 : pathOrExtension;
    for (const ImageWriterEntry& writer : s_writers) {
        if (strcasecmp(extension, writer.extension))
            continue;
        fileData->SetChunk(65536);
        fileData->SetCount(0);
        return writer.write(bits, palette, format, dims, levels, fileData);
    }
    return 0;
}

ImgLevelTable GrImageAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** palette) {
    return ImgMemAlloc(format, dims, levels, palette);
}

void GrImageFree(ImgLevelTable bits) {
    ImgMemFree(bits);
}

uint32_t GrImageCalcLevelCount(Coord2u dims) {
    return ImgCalcLevelCount(dims);
}

uint32_t GrImageBlt(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, ImgLevelTable sourceBits,
                    const uint32_t* sourcePalette, uint32_t sourceFormat, Coord2u dims, uint32_t levels,
                    uint32_t flags) {
    return ImgBltLevels(destBits, destPalette, destFormat, nullptr, sourceBits, sourcePalette, sourceFormat, nullptr,
                        dims, levels, flags, nullptr)
               ? 1
               : 0;
}

uint32_t GrImageScale(uint8_t* destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destDims,
                      const uint8_t* sourceBits, const uint32_t* sourcePalette, uint32_t sourceFormat,
                      Coord2u sourceDims, float sharpness) {
    ASSERT(destDims.x && destDims.y && sourceDims.x && sourceDims.y);
    ASSERT(destFormat < GR_FORMATS && sourceFormat < GR_FORMATS);
    // Through A8R8G8B8 copies unless a side already is one.
    const uint8_t* source = sourceBits;
    uint8_t* sourceCopy = nullptr;
    if (sourceFormat != GR_FORMAT_A8R8G8B8) {
        sourceCopy = static_cast<uint8_t*>(MEM_ALLOC(4 * size_t(sourceDims.x) * sourceDims.y, 0));
        uint8_t* dest[1] = {sourceCopy};
        const uint8_t* from[1] = {sourceBits};
        if (!ImgBltLevels(dest, nullptr, GR_FORMAT_A8R8G8B8, nullptr, from, sourcePalette, sourceFormat, nullptr,
                          sourceDims, 1, 0, nullptr)) {
            MemFree(sourceCopy);
            return 0;
        }
        source = sourceCopy;
    }
    uint8_t* dest = destBits;
    uint8_t* destCopy = nullptr;
    if (destFormat != GR_FORMAT_A8R8G8B8) {
        destCopy = static_cast<uint8_t*>(MEM_ALLOC(4 * size_t(destDims.x) * destDims.y, 0));
        dest = destCopy;
    }
    ImgScaleImage(reinterpret_cast<uint32_t*>(dest), destDims, reinterpret_cast<const uint32_t*>(source),
                  sourceDims, sharpness);
    uint32_t result = 1;
    if (destCopy) {
        uint8_t* to[1] = {destBits};
        const uint8_t* from[1] = {destCopy};
        result = ImgBltLevels(to, destPalette, destFormat, nullptr, from, nullptr, GR_FORMAT_A8R8G8B8, nullptr,
                              destDims, 1, 0, nullptr)
                     ? 1
                     : 0;
    }
    MemFree(sourceCopy);
    MemFree(destCopy);
    return result;
}
