// The store tests' account.
#include "Game/Ui/Store/StoreCartTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Store/StoreMsg.h"

// Answers feature lookups from the test's own map, with 0 for a missing one, and records each
// broadcast before passing it on.
uint32_t StoreTestAccount::FeatureCount(uint16_t feature) const {
    const auto it = features.find(feature);
    return it == features.end() ? 0 : it->second;
}

void StoreTestAccount::Broadcast(uint32_t msgId, void* data) {
    // These two ids carry a pointer to a record, which must not be null.
    if (msgId == STORE_MSG_UPDATE_QUANTITY || msgId == STORE_MSG_CART_ITEM_REPLACED) {
        const auto* words = static_cast<const uint32_t*>(data);
        broadcasts.push_back({msgId, words[0], words[1]});
    } else {
        broadcasts.push_back({msgId, uint32_t(reinterpret_cast<uintptr_t>(data)), 0});
    }
    if (toFrames)
        FrameBroadcast(msgId, data, nullptr);
}
