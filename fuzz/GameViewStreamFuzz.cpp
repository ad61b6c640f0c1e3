// libFuzzer target for the whole game-server stream as the game view sees
// it: the input is decrypted stream bytes, decoded by the client's receive
// rows of the character, party, guild, item, trade, gadget and cinematic
// modules and handed to their handlers, whose UI broadcasts reach a live
// game view with every heads-up display element built so far and its
// routing's effects installed (effects that accept everything), on the
// null device. No assertion fires; no registry window exists twice; once
// the view is destroyed no frame of it is left. After each input the
// modules are reset, so the memory they keep stays within their tables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiWorld.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Party/PartyCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "fuzz/GameStreamFuzz.h"
#include "fuzz/GameViewFuzzCheck.h"

namespace {

const char s_key = 0;

int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

GmRouteEffects AcceptingEffects() {
    GmRouteEffects e{};
    e.chatLine = [](uint32_t, uint32_t, TextCodedString) {};
    e.accountFeature = [](uint32_t feature, uint32_t* state, uint32_t* count, uint32_t* nameText) {
        *state = feature % 6;
        *count = feature % 3;
        *nameText = 1;
        return true;
    };
    e.playerOfAgent = [](uint32_t agent) { return agent % 4 == 0 ? agent / 4 : 0u; };
    e.localPlayer = [] { return 1u; };
    e.playerRecord = [](uint32_t player, uint32_t* agent, uint32_t* kind) {
        *agent = player * 4;
        *kind = player % 2;
        return true;
    };
    e.heroName = [](uint32_t hero) -> const char16_t* { return hero % 2 ? u"Fen" : nullptr; };
    e.agentPosition = [](uint32_t agent, MathVec3* out) {
        *out = MathVec3{float(agent % 1000), 0, 0};
        return true;
    };
    e.focusAgent = [] { return 1u; };
    e.controlledAgent = [] { return 1u; };
    e.nowMs = [] { return uint64_t(100000); };
    e.itemQuantity = [](uint32_t item) { return item % 3; };
    return e;
}

bool Setup() {
    FrameInputInstall();
    FrameDrawRegister();
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    // The mission rows need an archive for their caches; their target of
    // their own covers them.
    for (unsigned i = 0; i < count; ++i)
        if (std::string(list[i]->name) != "mission")
            modules.push_back(list[i]);
    FuzzRegisterGameRows(&s_key, modules.data(), modules.size());
    CharCliStart();
    ItemCliWorld items;
    items.syncTime = [] { return 1000u; };
    items.timerSchedule = [](uint32_t, uint32_t) {};
    items.timerRemove = [](uint32_t) {};
    items.requestFiles = [](uint32_t, const uint32_t*, uint32_t) {};
    items.callWhenDone = [](void (*)()) {};
    items.cancelCallWhenDone = [](void (*)()) {};
    ItemCliSetWorld(items);
    GadgetWorldApi gadgets;
    gadgets.viewCreate = [](uint32_t) {};
    gadgets.viewSetColor = [](uint32_t, const float*) {};
    gadgets.propSetColorAdjust = [](uint32_t, const float*) {};
    gadgets.propPlaySequence = [](uint32_t, uint32_t, uint32_t) {};
    gadgets.teamValid = [](uint32_t team) { return team < 4; };
    GadgetSetWorldApi(gadgets);
    SndSetDeviceKind(SND_DEVICE_MUTE);
    SndInit(1);
    CineWorldApi world;
    world.avValidate = [](uint32_t agent) { return agent == 7; };
    world.avGetPos = [](uint32_t, MathVec3* p) {
        *p = MathVec3{1, 2, 3};
        return true;
    };
    world.avGetHeight = [](uint32_t) { return 80.0f; };
    world.mapGroundHeight = [](float x, float y) { return x - y; };
    CineSetWorldApi(world);
    static const GmViewServices none{};
    GmViewSetServices(&none);
    GmHudInstall();
    const GmRouteEffects effects = AcceptingEffects();
    GmViewSetRouteEffects(&effects);
    for (uint32_t i = 0; i < GM_ROUTE_PROCS; ++i)
        GmViewSetRouteProc(GmRouteProc(i), PlainProc);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    const FrameId root = FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    const FrameId view = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
    // The developer's skill-use lines too, so that the character events
    // that share their ids reach them.
    GmViewRouteSetDeveloper(view, true);
    FuzzDispatchGameStream(&s_key, data, size);
    if (FrameIsValid(view)) {
        FuzzCheckWindowsOnce(view);
        FrameDestroy(view);
    }
    FuzzCheckNoFrameLeft(root);
    FrameRootDestroy();
    CharCliContextReset();
    PartyCliReset();
    GuildCliReset();
    ItemCliReset();
    TradeCliReset();
    GadgetCliReset();
    CinematicCliReset();
    TextRecycleBuffers();
    return 0;
}
