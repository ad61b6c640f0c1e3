// PCX files: the probe and reader must stay inside the data and the image
// whatever the bytes say; an image that reads must write and probe again.
#include "Engine/Gr/Img/ImgPcx.h"
#include "fuzz/ImgFuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ImgFuzzRoundTrip(data, size, {ImgPcxProbe, ImgPcxRead, ImgPcxWrite, true});
}
