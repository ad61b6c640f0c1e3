// The creation context's host in the running program: the program clock and
// random source, the frame system's broadcast, the preferences, and the
// character and item clients' requests to the game server.
#pragma once

#include "Base/Rtl/Rand.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"

class CrHostLive : public CrHost {
public:
    CrHostLive();
    uint32_t NowMs() override;
    uint32_t Random() override;
    void Broadcast(uint32_t msg, uint32_t param) override;
    void SetPrefFlag(uint32_t pref, uint32_t value) override;
    void SetGender(uint32_t sex) override;
    void SetMusicKey(uint32_t key) override;
    void SendProfession(uint32_t chapter, uint32_t profession) override;
    void SendDye(uint32_t equipSlot, uint32_t dye) override;
    uint32_t ItemEquipSlot(uint32_t item) override;
    void ReleaseItemIcon(uint32_t item) override;
    unsigned CompositeChoiceCount(unsigned kind, unsigned campaign, unsigned profession) override;

private:
    // A fixed start (see CrHostLive.cpp), else the thread's generator.
    bool m_seeded = false;
    RandPm m_rand{};
};
