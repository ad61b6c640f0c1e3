// The program's preferences start from the kit's key bindings.
#include <gtest/gtest.h>

#include <vector>

#include "Base/Os/OsInput.h"
#include "Game/Const/ConstKey.h"
#include "Game/Main/Program/MainPref.h"
#include "Game/Pref/PrefTestUtil.h"

namespace {

using MainPrefKeys = PrefFixture;

TEST_F(MainPrefKeys, TheKitsBindingsAreTheDefaults) {
    MainPrefInstallHooks();
    Load();
    const uint32_t* keys = PrefGetKeys();
    const uint32_t* kit = ConstKeyGetDefaultBindings();
    EXPECT_EQ(std::vector<uint32_t>(keys, keys + KEYS), std::vector<uint32_t>(kit, kit + KEYS));
    // The game menu's key, as the README names it: F10 (action 135).
    EXPECT_EQ(keys[KEY_F1 + 9], 135u);
}

}  // namespace
