// The test realm's character creation map.
#include "Tools/TestRealm/TestGameCreate.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Char/CharAppearance.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

// The equipment slots the creation character wears starter pieces in:
// weapon, off-hand, torso, legs, head, feet, hands.
constexpr uint32_t kStarterSlots[] = {0, 1, 2, 3, 4, 5, 6};
constexpr uint32_t kEquipSlots = 9;
constexpr unsigned kSummaryRoom = 1024;

uint32_t ItemOf(const TestCreateState& s, uint32_t equipSlot) {
    return s.scene.firstItem + equipSlot;
}

// The piece in an equipment slot with its dye, replacing what was there.
void AddPiece(const TestCreateState& s, uint32_t equipSlot, bool replace, std::vector<std::vector<uint8_t>>* out) {
    TestItemFull item;
    item.item = ItemOf(s, equipSlot);
    item.type = equipSlot < 2 ? 27 : 20 + equipSlot;
    item.nameText = 16;
    item.dyeColor = s.dyes[equipSlot];
    out->push_back(TestItemMsgFull(item, replace).Bytes());
    if (!replace)
        out->push_back(TestItemMsgPut(s.scene.inventory, item.item, s.scene.equipBag, equipSlot).Bytes());
}

std::u16string NameOf(const std::vector<uint8_t>& msg) {
    std::u16string name;
    for (size_t at = 4; at + 1 < msg.size() && name.size() < 20; at += 2) {
        const char16_t unit = char16_t(ByteGetLe16(msg.data() + at));
        if (!unit)
            break;
        name.push_back(unit);
    }
    return name;
}

std::vector<uint8_t> Created(const std::u16string& name, uint32_t appearance, uint32_t serial) {
    TestGameMsg m(0x187);
    // The character id: the serial and the appearance, so a test can tell it.
    m.U(0x43524541).U(serial).U(appearance).U(0);
    m.S(name, 20).U(0);
    SummaryAppearance look{};
    look.kind = 1;
    look.valueF = 1;
    look.valueH = appearance;
    std::vector<uint8_t> summary;
    MissionCliWriteAppearance(look, &summary);
    m.U(uint32_t(summary.size()));
    std::vector<uint8_t> out = m.Bytes();
    out.insert(out.end(), summary.begin(), summary.end());
    out.resize(out.size() + (kSummaryRoom - summary.size()), 0);
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestCreateEnter(TestCreateState* state) {
    TestCreateState& s = *state;
    std::vector<std::vector<uint8_t>> out;
    auto add = [&](const TestGameMsg& m) { out.push_back(m.Bytes()); };
    add(TestGameMsg(0x58).U(s.scene.playerId).U(s.scene.agent).U(0).U(0).U(0).U(0).S(u"", 32));
    add(TestGameMsg(0x70).U(s.scene.agent));
    add(TestGameMsg(0xb6).U(s.scene.agent).U(s.profession).U(0).U(0));
    add(TestItemMsgInventory(s.scene.inventory, 0));
    add(TestItemMsgBag(s.scene.inventory, 2, 0, s.scene.equipBag, kEquipSlots, 0));
    for (uint32_t slot : kStarterSlots)
        AddPiece(s, slot, false, &out);
    add(TestGameMsg(0x189));
    return out;
}

std::vector<std::vector<uint8_t>> TestCreateAnswer(TestCreateState* state, uint32_t id,
                                                   const std::vector<uint8_t>& msg) {
    TestCreateState& s = *state;
    std::vector<std::vector<uint8_t>> out;
    switch (id) {
        case 0x60: {
            // {chapter, profession}; a profession outside 1..10 is refused
            // by keeping the one the character has.
            ++s.professionRequests;
            const uint32_t profession = msg.size() >= 12 ? ByteGetLe32(msg.data() + 8) : 0;
            if (profession >= 1 && profession <= 10)
                s.profession = profession;
            out.push_back(TestGameMsg(0xb6).U(s.scene.agent).U(s.profession).U(0).U(0).Bytes());
            return out;
        }
        case 0x84: {
            // {equipment slot, dye}: the piece comes back dyed, and the
            // item-changed message (0x15A, the item twice) ends the
            // request: the creation screen waits for it before a new
            // character may be created.
            ++s.dyeRequests;
            const uint32_t slot = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : kEquipSlots;
            const uint32_t dye = msg.size() >= 12 ? ByteGetLe32(msg.data() + 8) : 0;
            if (slot >= kEquipSlots || std::find(std::begin(kStarterSlots), std::end(kStarterSlots), slot) ==
                                           std::end(kStarterSlots)) {
                // Nothing to dye there: the item client hears that nothing
                // changed, and the request is answered all the same.
                out.push_back(TestItemMsgSummary(ItemOf(s, 2), 500, 22, 0, 0, true).Bytes());
                out.push_back(TestGameMsg(0x15a).U(ItemOf(s, 2)).U(ItemOf(s, 2)).Bytes());
                return out;
            }
            s.dyes[slot] = dye;
            AddPiece(s, slot, true, &out);
            out.push_back(TestGameMsg(0x15a).U(ItemOf(s, slot)).U(ItemOf(s, slot)).Bytes());
            return out;
        }
        case 0x8b: {
            ++s.createRequests;
            const std::u16string name = NameOf(msg);
            const uint32_t appearance = msg.size() >= 48 ? ByteGetLe32(msg.data() + 44) : 0;
            if (name.empty() || name == s.scene.takenName ||
                std::find(s.created.begin(), s.created.end(), name) != s.created.end()) {
                out.push_back(TestGameMsg(0x18a).U(TEST_CREATE_NAME_TAKEN).Bytes());
                return out;
            }
            if (s.scene.slotsFull) {
                out.push_back(TestGameMsg(0x18a).U(TEST_CREATE_NO_SLOT).Bytes());
                return out;
            }
            s.created.push_back(name);
            out.push_back(Created(name, appearance, uint32_t(s.created.size())));
            return out;
        }
        default:
            return out;
    }
}
