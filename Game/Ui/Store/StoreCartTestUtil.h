// A hand-built account for the store's tests: rights, features and region as
// the test sets them, and every broadcast recorded (and passed on to the
// frames when asked).
#pragma once

#include "Game/Ui/Store/StoreShopCart.h"

#include <map>
#include <vector>

struct StoreTestBroadcast {
    uint32_t msgId;
    uint32_t a;  // the index, or the first word of the record
    uint32_t b;  // the second word of the record
    bool operator==(const StoreTestBroadcast&) const = default;
};

class StoreTestAccount final : public StoreCartHost {
public:
    uint64_t rights = 0;
    uint64_t rightsEx = 0;
    std::map<uint16_t, uint32_t> features;
    uint32_t region = 1;
    std::vector<StoreTestBroadcast> broadcasts;
    bool toFrames = false;  // also broadcast on the frame system, for the store's controls

    uint64_t AccountRights() const override { return rights; }
    uint64_t AccountRightsEx() const override { return rightsEx; }
    uint32_t FeatureCount(uint16_t feature) const override;
    uint32_t StoreRegion() const override { return region; }
    void Broadcast(uint32_t msgId, void* data) override;
};
