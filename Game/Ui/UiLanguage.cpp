// Text languages (see UiLanguage.h).
#include "Game/Ui/UiLanguage.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstText.h"
#include "Game/Download/Download.h"
#include "Game/Main/MainInst.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"

namespace {

UiLanguageHooks s_hooks;
// The chosen language of each use, and the temporary one laid over it. A swap writes only the
// override, so the choice is still there to go back to.
int32_t s_current[UI_LANGUAGE_USES] = {UI_LANGUAGE_NONE, UI_LANGUAGE_NONE};
int32_t s_override[UI_LANGUAGE_USES] = {UI_LANGUAGE_NONE, UI_LANGUAGE_NONE};

// The languages with string files, in the order they are registered.
constexpr uint32_t kFileLanguages[] = {0, 1, 2, 3, 4, 5, 6, 8, 17, 7, 9, 10};
// The web links know languages 0..10; the others read as English.
constexpr uint32_t kUrlLanguages = 11;
// Texts reloaded with the fonts (0) or keeping them (2); language 0 also
// keeps the frames' language (1).
constexpr uint32_t kReloadWithFonts = 0;
constexpr uint32_t kReloadKeepFonts = 2;
// Both bits, 1 and 2: fonts and the frames' language are kept.
constexpr uint32_t kReloadEnglish = 3;

// This and the four readers below ask the hook when one is set and the game's own module
// otherwise. The rules read the outside world only through them, so hooks can replace all of it.
uint32_t UiState() {
    return s_hooks.getUiState ? s_hooks.getUiState() : UiGetState();
}
int32_t InstallTerritory() {
    return s_hooks.getInstallTerritory ? s_hooks.getInstallTerritory() : InInstallGetTerritory();
}
int32_t AccountTerritory() {
    return s_hooks.getAccountTerritory ? s_hooks.getAccountTerritory() : NetGameClientGetAccountTerritory();
}
uint32_t SystemLanguage() {
    return s_hooks.getSystemLanguage ? s_hooks.getSystemLanguage() : OsGetDefaultLanguage();
}
bool IsGameMaster() {
    return s_hooks.isGameMaster ? s_hooks.isGameMaster() : MissionCliIsGameMaster() != 0;
}
bool IsLimitedTerritory(int32_t territory) {
    return territory == 5 || territory == 6;
}

void CheckUse(uint32_t use) {
    ASSERTMSG(use < UI_LANGUAGE_USES, "(unsigned)use < LANGUAGE_USES");
}

// Changes only what is shown. Unlike SetText it stores no preference and tells neither the network
// client nor the web links, as a swap is temporary.
void ShowTextLanguage(uint32_t language, uint32_t reloadFlags) {
    TextSetLanguage(language);
    FrameSetLanguage(language, reloadFlags);
}

// A new choice also ends a swap of that use, so the language in effect is the one just chosen.
void SetAudio(uint32_t language) {
    s_current[UI_LANGUAGE_USE_AUDIO] = int32_t(language);
    s_override[UI_LANGUAGE_USE_AUDIO] = UI_LANGUAGE_NONE;
    if (s_hooks.setMissionAudioLanguage)
        s_hooks.setMissionAudioLanguage(language);
    PrefSetValue(PREF_VALUE_LANGUAGE_AUDIO, language);
}

// The frames come last: they reload their texts, and by then the text system has to be on the new
// language.
void SetText(uint32_t language) {
    s_current[UI_LANGUAGE_USE_TEXT] = int32_t(language);
    s_override[UI_LANGUAGE_USE_TEXT] = UI_LANGUAGE_NONE;
    PrefSetValue(PREF_VALUE_LANGUAGE, language);
    TextSetLanguage(language);
    NetGameClientSetLanguage(language);
    // Language 10 passes as it is; 17 becomes 0.
    UrlSetLanguage(language < kUrlLanguages ? int(language) : 0);
    if (s_hooks.setMissionTextLanguage)
        s_hooks.setMissionTextLanguage(language);
    FrameSetLanguage(language, kReloadWithFonts);
}

uint32_t ReloadFlagsFor(uint32_t language) {
    return language == 0 ? kReloadEnglish : kReloadKeepFonts;
}

}  // namespace

// The struct is copied, so the caller's need not stay alive. Null goes back to the modules for
// every reader.
void UiLanguageSetHooks(const UiLanguageHooks* hooks) {
    s_hooks = hooks ? *hooks : UiLanguageHooks{};
}

bool UiLanguageIsValid(uint32_t language) {
    return language < UI_LANGUAGES;
}

// Text takes 0 to 17 except 7; audio takes 0 to 5 and 7. Any other use is refused rather than
// asserted.
bool UiLanguageIsValidForUse(uint32_t language, uint32_t use) {
    if (use == UI_LANGUAGE_USE_TEXT)
        return language < UI_LANGUAGES && language != UI_LANGUAGE_LIMITED;
    if (use == UI_LANGUAGE_USE_AUDIO)
        return language <= 5 || language == UI_LANGUAGE_LIMITED;
    return false;
}

int32_t UiLanguageGet(uint32_t use) {
    CheckUse(use);
    return s_current[use];
}

int32_t UiLanguageGetEffective(uint32_t use) {
    CheckUse(use);
    return s_override[use] != UI_LANGUAGE_NONE ? s_override[use] : s_current[use];
}

namespace {

// What the allow rules read, each read the first time a rule needs it.
class AllowFacts {
public:
    // Has its own flag because no state value is set aside to mean "not read yet". The other facts
    // are yes or no, so -1 can mark them as unread.
    uint32_t State() {
        if (!m_haveState) {
            m_state = UiState();
            m_haveState = true;
        }
        return m_state;
    }
    bool InstallLimited() {
        if (m_installLimited < 0)
            m_installLimited = IsLimitedTerritory(InstallTerritory()) ? 1 : 0;
        return m_installLimited != 0;
    }
    bool AccountLimited() {
        if (m_accountLimited < 0)
            m_accountLimited = IsLimitedTerritory(AccountTerritory()) ? 1 : 0;
        return m_accountLimited != 0;
    }
    bool GameMaster() {
        if (m_gameMaster < 0)
            m_gameMaster = IsGameMaster() ? 1 : 0;
        return m_gameMaster != 0;
    }

private:
    uint32_t m_state = 0;
    bool m_haveState = false;
    int m_installLimited = -1, m_accountLimited = -1, m_gameMaster = -1;
};

// The order of the rules matters: the first that applies decides, and later facts are not even
// read. Before login, for example, the account's territory and the game-master flag are never
// asked for. Each call sets why, to 0 unless a rule gives a reason.
bool Allowed(uint32_t language, uint32_t use, AllowFacts& facts, uint32_t& why) {
    why = 0;
    if (!UiLanguageIsValidForUse(language, use)) {
        why = UI_LANGUAGE_REFUSED_USE;
        return false;
    }
    const uint32_t state = facts.State();
    if (state == UI_STATE_PREGAME_LOGIN || state == UI_STATE_NONE) {
        // Before login only the installation's territory is known.
        if (!facts.InstallLimited())
            return true;
        // A refusal here leaves why at 0, so callers must go by the return value and not by the
        // reason.
        return use == UI_LANGUAGE_USE_AUDIO && (language == UI_LANGUAGE_LIMITED || language == 0);
    }
    // A game master skips the store and territory rules below, but not the check of the use or the
    // rule before login above.
    if (facts.GameMaster())
        return true;
    // The store refuses 6 and everything from 11 up. Language 7 gets past this and is left to the
    // territory rules.
    if (state == UI_STATE_STORE && (language >= 11 || language == 6)) {
        why = UI_LANGUAGE_REFUSED_STORE;
        return false;
    }
    // In a limited territory the only languages that can pass are 7, and 0 for audio. Elsewhere it
    // is the reverse for 7, which the next rule refuses.
    if (facts.AccountLimited()) {
        if (language == UI_LANGUAGE_LIMITED || (language == 0 && use == UI_LANGUAGE_USE_AUDIO))
            return true;
        why = UI_LANGUAGE_REFUSED_TERRITORY;
        return false;
    }
    if (language == UI_LANGUAGE_LIMITED) {
        why = UI_LANGUAGE_REFUSED_LIMITED;
        return false;
    }
    return true;
}

}  // namespace

bool UiLanguageIsAllowed(uint32_t language, uint32_t use, uint32_t* reason) {
    uint32_t unused;
    // Made afresh for each question, so an answer never rests on an old UI state or territory.
    AllowFacts facts;
    return Allowed(language, use, facts, reason ? *reason : unused);
}

uint32_t UiLanguageAllowedMask(uint32_t use) {
    static_assert(UI_LANGUAGES <= 32, "one bit per language");
    // One set of facts serves all 18 languages. If only 0 and 2 are allowed, the mask is 1 + 4 =
    // 5.
    AllowFacts facts;
    uint32_t mask = 0, why = 0;
    for (uint32_t language = 0; language < UI_LANGUAGES; ++language)
        if (Allowed(language, use, facts, why))
            mask |= 1u << language;
    return mask;
}

bool UiLanguageSet(uint32_t language, uint32_t use, uint32_t* reason) {
    if (!UiLanguageIsAllowed(language, use, reason))
        return false;
    UiLanguageApply(language, use);
    return true;
}

// Does nothing when the language is already current: no preference is written, no texts are
// reloaded and a swap stays in force. After CheckUse a use that is not audio can only be text.
void UiLanguageApply(uint32_t language, uint32_t use) {
    ASSERTMSG(UiLanguageIsValid(language), "ValidateLanguage(language)");
    CheckUse(use);
    if (s_current[use] == int32_t(language))
        return;
    if (use == UI_LANGUAGE_USE_AUDIO)
        SetAudio(language);
    else
        SetText(language);
}

// The last resort is returned even though it was refused, so the result is not proof that the
// language is allowed. Callers that need that test it again, as UiLanguageSwap does.
uint32_t UiLanguageGetAlternate() {
    const uint32_t system = SystemLanguage();
    if (UiLanguageIsAllowed(system, UI_LANGUAGE_USE_TEXT, nullptr))
        return system;
    for (uint32_t language = 0; language <= 10; ++language)
        if (UiLanguageIsAllowed(language, UI_LANGUAGE_USE_TEXT, nullptr))
            return language;
    return system;
}

void UiLanguageReselect() {
    const uint32_t text = UiLanguageGetAlternate();
    ASSERTMSG(UiLanguageIsValid(text), "ValidateLanguage(language)");
    if (s_current[UI_LANGUAGE_USE_TEXT] != int32_t(text))
        SetText(text);
    const uint32_t system = SystemLanguage();
    // Audio follows the text language where voices exist for it, then the system's language, else
    // 0. With text 4 audio becomes 4; with text and system both 8 it becomes 0.
    uint32_t audio = 0;
    if (UiLanguageIsValidForUse(text, UI_LANGUAGE_USE_AUDIO))
        audio = text;
    else if (UiLanguageIsValidForUse(system, UI_LANGUAGE_USE_AUDIO))
        audio = system;
    if (s_current[UI_LANGUAGE_USE_AUDIO] != int32_t(audio))
        SetAudio(audio);
}

// Swaps between language 0 and the alternate one. With 3 in effect the target is 0; with 0 in
// effect and alternate 3 it is 3; when both are 0 there is nothing to swap to.
void UiLanguageSwap() {
    uint32_t target = UiLanguageGetAlternate();
    ASSERTMSG(UiLanguageIsValid(target), "ValidateLanguage(alternateLanguage)");
    const int32_t effective = UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT);
    if (effective != 0)
        target = 0;
    else if (target == 0)
        return;
    if (!UiLanguageIsAllowed(target, UI_LANGUAGE_USE_TEXT, nullptr))
        return;
    s_override[UI_LANGUAGE_USE_TEXT] = int32_t(target);
    ShowTextLanguage(target, ReloadFlagsFor(target));
}

// The text swap ends only if the chosen language exists and is still allowed; otherwise the
// swapped one stays on screen and its override is kept. The check for current >= 0 keeps
// UI_LANGUAGE_NONE from being cast to a huge language number. The audio override is dropped in
// either case.
void UiLanguageSwapBack() {
    const int32_t current = s_current[UI_LANGUAGE_USE_TEXT];
    if (s_override[UI_LANGUAGE_USE_TEXT] != UI_LANGUAGE_NONE && current >= 0 &&
        UiLanguageIsAllowed(uint32_t(current), UI_LANGUAGE_USE_TEXT, nullptr)) {
        s_override[UI_LANGUAGE_USE_TEXT] = UI_LANGUAGE_NONE;
        ShowTextLanguage(uint32_t(current), kReloadKeepFonts);
    }
    s_override[UI_LANGUAGE_USE_AUDIO] = UI_LANGUAGE_NONE;
}

// Goes to primary unless that is in effect already, then to alternate. With primary 3 and
// alternate 0, an effective 3 gives 0, while 0 or 5 gives 3. A refused target changes nothing.
void UiLanguageToggle(uint32_t primary, uint32_t alternate, uint32_t use) {
    ASSERTMSG(UiLanguageIsValid(primary), "ValidateLanguage(primaryLanguage)");
    ASSERTMSG(UiLanguageIsValid(alternate), "ValidateLanguage(alternateLanguage)");
    CheckUse(use);
    const int32_t effective = UiLanguageGetEffective(use);
    const uint32_t target = effective != int32_t(primary) ? primary : alternate;
    if (int32_t(target) == effective || !UiLanguageIsAllowed(target, use, nullptr))
        return;
    s_override[use] = int32_t(target);
    // For audio only the override changes, which UiLanguageGetEffective then reports.
    if (use == UI_LANGUAGE_USE_TEXT)
        ShowTextLanguage(target, ReloadFlagsFor(target));
}

// With the same language as both primary and alternate this works one way: it switches to the
// alternate language, and does nothing when that is in effect.
void UiLanguageToggleAlternate() {
    const uint32_t alternate = UiLanguageGetAlternate();
    UiLanguageToggle(alternate, alternate, UI_LANGUAGE_USE_TEXT);
}

void UiLanguageRegisterFiles() {
    TextSetDownloadFunc(UiLanguageDownloadText, CONST_TEXT_STRINGS_PER_FILE);
    for (uint32_t language : kFileLanguages) {
        const char16_t* const* fileIds = ConstTextGetFileIds(language);
        // A language without a first file is logged and passed over, so the rest are still
        // registered.
        if (!fileIds || !fileIds[0]) {
            LogWrite(LOG_ERROR, "Language: no string files for language %u", language);
            continue;
        }
        TextSetLanguageFiles(language, CONST_TEXT_FILES, fileIds);
    }
}

void UiLanguageDownloadText(uint32_t fileId) {
    // A text on screen waits for it: asked once at high priority, and its
    // request followed to the end (the UI's rest stops waiting for a file
    // whose request ended without it).
    DownloadFetchFile(fileId);
}

bool UiLanguageIsLimited(uint32_t language) {
    return language == UI_LANGUAGE_LIMITED;
}

// Clears the records only: preferences, text system and hooks stay as they are. With no current
// language, the next UiLanguageApply always takes full effect, whichever language it is given.
void UiLanguageReset() {
    for (uint32_t use = 0; use < UI_LANGUAGE_USES; ++use)
        s_current[use] = s_override[use] = UI_LANGUAGE_NONE;
}
