// The agent views' entries (see AgentView.h).
#include "Game/AgentView/AgentView.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharBarBatch.h"
#include "Game/AgentView/AvCharData.h"
#include "Game/AgentView/AvDecal.h"
#include "Game/AgentView/AvExplore.h"
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvMannequin.h"
#include "Game/AgentView/AvModelView.h"
#include "Game/AgentView/AvMusic.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvStreak.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"

#include <cstring>

namespace {

// Starts, steps, draws and stops the agent views, and answers questions about a single agent by
// its id, handing the real work to the Av modules. AvInit sets this flag and AvShutdown clears it;
// updating, drawing, picking and creating views do nothing useful while it is false. The per-agent
// queries do not test it: they look the view up and report 0 or false if there is none. New and
// destroyed views and focus changes are announced through the world's optional broadcast hook as
// arrays of 32-bit words.
bool s_running = false;

void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (AvGetWorld().broadcast)
        AvGetWorld().broadcast(code, words, count);
}

uint32_t ChooseTarget(AvAgent* view) {
    // A null view means the cycling found nobody. The result is then 0 and the current target
    // stays as it was.
    const uint32_t agent = view ? view->Agent() : 0;
    if (agent)
        AvSelectSetTarget(agent);
    return agent;
}

}  // namespace

void AvInit(uint32_t mapKind, uint32_t missionType, uint32_t mapFlags) {
    // A second start without a stop first tears down the earlier run, so the modules below begin
    // from a stopped state.
    if (s_running)
        AvShutdown();
    AvSeqInit();
    AvManagerInit();
    AvMapInit(mapKind, missionType, mapFlags);
    AvSelectInit();
    AvTriggerResetClock();
    AvSoundReset();
    AvMusicInit();
    AvShadowInit();
    AvFootprintInit();
    AvCharBarInit();
    s_running = true;
}

void AvShutdown() {
    // Makes a repeated call harmless: the modules and the agentClear hook are run once per start.
    if (!s_running)
        return;
    // Cleared before the teardown, so an update, pick or view creation called from inside it
    // returns early instead of reaching modules that are half gone.
    s_running = false;
    AvMusicShutdown();
    AvFlagShutdown();
    AvGhostShutdown();
    AvSelectShutdown();
    // Character views cancel their own triggers as they go.
    AvManagerShutdown();
    AvShadowShutdown();
    AvFootprintShutdown();
    AvExploreShutdown();
    AvItemShutdown();
    AvGadgetShutdown();
    AvProjShutdown();
    AvStreakShutdown();
    AvDecalShutdown();
    AvMannequinShutdown();
    AvCharGlobalClear();
    // Has to stay behind the manager's shutdown, because the views destroyed there still cancel
    // triggers.
    AvTriggerShutdown();
    AvCharAnimShutdown();
    AvCharBarShutdown();
    AvMapShutdown();
    AvCharRecordPoolsShutdown();
    // The views went first: they read their agents until destroyed.
    if (AvGetWorld().agentClear)
        AvGetWorld().agentClear();
}

bool AvIsRunning() {
    return s_running;
}

void AvUpdate(float dt) {
    // Only a step of exactly zero is skipped; a negative one is passed on.
    if (!s_running || !(dt != 0))
        return;
    AvMusicUpdate(dt);
    AvTriggerUpdate(dt);
    AvCharDataTick(dt);
    AvDecalUpdate(dt);
    AvManagerUpdate(dt);
    AvShadowFrameStep(dt);
    AvSelectUpdate(dt);
}

void AvRender(float dt, std::vector<HGrModel>* drawList, uint32_t* first, uint32_t* count) {
    if (s_running) {
        AvGhostRenderAll(dt, drawList);
        AvProjUpdateAll(dt, drawList);
        AvStreakUpdateAll(dt, drawList);
        AvFootprintCollectDraw(drawList);
    }
    // Taken after ghosts, projectiles, streaks and footprints have added their models, so the
    // reported range leaves those out. If the list holds 120 models here and the steps below add
    // 30, the caller gets first = 120 and count = 30. Without a list both are 0.
    const size_t before = drawList ? drawList->size() : 0;
    if (s_running) {
        AvShadowSortAndAssign(AvGetFocusPoint());
        AvCharAdvancePhase(dt);
        // Begin and Finish must enclose the manager's collection, during which the batch is
        // filled. Finish gets the list before the mannequins do, so the bars precede them in it.
        AvCharBarBatchGet().Begin();
        AvManagerCollectDraw(dt, drawList);
        AvCharBarBatchGet().Finish(drawList);
        AvMannequinCollectDraw(AvGetCameraEye(), drawList);
    }
    if (first)
        *first = uint32_t(before);
    if (count)
        *count = uint32_t((drawList ? drawList->size() : 0) - before);
}

uint32_t AvPick(uint32_t mask, MathVec2 screen) {
    if (!s_running)
        return 0;
    AvAgent* view = AvManagerPick(mask, screen);
    return view ? view->Agent() : 0;
}

void AvSaveLog(const char16_t*) {
    LogWrite(LOG_ERROR, "AgentView log saved to disk");
}

bool AvCreateModelView(uint32_t agent, uint32_t kind, HModel model, uint32_t matchBits) {
    if (!s_running) {
        LogWrite(LOG_ERROR, "AgentView: view of agent %u asked while the views are not running", agent);
        return false;
    }
    // Refuses id 0, an id above the limit and an id that already has a view. A maxAgentId of 0
    // means no limit was given, and 1 << 20 = 1048576 is used; an id equal to the limit is
    // accepted.
    if (!agent || agent > (AvGetWorld().maxAgentId ? AvGetWorld().maxAgentId : 1u << 20) ||
        ManagerFindAgent(agent)) {
        LogWrite(LOG_ERROR, "AgentView: view of agent %u refused", agent);
        return false;
    }
    auto* view = new AvModelView(agent, kind, model);
    view->SetMatchBits(matchBits);
    // Without a model there is nothing to take a size from, so fixed bounds stand in.
    if (!model)
        view->SetBounds(20.0f, 80.0f);
    if (!AvManagerAddView(view))
        return false;
    // Reached only once the manager has accepted the view, so listeners told of the new agent can
    // already look it up.
    AvSelectOnAgentAdded(agent);
    Broadcast(AV_MSG_AGENT_CREATED, &agent, 1);
    return true;
}

void AvDestroyView(uint32_t agent) {
    if (AvAgent* view = ManagerFindAgent(agent))
        AvManagerDestroyView(view);
    // Sent even if the agent had no view, so a receiver can get this for an id it never saw
    // created.
    Broadcast(AV_MSG_AGENT_DESTROYED, &agent, 1);
}

bool AvValidate(uint32_t agent) {
    // Needs both a view and the world's consent; without an agentValid hook the answer is false.
    return ManagerFindAgent(agent) && AvGetWorld().agentValid && AvGetWorld().agentValid(agent);
}

uint32_t AvGetKind(uint32_t agent) {
    AvAgent* view = ManagerFindAgent(agent);
    return view ? view->Kind() : 0;
}

bool AvGetPos(uint32_t agent, MathVec3* out) {
    // With no view the result is false and *out is left untouched, so callers must test the result
    // before using it. The height, direction and velocity queries work the same way.
    AvAgent* view = ManagerFindAgent(agent);
    if (view)
        *out = view->Pos();
    return view != nullptr;
}

bool AvGetHeight(uint32_t agent, float* out) {
    AvAgent* view = ManagerFindAgent(agent);
    if (view)
        *out = view->Height();
    return view != nullptr;
}

bool AvGetDir(uint32_t agent, MathVec2* out) {
    AvAgent* view = ManagerFindAgent(agent);
    if (view)
        *out = view->Dir();
    return view != nullptr;
}

bool AvGetVelocity(uint32_t agent, MathVec3* out) {
    AvAgent* view = ManagerFindAgent(agent);
    if (view)
        *out = view->GetVelocity3();
    return view != nullptr;
}

bool AvMatches(uint32_t agent, uint32_t mask) {
    AvAgent* view = ManagerFindAgent(agent);
    return view && view->Matches(mask, nullptr);
}

void AvSetMaxOpacity(uint32_t agent, uint32_t value) {
    // The cast keeps the low eight bits: 255 stays 255, but 256 becomes 0.
    if (AvAgent* view = ManagerFindAgent(agent))
        view->SetMaxOpacity(uint8_t(value));
}

void AvFollowAgent(uint32_t agent) {
    // The focus is set before the message goes out, so a listener that asks for it gets the new
    // one.
    AvSetFocusAgent(agent);
    Broadcast(AV_MSG_FOCUS_CHANGED, &agent, 1);
}

bool AvFollowMarker(uint32_t marker) {
    if (!AvFocusMarker(marker))
        return false;
    // Words 1 to 4 stay 0 if there is no markerPoint hook or it finds no point; the message is
    // sent all the same. The coordinates travel as their raw four bytes, not converted to
    // integers, so a receiver has to copy them back the same way.
    uint32_t words[5] = {marker, 0, 0, 0, 0};
    AvAgentPoint point;
    if (AvGetWorld().markerPoint && AvGetWorld().markerPoint(marker, &point)) {
        memcpy(&words[1], &point.x, 4);
        memcpy(&words[2], &point.y, 4);
        words[3] = point.plane;
        words[4] = point.surface;
    }
    Broadcast(AV_MSG_FOCUS_MARKER, words, 5);
    return true;
}

MathVec3 AvCopyFocusPoint() {
    return AvGetFocusPoint();
}

void AvEnterCinematic() {
    AvSetMode(AV_MODE_CINEMATIC);
    AvHideAll();
}

void AvLeaveCinematic() {
    AvClearMode(AV_MODE_CINEMATIC);
    AvShowAll();
}

bool AvIsCinematic() {
    // Reports the mode bit alone, not whether the views are hidden at the moment.
    return AvTestMode(AV_MODE_CINEMATIC) != 0;
}

uint32_t AvTargetNearest(uint32_t mask) {
    return ChooseTarget(AvCycleNearest(mask));
}
uint32_t AvTargetNext(uint32_t mask) {
    return ChooseTarget(AvCycleNext(mask));
}
uint32_t AvTargetPrev(uint32_t mask) {
    return ChooseTarget(AvCyclePrev(mask));
}
uint32_t AvTargetRight(uint32_t mask) {
    return ChooseTarget(AvCycleScreen(mask, true));
}
uint32_t AvTargetLeft(uint32_t mask) {
    return ChooseTarget(AvCycleScreen(mask, false));
}

void AvTargetClear() {
    // ChooseTarget never sets target 0, so dropping the target needs this separate path. Resetting
    // the cycle as well keeps the next search from continuing where the last one stopped.
    AvCycleReset();
    AvSelectSetTarget(0);
    AvSelectSetHighlight(0);
}
