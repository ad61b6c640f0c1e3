// The size limit of log files (LogFileOpen, LogFileOpenPrivate): a file that
// would pass it gets one line saying so and nothing more, so a flood of
// messages (a hostile server can cause one) never fills the disk.
#pragma once

#include <cstdint>

constexpr uint64_t LOG_FILE_MAX_BYTES = 64ull * 1024 * 1024;

// Changes the limit, for the files open and those opened later.
void LogFileSetLimit(uint64_t bytes);
