#include "Tools/Content/ContentFont.h"

#include "Base/Rtl/FileId.h"
#include "Game/Const/ConstText.h"
#include "Tools/FontBuild/FontBuild.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// The ranges the kit renders (ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic, punctuation and symbols), and where the last is cut short.
constexpr unsigned CONTENT_FONT_RANGES = 5;
constexpr uint32_t CONTENT_FONT_SYMBOLS_END = 0x20D0;  // through the currency signs

}  // namespace

std::vector<ContentFontFile> ContentFontFiles() {
    std::vector<ContentFontFile> files;
    std::set<uint32_t> seen;
    const ConstFontCharRange* ranges = ConstFontGetCharRanges();
    for (unsigned index = 0; index < CONST_FONTS; ++index) {
        const ConstFontData* font = ConstFontGetData(index);
        if (!font || font->fontSet != 0 || !font->size || !font->size2)
            continue;
        for (unsigned range = 0; range < CONTENT_FONT_RANGES; ++range) {
            const char16_t* path = font->fileId[range];
            const uint32_t fileId = path ? FileIdFromPath(path) : 0;
            if (!fileId || !seen.insert(fileId).second)
                continue;
            // The table's last character is inclusive.
            const uint32_t end =
                std::min(ranges[range].last + 1, range == 4 ? CONTENT_FONT_SYMBOLS_END : 0x10000u);
            files.push_back({fileId, ranges[range].first, end, font->size, font->size2});
        }
    }
    return files;
}

bool ContentMakeFontRange(const ContentFontFile& file, std::vector<uint8_t>* records, std::string* error) {
    // Rendered once per process: the same extents and range give the same
    // bytes, and several ids name the same ones.
    using Key = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;
    static std::map<Key, std::vector<uint8_t>> s_made;
    const Key key = {file.first, file.end, file.maxWidth, file.cellHeight};
    auto found = s_made.find(key);
    if (found == s_made.end()) {
        CFontBuilder builder;
        std::vector<uint8_t> made;
        if (!builder.Open(FONT_BUILD_DEFAULT_FONT, file.cellHeight, file.maxWidth, error) ||
            !builder.BuildRange(file.first, file.end, &made, error))
            return false;
        found = s_made.emplace(key, std::move(made)).first;
    }
    *records = found->second;
    return true;
}
