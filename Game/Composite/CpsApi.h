// Composite models: characters and monsters assembled at run time from a
// skeleton, the pieces their appearance chooses and the armour they wear,
// with weapons and shields linked to their hands and back. This is the
// module's public face: free functions over typed handles for the character
// screens, the world's agents, the equipment doll, dye and tabard windows,
// item icons and the mission manifest. Handles hold one reference each and
// are closed by their holder (HandleClose). Game thread only.
//
// The data file that names every piece is downloaded: until it is in the
// archive (and whenever a copy proves corrupt) composites are created
// without a figure, a logged state, and the file is asked for again;
// CompositeUpdate finishes loading once it arrives.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Engine/Model/MdlInst.h"

struct GuildCape;

HANDLE_DECLARE(HComposite);        // 'comp', "HComposite": monsters
HANDLE_DECLARE(HCompositePlayer);  // 'comp', "HCompositePlayer": player characters and heroes

constexpr uint32_t COMPOSITE_HANDLE_KEY = 0x636F6D70;  // 'comp'
constexpr unsigned COMPOSITE_SUMMARY_PIECES = 5;
constexpr uint32_t COMPOSITE_DEFAULT_TINT = 43;  // what a tint of 0 stands for

// Either handle as the generic one (the same record).
inline HComposite CompositeOf(HCompositePlayer player) {
    return reinterpret_cast<HComposite>(player);
}

struct CompositeSummary {
    uint32_t appearance;
    uint32_t count;  // 0..5
    uint32_t compositeId[COMPOSITE_SUMMARY_PIECES];
    uint32_t colour[COMPOSITE_SUMMARY_PIECES];
    uint32_t tint[COMPOSITE_SUMMARY_PIECES];
};
static_assert(sizeof(CompositeSummary) == 17 * 4);

// Module life ---------------------------------------------------------------

// Loads the data file, or asks for it when the archive lacks it.
void CompositeInit();
// Empties the texture caches and drops the current composite; the data stays.
void CompositeShutdown();
// Finishes loading the data file once it arrived; runs the pending work of
// every changed composite. Once per frame while composites are shown.
void CompositeUpdate();
// Whether the data file is loaded (composites get figures).
bool CompositeIsReady();
// Counts the loads of the data file: a composite made before one has no
// figure and is made again by its holder once this changes.
uint32_t CompositeGetDataGeneration();
// How the module asks for the data file (null: the download front end at
// high priority).
void CompositeSetFileRequester(void (*request)(uint32_t fileId));
// Forgets the data file and every request (program end and tests).
void CompositeReset();

// Creation ------------------------------------------------------------------

enum : uint32_t {
    COMPOSITE_FLAG_BASE_TYPE2 = 0x1,
    COMPOSITE_FLAG_MODEL_272 = 0x2,
    COMPOSITE_FLAG_LINK_LOADED = 0x4,
};
// model (may be null) receives a new handle of the composite's model (null
// when it has no figure), scale the scale its height gives it.
HCompositePlayer CompositeCreatePlayer(uint32_t flags, uint32_t resolution, uint32_t appearance,
                                       const MathVec3& position, HModel* model, float* scale);
HComposite CompositeCreateMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position,
                                  HModel* model, float* scale);
// The model of an agent's character class, its skin recoloured by the
// agent's hue, saturation and lightness (the first model of a class sets
// the colours every later one of that class shows, from the skin cache).
HComposite CompositeCreateMonsterFromClass(uint32_t agentId, uint32_t classId, const MathVec3& position,
                                           HModel* model, float* scale);
// The model of a composite item's armour piece alone, for an item lying on
// the ground: fitted to the current composite's sex (sex 0 without one).
// Null, logged, for an item that is unknown, not composite or names no
// usable piece.
HModel CompositeCreateItemModel(uint32_t itemId, const MathVec3& position);
// Replaces the model's geometry with the composite ids the agent's class lists.
void CompositeSetGeometryFromAgent(HComposite composite, uint32_t agentId);

// Current composite and access ----------------------------------------------

void CompositeSetCurrent(HCompositePlayer composite);  // null: none
HCompositePlayer CompositeGetCurrent();               // no new reference
// A new handle of the model, or null without a figure.
HModel CompositeGetModel(HComposite composite);
// null: the current composite. 0 and an all-zero summary without one.
int CompositeGetSummary(HComposite composite, CompositeSummary* summary);

// Equipment -----------------------------------------------------------------

// Slot 0..8, item id 0 = none, colour 0 = the item's own. False (logged) for
// a slot out of range.
bool CompositeSetEquipSlot(HComposite composite, unsigned slot, uint32_t itemId, uint32_t colour);
// An armour piece by composite id; null: the current composite.
void CompositeSetItem(HCompositePlayer composite, uint32_t compositeId, uint32_t colour, uint32_t tint);
uint32_t CompositeGetSlotItem(HComposite composite, unsigned slot);
HModel CompositeGetSlotModel(HComposite composite, unsigned slot, bool second);
uint32_t CompositeGetItemClassFlags(HComposite composite, unsigned slot);
void CompositeClearItems(HCompositePlayer composite);
// The item client's data of an item changed.
void CompositeRefreshItem(uint32_t itemId);

// Player appearance, visibility and cape ------------------------------------

// 1 when applied in place; 0 when profession, race or sex changed (create a
// new composite) or there is no composite.
int CompositeSetAppearance(HCompositePlayer composite, uint32_t appearance, float* scale);
void CompositeSetVisibility(HCompositePlayer composite, uint32_t baseShow, uint32_t baseHide, uint32_t itemShow,
                            uint32_t itemHide);
void CompositeSetTabard(HCompositePlayer composite, const GuildCape* tabard, uint32_t teamColorId);
void CompositeSetTeamColor(HCompositePlayer composite, uint32_t teamColorId);
void CompositeClearTabard(HCompositePlayer composite);

// Composite data queries ----------------------------------------------------

// The geometry file of a composite id for the current character's sex (sex 0
// without one); 0 when none.
uint32_t CompositeGetGeometry(uint32_t compositeId);
const uint16_t* CompositeGetBaseList(unsigned type, unsigned race, unsigned profession, unsigned* count);
uint32_t CompositeGetType(uint32_t compositeId);  // 20 for 0 and ids beyond the table
bool CompositeIsItem(uint32_t compositeId);
bool CompositeMatches(uint32_t compositeId, unsigned profession, unsigned type);
// The files of the records (DEV records skipped) for the mission manifest.
void CompositeEnumFiles(unsigned idCount, const uint32_t ids[], std::vector<uint32_t>* files);
// Every live record's files; textures as their half-size companions (id + 1).
void CompositeEnumAllFiles(std::vector<uint32_t>* files);
