/*
 * Holds the choices made during character creation and keeps them in step with the server through
 * the host. Setters change the context and broadcast what changed; profession and dye changes also
 * become requests. One flag covers both kinds of request, so only one is outstanding at a time,
 * and later changes wait in pendingProfession or deferredMask. CrContextTick sends the waiting
 * ones once the flag is clear and their delay has passed. The CrContextOn... functions take the
 * server's answers and clear the flag.
 */
#include "Game/Ui/Game/CharCreate/CrContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"

namespace {

// Item equipment slot of each creation slot.
constexpr uint32_t kEquipSlot[EQUIPMENT_SLOTS] = {4, 2, 3, 6, 5, 0, 1, CR_EQUIP_SLOT_NONE, CR_EQUIP_SLOT_NONE};
constexpr uint32_t kCreationDyes[CR_CREATION_DYES] = {9, 2, 3, 4, 5, 6, 7, 8};
constexpr uint32_t kMusicKey[10] = {0xbd8403a2, 0xbfc032e8, 0x84342cb6, 0x4362d1c8, 0xc7b94686,
                                    0x57339eec, 0xa068cdb1, 0xd22a5138, 0xbd6a64dc, 0xbec4444d};
// One bit for each creation slot, the widest value a slot mask may have.
constexpr uint32_t kAllSlots = (1u << EQUIPMENT_SLOTS) - 1;
// Slots that name an equipment slot, and so can have a dye request sent.
constexpr uint32_t kSendableSlots = 0x7f;
constexpr uint32_t CR_FLAG_SHOW_HEAD = 1;
constexpr uint32_t CR_FLAG_PVP = 2;

unsigned CompositeCount(unsigned kind, unsigned campaign, unsigned profession);

// The composite counts go through the host of the context being built; the
// appearance helpers take a plain function.
thread_local CrHost* t_countHost = nullptr;
// Gives 0 when no host is set, so each caller sets t_countHost just before using the appearance
// helpers and clears it straight after.
unsigned CompositeCount(unsigned kind, unsigned campaign, unsigned profession) {
    return t_countHost ? t_countHost->CompositeChoiceCount(kind, campaign, profession) : 0;
}
// The user pointer must have been passed as a CrHost*, because the cast back from void* does no
// conversion.
uint32_t HostRandom(void* user) {
    return static_cast<CrHost*>(user)->Random();
}

// Each combination of campaign, sex and profession has a word of its own, so switching the sex and
// back finds the earlier choices again. The reference names the combination current at the call;
// after a change of campaign it has to be fetched anew.
uint32_t& CurrentWord(CrContext* ctx) {
    return ctx->appearance[ctx->campaign][ctx->sex][ctx->profession];
}

// The campaign the current word belongs to.
unsigned CurrentCampaign(const CrContext& ctx) {
    // Read from the word's race field and not from ctx.campaign, so that index conversions follow
    // the word they are applied to.
    return CrAppearanceGet(ctx.appearance[ctx.campaign][ctx.sex][ctx.profession], CHAR_APPEARANCE_RACE);
}

// The unsigned subtraction stays right when the clock wraps: from 0xfffffff0 to 0x10 gives 32 ms.
bool Elapsed(uint32_t now, uint32_t since, uint32_t ms) {
    return now - since >= ms;
}

// Compares CrContextCanCreate before and after an operation and announces a
// change.
class CanCreateWatch {
public:
    // Create it before the first change in a function. The check in the destructor then covers
    // every return path and runs after the function's other broadcasts.
    explicit CanCreateWatch(CrContext* ctx) : m_ctx(ctx), m_before(CrContextCanCreate(*ctx)) {}
    // Only a real change is announced. With a valid name, sending a request turns the answer from
    // true to false and gives one broadcast, and the server's reply gives another when it turns
    // back.
    ~CanCreateWatch() {
        if (CrContextCanCreate(*m_ctx) != m_before)
            m_ctx->host->Broadcast(CR_MSG_CAN_CREATE, 0);
    }
    CanCreateWatch(const CanCreateWatch&) = delete;
    CanCreateWatch& operator=(const CanCreateWatch&) = delete;

private:
    CrContext* m_ctx;
    bool m_before;
};

// Callers must have checked that no request is outstanding.
void MarkRequestPending(CrContext* ctx) {
    ASSERTMSG(!ctx->m_netRequestPending, "!m_netRequestPending");
    ctx->m_netRequestPending = 1;
}

void ClearRequestPending(CrContext* ctx) {
    ctx->m_netRequestPending = 0;
}

// Sends a profession and, right behind it, the dyes of all slots that have an equipment slot. The
// dyes go directly to the host, as SendSlotDye would mark a second request pending and fail the
// assertion. A PvP character is sent with chapter 0.
void SendProfession(CrContext* ctx, uint32_t profession) {
    // Whatever was waiting is replaced by this request, so the tick must not send it again.
    ctx->pendingProfession = CR_PROFESSION_NONE;
    ctx->lastProfessionSend = ctx->host->NowMs();
    MarkRequestPending(ctx);
    ctx->host->SendProfession(CrContextIsPvp(*ctx) ? 0 : ctx->chapter, profession);
    for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s)
        if (kEquipSlot[s] != CR_EQUIP_SLOT_NONE)
            ctx->host->SendDye(kEquipSlot[s], ctx->slot[s].dye);
}

// Sends one slot's dye. The slot needs an equipment slot, and it stays in pendingMask until an
// item message for it arrives.
void SendSlotDye(CrContext* ctx, unsigned slot) {
    ctx->pendingMask |= 1u << slot;
    ctx->lastSlotSend = ctx->host->NowMs();
    MarkRequestPending(ctx);
    ctx->host->SendDye(kEquipSlot[slot], ctx->slot[slot].dye);
    ctx->slot[slot].flags = 0;
}

// Music follows the profession only in state 1; in other states the call does nothing.
void SetMusicForProfession(CrContext* ctx) {
    if (ctx->state == 1)
        ctx->host->SetMusicKey(CrProfessionMusicKey(ctx->profession));
}

}  // namespace

uint32_t CrSlotGetEquipSlot(unsigned slot) {
    ASSERTMSG(slot < EQUIPMENT_SLOTS, "slot < EQUIPMENT_SLOTS");
    return kEquipSlot[slot];
}

uint32_t ConstDyeGetCreationColor(unsigned index) {
    return index < CR_CREATION_DYES ? kCreationDyes[index] : 0;
}

// Professions count from 1, so profession 1 takes the first key. Anything outside 1 to 10 gives 0.
uint32_t CrProfessionMusicKey(uint32_t profession) {
    return profession >= 1 && profession <= 10 ? kMusicKey[profession - 1] : 0;
}

void CrContextCreate(CrContext* ctx, CrHost* host, uint32_t pregameFrame) {
    *ctx = CrContext{};
    ctx->host = host;
    ctx->pregameFrame = pregameFrame;
    host->SetPrefFlag(13, 1);
    host->SetPrefFlag(15, 0);
    host->SetPrefFlag(16, 0);
    // The low bit picks one of the two sexes.
    ctx->sex = host->Random() & 1;
    host->SetGender(ctx->sex);
    t_countHost = host;
    // Every combination gets its random word up front, so a later change of sex, chapter or
    // profession always finds an appearance to show.
    for (unsigned c = 0; c < CR_CAMPAIGNS; ++c)
        for (unsigned s = 0; s < CR_SEXES; ++s)
            for (unsigned p = 0; p < CR_PROFESSIONS; ++p)
                ctx->appearance[c][s][p] = CrRandomAppearance(CompositeCount, HostRandom, host, c, p, s);
    t_countHost = nullptr;
    // One dye is drawn and shared by all slots, so the first outfit is of one colour.
    const uint32_t dye = ConstDyeGetCreationColor(host->Random() % CR_CREATION_DYES);
    for (CrSlot& slot : ctx->slot)
        slot.dye = dye;
    // The first dye request goes out at once rather than after a wait.
    ctx->lastSlotSend = host->NowMs() - CR_DYE_THROTTLE_MS;
}

uint32_t CrContextGetAppearanceWord(const CrContext& ctx) {
    return ctx.appearance[ctx.campaign][ctx.sex][ctx.profession];
}

uint32_t CrContextGetAppearanceWordForSex(const CrContext& ctx, uint32_t sex) {
    return ctx.appearance[ctx.campaign][sex & 1][ctx.profession];
}

uint32_t CrContextGetAppearance(const CrContext& ctx, unsigned property) {
    return CrAppearanceGet(CrContextGetAppearanceWord(ctx), property);
}

bool CrContextIsShowHead(const CrContext& ctx) {
    return (ctx.flags & CR_FLAG_SHOW_HEAD) != 0;
}

bool CrContextIsPvp(const CrContext& ctx) {
    return (ctx.flags & CR_FLAG_PVP) != 0;
}

uint32_t CrContextGetSlotDye(const CrContext& ctx, unsigned slot) {
    ASSERTMSG(slot < EQUIPMENT_SLOTS, "slot < EQUIPMENT_SLOTS");
    return ctx.slot[slot].dye;
}

// A slot is busy from the moment its dye is deferred or sent until the item message for it
// arrives.
bool CrContextIsSlotBusy(const CrContext& ctx, unsigned slot) {
    ASSERTMSG(slot < EQUIPMENT_SLOTS, "slot < EQUIPMENT_SLOTS");
    return ((ctx.deferredMask | ctx.pendingMask) >> slot & 1) != 0;
}

// A dye already sent counts through the request flag, so pendingMask is not looked at here.
bool CrContextCanCreate(const CrContext& ctx) {
    return ctx.nameValid && !ctx.m_netRequestPending && ctx.deferredMask == 0 &&
           ctx.pendingProfession == CR_PROFESSION_NONE;
}

// Professions of chapter 0 fit every chapter; any other fits only its own, so one of chapter 2 is
// refused while chapter 3 is chosen.
bool CrContextIsProfessionAllowed(const CrContext& ctx, uint32_t profession) {
    const uint32_t chapter = ConstCharGetProfessionChapter(profession);
    return chapter == 0 || chapter == ctx.chapter;
}

unsigned CrContextGetChoiceCount(const CrContext& ctx, unsigned property) {
    t_countHost = ctx.host;
    const unsigned count = CrAppearanceGetChoiceCount(CompositeCount, CurrentCampaign(ctx), ctx.sex,
                                                      ctx.profession, property);
    t_countHost = nullptr;
    return count;
}

uint32_t CrContextGetChoiceValue(const CrContext& ctx, unsigned property, unsigned index) {
    return CrAppearanceIndexToValue(property, index, CurrentCampaign(ctx), ctx.sex, ctx.profession);
}

uint32_t CrContextGetChoiceIndex(const CrContext& ctx, unsigned property) {
    return CrAppearanceValueToIndex(property, CrContextGetAppearance(ctx, property), CurrentCampaign(ctx), ctx.sex,
                                    ctx.profession);
}

// Takes a choice index, not a stored value. Profession, race and sex are barred because they say
// which combination the word belongs to.
void CrContextSetAppearance(CrContext* ctx, unsigned property, unsigned index) {
    ASSERTMSG(property < CHAR_APPEARANCES && property != CHAR_APPEARANCE_PROFESSION &&
                  property != CHAR_APPEARANCE_RACE && property != CHAR_APPEARANCE_SEX,
              "settable appearance property");
    uint32_t& word = CurrentWord(ctx);
    const uint32_t value = CrAppearanceIndexToValue(property, index, CrAppearanceGet(word, CHAR_APPEARANCE_RACE),
                                                    ctx->sex, ctx->profession);
    const uint32_t next = CrAppearanceWith(word, property, value);
    // Two indexes can share a stored value; moving between them leaves the word alone and
    // announces nothing.
    if (next == word)
        return;
    word = next;
    ctx->host->Broadcast(CR_MSG_APPEARANCE, property);
}

// Only the low bit counts. The words stay as they are, since the new sex has its own.
void CrContextSetSex(CrContext* ctx, uint32_t sex) {
    sex &= 1;
    if (sex == ctx->sex)
        return;
    ctx->sex = sex;
    ctx->host->SetGender(sex);
    ctx->host->Broadcast(CR_MSG_SEX, 0);
}

void CrContextSetShowHead(CrContext* ctx, bool on) {
    const uint32_t flags = on ? ctx->flags | CR_FLAG_SHOW_HEAD : ctx->flags & ~CR_FLAG_SHOW_HEAD;
    if (flags == ctx->flags)
        return;
    ctx->flags = flags;
    ctx->host->Broadcast(CR_MSG_SHOW_HEAD, 0);
}

// The preference is written on every call, but the state goes back to 0, with a broadcast, only if
// it was elsewhere. The music needs no update, as it is set in state 1 only.
void CrContextSetPvp(CrContext* ctx, bool on) {
    ctx->flags = on ? ctx->flags | CR_FLAG_PVP : ctx->flags & ~CR_FLAG_PVP;
    ctx->host->SetPrefFlag(CR_PREF_PVP, on ? 1 : 0);
    if (ctx->state != 0) {
        ctx->state = 0;
        ctx->host->Broadcast(CR_MSG_STATE, 0);
    }
}

void CrContextSetState(CrContext* ctx, uint32_t state) {
    ASSERTMSG(state < CREATE_STATES, "state < CREATE_STATES");
    if (state == ctx->state)
        return;
    ctx->state = state;
    // Listeners hear of the new state first, and the music is set after them.
    ctx->host->Broadcast(CR_MSG_STATE, 0);
    SetMusicForProfession(ctx);
}

// Chapters count from 1 and campaigns from 0, so chapter 2 selects campaign 1. Chapter 0 means no
// chapter: the campaign stays and a waiting profession is dropped.
void CrContextSetChapter(CrContext* ctx, uint32_t chapter) {
    ASSERTMSG(chapter <= 3, "chapter < CHAPTER_4");
    CanCreateWatch watch(ctx);
    ctx->chapter = chapter;
    if (chapter != 0) {
        ctx->campaign = chapter - 1;
        // Fetched after the campaign has changed, so this is the word of the new campaign. Its
        // race field must name that campaign, because CurrentCampaign reads it there.
        uint32_t& word = CurrentWord(ctx);
        word = CrAppearanceWith(word, CHAR_APPEARANCE_RACE, ctx->campaign);
        // The chosen profession stays when the new chapter offers it (the
        // core professions, of chapter 0, are offered in every chapter);
        // otherwise the first profession takes its place.
        const uint32_t profession = CrContextIsProfessionAllowed(*ctx, ctx->profession) ? ctx->profession : 1;
        // Unlike CrContextRequestProfession, this does not wait for the delay; only an outstanding
        // request or a created character holds it back. ctx->profession itself changes when the
        // server answers.
        if (ctx->created || ctx->m_netRequestPending) {
            ctx->pendingProfession = profession;
            ctx->lastProfessionSend = ctx->host->NowMs();
        } else {
            SendProfession(ctx, profession);
        }
    } else {
        // With no chapter chosen there is nothing to send the profession for.
        ctx->pendingProfession = CR_PROFESSION_NONE;
    }
    ctx->host->Broadcast(CR_MSG_CHAPTER, chapter);
}

void CrContextSetNameValid(CrContext* ctx, bool valid) {
    CanCreateWatch watch(ctx);
    ctx->nameValid = valid ? 1 : 0;
}

// Sends the profession now or leaves it for the tick. A request made while one waits replaces it
// and restarts the delay, so a quick run through 1, 2 and 3 can end with only 3 being sent.
void CrContextRequestProfession(CrContext* ctx, uint32_t profession) {
    ASSERTMSG(profession >= 1 && profession <= 10, "profession in 1..10");
    CanCreateWatch watch(ctx);
    const uint32_t now = ctx->host->NowMs();
    if (ctx->created || ctx->m_netRequestPending || !Elapsed(now, ctx->lastProfessionSend, CR_PROFESSION_THROTTLE_MS)) {
        ctx->pendingProfession = profession;
        ctx->lastProfessionSend = now;
        return;
    }
    SendProfession(ctx, profession);
}

// Stores the dye at once, so the screen can show it, and then sends it or defers it. Setting the
// same dye again does nothing.
void CrContextSetSlotDye(CrContext* ctx, unsigned slot, uint32_t dye) {
    ASSERTMSG(slot < EQUIPMENT_SLOTS, "slot < EQUIPMENT_SLOTS");
    if (ctx->slot[slot].dye == dye)
        return;
    CanCreateWatch watch(ctx);
    ctx->slot[slot].flags |= 1;
    ctx->slot[slot].dye = dye;
    const uint32_t bit = 1u << slot;
    // A slot that names no equipment slot has nothing to dye on the server;
    // neither has an empty slot of a PvP character.
    if ((ctx->equippedItem[slot] == 0 && CrContextIsPvp(*ctx)) || kEquipSlot[slot] == CR_EQUIP_SLOT_NONE) {
        // An earlier deferral has to be withdrawn too, or the tick would still send the slot.
        ctx->deferredMask &= ~bit;
        return;
    }
    const uint32_t now = ctx->host->NowMs();
    if (ctx->created || ctx->m_netRequestPending || !Elapsed(now, ctx->lastSlotSend, CR_DYE_THROTTLE_MS)) {
        // The time is moved on here as well, and it is shared by all slots, so dragging through
        // colours restarts the delay each time and the tick sends the dye that was set last.
        ctx->lastSlotSend = now;
        ctx->deferredMask |= bit;
    } else {
        // Cleared before sending, since the slot is now pending and no longer deferred.
        ctx->deferredMask &= ~bit;
        SendSlotDye(ctx, slot);
    }
    // This mask gathers every slot that was ever sent or deferred; CrContextIsConsistent requires
    // the other two masks to stay within it.
    ctx->changedMask |= bit;
}

// From here on nothing is sent: setters only store their requests and the tick returns at once.
void CrContextMarkCreated(CrContext* ctx) {
    ctx->created = 1;
}

// Takes the server's word on the player's profession; this is where ctx->profession changes. A
// value outside 1 to 10 is refused before anything is touched, because it is used as an index into
// the appearance words, and the request then stays pending.
bool CrContextOnProfession(CrContext* ctx, uint32_t profession) {
    if (profession < 1 || profession > 10) {
        LogWrite(LOG_ERROR, "CharCreate: profession %u of the player's agent is not playable; ignored", profession);
        return false;
    }
    CanCreateWatch watch(ctx);
    ctx->profession = profession;
    // The profession is already stored at this point, so a listener that reads the current word
    // gets the one for the new profession.
    ctx->host->Broadcast(CR_MSG_PROFESSION, 0);
    ctx->host->Broadcast(CR_MSG_APPEARANCE, CHAR_APPEARANCE_PROFESSION);
    ClearRequestPending(ctx);
    SetMusicForProfession(ctx);
    return true;
}

// Puts the item into the creation slot that matches its equipment slot and ends that slot's wait.
void CrContextOnItemAdded(CrContext* ctx, uint32_t item) {
    CanCreateWatch watch(ctx);
    ctx->host->ReleaseItemIcon(item);
    const uint32_t equipSlot = ctx->host->ItemEquipSlot(item);
    for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s) {
        // The test for CR_EQUIP_SLOT_NONE comes first so that an item without a slot is not
        // matched to creation slot 7, which has none either.
        if (kEquipSlot[s] == CR_EQUIP_SLOT_NONE || kEquipSlot[s] != equipSlot)
            continue;
        ctx->equippedItem[s] = item;
        ctx->pendingMask &= ~(1u << s);
        ctx->host->Broadcast(CR_MSG_SLOT_ITEM, s);
        break;
    }
    // The request counts as answered even when the item matched no slot.
    ClearRequestPending(ctx);
}

// The slot is found by the item it holds, not by equipment slot. An item that is in no slot still
// ends the outstanding request.
void CrContextOnItemRemoved(CrContext* ctx, uint32_t item) {
    CanCreateWatch watch(ctx);
    ctx->host->ReleaseItemIcon(item);
    for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s) {
        if (ctx->equippedItem[s] != item)
            continue;
        ctx->equippedItem[s] = 0;
        ctx->pendingMask &= ~(1u << s);
        ctx->host->Broadcast(CR_MSG_SLOT_ITEM, s);
        break;
    }
    ClearRequestPending(ctx);
}

void CrContextOnItemChanged(CrContext* ctx, uint32_t item) {
    // The order matters: removing last would empty the slot just filled. In between, listeners are
    // told of an empty slot.
    CrContextOnItemRemoved(ctx, item);
    CrContextOnItemAdded(ctx, item);
}

// Meant to be called regularly. It sends at most one waiting request a call, the profession before
// any dye, and nothing while an answer is outstanding.
void CrContextTick(CrContext* ctx) {
    if (ctx->created || ctx->m_netRequestPending)
        return;
    CanCreateWatch watch(ctx);
    const uint32_t now = ctx->host->NowMs();
    if (ctx->pendingProfession != CR_PROFESSION_NONE && Elapsed(now, ctx->lastProfessionSend, CR_PROFESSION_THROTTLE_MS)) {
        SendProfession(ctx, ctx->pendingProfession);
        // The profession carries all the dyes with it and marks a request pending, so no slot may
        // be sent in the same tick.
        return;
    }
    // A profession still within its 50 ms lets a due dye go first.
    if (ctx->deferredMask != 0 && Elapsed(now, ctx->lastSlotSend, CR_DYE_THROTTLE_MS)) {
        // Takes the lowest deferred slot: with the mask 0b1010 slot 1 goes now, and slot 3 waits
        // for a later tick, after the answer. The test for a non-zero mask above is what lets this
        // loop end.
        unsigned s = 0;
        while (!(ctx->deferredMask >> s & 1))
            ++s;
        ctx->deferredMask &= ~(1u << s);
        SendSlotDye(ctx, s);
    }
}

// Checks the rules the other functions keep and names the first one broken. The caller may pass
// null for why; otherwise it receives the reason, or null when all is well.
bool CrContextIsConsistent(const CrContext& ctx, const char** why) {
    const char* broken = nullptr;
    // The masks are tested from the widest rule to the narrowest, so the reason given is the most
    // basic one that fails.
    if ((ctx.changedMask | ctx.pendingMask | ctx.deferredMask) & ~kAllSlots)
        broken = "a mask names a slot beyond the nine";
    else if ((ctx.pendingMask | ctx.deferredMask) & ~kSendableSlots)
        broken = "a slot without an equipment slot is pending or deferred";
    else if ((ctx.pendingMask | ctx.deferredMask) & ~ctx.changedMask)
        broken = "a pending or deferred slot was never changed";
    else if (ctx.pendingProfession != CR_PROFESSION_NONE && (ctx.pendingProfession < 1 || ctx.pendingProfession > 10))
        broken = "the waiting profession is not playable";
    else if (ctx.profession < 1 || ctx.profession > 10)
        broken = "the profession is not playable";
    else if (ctx.campaign >= CR_CAMPAIGNS || ctx.chapter > 3 || ctx.sex > 1 || ctx.state > CR_STATE_NONE)
        broken = "a choice is out of its range";
    else if (ctx.m_netRequestPending > 1 || ctx.created > 1 || ctx.nameValid > 1)
        broken = "a boolean holds another value";
    if (why)
        *why = broken;
    return broken == nullptr;
}
