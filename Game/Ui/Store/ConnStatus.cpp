// The decisions of the connection status indicator and the clock.
#include "Game/Ui/Store/ConnStatus.h"

#include "Game/Download/Download.h"

namespace {

constexpr uint32_t kTextKibibytes = 47336;
constexpr uint32_t kTextMegabytes = 47337;
constexpr uint32_t kBytesPerMegabyte = 1024000;

bool ProgramIsActive() {
    return DownloadIsBusy();
}
uint32_t ProgramBytes() {
    uint32_t bytes = 0;
    DownloadGetBytes(&bytes);
    return bytes;
}
void ProgramTrackBegin() {
    DownloadTrackStart(false, false);
}
void ProgramTrackEnd() {
    DownloadTrackStop();
}
constexpr ConnStatusDownloads kProgram = {ProgramIsActive, ProgramBytes, ProgramTrackBegin, ProgramTrackEnd};

const ConnStatusDownloads* s_downloads = &kProgram;
bool s_enabled = false;
bool s_tracking = false;

}  // namespace

void ConnStatusSetDownloads(const ConnStatusDownloads* downloads) {
    s_downloads = downloads ? downloads : &kProgram;
    s_tracking = false;
}

void ConnStatusSetEnabled(bool on) {
    s_enabled = on;
    if (!on && s_tracking) {
        s_tracking = false;
        s_downloads->trackEnd();
    }
}

bool ConnStatusTracking() {
    return s_tracking;
}

ConnStatusTickResult ConnStatusTick(ConnStatusState* state, float seconds) {
    state->quietTime += seconds;
    bool show = false, changed = false;
    if (s_enabled) {
        const bool active = s_downloads->isActive();
        if (!s_tracking && active) {
            s_downloads->trackBegin();
            s_tracking = true;
            state->quietTime = 0;
        }
        if (s_tracking) {
            const uint32_t amount = s_downloads->bytes();
            changed = amount != state->downloadBytes;
            show = changed || state->quietTime <= CONN_STATUS_ICON_HOLD || active;
        }
    }
    ConnStatusTickResult result = {show != state->iconShown, changed};
    if (result.iconChanged) {
        state->iconShown = show;
        if (!show && s_tracking) {
            s_tracking = false;
            s_downloads->trackEnd();
        }
    }
    if (changed) {
        state->quietTime = 0;
        state->downloadBytes = s_downloads->bytes();
    }
    return result;
}

uint32_t ConnStatusLevel(uint32_t current, uint32_t lastMs, uint32_t averageMs) {
    if (lastMs == 0 && averageMs == 0)
        return current;
    const float last = float(lastMs);
    return last < 250.0f ? 0 : last < 750.0f ? 1 : 2;
}

ConnStatusAmount ConnStatusAmountText(uint32_t bytes) {
    if (bytes < kBytesPerMegabyte)
        return {kTextKibibytes, {bytes >> 10, 0}, 1};
    return {kTextMegabytes, {bytes / kBytesPerMegabyte, (bytes / 102400) % 10}, 2};
}

bool ClockDisplayFlags(uint32_t preference, unsigned formatFlags, unsigned* flags) {
    if (preference != 1 && preference != 2)
        return false;
    *flags = formatFlags | (preference == 2 ? 8u : 0u);
    return true;
}
