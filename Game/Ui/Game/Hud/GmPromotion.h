// The promotion notice: a small text panel about an account promotion, a
// plain announcement (type 0), an offer that ends at a date (type 1) or a
// countdown (type 2) refreshed every second. Its text comes from the
// account tables for the first of the account features 78 to 97 the
// account owns (132 when none). A link in the text opens the retailers'
// pages (features 79 and 81) or dismisses the panel (the others, with the
// broadcast 0x10000181 {1}). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

constexpr uint32_t GM_VIEW_CODE_PROMOTION = 294;
constexpr uint32_t GM_PROMOTION_TIMER = 0;
constexpr uint32_t GM_PROMOTION_CHILD_TEXT = 0;
constexpr uint32_t GM_PROMOTION_DEFAULT_FEATURE = 132;
constexpr uint32_t GM_PROMOTION_NONE = 10;  // no current promotion
constexpr uint32_t GM_MSG_PROMOTION_DISMISSED = 0x10000181;  // {u32 1}

// The create record: the message type and its words (type 0: promotion;
// type 1: promotion, remaining seconds, -, expiry as packed time; type 2:
// promotion, remaining seconds, flag).
struct GmPromotionMsg {
    uint32_t type;
    const uint32_t* data;
};

int32_t GmPromotionProc(const FrameMsgHdr& hdr, void* data, void* out);

// The view's promotion notice for the broadcasts 0x10000147, 0x10000148 and
// 0x10000149 (types 0, 1 and 2, the broadcast's words as the type's data):
// the view's notice (child 294) is replaced; a new one fades in. Type 0 is
// a 350 x 128 box in the middle of the screen, the others sit at the left
// 198 units above the bottom. A notice without its words is dropped.
constexpr uint32_t GM_MSG_PROMOTION_FIRST = 0x10000147;
FrameId GmPromotionShow(FrameId view, uint32_t msgId, const void* data);

// The first of the features 78 to 97 the account owns, else 132.
uint32_t GmPromotionChooseFeature();
// The panel's coded text for its state.
struct GmPromotionState {
    uint32_t type;
    uint32_t feature;
    uint32_t promotion;
    float remaining;
    uint32_t expiry;
    bool flag;
};
std::u16string GmPromotionBuildText(const GmPromotionState& state);
// The panel's state (tests), or null.
const GmPromotionState* GmPromotionGetState(FrameId panel);

// What the panel asks of the account and the platform; null members give
// the defaults (the game client's feature counts, the account's current
// promotion, the root's page opening, the built-in retailers).
struct GmPromotionWorld {
    uint32_t (*featureCount)(uint16_t feature);
    uint32_t (*currentPromotion)();
    void (*openUrl)(const char* address);
    const char* (*retailerUrl)(unsigned index);  // 0 and 1
};
void GmPromotionSetWorld(const GmPromotionWorld* world);  // null: the defaults
