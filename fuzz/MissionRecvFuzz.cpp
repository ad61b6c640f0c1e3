// libFuzzer target for sequences of mission messages: the input is decrypted
// stream bytes, decoded by the client's receive rows of every module of
// protocol 0 and handed to the mission client's handlers (travel and map
// messages, manifests and version lists, the stores, scores, teams and
// tournaments), in two pieces split where the first byte says. The shell,
// the downloads and the broadcasts are stand-ins that do nothing; the caches
// live in an archive of the target's own. After each input the mission
// context is reset and its cache emptied, so the memory it keeps stays
// within the bounds of its stores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Proto/GameProto.h"
#include "fuzz/FuzzTempFile.h"
#include "fuzz/GameStreamFuzz.h"

namespace {

const char s_key = 0;
uint32_t s_ms = 1000;
void (*s_done)() = nullptr;

MissionCliSystem QuietSystem() {
    MissionCliSystem s;
    s.requestPlay = [] {};
    s.requestTravel = [](uint32_t, uint32_t, uint32_t, int32_t, const char16_t*, const uint8_t*, const uint8_t*,
                         int32_t) {};
    s.connectGame = [](uint32_t, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t) {};
    s.cancel = [](uint32_t) {};
    s.endGame = [] { return 0u; };
    s.getLoginGuid = [](uint8_t out[16]) {
        for (unsigned i = 0; i < 16; ++i)
            out[i] = uint8_t(i);
    };
    s.accountTerritory = [] { return int32_t(0); };
    s.currentTerritory = [] { return int32_t(0); };
    s.setCurrentTerritory = [](int32_t) {};
    s.setServerPerf = [](uint32_t, uint32_t) {};
    s.prefValue = [](uint32_t) { return 0u; };
    s.loadingScreen = [] { return false; };
    s.requestFiles = [](uint32_t, const uint32_t*, uint32_t) {};
    s.callWhenDone = [](void (*function)(), uint32_t) { s_done = function; };
    s.cancelCallWhenDone = [](void (*)()) { s_done = nullptr; };
    s.cancelAll = [] {};
    s.broadcast = [](uint32_t, void*) {};
    s.addTimer = [](float, void (*)()) {};
    s.removeTimer = [](void (*)()) {};
    s.setMapId = [](uint32_t) {};
    s.nowMs = [] { return s_ms += 250; };
    s.fileTime = [] { return uint64_t(0x01D0000000000000ull) + uint64_t(s_ms) * 10000; };
    s.seconds = [] { return 500000000u + s_ms / 1000; };
    s.minutes = [] { return 9000000u + s_ms / 60000; };
    s.build = [] { return 30412u; };
    return s;
}

bool Setup() {
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    FuzzRegisterGameRows(&s_key, modules.data(), modules.size());
    // The caches' archive, in a folder of the target's own.
    const std::string path = FuzzTempFolder("hm-missionfuzz") + "/Hm.dat";
    FuzzTempRemember(path);
    const std::u16string wide(path.begin(), path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        abort();
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    MissionCliSetSystem(QuietSystem());
    // The item client's rows are fed too; its reservation timers go to the
    // agent timer queue, as in the game, since the target runs outside any
    // event context (the event-system timer it falls back to needs one).
    ItemCliWorld items;
    items.timerSchedule = [](uint32_t, uint32_t) {};
    items.timerRemove = [](uint32_t) {};
    ItemCliSetWorld(items);
    MissionCliSetResets(MissionCliResets{});
    GcGameSetSendTap([](const void*, unsigned) {});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    FuzzDispatchGameStream(&s_key, data, size);
    // A manifest's completion, as the download front end would call it.
    if (s_done) {
        void (*done)() = s_done;
        s_done = nullptr;
        done();
    }
    MissionCliStopDownloads();
    MissionCliContextReset();
    MissionCtx().download.queue.clear();
    MissionCtx().download.newSkillFiles.clear();
    TextRecycleBuffers();
    return 0;
}
