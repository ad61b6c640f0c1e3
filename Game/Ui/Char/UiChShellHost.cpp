// The select screen's requests and questions to the network client and the
// preferences.
#include "Game/Ui/Char/UiChShellHost.h"

#include "Game/Pref/Pref.h"

std::vector<NetCharacterSummary> UiChShellHost::ReadSummaries() {
    return UiChListReadShell();
}

bool UiChShellHost::GetSummary(const char16_t name[], NetCharacterSummary* out) {
    *out = {};
    NetGameClientGetCharacterSummary(name, out);
    // The shell answers a zero record for a name it does not know; it finds
    // names in any letter case, so the caller compares the name it gets.
    return out->name[0] != 0;
}

void UiChShellHost::GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) {
    NetGameClientGetCharacterName(name, UI_CH_NAME_CHARS);
}

uint32_t UiChShellHost::GetFeatureCount(uint32_t feature) {
    return NetGameClientGetAccountFeatureCount(static_cast<uint16_t>(feature));
}

uint32_t UiChShellHost::GetRenamesUsed() {
    return NetGameClientGetRenameCounter();
}

void UiChShellHost::RequestDelete(const char16_t name[]) {
    NetGameClientCharacterDelete(name);
}

void UiChShellHost::RequestChoose(const char16_t name[]) {
    NetGameClientCharacterSelect(name);
}

void UiChShellHost::RequestCancel(uint32_t kind) {
    NetGameClientCancel(kind);
}

uint32_t UiChShellHost::GetSortMode() {
    uint32_t mode = PrefGetEnum(PREF_ENUM_CHAR_SORT_ORDER);
    return mode < UI_CH_SORTS ? mode : UI_CH_SORT_CUSTOM;
}

void UiChShellHost::SetSortMode(uint32_t mode) {
    PrefSetEnum(PREF_ENUM_CHAR_SORT_ORDER, mode);
}

UiChSlotStore& UiChShellHost::SlotStore() {
    return UiChSlotStorePref();
}

// The store sells to territories 0 to 3.
void UiChShellHost::RequestPromotionBits() {
    const int32_t territory = NetGameClientGetAccountTerritory();
    if (territory >= 0 && territory <= 3)
        NetGameClientShopPromotionBits();
}

namespace {

UiChSelectHost* s_shell;

// The shell half alone: the frames carry out the other half themselves.
class LiveShell : public UiChShellHost {
public:
    bool Notify(uint32_t, const void*) override { return true; }
    void ShowInfo(const char16_t*) override {}
    void OpenChild(uint32_t, const char16_t[]) override {}
    void CloseChild(uint32_t) override {}
    void ShowError(uint32_t, uint32_t) override {}
    void SetEnabled(bool) override {}
    void ShowSlotCount(uint32_t, uint32_t) override {}
};

}  // namespace

UiChSelectHost& UiChShellGet() {
    static LiveShell s_live;
    return s_shell ? *s_shell : s_live;
}

void UiChShellSet(UiChSelectHost* shell) {
    s_shell = shell;
}
