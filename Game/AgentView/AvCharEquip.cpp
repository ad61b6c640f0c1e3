// A character's weapons: the main-hand type sets the animation stance and
// the weapon sound class, an off-hand shield changes the stance, and the
// status word's weapon overrides put other weapons in the hands.
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"

namespace {

struct WeaponRow {
    uint8_t type, stance, sound;
};
// By main-hand type; any other type: stance 0, sound 0. Type 6 and the
// sound classes of 22 and 26 are worked out from the item (below).
const WeaponRow kWeapons[] = {{2, 2, 2},  {5, 4, 1},  {6, 6, 0},  {15, 3, 3},  {22, 7, 14}, {26, 8, 14},
                              {27, 2, 7}, {28, 5, 0}, {42, 5, 0}, {32, 9, 4}, {35, 10, 5}, {36, 11, 6}};

constexpr uint32_t kOffShield = 24;
constexpr uint32_t kValueDoubleHanded = 598;
constexpr uint32_t kValueSoundKind = 587;
constexpr uint32_t kOverrideMask = 0x7fff0000;

// Stances of the override kinds (bits 16..23) 1..5; 0: none.
const uint8_t kOverrideStance[6] = {0, 11, 1, 1, 9, 2};

uint32_t ItemType(uint32_t item) {
    const AvCharWorld& w = AvCharGetWorld();
    if (!item || !w.itemType)
        return AV_CHAR_ITEM_NONE;
    const uint32_t t = w.itemType(item);
    return t < AV_CHAR_ITEM_NONE ? t : AV_CHAR_ITEM_NONE;
}

uint32_t ItemValue(uint32_t item, uint32_t modifier) {
    const AvCharWorld& w = AvCharGetWorld();
    return item && w.itemValue ? w.itemValue(item, modifier) : 0;
}

}  // namespace

void AvChar::SetWeapons(uint32_t mainItem, uint32_t offItem) {
    const uint32_t oldStance = m_stance;
    m_mainItem = uint16_t(mainItem);
    m_offItem = uint16_t(offItem);
    m_mainType = uint8_t(ItemType(m_mainItem));
    m_offType = uint8_t(ItemType(m_offItem));
    m_stance = 0;
    m_weaponSound = 0;
    for (const WeaponRow& row : kWeapons)
        if (row.type == m_mainType) {
            m_stance = row.stance;
            m_weaponSound = row.sound;
        }
    if (m_mainType == 6 && ItemValue(m_mainItem, kValueDoubleHanded))
        m_stance = 3;
    if (m_mainType == 22 || m_mainType == 26) {
        // The item names its sound kind; 14 when it does not.
        const uint32_t kind = ItemValue(m_mainItem, kValueSoundKind);
        m_weaponSound = uint8_t(kind && kind < 256 ? kind : 14);
    }
    if (m_offType == kOffShield && m_mainType != 22 && m_mainType != 36)
        m_stance = 1;
    if (m_stance != oldStance && (m_animation == 2 || m_animation == 3))
        PlayAnimation(SelectDefaultAnimation());
}

void AvChar::SetEquipSlot(uint32_t slot, uint32_t item) {
    const AvCharWorld& w = AvCharGetWorld();
    if (w.setEquipSlot && m_composite)
        w.setEquipSlot(m_composite, slot, item);
}

// Action 9. The slot and the item come from the server: a slot past the
// composite's nine and an item the item client does not know are refused
// (logged once each) and nothing changes.
void AvChar::EquipItem(uint32_t slot, uint32_t item) {
    if (slot >= AV_CHAR_EQUIP_SLOTS) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: equipment slot %u dropped", m_agent, slot);
        return;
    }
    if (item && ItemType(item) == AV_CHAR_ITEM_NONE) {
        LOG_ONCE(LOG_ERROR, "(AgentId=%d) equipped unreported item #%d", int(m_agent), int(item));
        return;
    }
    if (slot <= 1) {
        if (slot == 0)
            SetWeapons(item, m_offItem);
        else
            SetWeapons(m_mainItem, item);
        if (m_dataVisible.m_status & kOverrideMask) {
            ApplyWeaponOverride();
            return;
        }
    }
    SetEquipSlot(slot, item);
}

// Action 27: the main (0) or off (1) hand is emptied.
void AvChar::UnequipWeapon(uint32_t slot) {
    if (slot > 1) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: weapon slot %u dropped", m_agent, slot);
        return;
    }
    if (slot == 1 && m_offType != AV_CHAR_ITEM_NONE)
        SetWeapons(m_mainItem, 0);
    else if (slot == 0 && m_mainType != AV_CHAR_ITEM_NONE)
        SetWeapons(0, m_offItem);
    if (m_dataVisible.m_status & kOverrideMask) {
        ApplyWeaponOverride();
        if ((slot == 0 && !m_mainItem) || (slot == 1 && !m_offItem))
            SetEquipSlot(slot, 0);
        return;
    }
    SetEquipSlot(slot, 0);
}

// The override kinds of the status word (bits 16..23, a second kind in
// 24..30) put replacement weapons in the hands and set their stance. Kind 3
// replaces only a main weapon of type 2 or 27; with another it changes
// nothing. The replacement weapons' models hang on the hands as link
// objects; until those are shown, the real weapons stay in the slots.
void AvChar::ApplyWeaponOverride() {
    const uint32_t status = m_dataVisible.m_status;
    const uint32_t k = (status >> 16) & 0xff;
    const uint32_t s = (status >> 24) & 0x7f;
    if (!m_mainItem && !m_offItem && k != 5)
        return;
    if (m_mainType == 6 || !(status & kOverrideMask)) {
        SetEquipSlot(0, m_mainItem);
        SetEquipSlot(1, m_offItem);
        SetWeapons(m_mainItem, m_offItem);
        return;
    }
    uint32_t stance = 0;
    if (k >= 1 && k <= 5 && !(k == 3 && m_mainType != 2 && m_mainType != 27))
        stance = kOverrideStance[k];
    if (s == 2 && m_mainType == 2)
        stance = 9;
    if (!stance)
        return;
    m_stance = uint8_t(stance);
    if (m_animation == 2 || m_animation == 3)
        PlayAnimation(SelectDefaultAnimation());
}
