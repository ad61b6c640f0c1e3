/*
 * Runs creation as a state machine over CrScreen. Notifications move the context's step, the
 * create button or a retry leads to CrScreenSendCreate, and the server's answer comes back later
 * through CrScreenOnBroadcast. A created answer fills the reply record, sets the pending flag and
 * starts play; CrScreenOnPlayResult then tells the owner or shows an error. CrScreenCreate must
 * run before the other calls on a screen, because they use the host pointer it stores.
 */
#include "Game/Ui/Game/CharCreate/CrScreen.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Ui/Char/UiChSummary.h"

namespace {

// Indexed by the CR_PANEL codes, so the row order must match them. Mask bits count steps from 0:
// the doll's 0x38 is binary 111000, steps 3, 4 and 5, while StateNext's 0x1f covers steps 0 to 4
// and leaves step 5 to StateCreate's 0x20.
const CrPanelRow kPanels[CR_PANELS] = {
    {"Appearance", 0x08, false, false, 0},
    {"BodyScale", 0x10, false, false, 0},
    {"CameraHelp", 0x20, true, false, 0},
    {"Chapter", 0x01, false, false, 0},
    {"Doll", 0x38, false, false, 0},
    {"ItemColor", 0x10, false, false, 0},
    {"Name", 0x20, false, true, 0},
    {"Profession", 0x02, false, false, 0},
    {"Sex", 0x04, false, true, 0},
    {"State", 0x3f, false, false, 0},
    {"StateCancel", 0x01, false, false, 2},
    {"StateCreate", 0x20, false, false, 2},
    {"StateNext", 0x1f, false, false, 2},
    {"StatePrev", 0x3e, false, false, 2},
    {"StateTitle", 0x3f, false, false, 1},
};

const CrStepRow kSteps[CREATE_STATES] = {
    {"CharCreate-StateChapterSelection", 362}, {"CharCreate-StateProfession", 364},
    {"CharCreate-StateSex", 366},              {"CharCreate-StateAppearance", 360},
    {"CharCreate-StateBody", 361},             {"CharCreate-StateName", 365},
};

// The same numbers travel both ways: from a child, 7 confirms a button or choice and 8 from the
// create error asks for a retry, while to the owner they report how the screen ended.
constexpr uint32_t NOTIFY_DONE = 7;
constexpr uint32_t NOTIFY_CANCEL = 8;
constexpr uint32_t NOTIFY_CREATED = 9;

// Leaves at most 19 units, so that the name and a terminator fit in CR_NAME_UNITS, and ends it at
// the first zero unit; a 25-unit name keeps its first 19.
std::u16string Truncated(const std::u16string& name) {
    std::u16string out = name.substr(0, CR_NAME_UNITS - 1);
    const size_t zero = out.find(u'\0');
    return zero == std::u16string::npos ? out : out.substr(0, zero);
}

// A short payload gives 0, just as a real word of 0 does, so callers that must tell the two apart
// check the size themselves. Copying with memcpy makes no demand on the payload's alignment.
uint32_t FirstWord(const void* data, size_t bytes, size_t need, const char* what) {
    if (!data || bytes < need) {
        LogWrite(LOG_ERROR, "CharCreate: %s broadcast of %zu bytes is too short; dropped", what, bytes);
        return 0;
    }
    uint32_t word;
    memcpy(&word, data, sizeof(word));
    return word;
}

bool OnCreated(CrScreen* screen, const void* data, size_t bytes) {
    if (!data || bytes < sizeof(CrCreatedMsg)) {
        LogWrite(LOG_ERROR, "CharCreate: created-character broadcast of %zu bytes is too short; dropped", bytes);
        return false;
    }
    CrCreatedMsg msg;
    memcpy(&msg, data, sizeof(msg));
    // A repeated reply would otherwise overwrite the record and start play a second time.
    if (screen->context.created) {
        LogWrite(LOG_ERROR, "CharCreate: a second created-character reply; dropped");
        return false;
    }
    // The wire allows up to 1024 summary bytes; a summary larger than the
    // record's 64 bytes cannot be handed on.
    if (msg.bytes > CR_SUMMARY_MAX || (msg.bytes > 0 && !msg.data) || !msg.name) {
        LogWrite(LOG_ERROR, "CharCreate: created-character reply with %u summary bytes (at most %u); refused", msg.bytes,
                 CR_SUMMARY_MAX);
        return false;
    }
    CrCreationRecord& r = screen->reply;
    r = CrCreationRecord{};
    memcpy(r.id, msg.id, sizeof(r.id));
    // Stops one unit short of the array, so a longer name is cut to 19 units and the last unit
    // keeps its reset value.
    for (unsigned i = 0; i + 1 < CR_NAME_UNITS && msg.name[i]; ++i)
        r.name[i] = msg.name[i];
    r.value = msg.value;
    r.summaryBytes = msg.bytes;
    if (msg.bytes)
        memcpy(r.summary, msg.data, msg.bytes);
    // Where the character enters the world: the summary's map and district
    // (none: the start).
    UiChSummary summary;
    if (msg.bytes == 0) {
        // No summary: the start.
    } else if (UiChSummaryDecode(&summary, msg.bytes, r.summary, nullptr)) {
        r.enter.mapId = summary.mapId;
        memcpy(r.enter.locationKey, summary.locationKey, sizeof(r.enter.locationKey));
    } else {
        LogWrite(LOG_ERROR, "CharCreate: the created character's summary cannot be read; it starts at the start");
    }
    const std::u16string name(r.name);
    screen->host->SetSecurityCharacterName(name);
    screen->host->EnablePanels(false);
    CrContextMarkCreated(&screen->context);
    screen->host->ShowWait(true);
    // Set before StartPlay, because CrScreenOnPlayResult ignores a result while this flag is
    // clear, even one delivered during that call.
    screen->flags |= CR_SCREEN_PLAY_PENDING;
    screen->host->StartPlay(name);
    return true;
}

}  // namespace

const CrPanelRow& CrPanelGetRow(unsigned child) {
    ASSERTMSG(child < CR_PANELS, "child < CR_PANELS");
    return kPanels[child];
}

const CrStepRow& CrStepGetRow(unsigned step) {
    ASSERTMSG(step < CREATE_STATES, "state < CREATE_STATES");
    return kSteps[step];
}

uint32_t CrPanelsShownInStep(unsigned step, bool mobile) {
    uint32_t shown = 0;
    if (step >= CREATE_STATES)
        return 0;
    // Step 0 without mobile gives Chapter, State, StateCancel, StateNext and StateTitle: bits 3,
    // 9, 10, 12 and 14, or 0x5608.
    for (unsigned i = 0; i < CR_PANELS; ++i)
        if ((kPanels[i].stepMask >> step & 1) && !(mobile && kPanels[i].mobileHidden))
            shown |= 1u << i;
    return shown;
}

void CrScreenCreate(CrScreen* screen, CrHost* contextHost, CrScreenHost* host, uint32_t pregameFrame, bool pvp) {
    screen->host = host;
    screen->flags = 0;
    screen->typedName.clear();
    screen->reply = CrCreationRecord{};
    screen->creates = 0;
    CrContextCreate(&screen->context, contextHost, pregameFrame);
    CrContextSetPvp(&screen->context, pvp);
}

void CrScreenOnNotify(CrScreen* screen, uint32_t child, uint32_t code, const std::u16string& typedName) {
    CrContext* ctx = &screen->context;
    switch (child) {
    case CR_PANEL_CHAPTER:
    case CR_PANEL_PROFESSION:
    case CR_PANEL_SEX:
    case CR_PANEL_STATE_NEXT:
        if (code != NOTIFY_DONE)
            return;
        screen->host->PlayButtonSound();
        // On the last step the sound still plays but the step stays, so moving on cannot pass the
        // end of the step table.
        if (ctx->state < CREATE_STATES - 1)
            CrContextSetState(ctx, ctx->state + 1);
        return;
    case CR_PANEL_STATE_PREV:
        if (code != NOTIFY_DONE)
            return;
        screen->host->PlayButtonSound();
        if (ctx->state > 0 && ctx->state < CREATE_STATES)
            CrContextSetState(ctx, ctx->state - 1);
        return;
    case CR_PANEL_STATE_CANCEL:
        if (code != NOTIFY_DONE)
            return;
        screen->host->PlayButtonSound();
        screen->flags |= CR_SCREEN_CANCELLED;
        screen->host->NotifyOwner(NOTIFY_CANCEL, nullptr);
        return;
    case CR_PANEL_STATE_CREATE:
        if (code != NOTIFY_DONE)
            return;
        // The name is stored before sending, so a retry from the create error sends this same name
        // and not the one passed with that notification.
        screen->typedName = Truncated(typedName);
        CrScreenSendCreate(screen);
        return;
    case CR_CHILD_CREATE_ERROR:
        if (code == NOTIFY_CANCEL)
            CrScreenSendCreate(screen);
        else if (code == NOTIFY_DONE)
            screen->host->EnablePanels(true);
        return;
    case CR_CHILD_PLAY_ERROR:
        if (code == NOTIFY_DONE || code == NOTIFY_CANCEL)
            screen->host->NotifyOwner(NOTIFY_DONE, nullptr);
        return;
    default:
        return;
    }
}

bool CrScreenSendCreate(CrScreen* screen) {
    CrContext* ctx = &screen->context;
    // The create button is disabled in these cases; a request that still
    // arrives must not create a character whose profession or dyes the
    // server has not yet confirmed.
    if (!CrContextCanCreate(*ctx) || ctx->created) {
        LogWrite(LOG_ERROR, "CharCreate: create refused while a request is pending or the name is not valid");
        return false;
    }
    screen->host->PlayButtonSound();
    const uint32_t appearance = CrContextGetAppearanceWord(*ctx);
    screen->host->EnablePanels(false);

    // The account's names do not yet hold the new one, so it is worked into both the order and the
    // name list; the two must stay parallel, one byte per name.
    const std::vector<std::u16string> names = screen->host->CharacterNames();
    const std::vector<uint8_t> order = CrSlotOrderInsert(names, screen->host->ReadSlotOrder(), screen->typedName,
                                                         screen->host->NewCharacterSlot());
    screen->host->WriteSlotOrder(CrSlotOrderNames(names, screen->typedName), order);

    // The word goes out low byte first and the last four bytes stay zero: 0x11223344 becomes 44 33
    // 22 11 00 00 00 00.
    uint8_t data[8] = {};
    for (unsigned i = 0; i < 4; ++i)
        data[i] = static_cast<uint8_t>(appearance >> (8 * i));
    ++screen->creates;
    return screen->host->SendCreate(screen->typedName, data);
}

bool CrScreenOnBroadcast(CrScreen* screen, uint32_t msg, const void* data, size_t bytes) {
    CrContext* ctx = &screen->context;
    switch (msg) {
    case CR_UI_MSG_PROFESSIONS: {
        if (!data || bytes < 8) {
            LogWrite(LOG_ERROR, "CharCreate: profession broadcast of %zu bytes is too short; dropped", bytes);
            return false;
        }
        uint32_t words[2];
        memcpy(words, data, sizeof(words));
        // Another agent's profession is not malformed, so it is passed over with true and the
        // context is not told.
        if (words[0] != screen->host->PlayerAgent())
            return true;
        return CrContextOnProfession(ctx, words[1]);
    }
    case CR_UI_MSG_ITEM_ADDED:
    case CR_UI_MSG_ITEM_REMOVED:
    case CR_UI_MSG_ITEM_CHANGED: {
        // FirstWord is called here for its log line; it gives 0 for a short payload, so the result
        // is false.
        if (!data || bytes < 4)
            return FirstWord(data, bytes, 4, "item") != 0;
        const uint32_t item = FirstWord(data, bytes, 4, "item");
        if (msg == CR_UI_MSG_ITEM_ADDED)
            CrContextOnItemAdded(ctx, item);
        else if (msg == CR_UI_MSG_ITEM_REMOVED)
            CrContextOnItemRemoved(ctx, item);
        else
            CrContextOnItemChanged(ctx, item);
        return true;
    }
    case CR_UI_MSG_CREATED:
        return OnCreated(screen, data, bytes);
    case CR_UI_MSG_CREATE_FAILED: {
        if (!data || bytes < 4) {
            LogWrite(LOG_ERROR, "CharCreate: creation-refused broadcast of %zu bytes is too short; dropped", bytes);
            return false;
        }
        if (ctx->created) {
            LogWrite(LOG_ERROR, "CharCreate: creation refused after the character was created; ignored");
            return false;
        }
        const uint32_t code = FirstWord(data, bytes, 4, "creation-refused");
        // The send disabled the panels; a refusal enables them again so that the player can change
        // the name or retry.
        screen->host->EnablePanels(true);
        screen->host->ShowCreateError(code, screen->typedName);
        return true;
    }
    default:
        return true;
    }
}

void CrScreenOnPlayResult(CrScreen* screen, uint32_t code) {
    if (!(screen->flags & CR_SCREEN_PLAY_PENDING)) {
        LogWrite(LOG_ERROR, "CharCreate: play result %u without a play request; ignored", code);
        return;
    }
    // Cleared before the result is acted on, so one play request takes one result and a repeat is
    // logged and ignored.
    screen->flags &= ~CR_SCREEN_PLAY_PENDING;
    screen->host->ShowWait(false);
    // Code 0 hands the owner a pointer to the screen's own record, so it is valid only while the
    // screen lives and the record is unchanged. Code 1 ends without a character, and other codes
    // show an error whose answer comes back to CrScreenOnNotify as CR_CHILD_PLAY_ERROR.
    if (code == 0)
        screen->host->NotifyOwner(NOTIFY_CREATED, &screen->reply);
    else if (code == 1)
        screen->host->NotifyOwner(NOTIFY_DONE, nullptr);
    else
        screen->host->ShowPlayError(code);
}
