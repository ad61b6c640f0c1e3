// The character model (see UiChModel.h).
#include "Game/Ui/Char/UiChModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Gr/GrModelScene.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Const/CharData.h"

#include <algorithm>
#include <cmath>
#include <string>

// Holds one reference to its model instance and, for a composite figure, one to the composite;
// Destroy gives both back. A figure from a file has a model and a null composite, and both may be
// null while there is no figure.
struct UiChModel {
    uint32_t refs = 1;
    uint32_t appearance = 0;
    bool hasAppearance = false;
    // A one-time request, used up by the next update that gets as far as drawing.
    bool restart = false;
    MathVec3 position = {0, 0, 0};
    MathVec3 forward = {0, 1, 0};
    HModel model = nullptr;
    HCompositePlayer composite = nullptr;
    uint32_t generation = 0;  // of the data the figure was made from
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
// A full fade takes a quarter of a second.
constexpr float kFadePerSecond = 4;

// Goes up and down together with the size of s_models.
uint32_t s_live;
std::vector<UiChModel*> s_models;  // every live one
// A private sequence: the idle animations' choices do not take numbers from
// the thread's generator (and models are made outside event contexts too).
RandPm s_rand = {RAND_PM_DEFAULT_SEED, RAND_PM_DEFAULT_SEED};
// The caller owns the returned composite and the model reference. A composite can come back while
// *model is still null, so the two have to be checked separately.
HCompositePlayer CompositeCreate(uint32_t appearance, const MathVec3& position, HModel* model) {
    // Base type 2 and the model flags of figures shown outside the world.
    HCompositePlayer composite =
        CompositeCreatePlayer(COMPOSITE_FLAG_BASE_TYPE2 | COMPOSITE_FLAG_MODEL_272, 0, appearance, position, model,
                              nullptr);
    // Its pieces are combined at once where the renderer allows it, so that
    // the figure draws whole from its first frame.
    CompositeUpdate();
    if (!*model)
        LOG_ONCE(2, "Character model: no composite data yet; characters are drawn without figures");
    return composite;
}

// False sends UiChModelSetAppearance on to build a new figure, so a missing composite is handled
// like a refusal.
bool CompositeTakeAppearance(HCompositePlayer composite, uint32_t appearance) {
    if (!composite || !CompositeSetAppearance(composite, appearance, nullptr))
        return false;
    CompositeUpdate();
    return true;
}

// Null has to be accepted, since the first build and Destroy call close without checking for a
// composite.
void CompositeClose(HCompositePlayer composite) {
    if (composite)
        HandleClose(HandleRecOf(composite));
}

// All three scales use the same sex and profession, so they differ by height alone.
void CompositeHeightScales(uint32_t appearance, float* shortest, float* tallest, float* own) {
    const unsigned sex = CharDataAppearanceGet(COMPOSITE_APP_SEX, appearance);
    const unsigned profession = CharDataAppearanceGet(COMPOSITE_APP_PROFESSION, appearance);
    // Clears the four height bits so that another height can be combined in. Field value 8 gives
    // the shortest figure and 7 the tallest, so the field does not rise like an unsigned number.
    const uint32_t heightless = appearance & ~CharDataAppearanceSet(COMPOSITE_APP_HEIGHT, 0xF);
    *shortest = CompositeHeightScale(heightless | CharDataAppearanceSet(COMPOSITE_APP_HEIGHT, 8), sex, profession);
    *tallest = CompositeHeightScale(heightless | CharDataAppearanceSet(COMPOSITE_APP_HEIGHT, 7), sex, profession);
    *own = CompositeHeightScale(appearance, sex, profession);
}

// Read at each creation: a new path affects figures built later, not those already standing.
std::u16string s_figureFile;

// Returns no composite; the figure is known by its model alone.
HCompositePlayer FigureFileCreate(uint32_t, const MathVec3& position, HModel* model) {
    *model = ModelCreate(s_figureFile.c_str(), position, 0, nullptr);
    return nullptr;
}
// Accepting everything keeps the same instance through appearance changes, because the file's
// figure does not depend on the appearance word.
bool FigureFileTakeAny(HCompositePlayer, uint32_t) {
    return true;
}
void FigureFileClose(HCompositePlayer) {}

// The two null entries mean that these figures are never rebuilt for new data and that both
// reference heights equal the figure's own.
const UiChCompositeOps kFigureFile = {FigureFileCreate, FigureFileTakeAny, FigureFileClose, nullptr, nullptr};

const UiChCompositeOps kComposites = {CompositeCreate, CompositeTakeAppearance, CompositeClose,
                                      CompositeGetDataGeneration, CompositeHeightScales};
// Shared by all models and read at each call, closing included. Switch it only while no model
// holds a composite, or one table's composite is closed by another.
const UiChCompositeOps* s_ops = &kComposites;

void Place(UiChModel* m) {
    if (m->model)
        ModelSetPositionForward(m->model, m->position, m->forward);
}

// Sequence indices run from 0 to the number of ids less one, so a model without sequences refuses
// even index 0.
bool HasSequence(HModel model, uint32_t index) {
    std::vector<uint32_t> ids;
    ModelGetSequenceIds(model, &ids);
    return index < ids.size();
}

// The draw list goes first because its handles belong to the model instance. The erase relies on
// the model being registered, which UiChModelCreate does for each one.
void Destroy(UiChModel* m) {
    m->drawList.clear();
    if (m->model)
        ModelClose(m->model);
    s_ops->close(m->composite);
    s_models.erase(std::find(s_models.begin(), s_models.end(), m));
    --s_live;
    delete m;
}

}  // namespace

// The pointer is kept, not the table's contents, so the table must live as long as it is set.
void UiChModelSetCompositeOps(const UiChCompositeOps* ops) {
    s_ops = ops ? ops : &kComposites;
}

// The path is copied, so the caller's string may go away. Null also replaces a table set through
// UiChModelSetCompositeOps.
void UiChModelUseFigureFile(const char16_t path[]) {
    if (!path) {
        s_ops = &kComposites;
        return;
    }
    s_figureFile = path;
    s_ops = &kFigureFile;
}

// Groups whose default is 0 stay empty and so play group 1 until UiChModelSetGroup fills them.
UiChModel* UiChModelCreate() {
    auto* m = new UiChModel;
    for (uint32_t g = 0; g < UI_CH_MODEL_GROUPS; ++g)
        if (kDefaultGroups[g])
            m->groups[g].push_back(kDefaultGroups[g]);
    ++s_live;
    s_models.push_back(m);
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

// Changes the figure in place when there is one and the composite agrees; otherwise builds a new
// one and closes the old. The appearance is stored in either case, so UiChModelRebuildStale can
// use it later if no model came back.
void UiChModelSetAppearance(UiChModel* m, uint32_t appearance) {
    m->appearance = appearance;
    const bool had = m->hasAppearance;
    m->hasAppearance = true;
    if (had && m->model && s_ops->setAppearance(m->composite, appearance))
        return;
    HModel built = nullptr;
    HCompositePlayer composite = s_ops->create(appearance, m->position, &built);
    s_ops->close(m->composite);
    m->composite = composite;
    // Recorded even when no model was built: UiChModelRebuildStale tries again only once the
    // number differs from this one.
    m->generation = s_ops->generation ? s_ops->generation() : 0;
    // The handles belong to the old instance, so they are dropped before it is closed.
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
    // Creation was given the position only; without this call the new figure would not face
    // forward as set.
    Place(m);
}

uint32_t UiChModelGetAppearance(const UiChModel* m) {
    return m->appearance;
}

// Both are stored even without a figure, and the next build applies them.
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
    // The ids are copied and take effect at the next play; a count of 0 empties the group. The
    // running animation is not touched.
    m->groups[group].assign(ids, ids + count);
}

// Goes from group to sequence group id, then to one sequence of that id's range, picking at random
// where there is a choice. State changes only after the sequence is known to exist.
void UiChModelPlayGroup(UiChModel* m, uint32_t group, uint32_t flags) {
    if (!m->model || group >= UI_CH_MODEL_GROUPS)
        return;
    const std::vector<uint32_t>& ids = m->groups[group].empty() ? m->groups[1] : m->groups[group];
    if (ids.empty())
        return;
    // The fallback takes the first id of group 1, while a group with ids of its own picks one at
    // random.
    const uint32_t id = m->groups[group].empty() ? ids[0] : ids[RandPmNext(&s_rand) % ids.size()];
    uint32_t count = 0, first = 0;
    ModelGetSequenceRange(m->model, id, &count, &first);
    // With first 10 and count 3 this picks 10, 11 or 12. An id the model does not have gives count
    // 0 and falls back to sequence 0.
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
    // Keeps the opacity within 0 to 1, and with it the alpha within 0 to 255.
    m->targetOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

float UiChModelGetOpacity(const UiChModel* m) {
    return m->opacity;
}

// The order matters: the old draw list goes first, so each early return leaves nothing to draw,
// and the fade comes before the opacity test, so a figure that reaches 0 disappears in that same
// update.
void UiChModelUpdate(UiChModel* m, float seconds, std::vector<HGrModel>* out) {
    m->drawList.clear();
    if (!m->model)
        return;
    // Comparing floats for equality works because min and max land exactly on the target. From 1
    // towards 0, 0.1 seconds give 0.6, and another 0.2 seconds would overshoot but stop at 0.
    if (m->opacity != m->targetOpacity) {
        const float step = kFadePerSecond * seconds;
        m->opacity = m->opacity < m->targetOpacity ? std::min(m->opacity + step, m->targetOpacity)
                                                   : std::max(m->opacity - step, m->targetOpacity);
        ModelSetAlpha(m->model, uint32_t(std::lround(m->opacity * 255)));
    }
    m->time += seconds;
    // The model itself is not advanced while invisible, and a pending restart waits until the
    // figure shows again.
    if (m->opacity == 0)
        return;
    float advance = seconds;
    if (m->restart) {
        m->restart = false;
        // Takes 0 to 49 hundredths of the duration in place of the elapsed time: a draw of 25 with
        // a duration of 2 advances by 0.5.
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
    // *position is left as it was when the point is not found.
    if (positions.empty())
        return false;
    *position = positions[0];
    return true;
}

float UiChModelGetScale(const UiChModel* m) {
    return m->model ? ModelGetScale(m->model) : 1.0f;
}

// Depends on the last update's draw list, so a figure faded out to 0 also reports zeros.
void UiChModelGetHeights(const UiChModel* m, float* ref1, float* ref2, float* height) {
    *ref1 = *ref2 = *height = 0.0f;
    if (!m->model || !ModelIsReady(m->model) || m->drawList.empty())
        return;
    // Starting from the infinities lets the first bound set both ends. If there are no submodels
    // they remain, and the check below leaves the heights at 0.
    float low = INFINITY, high = -INFINITY;
    for (HGrModel model : m->drawList) {
        for (uint32_t i = 0; i < GrModelGetSubmodelCount(model); ++i) {
            const GrBound bound = GrModelGetSubmodelBound(model, i);
            low = std::min(low, bound.m_center.z - bound.m_boxExtent.z);
            high = std::max(high, bound.m_center.z + bound.m_boxExtent.z);
        }
    }
    // Written as a negation so that a NaN is refused too.
    if (!(high > low) || !std::isfinite(high - low))
        return;
    *height = high - low;
    // A composite's pieces are bound loosely (skinned geometry); its
    // skeleton's standing cylinder gives its height as the figure stands.
    if (m->composite) {
        float radius = 0, top = 0, bottom = 0;
        ModelGetBoundsAxis(m->model, 0, &radius, &top, &bottom);
        // The cylinder is in the model's own units, so the scale turns it into a world height.
        const float standing = (top - bottom) * ModelGetScale(m->model);
        if (standing > 0 && std::isfinite(standing))
            *height = standing;
    }
    *ref1 = *ref2 = *height;
    float shortest = 1, tallest = 1, own = 1;
    if (s_ops->heightScales) {
        s_ops->heightScales(m->appearance, &shortest, &tallest, &own);
        // Dividing by the own scale gives the height at scale 1. For height 70 and scales 0.9, 1.1
        // and 1 the references are 63 and 77. A scale of 0 would divide by zero, so the references
        // then stay at the figure's height.
        if (own > 0) {
            *ref1 = *height * shortest / own;
            *ref2 = *height * tallest / own;
        }
    }
}

HModel UiChModelGetInstance(const UiChModel* m) {
    return m->model;
}

void UiChModelRebuildStale() {
    if (!s_ops->generation)
        return;
    const uint32_t now = s_ops->generation();
    // Walks a copy, so models created or released during a build cannot upset the loop.
    for (UiChModel* m : std::vector<UiChModel*>(s_models))
        if (!m->model && m->hasAppearance && m->generation != now) {
            m->hasAppearance = false;
            UiChModelSetAppearance(m, m->appearance);
        }
}
