// Template codes: the documented example, the header forms, the width codes,
// round trips and the refusal of invalid or short codes.
#include "Game/Account/AcctTemplate.h"

#include "Base/Rtl/Rand.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the template code functions from both ends: exact characters and bit positions for known
// records, and seeded random records that must survive encoding and decoding unchanged. The
// helpers turn a record into text and text back into bytes, so a test can read a field at its bit
// offset or rebuild a stream with another header and feed it to the decoders. Other tests change
// one field at a time and expect a refusal, which makes the order of assignments inside them
// matter. The last test covers when a secondary profession counts as used.
std::string Encode(const AcctTemplateSkill& data) {
    TArray<char> code;
    EXPECT_TRUE(AcctTemplateSkillEncode8(data, &code));
    // EXPECT_TRUE lets the test go on after a failure, and a refused record leaves the array
    // empty, so an empty string is returned then instead of reading a terminator that is not
    // there.
    return code.Count() ? std::string(code.Ptr()) : std::string();
}

std::string Encode(const AcctTemplateEquip& data) {
    TArray<char> code;
    EXPECT_TRUE(AcctTemplateEquipEncode8(data, &code));
    return code.Count() ? std::string(code.Ptr()) : std::string();
}

// Skills of a profession (or none) that may stand in a template.
std::vector<uint32_t> TemplateSkills(uint32_t profession, unsigned count) {
    // Lowest ids come first, so the choice is the same on each run. The result can be shorter than
    // count, and callers that take element 0 rely on at least one match. Id 0 is passed over
    // because it marks an empty slot.
    std::vector<uint32_t> found;
    for (uint32_t id = 1; id < SKILLS && found.size() < count; ++id) {
        const ConstSkillData* s = ConstSkillGetData(id);
        if (s->kind == CONST_SKILL_KIND_TEMPLATE && s->profession == profession)
            found.push_back(id);
    }
    return found;
}

std::vector<uint8_t> Bits(const std::string& code) {
    TArray<uint8_t> bits;
    TemplateCodeToBits(code.c_str(), &bits);
    return std::vector<uint8_t>(bits.Ptr(), bits.Ptr() + bits.Count());
}

TEST(AcctTemplateCode, DocumentedExample) {
    AcctTemplateSkill data = {};
    data.profPrimary = 1;
    // 'O' is 14: type 14 in bits 0..3 and the low version bits, both 0. 'Q' is 16, which sets bit
    // 10, the lowest bit of the primary profession after the 8-bit header and the 2-bit p.
    EXPECT_EQ(Encode(data), "OQAAAAAAAAAAAAAA");
    std::vector<uint8_t> bits = Bits("OQAAAAAAAAAAAAAA");
    std::vector<uint8_t> expected(12, 0);
    // Byte 0 holds the type, 14, with version 0 above it. The primary profession starts at bit 10,
    // so the value 1 shows up in byte 1 as 1 << 2 = 4.
    expected[0] = 14;
    expected[1] = 4;
    EXPECT_EQ(bits, expected);
    AcctTemplateSkill back;
    ASSERT_TRUE(AcctTemplateSkillDecode8("OQAAAAAAAAAAAAAA", &back));
    EXPECT_EQ(memcmp(&back, &data, sizeof(data)), 0);
    EXPECT_EQ(AcctTemplateCodeGetType8("OQAAAAAAAAAAAAAA"), ACCOUNT_TEMPLATE_TYPE_SKILL);
}

TEST(AcctTemplateCode, Base64BitOrder) {
    // Each character carries six bits, least significant first.
    TArray<char> code;
    const uint8_t bytes[3] = {0x01, 0x80, 0xFF};
    TemplateBitsToCode(bytes, 3, &code);
    code.Add('\0');
    // The set bits are 0, 15 and 16..23. Cut into sixes they give 1 (B), 0 (A), 8 + 16 + 32 = 56
    // (4) and 63 (/).
    EXPECT_STREQ(code.Ptr(), "BA4/");
    EXPECT_EQ(Bits("BA4/"), (std::vector<uint8_t>{0x01, 0x80, 0xFF}));
    // ceil(8B / 6) characters; the last group padded with zero bits.
    TemplateBitsToCode(bytes, 1, &code);
    // The array still holds the five characters from above, so a count of 2 also shows that the
    // call replaces the contents instead of appending.
    EXPECT_EQ(code.Count(), 2u);
    TemplateBitsToCode(bytes, 2, &code);
    EXPECT_EQ(code.Count(), 3u);
    // Text after the first character outside the alphabet is ignored.
    EXPECT_EQ(Bits("BA4/=AAAA"), Bits("BA4/"));
    // x, y and z belong to the alphabet, but the space before them already ends the text.
    EXPECT_EQ(Bits("BA4/ xyz"), Bits("BA4/"));
    EXPECT_TRUE(Bits("").empty());
}

TEST(AcctTemplateCode, HeadersBeginWithOAndP) {
    AcctTemplateSkill skill = {};
    skill.profPrimary = 10;
    skill.profSecondary = 9;
    // The first character covers only the type and the low two version bits, so no choice of
    // professions can change it.
    EXPECT_EQ(Encode(skill)[0], 'O');
    AcctTemplateEquip equip = {};
    EXPECT_EQ(Encode(equip)[0], 'P');
    EXPECT_EQ(AcctTemplateCodeGetType8(Encode(equip).c_str()), ACCOUNT_TEMPLATE_TYPE_EQUIP);
}

TEST(AcctTemplateCode, WidthCodes) {
    // Skill 3433 takes 12-bit ids (s = 4); attribute 50 takes 6-bit ids (a = 2).
    AcctTemplateSkill data = {};
    data.profPrimary = 1;
    // The highest id needs 12 bits, as it lies between 2048 and 4095. One such skill in the last
    // slot is enough to set the width for the whole record.
    data.skill[7] = SKILLS - 1;
    std::vector<uint8_t> bits = Bits(Encode(data));
    // After header (8), p (2), professions (8), count (4), a (4): s at bit 26.
    auto read = [&](unsigned first, unsigned count) {
        unsigned v = 0;
        for (unsigned k = 0; k < count; ++k)
            v |= ((bits[(first + k) / 8] >> ((first + k) % 8)) & 1u) << k;
        return v;
    };
    EXPECT_EQ(read(26, 4), 4u);
    AcctTemplateSkill attrib = {};
    attrib.profPrimary = 1;
    attrib.attribCount = 1;
    // This code is only encoded and inspected, never decoded, so the attribute does not have to
    // belong to the profession.
    attrib.attrib[0] = 50;
    attrib.attribValue[0] = 12;
    bits = Bits(Encode(attrib));
    // 8 + 2 + 8 + 4 puts a at bit 22. The id follows at 26 and takes 6 bits, which puts its value
    // at 32.
    EXPECT_EQ(read(22, 4), 2u);
    EXPECT_EQ(read(26, 6), 50u);
    EXPECT_EQ(read(32, 4), 12u);
}

TEST(AcctTemplateCode, SkillRoundTrips) {
    RandPm rng;
    // A fixed seed repeats the same 300 records on every run, so a failure can be reproduced.
    RandPmSeed(&rng, 29);
    for (int n = 0; n < 300; ++n) {
        AcctTemplateSkill data = {};
        data.profPrimary = 1 + RandPmNext(&rng) % 10;
        data.profSecondary = RandPmNext(&rng) % 11;
        if (data.profSecondary == data.profPrimary)
            data.profSecondary = 0;
        // Attributes of the two professions, the primary-only one only for the primary.
        for (uint32_t p : {data.profPrimary, data.profSecondary}) {
            if (!p)
                continue;
            unsigned cursor = 0;
            for (uint32_t a; (a = ConstAttribEnumProfession(p, &cursor)) != ATTRIB_NONE;) {
                if (ConstAttribIsPrimary(a) && p != data.profPrimary)
                    continue;
                // Stops at 11, the highest count the format takes, although the arrays have 12
                // entries.
                if (data.attribCount < 11 && RandPmNext(&rng) % 2) {
                    data.attrib[data.attribCount] = a;
                    data.attribValue[data.attribCount++] = RandPmNext(&rng) % 13;
                }
            }
        }
        std::vector<uint32_t> pool = TemplateSkills(data.profPrimary, 40);
        // Profession 0 gives the skills that belong to no profession, which are valid for any
        // pair. Skills of the secondary are not drawn here.
        std::vector<uint32_t> common = TemplateSkills(0, 40);
        pool.insert(pool.end(), common.begin(), common.end());
        // About a quarter of the slots stay empty, gaps in the middle included, and the same skill
        // may be drawn twice; the decoder has to accept both.
        for (uint32_t& skill : data.skill)
            skill = RandPmNext(&rng) % 4 ? pool[RandPmNext(&rng) % pool.size()] : 0;
        std::string code = Encode(data);
        AcctTemplateSkill back;
        ASSERT_TRUE(AcctTemplateSkillDecode8(code.c_str(), &back)) << code;
        // Comparing all 140 bytes works because the record is 35 packed 32-bit fields. It also
        // requires the decoder to zero the entries past attribCount, since back starts
        // uninitialised.
        ASSERT_EQ(memcmp(&back, &data, sizeof(data)), 0) << code;
        // The UTF-16 forms agree.
        TArray<char16_t> wide;
        ASSERT_TRUE(AccountCliTemplateSkillEncode(data, &wide));
        // 9 is none of the error codes, so finding NONE afterwards proves that the decoder wrote
        // it.
        unsigned error = 9;
        ASSERT_TRUE(AccountCliTemplateSkillDecode(wide.Ptr(), &back, &error));
        EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_NONE));
        EXPECT_EQ(AccountCliTemplateCodeGetType(wide.Ptr()), ACCOUNT_TEMPLATE_TYPE_SKILL);
    }
}

TEST(AcctTemplateCode, EquipRoundTripsAndDyes) {
    RandPm rng;
    RandPmSeed(&rng, 7);
    for (int n = 0; n < 200; ++n) {
        AcctTemplateEquip data = {};
        data.itemCount = RandPmNext(&rng) % 8;
        for (unsigned i = 0; i < data.itemCount; ++i) {
            AcctTemplateItem& item = data.item[i];
            item.slot = RandPmNext(&rng) % 8;
            item.pvpItem = RandPmNext(&rng) % ITEM_PVP_ITEM_COUNT;
            item.upgradeCount = RandPmNext(&rng) % 4;
            for (unsigned u = 0; u < item.upgradeCount; ++u)
                item.upgrade[u] = RandPmNext(&rng) % ITEM_PVP_UNLOCK_COUNT;
            item.dyeColor = RandPmNext(&rng) % 13;
            // Dye 1 is refused by the decoder, so it is replaced by 0. The draw ends at 12; 13 is
            // covered by the loop below.
            if (item.dyeColor == 1)
                item.dyeColor = 0;
        }
        std::string code = Encode(data);
        ASSERT_EQ(code[0], 'P');
        AcctTemplateEquip back;
        ASSERT_TRUE(AcctTemplateEquipDecode8(code.c_str(), &back)) << code;
        ASSERT_EQ(memcmp(&back, &data, sizeof(data)), 0) << code;
    }
    AcctTemplateEquip one = {};
    one.itemCount = 1;
    for (uint32_t dye = 0; dye < 16; ++dye) {
        one.item[0].dyeColor = dye;
        AcctTemplateEquip back;
        // All sixteen values must encode, as Encode expects success. The decoder then takes 0 and
        // 2..13 and refuses 1, 14 and 15.
        EXPECT_EQ(AcctTemplateEquipDecode8(Encode(one).c_str(), &back), dye != 1 && dye <= 13) << dye;
    }
}

TEST(AcctTemplateCode, HeaderForms) {
    // A code whose type is 0: a skill body without a version for the skill
    // decoder and the type detection, an equipment body for the equipment one.
    AcctTemplateSkill skill = {};
    skill.profPrimary = 1;
    std::vector<uint8_t> bytes = Bits(Encode(skill));
    // Drop the version: shift the stream down by 4 bits and clear the type.
    std::vector<uint8_t> bare(bytes.size(), 0);
    // Starts at bit 8, the first bit after the header, and moves each set bit down by four. The
    // primary profession's bit 10 lands on bit 6, and bits 0..3 stay clear, which is type 0.
    for (size_t bit = 8; bit < bytes.size() * 8; ++bit)
        if ((bytes[bit / 8] >> (bit % 8)) & 1)
            bare[(bit - 4) / 8] |= uint8_t(1u << ((bit - 4) % 8));
    TArray<char> code;
    TemplateBitsToCode(bare.data(), unsigned(bare.size()), &code);
    code.Add('\0');
    AcctTemplateSkill back;
    EXPECT_TRUE(AcctTemplateSkillDecode8(code.Ptr(), &back));
    EXPECT_EQ(back.profPrimary, 1u);
    EXPECT_EQ(AcctTemplateCodeGetType8(code.Ptr()), ACCOUNT_TEMPLATE_TYPE_SKILL);
    AcctTemplateEquip equip;
    // Type 15 is never a skill, 14 never equipment; a version other than 0 is invalid.
    AcctTemplateEquip emptyEquip = {};
    std::string equipCode = Encode(emptyEquip);
    EXPECT_FALSE(AcctTemplateSkillDecode8(equipCode.c_str(), &back));
    EXPECT_FALSE(AcctTemplateEquipDecode8(Encode(skill).c_str(), &equip));
    std::vector<uint8_t> versioned = Bits(Encode(skill));
    // The version sits in the high half of byte 0, so 0x0E becomes 0x1E and the text starts with
    // 'e' (30) instead of 'O'.
    versioned[0] |= 0x10;  // version 1
    TemplateBitsToCode(versioned.data(), unsigned(versioned.size()), &code);
    code.Add('\0');
    EXPECT_FALSE(AcctTemplateSkillDecode8(code.Ptr(), &back));
    EXPECT_EQ(AcctTemplateCodeGetType8(code.Ptr()), ACCOUNT_TEMPLATE_TYPE_INVALID);
    // Type 1: an equipment body without a version.
    std::vector<uint8_t> old = Bits(equipCode);
    std::vector<uint8_t> oldBare(old.size(), 0);
    for (size_t bit = 8; bit < old.size() * 8; ++bit)
        if ((old[bit / 8] >> (bit % 8)) & 1)
            oldBare[(bit - 4) / 8] |= uint8_t(1u << ((bit - 4) % 8));
    // Keeps the first four body bits in the high half and writes type 1 below them.
    oldBare[0] = uint8_t((oldBare[0] & 0xF0) | 1);
    TemplateBitsToCode(oldBare.data(), unsigned(oldBare.size()), &code);
    code.Add('\0');
    EXPECT_EQ(AcctTemplateCodeGetType8(code.Ptr()), ACCOUNT_TEMPLATE_TYPE_EQUIP);
    EXPECT_TRUE(AcctTemplateEquipDecode8(code.Ptr(), &equip));
    // Type 0 with an equipment body: the equipment decoder reads it as one.
    AcctTemplateEquip gear = {};
    gear.itemCount = 2;
    // Uses the highest accepted item, upgrade and dye: 339, 389 and 13. The unused third upgrade
    // must be 0 for the byte comparison at the end.
    gear.item[0] = {3, 339, 2, {389, 7, 0}, 13};
    gear.item[1] = {7, 0, 0, {0, 0, 0}, 0};
    std::vector<uint8_t> full = Bits(Encode(gear));
    std::vector<uint8_t> zero(full.size(), 0);
    for (size_t bit = 8; bit < full.size() * 8; ++bit)
        if ((full[bit / 8] >> (bit % 8)) & 1)
            zero[(bit - 4) / 8] |= uint8_t(1u << ((bit - 4) % 8));
    zero[0] &= 0xF0;
    TemplateBitsToCode(zero.data(), unsigned(zero.size()), &code);
    code.Add('\0');
    ASSERT_TRUE(AcctTemplateEquipDecode8(code.Ptr(), &equip));
    EXPECT_EQ(memcmp(&equip, &gear, sizeof(gear)), 0);
}

TEST(AcctTemplateCode, InvalidCodes) {
    AcctTemplateSkill skill = {};
    skill.profPrimary = 1;
    std::string good = Encode(skill);
    AcctTemplateSkill back;
    // Cut short: every value read is in range, but the reader ran past the end.
    EXPECT_FALSE(AcctTemplateSkillDecode8(good.substr(0, good.size() - 2).c_str(), &back));
    EXPECT_EQ(back.profPrimary, 0u);
    EXPECT_FALSE(AcctTemplateSkillDecode8("", &back));
    // One character gives 6 bits: the type reads as 14, but the 8-bit header is incomplete.
    EXPECT_EQ(AcctTemplateCodeGetType8("O"), ACCOUNT_TEMPLATE_TYPE_INVALID);
    // Starts at NONE (3), so INVALID_CODE (0) can only come from the failed decode.
    unsigned error = 3;
    EXPECT_FALSE(AccountCliTemplateSkillDecode(u"O\u00e9QAAAAAAAAAAAAA", &back, &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_INVALID_CODE));

    // True if either the encoder or the decoder refuses the record, so a true result does not tell
    // which of them did.
    const auto invalid = [](AcctTemplateSkill data) {
        // Encoded as-is (the encoder checks only the field widths), then decoded.
        TArray<char> code;
        if (!AcctTemplateSkillEncode8(data, &code))
            return true;
        AcctTemplateSkill out;
        return !AcctTemplateSkillDecode8(code.Ptr(), &out);
    };
    AcctTemplateSkill data = {};
    data.profPrimary = 0;
    EXPECT_TRUE(invalid(data));  // no primary profession
    data.profPrimary = 1;
    data.attribCount = 1;
    data.attrib[0] = 0;  // an attribute of profession 5
    EXPECT_TRUE(invalid(data));
    data.profSecondary = 5;
    EXPECT_TRUE(invalid(data));  // attribute 0 is profession 5's primary attribute
    data.attrib[0] = 1;
    // The accepted case among the refusals: an ordinary attribute of the secondary profession is
    // allowed, so the refusal before it came from attribute 0 being a primary one.
    EXPECT_FALSE(invalid(data));
    data.attrib[0] = 26;  // of no profession
    EXPECT_TRUE(invalid(data));
    data.attribCount = 0;
    // The professions are now 1 and 5, so a skill of profession 3 belongs to neither.
    data.skill[0] = TemplateSkills(3, 1)[0];  // another profession's skill
    EXPECT_TRUE(invalid(data));
    // Looks for a skill of no profession, so that only its kind can cause the refusal. If none
    // existed, this would stay 0, an empty slot, and the expectation below would fail.
    uint32_t kindZero = 0;
    for (uint32_t id = 1; id < SKILLS && !kindZero; ++id)
        if (ConstSkillGetData(id)->kind != 1 && ConstSkillGetData(id)->profession == 0)
            kindZero = id;
    data.skill[0] = kindZero;
    EXPECT_TRUE(invalid(data));
    // The encoder refuses data that cannot be coded.
    TArray<char> code;
    // One past the last id would still fit in 12 bits, so this refusal concerns the range of ids,
    // not the field width.
    data.skill[0] = SKILLS;
    EXPECT_FALSE(AcctTemplateSkillEncode8(data, &code));
    data.skill[0] = 0;
    // Twelve would fit the arrays; the limit of the format is 11.
    data.attribCount = 12;
    EXPECT_FALSE(AcctTemplateSkillEncode8(data, &code));
    AcctTemplateEquip equip = {};
    equip.itemCount = 8;
    EXPECT_FALSE(AcctTemplateEquipEncode8(equip, &code));
    equip.itemCount = 1;
    // 512 needs ten bits. The field has nine, which is why 340 below still encodes and is left for
    // the decoder to refuse.
    equip.item[0].pvpItem = 512;
    EXPECT_FALSE(AcctTemplateEquipEncode8(equip, &code));
    equip.item[0].pvpItem = 340;  // fits the field, but no such item
    std::string far = Encode(equip);
    EXPECT_FALSE(AcctTemplateEquipDecode8(far.c_str(), &equip));
}

TEST(AcctTemplateCode, SecondaryProfession) {
    AcctTemplateSkill data = {};
    data.profPrimary = 1;
    data.profSecondary = 3;
    EXPECT_FALSE(AccountCliTemplateSkillUsesSecondary(data));
    data.skill[5] = TemplateSkills(3, 1)[0];
    EXPECT_TRUE(AccountCliTemplateSkillUsesSecondary(data));
    AccountCliTemplateSkillFixSecondary(&data);
    EXPECT_EQ(data.profSecondary, 3u);
    data.skill[5] = 0;
    data.attribCount = 1;
    data.attrib[0] = 14;  // profession 3
    // The attribute's value is 0 here, yet its presence alone counts as use of the secondary.
    EXPECT_TRUE(AccountCliTemplateSkillUsesSecondary(data));
    data.attrib[0] = 18;  // profession 1
    AccountCliTemplateSkillFixSecondary(&data);
    // Attribute 18 belongs to the primary, so nothing needs profession 3 any more and the fix
    // resets it to 0.
    EXPECT_EQ(data.profSecondary, 0u);
}

}  // namespace
