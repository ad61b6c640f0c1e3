// Player composites: asset substitution, the base pieces from the appearance
// word, armour components, visibility and the geometry list.
#include "Game/Composite/CpsPlayer.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Composite/CpsCape.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstVisual.h"

namespace {

// The middle of each profession's height range.
constexpr float kScaleBase[COMPOSITE_DATA_PROFESSIONS] = {1.00f, 1.02f, 1.00f, 0.98f, 1.01f, 0.99f,
                                                         1.00f, 1.03f, 0.97f, 1.02f, 0.98f};
// Base pieces of components 3..6 come from these types.
constexpr unsigned kBodyType[4] = {3, 5, 6, 4};
// Compared with the file id in the body costume slot; while it is there, components 0 to 2 are
// hidden, base and item pieces alike.
constexpr uint32_t kFaceHidingCostume = 2801;
// The most geometry files handed to one combine; further ones are left out. Combine also writes
// one class flag per entry into m_geometryClassFlags, so that array must be at least this long.
constexpr unsigned kGeometryMax = 16;

unsigned FaceType(unsigned sex) {
    return sex ? 10 : 11;
}
unsigned HairType(unsigned sex) {
    return sex ? 12 : 13;
}
// Returns 0 for an empty list, which the callers read as "no such piece".
uint32_t First(unsigned type, unsigned race, unsigned profession) {
    unsigned count = 0;
    const uint16_t* ids = CompositeDataGetList(type, race, profession, &count);
    return count ? ids[0] : 0;
}
// The index wraps, so any appearance value picks a valid entry: index 7 in a list of 5 gives entry
// 2. An empty list gives 0 and avoids the division by zero.
uint32_t Pick(unsigned type, unsigned race, unsigned profession, unsigned index) {
    unsigned count = 0;
    const uint16_t* ids = CompositeDataGetList(type, race, profession, &count);
    return count ? ids[index % count] : 0;
}
uint32_t Value(uint32_t appearance, unsigned slot) {
    return CharDataAppearanceGet(slot, appearance);
}
bool HasGeometry(uint32_t id, unsigned sex) {
    const CompositeItem* item = CompositeDataGetItem(id);
    return item && CompositeItemGeometry(*item, sex);
}
// The hat table is asked with a zero-based profession, so 1 to 10 become 0 to 9. Profession 0 is
// turned away first, as subtracting 1 from it would wrap.
bool IsFaceHidingHat(uint32_t fileId, unsigned profession) {
    if (profession < 1 || profession > 10)
        return false;
    switch (ConstCostumeHatFind(fileId, profession - 1)) {
    case 10: case 12: case 13: case 16: case 17:
        return true;
    default:
        return false;
    }
}
// A colour record of a list, index taken modulo its length. The lists come
// in sets by the chapter that brought the profession; the profession's own
// set is tried first, then the others.
bool ColourOf(bool hair, uint32_t, uint32_t sex, uint32_t profession, uint32_t index, ConstColorAdjust* out) {
    const uint32_t chapter = ConstCharGetProfessionChapter(profession < CHAR_PROFESSIONS ? profession : 0);
    // Chapters count from 1 and sets from 0; a chapter of 0 starts at set 0 as well.
    const unsigned first = chapter ? chapter - 1 : 0;
    for (unsigned k = 0; k < CONST_COLOR_SETS; ++k) {
        // Wraps round so that each set is tried once: with three sets and chapter 2 the order
        // would be 1, 2, 0.
        const unsigned set = (first + k) % CONST_COLOR_SETS;
        unsigned count = 0;
        const ConstColorRecord* records =
            hair ? ConstColorHairGet(set, sex, profession, &count) : ConstColorSkinGet(set, sex, profession, &count);
        if (count) {
            ConstColorFromRecord(records[index % count], out);
            return true;
        }
    }
    // The output is left untouched when no set has records, so callers that read it afterwards
    // initialise it first.
    return false;
}
// Runs the same search as the real lookup with index 0, so a yes here means a later lookup with
// another index also finds a record.
bool HasColours(bool hair, uint32_t sex, uint32_t profession) {
    ConstColorAdjust unused;
    return ColourOf(hair, 0, sex, profession, 0, &unused);
}

}  // namespace

// Maps the signed 4-bit height onto a range of 0.08 either side of the profession's base, lowered
// by 0.06 for sex 1. With base 1.00 and sex 0, raw 8 (-8) gives 0.92, raw 0 about 1.005 and raw 7
// gives 1.08.
float CompositeHeightScale(uint32_t appearance, unsigned sex, unsigned profession) {
    const float base = kScaleBase[profession < COMPOSITE_DATA_PROFESSIONS ? profession : 0];
    float lo = base - 0.08f, hi = base + 0.08f;
    if (sex == 1) {
        lo -= 0.06f;
        hi -= 0.06f;
    }
    const uint32_t raw = Value(appearance, COMPOSITE_APP_HEIGHT) & 0xF;
    // Flipping the top bit of the nibble turns -8..7 into 0..15 without sign extension: raw 15
    // (-1) becomes 7.
    const int h = int(raw ^ 8u);  // the signed 4-bit value + 8
    return lo + float(h) * (hi - lo) / 15.0f;
}

// Tells whether a race, sex and profession can be built, stopping at the first thing missing. The
// constructor relies on a yes here when it uses the skeleton item without a null test, so both
// must choose the skeleton list by the same expression.
bool CompositeHasAssets(uint32_t flags, unsigned race, unsigned sex, unsigned profession, bool log) {
    const char* missing = nullptr;
    if (!HasGeometry(First((flags & COMPOSITE_CREATE_BASE_TYPE2) + 1, race, profession), sex))
        missing = "Missing skeleton";
    else if (!First(FaceType(sex), race, profession))
        missing = "Missing face";
    else if (!First(HairType(sex), race, profession))
        missing = "Missing hair";
    else if (!HasColours(false, sex, profession))
        missing = "Missing skin color";
    else if (!HasColours(true, sex, profession))
        missing = "Missing hair color";
    else
        for (unsigned type : kBodyType) {
            // Body pieces need both an id and geometry for this sex, whereas face and hair are
            // accepted on a list entry alone.
            const uint32_t id = First(type, race, profession);
            if (!id) {
                missing = "Missing base composite";
                break;
            }
            if (!HasGeometry(id, sex)) {
                missing = "Missing base geometry";
                break;
            }
        }
    if (missing && log)
        LogWrite(LOG_PERF, "Composite: %s [race %u, sex %u, profession %u]", missing, race, sex, profession);
    return !missing;
}

// Settles on a buildable race, sex and profession, creates the skeleton model with its paintable
// textures, then records the base pieces. The pieces reach the model later, in Update.
CICompositePlayer::CICompositePlayer(uint32_t flags, uint32_t resolution, uint32_t appearance,
                                     const MathVec3& position, float* scale)
    : m_appearance(appearance), m_flags(flags), m_resolution(resolution ? 1 : 0) {
    // 255 means the component has no entry in the geometry list.
    for (uint8_t& index : m_componentClassIndex)
        index = 255;
    // Values from outside may be out of range: the search then starts from 0.
    uint32_t race = Value(appearance, COMPOSITE_APP_RACE);
    uint32_t sex = Value(appearance, COMPOSITE_APP_SEX);
    uint32_t prof = Value(appearance, COMPOSITE_APP_PROFESSION);
    if (race >= COMPOSITE_RACES)
        race = 0;
    if (sex >= COMPOSITE_SEXES)
        sex = 0;
    if (prof >= COMPOSITE_DATA_PROFESSIONS)
        prof = 0;
    const uint32_t startRace = race, startSex = sex, startProf = prof;
    // Only this first check logs what is missing; the tries in the loop are silent, and just the
    // substitute found is logged.
    bool found = CompositeHasAssets(flags, race, sex, prof, true);
    while (!found) {
        // Counts like an odometer: race moves fastest, sex flips when race is back at its start,
        // and profession moves when both are. The closest substitute therefore keeps profession
        // and sex, and the loop ends once all three have come round.
        race = (race + 1) % COMPOSITE_RACES;
        if (race == startRace) {
            sex = 1 - sex;
            if (sex == startSex) {
                prof = (prof + 1) % COMPOSITE_DATA_PROFESSIONS;
                if (prof == startProf)
                    break;
            }
        }
        found = CompositeHasAssets(flags, race, sex, prof, false);
        if (found)
            LogWrite(LOG_PERF, "Composite: %s [race %u, sex %u, profession %u]", "Substituting", race, sex, prof);
    }
    // The substituted values drive all later lookups, while m_appearance keeps the word as it was
    // given.
    m_race = race;
    m_sex = sex;
    m_profession = prof;
    float s = 1.0f;
    // The object stays usable without a model: m_model remains null, no base pieces are taken, and
    // the reported scale is 1.
    if (!found) {
        LogWrite(LOG_ERROR, "Composite: Failed to find any composite assets; the character has no figure");
        if (scale)
            *scale = s;
        return;
    }
    const CompositeItem* skeleton = CompositeDataGetItem(First((flags & COMPOSITE_CREATE_BASE_TYPE2) + 1, race, prof));
    // The item cannot be null here, because the asset check passed for this same race, sex and
    // profession.
    const uint32_t skeletonFile = CompositeItemGeometry(*skeleton, sex);
    const uint32_t modelFlags = (flags & COMPOSITE_CREATE_MODEL_FLAGS) ? 272 : 256;
    // The composite textures the pieces are painted into, and the
    // environment cube, go to the model's blit slots: a piece whose material
    // names a blit id draws the composite texture in place of its own.
    HGrTexture blits[MODEL_NUM_TEX_BLITIDS] = {};
    // These handles stay with the composite, which paints into them and closes them in its
    // destructor.
    for (unsigned blit = 0; blit < COMPOSITE_PAINTED_BLITS; ++blit)
        blits[blit] = m_compositeTexture[blit] =
            CompositeCreateTexture(blit, m_resolution, GR_TEXTURE_ENABLE_MODIFICATION);
    blits[COMPOSITE_BLIT_ENV_CUBE] = CompositeModel().loadEnvCube();
    m_model = CompositeModel().createComposite(skeletonFile, position, modelFlags, blits);
    // Closed at once because the model took its own handle and nothing here uses the cube again.
    if (blits[COMPOSITE_BLIT_ENV_CUBE])
        GrTextureClose(blits[COMPOSITE_BLIT_ENV_CUBE]);
    s = CompositeHeightScale(appearance, sex, prof);
    if (m_model)
        CompositeModel().setScale(m_model, s);
    if (scale)
        *scale = s;
    BuildBase();
    MarkDirty();
}

CICompositePlayer::~CICompositePlayer() {
    for (HGrTexture& texture : m_compositeTexture)
        if (texture) {
            GrTextureClose(texture);
            texture = nullptr;
        }
}

// The appearance index picks from the list of the substituted race, sex and profession, and wraps
// if it is too large for that list.
uint32_t CICompositePlayer::FaceId() const {
    return Pick(FaceType(m_sex), m_race, m_profession, Value(m_appearance, COMPOSITE_APP_FACE));
}

uint32_t CICompositePlayer::HairId() const {
    return Pick(HairType(m_sex), m_race, m_profession, Value(m_appearance, COMPOSITE_APP_HAIR_STYLE));
}

// Gives a piece its id and notes in m_pendingTextures when its files have not arrived. The bit is
// shared by the base and item piece of a component, so it is only set here; Update clears it once
// neither is waiting.
void CICompositePlayer::TakeId(CompositeComponent* piece, uint32_t compositeId, unsigned component) {
    bool pending = false;
    piece->SetId(compositeId, m_sex, m_resolution, &pending);
    if (pending)
        m_pendingTextures |= 1u << component;
}

// Fills the base pieces from the appearance word. The face takes hair colour as colour A and skin
// as colour B, the hair piece takes only A, and the four body pieces take only B.
void CICompositePlayer::BuildBase() {
    ConstColorAdjust hair{}, skin{};
    const bool hasHair =
        ColourOf(true, m_race, m_sex, m_profession, Value(m_appearance, COMPOSITE_APP_HAIR_COLOUR), &hair);
    const bool hasSkin = ColourOf(false, m_race, m_sex, m_profession, Value(m_appearance, COMPOSITE_APP_SKIN), &skin);
    CompositeComponent& face = m_componentBase[COMPOSITE_COMP_FACE];
    TakeId(&face, FaceId(), COMPOSITE_COMP_FACE);
    face.colourA = hair;
    face.hasColourA = hasHair;
    face.colourB = skin;
    face.hasColourB = hasSkin;
    CompositeComponent& hairPiece = m_componentBase[COMPOSITE_COMP_HAIR];
    TakeId(&hairPiece, HairId(), COMPOSITE_COMP_HAIR);
    hairPiece.colourA = hair;
    hairPiece.hasColourA = hasHair;
    for (unsigned i = 0; i < 4; ++i) {
        CompositeComponent& body = m_componentBase[3 + i];
        // The type table is indexed by component minus 3, so component 4 takes the first entry of
        // the type 5 list.
        TakeId(&body, First(kBodyType[i], m_race, m_profession), 3 + i);
        body.colourB = skin;
        body.hasColourB = hasSkin;
    }
}

uint32_t CICompositePlayer::GetCompositeGeometry(uint32_t compositeId) const {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item)
        return 0;
    // Shared geometry wins over the file for the composite's sex; an unknown id has already given
    // 0.
    if (item->file[COMPOSITE_FILE_SHARED_GEOMETRY])
        return item->file[COMPOSITE_FILE_SHARED_GEOMETRY];
    return CompositeItemGeometry(*item, m_sex);
}

// Applies a changed appearance word in place where it can. False means that race, sex or
// profession differs and a new composite is needed; the old word and pieces are then unchanged.
bool CICompositePlayer::SetAppearance(uint32_t appearance, float* scale) {
    if (scale)
        *scale = m_model ? CompositeModel().getScale(m_model) : 1.0f;
    uint32_t changed = 0;
    // Compared slot by slot, giving one bit per appearance value, so that the steps below redo
    // only what depends on a changed value.
    for (unsigned v = 0; v < CHAR_DATA_APPEARANCE_SLOTS; ++v)
        if (Value(appearance, v) != Value(m_appearance, v))
            changed |= 1u << v;
    if (!changed)
        return true;
    // These three chose the skeleton and the piece lists in the constructor, so they cannot be
    // changed on an existing model.
    if (changed & ((1u << COMPOSITE_APP_PROFESSION) | (1u << COMPOSITE_APP_RACE) | (1u << COMPOSITE_APP_SEX)))
        return false;
    const float s = CompositeHeightScale(appearance, m_sex, m_profession);
    if ((changed & (1u << COMPOSITE_APP_HEIGHT)) && m_model)
        CompositeModel().setScale(m_model, s);
    if (scale)
        *scale = s;
    const uint32_t old = m_appearance;
    m_appearance = appearance;
    ConstColorAdjust hair{}, skin{};
    const bool hasHair = ColourOf(true, m_race, m_sex, m_profession, Value(appearance, COMPOSITE_APP_HAIR_COLOUR), &hair);
    const bool hasSkin = ColourOf(false, m_race, m_sex, m_profession, Value(appearance, COMPOSITE_APP_SKIN), &skin);
    if (changed & (1u << COMPOSITE_APP_SKIN)) {
        // The face (0) and the body pieces (3 to 6) are the ones that wear the skin colour.
        for (unsigned c : {0u, 3u, 4u, 5u, 6u}) {
            m_componentBase[c].colourB = skin;
            m_componentBase[c].hasColourB = hasSkin;
        }
        m_textureDirty = 0xFFFF;
    }
    if (changed & ((1u << COMPOSITE_APP_FACE) | (1u << COMPOSITE_APP_HAIR_COLOUR) | (1u << COMPOSITE_APP_SKIN))) {
        CompositeComponent& face = m_componentBase[COMPOSITE_COMP_FACE];
        TakeId(&face, FaceId(), COMPOSITE_COMP_FACE);
        face.colourA = hair;
        face.hasColourA = hasHair;
        face.colourB = skin;
        face.hasColourB = hasSkin;
        m_textureDirty |= 1u << COMPOSITE_COMP_FACE;
        // A new colour only needs repainting; the geometry has to be combined again only when
        // another face is picked.
        if (changed & (1u << COMPOSITE_APP_FACE))
            m_geometryDirty |= 1u << COMPOSITE_COMP_FACE;
    }
    // Works as for the face: a new hair colour repaints the piece, and a new style also changes
    // its geometry.
    if (changed & ((1u << COMPOSITE_APP_HAIR_COLOUR) | (1u << COMPOSITE_APP_HAIR_STYLE))) {
        CompositeComponent& hairPiece = m_componentBase[COMPOSITE_COMP_HAIR];
        TakeId(&hairPiece, HairId(), COMPOSITE_COMP_HAIR);
        hairPiece.colourA = hair;
        hairPiece.hasColourA = hasHair;
        m_textureDirty |= 1u << COMPOSITE_COMP_HAIR;
        if (changed & (1u << COMPOSITE_APP_HAIR_STYLE))
            m_geometryDirty |= 1u << COMPOSITE_COMP_HAIR;
    }
    (void)old;
    if (m_textureDirty || m_geometryDirty)
        MarkDirty();
    return true;
}

// Finds the component an item belongs to and logs failures under the caller's name. The output may
// hold an out-of-range value after a false, so it must not be used as an index then.
bool CICompositePlayer::ComponentOfItem(uint32_t compositeId, const char* caller, unsigned* component) const {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item) {
        LogWrite(LOG_ERROR, "%s: composite item %u is not in the composite data file", caller, compositeId);
        return false;
    }
    *component = ConstCompositeGetComponent(CompositeItemType(*item));
    if (*component >= COMPOSITE_COMPONENTS) {
        LogWrite(LOG_ERROR, "%s: Undefined component for composite item %u.", caller, compositeId);
        return false;
    }
    return true;
}

// Puts a composite item on its component as a dyed piece. The checks come before any change, so a
// rejected item leaves the piece worn there in place.
void CICompositePlayer::SetArmour(uint32_t compositeId, uint32_t colour, uint32_t colourFlags, uint32_t tint) {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item) {
        LogWrite(LOG_ERROR, "Composite item %u is not in the composite data file", compositeId);
        return;
    }
    if (CompositeItemProfession(*item) != m_profession) {
        LogWrite(LOG_ERROR, "Composite item %u is not compatible with character profession %u", compositeId,
                 m_profession);
        return;
    }
    if (item->header & COMPOSITE_HEADER_DEV) {
        LogWrite(LOG_ERROR, "Composite::ValidateComposite(): Composite item %u marked with DEV flag used in LIVE build",
                 compositeId);
        return;
    }
    unsigned component = 0;
    if (!ComponentOfItem(compositeId, "CICompositePlayer::SetItem()", &component))
        return;
    CompositeComponent& piece = m_componentItem[component];
    // The same id again, as when only the dye changed, keeps the piece and its geometry and just
    // repaints it.
    if (piece.id != compositeId) {
        TakeId(&piece, compositeId, component);
        m_geometryDirty |= uint16_t(1u << component);
    }
    if (!ConstItemColorIsIdentity(colour, colourFlags)) {
        ConstColorAdjust dye;
        if (ConstItemColorUnpack(colour, colourFlags, tint, &dye)) {
            piece.colourA = piece.colourB = dye;
            piece.hasColourA = piece.hasColourB = true;
        }
    }
    if (m_profession >= 1 && m_profession <= 10) {
        // Mask 7 hides components 0 to 2 and mask 1 hides component 0, for base and item pieces.
        // RemoveItem makes the same two tests to show them again.
        if (ConstCostumeBodyFind(compositeId, m_profession - 1) == 15)
            ChangeVisibility(0, 7, 0, 7);
        if (IsFaceHidingHat(compositeId, m_profession))
            ChangeVisibility(0, 1, 0, 1);
    }
    m_textureDirty |= uint16_t(1u << component);
    MarkDirty();
}

// Bits are shown first and hidden second, so hiding wins when a component is in both masks. Only
// real changes are marked: hiding 7 from 0xFFFF gives 0xFFF8 and marks bits 0 to 2, and repeating
// the call marks nothing.
void CICompositePlayer::ChangeVisibility(uint32_t baseShow, uint32_t baseHide, uint32_t itemShow, uint32_t itemHide) {
    const uint16_t base = uint16_t((m_baseVisible | baseShow) & ~baseHide);
    const uint16_t item = uint16_t((m_itemVisible | itemShow) & ~itemHide);
    const uint16_t changed = uint16_t((base ^ m_baseVisible) | (item ^ m_itemVisible));
    m_baseVisible = base;
    m_itemVisible = item;
    if (changed) {
        m_geometryDirty |= changed;
        m_textureDirty |= changed;
        MarkDirty();
    }
}

void CICompositePlayer::SetVisibility(uint32_t baseShow, uint32_t baseHide, uint32_t itemShow, uint32_t itemHide) {
    ChangeVisibility(baseShow, baseHide, itemShow, itemHide);
}

// Both dirty bits are needed: the base geometry may have to return to the list, and the base piece
// must be painted again where the item covered it.
void CICompositePlayer::ClearItemComponent(unsigned component) {
    m_componentItem[component].Clear();
    m_geometryDirty |= uint16_t(1u << component);
    m_textureDirty |= uint16_t(1u << component);
    MarkDirty();
}

// Takes off the item pieces only; slot data, base pieces and visibility stay as they are.
void CICompositePlayer::ClearItems() {
    for (unsigned c = 0; c < COMPOSITE_COMPONENTS; ++c)
        m_componentItem[c].Clear();
    m_geometryDirty = m_textureDirty = 0xFFFF;
    MarkDirty();
}

// Draws the cape into its composite texture and adds the emblem piece. Both requirements, an
// emblem id and a cape texture, are tested before anything is drawn or marked.
void CICompositePlayer::SetTabard(uint32_t teamColorId, const GuildCape* tabard) {
    const uint32_t emblem = First(9, m_race, m_profession);
    if (!emblem) {
        LogWrite(LOG_ERROR, "Composite: no emblems found for profession %u", m_profession);
        return;
    }
    HGrTexture cape = m_compositeTexture[COMPOSITE_BLIT_CAPE];
    if (!cape) {
        LogWrite(LOG_ERROR, "Composite: emblem texture not found in model for profession %u", m_profession);
        return;
    }
    // The cape is drawn here and not by a component's Paint, so this flag tells Update to hand the
    // texture to the model. A failed build leaves the flag as it was.
    if (CompositeBuildCapeTexture(cape, m_resolution, teamColorId, tabard))
        m_capeDrawn = true;
    CompositeComponent& piece = m_componentBase[COMPOSITE_COMP_EMBLEM];
    if (piece.id != emblem) {
        TakeId(&piece, emblem, COMPOSITE_COMP_EMBLEM);
        m_geometryDirty |= 1u << COMPOSITE_COMP_EMBLEM;
    }
    m_textureDirty |= 1u << COMPOSITE_COMP_EMBLEM;
    MarkDirty();
}

// Removes the emblem piece but leaves the cape texture's contents alone.
void CICompositePlayer::ClearTabard() {
    m_componentBase[COMPOSITE_COMP_EMBLEM].Clear();
    m_geometryDirty |= 1u << COMPOSITE_COMP_EMBLEM;
    m_textureDirty |= 1u << COMPOSITE_COMP_EMBLEM;
    MarkDirty();
}

// Brings the figure in line with a slot's item. The two costume slots settle here which of
// components 0 to 2 are visible and return early; other composite items become armour pieces, and
// the rest go to the base class.
void CICompositePlayer::ApplyItem(unsigned slot) {
    const ItemData& data = m_slotItemData[slot];
    const bool bodyCostume = m_slotItemData[COMPOSITE_SLOT_BODY_COSTUME].fileId == kFaceHidingCostume;
    const bool hat = IsFaceHidingHat(m_slotItemData[COMPOSITE_SLOT_HEAD_COSTUME].fileId, m_profession);
    if (slot == COMPOSITE_SLOT_HEAD_COSTUME) {
        ClearItemComponent(1);
        ClearItemComponent(2);
        // The face-hiding body costume takes precedence over the hat. Without it, all three
        // components are shown first and the hat then hides component 0; the reverse order would
        // undo the hat.
        if (bodyCostume)
            ChangeVisibility(0, 7, 0, 7);
        else {
            ChangeVisibility(7, 0, 7, 0);
            if (hat)
                ChangeVisibility(0, 1, 0, 1);
        }
        return;
    }
    if (slot == COMPOSITE_SLOT_BODY_COSTUME) {
        if (bodyCostume)
            ChangeVisibility(0, 7, 0, 7);
        else {
            // Same order as for the head slot, so the result does not depend on which costume was
            // applied first.
            ChangeVisibility(7, 0, 7, 0);
            if (hat)
                ChangeVisibility(0, 1, 0, 1);
        }
        return;
    }
    if (!data.fileId)
        return;
    if (data.flags & ITEM_FLAG_COMPOSITE)
        SetArmour(data.fileId, data.dyeColor, data.flags, data.dyeParam);
    else
        CIComposite::ApplyItem(slot);
}

void CICompositePlayer::RefreshItem(unsigned slot) {
    const ItemData& data = m_slotItemData[slot];
    // Costume slots are left alone on a refresh. For other composite items SetArmour is run again,
    // which keeps an unchanged piece and takes up its new dye.
    if (slot < COMPOSITE_SLOT_BODY_COSTUME && (data.flags & ITEM_FLAG_COMPOSITE))
        SetArmour(data.fileId, data.dyeColor, data.flags, data.dyeParam);
    else if (slot < COMPOSITE_SLOT_BODY_COSTUME)
        CIComposite::RefreshItem(slot);
}

// Undoes what ApplyItem did for a slot. It reads the item from m_slotItemData, so it must be
// called while the slot still holds the item being removed.
void CICompositePlayer::RemoveItem(unsigned slot) {
    const bool bodyCostume = m_slotItemData[COMPOSITE_SLOT_BODY_COSTUME].fileId == kFaceHidingCostume;
    const bool hat = IsFaceHidingHat(m_slotItemData[COMPOSITE_SLOT_HEAD_COSTUME].fileId, m_profession);
    if (slot == COMPOSITE_SLOT_BODY_COSTUME) {
        if (bodyCostume)
            ChangeVisibility(7, 0, 7, 0);
        // Showing all three components also revealed component 0, which a hat that is still worn
        // must hide again.
        if (hat)
            ChangeVisibility(0, 1, 0, 1);
        return;
    }
    if (slot == COMPOSITE_SLOT_HEAD_COSTUME) {
        // Showing component 0 comes first, so that a body costume still worn can hide it again
        // with 1 and 2.
        if (hat)
            ChangeVisibility(1, 0, 1, 0);
        if (bodyCostume)
            ChangeVisibility(0, 7, 0, 7);
        return;
    }
    const ItemData& data = m_slotItemData[slot];
    if (!(data.flags & ITEM_FLAG_COMPOSITE)) {
        CIComposite::RemoveItem(slot);
        return;
    }
    unsigned component = 0;
    if (!ComponentOfItem(data.fileId, "CICompositePlayer::RemoveItem()", &component))
        return;
    // If item A was replaced by B on the same component, removing A afterwards must not strip B.
    if (m_componentItem[component].id != data.fileId)
        return;  // another piece took the component since
    ClearItemComponent(component);
    // Components 1 and 2 are cleared as a pair, so removing a piece from either empties both.
    if (component == 1)
        ClearItemComponent(2);
    else if (component == 2)
        ClearItemComponent(1);
    // A piece that hid base components shows them again.
    if (m_profession >= 1 && m_profession <= 10) {
        if (ConstCostumeBodyFind(data.fileId, m_profession - 1) == 15)
            ChangeVisibility(7, 0, 7, 0);
        if (IsFaceHidingHat(data.fileId, m_profession))
            ChangeVisibility(1, 0, 1, 0);
    }
}

// Looks up the flags combine returned for a worn item, using the list position Update noted for
// its component. The result is 0 for an empty slot or a component whose item has no entry in the
// list.
uint32_t CICompositePlayer::GetItemClassFlags(unsigned slot) {
    if (slot >= COMPOSITE_EQUIP_SLOTS || !m_slotItemId[slot])
        return 0;
    const ItemData& data = m_slotItemData[slot];
    if (!(data.flags & ITEM_FLAG_COMPOSITE))
        return CIComposite::GetItemClassFlags(slot);
    unsigned component = 0;
    if (!ComponentOfItem(data.fileId, "CICompositePlayer::GetItemClassFlags()", &component))
        return 0;
    const uint8_t index = m_componentClassIndex[component];
    return index == 255 ? 0 : m_geometryClassFlags[index];
}

bool CICompositePlayer::CanLinkModel(HModel model) {
    // With the flag set, a model is linked only once it is ready; otherwise it may be linked at
    // once.
    return (m_flags & COMPOSITE_CREATE_LINK_LOADED) ? CompositeModel().isReady(model) != 0 : true;
}

// Carries the recorded changes to the model: reloads waiting textures, lists the visible geometry,
// paints dirty components, hands over painted textures and combines. True means the composite is
// finished; false keeps it on the dirty list.
bool CICompositePlayer::Update() {
    if (!CompositeModel().canBuild())
        return false;  // stays on the dirty list until a frame's drawing is over
    // Components 0 to 2 are repainted as a group: a dirty mask of 0x4 becomes 0x7.
    if (m_textureDirty & 0x7)
        m_textureDirty |= 0x7;
    // Runs before the dirty test below, so the base class gets its update even when no piece has
    // changed.
    CIComposite::Update();
    // Pieces whose files have arrived are repainted with their real textures.
    for (unsigned i = 0; i < COMPOSITE_COMPONENTS; ++i) {
        if (!(m_pendingTextures & (1u << i)))
            continue;
        bool basePending = false, itemPending = false;
        m_componentBase[i].ReloadTextures(&basePending);
        m_componentItem[i].ReloadTextures(&itemPending);
        // Both pieces share the pending bit, so neither may still be waiting. Marking the
        // component dirty then makes this same call draw the arrived files.
        if (!basePending && !itemPending) {
            m_pendingTextures &= ~(1u << i);
            m_geometryDirty |= uint16_t(1u << i);
            m_textureDirty |= uint16_t(1u << i);
        }
    }
    // Returns before the indices are reset, so GetItemClassFlags keeps answering from the last
    // list.
    if (!m_geometryDirty && !m_textureDirty)
        return !m_pendingTextures;
    for (uint8_t& index : m_componentClassIndex)
        index = 255;
    uint32_t list[kGeometryMax];
    uint32_t count = 0;
    uint32_t painted = 0;  // bit per blit id
    for (unsigned i = 0; i < COMPOSITE_COMPONENTS; ++i) {
        const CompositeComponent& base = m_componentBase[i];
        const CompositeComponent& item = m_componentItem[i];
        const bool baseShown = (m_baseVisible & (1u << i)) && base.id;
        const bool itemShown = (m_itemVisible & (1u << i)) && item.id;
        const bool paint = (m_textureDirty & (1u << i)) != 0;
        // An item with geometry replaces the base geometry unless it is an overlay, when both are
        // listed. All visible pieces are listed, not just dirty ones, because combine takes the
        // complete list.
        if (baseShown && base.geometry && !(itemShown && item.geometry && !item.overlay) && count < kGeometryMax)
            list[count++] = base.geometry;
        if (baseShown && paint)
            painted |= base.Paint(m_compositeTexture, m_profession, m_sex, i, m_resolution);
        if (itemShown && item.geometry && count < kGeometryMax) {
            // Stored before the count moves on: with four files already listed, the item's index
            // and its class flag position are both 4.
            m_componentClassIndex[i] = uint8_t(count);
            list[count++] = item.geometry;
        }
        // The armour covers the base piece it lies on.
        if (itemShown && paint)
            painted |= item.Paint(m_compositeTexture, m_profession, m_sex, i, m_resolution);
    }
    if (m_capeDrawn) {
        painted |= 1u << COMPOSITE_BLIT_CAPE;
        m_capeDrawn = false;
    }
    // The model holds its own handle on what it was last handed: a texture
    // painted since is handed again, so that the figure wears the new paint
    // (before the geometry is combined, whose materials then take it).
    for (unsigned blit = 0; blit < COMPOSITE_PAINTED_BLITS && m_model; ++blit)
        if ((painted & (1u << blit)) && m_compositeTexture[blit])
            CompositeModel().setBlitTexture(m_model, blit, m_compositeTexture[blit]);
    // Skipped when only textures changed; the handover above is then enough.
    if (count && m_geometryDirty && m_model)
        CompositeModel().combine(m_model, count, list, m_geometryClassFlags);
    // Cleared only after the work is done, so an update put off by canBuild loses no changes.
    m_geometryDirty = m_textureDirty = 0;
    // The composite stays on the dirty list while a piece is provisional.
    return !m_pendingTextures;
}
