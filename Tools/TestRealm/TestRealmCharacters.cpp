// The realm's characters' looks (see TestRealmCharacters.h).
#include "Tools/TestRealm/TestRealmCharacters.h"

#include "Base/Rtl/ByteOrder.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Reads the realm's lines of the form "Name: key=value ..." into a map of looks, and packs one
// look into the record bytes of its version. Each line is trimmed and split at its first colon.
// Its words then go through Word, which leaves numbers to Number and the item list to Items, and
// the first refusal ends the whole parse. Writing starts from the newest record and steps down
// through 5 and 4 to 3, each step built from the bytes of the one before, so the order of the
// steps matters.
constexpr size_t kBitsOffset = 28;
constexpr size_t kCountOffset = 32;

// Base 0 takes decimal, 0x hex and octal with a leading 0, so "010" is 8. A value past 64 bits
// comes back as the largest one and fails the limit.
bool Number(const std::string& text, uint32_t limit, uint32_t* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const unsigned long long v = strtoull(text.c_str(), &end, 0);
    // The sign needs its own test because strtoull accepts "-1" and wraps it round.
    if (*end || v > limit || text[0] == '-')
        return false;
    *value = uint32_t(v);
    return true;
}

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());  // names are ASCII here
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool Items(const std::string& text, SummaryAppearance* look) {
    std::stringstream list(text);
    std::string item;
    look->count = 0;
    // An empty list gives count 0, and a repeated items key starts again from 0.
    while (std::getline(list, item, ',')) {
        if (look->count >= APPEARANCE_ENTRIES_MAX)
            return false;
        std::stringstream parts(item);
        std::string id, colour, extra;
        // The last getline has no separator and takes the rest, so "1/2/3/4" leaves "3/4", which
        // Number refuses.
        if (!std::getline(parts, id, '/') || !std::getline(parts, colour, '/') ||
            !std::getline(parts, extra) || !Number(id, 0xFFFF, &look->compositeIds[look->count]) ||
            !Number(colour, 0xFFFF, &look->colors[look->count]) ||
            !Number(extra, 0xFF, &look->bytes[look->count]))
            return false;
        ++look->count;
    }
    return true;
}

bool Word(const std::string& key, const std::string& value, TestRealmCharacterLook* c) {
    SummaryAppearance& a = c->look;
    // Number checks only the upper end, so the lower one is tested on the stored value.
    if (key == "version")
        return Number(value, APPEARANCE_VERSION, &c->version) && c->version >= 3;
    if (key == "chapter")
        return Number(value, 15, &a.kind);
    if (key == "level")
        return Number(value, 31, &a.valueF);
    if (key == "map")
        return Number(value, 0xFFFF, &a.valueG);
    // The first letter is the lowest byte: "bwen" gives 0x6E657762. The comma expression makes the
    // result true whatever the code's value.
    if (key == "location")
        return value.size() == 4 &&
               (a.valueH = ByteGetLe32(reinterpret_cast<const uint8_t*>(value.data())), true);
    if (key == "appearance")
        return Number(value, 0xFFFFFFFF, &a.valueA);
    if (key == "pvp")
        return Number(value, 1, &a.flagI);
    if (key == "secondary")
        return Number(value, 15, &a.valueJ);
    if (key == "items")
        return Items(value, &a);
    return false;
}

}  // namespace

bool TestRealmParseCharacters(const std::string& text, std::map<std::u16string, TestRealmCharacterLook>* out,
                              std::string* error) {
    std::stringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number in an error matches the file. Entries from
    // earlier lines stay in the map after a failure, and a repeated name replaces the earlier
    // look.
    for (unsigned number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? "" : Trim(line.substr(0, colon));
        if (name.empty() || name.size() > 19) {
            *error =
                "line " + std::to_string(number) + ": a character's name (1 to 19 letters) and a colon first";
            return false;
        }
        TestRealmCharacterLook c;
        c.look.valueH = 0x6E657762;  // the summary's default location code
        std::stringstream words(line.substr(colon + 1));
        std::string word;
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq == std::string::npos || !Word(word.substr(0, eq), word.substr(eq + 1), &c)) {
                *error = "line " + std::to_string(number) + ": \"" + word + "\" is not understood";
                return false;
            }
        }
        (*out)[Wide(name)] = c;
    }
    return true;
}

std::vector<uint8_t> TestRealmWriteLook(const TestRealmCharacterLook& c) {
    std::vector<uint8_t> record;
    MissionCliWriteAppearance(c.look, &record);
    if (c.version >= APPEARANCE_VERSION)
        return record;
    // Versions 4 and 5: four-byte entries (no extra byte); 4 has no flag 14.
    const unsigned count = c.look.count;
    std::vector<uint8_t> older(APPEARANCE_HEADER_BYTES + size_t{count} * 4, 0);
    std::copy(record.begin(), record.begin() + APPEARANCE_HEADER_BYTES, older.begin());
    for (unsigned i = 0; i < count; ++i)
        std::copy_n(record.begin() + APPEARANCE_HEADER_BYTES + i * APPEARANCE_ENTRY_BYTES, 4,
                    older.begin() + APPEARANCE_HEADER_BYTES + i * 4);
    // The copied header still carries the newest version number.
    BytePutLe16(older.data(), uint16_t(c.version));
    if (c.version == 5)
        return older;
    BytePutLe32(older.data() + kBitsOffset, ByteGetLe32(older.data() + kBitsOffset) & ~(1u << 14));
    if (c.version == 4)
        return older;
    // Version 3: an extra word at 12, the values B to E from 16, the count at
    // 32 and the entries from 33; no bit field.
    std::vector<uint8_t> v3(33 + size_t{count} * 4, 0);
    BytePutLe16(v3.data(), 3);
    std::copy_n(older.begin() + 2, 10, v3.begin() + 2);    // G, H, A
    std::copy_n(older.begin() + 12, 16, v3.begin() + 16);  // B..E
    v3[kCountOffset] = uint8_t(count);
    std::copy_n(older.begin() + APPEARANCE_HEADER_BYTES, size_t{count} * 4, v3.begin() + 33);
    // The reader needs more than 36 bytes.
    if (v3.size() <= 36)
        v3.resize(37, 0);
    return v3;
}
