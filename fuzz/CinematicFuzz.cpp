// libFuzzer target for cinematics as the game server drives them: the input
// is a run of steps {u8 kind, u8 length, bytes}: a script chunk, an empty
// chunk, an actor, start, empty start, a track, skip, end request, skip
// count, a map change, or an update of up to a quarter second. A mute sound
// device and world hooks that know one actor stand in for the game. Each
// run ends with a map change, which must leave nothing running.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiWorld.h"

namespace {

bool Setup() {
    FrameRootCreate();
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
    return true;
}

void Recv(const std::vector<uint32_t>& words) {
    CinematicCliRecv(words.data(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        const uint32_t value = length ? bytes[0] : 0;
        switch (kind % 11) {
            case 0: {  // a chunk, repeated up to four times so scripts grow past a chunk
                std::vector<uint8_t> msg(8 + CINE_SCRIPT_CHUNK);
                const uint32_t head[2] = {CINE_MSG_SCRIPT, uint32_t(length)};
                memcpy(msg.data(), head, 8);
                memcpy(msg.data() + 8, bytes, length);
                for (unsigned i = 0; i <= (kind >> 6u); ++i)
                    CinematicCliRecv(msg.data(), nullptr);
                break;
            }
            case 1: Recv({CINE_MSG_SCRIPT, 0}); break;
            case 2: {
                std::vector<uint32_t> msg(3 + CINE_ACTOR_NAME_UNITS / 2, 0);
                msg[0] = CINE_MSG_ADD_ACTOR;
                msg[1] = value;
                msg[2] = length > 1 ? bytes[1] : 7;
                memcpy(&msg[3], bytes, std::min<size_t>(length, CINE_ACTOR_NAME_UNITS * 2));
                CinematicCliRecv(msg.data(), nullptr);
                break;
            }
            case 3: Recv({CINE_MSG_START}); break;
            case 4: Recv({CINE_MSG_START_EMPTY, value}); break;
            case 5: Recv({CINE_MSG_PLAY_TRACK, value}); break;
            case 6: Recv({CINE_MSG_SKIP_TO_END}); break;
            case 7: Recv({CINE_MSG_REQUEST_END}); break;
            case 8: Recv({CINE_MSG_SKIP_COUNT, value, value}); break;
            case 9: CinematicCliStop(); break;
            case 10: {
                MathVec3 pos, look;
                float fov;
                uint32_t flags;
                CinematicCliUpdate(float(value) / 1024.0f, &pos, &look, &fov, &flags);
                break;
            }
        }
        TextRecycleBuffers();
    }
    CinematicCliStop();
    if (CinematicCliIsRunning())
        abort();
    CinematicCliReset();
    return 0;
}
