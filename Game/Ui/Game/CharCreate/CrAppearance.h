// The appearance choices of character creation: how many choices a grid
// shows for a property, the value a choice stores in the packed appearance
// word and back, and the random appearance a new character starts with. Used
// by the creation context and the appearance grids.
#pragma once

#include <cstdint>

// Appearance properties of the packed word.
constexpr unsigned CHAR_APPEARANCE_FACE = 0;
constexpr unsigned CHAR_APPEARANCE_HAIR_COLOR = 1;
constexpr unsigned CHAR_APPEARANCE_HAIR_STYLE = 2;
constexpr unsigned CHAR_APPEARANCE_PROFESSION = 3;
constexpr unsigned CHAR_APPEARANCE_RACE = 4;
constexpr unsigned CHAR_APPEARANCE_HEIGHT = 5;
constexpr unsigned CHAR_APPEARANCE_SEX = 6;
constexpr unsigned CHAR_APPEARANCE_SKIN_COLOR = 7;

// A grid has this many cells; a property never offers more choices.
constexpr unsigned CR_GRID_CELLS = 16;

// The composite layer's choice counts: kinds 10/11 the faces of sex 1/0,
// 12/13 the hair styles of sex 1/0, for a campaign and profession.
using CrCompositeCountFn = unsigned (*)(unsigned kind, unsigned campaign, unsigned profession);

// Until the composite layer is built, its counts come from the constant
// appearance limits of the campaign.
unsigned CrCompositeCountFromLimits(unsigned kind, unsigned campaign, unsigned profession);

// The choices shown for a property, at most CR_GRID_CELLS (the composite data
// may name more than a grid can show).
unsigned CrAppearanceGetChoiceCount(CrCompositeCountFn composite, unsigned campaign, unsigned sex,
                                    unsigned profession, unsigned property);

uint32_t CrAppearanceIndexToValue(unsigned property, unsigned index, unsigned campaign, unsigned sex,
                                  unsigned profession);
uint32_t CrAppearanceValueToIndex(unsigned property, uint32_t value, unsigned campaign, unsigned sex,
                                  unsigned profession);

// A random appearance word for (campaign, profession, sex) drawing from
// `rand`; 0 when the combination has no faces, hair styles or selectable
// colours.
uint32_t CrRandomAppearance(CrCompositeCountFn composite, uint32_t (*rand)(void* user), void* user,
                            unsigned campaign, unsigned profession, unsigned sex);

// The property's field of a word, and a word with one field replaced.
uint32_t CrAppearanceGet(uint32_t word, unsigned property);
uint32_t CrAppearanceWith(uint32_t word, unsigned property, uint32_t value);
