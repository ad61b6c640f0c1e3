// libFuzzer target for the text routines that read outside text: UTF-8 in
// the program's form and the standard form, tokens, numbers, hexadecimal
// bytes and GUID text. The first byte picks a capacity so that cut outputs
// are exercised too. Checks the round trips and bounds each routine promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Os/OsStr.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Str.h"

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    unsigned chars = 1 + data[0] % 64;
    ++data;
    --size;
    std::vector<char> text(data, data + size);
    text.push_back(0);

    // UTF-8 in the program's form: bounded, and what it decodes encodes back
    // to bytes that decode to the same units.
    std::vector<char16_t> units(chars + 1, u'#');
    unsigned count = StrFromUtf8Len(units.data(), text.data(), chars, unsigned(size));
    Check(count < chars && units[count] == 0);
    std::vector<char> again(count * 3 + 1);
    unsigned bytes = StrToUtf8(again.data(), units.data(), unsigned(again.size()));
    Check(bytes + 1 == StrUtf8Bytes(units.data()) || StrLen(units.data()) < count);
    std::vector<char16_t> back(count + 1);
    StrFromUtf8(back.data(), again.data(), count + 1);
    Check(!StrCmp(back.data(), units.data()));

    // The bytes as UTF-16 units: the program's form round-trips every string.
    std::vector<char16_t> wide(size / 2 + 1, 0);
    memcpy(wide.data(), data, size / 2 * 2);
    unsigned wideLength = StrLen(wide.data());
    std::vector<char> encoded(StrUtf8Bytes(wide.data()));
    StrToUtf8(encoded.data(), wide.data(), unsigned(encoded.size()));
    std::vector<char16_t> decoded(wideLength + 1);
    Check(StrFromUtf8(decoded.data(), encoded.data(), wideLength + 1) == wideLength);
    Check(!StrCmp(decoded.data(), wide.data()));

    // The standard form: bounded, never split.
    std::vector<char16_t> standard(chars);
    Check(StrAnsiToWide(standard.data(), text.data(), chars) < chars);
    std::vector<char> narrow(chars);
    Check(StrWideToAnsi(narrow.data(), wide.data(), chars) < chars);

    // Tokens, numbers, hexadecimal bytes and GUIDs never read past the text.
    const char* cursor = text.data();
    std::vector<char> token(chars);
    for (int i = 0; i < 64 && StrTokenize(&cursor, token.data(), chars, " \",;"); ++i)
        Check(StrLen(token.data()) < chars);
    const char* end = nullptr;
    StrToInt(text.data(), &end, 0);
    Check(end >= text.data() && end <= text.data() + size);
    StrToInt64(text.data(), &end, 16);
    StrToFloat(standard.data(), nullptr);
    uint8_t hex[8];
    const char* hexCursor = text.data();
    StrParseHex(&hexCursor, 8, hex, "-: ");
    Guid guid;
    GuidFromString(&guid, text.data());
    return 0;
}
