// A recording host for the creation screen's logic: the account's
// characters and slot order, and lists of what the screen sent, showed and
// told its owner. Serves the screen's tests and the creation fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Game/Ui/Game/CharCreate/CrScreen.h"

// The test fills in names, slotOrder, newSlot and playerAgent, and the overrides hand them back
// unchanged; the other fields record calls. Nothing clears the records between steps, so counts
// add up over the life of the host.
class CrFakeScreenHost : public CrScreenHost {
public:
    std::vector<std::u16string> names;
    // Also overwritten by WriteSlotOrder, so a later ReadSlotOrder returns the order the screen
    // last wrote.
    std::vector<uint8_t> slotOrder;
    std::vector<std::u16string> slotOrderNames;
    uint32_t newSlot = 0;
    uint32_t playerAgent = 42;
    std::vector<std::pair<uint32_t, CrCreationRecord>> notified;
    std::vector<std::pair<std::u16string, uint32_t>> creates;  // {name, appearance}
    std::vector<std::u16string> plays;
    std::vector<std::pair<uint32_t, std::u16string>> createErrors;
    std::vector<uint32_t> playErrors;
    std::u16string securityName;
    bool waitShown = false;
    bool panelsEnabled = true;
    unsigned sounds = 0;

    void PlayButtonSound() override { ++sounds; }
    void NotifyOwner(uint32_t code, const CrCreationRecord* record) override {
        // The record is copied, so it outlives the call. A null record is stored as a default one,
        // and the list cannot tell the two apart.
        notified.emplace_back(code, record ? *record : CrCreationRecord{});
    }
    std::vector<std::u16string> CharacterNames() override { return names; }
    std::vector<uint8_t> ReadSlotOrder() override { return slotOrder; }
    void WriteSlotOrder(const std::vector<std::u16string>& orderNames, const std::vector<uint8_t>& order) override {
        slotOrderNames = orderNames;
        slotOrder = order;
    }
    uint32_t NewCharacterSlot() override { return newSlot; }
    bool SendCreate(const std::u16string& name, const uint8_t data[8]) override {
        uint32_t appearance = 0;
        // Lowest byte first: 78 56 34 12 (hex) gives 0x12345678. Bytes 4 to 7 are not recorded.
        // The cast keeps a byte of 0x80 or more from being shifted into the sign bit of an int.
        for (unsigned i = 0; i < 4; ++i)
            appearance |= static_cast<uint32_t>(data[i]) << (8 * i);
        creates.emplace_back(name, appearance);
        // Creation is accepted whatever the name, so a refused send needs a host that overrides
        // this.
        return true;
    }
    void SetSecurityCharacterName(const std::u16string& name) override { securityName = name; }
    uint32_t PlayerAgent() override { return playerAgent; }
    void StartPlay(const std::u16string& name) override { plays.push_back(name); }
    void ShowCreateError(uint32_t code, const std::u16string& name) override { createErrors.emplace_back(code, name); }
    void ShowPlayError(uint32_t code) override { playErrors.push_back(code); }
    void ShowWait(bool shown) override { waitShown = shown; }
    void EnablePanels(bool enabled) override { panelsEnabled = enabled; }
};
