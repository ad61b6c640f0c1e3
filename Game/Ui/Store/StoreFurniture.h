// The store frame's furniture: its back and forward buttons, the warning
// line, the logo, the top bar and the category tabs. Each notifies the
// store frame as its control table expects (a button or the logo 7 when
// clicked); the tabs choose a category for everyone with
// STORE_MSG_SET_CATEGORY.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreBackButtonProc(const FrameMsgHdr& hdr, void* data, void* out);     // "Back"
int32_t StoreCheckoutButtonProc(const FrameMsgHdr& hdr, void* data, void* out); // "Buy"
int32_t StoreWarningProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t StoreLogoProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t StoreTopBarProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t StoreCategoryTabsProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t STORE_LOGO_ART = 134737;
constexpr uint32_t STORE_TOP_BAR_ART = 200563;
constexpr uint32_t STORE_TABS_ART = 200548;
// The tabs' children: 0 upgrades (category 1), 1 campaigns (category 0).
enum : uint32_t {
    STORE_TABS_CODE_UPGRADES = 0,
    STORE_TABS_CODE_CAMPAIGNS = 1,
};
