// The licence agreement table.
#include "Game/Ui/Account/ActEula.h"

namespace {

// Every text language reads the shared text except French (2), German (3)
// and Spanish (5), which have files of their own.
constexpr uint32_t kShared = 381417;
constexpr uint32_t kVersion = 25;

// The index t becomes the row's territory and must equal its place in kRows, because ActEulaGet
// indexes by territory. The eleven file ids stand in text-language order: 381418 at 2, 381419 at
// 3, 381420 at 5.
#define ACT_EULA_ROW(t) {t, kVersion, {kShared, kShared, 381418, 381419, kShared, 381420, kShared, kShared, kShared, kShared, kShared}}
const ActEulaRow kRows[ACT_EULA_TERRITORIES] = {
    ACT_EULA_ROW(0), ACT_EULA_ROW(1), ACT_EULA_ROW(2), ACT_EULA_ROW(3),
    ACT_EULA_ROW(4), ACT_EULA_ROW(5), ACT_EULA_ROW(6),
};
#undef ACT_EULA_ROW

}  // namespace

const ActEulaRow* ActEulaGet(int32_t territory) {
    if (territory < 0 || uint32_t(territory) >= ACT_EULA_TERRITORIES)
        return nullptr;
    return &kRows[territory];
}

std::u16string ActEulaDecode(const uint8_t* bytes, size_t size) {
    std::u16string text;
    if (!bytes)
        return text;
    // The size test comes first, so an empty or one-byte file is not read past its end and falls
    // through to the plain case.
    const bool little = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (little || big) {
        text.reserve((size - 2) / 2);
        for (size_t i = 2; i + 1 < size; i += 2)
            text += little ? char16_t(bytes[i] | bytes[i + 1] << 8) : char16_t(bytes[i] << 8 | bytes[i + 1]);
        return text;
    }
    // Every byte widens to one unit, 0xE9 to U+00E9; UTF-8 sequences are not joined.
    text.assign(bytes, bytes + size);
    return text;
}

std::vector<std::u16string> ActEulaLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Blank lines inside the text stay: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c) {
            // Zero units never get here, so a line holds no embedded end.
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
