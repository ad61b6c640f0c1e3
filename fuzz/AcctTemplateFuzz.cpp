// Template codes from outside (template files, pasted text, chat): every
// decoder and the type detection over arbitrary text, and a decoded
// template must encode back to a code that decodes to the same record.
// Each decoded record also goes through the windows' checks and apply
// steps against a fake world, for the player and for a hero.
#include "Game/Account/AcctTemplate.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The first bytes choose the world: map, flags, professions, masks.
void Shape(TemplatesFakeWorld& world, const uint8_t* data, size_t size) {
    auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
    world.observer = byte(0) & 1;
    world.mapKind = (byte(0) >> 1) & 3;
    world.flag11 = byte(0) & 8;
    world.primary = {{1, byte(1) % 12u}, {7, byte(2) % 12u}};
    world.secondary = {{1, uint32_t(byte(3)) << 3}, {7, 0}};
    world.allowedMask = byte(4);
    world.allowedMaskB = byte(5);
    world.inventory = {{1, 40}, {7, 41}};
    for (uint32_t slot = 0; slot < 9; ++slot)
        if (byte(6) & (1u << (slot % 8))) {
            world.equipped[{40, slot}] = 500 + slot;
            world.itemFlags[500 + slot] = (byte(7) >> (slot % 8)) & 1 ? TEMPLATES_ITEM_REPLACEABLE : 0;
            world.itemPvpIndex[500 + slot] = slot;
        }
}

template <typename Data>
void Apply(const Data& record, bool (*check)(uint32_t, const Data&, uint32_t*),
           bool (*apply)(uint32_t, const Data&), TemplatesFakeWorld& world) {
    for (uint32_t agent : {1u, 7u}) {
        uint32_t flags = 0;
        const bool fits = check(agent, record, &flags);
        if (fits && flags)
            abort();
        world.log.clear();
        // Applying sends something exactly when the check passes (skills
        // always send at least the attributes and the bar).
        if (apply(agent, record) != fits)
            abort();
        if (!fits && !world.log.empty())
            abort();
    }
}

bool EquipCheck(uint32_t agent, const AcctTemplateEquip& data, uint32_t* flags) {
    uint32_t required = 0;
    return TemplatesEquipmentCanApply(agent, data, flags, &required);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TemplatesFakeWorld world;
    Shape(world, data, size);
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* code = text.c_str();
    AcctTemplateSkill skill;
    if (AcctTemplateSkillDecode8(code, &skill)) {
        TArray<char> again;
        AcctTemplateSkill back;
        if (!AcctTemplateSkillEncode8(skill, &again) || !AcctTemplateSkillDecode8(again.Ptr(), &back) ||
            memcmp(&back, &skill, sizeof(skill)))
            abort();
        Apply<AcctTemplateSkill>(skill, TemplatesSkillsCanApply, TemplatesSkillsApply, world);
    }
    AcctTemplateEquip equip;
    if (AcctTemplateEquipDecode8(code, &equip)) {
        TArray<char> again;
        AcctTemplateEquip back;
        if (!AcctTemplateEquipEncode8(equip, &again) || !AcctTemplateEquipDecode8(again.Ptr(), &back) ||
            memcmp(&back, &equip, sizeof(equip)))
            abort();
        Apply<AcctTemplateEquip>(equip, EquipCheck, TemplatesEquipmentApply, world);
    }
    unsigned type = AcctTemplateCodeGetType8(code);
    if (type > ACCOUNT_TEMPLATE_TYPE_INVALID)
        abort();
    // The UTF-16 path, with the bytes as units.
    std::u16string wide(text.begin(), text.end());
    unsigned error;
    AccountCliTemplateSkillDecode(wide.c_str(), &skill, &error);
    AccountCliTemplateEquipDecode(wide.c_str(), &equip, &error);
    AccountCliTemplateCodeGetType(wide.c_str());
    return 0;
}
