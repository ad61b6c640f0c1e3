// What the feat board decides without frames: the pages with their tab and
// header texts, how a rank shows (a medal picture for the first three, the
// place as a number after them, and its text style), the caption of a
// feat, and how the detail tooltip flows the members' names onto lines.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t FEAT_BOARD_FEATS = 13;  // feat indexes below this
constexpr uint32_t FEAT_PAGES = 3;         // page codes 0, 1, 2
constexpr uint32_t FEAT_TEXT_NONE = 100298;
constexpr uint32_t FEAT_TEXT_RANK = 27505;   // "%num1%" place
constexpr uint32_t FEAT_TEXT_SCORE = 34034;  // page, place, score
constexpr uint32_t FEAT_RANK_IMAGES = 3;
// The medals and the places' pictures.
constexpr uint32_t FEAT_ART_RANKS = 193161, FEAT_ART_MEDALS = 193163;
constexpr uint32_t FEAT_MEDALS = 4;
// The most names the detail tooltip places.
constexpr uint32_t FEAT_DETAIL_NAMES = 8;

// A page's tab label and its header; FEAT_TEXT_NONE past the three.
uint32_t FeatPageTabText(uint32_t page);
uint32_t FeatPageHeaderText(uint32_t page);

// The feat's caption text; FEAT_TEXT_NONE for an index of 13 or more.
uint32_t FeatCaptionText(uint32_t feat);

struct FeatRankLook {
    bool image;          // a picture of FEAT_ART_RANKS, else the place's text
    uint32_t imageIndex;  // 0..2
    float imageSide;      // 32 for the first, 24 for the next two
    uint32_t textStyle;   // 8 first, 7 for the next two, 0 after
    bool operator==(const FeatRankLook&) const = default;
};
FeatRankLook FeatRankLookOf(uint32_t rank);
// The medal of the detail tooltip: min(rank, 3).
uint32_t FeatMedalOf(uint32_t rank);

// The names of the detail tooltip on lines within a width: each name's
// place, and for each bullet between two names whether it shows (it hides
// where the next name starts a new line). At most FEAT_DETAIL_NAMES names
// are placed; widths past that are left out.
struct FeatNameFlow {
    std::vector<MathVec2> names;    // the top left corner of each name
    std::vector<MathVec2> bullets;  // of each bullet (names - 1)
    std::vector<bool> bulletShown;
    float height = 0;
};
constexpr float FEAT_BULLET_SIDE = 7, FEAT_BULLET_GAP = 2;
FeatNameFlow FeatFlowNames(const std::vector<MathVec2>& sizes, float width);
