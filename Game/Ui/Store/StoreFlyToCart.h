// The picture of an item just added to the cart, flying from the details
// pane into the cart button with one loop on its way, then fading out.
// The category page makes one per add (several may fly at once).
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Store/StoreDetails.h"

#include <cmath>
#include <cstdint>

// Create parameter: a const StoreFlyRecord* in the parent's coordinates.
int32_t StoreFlyToCartProc(const FrameMsgHdr& hdr, void* data, void* out);

struct StoreFlyPlace {
    float x, y, size;
};
// Where the picture is at progress t (0 start, 1 in the cart).
StoreFlyPlace StoreFlyAt(const StoreFlyRecord& fly, float t);
