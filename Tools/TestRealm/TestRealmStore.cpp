// The test realm's store file (see TestRealmStore.h).
#include "Tools/TestRealm/TestRealmStore.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The digit check comes first because strtoul would accept leading blanks and a sign, turning "-1"
// into a huge value. *value is written only on success: 70000 against a limit of 0xFFFF returns
// false and leaves it alone.
bool ReadUnsigned(const std::string& word, unsigned long limit, uint32_t* value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long v = strtoul(word.c_str(), nullptr, 10);
    if (v > limit)
        return false;
    *value = uint32_t(v);
    return true;
}

bool ReadGrant(const std::string& word, TestRealmProduct* product) {
    if (word.rfind("rights:", 0) == 0) {
        const std::string hex = word.substr(7);
        // Sixteen hex digits are exactly 64 bits, so strtoull can't overflow. "rights:1F" gives
        // 0x1F; a mask of zero is refused below, since it would grant nothing.
        if (hex.empty() || hex.size() > 16 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        product->rights = strtoull(hex.c_str(), nullptr, 16);
        return product->rights != 0;
    }
    if (word.rfind("feature:", 0) == 0) {
        uint32_t feature = 0;
        if (!ReadUnsigned(word.substr(8), 0xFFFF, &feature) || feature == 0)
            return false;
        product->feature = uint16_t(feature);
        return true;
    }
    return false;
}

}  // namespace

// One bad line fails the whole text. *products then still holds the lines before it, and *reason
// is written only on failure.
bool TestRealmParseStore(const std::string& text, std::vector<TestRealmProduct>* products, std::string* reason) {
    products->clear();
    std::istringstream lines(text);
    std::string line;
    unsigned number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF line, which would otherwise end up in the text and
        // count towards its 15 characters.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::istringstream words(line);
        std::string id, maximum, grant, price[4];
        TestRealmProduct product;
        // The chain stops at the first failure, so a missing word leaves ok false before any
        // number is read.
        bool ok = bool(words >> id >> maximum >> grant >> price[0] >> price[1] >> price[2] >> price[3]) &&
                  ReadUnsigned(id, 0xFFFFFFFFul, &product.id) && product.id != 0 &&
                  ReadUnsigned(maximum, 0xFFFF, &product.maximum) && product.maximum != 0 && ReadGrant(grant, &product);
        for (unsigned c = 0; ok && c < 4; ++c) {
            char* end = nullptr;
            product.prices[c] = strtof(price[c].c_str(), &end);
            // *end catches trailing characters, as in "9.99x"; isfinite is needed because strtof
            // also reads "nan" and "inf".
            ok = *end == 0 && std::isfinite(product.prices[c]) && product.prices[c] >= 0;
        }
        std::string name;
        // Takes the rest of the line, so the text may contain spaces. Leading blanks are cut
        // below; trailing ones stay and count towards the 15.
        std::getline(words, name);
        const size_t first = name.find_first_not_of(" \t");
        name = first == std::string::npos ? "" : name.substr(first);
        if (!ok || name.empty() || name.size() > 15) {
            *reason = "line " + std::to_string(number) +
                      ": expected '<product id> <maximum> <rights:HEX|feature:ID> <four prices> <text of 1 to 15 "
                      "characters>'";
            return false;
        }
        product.text.assign(name.begin(), name.end());
        // Ids are compared as numbers, so "01" and "1" are the same product.
        for (const TestRealmProduct& other : *products) {
            if (other.id == product.id) {
                *reason = "line " + std::to_string(number) + ": product " + id + " is listed twice";
                return false;
            }
        }
        products->push_back(product);
    }
    return true;
}

uint32_t TestRealmCurrencyOfTerritory(uint32_t territory) {
    switch (territory) {
        case 0:
        case 1: return 1;
        case 2: return 2;
        case 3: return 3;
        default: return 0;  // the shared currency: both regional prices
    }
}
