/*
 * Checks signature verification, the signed-file layout and the parsing of publisher key text.
 * Published vectors exercise the bare signature check. The file test builds a record with
 * CryptSignedRecord, signs it under a throwaway OpenSSL key and joins the parts with Assemble. The
 * intact file must give back its content length and identity, while each altered copy must give 0.
 * The tests share no state, and a private key never leaves SignWithOpenSsl.
 */
#include "Base/Crypt/CryptSign.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// Each pair of digits becomes one byte; an odd last digit is dropped, and an empty string gives an
// empty vector.
std::vector<uint8_t> Hex(const char* hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes.push_back(uint8_t(std::stoul(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// RFC 8032, section 7.1, tests 1 and 2.
TEST(CryptSignTest, Rfc8032Vectors) {
    struct Case {
        const char* key;
        const char* message;
        const char* signature;
    };
    const Case kCases[] = {
        {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
         "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
         "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> key = Hex(c.key);
        // The first case has no message, so data() may be null here with size 0;
        // CryptVerifySignature then hands OpenSSL the address of a byte of its own.
        std::vector<uint8_t> message = Hex(c.message);
        std::vector<uint8_t> signature = Hex(c.signature);
        EXPECT_TRUE(CryptVerifySignature(key.data(), message.data(), message.size(), signature.data()));
        // The same call must turn from true to false on one flipped bit, so a check that accepts
        // everything cannot pass.
        signature[10] ^= 1;
        EXPECT_FALSE(CryptVerifySignature(key.data(), message.data(), message.size(), signature.data()));
    }
}

// Signs with OpenSSL under a fresh key; returns the public key.
std::vector<uint8_t> SignWithOpenSsl(const std::vector<uint8_t>& message, std::vector<uint8_t>* signature) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* generate = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(generate);
    EVP_PKEY_keygen(generate, &key);
    EVP_PKEY_CTX_free(generate);
    std::vector<uint8_t> publicKey(32);
    // OpenSSL reads this as the room in the buffer and writes back the bytes used, so it must be
    // set before the call; signatureBytes below works alike.
    size_t length = publicKey.size();
    EVP_PKEY_get_raw_public_key(key, publicKey.data(), &length);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so no digest is named and the whole message goes into one
    // EVP_DigestSign call.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    size_t signatureBytes = 64;
    signature->resize(64);
    EVP_DigestSign(context, signature->data(), &signatureBytes, message.data(), message.size());
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return publicKey;
}

// The content, its record, the record's length, "OSIG" and the signature.
std::vector<uint8_t> Assemble(const std::vector<uint8_t>& content, const std::vector<uint8_t>& record,
                              const std::vector<uint8_t>& signature) {
    std::vector<uint8_t> file = content;
    file.insert(file.end(), record.begin(), record.end());
    // Low byte first, as ByteGetLe32 reads it back: a 47-byte record gives 2F 00 00 00.
    for (unsigned i = 0; i < 4; ++i)
        file.push_back(uint8_t(record.size() >> (8 * i)));
    file.insert(file.end(), {'O', 'S', 'I', 'G'});
    file.insert(file.end(), signature.begin(), signature.end());
    return file;
}

TEST(CryptSignTest, SignedFilesSayWhatTheyAre) {
    std::vector<uint8_t> content(1000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = uint8_t(i * 7);
    CryptSignedIdentity identity;
    identity.name = "Hm";
    identity.version = 30500;
    // With a two-byte name the record takes 45 + 2 = 47 bytes. The file then holds the content at
    // 0 to 999, the record at 1000 to 1046, its length at 1047, the magic at 1051 and the
    // signature at 1055 to 1118.
    const std::vector<uint8_t> record = CryptSignedRecord(identity, content.data(), content.size());
    std::vector<uint8_t> signature;
    const std::vector<uint8_t> key = SignWithOpenSsl(record, &signature);
    const std::vector<uint8_t> file = Assemble(content, record, signature);

    CryptSignedIdentity got;
    EXPECT_EQ(CryptVerifySignedFile(key.data(), file.data(), file.size(), &got), content.size());
    EXPECT_EQ(got.name, "Hm");
    EXPECT_EQ(got.version, 30500u);

    struct Case {
        const char* what;
        size_t at;  // the byte changed
    };
    // Only the content case passes the signature check and is caught by the digest. The changed
    // record length reads 111 instead of 47, which is still in range, but the record then seems to
    // start at 936 and the signature fails.
    const Case kCases[] = {
        {"content", 3},
        {"version", content.size()},
        {"length", content.size() + 5},
        {"digest", content.size() + 20},
        {"name", content.size() + record.size() - 1},
        {"record length", content.size() + record.size()},
        {"magic", content.size() + record.size() + 4},
        {"signature", file.size() - 1},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bad = file;
        bad[c.at] ^= 0x40;
        EXPECT_EQ(CryptVerifySignedFile(key.data(), bad.data(), bad.size(), nullptr), 0u) << c.what;
    }
    // Without the last byte the magic is looked for one byte too early, at 1050, and does not
    // match.
    EXPECT_EQ(CryptVerifySignedFile(key.data(), file.data(), file.size() - 1, nullptr), 0u);
    // Without the first byte the record and signature still hold, but 999 bytes of content stand
    // before a record that states 1000.
    EXPECT_EQ(CryptVerifySignedFile(key.data(), file.data() + 1, file.size() - 1, nullptr), 0u);
    EXPECT_EQ(CryptVerifySignedFile(CryptGetBuiltInPublisherKey(), file.data(), file.size(), nullptr), 0u);

    // A record signed for other content (a stated length or digest that do
    // not match) is refused although its signature holds.
    std::vector<uint8_t> other = content;
    // The record now states 999 bytes while the file carries 1000, so the length comparison
    // refuses it before any digest is computed.
    other.pop_back();
    const std::vector<uint8_t> otherRecord = CryptSignedRecord(identity, other.data(), other.size());
    std::vector<uint8_t> otherSignature;
    const std::vector<uint8_t> otherKey = SignWithOpenSsl(otherRecord, &otherSignature);
    const std::vector<uint8_t> swapped = Assemble(content, otherRecord, otherSignature);
    EXPECT_EQ(CryptVerifySignedFile(otherKey.data(), swapped.data(), swapped.size(), nullptr), 0u);

    // A signature over the content alone, with no record, says nothing of
    // what the file is.
    std::vector<uint8_t> bareSignature;
    const std::vector<uint8_t> bareKey = SignWithOpenSsl(content, &bareSignature);
    std::vector<uint8_t> bare = content;
    bare.insert(bare.end(), {'O', 'S', 'I', 'G'});
    bare.insert(bare.end(), bareSignature.begin(), bareSignature.end());
    // The last four content bytes are taken as the record length: 3C 43 4A 51 reads as 0x514A433C,
    // far above the largest record, so the signature is not even tried.
    EXPECT_EQ(CryptVerifySignedFile(bareKey.data(), bare.data(), bare.size(), nullptr), 0u);
}

TEST(CryptSignTest, PublisherKeyText) {
    uint8_t key[32];
    // The last digit is upper case here, so both cases of letter must parse.
    EXPECT_TRUE(
        CryptParsePublisherKey(u"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511A", key));
    EXPECT_EQ(key[0], 0xd7);
    EXPECT_EQ(key[31], 0x1a);

    // Anything but exactly 64 hexadecimal digits is refused.
    const std::u16string digits = u"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
    struct Case {
        const char* name;
        std::u16string text;
    };
    // Several texts keep 64 units, so that their content and not their length refuses them. U+0130
    // would become 0x30, the digit 0, if it were narrowed unchecked.
    const Case refused[] = {
        {"empty", u""},
        {"short", u"d75a98"},
        {"one digit short", digits.substr(1)},
        {"two more digits", digits + u"00"},
        {"one more digit", digits + u"0"},
        {"a trailing blank", digits + u" "},
        {"a leading blank", u" " + digits.substr(1)},
        {"not a digit", u"g" + digits.substr(1)},
        {"0x before 62 digits", u"0x" + digits.substr(2)},
        {"0x before 64 digits", u"0x" + digits},
        {"a separator", digits.substr(0, 32) + u"-" + digits.substr(33)},
        {"a unit that narrows to a digit", u"\u0130" + digits.substr(1)},
        {"a full-width digit", u"\uFF10" + digits.substr(1)},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(CryptParsePublisherKey(c.text.c_str(), key)) << c.name;
}

}  // namespace
