// The server-switchable client features.
#include "Game/Main/ClientFeature.h"

#include "Base/Rtl/Assert.h"

namespace {

struct FeatureRow {
    const char* name;
    bool defaultOn;
};

// Rows stand in the order of the ClientFeature enum, which indexes them. The lookup gets these
// names as they are, so changing one cuts it off from the server's value.
const FeatureRow s_features[CLIENT_FEATURES] = {
    {"CameraFollowsPlayer", false},
    {"Gamepad", true},
    {"Gamepad Auto-Target Switching", false},
    {"MobileHUD", false},
    {"OnScreenKeyboard", true},
    {"LargestFonts", true},
    {"PlatformNativeLogin", true},
    {"HdUi", true},
    {"AdvancedPostProcessing", true},
};

ClientFeatureLookup s_lookup;

}  // namespace

void ClientFeatureSetLookup(ClientFeatureLookup lookup) {
    s_lookup = lookup;
}

const char* ClientFeatureGetName(uint32_t index) {
    ASSERTMSG(index < CLIENT_FEATURES, "index < CLIENT_FEATURES");
    return s_features[index].name;
}

bool ClientFeatureIsEnabled(uint32_t index) {
    ASSERTMSG(index < CLIENT_FEATURES, "index < CLIENT_FEATURES");
    uint32_t value = 0;
    // A value the lookup finds beats the default even when it is 0; without a lookup or a value,
    // the default holds.
    if (s_lookup && s_lookup(s_features[index].name, &value))
        return value != 0;
    return s_features[index].defaultOn;
}
