// Log lines for tests to compare: what a log queue holds, taken out in order.
#pragma once

#include <string>
#include <vector>

#include "Base/Rtl/Log.h"

// Empties the queue; each line narrowed as TestNarrow does.
std::vector<std::string> TestLogTake(LogQueue* queue);
