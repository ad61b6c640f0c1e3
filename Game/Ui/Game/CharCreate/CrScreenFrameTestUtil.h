// A creation screen under a game frame for the frame tests: the screen with
// recording hosts whose context broadcasts reach the frames, beside a
// pre-game scene that records what it is told.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrDoll.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

// Hands the context's messages to the frames, as the live host does.
class CrForwardingHost : public CrFakeHost {
public:
    void Broadcast(uint32_t msg, uint32_t param) override;
};

// The preview driver's item client and archive: items by equipment slot,
// the items whose files are not in yet, those whose files will not come, the
// items the client knows.
class CrFakeDollHost : public CrDollHost {
public:
    std::map<uint32_t, uint32_t> equipped;  // equipment slot -> item
    std::set<uint32_t> missing;
    std::set<uint32_t> givenUp;
    std::set<uint32_t> unknown;
    uint32_t budget = 60;
    unsigned ticks = 0;
    uint32_t EquippedItem(uint32_t e) override {
        const auto it = equipped.find(e);
        return it == equipped.end() ? 0 : it->second;
    }
    bool ItemKnown(uint32_t item) override { return !unknown.count(item); }
    CrDollFileState ItemFiles(uint32_t item) override {
        return givenUp.count(item) ? CR_DOLL_FILE_GIVEN_UP
               : missing.count(item) ? CR_DOLL_FILE_WAITING
                                     : CR_DOLL_FILE_READY;
    }
    void Tick(float) override { ++ticks; }
    void SetTextureBudget(uint32_t perFrame) override { budget = perFrame; }
};

// What the pre-game scene was sent: {message, first data word} (pieces:
// {item, equipment slot} as item * 16 + slot).
std::vector<std::pair<uint32_t, uint32_t>>& CrSceneLog();
// The scene's answer to the preview's extent query.
void CrSceneSetExtent(float lower, float upper);

class CrScreenFrameTest : public CtlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Shown(uint32_t child);
    FrameId Panel(uint32_t child) { return FrameGetChild(frame, child); }
    void Click(uint32_t child);
    // Steps through the Next button to `step`.
    void GoTo(uint32_t step);
    // The last camera the scene was asked for (-1: none).
    int32_t LastCamera();

    TestDefaultArchive archive{"hm-charcreate"};
    CrFakeDollHost dollHost;
    CrForwardingHost contextHost;
    CrFakeScreenHost host;
    FrameId game = 0;
    FrameId scene = 0;
    FrameId frame = 0;
    CrScreen* screen = nullptr;
};
