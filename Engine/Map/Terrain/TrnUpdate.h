// The terrain's per-frame updater: for now the view radius in chunks that
// the payload's view distance sets, and the entry points the terrain's
// creation and destruction call (the preferences and the task flush).
#pragma once

#include <cstdint>

struct TrnTerrain;

constexpr uint32_t TRN_VIEW_RADIUS_MIN = 3;

struct TrnUpdater {
    uint32_t viewRadius = 8;  // the nearest integer of 25000 / 3072
};

void TrnUpdaterInit(TrnUpdater* updater);
void TrnUpdaterFree(TrnUpdater* updater);
// View radius = the nearest integer of distance / 3072, at least 3.
void TrnSetViewRadius(TrnUpdater* updater, float distance);
// Runs every queued task; the terrain queues none yet.
void TrnFlushTasks(TrnUpdater* updater, TrnTerrain* terrain);
// Applies the terrain preferences; nothing depends on them yet.
void TrnPrefsApply(TrnTerrain* terrain);
