// The skill windows in the running client (see GmSkWindows.h).
#include "Game/Ui/Game/Skills/GmSkWindows.h"

#include "Base/Rtl/Log.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmSkCapture.h"
#include "Game/Ui/Game/GmSkPlace.h"
#include "Game/Ui/Game/GmSkTome.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewSkills.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Ties the skill windows to the game view. Installing registers a window procedure for each row of
// kRows, hands the view the table of hooks it calls for refreshes, attribute changes, joining
// characters and tome offers, and adds a companion that clears the skill lists' memory with the
// game-UI context. It also points the deck builder's remembered selections at that context. The
// tome hooks go through s_world, so a test can replace the item client without touching the hooks.
void PlayerCharacterChanged(uint32_t agent, uint32_t player) {
    SkillListContextPlayerCharacterChanged({agent, player});
}

TextCodedString ItemName(uint32_t item) {
    return ItemCliBuildShortName(item, 0, 0);
}

const GmSkWindowsWorld kDefaultWorld = {ItemCliValidate, ItemName};
GmSkWindowsWorld s_world = kDefaultWorld;

bool TomeOfferValid(const uint32_t* words) {
    // The offer's own values are checked first, so the held-item lookup and its log line are
    // reached only by an offer that is sound in itself.
    if (!GmSkTomeOfferIsValid({words[0], words[1], words[2]}))
        return false;
    if (!s_world.itemHeld(words[0])) {
        LogWrite(LOG_ERROR, "Skill tome: item %u is not held; no tome window", words[0]);
        return false;
    }
    return true;
}

TextCodedString TomeTitle(uint32_t item) {
    return s_world.itemName(item);
}

const GmViewSkillHooks kHooks = {SkillListContextRefreshAll, SkillListContextAttributeChanged,
                                 PlayerCharacterChanged, TomeOfferValid, TomeTitle};
// Leaving the game (a new account or character) forgets the open groups.
const GmContextCompanion kCompanion = {nullptr, SkillListContextClear, SkillListContextClear};

// The deck builder remembers its selections in the game-UI context, so
// they last as long as the player stays in the game.
uint32_t* ContextRemembered() {
    static uint32_t s_outside[GM_DECK_REMEMBERED] = {};
    // Decided anew on each call: selections made while no context exists go to the static array
    // and are not carried into a context created later.
    return GmContextExists() ? GmContextGet()->deckBuilderState : s_outside;
}
// The returned pointer carries no length, so both arrays must hold the same number of entries.
static_assert(GM_CONTEXT_DECK_SLOTS == GM_DECK_REMEMBERED);

struct Row {
    uint32_t dialog;
    FrameProc proc;
};
const Row kRows[] = {
    {GM_WINDOW_DECK_BUILDER, GmDeckBuilderProc},
    {GM_WINDOW_SKILL_CAPTURE, GmSkCaptureProc},
    {GM_WINDOW_SKILL_PLACE, GmSkPlaceProc},
    {GM_WINDOW_SKILL_TOME, GmSkTomeProc},
};

}  // namespace

void GmSkWindowsSetWorld(const GmSkWindowsWorld* world) {
    // The struct is copied, so the caller's may go away, but the functions it points to must stay
    // callable.
    s_world = world ? *world : kDefaultWorld;
}

void GmSkWindowsInstall() {
    for (const Row& row : kRows)
        GmViewRegisterWindowProc(row.dialog, row.proc);
    GmViewSetSkillHooks(&kHooks);
    GmContextAddCompanion(&kCompanion);
    // Read, change one field, write back: the other functions of the deck builder's world stay as
    // they were. A world set after the install replaces this pointer too.
    GmDeckBuilderWorld deck = GmDeckBuilderGetWorld();
    deck.remembered = ContextRemembered;
    GmDeckBuilderSetWorld(&deck);
}

void GmSkWindowsUninstall() {
    for (const Row& row : kRows)
        GmViewRegisterWindowProc(row.dialog, nullptr);
    GmViewSetSkillHooks(nullptr);
    GmContextRemoveCompanion(&kCompanion);
}
