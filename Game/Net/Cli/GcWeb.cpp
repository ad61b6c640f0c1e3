// The HTTPS layer over libcurl's multi interface on the "Web" thread.
#include "Game/Net/Cli/GcWeb.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"

namespace {

// Carries each HTTP exchange from the calling thread to the "Web" thread and back through a
// completion function. WebSendRequest builds a Request and queues it in incoming; ThreadMain moves
// it to active, drives it with libcurl and passes the result to Finished. Every path ends in
// Complete, which calls the caller's function, frees the Request and lowers the pending count.
// Requests are accepted only between WebInit and WebShutdown; those refused earlier or later still
// complete, as failed, on the caller's own thread.
struct Request {
    // Stays null when a request is refused before libcurl is involved, which is why Complete tests
    // it.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl reads the POST data straight from this vector without copying it, so it must not
    // change or go away before the easy handle is cleaned up.
    std::vector<uint8_t> body;
    std::vector<uint8_t> response;
    WebCompletion completion = nullptr;
    void* user = nullptr;
    unsigned failure = WEB_FAILURE_NONE;
    bool tooLarge = false;
    // Registered as CURLOPT_ERRORBUFFER, so it has to live as long as the easy handle. It starts
    // empty, and Finished falls back to curl_easy_strerror when it still is.
    char error[CURL_ERROR_SIZE] = {};
};

struct WebState {
    std::mutex mutex;  // guards incoming, stop, running
    std::vector<Request*> incoming;
    std::vector<Request*> active;  // the thread's own
    bool stop = false;
    bool running = false;
    CURLM* multi = nullptr;
    // A joinable std::thread must not be destroyed or assigned over, as either ends the process.
    // After a successful WebInit, WebShutdown therefore has to run before static destruction.
    std::thread thread;
    WebConfig config;
    std::atomic<unsigned> pending{0};
};
WebState s_web;
std::once_flag s_curlOnce;
char s_userAgent[64];

// libcurl's own memory is cleared when freed: its request buffer holds the
// headers and body it sent (the portal login's password among them), and
// nothing of that may outlive the exchange in freed memory.
void WebFree(void* block) {
    if (!block)
        return;
    // Wipes the usable size, which can exceed the size asked for, since the block's requested
    // length is not known here.
    OsWipeMemory(block, malloc_usable_size(block));
    free(block);
}

// Stands in for realloc, which could move a block and free the old one without clearing it. A
// failed allocation leaves the old block valid, as libcurl expects of realloc.
void* WebRealloc(void* block, size_t bytes) {
    if (!block)
        return malloc(bytes);
    if (!bytes) {
        WebFree(block);
        return nullptr;
    }
    void* moved = malloc(bytes);
    if (!moved)
        return nullptr;
    // The smaller of the two sizes is copied: a block with 104 usable bytes grown to 200 copies
    // 104, and cut to 50 copies 50.
    const size_t old = malloc_usable_size(block);
    memcpy(moved, block, old < bytes ? old : bytes);
    WebFree(block);
    return moved;
}

void WebCurlInit() {
    // The functions must all belong to the malloc family, because WebFree applies
    // malloc_usable_size and free to whatever they return.
    curl_global_init_mem(CURL_GLOBAL_DEFAULT, malloc, WebFree, WebRealloc, strdup, calloc);
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    const size_t bytes = size * count;
    // The limit is tested before the chunk is stored, and reaching it exactly is allowed. With
    // 1,040,000 bytes held, a chunk of 8,576 makes 1,048,576 and is kept, while one of 16,384 ends
    // the transfer.
    if (request->response.size() + bytes > WEB_MAX_BODY_BYTES) {
        request->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    request->response.insert(request->response.end(), data, data + bytes);
    return bytes;
}

bool IsCertificateError(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
           code == CURLE_SSL_CERTPROBLEM || code == CURLE_SSL_ISSUER_ERROR || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
}

void Complete(Request* request, unsigned kind, uint32_t status) {
    // A more exact kind set by Finished, such as WEB_FAILURE_CERTIFICATE, is kept.
    if (kind == WEB_KIND_FAILED && request->failure == WEB_FAILURE_NONE)
        request->failure = WEB_FAILURE_FAILED;
    WebResponse response{status, 0, nullptr, request->failure};
    if (kind == WEB_KIND_COMPLETE) {
        response.bytes = uint32_t(request->response.size());
        response.body = request->response.data();
    }
    if (request->completion)
        request->completion(kind, response, request->user);
    // The easy handle goes first, as it still points to the header list, the body and the error
    // buffer.
    if (request->easy)
        curl_easy_cleanup(request->easy);
    curl_slist_free_all(request->headers);
    // A request body may carry a secret (the portal login's password).
    OsWipeMemory(request->body.data(), request->body.size());
    delete request;
    // Lowered last, so WebPending reaches 0 only after the completion functions have returned.
    --s_web.pending;
}

void Finished(Request* request, CURLcode code) {
    // CURLE_OK speaks for the transfer alone: a 404 or 500 also arrives as WEB_KIND_COMPLETE with
    // its status.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
        Complete(request, WEB_KIND_COMPLETE, uint32_t(status));
        return;
    }
    if (IsCertificateError(code)) {
        // The error text only selects the log line; the failure kind is the same in both cases.
        if (strstr(request->error, "subject") || strstr(request->error, "host name") ||
            strstr(request->error, "hostname"))
            LogWrite(LOG_ERROR, "Web request invalid certificate (invalid common name: '%s')", request->error);
        else
            LogWrite(LOG_ERROR, "Web request invalid certificate");
        request->failure = WEB_FAILURE_CERTIFICATE;
    } else if (request->tooLarge) {
        LogWrite(LOG_ERROR, "Web request error: response larger than %u bytes", unsigned(WEB_MAX_BODY_BYTES));
    } else {
        LogWrite(LOG_ERROR, "Web request error: %s", request->error[0] ? request->error : curl_easy_strerror(code));
    }
    Complete(request, WEB_KIND_FAILED, 0);
}

void ThreadMain() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(s_web.mutex);
            // The queue is emptied in the same locked step that reads stop, so requests queued
            // before the stop reach active and are completed below.
            for (Request* request : s_web.incoming) {
                curl_multi_add_handle(s_web.multi, request->easy);
                s_web.active.push_back(request);
            }
            s_web.incoming.clear();
            if (s_web.stop)
                break;
        }
        int running = 0;
        curl_multi_perform(s_web.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s_web.multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Request* request = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
            // The result is copied out first because curl_multi_remove_handle invalidates msg.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(s_web.multi, msg->easy_handle);
            std::erase(s_web.active, request);
            Finished(request, code);
        }
        // Sleeps until there is socket activity, a timeout or a curl_multi_wakeup, for one second
        // at most. A wakeup sent just before this call is not lost; it makes the poll return at
        // once.
        curl_multi_poll(s_web.multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping: every exchange still running completes as failed.
    for (Request* request : s_web.active) {
        curl_multi_remove_handle(s_web.multi, request->easy);
        Complete(request, WEB_KIND_FAILED, 0);
    }
    s_web.active.clear();
}

}  // namespace

bool WebInit(const WebConfig& config) {
    // On a thread of its own that ends at once, so the TLS library's state
    // for the initialising thread is freed with it rather than left on a
    // pool thread.
    std::call_once(s_curlOnce, [] { std::thread(WebCurlInit).join(); });
    std::lock_guard<std::mutex> lock(s_web.mutex);
    // A call while the thread is running changes nothing, and the new config is ignored.
    if (s_web.running)
        return true;
    snprintf(s_userAgent, sizeof(s_userAgent), "%s/%u.0 (Win32)", "Hm", ProgramGetBuild());
    // Only the caFile pointer is copied, so its string must stay valid for as long as requests are
    // made.
    s_web.config = config;
    s_web.multi = curl_multi_init();
    if (!s_web.multi) {
        LogWrite(LOG_ERROR, "WebInit: the HTTP client cannot start");
        return false;
    }
    s_web.stop = false;
    s_web.running = true;
    s_web.thread = std::thread(ThreadMain);
    return true;
}

void WebShutdown() {
    {
        std::lock_guard<std::mutex> lock(s_web.mutex);
        if (!s_web.running)
            return;
        s_web.stop = true;
    }
    curl_multi_wakeup(s_web.multi);
    // Joined without the mutex, which the thread needs in order to see stop.
    s_web.thread.join();
    std::vector<Request*> left;
    {
        std::lock_guard<std::mutex> lock(s_web.mutex);
        left.swap(s_web.incoming);
        s_web.running = false;
    }
    for (Request* request : left)
        Complete(request, WEB_KIND_FAILED, 0);
    // Comes after the join and the completions, when no easy handle is attached any more.
    curl_multi_cleanup(s_web.multi);
    s_web.multi = nullptr;
}

void WebSendRequest(const char host[], bool secure, unsigned method, unsigned port, const char path[],
                    unsigned headerCount, const WebHeader headers[], std::vector<uint8_t> body,
                    WebCompletion completion, void* user) {
    auto* request = new Request;
    request->completion = completion;
    request->user = user;
    request->body = std::move(body);
    // Counted before the first check, because the refusals below also go through Complete, which
    // subtracts one.
    ++s_web.pending;
    if (method != WEB_METHOD_GET && method != WEB_METHOD_POST) {
        LogWrite(LOG_ERROR, "WebSendRequest: method %u", method);
        Complete(request, WEB_KIND_FAILED, 0);
        return;
    }
    if (!secure && !WebIsLoopbackHost(host)) {
        LogWrite(LOG_ERROR, "Web request error: plain HTTP to %s refused", host);
        Complete(request, WEB_KIND_FAILED, 0);
        return;
    }
    request->easy = curl_easy_init();
    if (!request->easy) {
        LogWrite(LOG_ERROR, "Web request error: cannot create a request");
        Complete(request, WEB_KIND_FAILED, 0);
        return;
    }
    std::string url = secure ? "https://" : "http://";
    url += host;
    if (port)
        url += ":" + std::to_string(port);
    url += path;
    CURL* easy = request->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
    // A redirect is handed to the caller as an ordinary response with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Sets the lowest version accepted; TLS 1.3 can still be negotiated.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (s_web.config.caFile)
        curl_easy_setopt(easy, CURLOPT_CAINFO, s_web.config.caFile);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(s_web.config.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(s_web.config.totalTimeoutMs));
    // Keeps libcurl from using signals for timeouts, which would not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, s_userAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request);
    // Lets ThreadMain get from a finished easy handle back to its Request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request);
    for (unsigned i = 0; i < headerCount; ++i) {
        if (!headers[i].value || !headers[i].value[0])
            continue;
        const std::string line = std::string(headers[i].name) + ": " + headers[i].value;
        request->headers = curl_slist_append(request->headers, line.c_str());
    }
    // libcurl would add "Expect: 100-continue" to larger bodies.
    request->headers = curl_slist_append(request->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    if (method == WEB_METHOD_POST) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(request->body.size()));
    }
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(s_web.mutex);
        if (s_web.running && !s_web.stop) {
            s_web.incoming.push_back(request);
            queued = true;
            // Waking under the mutex keeps multi alive: WebShutdown must take the same mutex to
            // set stop before it can go on to destroy the handle.
            curl_multi_wakeup(s_web.multi);
        }
    }
    if (!queued) {
        LogWrite(LOG_ERROR, "Web request error: the HTTP client is not running");
        Complete(request, WEB_KIND_FAILED, 0);
    }
}

bool WebIsLoopbackHost(const char host[]) {
    if (!host)
        return false;
    if (!strcasecmp(host, "localhost"))
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host, &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    const size_t length = strlen(host);
    // "[::1]" is tested as "::1"; without brackets the address is not accepted. The length test
    // leaves out "[]", which has nothing inside.
    if (length > 2 && host[0] == '[' && host[length - 1] == ']') {
        const std::string inner(host + 1, length - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

unsigned WebPending() {
    return s_web.pending.load();
}

const char* WebUserAgent() {
    return s_userAgent;
}
