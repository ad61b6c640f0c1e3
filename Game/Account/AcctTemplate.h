// Skill and equipment template codes: a saved skill build or equipment set
// as short Base64 text of a least-significant-bit-first bit stream. The same
// code is a template file's content, what the template windows copy and
// paste, and what chat shows. Pure functions, callable on any thread.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr unsigned ACCOUNT_TEMPLATE_TYPES = 2;
constexpr unsigned ACCOUNT_TEMPLATE_TYPE_SKILL = 0;
constexpr unsigned ACCOUNT_TEMPLATE_TYPE_EQUIP = 1;
constexpr unsigned ACCOUNT_TEMPLATE_TYPE_INVALID = 2;  // of AccountCliTemplateCodeGetType

constexpr unsigned ACCOUNT_TEMPLATE_ATTRIBS = 12;
constexpr unsigned ACCOUNT_TEMPLATE_SKILLS = 8;
constexpr unsigned ACCOUNT_TEMPLATE_ITEMS = 7;
constexpr unsigned ACCOUNT_TEMPLATE_UPGRADES = 3;
// No valid code is longer; text beyond it is never read.
constexpr unsigned ACCOUNT_TEMPLATE_CODE_MAX_CHARS = 256;

enum : unsigned {
    ACCOUNT_TEMPLATE_ERROR_INVALID_CODE = 0,
    ACCOUNT_TEMPLATE_ERROR_INVALID_NAME = 1,
    ACCOUNT_TEMPLATE_ERROR_FILE = 2,
    ACCOUNT_TEMPLATE_ERROR_NONE = 3,
};

struct AcctTemplateSkill {
    uint32_t profPrimary;    // 1..10
    uint32_t profSecondary;  // 0..10
    uint32_t attribCount;    // 0..11
    uint32_t attrib[ACCOUNT_TEMPLATE_ATTRIBS];
    uint32_t attribValue[ACCOUNT_TEMPLATE_ATTRIBS];  // 0..12
    uint32_t skill[ACCOUNT_TEMPLATE_SKILLS];         // 0 for an empty slot
};
static_assert(sizeof(AcctTemplateSkill) == 140);

struct AcctTemplateItem {
    uint32_t slot;
    uint32_t pvpItem;  // below 340
    uint32_t upgradeCount;
    uint32_t upgrade[ACCOUNT_TEMPLATE_UPGRADES];  // unlock ids below 390
    uint32_t dyeColor;
};
struct AcctTemplateEquip {
    uint32_t itemCount;  // 0..7
    AcctTemplateItem item[ACCOUNT_TEMPLATE_ITEMS];
};
static_assert(sizeof(AcctTemplateEquip) == 200);

// Base64 text (8-bit, up to its first character outside the alphabet) into
// bytes, and bytes into text (no padding, no terminator added).
void TemplateCodeToBits(const char code[], TArray<uint8_t>* bits);
void TemplateBitsToCode(const uint8_t bits[], unsigned bytes, TArray<char>* code);

// The code of a template, terminated. False (code empty) for data that does
// not fit the format: a value wider than its field or out of its range.
bool AcctTemplateSkillEncode8(const AcctTemplateSkill& data, TArray<char>* code);
bool AcctTemplateEquipEncode8(const AcctTemplateEquip& data, TArray<char>* code);
// Decoding never trusts the code: false (and a zeroed record) for anything
// invalid or cut short.
bool AcctTemplateSkillDecode8(const char code[], AcctTemplateSkill* data);
bool AcctTemplateEquipDecode8(const char code[], AcctTemplateEquip* data);

// The UTF-16 forms the windows use.
bool AccountCliTemplateSkillEncode(const AcctTemplateSkill& data, TArray<char16_t>* code);
bool AccountCliTemplateEquipEncode(const AcctTemplateEquip& data, TArray<char16_t>* code);
bool AccountCliTemplateSkillDecode(const char16_t code[], AcctTemplateSkill* data, unsigned* error);
bool AccountCliTemplateEquipDecode(const char16_t code[], AcctTemplateEquip* data, unsigned* error);
// ACCOUNT_TEMPLATE_TYPE_SKILL, _EQUIP or _INVALID.
unsigned AccountCliTemplateCodeGetType(const char16_t code[]);
unsigned AcctTemplateCodeGetType8(const char code[]);

bool AccountCliTemplateSkillUsesSecondary(const AcctTemplateSkill& data);
void AccountCliTemplateSkillFixSecondary(AcctTemplateSkill* data);
