// Log lines for tests (see LogTestUtil.h).
#include "Base/Rtl/LogTestUtil.h"

#include "Base/Rtl/StrTestUtil.h"

std::vector<std::string> TestLogTake(LogQueue* queue) {
    std::vector<std::string> lines;
    unsigned severity;
    // Each text is narrowed into its own string before the next read, which may invalidate the
    // pointer.
    while (const char16_t* text = LogQueueGet(queue, &severity))
        lines.push_back(TestNarrow(text));
    return lines;
}
