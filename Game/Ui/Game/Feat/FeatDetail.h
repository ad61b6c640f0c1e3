// The feat detail tooltip: the medal of a place, the map's name, the page
// with the place and the score, and the names of the party's members (at
// most eight, with a bullet between two names on one line). Procedure
// FeatDetailProc (base UiCtlTipProc); the create parameter is a
// FeatDetailParam. An entry the mission client no longer holds gives an
// empty tooltip. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct FeatDetailParam {
    uint32_t feat;
    uint32_t page;
    uint32_t rank;
};
enum : uint32_t {
    FEAT_DETAIL_CODE_MEDAL = 0,
    FEAT_DETAIL_CODE_SCORE = 1,
    FEAT_DETAIL_CODE_MAP = 2,
    FEAT_DETAIL_CODE_NAME_FIRST = 3,    // up to 3 + 7
    FEAT_DETAIL_CODE_BULLET_FIRST = 11,  // up to 11 + 6
};
constexpr float FEAT_DETAIL_MEDAL_WIDTH = 64, FEAT_DETAIL_MEDAL_HEIGHT = 96;
constexpr float FEAT_DETAIL_MIN_TEXT_WIDTH = 224, FEAT_DETAIL_EXTRA_WIDTH = 68;

int32_t FeatDetailProc(const FrameMsgHdr& hdr, void* data, void* out);
