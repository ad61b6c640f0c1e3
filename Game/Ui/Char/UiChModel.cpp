// The character model (see UiChModel.h).
#include "Game/Ui/Char/UiChModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Gr/GrModelScene.h"

#include <algorithm>
#include <cmath>
#include <string>

struct UiChModel {
    uint32_t refs = 1;
    uint32_t appearance = 0;
    bool hasAppearance = false;
    bool restart = false;
    MathVec3 position = {0, 0, 0};
    MathVec3 forward = {0, 1, 0};
    HModel model = nullptr;
    std::vector<HGrModel> drawList;  // the instance's, valid until its next update
    std::vector<uint32_t> groups[UI_CH_MODEL_GROUPS];
    float targetOpacity = 1;
    float opacity = 1;
    float time = 0;
    float duration = 0;
    uint32_t sequence = 0;
};

namespace {

// Idle animation groups every figure starts with (groups 0 and 2 empty).
constexpr uint32_t kDefaultGroups[UI_CH_MODEL_GROUPS] = {0, 0x8985FC38, 0, 0x7F702422, 0xC2420D5A, 0xD0EB63A4,
                                                         0x372E0183};
constexpr float kFadePerSecond = 4;

uint32_t s_live;
// A private sequence: the idle animations' choices do not take numbers from
// the thread's generator (and models are made outside event contexts too).
RandPm s_rand = {RAND_PM_DEFAULT_SEED, RAND_PM_DEFAULT_SEED};
std::u16string s_standInFile;
bool s_hasStandInFile;

HModel StandInCreate(uint32_t, const MathVec3& position) {
    if (!s_hasStandInFile) {
        LOG_ONCE(2, "Character model: no figure model; characters are drawn without figures");
        return nullptr;
    }
    return ModelCreate(s_standInFile.c_str(), position, 0, nullptr);
}

// One figure serves every appearance.
bool StandInSetAppearance(HModel, uint32_t) {
    return true;
}

const UiChCompositeOps kStandIn = {StandInCreate, StandInSetAppearance};
const UiChCompositeOps* s_ops = &kStandIn;

void Place(UiChModel* m) {
    if (m->model)
        ModelSetPositionForward(m->model, m->position, m->forward);
}

bool HasSequence(HModel model, uint32_t index) {
    std::vector<uint32_t> ids;
    ModelGetSequenceIds(model, &ids);
    return index < ids.size();
}

void Destroy(UiChModel* m) {
    m->drawList.clear();
    if (m->model)
        ModelClose(m->model);
    --s_live;
    delete m;
}

}  // namespace

void UiChModelSetCompositeOps(const UiChCompositeOps* ops) {
    s_ops = ops ? ops : &kStandIn;
}

void UiChModelStandInSetFile(const char16_t path[]) {
    s_hasStandInFile = path != nullptr;
    s_standInFile = path ? path : u"";
}

UiChModel* UiChModelCreate() {
    auto* m = new UiChModel;
    for (uint32_t g = 0; g < UI_CH_MODEL_GROUPS; ++g)
        if (kDefaultGroups[g])
            m->groups[g].push_back(kDefaultGroups[g]);
    ++s_live;
    return m;
}

void UiChModelAddRef(UiChModel* model) {
    ASSERTMSG(model && model->refs, "model->refs");
    ++model->refs;
}

void UiChModelRelease(UiChModel* model) {
    if (!model)
        return;
    ASSERTMSG(model->refs, "model->refs");
    if (--model->refs == 0)
        Destroy(model);
}

uint32_t UiChModelLiveCount() {
    return s_live;
}

void UiChModelSetAppearance(UiChModel* m, uint32_t appearance) {
    m->appearance = appearance;
    const bool had = m->hasAppearance;
    m->hasAppearance = true;
    if (had && m->model && s_ops->setAppearance(m->model, appearance))
        return;
    HModel built = s_ops->create(appearance, m->position);
    m->drawList.clear();
    if (m->model) {
        ModelClose(m->model);
        m->model = built;
        // The new figure goes on with the animation where the old one was.
        if (m->model) {
            UiChModelPlayGroup(m, 1, 2);
            ModelUpdateRender(m->model, m->time, nullptr, 0);
        }
    } else {
        m->model = built;
        if (m->model)
            UiChModelPlayGroup(m, 1, 0);
    }
    Place(m);
}

uint32_t UiChModelGetAppearance(const UiChModel* m) {
    return m->appearance;
}

void UiChModelSetPosition(UiChModel* m, const MathVec3& position, const MathVec3& forward) {
    m->position = position;
    m->forward = forward;
    Place(m);
}

void UiChModelSetGroup(UiChModel* m, uint32_t group, uint32_t count, const uint32_t ids[]) {
    if (group >= UI_CH_MODEL_GROUPS) {
        LogWrite(LOG_ERROR, "Character model: animation group %u of %u refused", group, UI_CH_MODEL_GROUPS);
        return;
    }
    m->groups[group].assign(ids, ids + count);
}

void UiChModelPlayGroup(UiChModel* m, uint32_t group, uint32_t flags) {
    if (!m->model || group >= UI_CH_MODEL_GROUPS)
        return;
    const std::vector<uint32_t>& ids = m->groups[group].empty() ? m->groups[1] : m->groups[group];
    if (ids.empty())
        return;
    const uint32_t id = m->groups[group].empty() ? ids[0] : ids[RandPmNext(&s_rand) % ids.size()];
    uint32_t count = 0, first = 0;
    ModelGetSequenceRange(m->model, id, &count, &first);
    const uint32_t index = count ? first + RandPmNext(&s_rand) % count : 0;
    // A figure without animations (the stand-in's) stands still.
    if (!HasSequence(m->model, index))
        return;
    ModelSequenceInfo info{};
    ModelGetSequenceInfo(m->model, index, &info);
    m->sequence = index;
    m->duration = info.duration;
    m->time = 0;
    ModelPlaySequence(m->model, index, flags);
}

void UiChModelRestartAtRandom(UiChModel* m) {
    m->restart = true;
}

void UiChModelSetTargetOpacity(UiChModel* m, float opacity) {
    m->targetOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

float UiChModelGetOpacity(const UiChModel* m) {
    return m->opacity;
}

void UiChModelUpdate(UiChModel* m, float seconds, std::vector<HGrModel>* out) {
    m->drawList.clear();
    if (!m->model)
        return;
    if (m->opacity != m->targetOpacity) {
        const float step = kFadePerSecond * seconds;
        m->opacity = m->opacity < m->targetOpacity ? std::min(m->opacity + step, m->targetOpacity)
                                                   : std::max(m->opacity - step, m->targetOpacity);
        ModelSetAlpha(m->model, uint32_t(std::lround(m->opacity * 255)));
    }
    m->time += seconds;
    if (m->opacity == 0)
        return;
    float advance = seconds;
    if (m->restart) {
        m->restart = false;
        advance = float(RandPmNext(&s_rand) % 50) * 0.01f * m->duration;
        m->time = advance;
    }
    ModelUpdateRender(m->model, advance, &m->drawList, 0);
    if (out)
        out->insert(out->end(), m->drawList.begin(), m->drawList.end());
}

void UiChModelAppendRenderModels(const UiChModel* m, std::vector<HGrModel>* out) {
    out->insert(out->end(), m->drawList.begin(), m->drawList.end());
}

bool UiChModelFindAttachment(UiChModel* m, uint32_t key, MathVec3* position) {
    if (!m->model || !ModelIsReady(m->model))
        return false;
    std::vector<MathVec3> positions;
    ModelFindAttachments(m->model, key, &positions, nullptr);
    if (positions.empty())
        return false;
    *position = positions[0];
    return true;
}

float UiChModelGetScale(const UiChModel* m) {
    return m->model ? ModelGetScale(m->model) : 1.0f;
}

void UiChModelGetHeights(const UiChModel* m, float* ref1, float* ref2, float* height) {
    *ref1 = *ref2 = *height = 0.0f;
    if (!m->model || !ModelIsReady(m->model) || m->drawList.empty())
        return;
    float low = INFINITY, high = -INFINITY;
    for (HGrModel model : m->drawList) {
        for (uint32_t i = 0; i < GrModelGetSubmodelCount(model); ++i) {
            const GrBound bound = GrModelGetSubmodelBound(model, i);
            low = std::min(low, bound.m_center.z - bound.m_boxExtent.z);
            high = std::max(high, bound.m_center.z + bound.m_boxExtent.z);
        }
    }
    if (!(high > low) || !std::isfinite(high - low))
        return;
    *height = high - low;
    *ref1 = *ref2 = *height;
}

HModel UiChModelGetInstance(const UiChModel* m) {
    return m->model;
}
