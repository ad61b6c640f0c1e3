// The composite of a player character or hero: one model whose skeleton
// comes from the character's race, sex and profession and whose geometry is
// the list of its pieces: face, hair, body parts and the armour it wears,
// each a component chosen by the appearance word or by an equipped piece.
// A character whose (race, sex, profession) has no pieces in the data file
// is built from the first combination that has, so that every character
// shows a figure; with no pieces at all it is a composite without a model.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsComponent.h"

struct GuildCape;

constexpr unsigned COMPOSITE_RACES = 3;
constexpr unsigned COMPOSITE_PAINTED_BLITS = 3;  // the skin, main and cape textures
constexpr unsigned COMPOSITE_BLIT_CAPE = 2;
constexpr unsigned COMPOSITE_SEXES = 2;
// Creation flags.
enum : uint32_t {
    COMPOSITE_CREATE_BASE_TYPE2 = 0x1,    // base composite type 2 instead of 1
    COMPOSITE_CREATE_MODEL_FLAGS = 0x2,   // model flags 272 instead of 256
    COMPOSITE_CREATE_LINK_LOADED = 0x4,   // link hand and back models once they are loaded
};
// Appearance values.
enum : unsigned {
    COMPOSITE_APP_FACE = 0,
    COMPOSITE_APP_HAIR_COLOUR = 1,
    COMPOSITE_APP_HAIR_STYLE = 2,
    COMPOSITE_APP_PROFESSION = 3,
    COMPOSITE_APP_RACE = 4,
    COMPOSITE_APP_HEIGHT = 5,
    COMPOSITE_APP_SEX = 6,
    COMPOSITE_APP_SKIN = 7,
};
// Components.
enum : unsigned {
    COMPOSITE_COMP_FACE = 0,
    COMPOSITE_COMP_HAIR = 2,
    COMPOSITE_COMP_EMBLEM = 7,
};

// The model scale of a height value (appearance value 5, signed 4 bits) for
// a sex and profession.
float CompositeHeightScale(uint32_t appearance, unsigned sex, unsigned profession);
// Whether the data file has every piece a (race, sex, profession) needs;
// with log set, the first missing one is logged.
bool CompositeHasAssets(uint32_t flags, unsigned race, unsigned sex, unsigned profession, bool log);

class CICompositePlayer final : public CIComposite {
public:
    CICompositePlayer(uint32_t flags, uint32_t resolution, uint32_t appearance, const MathVec3& position,
                      float* scale);
    ~CICompositePlayer() override;

    // Applies changed face, hair, colours or height; false when profession,
    // race or sex differ (a new composite is needed).
    bool SetAppearance(uint32_t appearance, float* scale);
    // An armour piece by composite id (invalid ids are logged and ignored).
    void SetArmour(uint32_t compositeId, uint32_t colour, uint32_t colourFlags, uint32_t tint);
    void SetVisibility(uint32_t baseShow, uint32_t baseHide, uint32_t itemShow, uint32_t itemHide);
    // Draws the cape (a team colour, a guild's tabard or both) into the cape
    // texture and shows the emblem piece that wears it.
    void SetTabard(uint32_t teamColorId, const GuildCape* tabard);
    void ClearTabard();
    void ClearItems();

    uint32_t GetItemClassFlags(unsigned slot) override;
    void ApplyItem(unsigned slot) override;
    void RefreshItem(unsigned slot) override;
    void RemoveItem(unsigned slot) override;
    bool Update() override;
    bool CanLinkModel(HModel model) override;
    unsigned GetProfession() const override { return m_profession; }

    uint32_t GetAppearance() const { return m_appearance; }
    unsigned GetRace() const { return m_race; }
    unsigned GetSex() const { return m_sex; }
    uint32_t GetResolution() const { return m_resolution; }
    const CompositeComponent& GetBase(unsigned component) const { return m_componentBase[component]; }
    const CompositeComponent& GetItem(unsigned component) const { return m_componentItem[component]; }
    // The geometry of a composite id for this character's sex (shared geometry first).
    uint32_t GetCompositeGeometry(uint32_t compositeId) const;
    // The composite texture of blit id 0 (skin), 1 (main) or 2 (cape) the
    // pieces are painted into (no new reference); null without a figure.
    HGrTexture GetCompositeTexture(unsigned blitId) const {
        return blitId < COMPOSITE_PAINTED_BLITS ? m_compositeTexture[blitId] : nullptr;
    }
    uint32_t GetPendingTextures() const { return m_pendingTextures; }

private:
    void BuildBase();
    // Takes a composite id into a component, noting a provisional texture.
    void TakeId(CompositeComponent* piece, uint32_t compositeId, unsigned component);
    uint32_t FaceId() const;
    uint32_t HairId() const;
    void ClearItemComponent(unsigned component);
    void ChangeVisibility(uint32_t baseShow, uint32_t baseHide, uint32_t itemShow, uint32_t itemHide);
    bool ComponentOfItem(uint32_t compositeId, const char* caller, unsigned* component) const;

    uint32_t m_appearance;
    CompositeComponent m_componentBase[COMPOSITE_COMPONENTS];
    uint32_t m_geometryClassFlags[16] = {};
    uint8_t m_componentClassIndex[COMPOSITE_COMPONENTS];
    CompositeComponent m_componentItem[COMPOSITE_COMPONENTS];
    uint16_t m_geometryDirty = 0xFFFF;
    uint16_t m_textureDirty = 0xFFFF;
    uint16_t m_baseVisible = 0xFFFF;
    uint16_t m_itemVisible = 0xFFFF;
    uint32_t m_flags;
    uint32_t m_profession = 0;
    uint32_t m_resolution;
    uint32_t m_race = 0;
    uint32_t m_sex = 0;
    uint32_t m_pendingTextures = 0;  // bit per component: a texture is still provisional
    bool m_capeDrawn = false;        // the cape texture changed since the model was last handed it
    HGrTexture m_compositeTexture[COMPOSITE_PAINTED_BLITS] = {};
};
