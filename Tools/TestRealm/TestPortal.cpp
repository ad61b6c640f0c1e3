// The realm's HTTPS portal: OpenSSL on one thread of its own, one request
// per connection.
#include "Tools/TestRealm/TestPortal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <array>
#include <mutex>
#include <thread>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Base64.h"
#include "Game/Net/Cli/GcXml.h"
#include "Tools/TestRealm/TestAuthAccounts.h"

// Runs a small HTTPS server on a loopback port. The start makes an authority and a server
// certificate, writes the authority's to a file, and launches one thread that accepts connections
// until a byte arrives on the stop pipe. Each connection gets a detached thread that reads one
// request, records it, builds the XML answer and closes. A client creates a session first, logs in
// under it, and then asks for its game accounts and a token. These threads and the test's own
// calls share the mode, the captures and the session list under one mutex, and the stop waits for
// the connection threads before it frees them.
struct TestPortal {
    // The fields from here down to the port are filled in before the accept thread starts and stay
    // unchanged until the stop, so they are read without the lock.
    TestRealmAccounts* accounts = nullptr;
    std::string caFile;
    SSL_CTX* ctx = nullptr;
    int listenFd = -1;
    // The accept thread polls the read end [0]; TestPortalStop writes one byte to [1] to wake it.
    int stopPipe[2] = {-1, -1};
    unsigned port = 0;
    std::thread thread;
    std::mutex mutex;  // guards what follows
    TestPortalMode mode = TEST_PORTAL_NORMAL;
    bool captureOn = true;
    // Raw bytes as read from the sockets, so still encrypted once a handshake is done; the bodies
    // below are the decrypted text.
    std::vector<uint8_t> capture;
    std::vector<std::string> requests;
    std::vector<std::string> bodies;
    // Gives the sessions their names: S1, S2 and so on.
    unsigned nextSession = 1;
    // Sessions and the account each logged in.
    std::vector<std::pair<std::string, const TestRealmAccount*>> sessions;
    // Portal users (by user id) whose one-time code came with the request to
    // trust the address: their later logins ask for no second step.
    std::vector<std::array<uint8_t, 16>> trusted;
    // Connections being served, each on a thread of its own.
    unsigned serving = 0;
    // Signalled when a connection thread ends; TestPortalStop waits on it for serving to reach 0.
    std::condition_variable served;
};

namespace {

// Compared as text for the second step, in whatever mode the portal is and for whichever account.
constexpr const char* kOtpCode = "246810";

// A fresh key pair at each call, null on failure; the caller frees it.
EVP_PKEY* MakeKey() {
    return EVP_EC_gen("P-256");
}

// Builds an extension from OpenSSL's configuration text. The context tells it where to look:
// "hash" is computed from the subject's public key, "keyid" is taken from the issuer's
// certificate.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // The certificate takes a copy (-1 appends it), so the extension made here is freed whether or
    // not the call succeeds.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Makes and signs a certificate that the caller must free, or returns null when an extension or
// the signature fails. Without an issuer the certificate is its own signer, which is how the
// authority is made; altNames is read only for a certificate that is no authority.
X509* MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
               const char* altNames, long serial) {
    X509* cert = X509_new();
    // The field counts from 0, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now: a portal left running longer than that shows an
    // expired certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    // The key has to be in place before the extensions, because the subject key identifier is a
    // hash of it.
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Hollowmere Test Realm"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509* signer = issuer ? issuer : cert;
    // For a self-signed certificate this copies its own subject, so the name entries must be added
    // first.
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    bool ok = true;
    if (ca) {
        ok &= AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        ok &= AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        ok &= AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        ok &= AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        ok &= AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        ok &= AddExtension(cert, signer, NID_subject_alt_name, altNames);
        // Copies the subject key identifier of the signer, so the authority must already carry its
        // own.
        ok &= AddExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // The signature covers all that was set above; nothing may be changed after it.
    if (!ok || !X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256())) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

// Takes the lock itself, so no caller may hold it. Connections served at the same time share the
// one buffer, and their bytes interleave read by read.
void Record(TestPortal* portal, const void* data, size_t bytes) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    if (!portal->captureOn)
        return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    portal->capture.insert(portal->capture.end(), p, p + bytes);
}

// OpenSSL calls this before and after each operation on the socket. Only a finished read that
// brought bytes is recorded, and the count is in processed, not in ret.
long CaptureCallback(BIO* bio, int oper, const char* data, size_t length, int, long, int ret, size_t* processed) {
    if (oper == (BIO_CB_READ | BIO_CB_RETURN) && ret > 0 && processed && *processed)
        Record(reinterpret_cast<TestPortal*>(BIO_get_callback_arg(bio)), data, *processed);
    (void)length;
    // What the callback returns becomes the result of the operation, so it is passed on unchanged.
    return ret;
}

// The first three groups are stored little-endian and printed reversed, the rest in order: the
// bytes 00 01 02 up to 0F give 03020100-0504-0706-0809-0A0B0C0D0E0F. That is 36 characters and a
// NUL, within the 40 of the buffer.
std::string GuidText(const uint8_t g[16]) {
    char text[40];
    snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", g[3], g[2],
             g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
    return text;
}

// A strict portal takes only the Base64 alphabet and its padding.
bool IsBase64Text(const std::string& text) {
    for (char c : text)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            return false;
    // An empty text passes; one of 6 characters does not, since 6 % 4 is 2.
    return text.size() % 4 == 0;
}

// Looks only at the direct children of the body's first element. A missing child, an empty one and
// a body that does not parse all give an empty string; of several with the same name the last
// counts.
std::string Value(const std::string& body, const char* name) {
    XmlElement request;
    if (!XmlFirstElement(body, &request))
        return {};
    size_t pos = 0;
    XmlElement child;
    std::string found;
    while (XmlNextElement(request.content, &pos, &child))
        if (child.name == name)
            found = std::string(child.content);
    return found;
}

struct Reply {
    int status = 200;
    std::string body;
};

// Null both for an unknown session and for one that has not logged in yet; HasSession tells the
// two apart.
const TestRealmAccount* SessionAccount(TestPortal* portal, const std::string& authorization) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    for (auto& [session, account] : portal->sessions)
        if (authorization == "Ostra " + session)
            return account;
    return nullptr;
}

// True as soon as the session was created, logged in or not, which is what the login request
// itself needs.
bool HasSession(TestPortal* portal, const std::string& authorization) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    for (auto& [session, account] : portal->sessions)
        if (authorization == "Ostra " + session)
            return true;
    return false;
}

// Compares the 16 bytes of the user id, so it holds for the portal user across sessions.
bool IsTrusted(TestPortal* portal, const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    for (const auto& id : portal->trusted)
        if (!memcmp(id.data(), account->userId, 16))
            return true;
    return false;
}

void Trust(TestPortal* portal, const TestRealmAccount* account) {
    // IsTrusted takes the mutex, which is not recursive, so it has to be called before the lock
    // below.
    if (IsTrusted(portal, account))
        return;
    std::array<uint8_t, 16> id;
    memcpy(id.data(), account->userId, 16);
    std::lock_guard<std::mutex> lock(portal->mutex);
    portal->trusted.push_back(id);
}

// A second login on the same session replaces the account; an unknown session changes nothing.
void SetSessionAccount(TestPortal* portal, const std::string& authorization, const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    for (auto& entry : portal->sessions)
        if (authorization == "Ostra " + entry.first)
            entry.second = account;
}

// The order of the checks matters: failures that hit all requests come first, then the paths that
// need no session, then the login, which needs a session, and last the paths that need a logged-in
// account. The mode is the connection's own copy, so it cannot change halfway.
Reply Serve(TestPortal* portal, TestPortalMode mode, const std::string& path, const std::string& authorization,
            const std::string& body) {
    if (mode == TEST_PORTAL_NOT_FOUND)
        return {404, "<Error code=\"0x22\" server=\"1\" module=\"1\" line=\"1\"/>"};
    if (mode == TEST_PORTAL_SERVER_ERROR)
        return {500, "oops"};
    // The address echo the network diagnostic reads.
    if (path == "/index.html")
        return {200, "<html><body>127.0.0.1</body></html>"};
    if (path == "/session/create.xml") {
        if (mode == TEST_PORTAL_BAD_REPLY)
            return {200, "<Reply><Session>unterminated"};
        std::lock_guard<std::mutex> lock(portal->mutex);
        // The client sends the name back as "Ostra S1" in its Authorization header. Sessions are
        // not removed while the portal runs.
        const std::string session = "S" + std::to_string(portal->nextSession++);
        portal->sessions.emplace_back(session, nullptr);
        return {200, "<Reply><Session>" + session + "</Session></Reply>"};
    }
    if (!HasSession(portal, authorization))
        return {403, "<Error code=\"1\" server=\"1\" module=\"2\" line=\"3\"/>"};
    if (path == "/users/login.xml") {
        if (mode == TEST_PORTAL_ERROR_ELEMENT)
            return {403, "<Error code=\"0x10\" server=\"3\" module=\"7\" line=\"120\"/>"};
        const std::string login = Value(body, "LoginName");
        const std::string password64 = Value(body, "Password");
        const std::string provider = Value(body, "Provider");
        if (!IsBase64Text(password64))
            return {400, "<Error code=\"5\" server=\"1\" module=\"2\" line=\"5\"/>"};
        // One byte more than the decoded size, all filled with NULs.
        std::string password(Base64DecodeSize(uint32_t(password64.size())) + 1, '\0');
        const uint32_t bytes =
            Base64Decode(uint32_t(password64.size()), password64.data(), uint32_t(password.size()), password.data());
        // Cut to the decoded length, or the filler NULs would make the check for a NUL below
        // refuse a good password.
        password.resize(bytes);
        if (provider == "Steam") {
            // A platform login: the platform's account id and its ticket,
            // never synchronised with the platform's profile.
            if (body.find("<NoSync />") == std::string::npos)
                return {400, "<Error code=\"5\" server=\"1\" module=\"2\" line=\"7\"/>"};
            const TestRealmAccount* account = portal->accounts->CheckPlatform(login, password);
            if (!account && !portal->accounts->FindPlatformIdentity(password).empty()) {
                // A platform identity without a game account: a login finds
                // none (11); a creation needs a display name (3061), and
                // the realm creates no accounts.
                if (body.find("<NoCreate />") != std::string::npos)
                    return {403, "<Error code=\"0xB\" server=\"1\" module=\"3\" line=\"12\"/>"};
                return {403, "<Error code=\"0xBF5\" server=\"1\" module=\"3\" line=\"13\"/>"};
            }
            if (!account)
                return {403, "<Error code=\"0x2A\" server=\"1\" module=\"3\" line=\"11\"/>"};
            // A platform login is complete here: it returns before the one-time code is
            // considered, whatever the mode.
            SetSessionAccount(portal, authorization, account);
            return {200, "<Reply>\n\t<UserId>" + GuidText(account->userId) + "</UserId>\n</Reply>\n"};
        }
        if (provider != "Portal")
            return {400, "<Error code=\"5\" server=\"1\" module=\"2\" line=\"4\"/>"};
        // Every byte given is the password: one sent with its terminating
        // NUL is another password, refused as wrong (a C-string conversion
        // below would cut it off and let it through).
        if (password.find('\0') != std::string::npos)
            return {403, "<Error code=\"0x2A\" server=\"1\" module=\"3\" line=\"14\"/>"};
        // UTF-8 never needs more UTF-16 units than it has bytes (3 bytes give one unit, 4 give
        // two), so the byte count plus a terminator is enough.
        std::u16string wideLogin(login.size() + 1, u'\0'), widePassword(password.size() + 1, u'\0');
        wideLogin.resize(StrFromUtf8(wideLogin.data(), login.c_str(), unsigned(wideLogin.size())));
        widePassword.resize(StrFromUtf8(widePassword.data(), password.c_str(), unsigned(widePassword.size())));
        const TestRealmAccount* account = portal->accounts->CheckPassword(wideLogin.c_str(), widePassword.c_str());
        if (!account)
            return {403, "<Error code=\"0x2A\" server=\"1\" module=\"3\" line=\"9\"/>"};
        // The account is bound to the session before the second step is asked for, because
        // upgrade_login.xml finds it through the session.
        SetSessionAccount(portal, authorization, account);
        if ((mode == TEST_PORTAL_OTP || mode == TEST_PORTAL_OTP_NO_USER || mode == TEST_PORTAL_OTP_BAD_USER) &&
            !IsTrusted(portal, account))
            return {200, "<Reply>\n\t<AuthType>totp</AuthType>\n</Reply>\n"};
        return {200, "<Reply>\n\t<UserId>" + GuidText(account->userId) + "</UserId>\n</Reply>\n"};
    }
    const TestRealmAccount* account = SessionAccount(portal, authorization);
    if (!account)
        return {403, "<Error code=\"1\" server=\"1\" module=\"2\" line=\"5\"/>"};
    if (path == "/my_account/upgrade_login.xml") {
        if (Value(body, "Otp") != kOtpCode)
            return {403, "<Error code=\"0x2B\" server=\"1\" module=\"3\" line=\"10\"/>"};
        // Done before the mode is looked at, so the address is remembered even when the reply
        // names no user or a bad one.
        if (body.find("<AllowlistIp/>") != std::string::npos)
            Trust(portal, account);
        if (mode == TEST_PORTAL_OTP_NO_USER)
            return {200, "<Reply></Reply>"};
        if (mode == TEST_PORTAL_OTP_BAD_USER)
            return {200, "<Reply><UserId>not-a-guid</UserId></Reply>"};
        return {200, "<Reply><UserId>" + GuidText(account->userId) + "</UserId></Reply>"};
    }
    if (path == "/my_account/game_accounts.xml") {
        if (Value(body, "GameCode") != "hm1")
            return {400, "<Error code=\"6\" server=\"1\" module=\"2\" line=\"6\"/>"};
        std::string rows;
        // Without accounts the reply is still a success, with no rows in it.
        if (mode != TEST_PORTAL_NO_ACCOUNTS)
            for (const std::u16string& each : portal->accounts->Aliases(account)) {
                char alias[64];
                StrToUtf8(alias, each.c_str(), sizeof(alias));
                rows += "<Row><Alias>" + std::string(alias) + "</Alias></Row>";
            }
        // This row exists in the list only: token.xml goes through the account's real aliases and
        // refuses "Second" unless the account has one of that name.
        if (mode == TEST_PORTAL_TWO_ACCOUNTS)
            rows += "<Row><Alias>Second</Alias></Row>";
        return {200, "<Reply>" + rows + "</Reply>"};
    }
    if (path == "/my_account/token.xml") {
        // Any game account behind the portal login.
        const TestRealmAccount* chosen = nullptr;
        // The client sends back the UTF-8 alias it got from the account list, so each alias is
        // converted the same way before comparing.
        for (const std::u16string& each : portal->accounts->Aliases(account)) {
            char alias[64];
            StrToUtf8(alias, each.c_str(), sizeof(alias));
            if (Value(body, "AccountAlias") == alias)
                chosen = portal->accounts->FindAlias(account, each);
        }
        if (!chosen)
            return {403, "<Error code=\"7\" server=\"1\" module=\"2\" line=\"7\"/>"};
        uint8_t token[16];
        portal->accounts->IssueToken(chosen, token);
        // The token travels as GUID text, so its first 8 bytes appear in another order than in the
        // array.
        return {200, "<Reply><Token>" + GuidText(token) + "</Token></Reply>"};
    }
    return {404, ""};
}

// Reads one request: the head up to a blank line, then Content-Length bytes.
bool ReadRequest(SSL* ssl, std::string* head, std::string* body) {
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t length = 0;
    for (;;) {
        // The head is split off once, when its blank line has arrived; later rounds only wait for
        // the rest of the body.
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                *head = data.substr(0, headEnd);
                const size_t at = head->find("Content-Length:");
                // The name with its colon is 15 characters, and atol skips the space after it.
                // Without the header the body is empty; a negative number turns into a huge size_t
                // and fails the limit below.
                length = at == std::string::npos ? 0 : size_t(atol(head->c_str() + at + 15));
                if (length > 65536)
                    return false;
            }
        }
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a length of 20 is
        // complete at 124 bytes. Bytes after the body are dropped.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
            *body = data.substr(headEnd + 4, length);
            return true;
        }
        // Bounds a head that never ends, since no length is known until the blank line is found.
        if (data.size() > 128 * 1024)
            return false;
        // Zero or less covers a closed connection, a TLS error and the socket's time limit alike.
        const int got = SSL_read(ssl, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        data.append(buffer, size_t(got));
    }
}

// The line break in the key keeps a match from starting in the middle of a line. The name must
// match in case, with one space after the colon; an absent header gives an empty string.
std::string Header(const std::string& head, const char* name) {
    const std::string key = std::string("\r\n") + name + ": ";
    const size_t at = head.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    // The head's last line has no line break after it: find then returns npos, and substr takes
    // all that is left.
    return head.substr(start, head.find("\r\n", start) - start);
}

// Owns the socket and closes it on the way out, whatever happened to the handshake or the request.
void ServeConnection(TestPortal* portal, int fd) {
    // Five seconds for a single read or write, not for the whole connection. TestPortalStop waits
    // for these threads, so a silent client must not block one forever.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    TestPortalMode mode;
    {
        std::lock_guard<std::mutex> lock(portal->mutex);
        // Read once, so a change of mode takes effect with the next connection.
        mode = portal->mode;
    }
    SSL* ssl = SSL_new(portal->ctx);
    // With BIO_NOCLOSE, SSL_free releases the BIO but leaves the socket open for the close at the
    // end.
    BIO* bio = BIO_new_socket(fd, BIO_NOCLOSE);
    // Set before the handshake, so that the handshake's bytes are captured too.
    BIO_set_callback_ex(bio, CaptureCallback);
    BIO_set_callback_arg(bio, reinterpret_cast<char*>(portal));
    SSL_set_bio(ssl, bio, bio);
    std::string head, body;
    if (SSL_accept(ssl) == 1 && ReadRequest(ssl, &head, &body)) {
        // In "POST /users/login.xml HTTP/1.1" the spaces are at 4 and 21, so the path is the 16
        // characters from 5. The method is not looked at.
        const size_t space1 = head.find(' ');
        const size_t space2 = head.find(' ', space1 + 1);
        const std::string path = head.substr(space1 + 1, space2 - space1 - 1);
        const std::string authorization = Header(head, "Authorization");
        {
            std::lock_guard<std::mutex> lock(portal->mutex);
            // Both lists grow under one lock, so an index means the same request in each. This
            // comes before the answer: a test that has its reply also finds the request.
            if (portal->captureOn) {
                portal->requests.push_back(path + " " + authorization);
                portal->bodies.push_back(body);
            }
        }
        if (mode != TEST_PORTAL_CLOSE) {
            const Reply reply = Serve(portal, mode, path, authorization, body);
            std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: text/xml\r\n" +
                                   "Content-Length: " + std::to_string(reply.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + reply.body;
            SSL_write(ssl, response.data(), int(response.size()));
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    close(fd);
}

// Connections above this number are closed at once, without a handshake.
constexpr unsigned kMaxServing = 64;

void ThreadMain(TestPortal* portal) {
    for (;;) {
        pollfd fds[2] = {{portal->listenFd, POLLIN, 0}, {portal->stopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listening socket, so a stop wins over clients still waiting to be
        // accepted.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int fd = accept4(portal->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // One slow or silent client must not hold up the others: each
            // connection is served on its own thread, up to a bound.
            {
                std::lock_guard<std::mutex> lock(portal->mutex);
                if (portal->serving >= kMaxServing) {
                    close(fd);
                    continue;
                }
                // Counted here and not in the new thread: once the accept thread is joined, the
                // count includes each connection it handed over.
                ++portal->serving;
            }
            std::thread([portal, fd] {
                ServeConnection(portal, fd);
                std::lock_guard<std::mutex> lock(portal->mutex);
                --portal->serving;
                // Notified with the lock still held: the stop cannot wake, see 0 and delete the
                // portal while this thread is using it.
                portal->served.notify_all();
            }).detach();
        }
    }
}

// Writes the certificate alone, without its key, and replaces the file of an earlier start.
bool WriteCa(X509* ca, const std::string& path) {
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    const bool ok = PEM_write_X509(file, ca) == 1;
    fclose(file);
    return ok;
}

}  // namespace

TestPortal* TestPortalStart(TestRealmAccounts* accounts, const std::string& folder, TestPortalCert certKind) {
    // A client that drops the connection mid-handshake must not end the
    // process through a write to the closed socket.
    signal(SIGPIPE, SIG_IGN);
    auto* portal = new TestPortal;
    portal->accounts = accounts;
    portal->caFile = folder + "/portal-ca.pem";
    // Both keys are new at each start, so a client has to load the authority file written by this
    // one.
    EVP_PKEY* caKey = MakeKey();
    EVP_PKEY* key = MakeKey();
    X509* ca = caKey ? MakeCert(caKey, "Hollowmere Test Realm CA", nullptr, nullptr, true, nullptr, 1) : nullptr;
    // The wrong-name certificate is signed by the same authority, so its chain verifies and only
    // the host name check can fail.
    const char* names = certKind == TEST_PORTAL_CERT_GOOD ? "IP:127.0.0.1,DNS:localhost" : "DNS:wrong.example";
    const char* common = certKind == TEST_PORTAL_CERT_GOOD ? "127.0.0.1" : "wrong.example";
    X509* cert = ca && key ? MakeCert(key, common, ca, caKey, false, names, 2) : nullptr;
    bool ok = cert && WriteCa(ca, portal->caFile);
    if (ok) {
        portal->ctx = SSL_CTX_new(TLS_server_method());
        ok = portal->ctx && SSL_CTX_set_min_proto_version(portal->ctx, TLS1_2_VERSION) == 1 &&
             SSL_CTX_use_certificate(portal->ctx, cert) == 1 && SSL_CTX_use_PrivateKey(portal->ctx, key) == 1;
    }
    // The context keeps its own references to the certificate and key. These calls accept null, so
    // they also serve when a step above failed.
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    if (ok) {
        portal->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Loopback only. The port stays 0, so the system picks a free one and getsockname reads it
        // back.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        ok = portal->listenFd >= 0 && bind(portal->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
             listen(portal->listenFd, 16) == 0 &&
             getsockname(portal->listenFd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 &&
             pipe2(portal->stopPipe, O_CLOEXEC) == 0;
        portal->port = ntohs(addr.sin_port);
    }
    // The pipe is made last, so on failure there are none of its descriptors to close.
    if (!ok) {
        LogWrite(LOG_ERROR, "TestPortal: cannot start (certificate or socket)");
        ERR_clear_error();
        if (portal->listenFd >= 0)
            close(portal->listenFd);
        SSL_CTX_free(portal->ctx);
        delete portal;
        return nullptr;
    }
    // Started last, because the thread reads the context, the socket and the pipe without the
    // lock.
    portal->thread = std::thread(ThreadMain, portal);
    return portal;
}

unsigned TestPortalGetPort(const TestPortal* portal) {
    return portal->port;
}

// The reference is valid until TestPortalStop deletes the portal.
const std::string& TestPortalCaFile(const TestPortal* portal) {
    return portal->caFile;
}

void TestPortalSetMode(TestPortal* portal, TestPortalMode mode) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    portal->mode = mode;
}

void TestPortalSetCapture(TestPortal* portal, bool on) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    portal->captureOn = on;
    // Sessions and remembered addresses are kept; only the recordings go.
    if (!on) {
        portal->capture.clear();
        portal->requests.clear();
        portal->bodies.clear();
    }
}

// Returns a copy, since connection threads may append as soon as the lock is released.
std::vector<uint8_t> TestPortalGetCapture(TestPortal* portal) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    return portal->capture;
}

std::vector<std::string> TestPortalGetRequests(TestPortal* portal) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    return portal->requests;
}

std::vector<std::string> TestPortalGetBodies(TestPortal* portal) {
    std::lock_guard<std::mutex> lock(portal->mutex);
    return portal->bodies;
}

void TestPortalStop(TestPortal* portal) {
    const char byte = 1;
    if (write(portal->stopPipe[1], &byte, 1) != 1)
        LogWrite(LOG_ERROR, "TestPortal: cannot signal the stop");
    // After the join no connection can be added, so the count below can only fall.
    portal->thread.join();
    {
        // Each connection ends within its socket time limits.
        std::unique_lock<std::mutex> lock(portal->mutex);
        portal->served.wait(lock, [portal] { return portal->serving == 0; });
    }
    // The sockets and the context are released only now that no thread polls or uses them; the
    // pointer is invalid afterwards.
    close(portal->stopPipe[0]);
    close(portal->stopPipe[1]);
    close(portal->listenFd);
    SSL_CTX_free(portal->ctx);
    delete portal;
}
