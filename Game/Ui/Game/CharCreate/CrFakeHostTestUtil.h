// A recording host for the creation context: a fake clock, a scripted
// random source, and lists of what was broadcast and sent. Serves the
// context's tests and the creation fuzz target.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Game/Ui/Game/CharCreate/CrContext.h"

class CrFakeHost : public CrHost {
public:
    uint32_t now = 100000;
    std::vector<uint32_t> randoms;  // drawn in order, then `randomFill`
    size_t randomAt = 0;
    uint32_t randomFill = 0;
    std::vector<std::pair<uint32_t, uint32_t>> broadcasts;
    std::vector<std::pair<uint32_t, uint32_t>> professionsSent;  // {chapter, profession}
    std::vector<std::pair<uint32_t, uint32_t>> dyesSent;         // {equip slot, dye}
    std::map<uint32_t, uint32_t> prefs;
    std::map<uint32_t, uint32_t> itemSlots;  // item -> equipment slot
    std::vector<uint32_t> musicKeys;
    uint32_t gender = 99;
    // 0 means: the constant limits.
    unsigned compositeOverride = 0;
    bool compositeEmpty = false;

    uint32_t NowMs() override { return now; }
    uint32_t Random() override { return randomAt < randoms.size() ? randoms[randomAt++] : randomFill; }
    void Broadcast(uint32_t msg, uint32_t param) override { broadcasts.emplace_back(msg, param); }
    void SetPrefFlag(uint32_t pref, uint32_t value) override { prefs[pref] = value; }
    void SetGender(uint32_t sex) override { gender = sex; }
    void SetMusicKey(uint32_t key) override { musicKeys.push_back(key); }
    void SendProfession(uint32_t chapter, uint32_t profession) override {
        professionsSent.emplace_back(chapter, profession);
    }
    void SendDye(uint32_t equipSlot, uint32_t dye) override { dyesSent.emplace_back(equipSlot, dye); }
    uint32_t ItemEquipSlot(uint32_t item) override {
        auto it = itemSlots.find(item);
        return it == itemSlots.end() ? 0xffffffffu : it->second;
    }
    void ReleaseItemIcon(uint32_t) override {}
    unsigned CompositeChoiceCount(unsigned kind, unsigned campaign, unsigned profession) override {
        if (compositeEmpty)
            return 0;
        if (compositeOverride)
            return compositeOverride;
        return CrCompositeCountFromLimits(kind, campaign, profession);
    }

    size_t CountBroadcasts(uint32_t msg) const {
        size_t n = 0;
        for (const auto& b : broadcasts)
            n += b.first == msg;
        return n;
    }
    void ClearRecords() {
        broadcasts.clear();
        professionsSent.clear();
        dyesSent.clear();
    }
};
