// The feat board's rules (see FeatModel.h).
#include "Game/Ui/Game/Feat/FeatModel.h"

#include "Game/Const/ConstVisual.h"

#include <algorithm>

namespace {

// Maps pages, feats and ranks to what is shown for them, and breaks a list of name sizes into
// lines. The functions keep no state and answer out-of-range input with a fallback instead of
// failing.
constexpr uint32_t kTabTexts[FEAT_PAGES] = {31715, 31843, 58890};
constexpr uint32_t kHeaderTexts[FEAT_PAGES] = {32232, 32233, 58891};

}  // namespace

uint32_t FeatPageTabText(uint32_t page) {
    return page < FEAT_PAGES ? kTabTexts[page] : FEAT_TEXT_NONE;
}

uint32_t FeatPageHeaderText(uint32_t page) {
    return page < FEAT_PAGES ? kHeaderTexts[page] : FEAT_TEXT_NONE;
}

uint32_t FeatCaptionText(uint32_t feat) {
    if (feat >= FEAT_BOARD_FEATS)
        return FEAT_TEXT_NONE;
    // The index is checked first, so the constant table is asked only for feats below 13; a
    // missing record gives the same fallback text.
    const ConstFeat* data = ConstFeatGetData(feat);
    return data ? data->textId : FEAT_TEXT_NONE;
}

FeatRankLook FeatRankLookOf(uint32_t rank) {
    if (rank == 0)
        return {true, 0, 32, 8};
    if (rank < FEAT_RANK_IMAGES)
        return {true, rank, 24, 7};
    return {false, 0, 0, 0};
}

uint32_t FeatMedalOf(uint32_t rank) {
    return std::min(rank, FEAT_MEDALS - 1);
}

FeatNameFlow FeatFlowNames(const std::vector<MathVec2>& sizes, float width) {
    FeatNameFlow flow;
    const size_t count = std::min<size_t>(sizes.size(), FEAT_DETAIL_NAMES);
    float x = 0, y = 0, lineHeight = 0;
    for (size_t i = 0; i < count; ++i) {
        const MathVec2 size = sizes[i];
        if (i > 0) {
            // Between two names on one line: a gap, the bullet, a gap.
            const float after = x + FEAT_BULLET_GAP + FEAT_BULLET_SIDE + FEAT_BULLET_GAP;
            // With width 224 and names 100 wide, the second starts at 100 + 2 + 7 + 2 = 111 and
            // ends at 211. The third would end at 322, so it wraps to x 0.
            const bool wraps = after + size.x > width;
            if (wraps) {
                y += lineHeight;
                x = 0;
                lineHeight = 0;
            }
            // The bullet is centred on the taller of the line so far and the coming name.
            const float lineMiddle = y + std::max(lineHeight, size.y) / 2;
            flow.bullets.push_back({wraps ? 0 : x + FEAT_BULLET_GAP, lineMiddle - FEAT_BULLET_SIDE / 2});
            flow.bulletShown.push_back(!wraps);
            if (!wraps)
                x = after;
        }
        flow.names.push_back({x, y});
        x += size.x;
        lineHeight = std::max(lineHeight, size.y);
    }
    flow.height = y + lineHeight;
    return flow;
}
