// Plain-text forms for tests.
#include "Base/Rtl/StrTestUtil.h"

std::u16string TestWide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string TestNarrow(const std::u16string& text) {
    std::string out;
    // One character comes out per unit, so a surrogate pair becomes two question marks and the
    // length is kept.
    for (char16_t ch : text)
        out.push_back(ch < 0x80 ? char(ch) : '?');
    return out;
}
