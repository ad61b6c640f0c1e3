// Text languages: the language the interface shows its texts in and the one
// voices are played in, which languages may be chosen in the situation at
// hand, and a temporary swap to a second language while a key is held. It
// registers each language's string files with the text system and fetches
// missing ones through the download front end. The UI start sets the first
// languages, the login flow checks them again, the options window changes
// them and the root frame drives the swap key. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t UI_LANGUAGES = 18;
enum : uint32_t {
    UI_LANGUAGE_USE_TEXT = 0,
    UI_LANGUAGE_USE_AUDIO = 1,
    UI_LANGUAGE_USES = 2,
};
constexpr int32_t UI_LANGUAGE_NONE = -1;
// The limited language: audio only, and the only text language of the
// territories that allow no other.
constexpr uint32_t UI_LANGUAGE_LIMITED = 7;

// Why a language was refused (0: allowed, or refused by the installation's
// territory at the login screen).
enum : uint32_t {
    UI_LANGUAGE_REFUSED_LIMITED = 1,
    UI_LANGUAGE_REFUSED_USE = 2,
    UI_LANGUAGE_REFUSED_STORE = 3,
    UI_LANGUAGE_REFUSED_TERRITORY = 4,
};

// What the rules read and whom a change is told, besides the preferences,
// the text system, the network client, the web links and the frames'
// texts. Every member may be null: then the UI state, the territories, the
// system language and the game-master flag come from their modules, and the
// mission client is not told (it takes the languages from the login).
struct UiLanguageHooks {
    uint32_t (*getUiState)();
    int32_t (*getInstallTerritory)();  // negative when none is set
    int32_t (*getAccountTerritory)();
    uint32_t (*getSystemLanguage)();
    bool (*isGameMaster)();
    void (*setMissionTextLanguage)(uint32_t language);
    void (*setMissionAudioLanguage)(uint32_t language);
};
void UiLanguageSetHooks(const UiLanguageHooks* hooks);

bool UiLanguageIsValid(uint32_t language);  // below 18
bool UiLanguageIsValidForUse(uint32_t language, uint32_t use);

// The current language of a use (UI_LANGUAGE_NONE before the first
// choice), and the one in effect (the held swap's, else the current).
int32_t UiLanguageGet(uint32_t use);
int32_t UiLanguageGetEffective(uint32_t use);

bool UiLanguageIsAllowed(uint32_t language, uint32_t use, uint32_t* reason);
// The languages of a use that UiLanguageIsAllowed allows now, bit n for
// language n: the UI state, territories and game-master status are read
// once for the whole set (the installation's territory is a registry read).
uint32_t UiLanguageAllowedMask(uint32_t use);
// The same test; when allowed, UiLanguageApply.
bool UiLanguageSet(uint32_t language, uint32_t use, uint32_t* reason);
// Makes the language current for the use without the test: stores the
// preference and tells the text system, the network client, the web links,
// the mission client and every frame's texts (text) or the mission client
// (audio).
void UiLanguageApply(uint32_t language, uint32_t use);

// The system's language when it is allowed for text, else the lowest of
// 0..10 that is, else the system's language.
uint32_t UiLanguageGetAlternate();
// The text language made the alternate one and the audio language fitted
// to it (after login, when the account's territory is known).
void UiLanguageReselect();
// Key down and key up of the swap key.
void UiLanguageSwap();
void UiLanguageSwapBack();
void UiLanguageToggle(uint32_t primary, uint32_t alternate, uint32_t use);
void UiLanguageToggleAlternate();

// Installs the download function and registers every language's string
// files with the text system.
void UiLanguageRegisterFiles();
// The text system's download function: a string file not in the archive is
// fetched (DownloadFetchFile).
void UiLanguageDownloadText(uint32_t fileId);
bool UiLanguageIsLimited(uint32_t language);

// Both uses back to no language and no swap (UI shut-down, tests).
void UiLanguageReset();
