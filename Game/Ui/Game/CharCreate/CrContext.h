// The model behind the character creation screen: every choice the player
// has made (chapter, profession, sex, appearance, equipment dyes, flags), the
// current step, and the bookkeeping that keeps the profession and dye
// requests to the game server one at a time and throttled. It draws nothing;
// the screen owns it and the panels read and change it. Every change is
// announced through the host's broadcast (CR_MSG_*).
#pragma once

#include <cstdint>

#include "Game/Ui/Game/CharCreate/CrAppearance.h"

constexpr unsigned CREATE_STATES = 6;     // 0 chapter .. 5 name
constexpr unsigned CR_STATE_NONE = 6;     // no step yet
constexpr unsigned EQUIPMENT_SLOTS = 9;   // creation slots
constexpr unsigned CR_DYE_SLOTS = 5;      // slots 0..4 are dyeable pieces
constexpr uint32_t CR_EQUIP_SLOT_NONE = 9;
constexpr int32_t CR_MUSIC_STATE_CREATE = 4;  // the music state of the creation theme
constexpr uint32_t CR_PROFESSION_NONE = 11;
constexpr uint32_t CR_CREATION_DYES = 8;
constexpr uint32_t CR_PROFESSION_THROTTLE_MS = 50;
constexpr uint32_t CR_DYE_THROTTLE_MS = 500;
constexpr unsigned CR_CAMPAIGNS = 3;
constexpr unsigned CR_SEXES = 2;
constexpr unsigned CR_PROFESSIONS = 11;

// Private window messages of the context.
constexpr uint32_t CR_MSG_APPEARANCE = 0x20000000;   // property number
constexpr uint32_t CR_MSG_SEX = 0x20000001;
constexpr uint32_t CR_MSG_CHAPTER = 0x20000002;      // chapter
constexpr uint32_t CR_MSG_CAN_CREATE = 0x20000003;
constexpr uint32_t CR_MSG_SLOT_ITEM = 0x20000004;    // creation slot
constexpr uint32_t CR_MSG_SHOW_HEAD = 0x20000005;
constexpr uint32_t CR_MSG_PROFESSION = 0x20000006;
constexpr uint32_t CR_MSG_STATE = 0x20000008;

// Boolean preferences the context sets.
constexpr uint32_t CR_PREF_PVP = 14;

// What the context needs of the program around it; the screen gives the live
// one (CrHostLive), tests and the fuzz target a fake.
class CrHost {
public:
    virtual ~CrHost() = default;
    virtual uint32_t NowMs() = 0;
    virtual uint32_t Random() = 0;
    virtual void Broadcast(uint32_t msg, uint32_t param) = 0;
    virtual void SetPrefFlag(uint32_t pref, uint32_t value) = 0;
    virtual void SetGender(uint32_t sex) = 0;
    // Music state 4 (the creation theme) set to a profession's key.
    virtual void SetMusicKey(uint32_t key) = 0;
    // Game-server 0x60 {chapter, profession}.
    virtual void SendProfession(uint32_t chapter, uint32_t profession) = 0;
    // Game-server 0x84 {equipment slot, dye}.
    virtual void SendDye(uint32_t equipSlot, uint32_t dye) = 0;
    // The equipment slot an item sits in (anything above 8 for none or an
    // unknown item).
    virtual uint32_t ItemEquipSlot(uint32_t item) = 0;
    virtual void ReleaseItemIcon(uint32_t item) = 0;
    virtual unsigned CompositeChoiceCount(unsigned kind, unsigned campaign, unsigned profession) = 0;
};

struct CrSlot {
    uint32_t dye = 0;
    uint32_t reserved[4] = {};
    uint32_t flags = 0;  // bit 0: dye changed
};

struct CrContext {
    CrHost* host = nullptr;
    uint32_t appearance[CR_CAMPAIGNS][CR_SEXES][CR_PROFESSIONS] = {};
    uint32_t nameValid = 0;
    uint32_t created = 0;
    uint32_t m_netRequestPending = 0;
    uint32_t flags = 0;  // bit 0 show head, bit 1 PvP
    uint32_t campaign = 0;
    uint32_t pregameFrame = 0;
    uint32_t sex = 0;
    uint32_t state = CR_STATE_NONE;
    uint32_t equippedItem[EQUIPMENT_SLOTS] = {};
    CrSlot slot[EQUIPMENT_SLOTS];
    uint32_t changedMask = 0;
    uint32_t pendingMask = 0;
    uint32_t deferredMask = 0;
    uint32_t lastSlotSend = 0;
    uint32_t chapter = 0;
    uint32_t profession = 1;
    uint32_t lastProfessionSend = 0;
    uint32_t pendingProfession = CR_PROFESSION_NONE;
};

void CrContextCreate(CrContext* ctx, CrHost* host, uint32_t pregameFrame);

// Getters.
uint32_t CrContextGetAppearanceWord(const CrContext& ctx);
uint32_t CrContextGetAppearanceWordForSex(const CrContext& ctx, uint32_t sex);
uint32_t CrContextGetAppearance(const CrContext& ctx, unsigned property);
bool CrContextIsShowHead(const CrContext& ctx);
bool CrContextIsPvp(const CrContext& ctx);
uint32_t CrContextGetSlotDye(const CrContext& ctx, unsigned slot);
bool CrContextIsSlotBusy(const CrContext& ctx, unsigned slot);
bool CrContextCanCreate(const CrContext& ctx);
bool CrContextIsProfessionAllowed(const CrContext& ctx, uint32_t profession);

// The choices a grid offers for a property in the current word's campaign,
// sex and profession (at most 16), the value choice `index` stores, and the
// choice showing the property's current value.
unsigned CrContextGetChoiceCount(const CrContext& ctx, unsigned property);
uint32_t CrContextGetChoiceValue(const CrContext& ctx, unsigned property, unsigned index);
uint32_t CrContextGetChoiceIndex(const CrContext& ctx, unsigned property);

// The item equipment slot of a creation slot (CR_EQUIP_SLOT_NONE for none).
uint32_t CrSlotGetEquipSlot(unsigned slot);
// The dye value of creation colour index 0..7; 0 (none) beyond.
uint32_t ConstDyeGetCreationColor(unsigned index);
// The music key of profession 1..10; 0 otherwise.
uint32_t CrProfessionMusicKey(uint32_t profession);

// Operations.
void CrContextSetAppearance(CrContext* ctx, unsigned property, unsigned index);
void CrContextSetSex(CrContext* ctx, uint32_t sex);
void CrContextSetShowHead(CrContext* ctx, bool on);
void CrContextSetPvp(CrContext* ctx, bool on);
void CrContextSetState(CrContext* ctx, uint32_t state);
void CrContextSetChapter(CrContext* ctx, uint32_t chapter);
void CrContextSetNameValid(CrContext* ctx, bool valid);
void CrContextRequestProfession(CrContext* ctx, uint32_t profession);
void CrContextSetSlotDye(CrContext* ctx, unsigned slot, uint32_t dye);
void CrContextMarkCreated(CrContext* ctx);

// Updates from the servers (through the screen). A profession outside 1..10
// is refused with a log line (false).
bool CrContextOnProfession(CrContext* ctx, uint32_t profession);
void CrContextOnItemAdded(CrContext* ctx, uint32_t item);
void CrContextOnItemRemoved(CrContext* ctx, uint32_t item);
void CrContextOnItemChanged(CrContext* ctx, uint32_t item);

// Every frame: sends what the throttles held back, one request per tick.
void CrContextTick(CrContext* ctx);

// The invariants the bookkeeping keeps; false names a broken one in *why.
bool CrContextIsConsistent(const CrContext& ctx, const char** why);
