// The pre-game scene's character figures (see MainPregameModel.h).
#include "Game/Main/Program/MainPregameModel.h"

#include <cmath>
#include <cstring>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Const/CharData.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Download/Download.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Char/UiChSummary.h"
#include "Game/Ui/Game/GmDollComposite.h"

namespace {

UiChModel* Model(UiPregameModel model) {
    return static_cast<UiChModel*>(model);
}

void AddRef(UiPregameModel model) {
    UiChModelAddRef(Model(model));
}

void Release(UiPregameModel model) {
    UiChModelRelease(Model(model));
}

UiPregameModel Create() {
    return UiChModelCreate();
}

// The select screen hands the scene the client shell's summary record.
bool DecodeSummary(const void* raw, uint32_t bytes, UiPregameCharacter* out) {
    if (!raw || bytes < sizeof(NetCharacterSummary))
        return false;
    NetCharacterSummary record;
    memcpy(&record, raw, sizeof(record));
    StrCopy(out->name, record.name, UI_PREGAME_NAME_UNITS);
    UiChSummary summary;
    const bool valid = UiChSummaryDecodeRecord(&summary, record);
    // The figure's look is the packed appearance word.
    out->appearanceSlot4 = CharDataAppearanceGet(4, summary.appearance);
    out->appearance.resize(4);
    memcpy(out->appearance.data(), &summary.appearance, 4);
    out->summary.chapter = summary.chapter;
    out->summary.profession = UiChSummaryGetPrimaryProfession(summary);
    out->summary.display = valid;
    out->summary.equipment.clear();
    for (const UiChSummaryItem& item : summary.items)
        out->summary.equipment.push_back({item.itemId, item.color, item.extra});
    return valid;
}

// A figure stands facing its forward along the ground. The scene hands
// over the direction of its backdrop's stand point, which is zero without a
// backdrop (the kit has none): a model placed with it would get a degenerate
// orientation and draw nothing, so the figure then faces the select
// camera's side (+y), as the model faces by default.
void Place(UiPregameModel model, const MathVec3& position, const MathVec3& forward, uint32_t) {
    MathVec3 facing = {0.0f, 1.0f, 0.0f};
    const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y);
    if (length > 1e-3f)
        facing = {forward.x / length, forward.y / length, 0.0f};
    UiChModelSetPosition(Model(model), position, facing);
    UiChModelRestartAtRandom(Model(model));
}

void SetAppearance(UiPregameModel model, const uint8_t* appearance, uint32_t bytes) {
    uint32_t word = 0;
    if (appearance)
        memcpy(&word, appearance, bytes < 4 ? bytes : 4);
    UiChModelSetAppearance(Model(model), word);
}

void Tick(UiPregameModel model, float seconds, std::vector<HGrModel>* list) {
    // The composites' pending work (and the data file's arrival) first, so
    // that a changed figure draws its new pieces this frame.
    CompositeUpdate();
    UiChModelUpdate(Model(model), seconds, list);
}

void AddToList(UiPregameModel model, std::vector<HGrModel>* list) {
    UiChModelAppendRenderModels(Model(model), list);
}

// The scene frames the figure by its height: its height from its renderer
// models, and the heights of the shortest and tallest figures of its kind
// (0 until the figure has loaded, when the scene assumes its default).
void GetHeights(UiPregameModel model, float* height, float* ref1, float* ref2) {
    UiChModelGetHeights(Model(model), ref1, ref2, height);
}

// The figure's standing cylinder gives its width across.
float GetRadius(UiPregameModel model) {
    const HModel instance = UiChModelGetInstance(Model(model));
    if (!instance || !ModelIsReady(instance))
        return 0.0f;
    float radius, top, bottom;
    ModelGetBoundsAxis(instance, 0, &radius, &top, &bottom);
    return radius * ModelGetScale(instance);
}

float GetScale(UiPregameModel model) {
    return UiChModelGetScale(Model(model));
}

const UiPregameModelHooks kHooks = {
    AddRef, Release, Create, DecodeSummary, Place, SetAppearance,
    nullptr,  // items are not dressed on the stand-in figure
    nullptr,  // no active figure of its own
    GetHeights,
    Tick, AddToList, GetScale,
    nullptr, nullptr, nullptr, nullptr, nullptr,  // equipment
    GetRadius,
};

static_assert(MAIN_PREGAME_FIGURE_FILE_ID == GM_DOLL_FIGURE_FILE_ID, "the scene and the doll wear one figure");

bool s_waiting;

// The scene's characters and the creation doll's cells wear the same figure.
bool UseFigureIfPresent() {
    if (!FileExistsId(nullptr, MAIN_PREGAME_FIGURE_FILE_ID, 0))
        return false;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(MAIN_PREGAME_FIGURE_FILE_ID, path);
    UiChModelUseFigureFile(path);
    GmDollStandInSetModelFile(path);
    return true;
}

// The figure file is looked for until it arrives or its fetch ends.
void CheckFigure(const EventInfo&, const EventTimerData&) {
    if (!s_waiting)
        return;
    if (UseFigureIfPresent()) {
        s_waiting = false;
        LogWrite(LOG_DEBUG, "Pre-game: the character figure arrived");
        return;
    }
    if (DownloadFetchFile(MAIN_PREGAME_FIGURE_FILE_ID) != DOWNLOAD_FETCH_WAITING) {
        s_waiting = false;
        LogWrite(LOG_ERROR, "Pre-game: the character figure %#x cannot be had; characters show without figures",
                 MAIN_PREGAME_FIGURE_FILE_ID);
        return;
    }
    EventAddTimer(MAIN_PREGAME_FIGURE_CHECK_SECONDS, CheckFigure, 0);
}

// The composites' data file is looked for outside the frame's drawing (the
// renderer makes models only there) until it has been loaded; the figures
// made before are built then.
bool s_compositeTimer;
void CheckComposites(const EventInfo&, const EventTimerData&) {
    CompositeUpdate();
    UiChModelRebuildStale();
    if (!CompositeIsReady())
        EventAddTimer(MAIN_PREGAME_FIGURE_CHECK_SECONDS, CheckComposites, 0);
    else
        s_compositeTimer = false;
}

}  // namespace

const UiPregameModelHooks& MainPregameModelHooks() {
    return kHooks;
}

void MainPregameModelInstall() {
    UiPregameSetModelHooks(&kHooks);
}

void MainPregameModelUseStandIn() {
    if (UseFigureIfPresent() || s_waiting)
        return;
    if (DownloadFetchFile(MAIN_PREGAME_FIGURE_FILE_ID) != DOWNLOAD_FETCH_WAITING)
        return;
    s_waiting = true;
    EventAddTimer(MAIN_PREGAME_FIGURE_CHECK_SECONDS, CheckFigure, 0);
}

void MainPregameModelUseComposites() {
    UiChModelSetCompositeOps(nullptr);
    CompositeInit();
    // Without downloads nothing can bring the file.
    if (!CompositeIsReady() && DownloadIsEnabled() && !s_compositeTimer) {
        s_compositeTimer = true;
        EventAddTimer(MAIN_PREGAME_FIGURE_CHECK_SECONDS, CheckComposites, 0);
    }
}

void MainPregameModelRemove() {
    if (s_waiting)
        EventRemoveTimer(CheckFigure, 0);
    s_waiting = false;
    if (s_compositeTimer)
        EventRemoveTimer(CheckComposites, 0);
    s_compositeTimer = false;
    UiPregameSetModelHooks(nullptr);
    UiChModelSetCompositeOps(nullptr);
    GmDollStandInSetModelFile(nullptr);
    CompositeShutdown();
}
