// JPEG writer over libjpeg-turbo, which takes the X8R8G8B8 level's bytes
// (blue, green, red, unused) or the A8B8G8R8 level's (red, green, blue,
// alpha unused) directly and writes through a destination of our own that
// appends to the output array.
#include "Engine/Gr/Img/ImgJpeg.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr unsigned JPEG_OUT_STEP = 65536;

// libjpeg's default error handler ends the process; this one returns to the
// writer instead.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    LogWrite(LOG_ERROR, "JPEG writer: %s", text);
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegOutputMessage(j_common_ptr) {}

// The destination hands the encoder the free room at the array's end and
// grows the array when the room is used up.
struct JpegDest {
    jpeg_destination_mgr mgr;
    TArray<uint8_t>* out;
    unsigned start;  // the array's count before the room was added
};

void JpegDestGrow(JpegDest* dest) {
    TArray<uint8_t>* out = dest->out;
    dest->start = out->Count();
    out->SetCount(dest->start + JPEG_OUT_STEP);
    dest->mgr.next_output_byte = out->Ptr() + dest->start;
    dest->mgr.free_in_buffer = JPEG_OUT_STEP;
}

void JpegInitDestination(j_compress_ptr cinfo) {
    JpegDestGrow(reinterpret_cast<JpegDest*>(cinfo->dest));
}

boolean JpegEmptyOutputBuffer(j_compress_ptr cinfo) {
    // libjpeg asks for more only when the whole room is full.
    JpegDestGrow(reinterpret_cast<JpegDest*>(cinfo->dest));
    return TRUE;
}

void JpegTermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDest*>(cinfo->dest);
    dest->out->SetCount(unsigned(dest->mgr.next_output_byte - dest->out->Ptr()));
}

// Kept apart from anything with a destructor: longjmp leaves it.
uint32_t JpegEncode(const uint8_t* pixels, J_COLOR_SPACE space, Coord2u dims, TArray<uint8_t>* out) {
    jpeg_compress_struct cinfo;
    JpegError error;
    JpegDest dest;
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegErrorExit;
    error.mgr.output_message = JpegOutputMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    dest.mgr.init_destination = JpegInitDestination;
    dest.mgr.empty_output_buffer = JpegEmptyOutputBuffer;
    dest.mgr.term_destination = JpegTermDestination;
    dest.out = out;
    dest.start = out->Count();
    cinfo.dest = &dest.mgr;
    cinfo.image_width = dims.x;
    cinfo.image_height = dims.y;
    cinfo.input_components = 4;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, IMG_JPEG_QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t(dims.x) * 4;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 1;
}

}  // namespace

uint32_t ImgJpegSave(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    (void)palette;
    if ((format != GR_FORMAT_X8R8G8B8 && format != GR_FORMAT_A8B8G8R8) || levels != 1 || (!dims.x && !dims.y))
        return 0;
    return JpegEncode(bits[0], format == GR_FORMAT_X8R8G8B8 ? JCS_EXT_BGRX : JCS_EXT_RGBX, dims, out);
}
