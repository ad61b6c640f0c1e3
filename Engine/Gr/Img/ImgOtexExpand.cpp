// Expansion of a downloaded texture file into one with the full mip chain:
// decode, copy the provided levels into A8R8G8B8, resample each missing level
// from the one above it, compress the new levels back and write the file. A
// job does one step per call so that the caller can spread the work.
#include "Engine/Gr/Img/ImgOtex.h"

#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>
#include <new>

struct OtexExpandRec {
    ImgLevelTable image;   // the decoded image, allocated for the full chain
    uint32_t format;
    Coord2u dims;
    uint32_t levelsProvided;
    uint32_t levelCount;   // the full chain
    uint32_t nextResample;
    uint32_t nextConvert;
    ImgLevelTable work;    // the A8R8G8B8 working copy; the image itself when it is A8R8G8B8
};

namespace {

void ExpandFree(OtexExpandRec* rec) {
    if (rec->work && rec->work != rec->image)
        GrImageFree(rec->work);
    if (rec->image)
        GrImageFree(rec->image);
    rec->~OtexExpandRec();
    MemFree(rec);
}

// Decodes the file. The decoded image gets the whole chain so that the
// levels made later have somewhere to go; a file may provide any number of
// levels, and resampling continues from the last one.
bool ExpandDecode(OtexExpandRec* rec, const void* data, size_t bytes) {
    ImgLevelTable decoded;
    uint32_t levels;
    if (!GrImageReadMemory(bytes, data, &decoded, nullptr, &rec->format, &rec->dims, &levels))
        return false;
    rec->levelCount = GrImageCalcLevels(rec->dims);
    rec->levelsProvided = levels < rec->levelCount ? levels : rec->levelCount;
    rec->image = GrImageAlloc(rec->format, rec->dims, rec->levelCount, nullptr);
    for (uint32_t level = 0; level < rec->levelsProvided; ++level)
        memcpy(rec->image[level], decoded[level], ImgCalcFormatLevelSize(rec->format, rec->dims, level));
    GrImageFree(decoded);
    rec->nextResample = rec->levelsProvided;
    rec->nextConvert = rec->levelsProvided;
    return true;
}

bool ExpandMakeWorkingCopy(OtexExpandRec* rec) {
    if (rec->format == GR_FORMAT_A8R8G8B8) {
        rec->work = rec->image;
        return true;
    }
    rec->work = GrImageAlloc(GR_FORMAT_A8R8G8B8, rec->dims, rec->levelCount, nullptr);
    return GrImageBlt(rec->work, nullptr, GR_FORMAT_A8R8G8B8, rec->image, nullptr, rec->format, rec->dims,
                      rec->levelsProvided, 0) != 0;
}

bool ExpandResample(OtexExpandRec* rec, uint32_t level) {
    return GrImageScale(rec->work[level], nullptr, GR_FORMAT_A8R8G8B8, ImgCalcLevelDims(rec->dims, level),
                        rec->work[level - 1], nullptr, GR_FORMAT_A8R8G8B8, ImgCalcLevelDims(rec->dims, level - 1),
                        1.0f) != 0;
}

bool ExpandConvert(OtexExpandRec* rec, uint32_t level) {
    const Coord2u dims = ImgCalcLevelDims(rec->dims, level);
    // One level as a one-level image of its own size.
    uint8_t* dest[2] = {rec->image[level], nullptr};
    uint8_t* source[2] = {rec->work[level], nullptr};
    return GrImageBlt(dest, nullptr, rec->format, source, nullptr, GR_FORMAT_A8R8G8B8, dims, 1, 0) != 0;
}

// One step; returns 0 on failure, 1 while steps remain and 2 when the file is
// ready to write.
int ExpandStep(OtexExpandRec* rec, const void* data, size_t bytes) {
    if (!rec->image)
        return ExpandDecode(rec, data, bytes) ? 1 : 0;
    if (!rec->work)
        return ExpandMakeWorkingCopy(rec) ? 1 : 0;
    if (rec->nextResample < rec->levelCount)
        return ExpandResample(rec, rec->nextResample++) ? 1 : 0;
    if (rec->format != GR_FORMAT_A8R8G8B8 && rec->nextConvert < rec->levelCount)
        return ExpandConvert(rec, rec->nextConvert++) ? 1 : 0;
    return 2;
}

}  // namespace

uint32_t ImgOtexExpand(const void* data, size_t bytes, TArray<uint8_t>* out, OtexExpandRec** job) {
    OtexExpandRec* local = nullptr;
    OtexExpandRec** slot = job ? job : &local;
    if (!*slot)
        *slot = new (MEM_ALLOC(sizeof(OtexExpandRec), MEM_FLAG_ZERO)) OtexExpandRec{};
    OtexExpandRec* rec = *slot;
    for (;;) {
        const int step = ExpandStep(rec, data, bytes);
        if (step == 1) {
            if (job)
                return 1;
            continue;
        }
        uint32_t result = 0;
        if (step == 2)
            result = GrImageWriteMemory(out, "otex", rec->image, nullptr, rec->format, rec->dims, rec->levelCount);
        ExpandFree(rec);
        *slot = nullptr;
        return result;
    }
}
