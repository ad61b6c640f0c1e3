// The all-bags window: the carried bags 0 to 3 stacked in one scrolling
// column, each a bag control (InvBag.h). With the collapse-bags option the
// bags lose their captions and backgrounds and continue each other's rows,
// so they read as one grid. It follows the bag broadcasts and the option,
// and builds its column again on each. It is the registry's row
// "InvAggregate"; while it is open the inventory window shows bag 4.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

constexpr uint32_t INV_AGGREGATE_CODE_VIEW = 0;
constexpr uint32_t INV_AGGREGATE_BAGS = 4;  // bag slot 4 is not shown here
constexpr float INV_AGGREGATE_GAP = 4.0f;

// Where the column puts bags of the given measured heights in a client
// area of height `height` (their bottom edges), and the height it needs.
// Collapsed: no gaps, and a bag of height 1.0001 or less takes no room.
std::vector<float> InvAggregateStack(const std::vector<float>& heights, float height, bool collapsed);
float InvAggregateHeight(const std::vector<float>& heights, bool collapsed);
// The styles of the bag controls for the option.
uint32_t InvAggregateBagStyles(bool collapsed);

int32_t InvAggregateProc(const FrameMsgHdr& hdr, void* data, void* out);
// The frame list that holds the bags (0 when not an all-bags window).
FrameId InvAggregateGetList(FrameId window);
