// The test realm's answer to the competitive item window (see
// TestGameMerchant.h): a competitive item request (0x86) makes the item of
// a base item of the kit's table and equips it, or puts it into the
// backpack, as a real server does once it has checked the request.
#include "Tools/TestRealm/TestGameMerchant.h"

#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

// {id, inventory, base item, upgrade count, four u16 upgrades in two words,
// dye, slot, equip (0: equip in the slot; 255: do not)}.
constexpr size_t PVP_REQUEST_BYTES = 4 * 9;
constexpr uint32_t PVP_UPGRADES_MAX = 3;
constexpr uint32_t PVP_EQUIP = 0;
// Both bits mark an item made by the competitive item window's request.
constexpr uint32_t FLAGS_MADE = 0x10000010;
constexpr uint32_t NOT_IN_BACKPACK = ~0u;

}  // namespace

std::vector<std::vector<uint8_t>> TestMerchant::MakePvpItem(const std::vector<uint8_t>& msg) {
    const TestMerchantFacts& f = m_facts;
    if (msg.size() < PVP_REQUEST_BYTES) {
        LogWrite(LOG_ERROR, "TestGame: competitive item request of %zu bytes; dropped", msg.size());
        return {};
    }
    auto word = [&](size_t at) { return ByteGetLe32(msg.data() + at); };
    const uint32_t inventory = word(4), base = word(8), count = word(12);
    const uint32_t dye = word(24), slot = word(28), equip = word(32);
    const ConstItemPvpItem* record = base < ITEM_PVP_ITEM_COUNT ? ConstItemPvpGetItem(base) : nullptr;
    if (inventory != f.inventory || !record || !record->fileId || count > PVP_UPGRADES_MAX ||
        slot > ITEM_EQUIP_SLOTS || (equip == PVP_EQUIP && slot >= ITEM_EQUIP_SLOTS)) {
        LogWrite(LOG_ERROR,
                 "TestGame: competitive item request of inventory %u, base item %u, %u upgrades, slot %u refused",
                 inventory, base, count, slot);
        return {};
    }
    Held held{};
    held.value = 0;
    held.quantity = 1;
    held.flags = FLAGS_MADE;
    held.type = record->itemType;
    held.nameText = record->nameTextId;
    held.pvpBase = base;
    held.dye = dye;
    for (uint32_t i = 0; i < count; ++i)
        held.upgrades.push_back(ByteGetLe16(msg.data() + 16 + 2 * i));
    std::vector<std::vector<uint8_t>> out;
    const uint32_t item = m_nextItem;
    if (equip == PVP_EQUIP) {
        // What the slot held before gives way: the competitive item it
        // replaces is gone.
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (it->second.slot == NOT_IN_BACKPACK && it->second.equipSlot == slot) {
                out.push_back(TestGameMsg(0x14c).U(f.inventory).U(it->first).Bytes());
                it = m_held.erase(it);
            } else {
                ++it;
            }
        }
        held.slot = NOT_IN_BACKPACK;
        held.equipSlot = slot;
        ++m_nextItem;
        m_held[item] = held;
        out.push_back(Record(item));
        out.push_back(TestItemMsgPut(f.inventory, item, f.equipBag, slot).Bytes());
    } else if (!Give(held, &out)) {
        LogWrite(LOG_ERROR, "TestGame: competitive item of base item %u: the backpack is full", base);
        return {};
    }
    LogWrite(LOG_DEBUG, "TestGame: competitive item %u made of base item %u with %u upgrades, dye %u, %s %u", item,
             base, count, dye, equip == PVP_EQUIP ? "equipped in slot" : "in backpack slot",
             equip == PVP_EQUIP ? slot : m_held.at(item).slot);
    const auto equipRecord = EquipRecord(f.inventory);
    out.insert(out.end(), equipRecord.begin(), equipRecord.end());
    return out;
}
