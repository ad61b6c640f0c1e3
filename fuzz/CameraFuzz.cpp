// The game camera under random requests, focus, marker and target changes,
// effects, shakes and jitters with raw float bits (as the server relays
// them), input, wheel and elapsed times (0, huge, NaN), over a stand-in map
// with a random height grid and random terrain profiles. Whenever the map
// and the agents are finite, every view the camera gives must be finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// Cuts the input into values from front to back. Past the end each byte reads as 0, so the set-up
// and a step begun on the last byte still finish; only More tells that the input has run out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_pos < m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Low byte first: bytes 01 02 00 00 give 0x0201, or 513. Missing bytes count as 0.
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Any float, NaN and infinities included.
    float Raw() {
        uint32_t bits = U32();
        float f;
        // Copies the bits instead of converting the number, so every float pattern can come up.
        memcpy(&f, &bits, 4);
        return f;
    }
    // A finite float in [-range, range].
    float Finite(float range) { return (float(U32() % 2000001u) / 1000000.0f - 1.0f) * range; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A view that is not finite stops the run.
void Check(const MathVec3& eye, const MathVec3& lookAt, float fov) {
    // A field of view of exactly 0 fails too, though it is finite.
    if (std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z) && std::isfinite(lookAt.x) &&
        std::isfinite(lookAt.y) && std::isfinite(lookAt.z) && std::isfinite(fov) && fov != 0.0f)
        return;
    fprintf(stderr, "CameraFuzz: kind %u: a view that is not finite: eye %g %g %g look-at %g %g %g fov %g\n", GmCamGetKind(), double(eye.x),
            double(eye.y), double(eye.z), double(lookAt.x), double(lookAt.y), double(lookAt.z), double(fov));
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    CamFakeWorld world;
    // The camera's state lives outside this function, so it is restarted before the new world is
    // attached; a run should depend on its own input only.
    GmCamRestart();
    GmCamSetWorld(&world);

    // A random height grid over part of the map and a random ground for the
    // profiles (the grid's own ground where it lies).
    int columns = 2 + in.Byte() % 70, rows = 2 + in.Byte() % 70;
    // Both sides are 2 to 71, so the grid holds 4 to 5041 heights.
    std::vector<float> heights(size_t(columns) * size_t(rows));
    // May be negative, which turns the hills into pits.
    float amplitude = in.Finite(800.0f);
    for (float& h : heights)
        h = amplitude * float(in.Byte()) / 255.0f;
    std::vector<unsigned> missing;
    if (in.Byte() & 1)
        missing.push_back(in.Byte() % 9);
    world.SetHeightGrid(columns, rows, heights, in.Finite(3000.0f), in.Finite(3000.0f), missing);
    world.profilePoints = 2 + in.Byte() % 40;
    // Either a fraction from 0 to 1 or the separate value -1.
    world.sightFraction = (in.Byte() & 1) ? float(in.Byte()) / 255.0f : -1.0f;
    world.currentMap = 685 + in.Byte() % 5;
    for (uint32_t id = 1; id <= 4; ++id) {
        CamFakeAgent agent;
        agent.pos = {in.Finite(5000.0f), in.Finite(5000.0f), in.Finite(500.0f)};
        // A range of 4 exceeds pi, so all headings are reachable, and the cosine and sine below
        // keep the facing at unit length.
        float yaw = in.Finite(4.0f);
        agent.facing = {std::cos(yaw), std::sin(yaw)};
        agent.height = in.Finite(300.0f);
        agent.charFlags = (in.Byte() & 1) ? CAM_CHAR_FLAG_LOW : 0;
        agent.status = (in.Byte() & 1) ? CAM_AGENT_STATUS_DEAD : 0;
        agent.team = (in.Byte() & 1) ? 0x6E6F6E63 : in.Byte() % 3;
        agent.filter = in.Byte();
        world.agents[id] = agent;
    }
    // Gives 0 to 4, while the loop above fills ids 1 to 4, so the focus may name an agent it did
    // not add.
    world.focusAgent = in.Byte() % 5;
    world.markers[1] = {in.Finite(5000.0f), in.Finite(5000.0f)};

    MathVec3 eye = {}, lookAt = {};
    float fov = 1.0f;
    // The cap of 400 steps bounds the time a long input can take.
    for (unsigned step = 0; step < 400 && in.More(); ++step) {
        uint8_t op = in.Byte();
        switch (op % 24) {
        case 0:
        case 1:
            GmCamSetMode(in.Byte() % CAM_REQUESTS, in.Byte() & 1);
            break;
        case 2:
            // Ids 0 and 5 are drawn as well, which the set-up adds no agent for.
            GmCamSetFocusAgent(in.Byte() % 6);
            break;
        case 3:
            GmCamSetFocusMarker(in.Byte() % 3);
            break;
        case 4:
            GmCamSetTargetAgent(in.Byte() % 6);
            break;
        case 5: {
            static const uint32_t kSkills[] = {2310, 2327, 2401, 2410, 2504, 3401, 17};
            // The last field and GmCamRemoveEffect both draw from 0 to 7, so additions and
            // removals often meet on the same number, repeats included.
            GmCamAddEffect({kSkills[in.Byte() % 7], 0, in.Byte() % 8u});
            break;
        }
        case 6:
            GmCamRemoveEffect(in.Byte() % 8u);
            break;
        case 7:
            GmCamShake(in.Raw(), in.Raw(), in.Raw());
            break;
        case 8:
            GmCamJitter(in.Raw(), in.Raw());
            break;
        case 9:
            GmCamInput(in.Byte() & 6, {in.Raw(), in.Raw()});
            break;
        case 10:
            GmCamWheel(in.Raw());
            break;
        case 11:
            GmCamSetWalkDirection({in.Raw(), in.Raw()});
            break;
        case 12:
            GmCamSetLookRate({in.Raw(), in.Raw()});
            break;
        case 13: {
            uint32_t handled = 0;
            static const uint32_t kKeys[] = {0, 7, 8, 26, 27, 0x32, 0x41, 0x44, 0x45, 0x51, 0x53, 0x57, 0x5A, 99};
            uint32_t key = kKeys[in.Byte() % 14];
            if (in.Byte() & 1)
                GmCamFlyKeyDown(key, &handled);
            else
                GmCamFlyKeyUp(key, &handled);
            break;
        }
        case 14: {
            uint32_t id = 1 + in.Byte() % 4;
            // Agents move only to finite places, because the check on the view holds only for a
            // finite world.
            world.agents[id].pos = {in.Finite(5000.0f), in.Finite(5000.0f), in.Finite(500.0f)};
            break;
        }
        case 15:
            world.cinematicRuns = in.Byte() & 1;
            // The position and field of view take raw bits, unlike the target; views checked
            // afterwards must be finite all the same.
            world.cinePosition = {in.Raw(), in.Raw(), in.Raw()};
            world.cineTarget = {in.Finite(5000.0f), in.Finite(5000.0f), in.Finite(500.0f)};
            world.cineFov = in.Raw();
            world.cineFlags = in.Byte() & 3;
            break;
        case 16:
            GmCamReset();
            break;
        case 17:
            GmCamOnAgentRemoved(in.Byte() % 6);
            break;
        case 18:
            GmCamSetReverse(in.Byte() & 1);
            GmCamSetFreeLook(in.Byte() & 1);
            GmCamSetInvertY(in.Byte() & 1);
            break;
        case 19:
            GmCamNoteWalkInput();
            GmCamNoteMoveInput();
            GmCamNoteInteraction();
            break;
        case 20:
            world.moveOrderRecent = in.Byte() & 1;
            world.followsPlayer = in.Byte() & 1;
            world.cameraDirection = {in.Finite(1.0f), in.Finite(1.0f)};
            break;
        default: {
            static const float kTimes[] = {0.0f, 0.016f, 0.1f, 1.0f, 1e6f, NAN, -1.0f, INFINITY};
            float dt = (in.Byte() & 1) ? kTimes[in.Byte() % 8] : in.Raw();
            // Marks the eye as unwritten: if x is still NaN after the update, no view is taken to
            // have been given and the check is skipped.
            eye = {NAN, NAN, NAN};
            GmCamUpdate(dt, &eye, &lookAt, &fov);
            if (!std::isnan(eye.x))
                Check(eye, lookAt, fov);
            MathVec3 p, t;
            float f;
            GmCamGetView(&p, &t, &f);
            // f has no starting value, so what GmCamGetView left is judged only while a controller
            // exists.
            if (GmCamGetController())
                Check(p, t, f);
            break;
        }
        }
    }
    // The world is a local, so the camera must let go of it before this function returns; the
    // restart then runs with no world attached.
    GmCamSetWorld(nullptr);
    GmCamRestart();
    return 0;
}
