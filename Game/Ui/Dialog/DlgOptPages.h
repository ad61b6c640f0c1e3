// The pages of the options window and what their tests and the window
// share: the page procedures, and the child codes of the general page.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t DlgOptGeneralProc(const FrameMsgHdr& hdr, void* data, void* out);

// General page children: labels 0..3 and 29..31, check boxes 5..28, the
// header 32 and the lists and sliders 33..38 (the clock list is 4).
enum : uint32_t {
    DLG_OPT_GENERAL_LANGUAGES_TEXT = 0,
    DLG_OPT_GENERAL_AUDIO_TEXT = 1,
    DLG_OPT_GENERAL_FILTER_TEXT = 2,
    DLG_OPT_GENERAL_CLOCK_TEXT = 3,
    DLG_OPT_GENERAL_CLOCK_LIST = 4,
    DLG_OPT_GENERAL_CHECK_FIRST = 5,
    DLG_OPT_GENERAL_CHECK_KOREAN_RATINGS = 10,
    DLG_OPT_GENERAL_CHECK_LAST = 28,
    DLG_OPT_GENERAL_FLOATER_TEXT = 29,
    DLG_OPT_GENERAL_FOV_TEXT = 30,
    DLG_OPT_GENERAL_ROTATE_TEXT = 31,
    DLG_OPT_GENERAL_HEADER = 32,
    DLG_OPT_GENERAL_LANGUAGES_LIST = 33,
    DLG_OPT_GENERAL_AUDIO_LIST = 34,
    DLG_OPT_GENERAL_FILTER_LIST = 35,
    DLG_OPT_GENERAL_FLOATER_SLIDER = 36,
    DLG_OPT_GENERAL_FOV_SLIDER = 37,
    DLG_OPT_GENERAL_ROTATE_SLIDER = 38,
};

// A check box row of the general page: its child code, frame name, text,
// flag preference and whether checked means the flag is clear.
struct DlgOptGeneralCheck {
    uint32_t childCode;
    const char16_t* name;
    uint32_t textId;
    uint32_t flag;
    bool inverted;
};
extern const DlgOptGeneralCheck kDlgOptGeneralChecks[24];

// The audio list's item that makes the audio follow the text language.
constexpr uint32_t DLG_OPT_AUDIO_MATCH_TEXT = 0xFFFF;
