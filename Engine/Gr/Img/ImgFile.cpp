// Shared helpers of the image file readers and writers.
#include "Engine/Gr/Img/ImgFile.h"

#include <cstring>

bool ImgFileResize(TArray<uint8_t>* out, uint64_t bytes) {
    if (bytes > IMG_FILE_MAX_WRITE_BYTES)
        return false;
    out->SetCount(unsigned(bytes));
    if (bytes)
        memset(out->Ptr(), 0, size_t(bytes));
    return true;
}
