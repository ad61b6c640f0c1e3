// Substitute pixel formats (see GrFormatSubstitute.h). The candidates follow
// from the format's class: closer formats (same block family, same alpha
// depth) first, then ever wider uncompressed ones, A8B8G8R8 last of all.
#include "Engine/Gr/GrFormatSubstitute.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <vector>

namespace {

std::vector<uint32_t> Candidates(uint32_t format) {
    const uint32_t cls = ImgFmtClassify(format);
    std::vector<uint32_t> out;
    auto offer = [&](uint32_t f) {
        if (f != format)
            out.push_back(f);
    };
    if (format == GR_FORMAT_V8U8)
        offer(GR_FORMAT_G8R8_SIGNED);
    if (cls & IMG_FMT_SIGNED)
        return out;
    // The luminance rule does not skip the format itself.
    if (cls & IMG_FMT_PACKED_LUMINANCE)
        out.push_back(GR_FORMAT_A8L8);
    if (format == GR_FORMAT_DXTA)
        offer(GR_FORMAT_DXT5);
    if (format == GR_FORMAT_DXT1)
        offer(GR_FORMAT_DXT3);
    if (format == GR_FORMAT_R8G8B8)
        offer(GR_FORMAT_A8R8G8B8);
    if (format == GR_FORMAT_X1R5G5B5)
        offer(GR_FORMAT_A1R5G5B5);
    const bool alpha = (cls & IMG_FMT_ALPHA) != 0;
    if (!alpha) {
        offer(GR_FORMAT_R5G6B5);
        offer(GR_FORMAT_X1R5G5B5);
    }
    if (!(cls & IMG_FMT_ALPHA_NBIT) && format != GR_FORMAT_X1R5G5B5)
        offer(GR_FORMAT_A1R5G5B5);
    offer(GR_FORMAT_A4R4G4B4);
    if (!alpha && format != GR_FORMAT_R8G8B8) {
        offer(GR_FORMAT_R8G8B8);
        offer(GR_FORMAT_X8R8G8B8);
    }
    if (format != GR_FORMAT_R8G8B8)
        offer(GR_FORMAT_A8R8G8B8);
    // The last two rules meet the format itself too.
    if (!alpha && format != GR_FORMAT_DXTN)
        out.push_back(GR_FORMAT_B8G8R8);
    out.push_back(GR_FORMAT_A8B8G8R8);
    return out;
}

}  // namespace

uint32_t GrFormatGetSubstitute(uint32_t format, uint32_t n) {
    ASSERTMSG(format < GR_FORMATS, "format < GR_FORMATS");
    if (n == 0)
        return format;
    static const std::vector<std::vector<uint32_t>>* const s_lists = [] {
        auto* lists = new std::vector<std::vector<uint32_t>>;
        for (uint32_t f = 0; f < GR_FORMATS; ++f)
            lists->push_back(Candidates(f));
        return lists;
    }();
    const std::vector<uint32_t>& list = (*s_lists)[format];
    return n <= list.size() ? list[n - 1] : GR_FORMATS;
}
