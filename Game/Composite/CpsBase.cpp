// The composite base: equipment slots, costume overrides and linked models.
#include "Game/Composite/CpsBase.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstVisual.h"

namespace {

// Non-owning pointers: the constructor adds each composite and the destructor takes it out, and
// finding this list empty there is what triggers CompositeCacheClear.
std::vector<CIComposite*> s_all;
// Holds a composite at most once, because MarkDirty appends only while m_dirty is false.
std::vector<CIComposite*> s_dirty;

// Id 0 and ids that fail validation give null, so ItemCliGetData is asked only about validated
// ids.
const ItemData* ItemClientData(uint32_t itemId) {
    return itemId && ItemCliValidate(itemId) ? ItemCliGetData(itemId) : nullptr;
}
CompositeItemSource s_itemSource = ItemClientData;

// Body costume pieces 0..3 go to these slots.
constexpr unsigned kBodyPieceSlot[4] = {5, 3, 6, 2};

// The reverse of kBodyPieceSlot: slot 3 gives piece 1, while slot 4 gives -1 because the head
// costume covers it and CostumeFor handles that apart.
int BodyPieceOf(unsigned slot) {
    for (int piece = 0; piece < 4; ++piece)
        if (kBodyPieceSlot[piece] == slot)
            return piece;
    return -1;
}

}  // namespace

// Null falls back to ItemClientData, so s_itemSource is never null and CompositeGetItemData can
// call it unchecked.
void CompositeSetItemSource(CompositeItemSource source) {
    s_itemSource = source ? source : ItemClientData;
}

const ItemData* CompositeGetItemData(uint32_t itemId) {
    return itemId ? s_itemSource(itemId) : nullptr;
}

// A mask of 0 means the type is shown at no link. Type 32 alone gives two bits, the value 3 that
// GetLinkModel tests for.
uint32_t CompositeGetSlotLinks(uint32_t itemType) {
    switch (itemType) {
    case 5: case 12: case 15: case 35:
        return 1u << 0;
    case 1: case 2: case 6: case 22: case 26: case 27: case 28: case 36: case 42:
        return 1u << 1;
    case 16:
        return 1u << 2;
    case 24:
        return 1u << 3;
    case 32:
        return (1u << 0) | (1u << 1);
    default:
        return 0;
    }
}

float CompositeLinkScaleForHeight(float h) {
    if (h >= 48.0f && h <= 96.0f)
        return 1.0f;
    return std::clamp(h / 72.0f, 0.8f, 1.2f);
}

CIComposite::CIComposite() {
    s_all.push_back(this);
}

// Each linked model is unlinked while m_model is still open, and m_model is closed last. Leaving
// both lists keeps All and RunDirtyList from meeting a dangling pointer.
CIComposite::~CIComposite() {
    const CompositeModelOps& ops = CompositeModel();
    for (unsigned i = 0; i < COMPOSITE_LINKS; ++i)
        if (m_linkModels[i]) {
            if (m_model)
                ops.unlink(m_model, COMPOSITE_LINK_KEYS[i], m_linkModels[i]);
            ops.close(m_linkModels[i]);
        }
    if (m_model)
        ops.close(m_model);
    s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end());
    s_dirty.erase(std::remove(s_dirty.begin(), s_dirty.end(), this), s_dirty.end());
    // The textures the composites shared are let go with the last of them.
    if (s_all.empty())
        CompositeCacheClear();
}

const std::vector<CIComposite*>& CIComposite::All() {
    return s_all;
}

void CIComposite::MarkDirty() {
    if (!m_dirty) {
        m_dirty = true;
        s_dirty.push_back(this);
    }
}

// Composites that first become dirty during the walk are not in the copy and wait for the next
// call.
void CIComposite::RunDirtyList() {
    // Update may not add or remove composites; a copy keeps the walk safe anyway.
    const std::vector<CIComposite*> pending = s_dirty;
    for (CIComposite* composite : pending) {
        // Compares the pointer without following it, so a composite destroyed earlier in the walk
        // is skipped.
        if (std::find(s_dirty.begin(), s_dirty.end(), composite) == s_dirty.end())
            continue;
        // False keeps the composite listed with m_dirty set, so the next call tries again. An
        // override with work left must return false, since marks made during its own Update add no
        // second entry.
        if (composite->Update()) {
            composite->m_dirty = false;
            s_dirty.erase(std::remove(s_dirty.begin(), s_dirty.end(), composite), s_dirty.end());
        }
    }
}

// The last mark before Update wins: a RemoveItem followed by an ApplyItem on the same link costs
// one rebuild, with the new slot.
void CIComposite::MarkLink(unsigned link, uint8_t slot) {
    ASSERT(link < COMPOSITE_LINKS);
    m_linkSlot[link] = slot;
    m_linkInvalid |= 1u << link;
    MarkDirty();
}

// Reads the type from the stored slot data, so a removal must be marked before that data is
// overwritten.
void CIComposite::MarkSlotLinks(unsigned slot, uint8_t show) {
    const uint32_t links = CompositeGetSlotLinks(m_slotItemData[slot].type);
    for (unsigned link = 0; link < COMPOSITE_LINKS; ++link)
        if (links & (1u << link))
            MarkLink(link, show);
}

// Returns the model file that replaces the slot's own, or 0 for no replacement. The base's
// GetProfession returns 11, outside 1..10, so without an override no costume applies.
uint32_t CIComposite::CostumeFor(unsigned slot, uint32_t itemId, unsigned prof) const {
    if (prof < 1 || prof > 10)
        return 0;
    const unsigned profIndex = prof - 1;
    // The costume slots look the item up by id because SetItem has not stored it yet; the covered
    // slots below read the costume already stored.
    if (slot == COMPOSITE_SLOT_BODY_COSTUME || slot == COMPOSITE_SLOT_HEAD_COSTUME) {
        const ItemData* data = CompositeGetItemData(itemId);
        return data ? data->fileId : 0;
    }
    const int piece = BodyPieceOf(slot);
    if (piece >= 0 && m_slotItemId[COMPOSITE_SLOT_BODY_COSTUME]) {
        const unsigned set = ConstCostumeBodyFind(m_slotItemData[COMPOSITE_SLOT_BODY_COSTUME].fileId, 0);
        return set ? ConstCostumeBodyGetItem(set, unsigned(piece), profIndex) : 0;
    }
    if (slot == 4 && m_slotItemId[COMPOSITE_SLOT_HEAD_COSTUME]) {
        const unsigned set = ConstCostumeHatFind(m_slotItemData[COMPOSITE_SLOT_HEAD_COSTUME].fileId, 0);
        return set ? ConstCostumeHatGetItem(set, profIndex) : 0;
    }
    return 0;
}

// Stores the slot's resulting data and marks what must be rebuilt; no model is touched here. An
// unknown item is logged and treated as 0, and the call still returns true.
bool CIComposite::SetItem(unsigned slot, uint32_t itemId, uint32_t colour) {
    if (slot >= COMPOSITE_EQUIP_SLOTS) {
        LogWrite(LOG_ERROR, "Composite: equipment slot %u is out of range; item %u not equipped", slot, itemId);
        return false;
    }
    const ItemData* item = CompositeGetItemData(itemId);
    if (itemId && !item) {
        LogWrite(LOG_ERROR, "Composite: unknown item %u for equipment slot %u", itemId, slot);
        itemId = 0;
    }
    const unsigned prof = GetProfession();
    const uint32_t costume = CostumeFor(slot, itemId, prof);
    // True whenever a costume is there now or was there before, even with the same file, since its
    // dye may differ and must reach the covered slots.
    const bool costumeChanged = costume != m_costumeModel[slot] || costume != 0;
    m_costumeModel[slot] = costume;

    // A slot without an item still takes the other branch when a costume covers it: its id stays 0
    // but its data gets the costume's file.
    if (!itemId && !costume) {
        if (!m_slotItemId[slot] && !costumeChanged)
            return true;
        if (m_slotItemId[slot])
            RemoveItem(slot);
        m_slotItemData[slot] = ItemData{};
        m_slotItemId[slot] = 0;
    } else {
        // No item record exists when only the costume fills the slot, so the data starts out
        // blank.
        ItemData data = item ? *item : ItemData{};
        if (!costume) {
            if (colour) {
                data.dyeColor = uint16_t(colour);
                data.flags |= ITEM_FLAG_NEW_COLOR;
            }
        } else {
            data.fileId = costume;
            data.flags |= ITEM_FLAG_NEW_COLOR | ITEM_FLAG_COMPOSITE | 0x2;
            // Costume slots take the caller's colour; covered slots ignore it and copy the dye of
            // the costume over them.
            const ItemData* from = nullptr;
            if (slot == COMPOSITE_SLOT_BODY_COSTUME || slot == COMPOSITE_SLOT_HEAD_COSTUME) {
                if (colour)
                    data.dyeColor = uint16_t(colour);
            } else if (slot == 4) {
                from = &m_slotItemData[COMPOSITE_SLOT_HEAD_COSTUME];
            } else {
                from = &m_slotItemData[COMPOSITE_SLOT_BODY_COSTUME];
            }
            if (from) {
                data.dyeColor = from->dyeColor;
                data.dyeParam = from->dyeParam;
            }
        }
        // A reference into the slot, so the colours must be compared before the slot is
        // overwritten.
        const ItemData& old = m_slotItemData[slot];
        const bool colourChanged =
            ((data.flags ^ old.flags) & ITEM_FLAG_NEW_COLOR) != 0 || data.dyeColor != old.dyeColor;
        if (itemId == m_slotItemId[slot] && !colourChanged && !costumeChanged)
            return true;
        // Same item with another dye: the links stay assigned to this slot and are only rebuilt.
        if (itemId == m_slotItemId[slot] && colourChanged && !costumeChanged) {
            m_slotItemData[slot] = data;
            RefreshItem(slot);
        } else {
            // Runs while the old data is in place, as RemoveItem finds the links by the old type.
            // The file check also catches a slot filled by a costume alone.
            if (m_slotItemId[slot] || m_slotItemData[slot].fileId)
                RemoveItem(slot);
            m_slotItemId[slot] = itemId;
            m_slotItemData[slot] = data;
            if (data.fileId)
                ApplyItem(slot);
        }
    }

    if (costumeChanged) {
        // The covered slots are set again with their own ids, now that this costume is stored for
        // CostumeFor to read. None of them is a costume slot, so the recursion ends one level
        // down.
        if (slot == COMPOSITE_SLOT_BODY_COSTUME) {
            for (unsigned s : kBodyPieceSlot)
                SetItem(s, m_slotItemId[s], 0);
            SetItem(4, m_slotItemId[4], 0);
        } else if (slot == COMPOSITE_SLOT_HEAD_COSTUME) {
            SetItem(4, m_slotItemId[4], 0);
        }
    }
    return true;
}

// An unknown id, 0 included, changes nothing, so empty slots never match in the loop.
void CIComposite::RefreshItemData(uint32_t itemId) {
    const ItemData* item = CompositeGetItemData(itemId);
    if (!item)
        return;
    for (unsigned slot = 0; slot < COMPOSITE_EQUIP_SLOTS; ++slot) {
        if (m_slotItemId[slot] != itemId)
            continue;
        ItemData data = *item;
        // The fresh record carries the item's own file, so the costume's is put back over it.
        if (m_costumeModel[slot]) {
            data.fileId = m_costumeModel[slot];
            data.flags |= ITEM_FLAG_NEW_COLOR | ITEM_FLAG_COMPOSITE | 0x2;
        }
        m_slotItemData[slot] = data;
        RefreshItem(slot);
    }
}

// Returns what the last Update built, so a change still pending does not show here.
HModel CIComposite::GetLinkModel(unsigned slot, bool second) const {
    if (slot >= COMPOSITE_EQUIP_SLOTS || !m_slotItemData[slot].fileId)
        return nullptr;
    const uint32_t links = CompositeGetSlotLinks(m_slotItemData[slot].type);
    if (!links)
        return nullptr;
    unsigned link = 0;
    // Only the two-link mask looks at second. Otherwise the lowest set bit is the link: type 16
    // has mask 4, giving link 2. Mask 0 has returned above, so the loop ends.
    if (links == 3u)
        link = second ? 1 : 0;
    else
        while (!(links & (1u << link)))
            ++link;
    return m_linkModels[link] ? CompositeModel().duplicate(m_linkModels[link]) : nullptr;
}

// Reads the flags from the first built model among the type's links, so the result is 0 until
// Update has made one.
uint32_t CIComposite::GetItemClassFlags(unsigned slot) {
    if (slot >= COMPOSITE_EQUIP_SLOTS)
        return 0;
    const uint32_t links = CompositeGetSlotLinks(m_slotItemData[slot].type);
    for (unsigned link = 0; link < COMPOSITE_LINKS; ++link)
        if ((links & (1u << link)) && m_linkModels[link])
            return CompositeModel().getFileFlags(m_linkModels[link]);
    return 0;
}

void CIComposite::ApplyItem(unsigned slot) {
    MarkSlotLinks(slot, uint8_t(slot));
}

// Goes by the links now assigned to the slot, not by the item type, so a link given to another
// slot is left alone.
void CIComposite::RefreshItem(unsigned slot) {
    for (unsigned link = 0; link < COMPOSITE_LINKS; ++link)
        if (m_linkSlot[link] == slot)
            MarkLink(link, uint8_t(slot));
}

void CIComposite::RemoveItem(unsigned slot) {
    MarkSlotLinks(slot, COMPOSITE_LINK_NONE);
}

bool CIComposite::CanLinkModel(HModel) {
    return true;
}

// The old model goes first, so every early return below leaves the link empty with a null handle.
void CIComposite::RebuildLink(unsigned link) {
    const CompositeModelOps& ops = CompositeModel();
    if (m_linkModels[link]) {
        if (m_model)
            ops.unlink(m_model, COMPOSITE_LINK_KEYS[link], m_linkModels[link]);
        ops.close(m_linkModels[link]);
        m_linkModels[link] = nullptr;
    }
    const uint8_t slot = m_linkSlot[link];
    if (slot == COMPOSITE_LINK_NONE || !m_model)
        return;
    const ItemData& data = m_slotItemData[slot];
    if (!data.fileId || !ops.fileExists(data.fileId))
        return;  // stays empty until marked again
    HModel child = ops.create(data.fileId, MathVec3{0, 0, 0}, 2, nullptr);
    if (!child)
        return;
    // A refused model was never linked, so closing it is all the cleanup needed.
    if (!CanLinkModel(child)) {
        ops.close(child);
        return;
    }
    float scale = ops.getHeaderScale(m_model);
    // A header scale of 1.0 counts as none stored, so one is worked out from the parent's height.
    // Bounds of 60 at scale 2 measure 120, which gives 1.2.
    if (scale == 1.0f) {
        float radius = 0, top = 0, bottom = 0;
        ops.getBoundsAxis(m_model, 0, &radius, &top, &bottom);
        scale = CompositeLinkScaleForHeight((top - bottom) * ops.getScale(m_model));
    }
    ops.setScale(child, scale);
    ops.link(m_model, COMPOSITE_LINK_KEYS[link], child);
    m_linkModels[link] = child;
    // Dyeing a linked model's armour texture needs the texture painter.
}

// While building is not possible the invalid bits stay set, and false keeps the composite on the
// dirty list for a later try.
bool CIComposite::Update() {
    if (!CompositeModel().canBuild())
        return false;
    for (unsigned link = 0; link < COMPOSITE_LINKS; ++link)
        if (m_linkInvalid & (1u << link))
            RebuildLink(link);
    m_linkInvalid = 0;
    return true;
}
