// The doll's figures and their stand-in (see GmDollComposite.h).
#include "Game/Ui/Game/GmDollComposite.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <string>

struct GmDollFigure {
    uint32_t refs = 1;
    HModel model = nullptr;
    uint32_t appearance = 0;
    uint32_t partMask = 0xFFFFFFFF;
    uint32_t slots[GM_DOLL_EQUIPMENT_SLOTS] = {};
};

namespace {

std::u16string s_modelFile;
bool s_hasModelFile = false;
uint32_t s_live = 0;

// The figure's model, made once a model file is known.
void StandInLoad(GmDollFigure* figure) {
    // A figure that has a model keeps it when the file changes later. After a failure the model
    // stays null and the next request tries again, which is why the message is logged once.
    if (figure->model || !s_hasModelFile)
        return;
    figure->model = ModelCreate(s_modelFile.c_str(), {0, 0, 0}, 0, nullptr);
    if (!figure->model)
        LOG_ONCE(2, "Doll: the figure model file makes no model");
}

GmDollFigure* StandInCreate(uint32_t kind, uint32_t flag, uint32_t appearance) {
    (void)kind, (void)flag;
    GmDollFigure* figure = new GmDollFigure;
    ++s_live;
    figure->appearance = appearance;
    StandInLoad(figure);
    return figure;
}

GmDollFigure* StandInDuplicate(GmDollFigure* figure) {
    ++figure->refs;
    return figure;
}

void StandInClose(GmDollFigure* figure) {
    // The count is unsigned: a close at 0 would wrap to 0xFFFFFFFF and the figure would not be
    // freed.
    ASSERTMSG(figure->refs, "refs");
    if (--figure->refs)
        return;
    if (figure->model)
        ModelClose(figure->model);
    --s_live;
    delete figure;
}

HModel StandInGetModel(GmDollFigure* figure) {
    StandInLoad(figure);
    // The caller gets its own reference to close; the figure keeps the one it made.
    return figure->model ? ModelDuplicate(figure->model) : nullptr;
}

bool StandInSetAppearance(GmDollFigure* figure, uint32_t appearance) {
    figure->appearance = appearance;
    return true;
}

void StandInSetPartMask(GmDollFigure* figure, uint32_t visible) {
    figure->partMask = visible;
}

// These do nothing, but they fill their table entries, so callers need no null test.
void StandInComponent(GmDollFigure*, uint32_t, uint32_t, uint32_t) {}
void StandInTeamColors(GmDollFigure*, const uint8_t*, uint32_t) {}
void StandInTeamColor(GmDollFigure*, uint32_t) {}
void StandInClearTeam(GmDollFigure*) {}

void StandInApplySlot(GmDollFigure* figure, uint32_t slot, uint32_t itemId, uint32_t dye, uint32_t flags) {
    (void)dye, (void)flags;
    if (slot < GM_DOLL_EQUIPMENT_SLOTS)
        figure->slots[slot] = itemId;
}

// The entries are matched by position. The part mask and team colour functions have the same
// signature, so swapping them would still compile.
const GmDollFigureOps kStandIn = {StandInCreate,      StandInDuplicate,  StandInClose,
                                  StandInGetModel,    StandInSetAppearance, StandInSetPartMask,
                                  StandInComponent,   StandInTeamColors, StandInTeamColor,
                                  StandInClearTeam,   StandInApplySlot};
const GmDollFigureOps* s_ops = &kStandIn;

}  // namespace

const GmDollFigureOps& GmDollFigureOpsGet() {
    return *s_ops;
}

void GmDollFigureOpsSet(const GmDollFigureOps* ops) {
    // The pointer is kept, not a copy, so the table must outlive its use.
    s_ops = ops ? ops : &kStandIn;
}

void GmDollStandInSetModelFile(const char16_t path[]) {
    s_hasModelFile = path != nullptr;
    s_modelFile = path ? path : u"";
}

uint32_t GmDollStandInGetSlotItem(GmDollFigure* figure, uint32_t slot) {
    // 0 stands for an empty slot as well as for a null figure or a slot out of range.
    return figure && slot < GM_DOLL_EQUIPMENT_SLOTS ? figure->slots[slot] : 0;
}

uint32_t GmDollStandInGetAppearance(GmDollFigure* figure) {
    return figure ? figure->appearance : 0;
}

uint32_t GmDollStandInGetPartMask(GmDollFigure* figure) {
    return figure ? figure->partMask : 0;
}

uint32_t GmDollStandInLiveCount() {
    return s_live;
}
