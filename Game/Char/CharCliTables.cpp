// Helpers of the character client over the constant tables.
#include <cstring>

#include "Game/Char/CharCli.h"
#include "Game/Const/ConstSkill.h"

uint32_t CharCliFindSkill(uint32_t key, uint32_t secondKey, uint32_t* cursor) {
    for (uint32_t skill = *cursor + 1; skill < SKILLS; ++skill) {
        const ConstSkillData* data = ConstSkillGetData(skill);
        // Profession, attribute, title row and a zero byte, read as one word.
        uint32_t second;
        memcpy(&second, &data->profession, 4);
        if (data->kind == 1 && data->campaign == key && second == secondKey) {
            *cursor = skill;
            return 1;
        }
    }
    *cursor = SKILLS;
    return 0;
}
