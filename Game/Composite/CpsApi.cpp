// The composite module's handle functions, the data file's loading and the
// per-frame update.
#include "Game/Composite/CpsApi.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsItemModel.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsMonster.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Download/Download.h"
#include "Game/Const/ConstItem.h"

namespace {

// Unloaded leads to Loaded or Waiting in LoadDataFile. Waiting ends once a load succeeds, and a
// failed load enters it again with a new request. Only CompositeReset goes back to Unloaded.
enum class DataState { Unloaded, Waiting, Loaded };
DataState s_dataState = DataState::Unloaded;
// Only ever counted up: CompositeReset leaves it alone, so a value saved by a holder before a
// reset still differs after the next load.
uint32_t s_generation = 0;
HandleRec* s_current = nullptr;  // a handle of its own on the current composite

void RequestThroughDownload(uint32_t fileId) {
    DownloadRequestFiles(1, &fileId, DOWNLOAD_FLAG_HIGH_PRIORITY);
}
// Never null, because CompositeSetFileRequester turns null into the default; RequestDataFile
// relies on that and calls it unchecked.
void (*s_request)(uint32_t) = RequestThroughDownload;

// The state changes before the request goes out, since CompositeUpdate looks for the file only
// while Waiting.
void RequestDataFile() {
    s_dataState = DataState::Waiting;
    LogWrite(LOG_ERROR, "Composite data file %u requested: characters have no figure until it arrives",
             COMPOSITE_DATA_FILE_ID);
    s_request(COMPOSITE_DATA_FILE_ID);
}

// A missing and a corrupt file end the same way, in a new request. CompositeUpdate goes by the
// file's existence, so a corrupt copy has to be gone from the archive after the load, or every
// frame would load and request it again.
void LoadDataFile() {
    switch (CompositeDataLoad(COMPOSITE_DATA_FILE_ID)) {
    case CompositeDataResult::Loaded:
        s_dataState = DataState::Loaded;
        ++s_generation;
        break;
    case CompositeDataResult::Missing:
    case CompositeDataResult::Corrupt:
        RequestDataFile();
        break;
    }
}

// Player and monster handles are created under the same key, so either kind resolves here. Callers
// test the result for null.
CIComposite* Lookup(HComposite composite) {
    return static_cast<CIComposite*>(HandleLookup(HandleRecOf(composite), COMPOSITE_HANDLE_KEY));
}
// Null means the current composite. The cast is checked at run time because the shared key also
// lets a monster's handle through; a monster yields null, and the player-only functions then do
// nothing.
CICompositePlayer* LookupPlayer(HCompositePlayer composite) {
    if (!composite)
        composite = reinterpret_cast<HCompositePlayer>(s_current);
    if (!composite)
        return nullptr;
    return dynamic_cast<CICompositePlayer*>(Lookup(CompositeOf(composite)));
}
// The same fallback to the current composite as LookupPlayer, but monsters are accepted too.
CIComposite* LookupOrCurrent(HComposite composite) {
    if (!composite)
        composite = reinterpret_cast<HComposite>(s_current);
    return composite ? Lookup(composite) : nullptr;
}

// The composite keeps its own model handle; the duplicate belongs to whoever asked and must be
// closed by them. The composite itself must not be null.
HModel DuplicateModel(const CIComposite* composite) {
    HModel model = composite->GetModel();
    return model ? CompositeModel().duplicate(model) : nullptr;
}

// Slots 0 to 8 pass. Callers look the handle up first, so a handle that resolves to nothing fails
// without a log line, while a bad slot on a live composite is logged under the caller's name.
bool SlotOk(unsigned slot, const char* function) {
    if (slot < COMPOSITE_EQUIP_SLOTS)
        return true;
    LogWrite(LOG_ERROR, "%s: equipment slot %u is out of range", function, slot);
    return false;
}

}  // namespace

// Calling it again after a successful load does nothing; while the file is still awaited, it tries
// the load again and repeats the request if that fails.
void CompositeInit() {
    if (s_dataState == DataState::Loaded)
        return;
    LoadDataFile();
}

void CompositeShutdown() {
    if (s_current) {
        HandleRec* old = s_current;
        // Cleared before the close, so that nothing run by the composite's destruction can find it
        // as the current one.
        s_current = nullptr;
        HandleClose(old);
    }
    CompositeCacheClear();
}

void CompositeUpdate() {
    // The existence check is made only while Waiting. Loading comes before the dirty list, so work
    // pending in this frame already sees the new data.
    if (s_dataState == DataState::Waiting && FileExistsId(nullptr, COMPOSITE_DATA_FILE_ID, 0))
        LoadDataFile();
    CIComposite::RunDirtyList();
}

bool CompositeIsReady() {
    return s_dataState == DataState::Loaded;
}

uint32_t CompositeGetDataGeneration() {
    return s_generation;
}

void CompositeSetFileRequester(void (*request)(uint32_t fileId)) {
    s_request = request ? request : RequestThroughDownload;
}

// The current composite is released before the data goes. Afterwards only CompositeInit starts a
// load, as CompositeUpdate ignores the Unloaded state. The file requester stays as set.
void CompositeReset() {
    CompositeShutdown();
    CompositeDataClear();
    s_dataState = DataState::Unloaded;
}

// The constructor reports the scale through its pointer, so it gets a local even when the caller
// passes null. From HandleCreate on the composite lives by its handles: closing the last one
// destroys it.
HCompositePlayer CompositeCreatePlayer(uint32_t flags, uint32_t resolution, uint32_t appearance,
                                       const MathVec3& position, HModel* model, float* scale) {
    float s = 1.0f;
    auto* composite = new CICompositePlayer(flags, resolution, appearance, position, &s);
    if (model)
        *model = DuplicateModel(composite);
    if (scale)
        *scale = s;
    return HandleFromRec<HCompositePlayer>(HandleCreate(composite, "HCompositePlayer", COMPOSITE_HANDLE_KEY));
}

HComposite CompositeCreateMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position,
                                  HModel* model, float* scale) {
    auto* composite = new CICompositeMonster(skeletonFileId, compositeId, position);
    if (model)
        *model = DuplicateModel(composite);
    // A monster built from files has no height to scale by, so the answer is fixed.
    if (scale)
        *scale = 1.0f;
    return HandleFromRec<HComposite>(HandleCreate(composite, "HComposite", COMPOSITE_HANDLE_KEY));
}

HComposite CompositeCreateMonsterFromClass(uint32_t agentId, uint32_t classId, const MathVec3& position,
                                           HModel* model, float* scale) {
    float s = 1.0f;
    auto* composite = new CICompositeMonster(agentId, classId, position, &s);
    if (model)
        *model = DuplicateModel(composite);
    if (scale)
        *scale = s;
    return HandleFromRec<HComposite>(HandleCreate(composite, "HComposite", COMPOSITE_HANDLE_KEY));
}

void CompositeSetGeometryFromAgent(HComposite composite, uint32_t agentId) {
    CIComposite* c = Lookup(composite);
    if (!c || !c->GetModel())
        return;
    std::vector<uint32_t> geometry;
    for (uint32_t id : CompositeAgentGeometry(agentId)) {
        const CompositeItem* item = CompositeDataGetItem(id);
        // Ids missing from the table and pieces without a geometry file for sex 0 are dropped, so
        // the list holds only usable files.
        if (const uint32_t file = item ? CompositeItemGeometry(*item, 0) : 0)
            geometry.push_back(file);
    }
    // With nothing usable the model keeps the geometry it has instead of being combined from an
    // empty list.
    if (!geometry.empty())
        CompositeModel().combine(c->GetModel(), uint32_t(geometry.size()), geometry.data(), nullptr);
}

HModel CompositeCreateItemModel(uint32_t itemId, const MathVec3& position) {
    return CompositeBuildItemModel(LookupPlayer(nullptr), itemId, position);
}

void CompositeSetCurrent(HCompositePlayer composite) {
    // The new reference is taken before the old one goes: setting the same
    // composite again keeps it alive.
    HandleRec* next = composite ? HandleDuplicate(HandleRecOf(composite)) : nullptr;
    HandleRec* old = s_current;
    s_current = next;
    // Closed last, when s_current already names the new composite, as the close may destroy the
    // old one.
    if (old)
        HandleClose(old);
}

// The handle is borrowed: the caller must not close it, and it holds only until the current
// composite is replaced or the module shuts down.
HCompositePlayer CompositeGetCurrent() {
    return HandleFromRec<HCompositePlayer>(s_current);
}

HModel CompositeGetModel(HComposite composite) {
    CIComposite* c = Lookup(composite);
    return c ? DuplicateModel(c) : nullptr;
}

int CompositeGetSummary(HComposite composite, CompositeSummary* summary) {
    *summary = CompositeSummary{};
    CIComposite* c = LookupOrCurrent(composite);
    if (!c)
        return 0;
    if (auto* player = dynamic_cast<CICompositePlayer*>(c))
        summary->appearance = player->GetAppearance();
    // The order fixes the order of the entries, and its five slots match COMPOSITE_SUMMARY_PIECES,
    // so count cannot run past the arrays. Skipped slots leave no gap: with only slots 2 and 5
    // worn, they become entries 0 and 1.
    for (unsigned slot : {4u, 2u, 6u, 3u, 5u}) {
        const ItemData& data = c->GetSlotItemData(slot);
        if (!data.fileId || !(data.flags & ITEM_FLAG_COMPOSITE))
            continue;
        const unsigned i = summary->count++;
        summary->compositeId[i] = data.fileId;
        summary->colour[i] = data.dyeColor;
        // Keeps two cases apart: an item in the new colour format with parameter 0 reports 43, one
        // without the flag keeps tint 0.
        if (data.flags & ITEM_FLAG_NEW_COLOR)
            summary->tint[i] = data.dyeParam ? data.dyeParam : COMPOSITE_DEFAULT_TINT;
    }
    return 1;
}

bool CompositeSetEquipSlot(HComposite composite, unsigned slot, uint32_t itemId, uint32_t colour) {
    CIComposite* c = Lookup(composite);
    if (!c || !SlotOk(slot, "CompositeSetEquipSlot"))
        return false;
    return c->SetItem(slot, itemId, colour);
}

void CompositeSetItem(HCompositePlayer composite, uint32_t compositeId, uint32_t colour, uint32_t tint) {
    CICompositePlayer* player = LookupPlayer(composite);
    if (!player)
        return;
    if (!compositeId) {
        LogWrite(LOG_ERROR, "CompositeSetItem: composite id 0 ignored");
        return;
    }
    // A tint other than 0 also switches the piece to the new colour format; tint 0 leaves the flag
    // off.
    player->SetArmour(compositeId, colour, tint ? ITEM_FLAG_NEW_COLOR : 0, tint);
}

// 0 stands alike for an empty slot, a slot out of range and a handle that resolves to nothing.
uint32_t CompositeGetSlotItem(HComposite composite, unsigned slot) {
    CIComposite* c = Lookup(composite);
    return c && SlotOk(slot, "CompositeGetSlotItem") ? c->GetSlotItem(slot) : 0;
}

// A model returned here is the caller's to close.
HModel CompositeGetSlotModel(HComposite composite, unsigned slot, bool second) {
    CIComposite* c = Lookup(composite);
    return c && SlotOk(slot, "CompositeGetSlotModel") ? c->GetLinkModel(slot, second) : nullptr;
}

uint32_t CompositeGetItemClassFlags(HComposite composite, unsigned slot) {
    CIComposite* c = Lookup(composite);
    return c && SlotOk(slot, "CompositeGetItemClassFlags") ? c->GetItemClassFlags(slot) : 0;
}

void CompositeClearItems(HCompositePlayer composite) {
    if (CICompositePlayer* player = LookupPlayer(composite))
        player->ClearItems();
}

// Goes through all live composites, players and monsters alike, since the item may be worn by
// several at once.
void CompositeRefreshItem(uint32_t itemId) {
    for (CIComposite* c : CIComposite::All())
        c->RefreshItemData(itemId);
}

int CompositeSetAppearance(HCompositePlayer composite, uint32_t appearance, float* scale) {
    CICompositePlayer* player = LookupPlayer(composite);
    if (!player) {
        if (scale)
            *scale = 1.0f;
        return 0;
    }
    return player->SetAppearance(appearance, scale) ? 1 : 0;
}

void CompositeSetVisibility(HCompositePlayer composite, uint32_t baseShow, uint32_t baseHide, uint32_t itemShow,
                            uint32_t itemHide) {
    if (CICompositePlayer* player = LookupPlayer(composite))
        player->SetVisibility(baseShow, baseHide, itemShow, itemHide);
}

// SetTabard takes the team colour first, the reverse of the order here. A null tabard is how
// CompositeSetTeamColor passes a colour alone.
void CompositeSetTabard(HCompositePlayer composite, const GuildCape* tabard, uint32_t teamColorId) {
    if (CICompositePlayer* player = LookupPlayer(composite))
        player->SetTabard(teamColorId, tabard);
}

void CompositeSetTeamColor(HCompositePlayer composite, uint32_t teamColorId) {
    CompositeSetTabard(composite, nullptr, teamColorId);
}

void CompositeClearTabard(HCompositePlayer composite) {
    if (CICompositePlayer* player = LookupPlayer(composite))
        player->ClearTabard();
}

// A current player answers for its own sex. Without one, the geometry shared by both sexes wins
// over the file for sex 0.
uint32_t CompositeGetGeometry(uint32_t compositeId) {
    if (CICompositePlayer* player = LookupPlayer(nullptr))
        return player->GetCompositeGeometry(compositeId);
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item)
        return 0;
    return item->file[COMPOSITE_FILE_SHARED_GEOMETRY] ? item->file[COMPOSITE_FILE_SHARED_GEOMETRY]
                                                      : CompositeItemGeometry(*item, 0);
}

const uint16_t* CompositeGetBaseList(unsigned type, unsigned race, unsigned profession, unsigned* count) {
    return CompositeDataGetList(type, race, profession, count);
}

uint32_t CompositeGetType(uint32_t compositeId) {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    return item ? CompositeItemType(*item) : COMPOSITE_TYPE_NONE;
}

bool CompositeIsItem(uint32_t compositeId) {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    return item && CompositeItemIsArmour(*item);
}

// An unknown id matches nothing, not even COMPOSITE_TYPE_NONE, although CompositeGetType reports
// that type for it.
bool CompositeMatches(uint32_t compositeId, unsigned profession, unsigned type) {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    return item && CompositeItemType(*item) == type && CompositeItemProfession(*item) == profession;
}

// Appends to the list without clearing it or removing duplicates. One bad id is logged and
// skipped; the rest still go in.
void CompositeEnumFiles(unsigned idCount, const uint32_t ids[], std::vector<uint32_t>* files) {
    for (unsigned i = 0; i < idCount; ++i) {
        const CompositeItem* item = CompositeDataGetItem(ids[i]);
        if (!item) {
            LogWrite(LOG_ERROR, "Composite %u requested for manifest is not in the composite data file", ids[i]);
            continue;
        }
        if (item->header & COMPOSITE_HEADER_DEV)
            continue;
        // Only logged: the files of such a piece are still added below.
        if (!CompositeItemIsArmour(*item))
            LogWrite(LOG_PERF, "Non-item composite %u requested for manifest", ids[i]);
        for (uint32_t file : item->file)
            if (file)
                files->push_back(file);
    }
}

void CompositeEnumAllFiles(std::vector<uint32_t>* files) {
    unsigned count = 0;
    const CompositeItem* items = CompositeDataGetItems(&count);
    // Starts at 1 because id 0 means no composite.
    for (unsigned id = 1; id < count; ++id) {
        const CompositeItem& item = items[id];
        if (item.header & COMPOSITE_HEADER_DEV)
            continue;
        // Goes by index because the slot decides whether a file is a texture. A record with 100 in
        // slot 0 and 300 in slot 3 gives 100 and 301.
        for (unsigned slot = 0; slot < COMPOSITE_ITEM_FILES; ++slot)
            if (item.file[slot])
                files->push_back(CompositeDataIsTextureFile(slot) ? item.file[slot] + 1 : item.file[slot]);
    }
}
