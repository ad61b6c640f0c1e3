#include "Game/Ui/Game/CharCreate/CrHostLive.h"

#include <cstdlib>

#include "Base/Rtl/Rand.h"
#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Sound/Snd.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemReq.h"
#include "Game/Const/ConstItem.h"
#include "Base/Rtl/Log.h"
#include "Game/Pref/Pref.h"

uint32_t CrHostLive::NowMs() {
    return TimeGetMs();
}

// HM_UI_CREATE_SEED (decimal digits) fixes the creation screen's random
// start (sex, looks, dye), so that pictures of the screen taken by tests do
// not change from run to run.
CrHostLive::CrHostLive() {
    const char* text = getenv("HM_UI_CREATE_SEED");
    if (!text || !*text)
        return;
    uint32_t seed = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || p - text >= 9) {
            LogWrite(LOG_ERROR, "Character create: HM_UI_CREATE_SEED is not a number; the start is random");
            return;
        }
        seed = seed * 10 + uint32_t(*p - '0');
    }
    RandPmSeed(&m_rand, seed);
    m_seeded = true;
}

uint32_t CrHostLive::Random() {
    if (!m_seeded)
        return RandGetU32();
    // Two draws make the 32 bits a draw of the thread's generator has.
    const uint32_t high = RandPmNext(&m_rand);
    return (high << 16) ^ RandPmNext(&m_rand);
}

void CrHostLive::Broadcast(uint32_t msg, uint32_t param) {
    FrameBroadcast(msg, &param, nullptr);
}

void CrHostLive::SetPrefFlag(uint32_t pref, uint32_t value) {
    PrefSetFlag(pref, value);
}

// The text system has no grammatical gender to set yet; the creation texts
// read the same for both.
void CrHostLive::SetGender(uint32_t) {}

// The music scripts choose the creation theme from music state 4 and the
// profession's key in the music flags.
void CrHostLive::SetMusicKey(uint32_t key) {
    SndSetMusicState(CR_MUSIC_STATE_CREATE, int32_t(key));
    LogWrite(LOG_DEBUG, "Character create: music state %d with key %#x", CR_MUSIC_STATE_CREATE, key);
}

void CrHostLive::SendProfession(uint32_t chapter, uint32_t profession) {
    CharCliSend60(chapter, profession);
}

void CrHostLive::SendDye(uint32_t equipSlot, uint32_t dye) {
    if (equipSlot >= ITEM_EQUIP_SLOTS || dye >= ITEM_COLORS) {
        LogWrite(LOG_ERROR, "CharCreate: dye %u for equipment slot %u is out of range; not sent", dye, equipSlot);
        return;
    }
    ItemCliDyeSlot(equipSlot, dye);
}

uint32_t CrHostLive::ItemEquipSlot(uint32_t item) {
    return ItemCliGetEquipSlot(item);
}

// Item icons are not cached by the UI yet, so there is nothing to release.
void CrHostLive::ReleaseItemIcon(uint32_t) {}

unsigned CrHostLive::CompositeChoiceCount(unsigned kind, unsigned campaign, unsigned profession) {
    return CrCompositeCountFromLimits(kind, campaign, profession);
}
