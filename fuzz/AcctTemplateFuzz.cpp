// Template codes from outside (template files, pasted text, chat): every
// decoder and the type detection over arbitrary text, and a decoded
// template must encode back to a code that decodes to the same record.
#include "Game/Account/AcctTemplate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* code = text.c_str();
    AcctTemplateSkill skill;
    if (AcctTemplateSkillDecode8(code, &skill)) {
        TArray<char> again;
        AcctTemplateSkill back;
        if (!AcctTemplateSkillEncode8(skill, &again) || !AcctTemplateSkillDecode8(again.Ptr(), &back) ||
            memcmp(&back, &skill, sizeof(skill)))
            abort();
    }
    AcctTemplateEquip equip;
    if (AcctTemplateEquipDecode8(code, &equip)) {
        TArray<char> again;
        AcctTemplateEquip back;
        if (!AcctTemplateEquipEncode8(equip, &again) || !AcctTemplateEquipDecode8(again.Ptr(), &back) ||
            memcmp(&back, &equip, sizeof(equip)))
            abort();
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
