// The updater's view radius and its entry points.
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Base/Rtl/Math.h"
#include "Engine/Map/Terrain/TrnConst.h"

#include <algorithm>

void TrnUpdaterInit(TrnUpdater* updater) {
    *updater = TrnUpdater{};
}

void TrnUpdaterFree(TrnUpdater*) {}

void TrnSetViewRadius(TrnUpdater* updater, float distance) {
    // The import checks the distance; clamp so that no float reaches the
    // conversion out of range.
    const float chunks = std::clamp(distance / CHUNK_WORLD_SIZE, 0.0f, 1e6f);
    updater->viewRadius = std::max(MathRoundToUnsigned(chunks), TRN_VIEW_RADIUS_MIN);
}

void TrnFlushTasks(TrnUpdater*, TrnTerrain*) {}

void TrnPrefsApply(TrnTerrain*) {}
