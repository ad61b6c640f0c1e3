// The agent view manager: every view by agent id, the character and other
// lists, the partition of the views' circles, the per-frame update and draw
// collection, picking, the target cycle, the focus agent or marker, hiding
// all views, the label filters and modes, and the module's start and
// shut-down.
//
// Game thread only; the state is the module's own.
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Game/AgentView/AvAgent.h"

#include <cstdint>
#include <vector>

// View modes.
enum : uint32_t {
    AV_MODE_CINEMATIC = 0x1,
    AV_MODE_SPECTATING = 0x4,
};

// Start and shut-down of the manager alone (AvInit/AvShutdown run the whole
// module). Init takes the map rectangle from the world.
void AvManagerInit();
void AvManagerShutdown();
bool AvManagerIsRunning();

AvAgent* ManagerFindAgent(uint32_t agent);
// The agent's view when its kind word is kind. The kind word comes from the
// agent's data, so a view of another class may carry it: callers that need
// a class check it (AvFindChar, AvFindGadget, AvFindItem).
AvAgent* AvFindOfKind(uint32_t agent, uint32_t kind);
// Takes the view (false: refused and deleted, logged: an id of 0, above the
// world's largest or already taken).
bool AvManagerAddView(AvAgent* view);
void AvManagerDestroyView(AvAgent* view);
// The view's point or cylinder changed: the manager's pick table takes the
// new values (a view not in the table is ignored).
void AvManagerNotePlace(const AvAgent* view);
// Closes the handle at the start of the next update (the current frame's
// draw list may still hold it).
void AvReleaseModel(HModel model);
uint32_t AvManagerTableSize();
uint32_t AvManagerViewCount();

void AvManagerUpdate(float dt);
void AvManagerCollectDraw(float dt, std::vector<HGrModel>* drawList);
bool AvIsVisibleThisFrame(const AvAgent* view);

void AvEnumAgents(uint32_t mask, std::vector<uint32_t>* out);
void AvEnumInRect(const MathRect& rect, uint32_t mask, std::vector<uint32_t>* out);
AvAgent* AvManagerPick(uint32_t mask, MathVec2 screen);
void AvClearUnderRay();

void AvSetFocusAgent(uint32_t agent);
// False (logged, focus kept) for a marker the world does not know.
bool AvFocusMarker(uint32_t marker);
uint32_t AvGetFocusAgent();
uint32_t AvGetFocusMarker();
const MathVec3& AvGetFocusPoint();
void AvSetFocusPoint(const MathVec3& point);

void AvSetLabelMask(uint32_t mask);
void AvSetNearLabelMask(uint32_t mask);
void AvRefreshLabelFlags(AvAgent* view);

void AvHideAll();
void AvShowAll();
bool AvAreViewsShown();
void AvSetMode(uint32_t bits);
void AvClearMode(uint32_t bits);
uint32_t AvTestMode(uint32_t bits);
void AvSetFloatTextMode(uint32_t mode);
uint32_t AvGetFloatTextMode();
void AvAlertAdd();
void AvAlertRelease();
bool AvIsAlert();

// The target cycle; each returns the chosen view or null.
void AvCycleReset();
AvAgent* AvCycleNearest(uint32_t mask);
AvAgent* AvCycleNext(uint32_t mask);
AvAgent* AvCyclePrev(uint32_t mask);
AvAgent* AvCycleScreen(uint32_t mask, bool right);
