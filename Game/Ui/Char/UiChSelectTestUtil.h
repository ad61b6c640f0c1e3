// A fake account for the character screens' tests: summaries by name, the
// account's counts, the saved order, and a log of every request, parent
// notification and dialog the screen asks for.
#pragma once

#include "Game/Ui/Char/UiChSelectLogic.h"

#include <map>
#include <string>
#include <vector>

class UiChFakeHost : public UiChSelectHost, public UiChSlotStore {
public:
    // Adds a listed character whose data marks it PvP or not.
    void AddCharacter(const std::u16string& name, uint32_t playStatus = 0, bool pvp = false);

    std::vector<NetCharacterSummary> ReadSummaries() override;
    bool GetSummary(const char16_t name[], NetCharacterSummary* out) override;
    void GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) override;
    uint32_t GetFeatureCount(uint32_t feature) override;
    uint32_t GetRenamesUsed() override { return renamesUsed; }
    void RequestDelete(const char16_t name[]) override;
    void RequestChoose(const char16_t name[]) override;
    void RequestCancel(uint32_t kind) override;
    uint32_t GetSortMode() override { return sortMode; }
    void SetSortMode(uint32_t mode) override { sortMode = mode; }
    UiChSlotStore& SlotStore() override { return *this; }
    std::u16string Load() override { return slotOrder; }
    void Save(const std::u16string& value) override;
    bool Notify(uint32_t code, const void* payload) override;
    void ShowInfo(const char16_t* name) override;
    void OpenChild(uint32_t child, const char16_t name[]) override;
    void CloseChild(uint32_t child) override;
    void ShowError(uint32_t kind, uint32_t code) override;
    void SetEnabled(bool enabled) override;
    void ShowSlotCount(uint32_t totalSlots, uint32_t charCount) override;
    void RequestPromotionBits() override { ++promotionRequests; }
    void ShowPromotion(uint32_t bits) override { promotions.push_back(bits); }

    // Takes the log lines written so far.
    std::vector<std::string> Take();

    std::vector<NetCharacterSummary> characters;
    std::u16string current;
    uint32_t extraSlots = 0;
    uint32_t renamesBought = 0;
    uint32_t renamesUsed = 0;
    uint32_t sortMode = 0;
    std::u16string slotOrder;
    bool enabled = true;
    bool destroyOn = false;  // the parent destroys the screen on this notification
    uint32_t destroyCode = 0;
    std::vector<uint8_t> lastPlay;  // the last play record
    uint32_t promotionRequests = 0;
    std::vector<uint32_t> promotions;  // the bits of each promotion shown
    std::vector<std::string> log;
};

std::string UiChNarrow(const char16_t* text);
