// The routing's window and popup handlers (see GmViewRouteWindows.h).
#include "Game/Ui/Game/View/GmViewRouteWindows.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Asks the open pet commanders whether one commands a pet: {pet}, out 1.
constexpr uint32_t kMsgPetQuery = 0x100001af;
// What a pet commander answers with its pet.
constexpr uint32_t kMsgPetOfWindow = 84;
// This is the same number as the pet question above, because what message 84 means depends on the
// window that gets it. The book is sent data and no out; a pet commander is sent an out and no
// data.
constexpr uint32_t kMsgWindowParam = 84;
constexpr uint32_t kBookStyles = 0x20;
constexpr int32_t kRedirectLayer = 2;
constexpr int32_t kPromptLayer = 6;
constexpr float kPromptSize = 16;
// The key action of the proximity list's selection.
constexpr uint32_t kKeyActionProximity = 311;

// A message without data reads as 0, which the handlers treat as no agent, so none of them needs
// its own null check before reading the first word.
uint32_t Word(const void* data) {
    return data ? *static_cast<const uint32_t*>(data) : 0;
}

// The answer starts at 0, so a window that does not reply counts as commanding no pet.
uint32_t PetOfWindow(FrameId window) {
    uint32_t pet = 0;
    FrameSend(window, kMsgPetOfWindow, nullptr, &pet);
    return pet;
}

// Asks each open commander and does not stop at the first match, so the pet's windows close
// whichever rows they are in. The pet must not be 0, or a window that gave no answer would match;
// both callers check this first.
void ClosePet(FrameId view, uint32_t pet) {
    for (uint32_t i = 0; i < GM_WINDOW_PET_COMMANDERS; ++i) {
        const FrameId window = DialogGetFrame(view, GM_WINDOW_PET_COMMANDER_PLAYER + i);
        if (window && PetOfWindow(window) == pet)
            FrameClose(window);
    }
}

// The row of a pet's commander: the player's for the controlled
// character's pet, else the one of its owner hero's commander slot. The
// pet and its owner come from the server and can be gone by now.
bool PetRow(uint32_t pet, uint32_t msgId, uint32_t* row) {
    const GmRouteEffects& e = GmViewGetRouteEffects();
    // A zero pet, an unset effect and a pet without an owner all end up as owner 0 and leave
    // through the same logged path.
    const uint32_t owner = pet && e.petOwner ? e.petOwner(pet) : 0;
    if (!owner) {
        LogWrite(LOG_ERROR, "Game view: agent %u has no pet record (broadcast 0x%08x); dropped", pet, msgId);
        return false;
    }
    // The controlled character is tested before the heroes, so its pet gets the player's row
    // without needing a commander slot.
    if (e.controlledAgent && owner == e.controlledAgent()) {
        *row = GM_WINDOW_PET_COMMANDER_PLAYER;
        return true;
    }
    const uint32_t hero = e.heroOfAgent ? e.heroOfAgent(owner) : 0;
    const GmCommanderRecord* slot = hero && GmContextExists() ? GmContextFindCommander(hero) : nullptr;
    // The value is added to the first hero row below, so it must stay under the slot count or the
    // sum would name a row past the heroes' commanders. A value of 2 gives the third hero row.
    if (!slot || slot->b >= GM_CONTEXT_COMMANDER_SLOTS) {
        LogWrite(LOG_ERROR, "Game view: the owner %u of pet %u has no commander slot (broadcast 0x%08x); dropped",
                 owner, pet, msgId);
        return false;
    }
    *row = GM_WINDOW_PET_COMMANDER_HERO_FIRST + slot->b;
    return true;
}

void OpenPet(FrameId view, uint32_t pet, uint32_t msgId) {
    uint32_t row = 0;
    if (!PetRow(pet, msgId, &row))
        return;
    // The pet's own window is raised; a row still commanding another pet of
    // the same owner is made anew (a parameter makes the registry do so).
    const FrameId open = DialogGetFrame(view, row);
    // With pet 51 asked for, a closed row gets 51, a row open for pet 40 also gets 51 and is
    // remade, and a row already open for 51 gets 0 and is only raised.
    DialogShow(view, row, true, open && PetOfWindow(open) == pet ? 0 : pet);
}

}  // namespace

// A board opened here gets the same message and out pointer as one that was already open, so the
// broadcast that opens it is not lost. If no board can be shown, the broadcast is dropped.
void GmViewRouteOnFeatBoard(FrameId view, uint32_t msgId, void* data, void* out) {
    FrameId board = DialogGetFrame(view, GM_WINDOW_FEAT_BOARD);
    if (!board)
        board = DialogShow(view, GM_WINDOW_FEAT_BOARD, true, 0);
    if (board)
        FrameSend(board, msgId, data, out);
}

void GmViewRouteOnPetClose(FrameId view, uint32_t, void* data, void*) {
    if (const uint32_t pet = Word(data))
        ClosePet(view, pet);
}

void GmViewRouteOnPetOpen(FrameId view, uint32_t msgId, void* data, void*) {
    // A zero pet is not filtered here: PetRow logs it and nothing opens.
    OpenPet(view, Word(data), msgId);
}

void GmViewRouteOnPetToggle(FrameId view, uint32_t msgId, void* data, void*) {
    const uint32_t pet = Word(data);
    if (!pet)
        return;
    uint32_t words[1] = {pet}, open = 0;
    // The windows themselves are the record of what is open. If no commander answers, open stays 0
    // and the pet's window is opened.
    FrameBroadcast(kMsgPetQuery, words, &open);
    if (open)
        ClosePet(view, pet);
    else
        OpenPet(view, pet, msgId);
}

void GmViewRouteOnBook(FrameId view, uint32_t msgId, void* data, void*) {
    const FrameProc proc = GmViewGetRouteProc(GM_ROUTE_PROC_BOOK);
    // Checked before anything closes, so that without a book procedure the character windows stay
    // as they are.
    if (!proc) {
        LogWrite(LOG_DEBUG, "Game view: no book window to show (broadcast 0x%08x)", msgId);
        return;
    }
    DialogCloseNpcWindows(view);
    FrameId book = FrameGetChild(view, GM_VIEW_CODE_BOOK);
    if (!book) {
        book = FrameCreate(view, kBookStyles, GM_VIEW_CODE_BOOK, proc, 0, u"Book");
        if (!book)
            return;
        // The form is applied only after the book exists under its name, and only when it is made;
        // a book already there keeps its place and just takes the new words below.
        FrameApplyForm(view, u"GmView");
    }
    FrameSend(book, kMsgWindowParam, data, nullptr);
}

void GmViewShowPadPrompt(FrameId view, uint32_t agent, uint32_t code, uint32_t keyAction) {
    // The old prompt goes before any condition is tested, so a call that then stops, such as one
    // with agent 0, serves to take the prompt away.
    if (const FrameId old = FrameGetChild(view, code))
        FrameDestroy(old);
    const GmViewServices& services = GmViewGetServices();
    const GmRouteEffects& e = GmViewGetRouteEffects();
    const FrameProc proc = GmViewGetRouteProc(GM_ROUTE_PROC_AGENT_IMAGE);
    if (!agent || !proc || !services.gamepadActive || !services.gamepadActive() || !e.padButtonIcon)
        return;
    // An agent with nothing to do on it gets no prompt.
    if (GmViewChooseAction(agent, false, 0) == GM_INTERACT_NONE)
        return;
    // The record lives on this function's stack and is passed by address, so the prompt's
    // procedure may read it only while FrameCreate runs and must copy what it keeps.
    GmPadPromptRecord record = {nullptr, 0, {0, 0, kPromptSize, kPromptSize}, agent};
    if (!e.padButtonIcon(keyAction, &record.list, &record.index) || !record.list)
        return;
    if (const FrameId prompt = FrameCreate(view, 0, code, proc, reinterpret_cast<uintptr_t>(&record), nullptr))
        FrameSetLayer(prompt, kPromptLayer);
}

void GmViewRouteOnProximitySelect(FrameId view, uint32_t, void* data, void*) {
    GmViewShowPadPrompt(view, Word(data), GM_VIEW_CODE_PROMPT_PROXIMITY, kKeyActionProximity);
}

void GmViewRouteOnRedirect(FrameId view, uint32_t msgId, void*, void*) {
    // Without a procedure the handler stops before the old popup is destroyed, so one that is
    // showing stays.
    const FrameProc proc = GmViewGetRouteProc(GM_ROUTE_PROC_REDIRECT);
    if (!proc) {
        LogWrite(LOG_DEBUG, "Game view: no redirect popup to show (broadcast 0x%08x)", msgId);
        return;
    }
    // Old and new popup share one child code, so the old one has to go before the new one is made.
    if (const FrameId old = FrameGetChild(view, GM_VIEW_CODE_REDIRECT))
        FrameDestroy(old);
    const FrameId popup = FrameCreate(view, 0, GM_VIEW_CODE_REDIRECT, proc, 0, u"DlgRedirect");
    if (!popup)
        return;
    FrameSubclass(popup, UiCtlTipProc, 0);
    FrameSetLayer(popup, kRedirectLayer);
    FrameApplyForm(view, u"GmView-Popup");
}
