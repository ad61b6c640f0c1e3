#include "Base/Services/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& in) {
    std::vector<char> out(Base64EncodeSize((uint32_t)in.size()));
    uint32_t n = Base64Encode((uint32_t)in.size(), in.data(), (uint32_t)out.size(), out.data());
    EXPECT_EQ(out[n - 1], 0);
    return std::string(out.data(), n - 1);
}

std::string Decode(const std::string& in) {
    std::vector<char> out(Base64DecodeSize((uint32_t)in.size()));
    uint32_t n = Base64Decode((uint32_t)in.size(), in.data(), (uint32_t)out.size(), out.data());
    return std::string(out.data(), n);
}

// RFC 4648, section 10.
TEST(Base64, StandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, text] : cases) {
        EXPECT_EQ(Encode(plain), text);
        EXPECT_EQ(Decode(text), plain);
    }
}

TEST(Base64, RoundTripsEveryByte) {
    std::mt19937 rng(1);
    for (size_t n = 0; n < 300; ++n) {
        std::string data(n, 0);
        for (auto& c : data)
            c = (char)rng();
        ASSERT_EQ(Decode(Encode(data)), data);
    }
}

TEST(Base64, LenientDecoding) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm9vYmFyZg", "foobar"},  // a tail shorter than four characters is ignored
        {"Zm9vYm", "foo"},
        {"Zg==Zm9v", "f"},  // a group that ends early ends decoding
        {"Zm8=Zm9v", "fo"},
        {"Zm9v Zm9v", "foo\xfd\x99\xbd"},  // white space is not skipped: " " in first place reads as 127
        {"----", "\xff\xff\xff"},          // "-" decodes like "/"
        {"////", "\xff\xff\xff"},
        {"Zg.x", "f"},  // anything outside the alphabet in third place ends the group
        {"Zm8.", "fo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

// Outside the alphabet in the first two places reads as the value 127.
TEST(Base64, OutsideTheAlphabetInFirstPlacesReadsAs127) {
    std::string text =
        "\x80"
        "AAA";
    EXPECT_EQ(Decode(text), std::string("\xfc\x00\x00", 3));
    EXPECT_EQ(Decode("A\xff"
                     "AA"),
              std::string("\x07\xf0\x00", 3));
}

}  // namespace
