// The base of every composite: it owns the character's model, remembers what
// is equipped in each of the nine equipment slots, puts costume pieces in
// place of the armour they cover, and attaches separate models (weapons,
// shields, carried things) to four attachment points. Player composites
// override the item operations to turn armour into geometry of the model
// itself; monster composites use the base as it is. Every change is
// deferred: it puts the composite on the dirty list, and CompositeUpdate runs
// the pending work once per frame. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Handle.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Item/ItemCli.h"

constexpr unsigned COMPOSITE_EQUIP_SLOTS = 9;
constexpr unsigned COMPOSITE_LINKS = 4;
constexpr uint8_t COMPOSITE_LINK_NONE = 9;
constexpr unsigned COMPOSITE_PROFESSION_NONE = 11;
constexpr uint32_t COMPOSITE_LINK_KEYS[COMPOSITE_LINKS] = {0x0932B878, 0x5F19EA9B, 0x00009A20, 0x002AE38F};
// Slot 7 holds the body costume, slot 8 the head costume.
constexpr unsigned COMPOSITE_SLOT_BODY_COSTUME = 7;
constexpr unsigned COMPOSITE_SLOT_HEAD_COSTUME = 8;

// Where the composite module reads item data: the item client's record of
// an item, or null for an item it does not know (server ids are not
// trusted). Tests put their own table in place.
using CompositeItemSource = const ItemData* (*)(uint32_t itemId);
void CompositeSetItemSource(CompositeItemSource source);  // null: the item client
const ItemData* CompositeGetItemData(uint32_t itemId);

// The links an item type is shown at: a mask of bits 0..3 (two-handed: 0 and 1).
uint32_t CompositeGetSlotLinks(uint32_t itemType);
// The scale of a model linked to a character that measures h units (the
// model's own stored link scale of 1.0 being absent).
float CompositeLinkScaleForHeight(float h);

class CIComposite : public CHandleObject {
public:
    CIComposite();
    ~CIComposite() override;

    // Equips an item (0: none) with a dye colour (0: the item's own). False
    // for a slot out of range (logged).
    bool SetItem(unsigned slot, uint32_t itemId, uint32_t colour);
    const ItemData& GetSlotItemData(unsigned slot) const { return m_slotItemData[slot]; }
    uint32_t GetSlotItem(unsigned slot) const { return m_slotItemId[slot]; }
    // A new handle to the model at the slot's link, or null.
    HModel GetLinkModel(unsigned slot, bool second) const;
    HModel GetModel() const { return m_model; }
    // The item's data changed in the item client: re-read every slot holding it.
    void RefreshItemData(uint32_t itemId);

    virtual uint32_t GetItemClassFlags(unsigned slot);
    virtual void ApplyItem(unsigned slot);
    virtual void RefreshItem(unsigned slot);
    virtual void RemoveItem(unsigned slot);
    // Runs the pending work; true when nothing is left to do.
    virtual bool Update();
    virtual bool CanLinkModel(HModel model);
    virtual unsigned GetProfession() const { return COMPOSITE_PROFESSION_NONE; }

    void MarkDirty();
    bool IsDirty() const { return m_dirty; }

    // Every composite alive, and the dirty ones, in the order they became so.
    static const std::vector<CIComposite*>& All();
    static void RunDirtyList();

protected:
    void MarkLink(unsigned link, uint8_t slot);
    void MarkSlotLinks(unsigned slot, uint8_t show);

    HModel m_model = nullptr;
    uint32_t m_linkInvalid = 0;
    HModel m_linkModels[COMPOSITE_LINKS] = {};
    uint8_t m_linkSlot[COMPOSITE_LINKS] = {COMPOSITE_LINK_NONE, COMPOSITE_LINK_NONE, COMPOSITE_LINK_NONE,
                                           COMPOSITE_LINK_NONE};
    ItemData m_slotItemData[COMPOSITE_EQUIP_SLOTS] = {};
    uint32_t m_slotItemId[COMPOSITE_EQUIP_SLOTS] = {};
    uint32_t m_costumeModel[COMPOSITE_EQUIP_SLOTS] = {};

private:
    uint32_t CostumeFor(unsigned slot, uint32_t itemId, unsigned prof) const;
    void RebuildLink(unsigned link);
    bool m_dirty = false;
};
