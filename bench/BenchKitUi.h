// The UI on an off-screen device as the client shows its screens: the kit's
// whole archive, its forms and its English texts, in a property context of
// the benchmark's own; all of it ended again when the object goes.
#pragma once

#include "BenchArchive.h"
#include "BenchGl.h"

#include <string>

struct PropContext;

class BenchKitUi {
public:
    BenchKitUi() = default;
    BenchKitUi(const BenchKitUi&) = delete;
    BenchKitUi& operator=(const BenchKitUi&) = delete;
    ~BenchKitUi();

    // False with the reason when the archive or the device cannot be had.
    bool Start(uint32_t width, uint32_t height, std::string* error);
    // Runs UI frames until every text has decoded (20 s at most: texts and
    // font pages fill in the first frames), then extraFrames more.
    void Settle(int extraFrames);

    HGrDevice Device() const { return m_device; }

private:
    BenchArchive m_kit;  // outlives everything that reads from it
    HGrDevice m_device = nullptr;
    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
};
