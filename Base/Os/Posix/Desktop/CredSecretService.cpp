// The platform credential store: the desktop's Secret Service (GNOME Keyring,
// KWallet and others) through libsecret. One item per target, found by the
// attribute "target"; the item's secret holds the user name and the blob, each
// as hexadecimal text, so nothing of the login is visible outside the
// encrypted secret. When no Secret Service answers, every operation fails and
// the login is not remembered.
#include "Base/Os/Cred.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrConvert.h"

#include <libsecret/secret.h>

#include <cstring>
#include <string>

namespace {

// The schema is static because libsecret takes it by pointer. The entry with the null name ends
// the attribute list.
const SecretSchema* CredSchema() {
    static const SecretSchema s_schema = {
        "net.hollowmere.Login",
        SECRET_SCHEMA_NONE,
        {
            {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
    };
    return &s_schema;
}

std::string CredUtf8(const char16_t text[]) {
    std::string out;
    StrConvertEach<char>(text, SIZE_MAX,
                         [&out](const char* units, size_t count) { out.append(units, count); });
    return out;
}

// Writes two digits per byte, high half first, so the byte 0x68 becomes "68". CredParseHex
// reverses this.
void CredAppendHex(std::string* out, const uint8_t bytes[], size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out->push_back(StrHexDigit(bytes[i] >> 4));
        out->push_back(StrHexDigit(bytes[i] & 0xF));
    }
}

// Takes both letter cases and gives -1 for any other character, including the terminator.
int CredHexValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// Decodes chars hexadecimal digits into out (exactly sized); false when they
// are not whole bytes of digits.
bool CredParseHex(const char* text, size_t chars, TArray<uint8_t>* out) {
    if (chars & 1)
        return false;
    // Sized before the digits are checked, so a failed parse can leave part of the secret in out.
    // The caller has to wipe it, as Read does.
    out->SetCapacityExact(unsigned(chars / 2), unsigned(chars / 2));
    for (size_t i = 0; i < chars; i += 2) {
        const int hi = CredHexValue(text[i]);
        const int lo = CredHexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        (*out)[unsigned(i / 2)] = uint8_t((hi << 4) | lo);
    }
    return true;
}

// Takes ownership of the error and frees it. A null error is allowed and logs a general message
// instead.
void CredLogError(const char what[], GError* error) {
    // The message describes the service, never the secret.
    LogWrite(LOG_ERROR, "Credentials: %s: %s", what, error ? error->message : "no secret service");
    if (error)
        g_error_free(error);
}

class CredSecretServiceStore : public IOsCredStore {
public:
    // Builds one text from both parts: user "ab" with the blob bytes 68 00 is stored as
    // "6162:6800". libsecret updates an item whose attributes match, so a new login for the same
    // target replaces the old one.
    bool Write(const char16_t target[], const char16_t userName[], const uint8_t blob[],
               size_t bytes) override {
        const std::string user = CredUtf8(userName);
        std::string secret;
        // Reserves the final length, two digits per byte plus the colon, so that appending never
        // reallocates and leaves a copy of the secret behind in freed memory.
        secret.reserve(user.size() * 2 + 1 + bytes * 2);
        CredAppendHex(&secret, reinterpret_cast<const uint8_t*>(user.data()), user.size());
        secret.push_back(':');
        CredAppendHex(&secret, blob, bytes);
        GError* error = nullptr;
        const std::string label = CredUtf8(target) + " login";
        const gboolean stored =
            secret_password_store_sync(CredSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                       nullptr, &error, "target", CredUtf8(target).c_str(), nullptr);
        // Wiped before the result is looked at, so that the failure path is covered too.
        OsWipeMemory(secret.data(), secret.size());
        if (!stored) {
            CredLogError("cannot store the login", error);
            return false;
        }
        return true;
    }

    bool Read(const char16_t target[], TArray<char16_t>* userName, TArray<uint8_t>* blob) override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(CredSchema(), nullptr, &error, "target",
                                                    CredUtf8(target).c_str(), nullptr);
        if (!secret) {
            // libsecret returns null without an error when no item matches. That is the normal
            // state before the first login, so it is not logged.
            if (error)
                CredLogError("cannot read the login", error);
            return false;
        }
        // The colon is not a hexadecimal digit, so the first one found is the separator.
        const char* colon = strchr(secret, ':');
        TArray<uint8_t> user;
        bool ok = colon && CredParseHex(secret, size_t(colon - secret), &user) &&
                  CredParseHex(colon + 1, strlen(colon + 1), blob);
        // libsecret's own free function clears the text before releasing it, which g_free would
        // not do. Both parts have been decoded by now and nothing points into the text any more.
        secret_password_free(secret);
        if (ok) {
            // The converter reads up to a terminator, which the stored bytes do not include. The
            // name is handed out without one, as the memory store does.
            user.Add(0);
            userName->SetCount(0);
            const char* cursor = reinterpret_cast<const char*>(user.Ptr());
            char16_t units[2];
            for (size_t n; (n = StrConvertNext(cursor, units)) != 0;)
                userName->Add(units, unsigned(n));
        } else {
            LogWrite(LOG_ERROR, "Credentials: the stored login is malformed");
            // The blob may be partly decoded here, for example when a bad digit follows good ones.
            if (blob->Count())
                OsWipeMemory(blob->Ptr(), blob->Count());
            blob->Clear();
        }
        return ok;
    }

    bool Delete(const char16_t target[]) override {
        GError* error = nullptr;
        const gboolean cleared = secret_password_clear_sync(CredSchema(), nullptr, &error, "target",
                                                            CredUtf8(target).c_str(), nullptr);
        // The call also returns false without an error when nothing matched. Only a real error is
        // logged, but the caller gets false in both cases.
        if (error) {
            CredLogError("cannot delete the login", error);
            return false;
        }
        return cleared != FALSE;
    }
};

}  // namespace

// One shared store, built on first use. Callers must not delete it.
IOsCredStore* OsCredGetPlatformStore() {
    static CredSecretServiceStore s_store;
    return &s_store;
}
