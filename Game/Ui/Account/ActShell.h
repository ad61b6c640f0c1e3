// What the login screens ask of the client shell and the preferences: the
// login, its cancel and logout, the remembered login, the territories and
// the licence accept. The game's own binding calls the network client and
// the preferences; tests install a fake that records the requests and posts
// the results itself. Results always come back as posted records (frame
// message 79). Game thread only.
#pragma once

#include "Base/Services/Profile.h"

#include <cstdint>
#include <string>
#include <vector>

// Posted result kinds the login screens listen to.
enum : uint32_t {
    ACT_RESULT_SERVER_TERRITORY = 10,  // u32 territory
    ACT_RESULT_CREATE_ACCOUNT = 13,    // u32 error
    ACT_RESULT_LOGIN = 14,             // the 352-byte login record
    ACT_RESULT_MAIL_STATUS = 15,       // u32 e-mail validation status
    ACT_RESULT_CHANGE_EMAIL = 16,      // u32 error, UTF-16[64] at byte 4, UTF-16[64] at byte 132
    ACT_RESULT_RESEND_EMAIL = 17,      // u32 error
    ACT_RESULT_SECOND_STEP = 205,      // u32 one-time-password kind
    ACT_RESULT_PLATFORM_LINK = 209,    // u32 error, six u32
    ACT_RESULT_PLATFORM_TICKET = 213,  // u32 error (0: a ticket came)
    ACT_RESULT_CREDENTIAL_READ = 210,  // u32 error, UTF-16[64] account, UTF-16[101] password
    ACT_RESULT_CREDENTIAL_STORE = 211, // u32 error
    ACT_RESULT_CREDENTIAL_DELETE = 212,
};

// Preferences the login screens read and write.
enum : uint32_t {
    ACT_PREF_FLAG_AUTO_HIDE_UI = 20,
    ACT_PREF_FLAG_EMAIL_ADDRESS = 45,
    ACT_PREF_FLAG_SAVE_PASSWORD = 95,
    ACT_PREF_FLAG_SUPPRESS_UNLINKED_ACCOUNT = 96,
    ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN = 104,
    ACT_PREF_FLAG_HIDE_ACCOUNT_NAME = 107,
    ACT_PREF_STRING_EMAIL = 0,
    ACT_PREF_STRING_SECURITY_CHARACTER_NAME = 2,
    ACT_PREF_VALUE_LAST_LOGIN_METHOD = 43,
};

struct ActShell {
    void (*portalLogin)(const char16_t account[], const char16_t password[], const char16_t character[]);
    void (*cancel)(uint32_t kind);
    void (*disconnect)();
    // Whether a secret store can keep the password.
    bool (*canStoreCredentials)();
    void (*readCredentials)();
    void (*storeCredentials)(const char16_t account[], const char16_t password[]);
    void (*deleteCredentials)();
    int32_t (*accountTerritory)();  // -1: unknown
    // The authentication server's own territory: -1 while the server has
    // not reported it (territory -1), 0 once it has, or the connection's
    // error code (territory -1).
    int32_t (*serverTerritory)(int32_t* territory);
    int32_t (*installTerritory)();  // the registry's territory, negative when none
    void (*acceptEula)(uint32_t version);
    // The "autologin" option: a remembered password logs in at once.
    bool (*autoLogin)();
    // Opens a web page of the UI by its URL id (11 forgotten password, 13
    // support).
    void (*openUrl)(uint32_t urlId);
    // Opens a checked web address (ActUrlCheck).
    void (*openUrlText)(const char address[]);
    // Seconds since 1970, UTC.
    int64_t (*now)();
    // Adds the message of the day's file (file id 10) to the profile; false
    // when there is none.
    bool (*readMotd)(HProfile profile);
    // A data file's whole content by file id; false when it is missing or
    // cannot be read.
    bool (*readFile)(uint32_t fileId, std::vector<uint8_t>* content);
    // Asks the file server for a data file the archive does not hold yet;
    // false when nothing can be downloaded. readFile finds it once it has
    // arrived.
    bool (*requestFile)(uint32_t fileId);
    // The logged-in account's name, cut to chars - 1 units and terminated.
    void (*accountName)(char16_t out[], unsigned chars);
    // The accepted login leaves the login screens (the character screens,
    // or the start-up road while they do not exist).
    void (*loginDone)(const uint8_t record[352]);
    uint32_t (*getFlag)(uint32_t flag);
    void (*setFlag)(uint32_t flag, uint32_t value);
    const char16_t* (*getString)(uint32_t pref);  // never null
    void (*setString)(uint32_t pref, const char16_t text[]);
    void (*setValue)(uint32_t pref, uint32_t value);
    // The portal's second step: the one-time code and whether to trust this
    // address; the login result (14) follows as usual.
    void (*portalLoginSecondary)(const char16_t code[], bool allowIp);
    // The game accounts behind the portal account, in the order received.
    void (*accountAliases)(std::vector<std::u16string>* aliases);
    // Goes on with the portal login on the chosen game account.
    void (*selectAccount)(const char16_t alias[]);
    // Changes the account's e-mail address (its name); result 16.
    void (*changeEmail)(const char16_t address[], const char16_t password[]);
    // Sends the validation e-mail again; result 17.
    void (*resendValidationEmail)();
    // Creates an account with the e-mail address as its name; result 13.
    void (*createAccount)(const char16_t address[], const char16_t password[]);
    // The account's two rights masks and how many of a feature it owns.
    void (*accountRights)(uint64_t* rightsA, uint64_t* rightsB);
    uint32_t (*featureCount)(uint16_t feature);
    // The account's type and how it logged in (2: through a provider other
    // than the portal).
    uint32_t (*accountType)();
    uint32_t (*loginKind)();
    // The store platform. Whether platform-native login applies (the game
    // runs under the platform's client and the client feature is on).
    bool (*isPlatformNative)();
    // Whether the platform account needs a link to a game account.
    bool (*platformNeedsLink)();
    void (*platformRequestTicket)();  // result 213
    void (*platformCancelTicket)();
    // Logs in with the platform identity (create 0) or creates a game
    // account for it (create 1, with a display name or none); result 14.
    void (*platformLogin)(uint32_t create, const char16_t displayName[]);
    void (*platformLink)();  // result 209
    // The platform's texts of the login screens (kinds 1 to 9), coded.
    std::u16string (*platformText)(uint32_t kind);
    uint32_t (*getValue)(uint32_t pref);
    // Starts the network diagnostic beside the login screen; it writes
    // "NetworkDiag.log" into the user data folder.
    void (*runNetworkDiag)();
};

// What the game's binding answers an account creation with: this client
// has no request that creates an account, so the creation is refused as a
// server refuses a request with a reason of its own (error 22 with the words
// at byte 24 of the 176-byte result), and the player reads why.
constexpr char16_t ACT_CREATE_UNAVAILABLE_TEXT[] = u"Accounts cannot be created here; use the account web page.";
std::vector<uint8_t> ActCreateUnavailableRecord();

// The shell the screens use; null restores the game's own.
void ActShellSet(const ActShell* shell);
const ActShell& ActShellGet();
// The game's own binding.
const ActShell& ActShellGame();
// Tells the game's binding where an accepted login goes (null: nowhere).
void ActShellSetLoginDone(void (*loginDone)(const uint8_t record[352]));
// Tells where a refused login is reported besides the screen's error box
// (null: nowhere), with the 352-byte login result.
void ActShellSetLoginFailed(void (*loginFailed)(const uint8_t record[352]));
// The login screens report a refused login (not a cancelled one) here.
void ActShellReportLoginFailed(const uint8_t record[352]);
// The account the program was given to log in with (its "email" option):
// the login screen starts with it in the account field, ahead of the
// remembered one. Null or empty: none.
void ActShellSetGivenAccount(const char16_t account[]);
const char16_t* ActShellGivenAccount();
// The "autologin" option of the game's binding.
void ActShellSetAutoLogin(bool autoLogin);
