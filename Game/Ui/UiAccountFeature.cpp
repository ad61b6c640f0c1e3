// Account features as the UI shows them (see UiAccountFeature.h).
#include "Game/Ui/UiAccountFeature.h"

#include "Base/Rtl/Assert.h"
#include "Game/Account/AcctCli.h"
#include "Game/Const/ConstAccount.h"

namespace {

// Each type's features; 0 for none (no feature has id 0).
constexpr uint32_t kFeatures[UI_UNLOCK_TYPES][2] = {{5, 0}, {36, 0}, {4, 0}, {2, 44}, {3, 45}};

// Guards the index into kFeatures. UI_UNLOCK_TYPE_NONE is 5, one past the last row, so a result of
// UiAccountFeatureGetType needs a check before it is passed on.
void CheckType(uint32_t unlockType) {
    if (unlockType >= UI_UNLOCK_TYPES)
        FATAL("No valid case for switch variable 'unlockType'");
}

}  // namespace

uint32_t UiAccountFeatureGetNameTextId(uint32_t unlockType) {
    CheckType(unlockType);
    // The first feature alone names the type; a second one only adds to the available count.
    return ConstAccountGetFeatureTextId(kFeatures[unlockType][0]);
}

uint32_t UiAccountFeatureGetAvailable(uint32_t unlockType) {
    CheckType(unlockType);
    uint32_t count = 0;
    // Type 3 adds the counts of features 2 and 44, type 0 that of feature 5 alone.
    for (uint32_t feature : kFeatures[unlockType])
        if (feature)
            count += AccountCliGetAvailableCount(feature);
    return count;
}

uint32_t UiAccountFeatureGetType(uint32_t feature) {
    // Feature 0 is ruled out because it would match the empty second slot of type 0.
    for (uint32_t type = 0; type < UI_UNLOCK_TYPES; ++type)
        if (feature && (kFeatures[type][0] == feature || kFeatures[type][1] == feature))
            return type;
    return UI_UNLOCK_TYPE_NONE;
}
