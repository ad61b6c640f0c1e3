// TGA files: the probe and reader must stay inside the data and the image
// whatever the bytes say; an image that reads must write and probe again.
#include "Engine/Gr/Img/ImgTga.h"
#include "fuzz/ImgFuzzRoundTrip.h"

namespace {
const ImgFuzzCodec kCodec = {ImgTgaProbe, ImgTgaRead, ImgTgaWrite, true};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ImgFuzzSeed(*argc, *argv, kCodec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ImgFuzzRoundTrip(data, size, kCodec);
}
