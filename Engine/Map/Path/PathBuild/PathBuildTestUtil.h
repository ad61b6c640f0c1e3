// Helpers of the trapezoid builder's tests: built maps wrapped in the
// chunk's full form so the path loader can read them, and the log lines a
// build writes.
#pragma once

#include "Base/Rtl/Log.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole chunk around maps built one after the other into `maps`.
std::vector<uint8_t> PathBuildTestChunk(const TArray<uint8_t>& maps, uint32_t mapCount);

// Collects the log lines written while it lives.
struct PathBuildTestLog {
    LogQueue* queue = LogQueueCreate(0);
    PathBuildTestLog() = default;
    PathBuildTestLog(const PathBuildTestLog&) = delete;
    PathBuildTestLog& operator=(const PathBuildTestLog&) = delete;
    ~PathBuildTestLog() { LogQueueDestroy(queue); }
    bool Has(const std::string& part) const;
};
