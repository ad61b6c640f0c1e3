// Constant facts about characters: the text ids naming professions,
// conditions, damage types, factions, creature kinds and mission medals; the
// chapter of each profession; the appearance choices character creation
// offers per slot, set, profession and sex with the mapping between a flat
// choice list and the stored (set, index) pair; two weekly rotations; the
// mercenary heroes; and the test of two agent type codes.
#pragma once

#include <cstdint>

constexpr unsigned CHAR_PROFESSIONS = 11;  // 0 none, 1..10 playable
constexpr unsigned CHAR_APPEARANCES = 8;
constexpr unsigned CHAR_APPEARANCE_SETS = 3;
constexpr unsigned CHAR_APPEARANCE_SEXES = 2;
constexpr unsigned CHAR_CONDITIONS = 9;
constexpr unsigned CHAR_DAMAGE_TYPES = 14;
constexpr unsigned CHAR_FACTIONS = 4;
constexpr unsigned CHAR_KINDS = 12;
constexpr unsigned CHAR_MISSION_MEDAL_NONE = 0;
constexpr unsigned CHAR_MISSION_MEDALS = 4;  // 1..3 are medals
constexpr unsigned CHAR_MERCENARY_SLOTS = 8;
// The longest flat choice list is below this; a larger flat index reads as 0.
constexpr unsigned CONST_CHAR_FLAT_LIMIT = 32;
// The Monday 15:00 UTC a weekly rotation starts from, in program minutes.
constexpr uint32_t CONST_CHAR_WEEK_START_MINUTES = 222660;
constexpr uint32_t CONST_CHAR_WEEK_MINUTES = 10080;

// Text ids; TEXT_ID_NONE for an index out of range.
uint32_t ConstCharGetProfessionTextId(unsigned profession);
uint32_t ConstCharGetProfessionAbbrevTextId(unsigned profession);
uint32_t ConstCharGetProfessionAltTextId(unsigned profession);
uint32_t ConstCharGetConditionTextId(unsigned condition);
uint32_t ConstCharGetDamageTextId(unsigned damage);
uint32_t ConstCharGetDamageAltTextId(unsigned damage);
uint32_t ConstCharGetFactionTextId(unsigned faction);
uint32_t ConstCharGetKindTextId(unsigned kind);
uint32_t ConstCharGetKindSlayingTextId(unsigned kind);
// Medals 1..3.
uint32_t ConstCharGetMedalTextId(unsigned missionMedal);
// The chapter that introduced the profession; 0 out of range.
uint32_t ConstCharGetProfessionChapter(unsigned profession);

// Choices of an appearance slot; 0 for bad arguments (profession 0 included).
unsigned ConstCharGetAppearanceLimit(unsigned appearance, unsigned chapter, unsigned profession, unsigned sex);

// Flat list lengths; 0 for a bad profession or sex.
unsigned ConstCharSlot1Count(unsigned profession);
unsigned ConstCharSlot2Count(unsigned profession, unsigned sex);
unsigned ConstCharSlot7Count(unsigned profession);
// The (set, index) of a flat choice. A flat index of 32 or more reads as 0;
// one at or beyond the list length comes back unchanged with *set untouched,
// except that professions 7 to 10 give every index in their one set for
// slots 1 and 7.
void ConstCharSlot1FromFlat(unsigned flat, unsigned profession, unsigned* index, unsigned* set);
void ConstCharSlot2FromFlat(unsigned flat, unsigned profession, unsigned sex, unsigned* index, unsigned* set);
void ConstCharSlot7FromFlat(unsigned flat, unsigned profession, unsigned* index, unsigned* set);
// The flat index of a stored choice. Choices with no place in the list come
// back as their index.
unsigned ConstCharSlot1ToFlat(unsigned index, unsigned set, unsigned profession);
unsigned ConstCharSlot2ToFlat(unsigned index, unsigned set, unsigned profession, unsigned sex);
unsigned ConstCharSlot7ToFlat(unsigned index, unsigned set, unsigned profession);

// This week's entry, from program minutes (TimeGetMinutes).
uint32_t ConstCharGetWeeklyA();
uint32_t ConstCharGetWeeklyB();
uint32_t ConstCharGetWeeklyAAt(uint32_t minutes);
uint32_t ConstCharGetWeeklyBAt(uint32_t minutes);
// Hero ids of mercenary slots 0..7; 0 beyond.
uint32_t ConstCharGetMercenaryHero(unsigned slot);
// True for the four-character codes 'nonc' and 'nonn'.
bool ConstCharIsNonCode(uint32_t code);
