// The string-file writer of the content tools.
#include "Tools/Content/ContentStringFile.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextRecord.h"

#include <cstdlib>

namespace {

// The table code of a unit, or 0.
unsigned TableCode(char16_t unit) {
    // Starts at 1 so that a result of 0 is free to mean that the unit is not in the table.
    for (unsigned code = 1; code < TEXT_CODE_FIRST_BASE; ++code) {
        if (kTextPackedChars[code] == unit)
            return code;
    }
    return 0;
}

// Drops whatever the record held and leaves bytes 0 and 1 zero; FinishRecord fills them once the
// size is known.
void PutHeader(std::vector<uint8_t>* record, uint16_t base, unsigned width) {
    record->assign(TEXT_RECORD_HEADER, 0);
    BytePutLe16(record->data() + 2, base);
    (*record)[4] = uint8_t(width);
}

// The first two bytes get the whole size, header included. With a non-zero key the payload is
// enciphered in place while the header stays readable without the key; the copy back relies on the
// cipher giving no more bytes than it was handed.
bool FinishRecord(std::vector<uint8_t>* record, uint64_t key) {
    if (record->size() > TEXT_RECORD_MAX_BYTES)
        return false;
    BytePutLe16(record->data(), uint16_t(record->size()));
    if (key && record->size() > TEXT_RECORD_HEADER) {
        TArray<uint8_t> out;
        TextRecordCipher(key, record->data() + TEXT_RECORD_HEADER, uint32_t(record->size() - TEXT_RECORD_HEADER),
                         &out);
        std::copy(out.begin(), out.end(), record->begin() + TEXT_RECORD_HEADER);
    }
    return true;
}

}  // namespace

// A record left by a false result may be half built and must be dropped.
bool ContentPackRecord(const std::u16string& text, uint16_t base, unsigned width, uint64_t key,
                       std::vector<uint8_t>* record) {
    // Plain form: the header says base 0, width 16, and the units follow low byte first, so "AB"
    // stores 41 00 42 00.
    if (width == 0) {
        PutHeader(record, 0, 16);
        for (char16_t unit : text) {
            record->push_back(uint8_t(unit));
            record->push_back(uint8_t(unit >> 8));
        }
        return FinishRecord(record, key);
    }
    if (width > 16)
        return false;
    PutHeader(record, base, width);
    const uint32_t maxCode = (1u << width) - 1;
    uint64_t bits = 0;
    unsigned held = 0;
    // Codes fill bytes from the lowest bit up. At width 5, codes 3 and 4 make 0x83 with two zero
    // bits held over, which become a last byte of 0. At most 7 + 16 bits are held at once, well
    // inside the 64.
    for (char16_t unit : text) {
        uint32_t code = TableCode(unit);
        // A unit just below the base wraps: 0x40 with base 0x41 gives 65535, which exceeds every
        // maxCode once the first base code is added.
        if (!code)
            code = uint16_t(unit - base) + TEXT_CODE_FIRST_BASE;
        if (code > maxCode)
            return false;
        bits |= uint64_t(code) << held;
        held += width;
        while (held >= 8) {
            record->push_back(uint8_t(bits));
            bits >>= 8;
            held -= 8;
        }
    }
    if (held)
        record->push_back(uint8_t(bits));
    // The reader takes base 0 width 16 with an even payload as plain text.
    if (TextRecordIsPlain(base, uint8_t(width), record->size() - TEXT_RECORD_HEADER))
        return false;
    return FinishRecord(record, key);
}

// Packs plain first and takes the packed form if it is strictly smaller, so a tie stays plain. In
// "Hello, world!" the span from 'H' to 'w' needs 7 bits a unit: 91 bits make 12 payload bytes
// against 26.
std::vector<uint8_t> ContentEncodeRecord(const std::u16string& text, uint64_t key) {
    std::vector<uint8_t> best;
    ContentPackRecord(text, 0, 0, key, &best);
    // The base is the lowest unit outside the table; the width what the
    // highest needs.
    char16_t low = 0xFFFF;
    char16_t high = 0;
    for (char16_t unit : text) {
        if (!TableCode(unit)) {
            low = unit < low ? unit : low;
            high = unit > high ? unit : high;
        }
    }
    const uint16_t base = high ? low : 0;
    const uint32_t maxCode = high ? uint32_t(high - low) + TEXT_CODE_FIRST_BASE : TEXT_CODE_FIRST_BASE - 1;
    unsigned width = 1;
    // A span near the full 16-bit range can push the width to 17, which the test below turns down
    // before packing.
    while ((1u << width) - 1 < maxCode)
        ++width;
    std::vector<uint8_t> packed;
    if (width <= 16 && ContentPackRecord(text, base, width, key, &packed) && packed.size() < best.size())
        best.swap(packed);
    return best;
}

// The map is ordered, so its last key is the highest id: 70000 with 1024 a file gives 68 + 1 = 69
// files, gaps included. perFile must not be 0.
uint32_t ContentStringFileCount(const ContentStringTable& table, uint32_t perFile) {
    return table.empty() ? 0 : table.rbegin()->first / perFile + 1;
}

// Records are laid end to end with no index, so one is found by stepping over the sizes of those
// before it. That is why a missing id still takes an empty record.
std::vector<uint8_t> ContentWriteStringFile(const ContentStringTable& table, uint32_t index, uint32_t perFile) {
    std::vector<uint8_t> file;
    const uint32_t first = index * perFile;
    for (uint32_t id = first; id < first + perFile; ++id) {
        auto found = table.find(id);
        const std::vector<uint8_t> record = found == table.end()
                                                ? ContentEncodeRecord(u"", 0)
                                                : ContentEncodeRecord(found->second.text, found->second.key);
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

// Adds to the table line by line, so after a false result the lines before the bad one are already
// in it.
bool ContentParseStringSource(const std::string& source, ContentStringTable* table, std::string* error) {
    size_t at = 0;
    unsigned lineNumber = 0;
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        if (line.empty() || line[0] == '#')
            continue;

        const size_t tab = line.find('\t');
        char* idEnd = nullptr;
        const unsigned long id = strtoul(line.c_str(), &idEnd, 10);
        uint64_t key = 0;
        bool good = tab != std::string::npos && idEnd != line.c_str() && id <= UINT32_MAX;
        // The key must run right up to the tab and not be 0, since 0 stands for no key: "2!ff"
        // gives 0xFF, "1!0" is refused.
        if (good && *idEnd == '!') {
            char* keyEnd = nullptr;
            key = strtoull(idEnd + 1, &keyEnd, 16);
            good = keyEnd != idEnd + 1 && size_t(keyEnd - line.c_str()) == tab && key;
        } else if (good) {
            good = size_t(idEnd - line.c_str()) == tab;
        }
        if (!good) {
            *error = "line " + std::to_string(lineNumber) + ": expected <id>[!<key>]<tab><text>";
            return false;
        }

        std::string utf8;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                utf8 += '\n';
                ++i;
            } else {
                utf8 += line[i];
            }
        }
        // UTF-16 never takes more units than UTF-8 takes bytes, so one extra unit leaves room for
        // a terminator.
        std::u16string text(utf8.size() + 1, u'\0');
        text.resize(StrFromUtf8(text.data(), utf8.c_str(), unsigned(text.size())));
        for (char16_t unit : text) {
            if (unit < 10) {
                *error = "line " + std::to_string(lineNumber) + ": control character in text";
                return false;
            }
        }
        if (table->count(uint32_t(id))) {
            *error = "line " + std::to_string(lineNumber) + ": text id " + std::to_string(id) + " given twice";
            return false;
        }
        (*table)[uint32_t(id)] = ContentString{text, key};
    }
    return true;
}

// Stops at the first failure: files written before it stay on disk and in paths. An empty table
// writes nothing and succeeds.
bool ContentWriteStringFiles(const ContentStringTable& table, const std::string& folder, const std::string& prefix,
                             uint32_t perFile, std::vector<std::string>* paths, std::string* error) {
    const uint32_t count = ContentStringFileCount(table, perFile);
    for (uint32_t index = 0; index < count; ++index) {
        const std::string path = folder + "/" + prefix + std::to_string(index);
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, index, perFile);
        std::u16string wide(path.size() + 1, u'\0');
        wide.resize(StrFromUtf8(wide.data(), path.c_str(), unsigned(wide.size())));
        HFile file = FileOpen(wide.c_str(), FILE_OPEN_WRITE, nullptr);
        const bool written = file && FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        if (file)
            HandleClose(HandleRecOf(file));
        if (!written) {
            *error = "cannot write " + path;
            return false;
        }
        paths->push_back(path);
    }
    return true;
}
