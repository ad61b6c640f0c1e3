// Frames of the current map for picture tests (see MapFrameTestUtil.h).
#include "Engine/Map/MapFrameTestUtil.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Engine/Gr/GrTextureFile.h"

// Drains the terrain's task queue before the textures, both in a bounded number of rounds.
void TestMapFinishTerrainWork() {
    if (TrnTerrain* terrain = MapGetCurrent()->terrain) {
        // The guard ends the loop after 1000 rounds, should tasks keep queueing new ones.
        for (int guard = 0; guard < 1000 && TrnTaskCount(terrain->taskMgr); ++guard)
            TrnRunTasks(terrain, 100000);
        TrnRunTasks(terrain, 100000);
    }
    for (int i = 0; i < 4; ++i)
        GrTextureLoadFiles();
}
