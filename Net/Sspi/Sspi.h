// Security contexts: one authentication exchange with a named security
// package (the web portal's domain login asks for "NTLM" on the client
// side), handing out the tokens to send, the authenticated user and the
// session key. This system offers no security-package service, so creating a
// context fails and callers take the path they take for that failure (the
// portal then logs in with its own credentials).
#pragma once

#include <cstdint>
#include <vector>

enum : unsigned {
    SSPI_SIDE_CLIENT = 1,
    SSPI_SIDE_SERVER = 2,
};

// Results of the operations.
enum : unsigned {
    SSPI_OK = 0,
    SSPI_LOGON_DENIED = 11,
    SSPI_FAILED = 48,
    SSPI_NO_ATTRIBUTE = 51,
};

class Sspi {
public:
    virtual ~Sspi() = default;
    virtual unsigned AcquireCredentials(const char user[], unsigned userLength, const char domain[],
                                        unsigned domainLength, const char password[], unsigned passwordLength) = 0;
    unsigned AcquireDefaultCredentials() { return AcquireCredentials(nullptr, 0, nullptr, 0, nullptr, 0); }
    virtual unsigned Step(const uint8_t input[], unsigned inputLength, std::vector<uint8_t>* output, bool* done) = 0;
    virtual unsigned GetUserName(std::vector<uint8_t>* name) = 0;
    virtual unsigned GetSessionKey(std::vector<uint8_t>* key) = 0;
};

// Null, with a log line, when the package cannot be used here.
Sspi* SspiCreate(const char packageName[], unsigned side);
void SspiDestroy(Sspi* context);
