#include "Game/Ui/Game/CharCreate/CrScreenHostLive.h"

#include <algorithm>
#include <cstring>

#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMsg.h"

// The creation screen's button sound comes with the UI sound set; silent
// until then.
void CrScreenHostLive::PlayButtonSound() {}

void CrScreenHostLive::NotifyOwner(uint32_t code, const CrCreationRecord* record) {
    FrameNotify(m_screen, code, reinterpret_cast<uintptr_t>(record), nullptr);
}

std::vector<std::u16string> CrScreenHostLive::CharacterNames() {
    std::vector<std::u16string> names;
    NetCharacterSummary summary;
    for (uint32_t i = 0; NetGameClientGetCharacterSummaryByIndex(i, &summary); ++i) {
        if (summary.hidden != 0)
            continue;
        size_t length = 0;
        while (length < sizeof(summary.name) / sizeof(summary.name[0]) && summary.name[length])
            ++length;
        names.emplace_back(summary.name, length);
    }
    return names;
}

std::vector<uint8_t> CrScreenHostLive::ReadSlotOrder() {
    return UiChSlotOrderRead(UiChSlotStorePref().Load());
}

// The select screen's writer stores the list: each entry named, its slot the
// byte - 1 (an unplaced byte stays one the reader refuses and repairs).
void CrScreenHostLive::WriteSlotOrder(const std::vector<std::u16string>& names, const std::vector<uint8_t>& order) {
    std::vector<UiChListEntry> list(order.size());
    for (size_t i = 0; i < order.size() && i < names.size(); ++i) {
        UiChListEntry& entry = list[i];
        entry.slot = static_cast<int32_t>(order[i]) - 1;
        entry.summary = NetCharacterSummary{};
        const size_t units = std::min<size_t>(names[i].size(), UI_CH_NAME_CHARS - 1);
        std::copy_n(names[i].begin(), units, entry.summary.name);
    }
    UiChSlotStorePref().Save(UiChSlotOrderWrite(list));
}

uint32_t CrScreenHostLive::NewCharacterSlot() {
    uint32_t slot = 0;
    if (CrPregameSend(m_pregame, CR_PREGAME_MSG_NEW_SLOT, nullptr, &slot) != 0)
        return slot;
    // Without a scene to ask, the new character takes the slot after the
    // existing ones.
    return static_cast<uint32_t>(CharacterNames().size());
}

bool CrScreenHostLive::SendCreate(const std::u16string& name, const uint8_t data[8]) {
    return MissionCliCreateCharacter(name.c_str(), data);
}

void CrScreenHostLive::SetSecurityCharacterName(const std::u16string& name) {
    PrefSetString(PREF_STRING_SECURITY_CHARACTER_NAME, name.c_str());
}

// The player's own character: the map's player number, as the mission
// client heard it. In the creation map no character object is put under
// the player's control, so the character client's own player stays 0.
uint32_t CrScreenHostLive::PlayerAgent() {
    const uint32_t player = MissionCliGetPlayerId();
    return player ? CharCliPlayerGetAgent(player) : 0;
}

void CrScreenHostLive::StartPlay(const std::u16string& name) {
    NetGameClientCharacterSelect(name.c_str());
}

// The server's refusal: a taken, refused or reserved name is named in the
// box ({code, the name}); other codes show their own text.
void CrScreenHostLive::ShowCreateError(uint32_t code, const std::u16string& name) {
    uint8_t record[4 + 2 * CR_NAME_UNITS] = {};
    memcpy(record, &code, 4);
    memcpy(record + 4, name.data(), 2 * std::min<size_t>(name.size(), CR_NAME_UNITS - 1));
    UiErrorShow(m_screen, CR_CHILD_CREATE_ERROR, UI_ERROR_CONTEXT_NAMED, record, sizeof(record));
}

void CrScreenHostLive::ShowPlayError(uint32_t code) {
    UiErrorShowCode(m_screen, CR_CHILD_PLAY_ERROR, code);
}

// The network wait dialog (child 16) while the new character's play request
// is out; the UI hears that nothing plays yet.
void CrScreenHostLive::ShowWait(bool shown) {
    const FrameId wait = FrameGetChild(m_screen, CR_CHILD_WAIT);
    if (!shown) {
        if (wait)
            FrameDestroy(wait);
        return;
    }
    if (!wait)
        FrameCreate(m_screen, 0, CR_CHILD_WAIT, DlgNetCancelProc, 0, nullptr);
    uint32_t playing[2] = {0, 0};
    FrameBroadcast(UI_MSG_PLAYING_STATE, playing, nullptr);
}

void CrScreenHostLive::EnablePanels(bool enabled) {
    for (uint32_t child = 0; child < CR_PANELS; ++child) {
        const FrameId panel = FrameGetChild(m_screen, child);
        if (!panel)
            continue;
        const bool on = enabled && (child != CR_PANEL_STATE_CREATE || canCreate);
        FrameEnable(panel, on);
    }
}
