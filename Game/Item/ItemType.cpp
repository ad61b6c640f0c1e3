// The item-type table: for each of the 46 item types its equipment slot (9
// for none), the text id of its name (TEXTSTRS for none) and the class word
// whose bits 0-8 decide which upgrade components fit it. Rows not listed
// keep the default {9, TEXTSTRS, 0}.
#include "Game/Item/ItemCliInt.h"

namespace ItemClient {

namespace {

struct TypeTable {
    ItemTypeRow rows[ITEM_TYPES];
    TypeTable() {
        for (ItemTypeRow& row : rows)
            row = {ITEM_EQUIP_SLOTS, TEXTSTRS, 0};
        struct Fill {
            uint32_t type;
            ItemTypeRow row;
        };
        // Weapons go to the main hand (slot 0), shields and focus items to
        // the off-hand (slot 1), armour to slots 2 to 6.
        const Fill fills[] = {
            {2, {0, 931, 0x003}},      // axe
            {4, {2, 948, 0x040}},      // chest armour
            {5, {0, 946, 0x003}},      // bow
            {7, {3, 936, 0x040}},      // headgear
            {12, {1, 952, 0x110}},     // focus
            {13, {4, 0, 0x040}},       // gloves
            {15, {0, 944, 0x00B}},     // hammer
            {16, {5, 942, 0x040}},     // leggings
            {19, {6, 923, 0x040}},     // boots
            {22, {0, 0, 0x0A3}},       // wand
            {24, {1, 32220, 0x110}},   // shield
            {26, {0, 38863, 0x0A3}},   // staff
            {27, {0, 36382, 0x033}},   // sword
            {32, {0, 0, 0x023}},       // dagger
            {35, {0, 0, 0x023}},       // scythe
            {36, {0, 0, 0x023}},       // spear
        };
        for (const Fill& f : fills) {
            rows[f.type] = f.row;
            if (!rows[f.type].nameTextId)
                rows[f.type].nameTextId = TEXTSTRS;
        }
        rows[3].nameTextId = 956;  // bag
        rows[8].nameTextId = 940;  // upgrade component
    }
};

const TypeTable s_types;
const ItemTypeRow s_none = {ITEM_EQUIP_SLOTS, TEXTSTRS, 0};

}  // namespace

const ItemTypeRow& ItemTypeGet(uint32_t type) {
    return type < ITEM_TYPES ? s_types.rows[type] : s_none;
}

}  // namespace ItemClient
