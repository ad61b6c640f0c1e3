// The rows of the constant tables that the rest of the client relies on, and
// the consistency of the generated content with them.
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstVisual.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Pins chosen rows of the constant tables to known values and sweeps whole tables for rules that
// must hold between their fields. Each test reads through the public accessors and keeps its own
// counters and cursors, so the tests can run in any order. The pinned numbers are content, and a
// change to the tables has to be matched here. Many checks ask for an index out of range or an
// empty entry and fix the answer callers have to handle, such as null, 0, false or TEXT_ID_NONE.
TEST(ConstText, StringFileIds) {
    EXPECT_EQ(FileIdFromPath(ConstTextGetFileIds(0)[0]), 13230u);
    EXPECT_EQ(FileIdFromPath(ConstTextGetFileIds(1)[0]), 13231u);
    EXPECT_EQ(FileIdFromPath(ConstTextGetFileIds(17)[0]), 13232u);
    EXPECT_EQ(FileIdFromPath(ConstTextGetFileIds(0)[1]), 185424u);
    EXPECT_EQ(FileIdFromPath(ConstTextGetFileIds(0)[98]), 377032u);
    // With 17 each file index has a file, while with 12 the entries are all null, so a caller must
    // test an entry before using it as a path.
    for (unsigned f = 0; f < CONST_TEXT_FILES; ++f) {
        EXPECT_NE(FileIdFromPath(ConstTextGetFileIds(17)[f]), 0u);
        EXPECT_EQ(ConstTextGetFileIds(12)[f], nullptr);
    }
    // One bit is kept for each string, in 32-bit words rounded up: 33 strings need (33 + 31) / 32
    // = 2 words, where a plain 33 / 32 would leave the last string without a bit.
    EXPECT_EQ(ConstTextGetEncryptedSetWords(), (CONST_TEXT_STRINGS + 31) / 32);
}

// In these cases the first argument comes back when the second suits it, and otherwise 0: 10 is
// kept with 7 but becomes 0 with 1.
TEST(ConstText, EmbeddedTextVariant) {
    // Korean locale on a Western code page: English.
    EXPECT_EQ(ConstTxtEmbChooseVariant(1, 1), 0u);
    EXPECT_EQ(ConstTxtEmbChooseVariant(1, 2), 1u);
    EXPECT_EQ(ConstTxtEmbChooseVariant(3, 1), 3u);
    EXPECT_EQ(ConstTxtEmbChooseVariant(10, 7), 10u);
    EXPECT_EQ(ConstTxtEmbChooseVariant(10, 1), 0u);
    EXPECT_EQ(ConstTxtEmbChooseVariant(0, 0), 0u);
    EXPECT_STREQ(ConstTxtEmbGetVariant(53, 0), "Yes");
    EXPECT_STREQ(ConstTxtEmbGetVariant(53, 3), "Ja");
    // The text is held as bytes of its own code page, one for each of these letters, so it reads
    // correctly only on that page.
    EXPECT_STREQ(ConstTxtEmbGetVariant(53, 10), "\xC4\xE0");  // "Да" in code page 1251
    EXPECT_NE(strstr(ConstTxtEmbGetVariant(10, 0), "%S"), nullptr);
    // A format text must keep the number, order and type of its conversions, here three unsigned
    // ones, or the arguments given to it no longer fit.
    EXPECT_STREQ(ConstTxtEmbGetVariant(17, 0), "Downloading %u.%uMB (%uKB/sec)");
    // Covers the full grid of ids and variants, so a text lacking in a single variant is found
    // even though no check above names it.
    for (unsigned id = 0; id < TEXTEMBS; ++id)
        for (unsigned v = 0; v < CONST_TXT_EMB_VARIANTS; ++v)
            EXPECT_NE(ConstTxtEmbGetVariant(id, v), nullptr);
}

TEST(ConstText, FontsAndStyles) {
    const ConstFontData* first = ConstFontGetData(0);
    EXPECT_EQ(first->fontSet, 0u);
    EXPECT_EQ(first->size, 14u);
    EXPECT_EQ(first->size2, 12u);
    EXPECT_EQ(first->extra, 0);
    std::set<unsigned> grid;
    unsigned flagged = 0, extra = 0, minSize = 1000, maxSize = 0;
    for (unsigned i = 0; i < CONST_FONTS; ++i) {
        const ConstFontData* f = ConstFontGetData(i);
        // Three fields are packed into one number, so the set reaches CONST_FONTS entries only if
        // no two fonts share a combination. This needs level and slot below 10: level 1 with slot
        // 0 and level 0 with slot 10 would both give 10.
        grid.insert(f->fontSet * 100 + f->level * 10 + f->slot);
        // The flag is added as it stands, so the total is a count of fonts as long as the field
        // holds 0 or 1. The next line gets its 0 or 1 from a comparison.
        flagged += f->flag;
        extra += f->extra == -1;
        // The start values 1000 and 0 give way to the first font. Both size fields count: font 0,
        // with 14 and 12, sets the smallest to 12 and the largest to 14.
        minSize = std::min({minSize, f->size, f->size2});
        maxSize = std::max({maxSize, f->size, f->size2});
    }
    EXPECT_EQ(grid.size(), CONST_FONTS);
    EXPECT_EQ(flagged, 5u);
    EXPECT_EQ(extra, 8u);
    EXPECT_EQ(minSize, 12u);
    EXPECT_EQ(maxSize, 147u);
    // 0xAC00 is the first of the Hangul syllables in Unicode.
    EXPECT_EQ(ConstFontGetCharRanges()[9].first, 0xAC00u);
    EXPECT_EQ(ConstTxtStyleGetData(9)->flags, 16u);
    EXPECT_EQ(StrCmp(ConstTxtStyleGetData(9)->name, u"BannerSub"), 0);
    EXPECT_EQ(ConstTxtStyleGetData(14)->blue, 71u);
}

TEST(ConstMission, TellingRows) {
    const ConstMissionData* m0 = ConstMissionGetClientData(0);
    EXPECT_EQ(m0->chapter, 0u);
    EXPECT_EQ(m0->world, 1u);  // the test realm's outpost
    EXPECT_EQ(m0->rect1[0], 800u);
    EXPECT_EQ(m0->type, 13u);
    EXPECT_EQ(m0->partyMin, 1u);
    EXPECT_EQ(m0->partyMax, 4u);
    EXPECT_EQ(m0->mapFileId, 0u);
    // MAP_ID_NONE stands for no successor, and since 0 is itself a valid map id, a test against 0
    // would not do. Map 876 below shows a real successor.
    EXPECT_EQ(m0->successor, MAP_ID_NONE);
    EXPECT_EQ(m0->nameTextId, 2920u);
    const ConstMissionData* m248 = ConstMissionGetClientData(248);
    EXPECT_EQ(m248->world, 3u);
    EXPECT_EQ(m248->partyMax, 8u);
    EXPECT_EQ(m248->nameTextId, 2974u);
    const ConstMissionData* m876 = ConstMissionGetClientData(876);
    EXPECT_EQ(m876->world, 0u);
    EXPECT_EQ(m876->type, 2u);
    EXPECT_EQ(m876->successor, 857u);
    EXPECT_EQ(m876->nameTextId, 99150u);
    // 876 is the highest map id, and the next one has to give null instead of a read past the
    // table.
    EXPECT_EQ(ConstMissionGetClientData(877), nullptr);
    EXPECT_EQ(ConstMissionGetChapterData(1)->mapB, 316u);
    EXPECT_EQ(ConstMissionGetChapterData(4)->listCount, 3u);
    EXPECT_EQ(ConstChapterGetTitleTextId(5), 72577u);
    EXPECT_EQ(ConstChapterGetSubtitleTextId(2), 40924u);
    EXPECT_EQ(ConstChapterGetTextId(0), 2154u);
}

TEST(ConstMission, ContentIsConsistent) {
    const unsigned counts[6] = {362, 16, 168, 182, 123, 24};
    for (unsigned w = 0; w < 6; ++w) {
        unsigned count;
        const uint32_t* maps = ConstMissionGetWorldMaps(w, &count);
        // The count is asserted before the loop that relies on it. Each listed map must name this
        // world in its own row, so that the lists and the rows cannot drift apart.
        ASSERT_EQ(count, counts[w]);
        for (unsigned i = 0; i < count; ++i)
            EXPECT_EQ(ConstMissionGetClientData(maps[i])->world, w);
    }
    unsigned count;
    const uint32_t* world3 = ConstMissionGetWorldMaps(3, &count);
    // The order within a list is pinned as well as its length: the third entry is map 3 in world 3
    // and map 12 in world 0.
    EXPECT_EQ(world3[2], 3u);
    EXPECT_EQ(ConstMissionGetWorldMaps(0, &count)[2], 12u);
    unsigned field14 = 0;
    for (MapId m = 0; m < MISSIONS; ++m) {
        const ConstMissionData* d = ConstMissionGetClientData(m);
        // The comparison adds 0 or 1, so the total shows when a row gains or loses this value
        // without naming the row.
        field14 += d->field14 == 1452;
        // A successor equal to MISSIONS is let through here because it is no map index. Where the
        // flag is set the limit is strict, as the successor must then be a real map.
        EXPECT_LE(d->successor, MISSIONS);
        if (d->flags & MISSION_FLAG_SUCCESSOR) {
            EXPECT_LT(d->successor, MISSIONS) << m;
        }
    }
    EXPECT_EQ(field14, 860u);
    EXPECT_TRUE(ConstMissionIsSealedDeckMap(796));
    EXPECT_TRUE(ConstMissionIsSealedDeckMap(836));
    // 822 lies between the two maps accepted above, so the answer cannot come from a plain range
    // of ids.
    EXPECT_FALSE(ConstMissionIsSealedDeckMap(822));
    EXPECT_TRUE(ConstMissionIsAllSkillsMap(721));
    EXPECT_FALSE(ConstMissionIsAllSkillsMap(726));
}

TEST(ConstMission, WorldMapTiles) {
    EXPECT_EQ(ConstWorldGetData(5)->originX, 384u);
    EXPECT_EQ(ConstWorldGetData(6)->height, 3072u);
    // Worlds 7 and 8 have no tiles, whatever the position.
    EXPECT_EQ(ConstWorldMapGetChunkFile(7, {1000, 1000}), nullptr);
    // Tile (0, 0) of world 0 is in the grid but has no file.
    EXPECT_EQ(ConstWorldMapGetChunkFile(0, {0, 0}), nullptr);
    // Null is the answer for a tile without a file, a position outside the grid and a world
    // without tiles alike, so one test covers them all but cannot tell them apart.
    EXPECT_NE(ConstWorldMapGetChunkFile(0, {1, 0}), nullptr);
    EXPECT_NE(ConstWorldMapGetSatelliteFile(6, {1, 3}), nullptr);
    // The grid is one column wide and two rows high, so {0, 1} is inside and {1, 0} outside.
    // Mixing up column and row would turn both results round.
    EXPECT_NE(ConstWorldMapGetParchmentFile(1, {0, 1}), nullptr);
    EXPECT_EQ(ConstWorldMapGetParchmentFile(1, {1, 0}), nullptr);  // outside the 1 x 2 grid
    EXPECT_EQ(ConstWorldMapGetChunkFile(0, {16, 0}), nullptr);
    EXPECT_EQ(ConstWorldMapGetChunkFile(9, {0, 0}), nullptr);
}

TEST(ConstSkill, TellingRowsAndInvariants) {
    const ConstSkillData* s0 = ConstSkillGetData(0);
    EXPECT_EQ(s0->type, 0u);
    EXPECT_EQ(s0->flags, 0u);
    EXPECT_EQ(s0->profession, 0u);
    // No attribute is ATTRIB_NONE, not 0, because 0 is a real attribute, one of profession 5.
    EXPECT_EQ(s0->attribute, ATTRIB_NONE);
    EXPECT_EQ(s0->kind, 0u);
    EXPECT_EQ(s0->nameTextId, 26312u);
    const ConstSkillData* s1 = ConstSkillGetData(1);
    EXPECT_EQ(s1->type, 7u);
    EXPECT_EQ(s1->flags, 0x80u);
    EXPECT_EQ(s1->profession, 1u);
    EXPECT_EQ(s1->attribute, 21u);
    EXPECT_EQ(s1->kind, 1u);
    EXPECT_EQ(s1->nameTextId, 24962u);
    for (uint32_t id = 0; id < SKILLS; ++id) {
        const ConstSkillData* s = ConstSkillGetData(id);
        // The id is used directly as the row index, so a row out of place would make lookups
        // return another skill. The test stops at the first one, since the checks below would then
        // speak of the wrong skill.
        ASSERT_EQ(s->id, id);
        EXPECT_LE(s->profession, 10u);
        // Attributes 45 to 50 exist but belong to no profession, and no skill may use them.
        EXPECT_TRUE(s->attribute <= 44 || s->attribute == ATTRIB_NONE);
        // Code 12 costs 25 energy. The table goes on to code 18, but no skill uses the codes above
        // 12.
        EXPECT_LE(s->energyCode, 12u);
        // A skill may cost energy, adrenaline or neither, but not both.
        EXPECT_FALSE(s->energyCode && s->adrenaline) << id;
        // Either range flag may be set alone; the masked value equals the pair only when both are
        // set.
        EXPECT_NE(s->flags & (SKILLFLAG_TOUCH | SKILLFLAG_HALF_RANGE), SKILLFLAG_TOUCH | SKILLFLAG_HALF_RANGE);
        if (s->scale3[0] == CONST_SKILL_ENERGY_UPKEEP) {
            EXPECT_EQ(s->healthSacrifice, 0u);
        }
        for (uint32_t effect : s->effect)
            EXPECT_LE(effect, CONST_EFFECT_NONE);
        // The two fields have to agree only when both are set. Skill 1 has profession 1 and
        // attribute 21, and that attribute belongs to profession 1.
        if (s->attribute != ATTRIB_NONE && s->profession) {
            EXPECT_EQ(ConstAttribGetProfession(s->attribute), s->profession) << id;
        }
    }
    EXPECT_EQ(*ConstSkillGetEnergy(17), 200);
    EXPECT_EQ(*ConstSkillGetEnergy(18), -1);
    EXPECT_TRUE(ConstSkillIsSpecialType(20));
    EXPECT_FALSE(ConstSkillIsSpecialType(4));
}

TEST(ConstSkill, OrderedViews) {
    const ConstSkillData* const* byAttrib = ConstSkillGetAttributeView();
    const ConstSkillData* const* byProf = ConstSkillGetProfessionView();
    std::set<uint32_t> seen;
    for (unsigned i = 0; i < SKILLS; ++i) {
        // A set drops repeats, so reaching SKILLS entries at the end proves that the profession
        // view holds each record once.
        seen.insert(byProf[i]->id);
        // The first entry has no neighbour before it, and i - 1 would wrap round to the largest
        // unsigned value. Equal neighbours are allowed, as many skills share a key.
        if (i) {
            EXPECT_LE(byAttrib[i - 1]->attribute, byAttrib[i]->attribute);
            EXPECT_LE(byProf[i - 1]->profession, byProf[i]->profession);
        }
    }
    EXPECT_EQ(seen.size(), SKILLS);
}

TEST(ConstSkill, Attributes) {
    const struct {
        uint32_t attrib, profession, primary, name;
    } rows[] = {{0, 5, 1, 2078}, {6, 4, 1, 2090}, {17, 1, 1, 2112}, {26, 11, 0, 2130},
                {35, 7, 1, 2148}, {36, 8, 1, 2150}, {37, 9, 0, 36640}, {50, 11, 0, 100265}};
    for (const auto& r : rows) {
        EXPECT_EQ(ConstAttribGetProfession(r.attrib), r.profession) << r.attrib;
        EXPECT_EQ(ConstAttribIsPrimary(r.attrib), r.primary != 0) << r.attrib;
        EXPECT_EQ(ConstAttribGetTextId(r.attrib), r.name) << r.attrib;
    }
    EXPECT_EQ(ConstAttribGetDescTextId(0), 2079u);
    unsigned primaries = 0;
    for (uint32_t a = 0; a < CHAR_ATTRIBS; ++a)
        primaries += ConstAttribIsPrimary(a);
    // The total equals the number of professions, 1 to 10, so one primary attribute too many or
    // too few changes it.
    EXPECT_EQ(primaries, 10u);
}

TEST(ConstChar, ProfessionTexts) {
    EXPECT_EQ(ConstCharGetProfessionTextId(10), 31549u);
    EXPECT_EQ(ConstCharGetProfessionAbbrevTextId(9), 31553u);
    EXPECT_EQ(ConstCharGetProfessionAltTextId(10), 34524u);
    EXPECT_EQ(ConstCharGetProfessionChapter(8), 2u);
    EXPECT_EQ(ConstCharGetConditionTextId(8), 24984u);
    // Damage kinds 7 and 13 share one text, so a text id cannot be turned back into a kind.
    EXPECT_EQ(ConstCharGetDamageTextId(7), ConstCharGetDamageTextId(13));
    EXPECT_EQ(ConstCharGetDamageAltTextId(13), 2022u);
    EXPECT_EQ(ConstCharGetFactionTextId(3), 95122u);
    EXPECT_EQ(ConstCharGetKindSlayingTextId(11), 2403u);
    EXPECT_EQ(ConstCharGetMedalTextId(2), 33635u);
    EXPECT_EQ(ConstCharGetMercenaryHero(7), 35u);
    EXPECT_TRUE(ConstCharIsNonCode(0x6E6F6E63u));
    EXPECT_TRUE(ConstCharIsNonCode(0x6E6F6E6Eu));
    // This is the first accepted code with its four bytes reversed, so the byte order of the value
    // matters.
    EXPECT_FALSE(ConstCharIsNonCode(0x636E6F6Eu));
}

TEST(ConstItem, TellingRows) {
    const uint32_t type0[8] = {178, 368, 782, 817, 853, 888, 946, 1029};
    // The lists begin at profession 1, hence the index p - 1 below. The 0 in sixth place means
    // that profession 6 has no starter item of type 4, which callers have to allow for.
    const uint32_t type4[8] = {180, 1112, 1147, 1180, 1208, 0, 944, 1027};
    for (unsigned p = 1; p <= 8; ++p) {
        uint32_t count;
        EXPECT_EQ(ConstItemGetStarter(1, p, 0, &count), type0[p - 1]);
        EXPECT_EQ(ConstItemGetStarter(1, p, 4, &count), type4[p - 1]);
        EXPECT_EQ(ConstItemGetStarter(1, p, 5, &count), 0u);
    }
    // The count starts at 9 so that the 0 checked below can only come from the call, which has to
    // write it even when there is no item.
    uint32_t count = 9;
    EXPECT_EQ(ConstItemGetStarter(0, 1, 0, &count), 0u);
    EXPECT_EQ(count, 0u);
    // The count is optional: a caller that needs just the item may pass null.
    EXPECT_NE(ConstItemGetStarter(5, 1, 0, nullptr), 0u);
    EXPECT_EQ(ConstItemGetColorTextId(13), 92318u);
    EXPECT_EQ(ConstItemGetColorTextId(10), 2166u);
    for (unsigned material = 0; material < ITEM_MATERIALS; ++material)
        for (unsigned color = 0; color < 2; ++color) {
            const ConstColorRecord* r = ConstItemGetColorRecord(color, material);
            // The bytes include a zero in the middle, where a string comparison would stop, so all
            // five are compared by length.
            EXPECT_EQ(memcmp(r->b, "\x80\x40\x00\x40\x80", 5), 0);
        }
}

TEST(ConstItem, HairAndSkinCountsFollowAppearanceLimits) {
    for (unsigned set = 0; set < 3; ++set)
        for (unsigned p = 1; p < CHAR_PROFESSIONS; ++p)
            for (unsigned sex = 0; sex < 2; ++sex) {
                unsigned hair, skin;
                ConstColorHairGet(set, sex, p, &hair);
                ConstColorSkinGet(set, sex, p, &skin);
                // The limit is asked for with profession before sex, the colour getters with sex
                // before profession; both are plain integers, so a swap would compile. If count
                // and limit parted, an accepted choice could lie outside the colour table.
                EXPECT_EQ(hair, ConstCharGetAppearanceLimit(1, set, p, sex)) << set << " " << p;
                EXPECT_EQ(skin, ConstCharGetAppearanceLimit(7, set, p, sex)) << set << " " << p;
            }
    unsigned count = 1;
    EXPECT_EQ(ConstColorHairGet(0, 0, 7, &count), nullptr);
    EXPECT_EQ(count, 0u);
    const ConstColorRecord* hair = ConstColorHairGet(3, 1, 1, &count);
    EXPECT_EQ(count, 2u);
    unsigned first;
    // Both pointers lead into the same run of records, so they can be compared by distance: set 3
    // starts 241 records after set 0 for this sex and profession.
    EXPECT_EQ(hair, ConstColorHairGet(0, 1, 1, &first) + 241);
    EXPECT_EQ(ConstCompositeGetComponent(19), 1u);
    EXPECT_EQ(ConstCompositeGetDims(1).height, 512u);
    EXPECT_EQ(ConstCompositeGetFormat(0), 15u);
    // Every rectangle lies inside its blit id's composite texture.
    for (unsigned p = 0; p < CHAR_PROFESSIONS; ++p)
        for (unsigned sex = 0; sex < 2; ++sex)
            for (unsigned blit = 0; blit < 3; ++blit)
                for (unsigned c = 0; c < COMPOSITE_COMPONENTS; ++c) {
                    const uint32_t* rects = ConstCompositeGetRects(p, sex, blit, c, &count);
                    // Null and a count of 0 must go together. The loop below relies on this, as it
                    // reads through the pointer whenever the count is not 0.
                    EXPECT_EQ(rects == nullptr, count == 0);
                    const ConstCompositeDims dims = ConstCompositeGetDims(blit);
                    for (unsigned i = 0; i < count; ++i) {
                        const uint32_t* r = rects + i * CONST_COMPOSITE_RECT_WORDS;
                        // The words are left, top, right and bottom, with right and bottom just
                        // outside the rectangle, so they may equal the texture's size. The strict
                        // comparisons also rule out empty rectangles.
                        EXPECT_TRUE(r[0] < r[2] && r[2] <= dims.width && r[1] < r[3] && r[3] <= dims.height)
                            << p << " " << sex << " " << blit << " " << c << " " << i;
                    }
                }
    // The kit's atlas: the face of blit id 1, the cape of blit id 2.
    const uint32_t* face = ConstCompositeGetRects(1, 0, 1, 0, &count);
    // The count is asserted because the next line reads four words through the pointer, which is
    // null when there is no rectangle.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::vector<uint32_t>(face, face + 4), (std::vector<uint32_t>{0, 0, 128, 128}));
    EXPECT_EQ(ConstCompositeGetRects(0, 0, 1, 0, &count), nullptr);
    ConstCompositeGetRects(4, 1, 2, 7, &count);
    EXPECT_EQ(count, 1u);
}

TEST(ConstAccount, StoreOffers) {
    // Two categories (campaigns, upgrades), the counted items' maximum
    // quantities, the regional sets covering regions 1 to 6 and the packs.
    EXPECT_EQ(ConstStoreGetCategoryCount(), 2u);
    for (unsigned i = 0; i < CONST_STORE_OFFERS; ++i) {
        const ConstStoreOffer& offer = *ConstStoreGetData(i);
        // Each offer repeats its own position, so code that holds only the record can still name
        // the offer.
        EXPECT_EQ(offer.index, i);
        EXPECT_LE(offer.region, 6u);
        EXPECT_LE(offer.kind, 3u);
        EXPECT_NE(offer.kind, 2u) << i;  // the details pane shows no text of its own for kind 2
    }
    struct Case {
        unsigned index, category, maxQuantity, region, kind;
    };
    // The values follow the order of the fields in Case: offer 19 is in category 1, with a maximum
    // quantity of 26, region 0 and kind 0.
    const Case kCases[] = {{0, 0, 1, 1, 1},  {5, 0, 1, 6, 1},   {9, 0, 1, 3, 1},   {19, 1, 26, 0, 0},
                           {27, 1, 1, 0, 3}, {40, 1, 1, 4, 0},  {48, 0, 1, 6, 1},  {53, 1, 1, 0, 3},
                           {58, 1, 250, 0, 0}, {61, 1, 4, 0, 0}, {87, 1, 8, 0, 0}, {89, 1, 8, 0, 0}};
    for (const Case& c : kCases) {
        const ConstStoreOffer& offer = *ConstStoreGetData(c.index);
        // Category and quantity are worked out by functions, while region and kind are read from
        // the record, so a failure in the first two may lie in the rule and not in the row.
        EXPECT_EQ(ConstStoreOfferCategory(offer), c.category) << c.index;
        EXPECT_EQ(ConstStoreOfferMaxQuantity(offer), c.maxQuantity) << c.index;
        EXPECT_EQ(offer.region, c.region) << c.index;
        EXPECT_EQ(offer.kind, c.kind) << c.index;
    }
}

TEST(ConstAccount, Tables) {
    EXPECT_EQ(ConstAccountGetFeatureTextId(44), 2074u);
    EXPECT_EQ(ConstAccountGetFeatureTextId(6), TEXT_ID_NONE);
    EXPECT_EQ(ConstAccountGetPromotionTitle(7, 0), 57877u);
    EXPECT_EQ(ConstAccountGetPromotionTitle(7, 79), 82764u);
    EXPECT_EQ(ConstAccountGetPromotionBody(0, 81), 88083u);
    EXPECT_EQ(ConstAccountGetPromotionBody(0, 83), 73491u);
    EXPECT_EQ(ConstAccountGetPromotionText1(97), 82405u);
    EXPECT_EQ(ConstAccountGetPromotionText1(98), 81955u);
    EXPECT_EQ(ConstAccountGetPromotionKindPicture(80), 344388u);
    // Both arguments matter: with 2 first, a second argument of 3 gives 5 and of 7 gives 2, while
    // 1 with 3 stays 1.
    EXPECT_EQ(ConstStoreGetRegion(2, 3), 5u);
    EXPECT_EQ(ConstStoreGetRegion(1, 3), 1u);
    EXPECT_EQ(ConstStoreGetRegion(2, 7), 2u);
    EXPECT_EQ(ConstStoreGetPageCode(0), 9u);
    EXPECT_EQ(ConstStoreGetPageCode(8), 0u);
    // Categories cover the ordered offers without gaps, in ascending order.
    unsigned next = 0;
    for (unsigned c = 0; c < ConstStoreGetCategoryCount(); ++c) {
        const ConstStoreCategory* range = ConstStoreGetCategory(c);
        // A range includes first but not end, so each category has to start where the one before
        // it ended. Together with the final check against CONST_STORE_OFFERS, this leaves no gap
        // or overlap.
        EXPECT_EQ(range->first, next);
        // The range counts positions in the ordered list, not offer indexes, so an offer has to be
        // reached through ConstStoreGetOrdered.
        for (unsigned i = range->first; i < range->end; ++i)
            EXPECT_EQ(ConstStoreOfferCategory(*ConstStoreGetOrdered()[i]),
                      ConstStoreOfferCategory(*ConstStoreGetOrdered()[range->first]));
        next = range->end;
    }
    EXPECT_EQ(next, CONST_STORE_OFFERS);
    // The second price starts at 7 so that the 0 expected below proves the call wrote it.
    uint32_t price, second = 7;
    ConstGuildGetServicePrice(2, &price, &second);
    EXPECT_EQ(price, 100000u);
    EXPECT_EQ(second, 0u);
    // An emblem number as high as 500 falls back to the file of emblem 0 instead of failing.
    EXPECT_EQ(ConstGuildGetEmblemFileId(500), ConstGuildGetEmblemFileId(0));
    EXPECT_EQ(ConstGuildGetEmblemOffered(), 172u);
    // This is a gap and not the end of the table, since 24 and 102 both have texts.
    EXPECT_EQ(ConstTournamentGetTextId(25), TEXT_ID_NONE);
    EXPECT_EQ(ConstTournamentGetTextId(24), 59962u);
    EXPECT_EQ(ConstTournamentGetTextId(102), 31743u);
    EXPECT_EQ(ConstTournamentGetTicketTextId(31), 81921u);
    EXPECT_EQ(ConstObserveGetCategoryTextId(9), 69104u);
    EXPECT_EQ(ConstTitleGetClientData(47)->textId, 88535u);
    EXPECT_EQ(ConstTitleGetClientData(0)->textId, 16419u);
    EXPECT_EQ(ConstHeroGetClientData(0)->textId[2], TEXT_ID_NONE);
    EXPECT_EQ(StrCmp(ConstAddrGetCountryCode(195), u"ZW"), 0);
    EXPECT_EQ(ConstAddrGetCountryNameTextId(58), 261u);
    EXPECT_EQ(StrCmp(ConstAddrGetStateCode(60), u"Ot"), 0);
    EXPECT_EQ(ConstAddrGetStateNameTextId(60), 40460u);
    ConstCodedText text;
    ConstTournamentFormatRecord({3, 4, 9}, &text);
    EXPECT_EQ(text.textId, 73496u);
    // The middle one of the three numbers must come back as the second number parameter; a shift
    // in order would give 3 or 9. The result is read without a null test, so the parameter has to
    // be present.
    EXPECT_EQ(ConstCodedFind(text, CONST_TEXT_PARAM_NUMBER2)->number, 4u);
}

TEST(ConstAccount, GuildAndTeamColours) {
    float out[5];
    ASSERT_TRUE(ConstColorGetGuildColor({0, 15}, out));
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    // The two ends of the brightness range give opposite values for colour 0, so the results may
    // be negative.
    ASSERT_TRUE(ConstColorGetGuildColor({0, 0}, out));
    EXPECT_FLOAT_EQ(out[0], -0.4f);
    ASSERT_TRUE(ConstColorGetGuildColorPacked(0x1F, out));
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[2], 0.6f);
    // 16 is the first value too large for four bits and 256 the first too large for eight, and
    // both must be refused.
    EXPECT_FALSE(ConstColorGetGuildColor({16, 0}, out));
    EXPECT_FALSE(ConstColorGetGuildColorPacked(256, out));
    // The colour id takes the high four bits and the brightness the low four: 3 * 16 + 9 = 57.
    // Unpacking reverses it, with 57 / 16 = 3 and a remainder of 9.
    EXPECT_EQ(ConstColorPackGuild({3, 9}), 57u);
    ConstGuildColor unpacked = ConstColorUnpackGuild(57);
    EXPECT_EQ(unpacked.colorId, 3u);
    EXPECT_EQ(unpacked.brightness, 9u);
    uint32_t argb;
    ASSERT_TRUE(ConstColorGetTeamColor(&argb, 9));
    EXPECT_EQ(argb, 0xFF606060u);
    ASSERT_TRUE(ConstColorGetTeamColorLight(&argb, 1));
    EXPECT_EQ(argb, 0xFF99CCFFu);
    // Team 0 has no colour. This getter answers with false and the adjustment getter with null, so
    // each needs its own kind of test.
    EXPECT_FALSE(ConstColorGetTeamColor(&argb, 0));
    EXPECT_EQ(ConstColorGetTeamColorTextId(6), 2179u);
    EXPECT_FLOAT_EQ(ConstColorGetTeamColorAdjust(5)[2], 4.68f);
    EXPECT_EQ(ConstColorGetTeamColorAdjust(0), nullptr);
}

TEST(ConstVisual, Tables) {
    unsigned count;
    const uint32_t* manifest = ConstManifestGet(2, &count);
    // The count is asserted before entries 0 and 3 are read through the pointer.
    ASSERT_EQ(count, 109u);
    EXPECT_EQ(manifest[0], 98034u);
    EXPECT_EQ(manifest[3], 98040u);
    ConstManifestGet(0, &count);
    EXPECT_EQ(count, 4921u);
    ConstManifestGet(1, &count);
    EXPECT_EQ(count, 5636u);
    EXPECT_EQ(ConstManifestGet(3, &count), nullptr);
    EXPECT_EQ(ConstManifestGetExtraFile(), 386655u);
    EXPECT_EQ(ConstEulaGet(6)->value, 25u);
    EXPECT_EQ(ConstEulaGet(7), nullptr);
    const ConstFeat* feat = ConstFeatGetData(1);
    EXPECT_EQ(feat->value1, 272u);
    EXPECT_EQ(feat->textId, 32475u);
    EXPECT_EQ(feat->value2, 50u);
    EXPECT_EQ(ConstCostumeBodyFind(0xDEADu, 0), 0u);
    unsigned set = 5;
    // A round trip: the item that set 5 holds must lead back to set 5. The last argument has to be
    // the same in both calls, 2 for the body and 9 for the hat.
    EXPECT_EQ(ConstCostumeBodyFind(ConstCostumeBodyGetItem(set, 3, 2), 2), set);
    EXPECT_EQ(ConstCostumeHatFind(ConstCostumeHatGetItem(set, 9), 9), set);
}

TEST(ConstVisual, GroupTextEnumeration) {
    unsigned cursor = 0;
    const ConstGroupText* first = ConstGroupTextEnum(0, &cursor);
    EXPECT_EQ(first, nullptr);  // no group 0
    // Every row is found through its group, once.
    unsigned rows = 0;
    // Only keys below 64 are tried, so a row with a higher key would leave the total short of
    // CONST_GROUP_TEXTS.
    for (uint32_t key = 0; key < 64; ++key) {
        // The cursor holds a place in the walk of one key, so it has to go back to 0 before the
        // next key.
        cursor = 0;
        while (const ConstGroupText* row = ConstGroupTextEnum(key, &cursor)) {
            EXPECT_EQ(row->groupKey, key);
            ++rows;
        }
        EXPECT_EQ(ConstGroupTextEnum(key, &cursor), nullptr);
    }
    EXPECT_EQ(rows, CONST_GROUP_TEXTS);
}

TEST(ConstVisual, StreakClasses) {
    struct Case {
        unsigned index;
        uint32_t segments;
        float fade;
        uint32_t texture;
        uint8_t hue, saturation, brightness, alpha;
    };
    // Row 0 has no segments and no fade time, so code using a row cannot take the 128 segments of
    // the others here for granted.
    const Case kCases[] = {{0, 0, 0, 0, 0, 0, 0, 0},           {1, 128, 0.1f, 0, 0, 156, 100, 32},
                           {5, 128, 0.2f, 9192, 35, 10, 30, 192}, {7, 128, 0.2f, 85014, 91, 4, 249, 192},
                           {9, 128, 1.5f, 9192, 136, 136, 136, 200}, {21, 128, 1.0f, 9192, 3, 27, 71, 128}};
    for (const Case& c : kCases) {
        const ConstStreak* row = ConstStreakGetData(c.index);
        ASSERT_NE(row, nullptr) << c.index;
        EXPECT_EQ(row->segmentCount, c.segments) << c.index;
        EXPECT_FLOAT_EQ(row->fadeTime, c.fade) << c.index;
        EXPECT_EQ(row->textureFileId, c.texture) << c.index;
        EXPECT_EQ(row->hue, c.hue) << c.index;
        EXPECT_EQ(row->saturation, c.saturation) << c.index;
        EXPECT_EQ(row->brightness, c.brightness) << c.index;
        EXPECT_EQ(row->alpha, c.alpha) << c.index;
    }
}

TEST(ConstVisual, MusicSettings) {
    struct Case {
        unsigned index;
        uint32_t state, flags;
    };
    const Case kCases[] = {{0, 4, 0x3060A72D}, {1, 4, 0x30000644}, {11, 4, 0xF87CE8BA}, {21, 4, 0x5443E1CD},
                           {22, 0, 0x3000074B}};
    for (const Case& c : kCases) {
        // No case expects 99, so a match proves that the call wrote both outputs.
        uint32_t state = 99, flags = 99;
        ASSERT_TRUE(ConstMusicGetSetting(c.index, &state, &flags)) << c.index;
        EXPECT_EQ(state, c.state) << c.index;
        EXPECT_EQ(flags, c.flags) << c.index;
    }
    // A refused index must leave both outputs as they were, here at 7. 23 is the first index past
    // the end, and 0xffffffff would read as -1 and slip under an upper limit if it were compared
    // as a signed number.
    uint32_t state = 7, flags = 7;
    EXPECT_FALSE(ConstMusicGetSetting(23, &state, &flags));
    EXPECT_FALSE(ConstMusicGetSetting(0xffffffffu, &state, &flags));
    EXPECT_EQ(state, 7u);
    EXPECT_EQ(flags, 7u);
}

}  // namespace
