// The UI's rest (see MainRest.h).
#include "Game/Main/Program/MainRest.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Text/Text.h"
#include "Game/Download/Download.h"
#include "Game/Ui/Controls/UiCtlAnimSelection.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Among the last of the render step's handlers: the frame was drawn.
constexpr uint32_t kPriority = 0;

MainRestWatch s_watch;
std::vector<MainRestMotion> s_motions;
bool s_started;
uint32_t s_repaints;
std::unordered_set<uint32_t> s_missingStrings;  // string files given up, each logged once

// Repaints that change the screen. An animated selection border runs for as
// long as it shows (like the focus blink): waiting for it to stop would
// wait for ever, so its steps do not count.
void OnRepaint(FrameId frameId) {
    if (!FrameHasClass(frameId, UiCtlAnimSelectionProc))
        ++s_repaints;
}

bool Settled() {
    // A string file that will not come any more is not waited for.
    if (!FrameContentIsSettled() || TextIsLoadingExcept(MainRestGivesUpStringFile) ||
        DownloadFetchPendingCount() || GrTextureFileTable2d().PendingCount())
        return false;
    return std::none_of(s_motions.begin(), s_motions.end(), [](MainRestMotion moving) { return moving(); });
}

void OnRender(const EventInfo&, const void*) {
    const MainRestSample sample = {FrameCacheRecordCount() + s_repaints, Settled()};
    if (s_watch.OnFrame(sample))
        LogWrite(LOG_DEBUG, "Ui: at rest %u", s_watch.RestCount());
}

}  // namespace

bool MainRestWatch::OnFrame(const MainRestSample& sample) {
    const bool still = m_sampled && sample.settled && sample.drawChanges == m_lastChanges;
    m_sampled = true;
    m_lastChanges = sample.drawChanges;
    if (!still) {
        m_quietFrames = 0;
        m_atRest = false;
        return false;
    }
    if (m_atRest || ++m_quietFrames < MAIN_REST_FRAMES)
        return false;
    m_atRest = true;
    ++m_rests;
    return true;
}

bool MainRestGivesUpStringFile(uint32_t fileId) {
    if (FileExistsId(nullptr, fileId, 0) || DownloadFetchFile(fileId) == DOWNLOAD_FETCH_WAITING)
        return false;
    if (s_missingStrings.insert(fileId).second)
        LogWrite(LOG_ERROR, "Ui: string file %u did not arrive; the rest does not wait for it", fileId);
    return true;
}

void MainRestAddMotion(MainRestMotion motion) {
    if (std::find(s_motions.begin(), s_motions.end(), motion) == s_motions.end())
        s_motions.push_back(motion);
}

void MainRestStart() {
    if (s_started)
        return;
    s_started = true;
    FrameContentSetRepaintObserver(OnRepaint);
    EventAddHandler(EVENT_RENDER, OnRender, kPriority);
}

void MainRestStop() {
    s_missingStrings.clear();
    if (!s_started)
        return;
    s_started = false;
    EventRemoveHandler(EVENT_RENDER, OnRender);
    FrameContentSetRepaintObserver(nullptr);
}
