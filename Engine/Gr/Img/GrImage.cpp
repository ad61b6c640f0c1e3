// The renderer's image entry points over the image library.
#include "Engine/Gr/Img/GrImage.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgBmp.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgFile.h"
#include "Engine/Gr/Img/ImgFlip.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgJpeg.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "Engine/Gr/Img/ImgOtex.h"
#include "Engine/Gr/Img/ImgPal.h"
#include "Engine/Gr/Img/ImgPcx.h"
#include "Engine/Gr/Img/ImgPsd.h"
#include "Engine/Gr/Img/ImgScale.h"
#include "Engine/Gr/Img/ImgTga.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads, writes and reworks images held as tables of level pointers, handing the per-format and
// pixel work to the image library. Reading goes from path to open file to memory, where the first
// probe that accepts the data names its format, size and levels, and the reader paired with it
// fills memory allocated to match. Writing picks a writer by name extension and encodes into a
// byte array before a file is touched. Scaling and mip building work in A8R8G8B8 and convert on
// the way in and out. The shared state is two constant tables, and functions that report success
// return 1 for it and 0 for failure.
struct ImageFileType {
    ImgFileProbe probe;
    ImgFileReader read;
};

// Probed in this order; the first that accepts the data reads it. TGA comes
// last: its header has no signature, so it accepts the most.
const ImageFileType s_readers[] = {
    {ImgOtexProbe, ImgOtexRead}, {ImgDdsProbe, ImgDdsRead}, {ImgBmpProbe, ImgBmpRead}, {ImgDcxProbe, ImgDcxRead},
    {ImgPcxProbe, ImgPcxRead},   {ImgPsdProbe, ImgPsdRead}, {ImgTgaProbe, ImgTgaRead},
};

struct ImageWriterEntry {
    const char* extension;
    ImgFileWriter write;
};

// Extensions are stored without the dot and matched without regard to case. A format may stand in
// one table only: "jpg" and "raw" have a writer here but no reader of their own in s_readers.
const ImageWriterEntry s_writers[] = {
    {"otex", ImgOtexWriteOtex}, {"ottx", ImgOtexWriteOttx}, {"bmp", ImgBmpWritePlain}, {"dcx", ImgDcxWrite},
    {"dds", ImgDdsWrite},       {"jpg", ImgJpegSave},       {"pcx", ImgPcxWrite},      {"psd", ImgPsdWrite},
    {"raw", ImgRawWrite},       {"rle", ImgBmpWriteRle},    {"tga", ImgTgaWrite},
};

// Gives each output the caller asked for its empty value, so every later failure can return
// without touching them. GR_FORMATS, one past the valid formats, stands for no format. A palette
// may be asked for only along with the pixels, because it is released with them and would
// otherwise have no owner.
void ReadReset(ImgLevelTable* bits, uint32_t** palette, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    ASSERTMSG(bits || !palette, "bits || !palette");
    if (bits)
        *bits = nullptr;
    if (palette)
        *palette = nullptr;
    if (format)
        *format = GR_FORMATS;
    if (dims)
        *dims = {0, 0};
    if (levels)
        *levels = 0;
}

// Converts a decoded paletted image into new memory of the target format.
ImgLevelTable ReadDepalettize(ImgLevelTable image, const uint32_t* palette, uint32_t target, Coord2u dims,
                              uint32_t levels) {
    // No palette is asked for, as the target is a direct colour format. The source image stays the
    // caller's to free, whether or not the conversion works.
    ImgLevelTable converted = ImgMemAlloc(target, dims, levels, nullptr);
    if (!ImgBltLevels(converted, nullptr, target, nullptr, image, palette, GR_FORMAT_P8, nullptr, dims, levels, 0,
                      nullptr)) {
        ImgMemFree(converted);
        return nullptr;
    }
    return converted;
}

// Finds the writer of a name's extension: the part after its last ".", or
// the whole name without one.
ImgFileWriter FindWriter(const char* name) {
    // "shots/a.b.TGA" gives "TGA", and a bare "tga", which is what GrImageWriteFile passes, is
    // taken whole. A name ending in a dot gives an empty extension, which matches no entry.
    const char* dot = strrchr(name, '.');
    const char* extension = dot ? dot + 1 : name;
    for (const ImageWriterEntry& writer : s_writers) {
        // StrCmpI returns zero for equal strings.
        if (!StrCmpI(extension, writer.extension))
            return writer.write;
    }
    return nullptr;
}

// Turns a requested level count into one the image can have: 0 asks for the full chain and larger
// counts are cut to it. With a full chain of 4, requests of 0 and 9 both give 4, while 2 stays 2.
// An image with a zero side has no chain to count, so its request passes through unchanged.
uint32_t WriteLevelCount(Coord2u dims, uint32_t levels) {
    if (!dims.x || !dims.y)
        return levels;
    const uint32_t full = ImgCalcLevelCount(dims);
    return levels && levels < full ? levels : full;
}

}  // namespace

// Each output may be null, and what is asked for decides the work done. Asking for pixels without
// a palette turns a paletted image into direct colour. The caller owns the returned table and
// frees it with GrImageFree, which takes the palette along.
uint32_t GrImageReadMemory(size_t bytes, const void* data, ImgLevelTable* bits, uint32_t** palette,
                           uint32_t* format, Coord2u* dims, uint32_t* levels) {
    ReadReset(bits, palette, format, dims, levels);
    if (!bytes || !data)
        return 0;
    const ImageFileType* type = nullptr;
    uint32_t fileFormat = GR_FORMATS, fileLevels = 0;
    Coord2u fileDims{};
    for (const ImageFileType& candidate : s_readers) {
        if (candidate.probe(data, bytes, &fileFormat, &fileDims, &fileLevels)) {
            type = &candidate;
            break;
        }
    }
    if (!type)
        return 0;

    const bool paletted = (ImgFmtClassify(fileFormat) & IMG_FMT_PALETTED) != 0;
    ImgLevelTable image = nullptr;
    uint32_t* imagePalette = nullptr;
    // Size and level count come from the probe alone. A format query on a paletted file still
    // needs a decode, because the format reported below depends on the alpha in its palette.
    if (bits || (format && paletted)) {
        image = ImgMemAlloc(fileFormat, fileDims, fileLevels, &imagePalette);
        // The allocation clamps the level count to the full chain.
        uint32_t allocated = 0;
        // Counts the table entries up to the first null one, so the reader is never given a level
        // without memory. If the header claims 6 levels and the allocation holds 4, fileLevels
        // becomes 4.
        while (allocated < fileLevels && image[allocated])
            ++allocated;
        fileLevels = allocated;
        if (!type->read(data, bytes, fileFormat, fileDims, fileLevels, image, imagePalette)) {
            ImgMemFree(image);
            return 0;
        }
    }
    uint32_t reportedFormat = fileFormat;
    // The caller has nowhere to put a palette, so P8 would be of no use to it. The format is
    // reported the same way with or without bits, so a query made first agrees with the read that
    // follows.
    if (paletted && !palette && image) {
        reportedFormat = ImgPalHasAlpha(imagePalette) ? GR_FORMAT_A8R8G8B8 : GR_FORMAT_R8G8B8;
        if (bits) {
            ImgLevelTable converted = ReadDepalettize(image, imagePalette, reportedFormat, fileDims, fileLevels);
            // The paletted original has been read by now and is freed before the result is tested,
            // so the failure return leaks nothing.
            ImgMemFree(image);
            if (!converted) {
                LogWrite(LOG_ERROR, "Paletted image of %ux%u could not be converted", fileDims.x, fileDims.y);
                return 0;
            }
            image = converted;
            // The palette went with the freed image and must not be used again.
            imagePalette = nullptr;
        }
    }
    if (bits) {
        *bits = image;
        if (palette)
            *palette = imagePalette;
    } else if (image) {
        // Decoded only to look at the palette, so nothing is handed out.
        ImgMemFree(image);
    }
    // The outputs are written only once nothing can fail any more; until here they keep the values
    // from ReadReset.
    if (format)
        *format = reportedFormat;
    if (dims)
        *dims = fileDims;
    if (levels)
        *levels = fileLevels;
    return 1;
}

// Without wait, a file whose data has not arrived gives GR_IMAGE_READ_PENDING and empty outputs,
// and the caller may ask again later. The file stays open and remains the caller's in every case.
uint32_t GrImageReadOpenFile(HFile file, bool wait, ImgLevelTable* bits, uint32_t** palette, uint32_t* format,
                             Coord2u* dims, uint32_t* levels) {
    ReadReset(bits, palette, format, dims, levels);
    if (!wait && !FileIsReady(file))
        return GR_IMAGE_READ_PENDING;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    // An empty file or a failed lock needs no test here, since GrImageReadMemory returns 0 for no
    // bytes or no data. The decoded image has its own memory, so the file data can be unlocked
    // straight after.
    const uint32_t result = GrImageReadMemory(bytes, data, bits, palette, format, dims, levels);
    FileUnlockData(file, data);
    return result;
}

uint32_t GrImageReadFile(const char16_t path[], ImgLevelTable* bits, uint32_t** palette, uint32_t* format,
                         Coord2u* dims, uint32_t* levels) {
    // Repeated in the calls below, but needed here for the return when the file does not open.
    ReadReset(bits, palette, format, dims, levels);
    HFile file = FileOpen(path, FILE_OPEN_READ, nullptr);
    if (!file)
        return 0;
    // With wait set the result is never GR_IMAGE_READ_PENDING, so callers see only 0 or 1.
    const uint32_t result = GrImageReadOpenFile(file, true, bits, palette, format, dims, levels);
    HandleClose(HandleRecOf(file));
    return result;
}

// Accepts DDS data holding a cube and nothing else. Unlike in the other readers, format, dims and
// levels must not be null; faces may be, which makes this a query that decodes no pixels.
uint32_t GrImageReadCubeMemory(size_t bytes, const void* data, ImgCubeTable* faces, uint32_t* format,
                               Coord2u* dims, uint32_t* levels) {
    if (faces)
        *faces = nullptr;
    *format = GR_FORMATS;
    *dims = {0, 0};
    *levels = 0;
    uint32_t fileFormat, fileLevels, kind;
    Coord2u fileDims;
    // The locals start unset and are filled by the probe, so the kind may be tested only after the
    // probe has succeeded.
    if (!bytes || !data || !ImgDdsProbeKind(data, bytes, &fileFormat, &fileDims, &fileLevels, &kind) ||
        kind != DDS_KIND_CUBE)
        return 0;
    if (faces) {
        // The level count passed here is 0, not the file's; the reader and the caller are given
        // fileLevels.
        ImgCubeTable cube = ImgMemAllocCube(fileFormat, fileDims, 0);
        if (!ImgDdsReadCube(data, bytes, fileFormat, fileDims, fileLevels, cube)) {
            ImgMemFree(cube);
            return 0;
        }
        *faces = cube;
    }
    *format = fileFormat;
    *dims = fileDims;
    *levels = fileLevels;
    return 1;
}

uint32_t GrImageWriteMemory(TArray<uint8_t>* fileData, const char* name, ImgLevelTable bits,
                            const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels) {
    ASSERTMSG(fileData, "fileData");
    ASSERTMSG(palette || !(ImgFmtClassify(format) & IMG_FMT_PALETTED),
              "palette || !(ImgFmtClassify(format) & IMG_FMT_PALETTED)");
    // Done before the writer is called, so writers get a resolved count and not the 0 that asks
    // for a full chain.
    levels = WriteLevelCount(dims, levels);
    const ImgFileWriter write = FindWriter(name);
    if (!write)
        return 0;
    // Earlier contents are dropped only once a writer is found; an unknown extension leaves the
    // array as it was.
    fileData->SetChunk(65536);
    fileData->SetCount(0);
    return write(bits, palette, format, dims, levels, fileData);
}

uint32_t GrImageWriteFile(const char16_t path[], ImgLevelTable bits, const uint32_t* palette, uint32_t format,
                          Coord2u dims, uint32_t levels) {
    ASSERTMSG(palette || !(ImgFmtClassify(format) & IMG_FMT_PALETTED),
              "palette || !(ImgFmtClassify(format) & IMG_FMT_PALETTED)");
    // The writers' names are ASCII; a longer or non-ASCII extension has none.
    char extension[8] = {};
    const char16_t* slash = nullptr;
    const char16_t* dot = nullptr;
    for (const char16_t* c = path; *c; ++c) {
        if (*c == u'/')
            slash = c;
        else if (*c == u'.')
            dot = c;
    }
    // A dot counts only after the last slash: "v1.2/tga" yields "tga", the whole file name, and
    // not "2/tga".
    const char16_t* from = dot && (!slash || dot > slash) ? dot + 1 : (slash ? slash + 1 : path);
    for (uint32_t i = 0; from[i]; ++i) {
        // Seven characters fit, and the eighth is refused to keep the last zero of the array as
        // the terminator.
        if (i + 1 >= sizeof(extension) || from[i] > 0x7F)
            return 0;
        extension[i] = char(from[i]);
    }
    TArray<uint8_t> fileData;
    // Encoding comes before the open, so an unknown extension or a failing writer leaves a file
    // already at that path untouched.
    if (!GrImageWriteMemory(&fileData, extension, bits, palette, format, dims, levels))
        return 0;
    HFile file = FileOpen(path, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    if (!file)
        return 0;
    const bool written = FileWrite(file, fileData.Ptr(), fileData.Count());
    HandleClose(HandleRecOf(file));
    return written ? 1 : 0;
}

ImgLevelTable GrImageAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** palette) {
    return ImgMemAlloc(format, dims, levels, palette);
}

// Takes tables from GrImageAlloc and from the read functions. A palette handed out with one is
// gone afterwards too.
void GrImageFree(ImgLevelTable bits) {
    ImgMemFree(bits);
}

uint32_t GrImageCalcLevels(Coord2u dims) {
    return ImgCalcLevelCount(dims);
}

// The level count is passed on as given, without the clamping that GrImageBltRect does, and both
// tables must cover it.
uint32_t GrImageBlt(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, ImgLevelTable sourceBits,
                    const uint32_t* sourcePalette, uint32_t sourceFormat, Coord2u dims, uint32_t levels,
                    uint32_t flags) {
    return ImgBltLevels(destBits, destPalette, destFormat, nullptr, sourceBits, sourcePalette, sourceFormat, nullptr,
                        dims, levels, flags, nullptr)
               ? 1
               : 0;
}

// Scales one level. The palettes matter only to the conversions at either end, as the scaling
// itself sees 32-bit pixels.
uint32_t GrImageScale(uint8_t* destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destDims,
                      const uint8_t* sourceBits, const uint32_t* sourcePalette, uint32_t sourceFormat,
                      Coord2u sourceDims, float sharpness) {
    ASSERT(destDims.x && destDims.y && sourceDims.x && sourceDims.y);
    ASSERT(destFormat < GR_FORMATS && sourceFormat < GR_FORMATS);
    // Through A8R8G8B8 copies unless a side already is one.
    const uint8_t* source = sourceBits;
    uint8_t* sourceCopy = nullptr;
    if (sourceFormat != GR_FORMAT_A8R8G8B8) {
        // The size_t cast keeps the product from wrapping in 32 bits: 40000 x 40000 pixels take
        // 6.4 billion bytes, more than the 4.29 billion a uint32_t can count.
        sourceCopy = static_cast<uint8_t*>(MEM_ALLOC(4 * size_t(sourceDims.x) * sourceDims.y, 0));
        uint8_t* dest[1] = {sourceCopy};
        const uint8_t* from[1] = {sourceBits};
        if (!ImgBltLevels(dest, nullptr, GR_FORMAT_A8R8G8B8, nullptr, from, sourcePalette, sourceFormat, nullptr,
                          sourceDims, 1, 0, nullptr)) {
            // The destination copy does not exist yet, so this is all there is to free.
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
    // Without a copy the scaler has already written to destBits and the result stands at 1;
    // otherwise it depends on the conversion back.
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

uint32_t GrImageBltRect(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destPos,
                        Coord2u destDims, ImgLevelTable sourceBits, const uint32_t* sourcePalette,
                        uint32_t sourceFormat, const uint32_t sourceRect[4], Coord2u sourceDims, uint32_t levels,
                        uint32_t flags) {
    ASSERTMSG(destPalette || !(ImgFmtClassify(destFormat) & IMG_FMT_PALETTED),
              "destPalette || !(ImgFmtClassify(destFormat) & IMG_FMT_PALETTED)");
    ASSERTMSG(sourcePalette || !(ImgFmtClassify(sourceFormat) & IMG_FMT_PALETTED),
              "sourcePalette || !(ImgFmtClassify(sourceFormat) & IMG_FMT_PALETTED)");
    // A level must exist on both sides to be copied. With chains of 9 and 7 levels at most 7 are
    // copied, and a request of 0 means all 7.
    const uint32_t full = std::min(ImgCalcLevelCount(destDims), ImgCalcLevelCount(sourceDims));
    levels = levels && levels < full ? levels : full;
    const ImgRect rect{sourceRect[0], sourceRect[1], sourceRect[2], sourceRect[3]};
    const bool ok = ImgBlt(destBits, destPalette, destFormat, destPos, destDims, nullptr, sourceBits, sourcePalette,
                           sourceFormat, rect, sourceDims, nullptr, levels, flags, nullptr);
    return ok ? 1 : 0;
}

void GrImageFlip(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t flipFlags) {
    ASSERTMSG(format < GR_FORMATS, "format < GR_FORMATS");
    // Bit 0 and bit 1 of flipFlags become two separate switches: 2 passes 0 and 1, and 3 passes 1
    // and 1. Higher bits are ignored.
    ImgFlipImage(bits, format, dims.x, dims.y, WriteLevelCount(dims, levels), flipFlags & 1, (flipFlags >> 1) & 1);
}

// Fills in the levels after the first levelsProvided, each scaled from the one before it. The
// table must already have memory for all levels requested, where 0 or too many means the full
// chain.
void GrImageBuildMips(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                      uint32_t levelsProvided, uint32_t levelsRequested, float sharpness) {
    ASSERTMSG(format < GR_FORMATS, "format < GR_FORMATS");
    // The first level built reads level - 1, which would wrap around if no level were provided.
    ASSERTMSG(levelsProvided, "levelsProvided");
    const uint32_t full = ImgCalcLevelCount(dims);
    if (!levelsRequested || levelsRequested > full)
        levelsRequested = full;
    if (levelsProvided >= levelsRequested)
        return;
    ImgLevelTable work = bits;
    if (format != GR_FORMAT_A8R8G8B8) {
        // The work table has room for every level, but only the provided ones are converted into
        // it; the loop below fills the rest. An A8R8G8B8 image is worked on in place.
        work = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, levelsRequested, nullptr);
        ImgBltLevels(work, nullptr, GR_FORMAT_A8R8G8B8, nullptr, bits, palette, format, nullptr, dims,
                     levelsProvided, 0, nullptr);
    }
    // The order must be ascending, as each level is the next one's source. With 1 provided and 4
    // requested, level 1 comes from 0, 2 from 1 and 3 from 2. Reading from work keeps losses of
    // the final format from adding up down the chain.
    for (uint32_t level = levelsProvided; level < levelsRequested; ++level) {
        ImgScaleImage(reinterpret_cast<uint32_t*>(work[level]), ImgCalcLevelDims(dims, level),
                      reinterpret_cast<const uint32_t*>(work[level - 1]), ImgCalcLevelDims(dims, level - 1),
                      sharpness);
    }
    if (work != bits) {
        // Only the new levels are written back, so the provided ones keep their exact bytes. Each
        // goes as a table of one level, with the dims of that level and not of the whole image.
        for (uint32_t level = levelsProvided; level < levelsRequested; ++level) {
            uint8_t* const to[1] = {bits[level]};
            const uint8_t* const from[1] = {work[level]};
            ImgBltLevels(to, nullptr, format, nullptr, from, nullptr, GR_FORMAT_A8R8G8B8, nullptr,
                         ImgCalcLevelDims(dims, level), 1, 0, nullptr);
        }
        ImgMemFree(work);
    }
}

uint32_t GrImageExpandOtex(size_t bytes, const void* data, TArray<uint8_t>* out) {
    // The size test comes first because memcmp reads four bytes.
    if (bytes <= 3 || memcmp(data, "OTEX", 4))
        return 0;
    return ImgOtexExpand(data, bytes, out, nullptr);
}
