// HTTPS requests for the web portal: one request with one header and an
// optional body, the status and the whole body back, and failures told to
// the caller. A thin layer over libcurl on one thread of its own, where the
// completion functions run. Certificate and host-name checks are always on;
// the certificate authorities are the system's, or a bundle named by a
// setting (the test portal's own authority in tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : unsigned {
    WEB_METHOD_GET = 0,
    WEB_METHOD_POST = 1,
};

enum : unsigned {
    WEB_KIND_COMPLETE = 0,  // a response arrived (any status)
    WEB_KIND_FAILED = 1,    // transport, certificate or protocol failure
};

// The failure kind a request recorded first (tests and logs).
enum : unsigned {
    WEB_FAILURE_NONE = 0,
    WEB_FAILURE_FAILED = 1,
    WEB_FAILURE_CERTIFICATE = 2,
};

constexpr size_t WEB_MAX_BODY_BYTES = 1024 * 1024;

struct WebHeader {
    const char* name;
    const char* value;  // empty: the header is not sent
};

struct WebResponse {
    uint32_t status;
    uint32_t bytes;
    const uint8_t* body;  // valid during the completion call only
    unsigned failure;     // WEB_FAILURE_*
};

// kind WEB_KIND_FAILED has a response with status 0 and no body, so the
// caller still learns the failure kind.
using WebCompletion = void (*)(unsigned kind, const WebResponse& response, void* user);

struct WebConfig {
    const char* caFile = nullptr;  // null: the system's authorities
    unsigned connectTimeoutMs = 10000;
    unsigned totalTimeoutMs = 30000;
};

// Starts the HTTP thread once; false when libcurl cannot start.
bool WebInit(const WebConfig& config);
// Ends every exchange still running (each completes as failed) and the thread.
void WebShutdown();
// Any thread. host is "name" or a numeric address; port 0 is the scheme's
// default. secure false is plain HTTP, allowed only to a loopback host (the
// portal's gate); toward any other host it fails at once.
void WebSendRequest(const char host[], bool secure, unsigned method, unsigned port, const char path[],
                    unsigned headerCount, const WebHeader headers[], std::vector<uint8_t> body,
                    WebCompletion completion, void* user);
// True for the hosts plain HTTP may go to: a numeric IPv4 address in
// 127.0.0.0/8, the IPv6 loopback in brackets, or "localhost". A name that
// only begins like a loopback address ("127.x.example") is not one.
bool WebIsLoopbackHost(const char host[]);
// Exchanges started and not yet completed.
unsigned WebPending();
// The user agent every request carries.
const char* WebUserAgent();
