// The login screens' shell: the game's binding to the network client, the
// remembered login and the preferences.
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/Shell.h"
#include "Base/Rtl/Log.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Main/MainInst.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcPortal.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Net/Platform/GcPlatformLogin.h"
#include "Game/Pref/Pref.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiFonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

namespace {

const ActShell* s_shell;
void (*s_loginDone)(const uint8_t record[352]);
void (*s_loginFailed)(const uint8_t record[352]);
std::u16string s_givenAccount;
bool s_autoLogin;

bool CanStore() {
    // The Secret Service lives on the session bus: without one nothing can
    // be remembered.
    const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && bus[0];
}

// The accepted licence version goes to the authentication server as its
// one-byte message (0x26).
void AcceptEula(uint32_t version) {
    LogWrite(LOG_DEBUG, "Login: licence version %u accepted", version);
    NetGameClientAuthSetByte(version);
}

bool AutoLogin() {
    return s_autoLogin;
}

void OpenUrl(uint32_t urlId) {
    LogWrite(LOG_DEBUG, "Login: web page %u asked for", urlId);
}

void OpenUrlText(const char address[]) {
    UiOpenUrlText(address);
}

// HM_UI_CALENDAR_SECONDS (seconds since 1970, UTC, decimal digits only)
// fixes the date the message of the day's calendar reads, so that pictures
// of the screen taken by tests do not change with the week; -1 when unset
// or not such a number.
int64_t FixedCalendar() {
    const char* text = getenv("HM_UI_CALENDAR_SECONDS");
    if (!text || !*text)
        return -1;
    int64_t seconds = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || p - text >= 12) {
            LogWrite(LOG_ERROR, "Login: HM_UI_CALENDAR_SECONDS is not a number of seconds; the clock is used");
            return -1;
        }
        seconds = seconds * 10 + (*p - '0');
    }
    return seconds;
}

int64_t Now() {
    static const int64_t s_fixed = FixedCalendar();
    return s_fixed >= 0 ? s_fixed : int64_t(time(nullptr));
}

bool ReadMotd(HProfile profile) {
    char16_t path[64];
    FileIdToPath(10, path);
    return ProfileAddFile(profile, path) != 0;
}

bool ReadFile(uint32_t fileId, std::vector<uint8_t>* content) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    if (data) {
        content->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return data && bytes;
}

void LoginDone(const uint8_t record[352]) {
    if (s_loginDone)
        s_loginDone(record);
}

uint32_t GetFlag(uint32_t flag) {
    return PrefIsInitialized() ? PrefGetFlag(flag) : 0;
}
void SetFlag(uint32_t flag, uint32_t value) {
    if (PrefIsInitialized())
        PrefSetFlag(flag, value);
}
const char16_t* GetString(uint32_t pref) {
    const char16_t* text = PrefIsInitialized() ? PrefGetString(pref) : nullptr;
    return text ? text : u"";
}
void SetString(uint32_t pref, const char16_t text[]) {
    if (PrefIsInitialized())
        PrefSetString(pref, text);
}
uint32_t GetValue(uint32_t pref) {
    return PrefIsInitialized() ? PrefGetValue(pref) : 0;
}
void SetValue(uint32_t pref, uint32_t value) {
    if (PrefIsInitialized())
        PrefSetValue(pref, value);
}

void AccountAliases(std::vector<std::u16string>* aliases) {
    PortalError error{};
    aliases->clear();
    PortalGetAccounts(&error, aliases);
}

// The network client has no request that creates an account: the creation
// is refused at once with a log line, as a server that does not offer it
// would.
void CreateAccount(const char16_t[], const char16_t[]) {
    LogWrite(LOG_ERROR, "Account creation: the servers offer no account creation; use the account web page");
    const std::vector<uint8_t> record = ActCreateUnavailableRecord();
    NetGameClientPost(ACT_RESULT_CREATE_ACCOUNT, record.data(), uint32_t(record.size()));
}

// The diagnostic runs as a process of its own, the program started again
// with "-diag": it has a window of its own and takes as long as its tests
// do, while the login screen stays as it is.
void RunNetworkDiag() {
    const std::string program = DnSelfUpdateProgramPath();
    if (program.empty()) {
        LogWrite(LOG_ERROR, "Login: cannot start the network diagnostic: the program's path is unknown");
        return;
    }
    const char* const argv[] = {program.c_str(), "-diag", nullptr};
    if (OsShellStartProgram(argv))
        LogWrite(LOG_DEBUG, "Login: network diagnostic started");
}

// Platform-native login needs the platform's client and the feature.
bool IsPlatformNative() {
    return ClientFeatureIsEnabled(CLIENT_FEATURE_PLATFORM_NATIVE_LOGIN) && GcPlatformIsPresent();
}

std::u16string PlatformText(uint32_t kind) {
    const TextCodedString text = GcPlatformGetText(kind);
    return text ? text : u"";
}

void AccountRights(uint64_t* rightsA, uint64_t* rightsB) {
    *rightsA = NetGameClientGetAccountRights(false);
    *rightsB = NetGameClientGetAccountRightsEx(false);
}

const ActShell kGame = {
    NetGameClientPortalLogin,
    NetGameClientCancel,
    NetGameClientDisconnect,
    CanStore,
    NetGameClientCredentialRead,
    NetGameClientCredentialWrite,
    NetGameClientCredentialDelete,
    NetGameClientGetAccountTerritory,
    // The session's server value is the server's territory (posted result
    // 10 tells when it arrives).
    NetGameClientGetServerValue,
    InInstallGetTerritory,
    AcceptEula,
    AutoLogin,
    OpenUrl,
    OpenUrlText,
    Now,
    ReadMotd,
    ReadFile,
    UiFontsDownload,
    NetGameClientGetAccountName,
    LoginDone,
    GetFlag,
    SetFlag,
    GetString,
    SetString,
    SetValue,
    NetGameClientPortalLoginSecondary,
    AccountAliases,
    NetGameClientSelectPortalAccount,
    // The account's name is its e-mail address: changing the address is the
    // account rename.
    NetGameClientAccountChangeName,
    NetGameClientAccountResendEmail,
    CreateAccount,
    AccountRights,
    NetGameClientGetAccountFeatureCount,
    NetGameClientGetAccountType,
    NetGameClientGetLoginKind,
    IsPlatformNative,
    // The platform's account is never found to need a link: the link
    // request cannot be served here (it answers 253).
    [] { return false; },
    GcPlatformRequestTicket,
    GcPlatformCancelTicket,
    NetGameClientPlatformLogin,
    NetGameClientPlatformLink,
    PlatformText,
    GetValue,
    RunNetworkDiag,
};

}  // namespace

std::vector<uint8_t> ActCreateUnavailableRecord() {
    // u32 error, then the reason (UTF-16, at most 63 units and a NUL) from
    // byte 24; the server address at byte 152 stays zero.
    constexpr uint32_t kErrorWithReason = 22;
    std::vector<uint8_t> record(176, 0);
    memcpy(record.data(), &kErrorWithReason, 4);
    const size_t units = std::min<size_t>(std::size(ACT_CREATE_UNAVAILABLE_TEXT) - 1, 63);
    memcpy(record.data() + 24, ACT_CREATE_UNAVAILABLE_TEXT, units * 2);
    return record;
}

void ActShellSet(const ActShell* shell) {
    s_shell = shell;
}

const ActShell& ActShellGet() {
    return s_shell ? *s_shell : kGame;
}

const ActShell& ActShellGame() {
    return kGame;
}

void ActShellSetLoginDone(void (*loginDone)(const uint8_t record[352])) {
    s_loginDone = loginDone;
}

void ActShellSetLoginFailed(void (*loginFailed)(const uint8_t record[352])) {
    s_loginFailed = loginFailed;
}

void ActShellReportLoginFailed(const uint8_t record[352]) {
    if (s_loginFailed)
        s_loginFailed(record);
}

void ActShellSetGivenAccount(const char16_t account[]) {
    s_givenAccount = account ? account : u"";
}

const char16_t* ActShellGivenAccount() {
    return s_givenAccount.c_str();
}

void ActShellSetAutoLogin(bool autoLogin) {
    s_autoLogin = autoLogin;
}
