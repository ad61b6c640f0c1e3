// The URL link text: a text button labelled with one of a fixed set of
// localised texts that opens the web page of its URL id when clicked
// (account management, support and store pages). A frame names its row of
// the table as create parameter and can change it later. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct UiCtlUrlInfo {
    uint32_t urlId;   // of the URL table (UiOpenUrl)
    uint32_t textId;  // the label
};
constexpr uint32_t UI_CTL_URL_ROWS = 26;

// The row's URL id and label; row below UI_CTL_URL_ROWS.
const UiCtlUrlInfo& UiCtlUrlGetInfo(uint32_t row);

// Data: the new row itself.
constexpr uint32_t UI_CTL_URL_MSG_SET_ROW = 95;

// Base CtlTextBtnProc; create parameter: the row as a value.
int32_t UiCtlUrlProc(const FrameMsgHdr& hdr, void* data, void* out);
