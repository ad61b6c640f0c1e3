// The model preload cache: callers about to show a model ask each frame
// whether its file is ready, so that it appears whole instead of loading on
// the game thread when first drawn. The cache starts a background read of
// the expanded file, loads the model's shared records once the data has
// arrived, and keeps the 32 most recently asked-for models loaded. Game
// thread only.
#pragma once

#include "Base/Rtl/Exe/File.h"

#include <cstdint>

constexpr uint32_t MODEL_PRELOAD_KEEP = 32;

// Non-zero when the model can be created without waiting: at once for a
// disk path, a file whose geometry is loaded and a file with no expanded
// stream yet (it is expanded when created); otherwise once its entry has
// finished loading.
int ModelPreloadFile(const char16_t name[]);
// Finishes pending entries whose data arrived, then trims the finished ones
// past 32, oldest first.
void ModelPreloadTick();
void ModelPreloadShutdown();

uint32_t ModelPreloadGetCount();
// The readiness test of an open file (FileIsReady unless a test sets its own).
void ModelPreloadSetReadyTest(bool (*ready)(HFile file));
