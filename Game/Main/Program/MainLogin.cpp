// The start-up login and the first download, and the lines that say how far
// they got.
#include "Game/Main/Program/MainLogin.h"
#include "Game/Main/Program/MainPref.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Os/ExeAddr.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstText.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/Download.h"
#include "Game/Main/MainCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Param/Param.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

namespace {

enum Stage : unsigned {
    STAGE_IDLE,
    STAGE_LOGGING_IN,
    STAGE_DOWNLOADING,
    STAGE_CHOOSING,  // the select screen shows the characters
    STAGE_SELECTING,
    STAGE_CONNECTING,
    STAGE_IN_GAME,
    STAGE_DONE,
};

struct LoginState {
    Stage stage = STAGE_IDLE;
    uint32_t fileId = 0;
    bool noServerSaid = false;
    char16_t character[20] = {};
};
LoginState s_login;
bool s_screenChooses;

// One line on standard output and in the log.
void Say(const char format[], ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    printf("Hm: %s\n", text);
    fflush(stdout);
    LogWrite(LOG_DEBUG, "%s", text);
}

std::string Utf8(const char16_t text[]) {
    char out[256];
    StrToUtf8(out, text, sizeof(out));
    return out;
}

const char* LoginErrorText(uint32_t error) {
    switch (error) {
        case 1:
            return "cancelled";
        case 3:
            return "the authentication server refused the portal's token";
        case 26:
            return "the authentication server's address could not be found";
        case 58:
            return "a server could not be reached, or the portal's certificate was refused";
        case 242:
            return "the portal refused the account name or password";
        case 244:
        case 249:
            return "the portal account has no game account";
        case 245:
            return "the portal account has more than one game account";
        case 248:
            return "no portal is configured (the PortalHost setting or the portal option)";
        default:
            return "see the log";
    }
}

// The first string file of the program's language: the first texts any
// screen shows come from it.
uint32_t FirstStringFile() {
    const char16_t* const* paths = ConstTextGetFileIds(ProgramGetLanguage());
    if (!paths || !paths[0])
        paths = ConstTextGetFileIds(0);
    return paths && paths[0] ? FileIdFromPath(paths[0]) : 0;
}

// The file is in the main archive once the file client stored it.
bool Downloaded(size_t* bytes) {
    HArchive archive = DnArchiveIsOpen() ? DnArchiveGetMain() : nullptr;
    if (!archive || !ExeFileExists(FileGetStore(archive), s_login.fileId, 0))
        return false;
    std::vector<uint8_t> content;
    if (ExeFileRead(FileGetStore(archive), s_login.fileId, 0, &content) != EXE_FILE_READ_OK)
        return false;
    *bytes = content.size();
    return true;
}

// The mission client takes the character to the game server it is sent
// to.
void Enter(const char16_t name[20], const uint8_t guid[16]) {
    StrCopy(s_login.character, name, 20);
    s_login.stage = STAGE_CONNECTING;
    MissionCliSetCharacterName(s_login.character);
    MissionCliSetCharacterGuid(guid);
    // The game starts: the playing state goes out, as when the world is
    // entered from the creation screen, so the chat log starts and hears
    // the game's chat.
    if (!ParamGetFlag(PARAM_FLAG_NOUI)) {
        uint32_t playing[2] = {1, 0};
        FrameBroadcast(UI_MSG_PLAYING_STATE, playing, nullptr);
    }
    MissionCliRequestPlay(nullptr);
}

// The login's character, else the first one the list shows; with the select
// screen, the player's choice.
void SelectCharacter() {
    if (s_screenChooses) {
        s_login.stage = STAGE_CHOOSING;
        Say("Choose a character on the select screen");
        return;
    }
    char16_t name[20] = {};
    NetGameClientGetCharacterName(name, 20);
    NetCharacterSummary summary;
    for (uint32_t i = 0; !name[0] && NetGameClientGetCharacterSummaryByIndex(i, &summary); ++i)
        if (!summary.hidden)
            StrCopy(name, summary.name, 20);
    if (!name[0]) {
        s_login.stage = STAGE_DONE;
        return;
    }
    StrCopy(s_login.character, name, 20);
    s_login.stage = STAGE_SELECTING;
    Say("Selecting %s", Utf8(name).c_str());
    NetGameClientCharacterSelect(name);
}

std::string AddressText(const uint8_t address[24]) {
    ExeAddr addr;
    memcpy(&addr, address, sizeof(addr));
    char16_t text[32];
    ExeAddrToString(&addr, text, 32, 0);
    return Utf8(text);
}

void OnSelected(const NetCharSelectResult& result) {
    if (s_login.stage != STAGE_SELECTING)
        return;
    if (result.error) {
        s_login.stage = STAGE_DONE;
        Say("Character selection failed: error %u", result.error);
        return;
    }
    // The start-up login goes to the game server it was given; the select
    // screen's Play goes through the mission client (MainLoginPlay).
    s_login.stage = STAGE_CONNECTING;
    Say("Connecting to the game server at %s", AddressText(result.address).c_str());
    NetGameClientGameConnect(0, 0, result.address, 0, 0, 0);
}

void OnTravel(const NetTravelResult& result) {
    if (s_login.stage != STAGE_CONNECTING || !result.error)
        return;
    s_login.stage = s_screenChooses ? STAGE_CHOOSING : STAGE_DONE;
    Say("Travel to the game server failed: error %u", result.error);
}

void OnGameConnect(const NetGameConnectResult& result) {
    if (s_login.stage != STAGE_CONNECTING)
        return;
    if (result.error) {
        s_login.stage = STAGE_DONE;
        Say("Game server connection failed: error %u", result.error);
        return;
    }
    s_login.stage = STAGE_IN_GAME;
    Say("Entered the game server as %s", Utf8(s_login.character).c_str());
}

void OnGameClosed(uint32_t status) {
    if (s_login.stage != STAGE_IN_GAME)
        return;
    // With the select screen the player is back among the characters and
    // may play again; the start-up login's one journey is over.
    s_login.stage = s_screenChooses ? STAGE_CHOOSING : STAGE_DONE;
    Say("Left the game server (status %u)", status);
}

void StartDownload() {
    s_login.fileId = FirstStringFile();
    if (!s_login.fileId || !DnArchiveIsOpen()) {
        SelectCharacter();
        return;
    }
    s_login.stage = STAGE_DOWNLOADING;
    Say("Downloading string file %u from the file servers", s_login.fileId);
    DownloadRequestFiles(1, &s_login.fileId, DOWNLOAD_FLAG_HIGH_PRIORITY);
}

void OnLogin(const NetLoginResult& result) {
    if (s_login.stage != STAGE_LOGGING_IN)
        return;
    if (result.error) {
        s_login.stage = STAGE_DONE;
        // The player sees the refusal in the UI's error box.
        UiGameShowError(UI_ERROR_CONTEXT_LOGIN, &result, sizeof(result));
        Say("Login failed: error %u (%s)", result.error, LoginErrorText(result.error));
        return;
    }
    const uint32_t count = NetGameClientGetCharacterCount();
    std::string names;
    for (uint32_t i = 0; i < count; ++i) {
        NetCharacterSummary summary;
        if (!NetGameClientGetCharacterSummaryByIndex(i, &summary) || summary.hidden)
            continue;
        names += (names.empty() ? ": " : ", ") + Utf8(summary.name);
    }
    MainPrefOnLogin();
    // The player sees the account named; the log, whose last lines go into
    // crash reports, does not name it.
    printf("Hm: Logged in as %s, %u character%s%s\n", Utf8(result.accountName).c_str(), count,
           count == 1 ? "" : "s", names.c_str());
    fflush(stdout);
    LogWrite(LOG_DEBUG, "Logged in, %u character%s%s", count, count == 1 ? "" : "s", names.c_str());
    StartDownload();
}

void OnPosted(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    const uint8_t* payload = static_cast<const uint8_t*>(data) + sizeof(hdr);
    if (hdr.bytes > info.bytes - sizeof(hdr))
        return;
    if (hdr.code == NET_EVENT_LOGIN && hdr.bytes >= sizeof(NetLoginResult)) {
        NetLoginResult result;
        memcpy(&result, payload, sizeof(result));
        OnLogin(result);
    } else if (hdr.code == NET_EVENT_CHAR_SELECT && hdr.bytes >= sizeof(NetCharSelectResult)) {
        NetCharSelectResult result;
        memcpy(&result, payload, sizeof(result));
        OnSelected(result);
    } else if (hdr.code == NET_EVENT_TRAVEL && hdr.bytes >= sizeof(NetTravelResult)) {
        NetTravelResult result;
        memcpy(&result, payload, sizeof(result));
        OnTravel(result);
    } else if (hdr.code == NET_EVENT_GAME_CONNECT && hdr.bytes >= sizeof(NetGameConnectResult)) {
        NetGameConnectResult result;
        memcpy(&result, payload, sizeof(result));
        OnGameConnect(result);
    } else if (hdr.code == NET_EVENT_GAME_CLOSED && hdr.bytes >= 4) {
        uint32_t status;
        memcpy(&status, payload, 4);
        OnGameClosed(status);
    }
}

}  // namespace

void MainLoginStart() {
    // The start block carries the options (the e-mail falls back to the
    // remembered one) from start-up to the game thread.
    const MainStartBlock* block = MainGetStartBlock();
    const char16_t* email = block->email;
    const char16_t* password = block->password;
    if (!password[0])
        return;
    if (!email[0]) {
        Say("Not logging in: the password option needs the email option");
        MainWipeStartPassword();
        return;
    }
    EventAddHandler(EVENT_APP_MSG, OnPosted, 0);
    s_login.stage = STAGE_LOGGING_IN;
    Say("Logging in as %s", Utf8(email).c_str());
    const char16_t* character = block->characterName;
    NetGameClientPortalLogin(email, password, character[0] ? character : nullptr);
    // The login keeps what it needs; the start block's copy goes now.
    MainWipeStartPassword();
}

bool MainLoginIsAutomatic() {
    return s_login.stage != STAGE_IDLE;
}

void MainLoginContinue(const uint8_t record[NET_LOGIN_RESULT_BYTES]) {
    if (s_login.stage != STAGE_IDLE)
        return;
    EventAddHandler(EVENT_APP_MSG, OnPosted, 0);
    s_login.stage = STAGE_LOGGING_IN;
    NetLoginResult result;
    memcpy(&result, record, sizeof(result));
    OnLogin(result);
}

void MainLoginScreenFailed(const uint8_t record[NET_LOGIN_RESULT_BYTES]) {
    uint32_t error;
    memcpy(&error, record, sizeof(error));
    Say("Login failed: error %u (%s)", error, LoginErrorText(error));
}

void MainLoginSetScreenChooses(bool chooses) {
    s_screenChooses = chooses;
}

void MainLoginPlay(const uint8_t record[128]) {
    // The play record: the character's 16-byte key, then its name.
    uint8_t guid[16];
    char16_t name[20];
    memcpy(guid, record, sizeof(guid));
    memcpy(name, record + 16, sizeof(name));
    name[19] = 0;
    if (s_login.stage != STAGE_CHOOSING) {
        LogWrite(LOG_ERROR, "Play while the login is at stage %u; ignored", unsigned(s_login.stage));
        return;
    }
    Say("Playing %s", Utf8(name).c_str());
    Enter(name, guid);
}

void MainLoginLogout() {
    if (s_login.stage != STAGE_IDLE)
        EventRemoveHandler(EVENT_APP_MSG, OnPosted);
    s_login = LoginState{};
    NetGameClientDisconnect();
    Say("Logged out");
}

void MainLoginTick() {
    DownloadPump();
    if (s_login.stage != STAGE_DOWNLOADING)
        return;
    // Reading the progress runs the front end's completion callbacks.
    uint32_t stamp, percent, kind, bytes, perSecond;
    int32_t filesLeft;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
    if (kind == DOWNLOAD_KIND_NO_SERVER && !s_login.noServerSaid) {
        s_login.noServerSaid = true;
        Say("No file server can be found yet; still trying");
    }
    size_t fileBytes = 0;
    if (Downloaded(&fileBytes)) {
        Say("Downloaded string file %u (%zu bytes) from the file server", s_login.fileId, fileBytes);
        SelectCharacter();
    }
}

void MainLoginStop() {
    if (s_login.stage != STAGE_IDLE)
        EventRemoveHandler(EVENT_APP_MSG, OnPosted);
    s_login = LoginState{};
}
