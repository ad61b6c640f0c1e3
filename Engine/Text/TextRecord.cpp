// Reading string records: header, deciphering, plain and packed payloads.
#include "Engine/Text/TextRecord.h"

#include "Base/Crypt/Crypt.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Text/Text.h"

// Turns one stored record into zero-terminated UTF-16 text. TextRecordCheck vets the header
// against the bytes at hand, and TextRecordDecode relies on that check. Decoding first runs the
// payload through TextRecordCipher when there is a key, then copies units or unpacks bit codes,
// and last replaces control units. Entry 0 of the table is never output, because code 0 ends the
// text.
const char16_t kTextPackedChars[32] = {
    0,   u'0', u'1', u'2', u'3', u'4', u'5',  u'6', u's', u't', u'r', u'n', u'u', u'm', u'(', u')',
    u'[', u']', u'<', u'>', u'%', u'#', u'/', u':', u'-', u'\'', u'"', u' ', u',', u'.', u'!', u'\n',
};

TextRecordHeader TextRecordGetHeader(const uint8_t* record) {
    return {ByteGetLe16(record), ByteGetLe16(record + 2), record[4]};
}

unsigned TextRecordCheck(const uint8_t* data, size_t avail) {
    if (avail < TEXT_RECORD_HEADER)
        return 0;
    const TextRecordHeader header = TextRecordGetHeader(data);
    // A width of 0 would make TextRecordDecode divide by zero when it counts the codes.
    if (header.bytes < TEXT_RECORD_HEADER || header.bytes > avail || header.width < 1 || header.width > 16)
        return 0;
    return header.bytes;
}

void TextRecordCipher(uint64_t key, const uint8_t* in, uint32_t bytes, TArray<uint8_t>* out) {
    uint8_t keyBytes[8];
    BytePutLe64(keyBytes, key);
    TArray<uint8_t> material;
    CryptKeyFold(CRYPT_ALG_RC4, sizeof(keyBytes), keyBytes, &material);
    // A new cipher per call starts the RC4 stream at its beginning, so records can be decoded in
    // any order.
    HCryptKey cipher = CryptKeyCreate(CRYPT_ALG_RC4, CRYPT_FOLD_BYTES, material.Ptr());
    CryptKeyProcess(cipher, out, bytes, in);
    CryptKeyClose(cipher);
}

const char16_t* TextRecordDecode(const uint8_t* record, uint64_t key, TArray<uint8_t>* work,
                                 TArray<char16_t>* text) {
    const TextRecordHeader header = TextRecordGetHeader(record);
    ASSERTMSG(header.bytes >= TEXT_RECORD_HEADER, "data->bytes >= sizeof(StringHeader)");
    const uint32_t payloadBytes = header.bytes - TEXT_RECORD_HEADER;
    const uint8_t* payload = record + TEXT_RECORD_HEADER;
    // Key 0 means the payload is not enciphered. Otherwise payload points into *work, which must
    // stay untouched until the text is built.
    if (key) {
        TextRecordCipher(key, payload, payloadBytes, work);
        payload = work->Ptr();
    }

    text->ShrinkCount(0);
    if (TextRecordIsPlain(header.base, header.width, payloadBytes)) {
        text->SetCount(payloadBytes / 2 + 1);
        char16_t* out = text->Ptr();
        for (uint32_t i = 0; i < payloadBytes / 2; ++i)
            out[i] = ByteGetLe16(payload + 2 * i);
        out[payloadBytes / 2] = 0;
    } else {
        // Codes of `width` bits, least significant bit first; bits past the
        // payload read as 0.
        const uint32_t width = header.width;
        // The last code read is 0 only when the payload's spare bits make
        // up a whole code, so room for the terminator is always made.
        const uint32_t codes = payloadBytes * 8 / width + 1;
        text->SetCount(codes + 1);
        char16_t* out = text->Ptr();
        uint32_t bit = 0;
        uint32_t count = 0;
        // With width 6 and payload 48 08 (hex), the codes are 8 ('s'), 33 (base + 1) and 0, which
        // ends the text.
        for (; count < codes; ++count, bit += width) {
            uint32_t code = 0;
            for (uint32_t got = 0; got < width;) {
                const uint32_t byte = (bit + got) / 8;
                if (byte >= payloadBytes)
                    break;
                const uint32_t shift = (bit + got) % 8;
                // Takes what is left of this byte or of the code, whichever is less: the code at
                // bit 6 above gets 2 bits, then 4.
                const uint32_t take = 8 - shift < width - got ? 8 - shift : width - got;
                code |= ((uint32_t(payload[byte]) >> shift) & ((1u << take) - 1)) << got;
                got += take;
            }
            if (!code)
                break;
            // The sum is cut to 16 bits: base 0xFFFF with code 43 gives 0x000A.
            out[count] = code < TEXT_CODE_FIRST_BASE ? kTextPackedChars[code]
                                                     : char16_t(header.base + code - TEXT_CODE_FIRST_BASE);
        }
        out[count] = 0;
        text->ShrinkCount(count + 1);
    }
    // Runs after both branches, since plain units and wrapped sums can both be control units.
    for (char16_t& unit : *text) {
        if (unit && unit < STRING_CHAR_FIRST)
            unit = TEXT_RECORD_BAD_UNIT;
    }
    return text->Ptr();
}
