/*
 * Helpers for the font tests: range data made of solid boxes, and a log that collects error lines.
 * The sink and all FntTestLog objects share one list, which construction and destruction clear, so
 * only one log should exist at a time.
 */
#include "Engine/Gr/Font/FntTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/Font/FntGlyph.h"

namespace {

std::vector<std::string> s_lines;

void Sink(unsigned severity, const char16_t text[]) {
    if (severity < LOG_ERROR)
        return;
    // A UTF-16 unit needs at most three bytes in UTF-8.
    char utf8[LOG_TEXT_CHARS * 3];
    StrToUtf8(utf8, text, sizeof(utf8));
    s_lines.push_back(utf8);
}

}  // namespace

std::vector<uint8_t> FntTestBoxRange(uint32_t first, uint32_t end, uint32_t width, uint32_t height,
                                     uint32_t top) {
    std::vector<uint8_t> records;
    const std::vector<uint8_t> box(size_t(width) * height, 255);
    for (uint32_t ch = first; ch < end; ++ch)
        FntGlyphEncode(top, width, height, box.data(), &records);
    return records;
}

FntTestLog::FntTestLog() {
    s_lines.clear();
    LogAddSink(Sink);
}

FntTestLog::~FntTestLog() {
    LogRemoveSink(Sink);
    s_lines.clear();
}

std::vector<std::string> FntTestLog::Take() {
    std::vector<std::string> lines;
    // Swapping empties the shared list, so later counts start afresh.
    lines.swap(s_lines);
    return lines;
}

unsigned FntTestLog::Count(const std::string& text) const {
    unsigned count = 0;
    for (const std::string& line : s_lines)
        count += line.find(text) != std::string::npos;
    return count;
}
