// The password digest and proof against OpenSSL's SHA-1 over the same bytes;
// the entropy pool's stirring.
#include "Net/Msg/Password.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>

#include "Net/Msg/MsgEntropy.h"

namespace {

// The five words as OpenSSL's big-endian digest reads them.
CryptSha1Digest Reference(const std::string& bytes) {
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), md);
    CryptSha1Digest out;
    // SHA1 writes each word most significant byte first, so the bytes 01 02 03 04 become the word
    // 0x01020304. The digest under test is compared as words in memory, hence the conversion.
    for (unsigned i = 0; i < 5; ++i)
        out.h[i] = (uint32_t)md[4 * i] << 24 | md[4 * i + 1] << 16 | md[4 * i + 2] << 8 | md[4 * i + 3];
    return out;
}

std::string Utf16Le(const std::u16string& text) {
    std::string out;
    // Low byte, then high byte, the order in which PasswordDigest lays out its units.
    for (char16_t c : text) {
        out += (char)(c & 0xff);
        out += (char)(c >> 8);
    }
    return out;
}

void ExpectSame(const CryptSha1Digest& a, const CryptSha1Digest& b) {
    EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0);
}

TEST(Password, DigestMatchesOpenSsl) {
    struct Case {
        std::u16string account, password, hashedAccount;
    } cases[] = {
        {u"Player.One", u"s3cret!", u"player.one"},
        {u"ÄBC", u"pässwörd", u"Äbc"},  // only ASCII letters fold
        {u"", u"", u""},
        {std::u16string(70, u'Q'), std::u16string(120, u'x'), std::u16string(63, u'q')},
    };
    // The last case exceeds both limits: 120 password units are cut to 100 here, and 70 account
    // letters are expected as 63 folded ones, already cut in the table.
    for (const Case& c : cases) {
        CryptSha1Digest digest;
        PasswordDigest(c.account.c_str(), c.password.c_str(), &digest);
        std::u16string cut = c.password.substr(0, PASSWORD_MAX_CHARS);
        ExpectSame(digest, Reference(Utf16Le(cut + c.hashedAccount)));
    }
}

TEST(Password, ProofMatchesOpenSsl) {
    CryptSha1Digest digest, proof;
    PasswordDigest(u"acct", u"pw", &digest);
    PasswordProof(0x11223344, 0xA0B0C0D0, digest, &proof);
    // Both values with their low byte first. None of the eight bytes is zero, so building the
    // string from a literal keeps them all.
    std::string bytes = "\x44\x33\x22\x11\xD0\xC0\xB0\xA0";
    bytes.append(reinterpret_cast<const char*>(&digest), sizeof(digest));
    ExpectSame(proof, Reference(bytes));
}

TEST(Entropy, FillsDifferByCallAndFoldLongBuffers) {
    // Four bytes from two fills could match by chance once in about four billion runs.
    uint8_t a[4] = {}, b[4] = {};
    EntropyFill(sizeof(a), a);
    EntropyFill(sizeof(b), b);
    EXPECT_NE(memcmp(a, b, 4), 0);
    // Ten bytes longer than a 20-byte SHA-1 digest, so the fill has to wrap around to the digest's
    // start.
    uint8_t wide[30] = {};
    EntropyFill(sizeof(wide), wide);
    // Digest bytes 0 to 9 land on buffer bytes 0-9 and again on 20-29.
    EXPECT_EQ(memcmp(wide, wide + 20, 10), 0);
    uint32_t value = 0;
    EntropyFill32(&value);
    uint32_t again = 0;
    EntropyFill32(&again);
    EXPECT_NE(value, again);
}

}  // namespace
