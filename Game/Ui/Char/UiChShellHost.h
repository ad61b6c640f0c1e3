// The client shell's half of the select screen's host: summaries, counts
// and requests through the network client, the sort mode and the saved slot
// order through the preferences. The screen's frame adds the other half
// (its parent, info panel, dialogs and texts).
#pragma once

#include "Game/Ui/Char/UiChSelectLogic.h"

class UiChShellHost : public UiChSelectHost {
public:
    std::vector<NetCharacterSummary> ReadSummaries() override;
    bool GetSummary(const char16_t name[], NetCharacterSummary* out) override;
    void GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) override;
    uint32_t GetFeatureCount(uint32_t feature) override;
    uint32_t GetRenamesUsed() override;
    void RequestDelete(const char16_t name[]) override;
    void RequestChoose(const char16_t name[]) override;
    void RequestCancel(uint32_t kind) override;
    uint32_t GetSortMode() override;
    void SetSortMode(uint32_t mode) override;
    UiChSlotStore& SlotStore() override;
    void RequestPromotionBits() override;
};

// The shell half the character screens' frames use: the live one, or a
// test's (null restores the live one).
UiChSelectHost& UiChShellGet();
void UiChShellSet(UiChSelectHost* shell);
