// Mannequins (see AvMannequin.h).
#include "Game/AgentView/AvMannequin.h"

#include "Base/Rtl/Log.h"

#include <memory>

namespace {

// The pose outlives the figure: undressing resets only composite and model, so a number cleared
// and dressed again stands where it was last posed.
struct AvMannequin {
    MathVec2 dir = {1, 0};
    MathVec3 pos = {0, 0, 0};
    uintptr_t composite = 0;
    HModel model = nullptr;
};

AvMannequinWorld s_world;
// Indexed by mannequin number and grown on demand; a number not used yet holds null. The records
// sit behind pointers, so growing the vector does not move them.
std::vector<std::unique_ptr<AvMannequin>> s_mannequins;

// Clearing both members makes a second call on the same record do nothing, which clearing,
// redressing and shutdown rely on.
void Undress(AvMannequin* m) {
    if (m->model)
        ModelClose(m->model);
    m->model = nullptr;
    if (m->composite && s_world.undress)
        s_world.undress(m->composite);
    m->composite = 0;
}

// The record of a number below 64, made on first use.
AvMannequin* Get(uint32_t index) {
    // No bound is checked here, so callers run Refused first. Number 63 as the first use makes 64
    // slots, 63 of them null.
    if (s_mannequins.size() <= index)
        s_mannequins.resize(index + 1);
    if (!s_mannequins[index])
        s_mannequins[index] = std::make_unique<AvMannequin>();
    return s_mannequins[index].get();
}

bool Refused(uint32_t index, const char* what) {
    if (index < AV_MANNEQUINS)
        return false;
    LogWrite(LOG_ERROR, "AgentView: mannequin %u %s refused: numbers run from 0 to %u", index, what,
             AV_MANNEQUINS - 1);
    return true;
}

}  // namespace

void AvMannequinSetWorld(const AvMannequinWorld& world) {
    s_world = world;
}

bool AvMannequinSet(uint32_t index, uint32_t appearance, uint32_t count, const uint32_t compositeIds[],
                    const uint32_t dyes[], const uint32_t tints[]) {
    if (Refused(index, "dressing"))
        return false;
    if (count > AV_MANNEQUIN_PIECES) {
        LogWrite(LOG_ERROR, "AgentView: mannequin %u dressing refused: %u pieces, at most %u", index, count,
                 AV_MANNEQUIN_PIECES);
        return false;
    }
    AvMannequin* m = Get(index);
    // The old figure goes before the new one is made, and even when no dress function is set; that
    // case still returns true, with a record but no figure.
    Undress(m);
    if (!s_world.dress)
        return true;
    HModel model = nullptr;
    m->composite = s_world.dress(appearance, m->pos, count, compositeIds, dyes, tints, &model);
    m->model = model;
    if (m->model) {
        // Facing is flat: dir fills x and y, and z stays 0.
        ModelSetPositionForward(m->model, m->pos, {m->dir.x, m->dir.y, 0});
        ModelPlaySequenceById(m->model, AV_SEQ_MANNEQUIN_POSE, 0);
        ModelSetScale(m->model, AV_MANNEQUIN_SCALE);
    }
    return true;
}

void AvMannequinClear(uint32_t index) {
    // No call to Refused: the vector never grows past 64 slots, so a larger number fails the size
    // test and is ignored without a log line.
    if (index < s_mannequins.size() && s_mannequins[index])
        Undress(s_mannequins[index].get());
}

bool AvMannequinSetPose(uint32_t index, const MathVec3& pos, MathVec2 dir) {
    if (Refused(index, "pose"))
        return false;
    AvMannequin* m = Get(index);
    m->pos = pos;
    m->dir = dir;
    return true;
}

void AvMannequinCollectDraw(const MathVec3& eye, std::vector<HGrModel>* drawList) {
    for (const auto& m : s_mannequins) {
        if (!m || !m->model)
            continue;
        // Squared distances spare the square root. The comparison is strict, so a figure exactly
        // 5000 away is not drawn.
        const float dx = m->pos.x - eye.x, dy = m->pos.y - eye.y, dz = m->pos.z - eye.z;
        // The figure holds the first frame of its pose: it is never advanced.
        if (dx * dx + dy * dy + dz * dz < AV_MANNEQUIN_DRAW_RANGE * AV_MANNEQUIN_DRAW_RANGE)
            ModelUpdateRender(m->model, 0, drawList, 0);
    }
}

void AvMannequinShutdown() {
    // A record has no destructor that gives back its model and composite, so each is undressed
    // before the vector is cleared.
    for (const auto& m : s_mannequins)
        if (m)
            Undress(m.get());
    s_mannequins.clear();
    s_mannequins.shrink_to_fit();
}

bool AvMannequinExists(uint32_t index) {
    return index < s_mannequins.size() && s_mannequins[index];
}

HModel AvMannequinModel(uint32_t index) {
    return AvMannequinExists(index) ? s_mannequins[index]->model : nullptr;
}
