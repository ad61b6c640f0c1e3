// Template codes: the bit layouts of skill and equipment templates and their
// Base64 text.
#include "Game/Account/AcctTemplate.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Base/Services/BitStream.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"

#include <cstring>

namespace {

// The place of a character is its 6-bit value. AlphabetValue is the inverse and must be changed
// together with it, or codes no longer read back.
const char s_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint32_t TYPE_SKILL = 14;
constexpr uint32_t TYPE_EQUIP = 15;
constexpr uint32_t TYPE_EQUIP_OLD = 1;  // an equipment body without a version
constexpr uint32_t VERSION = 0;
constexpr unsigned MAX_DYE = 13;
// This value lies inside the range up to MAX_DYE, so ReadEquipBody has to test for it separately.
constexpr uint32_t DYE_INVALID = 1;

// Returns -1 for each character outside the alphabet, the terminator included; TemplateCodeToBits
// uses that as its end mark.
int AlphabetValue(char ch) {
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    return -1;
}

// Tells whether value can be written in the given number of bits: 7 fits in 3, 8 does not. The
// test for 32 comes first because shifting a 32-bit value by 32 is undefined.
bool Fits(uint32_t value, unsigned bits) {
    return bits >= 32 || value < (1u << bits);
}

// The last step of both encoders. The flush must come first, since the writer may still hold bits
// that are not in the bytes yet. The terminator becomes part of the array, so its count is one
// more than the length of the text.
void FinishCode(TArray<uint8_t>* bytes, CBitWriter* writer, TArray<char>* code) {
    BitWriterFlush(writer);
    TemplateBitsToCode(bytes->Ptr(), bytes->Count(), code);
    code->Add('\0');
}

// Reads the skill body that follows the header.
bool ReadSkillBody(CBitReader* reader, AcctTemplateSkill* data) {
    // Two bits choose the width of the professions: 4, 6, 8 or 10 bits for 0 to 3.
    uint32_t p = BitReaderRead(reader, 2);
    unsigned profBits = 2 * p + 4;
    data->profPrimary = BitReaderRead(reader, profBits);
    data->profSecondary = BitReaderRead(reader, profBits);
    // The primary profession must be set, while 0 is allowed for the secondary one and means none.
    if (data->profPrimary < 1 || data->profPrimary >= CHAR_PROFESSIONS || data->profSecondary >= CHAR_PROFESSIONS)
        return false;
    uint32_t count = BitReaderRead(reader, 4);
    // The count is checked before the loop because it bounds the writes into attrib and
    // attribValue. Equality is refused here as in the encoder.
    if (count >= ACCOUNT_TEMPLATE_ATTRIBS)
        return false;
    data->attribCount = count;
    unsigned attribBits = BitReaderRead(reader, 4) + 4;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t attrib = BitReaderRead(reader, attribBits);
        uint32_t level = BitReaderRead(reader, 4);
        // The range check has to precede the table lookup, which uses the attribute as its index.
        if (level > 12 || attrib >= CHAR_ATTRIBS)
            return false;
        const ConstAttribData* info = ConstAttribGetData(attrib);
        if (info->profession == CONST_PROFESSION_ANY ||
            (info->profession != data->profPrimary && info->profession != data->profSecondary))
            return false;
        // A profession's primary attribute is open only to a character who has that profession as
        // the primary one; as a secondary profession it is refused.
        if (info->primary && info->profession != data->profPrimary)
            return false;
        data->attrib[i] = attrib;
        data->attribValue[i] = level;
    }
    unsigned skillBits = BitReaderRead(reader, 4) + 8;
    for (unsigned i = 0; i < ACCOUNT_TEMPLATE_SKILLS; ++i) {
        uint32_t skill = BitReaderRead(reader, skillBits);
        // Zero is an empty slot. It skips the checks but is still stored, so the skills after it
        // keep their positions.
        if (skill) {
            if (skill >= SKILLS)
                return false;
            const ConstSkillData* info = ConstSkillGetData(skill);
            if (info->kind != CONST_SKILL_KIND_TEMPLATE)
                return false;
            // A skill without a profession may be used by all; another must belong to one of the
            // two professions of this template.
            if (info->profession && info->profession != data->profPrimary &&
                info->profession != data->profSecondary)
                return false;
        }
        data->skill[i] = skill;
    }
    // A reader error is looked at once, at the end. A code that is cut short is refused here even
    // if the values read so far were all in range.
    return !reader->m_error;
}

// The widths of the item and upgrade fields come from the code itself, so a code written with
// other widths than today's encoder uses can still be read. The values are then checked against
// the current tables.
bool ReadEquipBody(CBitReader* reader, AcctTemplateEquip* data) {
    unsigned itemBits = BitReaderRead(reader, 4);
    unsigned upgradeBits = BitReaderRead(reader, 4);
    data->itemCount = BitReaderRead(reader, 3);
    for (unsigned i = 0; i < data->itemCount; ++i) {
        AcctTemplateItem& item = data->item[i];
        item.slot = BitReaderRead(reader, 3);
        item.pvpItem = BitReaderRead(reader, itemBits);
        item.upgradeCount = BitReaderRead(reader, 2);
        item.dyeColor = BitReaderRead(reader, 4);
        // The upgrade count can be up to 3 from its two bits, so it is compared with the capacity
        // before the loop below writes into upgrade.
        if (item.pvpItem >= ITEM_PVP_ITEM_COUNT || item.upgradeCount > ACCOUNT_TEMPLATE_UPGRADES ||
            item.dyeColor > MAX_DYE || item.dyeColor == DYE_INVALID)
            return false;
        for (unsigned u = 0; u < item.upgradeCount; ++u) {
            item.upgrade[u] = BitReaderRead(reader, upgradeBits);
            if (item.upgrade[u] >= ITEM_PVP_UNLOCK_COUNT)
                return false;
        }
    }
    return !reader->m_error;
}

enum Body { BODY_SKILL, BODY_EQUIP, BODY_INVALID };

// Which body follows the header, for each decoder: the skill decoder, the
// equipment decoder and the type detection read the 4-bit type alike but
// differ on the types they do not expect.
enum Decoder { DECODE_SKILL, DECODE_EQUIP, DECODE_DETECT };

// Types 14 and 15 are followed by a 4-bit version, which is read here, so the body starts after 8
// bits. With another type there is no version and the body starts after 4. Type 3, for example, is
// taken as a skill body by the skill decoder and as an equipment body by the equipment decoder;
// the detection takes only type 1 as equipment.
Body ReadHeader(CBitReader* reader, Decoder decoder) {
    uint32_t type = BitReaderRead(reader, 4);
    if (type == TYPE_SKILL) {
        if (decoder == DECODE_EQUIP)
            return BODY_INVALID;
        return BitReaderRead(reader, 4) == VERSION ? BODY_SKILL : BODY_INVALID;
    }
    if (type == TYPE_EQUIP) {
        if (decoder == DECODE_SKILL)
            return BODY_INVALID;
        return BitReaderRead(reader, 4) == VERSION ? BODY_EQUIP : BODY_INVALID;
    }
    switch (decoder) {
        case DECODE_SKILL: return BODY_SKILL;
        case DECODE_EQUIP: return BODY_EQUIP;
        default: return type == TYPE_EQUIP_OLD ? BODY_EQUIP : BODY_SKILL;
    }
}

// The 8-bit text of a UTF-16 code, up to its first character that cannot be
// part of one.
void CodeTo8(const char16_t code[], char out[ACCOUNT_TEMPLATE_CODE_MAX_CHARS + 1]) {
    // The loop stops at the maximum length, which leaves the last element of the buffer for the
    // terminator. A longer text is cut off without an error.
    unsigned n = 0;
    while (n < ACCOUNT_TEMPLATE_CODE_MAX_CHARS && code[n] && code[n] < 0x80) {
        out[n] = char(code[n]);
        ++n;
    }
    out[n] = 0;
}

// Copies the terminator along with the text, since FinishCode put it into the array. After a
// failed encode code8 is empty, so the result is an empty array without a terminator.
void CodeTo16(const TArray<char>& code8, TArray<char16_t>* code) {
    code->SetCount(0);
    for (unsigned i = 0; i < code8.Count(); ++i)
        code->Add(char16_t(code8[i]));
}

}  // namespace

// Each character adds 6 bits, and the first one outside the alphabet ends the code: 16 characters
// give 96 bits or 12 bytes. The caller must pass a terminated text or one with at least the
// maximum number of characters.
void TemplateCodeToBits(const char code[], TArray<uint8_t>* bits) {
    bits->SetCount(0);
    CBitWriter writer = BitWriterConstruct();
    BitWriterInit(&writer, bits);
    for (unsigned i = 0; i < ACCOUNT_TEMPLATE_CODE_MAX_CHARS; ++i) {
        int value = AlphabetValue(code[i]);
        if (value < 0)
            break;
        BitWriterWrite(&writer, 6, uint32_t(value));
    }
    // Brings the last, partly filled byte into the array; without it the end of the code could be
    // lost.
    BitWriterFlush(&writer);
}

void TemplateBitsToCode(const uint8_t bits[], unsigned bytes, TArray<char>* code) {
    code->SetCount(0);
    // The bits are counted in 64 bits, so that a large byte count times 8 cannot overflow.
    uint64_t totalBits = uint64_t(bytes) * 8;
    for (uint64_t bit = 0; bit < totalBits; bit += 6) {
        unsigned value = 0;
        // Bits are taken from the lowest upwards, in the bytes as well as in the character. At the
        // end the missing bits stay zero: one byte has 8 bits and gives two characters, the second
        // with only two bits from the data.
        for (unsigned k = 0; k < 6 && bit + k < totalBits; ++k)
            value |= ((bits[(bit + k) / 8] >> ((bit + k) % 8)) & 1u) << k;
        code->Add(s_alphabet[value]);
    }
}

// Checks all values first and writes afterwards, so a refused template leaves code empty and not
// half written. The order of the writes is the format: ReadHeader and ReadSkillBody read the
// fields in the same order.
bool AcctTemplateSkillEncode8(const AcctTemplateSkill& data, TArray<char>* code) {
    code->SetCount(0);
    if (data.profPrimary >= CHAR_PROFESSIONS || data.profSecondary >= CHAR_PROFESSIONS ||
        data.attribCount >= ACCOUNT_TEMPLATE_ATTRIBS) {
        LOG_ONCE(LOG_ERROR, "Template: skill template out of range (professions %u, %u; %u attributes)",
                 data.profPrimary, data.profSecondary, data.attribCount);
        return false;
    }
    // Starting at 1 keeps the values passed to MathHighBitPos above zero when there are no
    // attributes or skills.
    uint32_t maxAttrib = 1, maxSkill = 1;
    for (unsigned i = 0; i < data.attribCount; ++i) {
        if (data.attrib[i] >= CHAR_ATTRIBS || data.attribValue[i] > 12) {
            LOG_ONCE(LOG_ERROR, "Template: attribute %u at level %u cannot be coded", data.attrib[i],
                     data.attribValue[i]);
            return false;
        }
        maxAttrib = data.attrib[i] > maxAttrib ? data.attrib[i] : maxAttrib;
    }
    for (uint32_t skill : data.skill) {
        if (skill >= SKILLS) {
            LOG_ONCE(LOG_ERROR, "Template: skill %u cannot be coded", skill);
            return false;
        }
        maxSkill = skill > maxSkill ? skill : maxSkill;
    }
    TArray<uint8_t> bytes;
    CBitWriter writer = BitWriterConstruct();
    BitWriterInit(&writer, &bytes);
    BitWriterWrite(&writer, 4, TYPE_SKILL);
    BitWriterWrite(&writer, 4, VERSION);
    uint32_t maxProf = data.profPrimary > data.profSecondary ? data.profPrimary : data.profSecondary;
    unsigned high = MathHighBitPos(maxProf ? maxProf : 1);
    // Picks the smallest selector whose width 2 * p + 4 holds the larger profession. With the
    // highest bit at 3 or below p is 0 and 4 bits are enough. With bit 4 or 5 it is 1, for 6 bits.
    unsigned p = high < 4 ? 0 : (high - 2) / 2;
    BitWriterWrite(&writer, 2, p);
    BitWriterWrite(&writer, 2 * p + 4, data.profPrimary);
    BitWriterWrite(&writer, 2 * p + 4, data.profSecondary);
    BitWriterWrite(&writer, 4, data.attribCount);
    high = MathHighBitPos(maxAttrib);
    // The stored number is the width less 4. A largest attribute of 20 has its highest bit at 4,
    // so a is 1 and each attribute takes 5 bits.
    unsigned a = high >= 4 ? high - 3 : 0;
    BitWriterWrite(&writer, 4, a);
    for (unsigned i = 0; i < data.attribCount; ++i) {
        BitWriterWrite(&writer, a + 4, data.attrib[i]);
        BitWriterWrite(&writer, 4, data.attribValue[i]);
    }
    high = MathHighBitPos(maxSkill);
    // The same with 8 as the least width: a largest skill of 300 has its highest bit at 8, so s is
    // 1 and each skill takes 9 bits. One large skill number widens the field of every slot.
    unsigned s = high >= 8 ? high - 7 : 0;
    BitWriterWrite(&writer, 4, s);
    for (uint32_t skill : data.skill)
        BitWriterWrite(&writer, s + 8, skill);
    FinishCode(&bytes, &writer, code);
    return true;
}

bool AcctTemplateEquipEncode8(const AcctTemplateEquip& data, TArray<char>* code) {
    code->SetCount(0);
    // The widths hold every competitive item index and unlock id.
    const unsigned itemBits = MathHighBitPos(ITEM_PVP_ITEM_COUNT + 1) + 1;
    const unsigned upgradeBits = MathHighBitPos(ITEM_PVP_UNLOCK_COUNT + 1) + 1;
    // The item count is tested first because it bounds the loop. The valid in both loop conditions
    // ends the search at the first bad value, and it keeps a refused upgrade count from being used
    // as a bound.
    bool valid = Fits(data.itemCount, 3);
    for (unsigned i = 0; valid && i < data.itemCount; ++i) {
        const AcctTemplateItem& item = data.item[i];
        valid = Fits(item.slot, 3) && Fits(item.pvpItem, itemBits) && item.upgradeCount <= ACCOUNT_TEMPLATE_UPGRADES &&
                Fits(item.dyeColor, 4);
        for (unsigned u = 0; valid && u < item.upgradeCount; ++u)
            valid = Fits(item.upgrade[u], upgradeBits);
    }
    if (!valid) {
        LOG_ONCE(LOG_ERROR, "Template: equipment template out of range (%u items)", data.itemCount);
        return false;
    }
    TArray<uint8_t> bytes;
    CBitWriter writer = BitWriterConstruct();
    BitWriterInit(&writer, &bytes);
    BitWriterWrite(&writer, 4, TYPE_EQUIP);
    BitWriterWrite(&writer, 4, VERSION);
    // Both widths go into the code ahead of the items, because ReadEquipBody needs them before it
    // can read the first item.
    BitWriterWrite(&writer, 4, itemBits);
    BitWriterWrite(&writer, 4, upgradeBits);
    BitWriterWrite(&writer, 3, data.itemCount);
    for (unsigned i = 0; i < data.itemCount; ++i) {
        const AcctTemplateItem& item = data.item[i];
        BitWriterWrite(&writer, 3, item.slot);
        BitWriterWrite(&writer, itemBits, item.pvpItem);
        BitWriterWrite(&writer, 2, item.upgradeCount);
        BitWriterWrite(&writer, 4, item.dyeColor);
        for (unsigned u = 0; u < item.upgradeCount; ++u)
            BitWriterWrite(&writer, upgradeBits, item.upgrade[u]);
    }
    FinishCode(&bytes, &writer, code);
    return true;
}

bool AcctTemplateSkillDecode8(const char code[], AcctTemplateSkill* data) {
    memset(data, 0, sizeof(*data));
    TArray<uint8_t> bytes;
    TemplateCodeToBits(code, &bytes);
    CBitReader reader = BitReaderConstruct();
    BitReaderInitArray(&reader, bytes);
    if (ReadHeader(&reader, DECODE_SKILL) == BODY_SKILL && ReadSkillBody(&reader, data))
        return true;
    // The body reader fills data as it goes and may stop halfway. Clearing it again gives the
    // caller either a complete template or zeros.
    memset(data, 0, sizeof(*data));
    return false;
}

bool AcctTemplateEquipDecode8(const char code[], AcctTemplateEquip* data) {
    memset(data, 0, sizeof(*data));
    TArray<uint8_t> bytes;
    TemplateCodeToBits(code, &bytes);
    CBitReader reader = BitReaderConstruct();
    BitReaderInitArray(&reader, bytes);
    // Both parts must succeed in this order: the header moves the reader to the start of the body.
    // On failure the data is cleared as in the skill decoder.
    if (ReadHeader(&reader, DECODE_EQUIP) == BODY_EQUIP && ReadEquipBody(&reader, data))
        return true;
    memset(data, 0, sizeof(*data));
    return false;
}

// Reads the whole body into a scratch structure and does not trust the header alone. A code with a
// good type but a bad body is therefore reported as invalid.
unsigned AcctTemplateCodeGetType8(const char code[]) {
    TArray<uint8_t> bytes;
    TemplateCodeToBits(code, &bytes);
    CBitReader reader = BitReaderConstruct();
    BitReaderInitArray(&reader, bytes);
    switch (ReadHeader(&reader, DECODE_DETECT)) {
        case BODY_SKILL: {
            AcctTemplateSkill scratch = {};
            return ReadSkillBody(&reader, &scratch) ? ACCOUNT_TEMPLATE_TYPE_SKILL : ACCOUNT_TEMPLATE_TYPE_INVALID;
        }
        case BODY_EQUIP: {
            AcctTemplateEquip scratch = {};
            return ReadEquipBody(&reader, &scratch) ? ACCOUNT_TEMPLATE_TYPE_EQUIP : ACCOUNT_TEMPLATE_TYPE_INVALID;
        }
        default:
            return ACCOUNT_TEMPLATE_TYPE_INVALID;
    }
}

bool AccountCliTemplateSkillEncode(const AcctTemplateSkill& data, TArray<char16_t>* code) {
    TArray<char> code8;
    bool ok = AcctTemplateSkillEncode8(data, &code8);
    // The copy is made even when the encoding failed, so the caller's old text does not survive;
    // ok tells the two cases apart.
    CodeTo16(code8, code);
    return ok;
}

bool AccountCliTemplateEquipEncode(const AcctTemplateEquip& data, TArray<char16_t>* code) {
    TArray<char> code8;
    bool ok = AcctTemplateEquipEncode8(data, &code8);
    CodeTo16(code8, code);
    return ok;
}

bool AccountCliTemplateSkillDecode(const char16_t code[], AcctTemplateSkill* data, unsigned* error) {
    char code8[ACCOUNT_TEMPLATE_CODE_MAX_CHARS + 1];
    CodeTo8(code, code8);
    bool ok = AcctTemplateSkillDecode8(code8, data);
    *error = ok ? ACCOUNT_TEMPLATE_ERROR_NONE : ACCOUNT_TEMPLATE_ERROR_INVALID_CODE;
    return ok;
}

bool AccountCliTemplateEquipDecode(const char16_t code[], AcctTemplateEquip* data, unsigned* error) {
    char code8[ACCOUNT_TEMPLATE_CODE_MAX_CHARS + 1];
    CodeTo8(code, code8);
    bool ok = AcctTemplateEquipDecode8(code8, data);
    *error = ok ? ACCOUNT_TEMPLATE_ERROR_NONE : ACCOUNT_TEMPLATE_ERROR_INVALID_CODE;
    return ok;
}

unsigned AccountCliTemplateCodeGetType(const char16_t code[]) {
    char code8[ACCOUNT_TEMPLATE_CODE_MAX_CHARS + 1];
    CodeTo8(code, code8);
    return AcctTemplateCodeGetType8(code8);
}

bool AccountCliTemplateSkillUsesSecondary(const AcctTemplateSkill& data) {
    if (data.profSecondary == 0)
        return false;
    // The count comes from the caller's data, so it is limited to the array before it is used as
    // an index.
    unsigned count = data.attribCount < ACCOUNT_TEMPLATE_ATTRIBS ? data.attribCount : ACCOUNT_TEMPLATE_ATTRIBS;
    // Counts down with the test before the decrement: the body sees count - 1 down to 0, and a
    // count of 0 skips it without the unsigned index wrapping.
    for (unsigned i = count; i-- > 0;)
        if (data.attrib[i] < CHAR_ATTRIBS && ConstAttribGetProfession(data.attrib[i]) == data.profSecondary)
            return true;
    for (unsigned i = ACCOUNT_TEMPLATE_SKILLS; i-- > 0;)
        if (data.skill[i] < SKILLS && ConstSkillGetData(data.skill[i])->profession == data.profSecondary)
            return true;
    return false;
}

// Clears the secondary profession when no attribute and no skill needs it. A listed attribute of
// that profession is enough to keep it, even at level 0, because the level is not looked at.
void AccountCliTemplateSkillFixSecondary(AcctTemplateSkill* data) {
    if (!AccountCliTemplateSkillUsesSecondary(*data))
        data->profSecondary = 0;
}
