// The creation screen's host in the running program: the account's
// characters and slot order preference, the mission client's create
// request, the play request, the error boxes and the owner's notifications,
// all for one screen frame.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

class CrScreenHostLive : public CrScreenHost {
public:
    CrScreenHostLive(FrameId screen, FrameId pregame) : m_screen(screen), m_pregame(pregame) {}

    void PlayButtonSound() override;
    void NotifyOwner(uint32_t code, const CrCreationRecord* record) override;
    std::vector<std::u16string> CharacterNames() override;
    std::vector<uint8_t> ReadSlotOrder() override;
    void WriteSlotOrder(const std::vector<std::u16string>& names, const std::vector<uint8_t>& order) override;
    uint32_t NewCharacterSlot() override;
    bool SendCreate(const std::u16string& name, const uint8_t data[8]) override;
    void SetSecurityCharacterName(const std::u16string& name) override;
    uint32_t PlayerAgent() override;
    void StartPlay(const std::u16string& name) override;
    void ShowCreateError(uint32_t code, const std::u16string& name) override;
    void ShowPlayError(uint32_t code) override;
    void ShowWait(bool shown) override;
    void EnablePanels(bool enabled) override;

    // Whether "StateCreate" may be enabled (set by the screen frame).
    bool canCreate = false;

private:
    FrameId m_screen;
    FrameId m_pregame;
};
