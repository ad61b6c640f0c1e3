// The score summary of the heads-up display: the match's headline, either
// a text per team side by side (each in its team's light colour, with the
// single text above them) or one white text across. A team's text that
// changes flashes beside it. The create data is a ScoreSummaryRecord (by
// address); SCORE_SUMMARY_MSG_UPDATE brings the next. Procedure
// ScoreSummaryProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Score/ScoreSummaryRules.h"

#include <cstdint>

enum : uint32_t {
    SCORE_SUMMARY_CODE_TEXT1 = 0,
    SCORE_SUMMARY_CODE_TEXT2 = 1,
    SCORE_SUMMARY_CODE_FLASH1 = 2,
    SCORE_SUMMARY_CODE_FLASH2 = 3,
    SCORE_SUMMARY_CODE_SINGLE = 4,
};
constexpr uint32_t SCORE_SUMMARY_MSG_UPDATE = 84;  // data: const ScoreSummaryRecord*
// For tests: how often text 1 and text 2 have flashed (out: uint32_t[2]).
constexpr uint32_t SCORE_SUMMARY_MSG_GET_FLASHES = 0x7EC50B03;

int32_t ScoreSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);
