// The web-portal client: session, login, second step, game accounts and game
// token as HTTPS exchanges with small XML bodies. Operations start on any
// thread; replies are read on the HTTP thread; the portal lock guards the
// attempt, the active operation and the session, and is never held while
// the notification function runs.
#include "Game/Net/Cli/GcPortal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Base64.h"
#include "Game/Net/Cli/GcWeb.h"
#include "Game/Net/Cli/GcXml.h"
#include "Net/Sspi/Sspi.h"

namespace {

constexpr unsigned GATE_PORT = 6601;
constexpr const char GATE_PREFIX[] = "/Vuzuroz/WebGate";
constexpr unsigned HOST_BYTES = 128;
constexpr unsigned SESSION_BYTES = 128;

struct PortalState {
    std::mutex lock;
    bool ready = false;
    std::string host;  // without the port
    unsigned port = 0;
    bool gate = false;
    std::string authorization = "Ostra 0";
    bool haveSession = false;
    uint32_t attempt = 0;
    uint32_t active = PORTAL_NOTIFIES;
    PortalNotifyFunc notify = nullptr;
    void* notifyUser = nullptr;
    uint8_t userId[16] = {};
    // The last game-accounts record, kept for PortalGetAccounts.
    bool haveAccounts = false;
    PortalError accountsError{};
    std::vector<std::u16string> accounts;
};
PortalState s_portal;

// One login attempt's secrets: wiped when it is freed.
struct LoginRecord {
    uint32_t attempt = 0;
    uint8_t flags = 0;  // bit 0 "NoCreate", bit 1 "NoSync"
    Sspi* domain = nullptr;
    std::string provider;
    std::string login;
    std::string secret;  // the password or token, Base64

    ~LoginRecord() {
        if (!login.empty())
            OsWipeMemory(login.data(), login.size());
        if (!secret.empty())
            OsWipeMemory(secret.data(), secret.size());
        if (domain)
            SspiDestroy(domain);
    }
};

// What a completion needs: the operation and the attempt it belongs to.
struct Exchange {
    uint32_t code;
    uint32_t attempt;
    LoginRecord* login = nullptr;
    void (*handle)(Exchange* exchange, const PortalError& error, std::string_view body) = nullptr;
};

std::string Utf8(const char16_t text[], unsigned maxBytes) {
    std::string out(maxBytes + 1, '\0');
    const unsigned bytes = StrToUtf8(out.data(), text ? text : u"", maxBytes + 1);
    out.resize(bytes);
    return out;
}

std::string Base64Of(const std::string& bytes) {
    std::string out(Base64EncodeSize(uint32_t(bytes.size())), '\0');
    const uint32_t chars = Base64Encode(uint32_t(bytes.size()), bytes.data(), uint32_t(out.size()), out.data());
    // The count includes the terminator, which is no part of the text sent.
    out.resize(chars - 1);
    return out;
}

// Notifies when the attempt that started the operation is still current.
void Notify(uint32_t code, uint32_t attempt, const PortalResult& result) {
    PortalNotifyFunc func;
    void* user;
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        if (attempt != s_portal.attempt)
            return;
        s_portal.active = PORTAL_NOTIFIES;
        func = s_portal.notify;
        user = s_portal.notifyUser;
        if (code == PORTAL_NOTIFY_GAME_ACCOUNTS) {
            s_portal.haveAccounts = true;
            s_portal.accountsError = result.error;
            s_portal.accounts.clear();
            for (unsigned i = 0; i < result.aliasCount && result.aliases; ++i)
                s_portal.accounts.emplace_back(result.aliases[i],
                                               std::char_traits<char16_t>::length(result.aliases[i]));
        }
    }
    if (func)
        func(code, result, user);
}

void NotifyError(uint32_t code, uint32_t attempt, int16_t error) {
    PortalResult result{};
    result.error.code = error;
    Notify(code, attempt, result);
}

// A reply the client cannot use: what was wrong with it goes to the log
// (never the reply itself, which may echo what was sent), and the caller
// gets the generic error.
void NotifyUnexpected(uint32_t code, uint32_t attempt, const char what[]) {
    LogWrite(LOG_ERROR, "Portal: %s", what);
    NotifyError(code, attempt, PORTAL_ERROR_UNEXPECTED);
}

// The error record of a completed exchange.
PortalError ParseResult(unsigned kind, const WebResponse& response) {
    PortalError error{};
    if (kind != WEB_KIND_COMPLETE) {
        error.code = PORTAL_ERROR_EXCHANGE;
        return error;
    }
    const uint32_t status = response.status;
    if (status >= 200 && status < 300)
        return error;
    if (status == 404) {
        error.code = PORTAL_ERROR_NOT_FOUND;
    } else if (status >= 400 && status < 500) {
        error.code = PORTAL_ERROR_UNEXPECTED;
        const std::string_view body(reinterpret_cast<const char*>(response.body), response.bytes);
        XmlElement element;
        std::string_view value;
        int64_t number;
        if (XmlFirstElement(body, &element) && element.name == "Error") {
            if (XmlAttribute(element.attributes, "code", &value) && XmlNumber(value, &number))
                error.code = int16_t(number);
            if (XmlAttribute(element.attributes, "server", &value) && XmlNumber(value, &number))
                error.server = uint16_t(number);
            if (XmlAttribute(element.attributes, "module", &value) && XmlNumber(value, &number))
                error.module = uint16_t(number);
            if (XmlAttribute(element.attributes, "line", &value) && XmlNumber(value, &number))
                error.line = int16_t(number);
        } else {
            LogWrite(LOG_ERROR, "Portal: HTTP status %u without an error record", status);
        }
    } else if (status >= 500 && status < 600) {
        error.code = PORTAL_ERROR_SERVER;
    } else {
        LogWrite(LOG_ERROR, "Portal: unexpected HTTP status %u", status);
        error.code = PORTAL_ERROR_UNEXPECTED;
    }
    return error;
}

void OnComplete(unsigned kind, const WebResponse& response, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const PortalError error = ParseResult(kind, response);
    const std::string_view body(reinterpret_cast<const char*>(response.body), kind == WEB_KIND_COMPLETE ? response.bytes : 0);
    exchange->handle(exchange, error, body);
    delete exchange->login;
    delete exchange;
}

void Post(const char path[], const std::string& body, Exchange* exchange, bool authorized, unsigned method) {
    std::string host, authorization, fullPath;
    unsigned port;
    bool gate;
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        host = s_portal.host;
        port = s_portal.port;
        gate = s_portal.gate;
        authorization = authorized ? s_portal.authorization : "Ostra 0";
    }
    fullPath = gate ? std::string(GATE_PREFIX) + path : std::string(path);
    LogWrite(LOG_PERF, "%s host %s target %s", "BeginRequest", host.c_str(), fullPath.c_str());
    const WebHeader header{"Authorization", authorization.c_str()};
    WebSendRequest(host.c_str(), !gate, method, gate ? GATE_PORT : port, fullPath.c_str(), 1, &header,
                   std::vector<uint8_t>(body.begin(), body.end()), OnComplete, exchange);
}

// Login -------------------------------------------------------------------------

void HandleLoginReply(Exchange* exchange, const PortalError& error, std::string_view body);

void SendLogin(LoginRecord* record) {
    // Built in one block, piece by piece: a temporary string or a grown
    // buffer would leave a copy of the secret in freed memory.
    const std::string login = XmlEscape(record->login);
    const std::string provider = XmlEscape(record->provider.empty() ? "Portal" : record->provider);
    std::string body;
    body.reserve(256 + login.size() + provider.size() + record->secret.size());
    body += "<Request>\n\t<GameCode>";
    body += ProgramGetGameCode();
    body += "</GameCode>\n\t<LoginName>";
    body += login;
    body += "</LoginName>\n\t<Provider>";
    body += provider;
    body += "</Provider>\n\t<Password>";
    body += record->secret;
    body += "</Password>\n";
    if (record->flags & 1)
        body += "\t<NoCreate />\n";
    if (record->flags & 2)
        body += "\t<NoSync />\n";
    body += "</Request>\n";
    auto* exchange = new Exchange{PORTAL_NOTIFY_LOGIN, record->attempt, record, HandleLoginReply};
    Post("/users/login.xml", body, exchange, true, WEB_METHOD_POST);
    OsWipeMemory(body.data(), body.size());
}

void HandleSessionReply(Exchange* exchange, const PortalError& error, std::string_view body) {
    if (error.code) {
        PortalResult result{};
        result.error = error;
        Notify(PORTAL_NOTIFY_LOGIN, exchange->attempt, result);
        return;
    }
    std::string_view session;
    if (!XmlReplyValue(body, "Session", &session) || session.empty() || session.size() > SESSION_BYTES) {
        NotifyUnexpected(PORTAL_NOTIFY_LOGIN, exchange->attempt,
                         session.size() > SESSION_BYTES ? "the session reply's session is too long"
                                                        : "the session reply holds no session");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        if (exchange->attempt != s_portal.attempt)
            return;  // cancelled meanwhile: the record is freed by the caller
        s_portal.authorization = "Ostra " + std::string(session);
        s_portal.haveSession = true;
    }
    LoginRecord* record = exchange->login;
    exchange->login = nullptr;  // the login exchange owns it now
    SendLogin(record);
}

// A reply that names the user completes the login: the user's id is kept for
// the attempt (unless another began meanwhile) and the login reported. False
// when the reply names no user.
bool CompleteLogin(const Exchange* exchange, std::string_view body, const PortalResult& result) {
    std::string_view value;
    uint8_t userId[16];
    if (!XmlReplyValue(body, "UserId", &value) || !XmlParseGuid(value, userId))
        return false;
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        if (exchange->attempt == s_portal.attempt)
            memcpy(s_portal.userId, userId, 16);
    }
    Notify(PORTAL_NOTIFY_LOGIN, exchange->attempt, result);
    return true;
}

void HandleLoginReply(Exchange* exchange, const PortalError& error, std::string_view body) {
    PortalResult result{};
    if (error.code) {
        result.error = error;
        Notify(PORTAL_NOTIFY_LOGIN, exchange->attempt, result);
        return;
    }
    std::string_view value;
    if (XmlReplyValue(body, "AuthType", &value)) {
        static const char* const types[] = {"None", "SMS", "Smartphone", "Vasco", "Email", "Totp"};
        for (uint32_t i = 0; i < 6; ++i) {
            if (value.size() == strlen(types[i]) && !StrCmpI(std::string(value).c_str(), types[i])) {
                result.authType = i;
                Notify(PORTAL_NOTIFY_AUTH_SECONDARY, exchange->attempt, result);
                return;
            }
        }
        NotifyUnexpected(PORTAL_NOTIFY_LOGIN, exchange->attempt,
                         "the login reply asks for an unknown second step");
        return;
    }
    if (CompleteLogin(exchange, body, result))
        return;
    NotifyUnexpected(PORTAL_NOTIFY_LOGIN, exchange->attempt, "the login reply names no user (UserId)");
}

void BeginLogin(LoginRecord* record) {
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        ASSERTMSG(s_portal.active == PORTAL_NOTIFIES, "s_activeOperation == PORTAL_NOTIFIES");
        record->attempt = s_portal.attempt;
        s_portal.active = PORTAL_NOTIFY_LOGIN;
        s_portal.haveSession = false;
        s_portal.authorization = "Ostra 0";
    }
    auto* exchange = new Exchange{PORTAL_NOTIFY_LOGIN, record->attempt, record, HandleSessionReply};
    Post("/session/create.xml", std::string(), exchange, false, WEB_METHOD_GET);
}

// The other operations ------------------------------------------------------------

void HandleOtpReply(Exchange* exchange, const PortalError& error, std::string_view body) {
    PortalResult result{};
    if (error.code) {
        result.error = error;
        Notify(PORTAL_NOTIFY_AUTH_SECONDARY, exchange->attempt, result);
        return;
    }
    if (CompleteLogin(exchange, body, result))
        return;
    NotifyUnexpected(PORTAL_NOTIFY_AUTH_SECONDARY, exchange->attempt,
                     "the one-time code reply names no user (UserId)");
}

void HandleAccountsReply(Exchange* exchange, const PortalError& error, std::string_view body) {
    PortalResult result{};
    if (error.code) {
        result.error = error;
        Notify(PORTAL_NOTIFY_GAME_ACCOUNTS, exchange->attempt, result);
        return;
    }
    std::vector<PortalAlias> aliases;
    if (!PortalReadAccountsReply(body, &aliases)) {
        NotifyUnexpected(PORTAL_NOTIFY_GAME_ACCOUNTS, exchange->attempt,
                         "the game accounts reply is not a record");
        return;
    }
    result.aliasCount = unsigned(aliases.size());
    result.aliases = reinterpret_cast<const char16_t(*)[PORTAL_ALIAS_CHARS]>(aliases.data());
    Notify(PORTAL_NOTIFY_GAME_ACCOUNTS, exchange->attempt, result);
}

void HandleTokenReply(Exchange* exchange, const PortalError& error, std::string_view body) {
    PortalResult result{};
    if (error.code) {
        result.error = error;
        Notify(PORTAL_NOTIFY_GAME_TOKEN, exchange->attempt, result);
        return;
    }
    std::string_view value;
    if (XmlReplyValue(body, "Token", &value) && XmlParseGuid(value, result.token)) {
        Notify(PORTAL_NOTIFY_GAME_TOKEN, exchange->attempt, result);
        return;
    }
    NotifyUnexpected(PORTAL_NOTIFY_GAME_TOKEN, exchange->attempt, "the game token reply holds no token");
}

// Starts an operation that needs a session; false (and error 1 notified at
// once) without one.
bool StartSessionOperation(uint32_t code, uint32_t* attempt) {
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        ASSERTMSG(s_portal.active == PORTAL_NOTIFIES, "s_activeOperation == PORTAL_NOTIFIES");
        *attempt = s_portal.attempt;
        if (s_portal.haveSession) {
            s_portal.active = code;
            return true;
        }
    }
    PortalNotifyFunc func;
    void* user;
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        func = s_portal.notify;
        user = s_portal.notifyUser;
    }
    PortalResult result{};
    result.error.code = PORTAL_ERROR_CANCELLED;
    if (func)
        func(code, result, user);
    return false;
}

}  // namespace

static_assert(sizeof(PortalAlias) == PORTAL_ALIAS_CHARS * sizeof(char16_t), "aliases are passed on as one array");

bool PortalReadAccountsReply(std::string_view body, std::vector<PortalAlias>* aliases) {
    aliases->clear();
    XmlElement top;
    if (!XmlFirstElement(body, &top))
        return false;
    auto lower = [](std::string_view a, const char* b) {
        return a.size() == strlen(b) && !StrCmpI(std::string(a).c_str(), b);
    };
    size_t pos = 0;
    XmlElement row;
    while (aliases->size() < PORTAL_MAX_ALIASES && XmlNextElement(top.content, &pos, &row)) {
        if (lower(row.name, "Row")) {
            size_t inner = 0;
            XmlElement field;
            while (XmlNextElement(row.content, &inner, &field)) {
                if (lower(field.name, "Alias") && aliases->size() < PORTAL_MAX_ALIASES) {
                    PortalAlias alias{};
                    StrFromUtf8Len(alias.data(), field.content.data(), PORTAL_ALIAS_CHARS,
                                   unsigned(std::min<size_t>(field.content.size(), 4 * PORTAL_ALIAS_CHARS)));
                    aliases->push_back(alias);
                }
                const size_t next = row.content.find('<', inner);
                if (next == std::string_view::npos)
                    break;
                inner = next;
            }
        }
        const size_t next = top.content.find('<', pos);
        if (next == std::string_view::npos)
            break;
        pos = next;
    }
    return true;
}

bool PortalInit(const PortalConfig& config) {
    if (!config.host || !config.host[0] || strlen(config.host) >= HOST_BYTES) {
        LogWrite(LOG_ERROR, "Portal: no usable portal host");
        return false;
    }
    std::string host = config.host;
    unsigned port = 0;
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']') == std::string::npos) {
        port = unsigned(atoi(host.c_str() + colon + 1));
        host.resize(colon);
        if (!port || port > 65535) {
            LogWrite(LOG_ERROR, "Portal: bad port in %s", config.host);
            return false;
        }
    }
    // The gate speaks plain HTTP: it is used only on this machine.
    if (config.gate && !WebIsLoopbackHost(host.c_str())) {
        LogWrite(LOG_ERROR, "Portal: the plain gate is refused for %s (loopback only)", host.c_str());
        return false;
    }
    WebConfig web;
    web.caFile = config.caFile;
    if (!WebInit(web))
        return false;
    std::lock_guard<std::mutex> lock(s_portal.lock);
    s_portal.host = host;
    s_portal.port = port;
    s_portal.gate = config.gate;
    s_portal.authorization = "Ostra 0";
    s_portal.haveSession = false;
    s_portal.active = PORTAL_NOTIFIES;
    s_portal.ready = true;
    return true;
}

void PortalShutdown() {
    PortalCancel();
    WebShutdown();
    std::lock_guard<std::mutex> lock(s_portal.lock);
    s_portal.ready = false;
    s_portal.notify = nullptr;
    memset(s_portal.userId, 0, 16);
}

bool PortalGetAccounts(PortalError* error, std::vector<std::u16string>* aliases) {
    std::lock_guard<std::mutex> lock(s_portal.lock);
    if (error)
        *error = s_portal.haveAccounts ? s_portal.accountsError : PortalError{};
    if (aliases)
        *aliases = s_portal.accounts;
    return s_portal.haveAccounts;
}

void PortalClearAccounts() {
    std::lock_guard<std::mutex> lock(s_portal.lock);
    s_portal.haveAccounts = false;
    s_portal.accountsError = PortalError{};
    s_portal.accounts.clear();
}

bool PortalIsReady() {
    std::lock_guard<std::mutex> lock(s_portal.lock);
    return s_portal.ready;
}

void PortalSetNotify(PortalNotifyFunc func, void* user) {
    std::lock_guard<std::mutex> lock(s_portal.lock);
    s_portal.notify = func;
    s_portal.notifyUser = user;
}

void PortalBeginLogin(const char16_t loginName[], const char16_t password[]) {
    auto* record = new LoginRecord;
    record->login = Utf8(loginName, 128);
    std::string utf8Password = Utf8(password, 202);
    // A domain login ("DOMAIN\user" and no password) would need the
    // system's security packages; where none can be created the
    // portal's own credentials part is used.
    if (utf8Password.empty() && record->login.find('\\') != std::string::npos) {
        record->domain = SspiCreate("NTLM", 1);
        if (record->domain) {
            SspiDestroy(record->domain);
            record->domain = nullptr;
        }
    }
    record->secret = Base64Of(utf8Password);
    if (!utf8Password.empty())
        OsWipeMemory(utf8Password.data(), utf8Password.size());
    BeginLogin(record);
}

void PortalBeginProviderLogin(const char provider[], const char loginName[], const char token[], bool allowCreate,
                              const char16_t loginNameW[]) {
    auto* record = new LoginRecord;
    record->provider = provider ? provider : "";
    record->login = loginNameW ? Utf8(loginNameW, 128) : std::string(loginName ? loginName : "");
    record->secret = Base64Of(token ? token : "");
    record->flags = uint8_t((allowCreate ? 0 : 1) | 2);
    BeginLogin(record);
}

void PortalSendOtp(const char16_t code[], bool allowlistIp) {
    uint32_t attempt;
    if (!StartSessionOperation(PORTAL_NOTIFY_AUTH_SECONDARY, &attempt))
        return;
    std::string body = "<Request>\n\t<Otp>" + XmlEscape(Utf8(code, 64)) + "</Otp>\n\t" +
                       (allowlistIp ? "<AllowlistIp/>" : "") + "\n</Request>\n";
    auto* exchange = new Exchange{PORTAL_NOTIFY_AUTH_SECONDARY, attempt, nullptr, HandleOtpReply};
    Post("/my_account/upgrade_login.xml", body, exchange, true, WEB_METHOD_POST);
}

void PortalRequestGameAccounts(const char16_t gameCode[]) {
    uint32_t attempt;
    if (!StartSessionOperation(PORTAL_NOTIFY_GAME_ACCOUNTS, &attempt))
        return;
    std::string body = "<Request>\n\t<GameCode>" + XmlEscape(Utf8(gameCode, 64)) + "</GameCode>\n</Request>\n";
    auto* exchange = new Exchange{PORTAL_NOTIFY_GAME_ACCOUNTS, attempt, nullptr, HandleAccountsReply};
    Post("/my_account/game_accounts.xml", body, exchange, true, WEB_METHOD_POST);
}

void PortalRequestToken(const char16_t gameCode[], const char16_t alias[]) {
    uint32_t attempt;
    if (!StartSessionOperation(PORTAL_NOTIFY_GAME_TOKEN, &attempt))
        return;
    std::string body = "<Request>\n\t<GameCode>" + XmlEscape(Utf8(gameCode, 64)) + "</GameCode>\n\t<AccountAlias>" +
                       XmlEscape(Utf8(alias, 256)) + "</AccountAlias>\n</Request>\n";
    auto* exchange = new Exchange{PORTAL_NOTIFY_GAME_TOKEN, attempt, nullptr, HandleTokenReply};
    Post("/my_account/token.xml", body, exchange, true, WEB_METHOD_POST);
}

void PortalCancel() {
    uint32_t code;
    uint32_t attempt;
    PortalNotifyFunc func;
    void* user;
    {
        std::lock_guard<std::mutex> lock(s_portal.lock);
        code = s_portal.active;
        ++s_portal.attempt;
        attempt = s_portal.attempt;
        s_portal.haveSession = false;
        s_portal.authorization = "Ostra 0";
        s_portal.active = PORTAL_NOTIFIES;
        func = s_portal.notify;
        user = s_portal.notifyUser;
    }
    (void)attempt;
    if (code != PORTAL_NOTIFIES && func) {
        PortalResult result{};
        result.error.code = PORTAL_ERROR_CANCELLED;
        func(code, result, user);
    }
}

void PortalGetUserId(uint8_t out[16]) {
    std::lock_guard<std::mutex> lock(s_portal.lock);
    memcpy(out, s_portal.userId, 16);
}

void PortalWaitIdle() {
    while (WebPending())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
