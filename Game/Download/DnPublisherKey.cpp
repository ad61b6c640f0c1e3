// The publisher key setting.
#include "Game/Download/DnPublisherKey.h"

#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"

#include <cstring>

void DnGetPublisherKey(uint8_t key[CRYPT_ED25519_KEY_BYTES]) {
    memcpy(key, CryptGetBuiltInPublisherKey(), CRYPT_ED25519_KEY_BYTES);
    // Room for the 64 digits and a terminator; it starts empty, so a program key that does not
    // open leaves the built-in key in force.
    char16_t text[80] = {};
    if (OsRegKey reg = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_READ)) {
        OsRegReadString(reg, u"PublisherKey", 80, text);
        OsRegCloseKey(reg);
    }
    if (!text[0])
        return;
    // Parsed into a buffer of its own, so a malformed setting cannot leave key partly overwritten.
    uint8_t parsed[CRYPT_ED25519_KEY_BYTES];
    if (CryptParsePublisherKey(text, parsed))
        memcpy(key, parsed, sizeof(parsed));
    else
        LogWrite(LOG_ERROR, "PublisherKey: not 64 hexadecimal digits; setting ignored");
}

size_t DnVerifySignedFile(const char name[], const void* data, size_t bytes, uint32_t minVersion) {
    uint8_t key[CRYPT_ED25519_KEY_BYTES];
    DnGetPublisherKey(key);
    CryptSignedIdentity identity;
    const size_t content = CryptVerifySignedFile(key, data, bytes, &identity);
    if (!content) {
        LogWrite(LOG_ERROR, "%s: missing or bad signature; not used", name);
        return 0;
    }
    // The name and version are looked at only after the signature has verified, since before that
    // they prove nothing.
    if (identity.name != name) {
        LogWrite(LOG_ERROR, "%s: signed as another file (%s); not used", name, identity.name.c_str());
        return 0;
    }
    // An equal version passes. DnSelfUpdateRun therefore asks for its build plus one: build 7 asks
    // for 8, and a file of version 7 is refused.
    if (identity.version < minVersion) {
        LogWrite(LOG_ERROR, "%s: version %u is older than %u; not used", name, identity.version, minVersion);
        return 0;
    }
    return content;
}
