// hm_terrain_view's window mode (see TerrainViewWindow.h).
#include "Tools/TerrainView/Main/TerrainViewWindow.h"

#include "Base/Os/OsInput.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr uint32_t kFlyFrames = 40;
constexpr float kFlyStep = 40.0f;
constexpr float kJump = 2000.0f;  // beyond half a chunk: a jump
// Frames with empty queues before a step counts as settled: the frame
// after the last task installs its generation, the next one draws it.
constexpr uint32_t kQuietFrames = 3;
constexpr uint32_t kKeyRepeat = 1u << 30;

// The camera's heading on the ground, unit length (x when it looks straight down).
MathVec3 Heading(const TerrainViewCamera& camera) {
    const float dx = camera.target.x - camera.eye.x, dy = camera.target.y - camera.eye.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-3f)
        return {1, 0, 0};
    return {dx / length, dy / length, 0};
}

void Move(TerrainViewCamera* camera, float distance) {
    const MathVec3 h = Heading(*camera);
    camera->eye.x += h.x * distance;
    camera->eye.y += h.y * distance;
    camera->target.x += h.x * distance;
    camera->target.y += h.y * distance;
}

bool OpenWindow(HGrDevice device, uint32_t width, uint32_t height) {
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_X, 0);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_Y, 0);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    GrDevSetTitle(device, u"hm_terrain_view");
    GrDevSetMode(device, GR_MODE_WINDOWED);
    return GrDevUpdate(device);
}

}  // namespace

int TerrainViewRunWindow(HGrDevice device, TrnTerrain* terrain, const TerrainViewLight& light,
                         TerrainViewCamera camera, uint32_t width, uint32_t height, bool borders) {
    if (!OpenWindow(device, width, height)) {
        fprintf(stderr, "hm_terrain_view: no window of %u x %u on the desktop\n", width, height);
        return 1;
    }
    OsInputInstallDesktopDriver();
    if (borders)
        TrnToggleChunkBorders(terrain);
    uint32_t step = 0, flyLeft = 0, quiet = 0;
    bool reported = false;
    for (;;) {
        bool quit = OsInputPump();
        OsInputRecord record;
        while (OsInputGetRecord(&record)) {
            if (record.kind != OS_INPUT_KEY_DOWN || (record.flag & kKeyRepeat))
                continue;
            const uint32_t key = record.value;
            if (key == KEY_ESCAPE) {
                quit = true;
                continue;
            }
            if (key == KEY_UP || key == KEY_A + ('W' - 'A'))
                flyLeft = kFlyFrames;
            else if (key == KEY_A + ('J' - 'A'))
                Move(&camera, kJump);
            else if (key == KEY_A + ('B' - 'A'))
                TrnToggleChunkBorders(terrain);
            else if (key >= KEY_0 && key < KEY_0 + TRN_TEX_QUALITY_TERM) {
                // As the options window applies the preference.
                TrnSetTexQuality(key - KEY_0);
                TrnPrefsApply(terrain);
            } else
                continue;
            ++step;
            reported = false;
            quiet = 0;
        }
        if (quit)
            break;
        if (flyLeft) {
            Move(&camera, kFlyStep);
            --flyLeft;
        }
        TrnUpdateFrame(terrain, camera.eye, camera.target, true);
        TerrainViewDraw(device, terrain, light, camera, width, height);
        GrDevEndFrame(device);
        OsInputTrimQueue();
        if (flyLeft || TrnTaskCount(terrain->taskMgr)) {
            quiet = 0;
            continue;
        }
        if (!reported && ++quiet >= kQuietFrames) {
            // The chunks' texture levels show what the quality keys changed.
            uint32_t levels[4] = {};
            for (const TrnChunk* chunk : terrain->chunkMgr.grid)
                if (chunk && chunk->textureLevelCurrent >= 0 && chunk->textureLevelCurrent < 4)
                    ++levels[chunk->textureLevelCurrent];
            fprintf(stderr, "hm_terrain_view: step %u settled (texture quality %u, chunks by texture level %u/%u/%u/%u)\n",
                    step, TrnGetTexQuality(), levels[0], levels[1], levels[2], levels[3]);
            fflush(stderr);
            reported = true;
        }
        // Nothing to build: the picture stands, so do not spin.
        if (reported)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return 0;
}
