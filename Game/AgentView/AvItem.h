// The item view: an item lying on the ground. It shows the item's model (a
// plain model file, dyed, or an armour piece built by the composite
// module) with a glow around it, plays the drop animation when a character
// or a gadget lets it fall, sounds its drop and pick-up by item type,
// labels it with its name (grey when it is reserved for someone else) and
// stays frozen while a character picks it up, until the picker's pick-up
// moment.
//
// Game thread only.
#pragma once

#include "Game/AgentView/AvAgent.h"

#include <cstdint>

// Item view flags (beyond the base view's).
enum : uint32_t {
    AV_FLAG_APPEARED = 0x8000,
    AV_FLAG_PICKUP_PENDING = 0x10000,
};

constexpr uint32_t AV_MSG_ITEM_PICKED_UP = 0x100000f4;
constexpr uint32_t AV_ITEM_TYPES = 46;
constexpr uint32_t AV_ITEM_GLOW_MODEL = 23098;
constexpr uint32_t AV_ITEM_DROP_MODEL = 84584;
constexpr uint32_t AV_ITEM_DROP_POINT = 0x8ebf;
constexpr uint32_t AV_SEQ_ITEM_IDLE = 0x303e5306;
constexpr uint32_t AV_TRIGGER_ITEM_DROPPED = 20;

// Item record flags the view reads.
enum : uint32_t {
    AV_ITEM_FLAG_COMPOSITE = 0x4,
    AV_ITEM_FLAG_NO_NEAR_LABEL = 0x8,
    AV_ITEM_FLAG_NO_GLOW = 0x2000,
};

// What the view reads of the item client's record.
struct AvItemData {
    uint32_t modelFileId = 0;
    uint32_t type = 0;  // a server byte: may lie past the sound table
    uint32_t flags = 0;
};

// The item client and the composite module as the item views see them; a
// null member answers "no".
struct AvItemWorld {
    // False: the item client does not know the item.
    bool (*itemData)(uint32_t item, AvItemData* out) = nullptr;
    // The armour piece of a composite item, or null.
    HModel (*createComposite)(uint32_t item, const MathVec3& pos) = nullptr;
    // Tints the model's blit texture 1 by the item's dye (nothing for an
    // identity dye).
    void (*applyDye)(HModel model, uint32_t item) = nullptr;
    // Label texts: the short name (mine: the viewer's own item), the
    // description with the owner's line (owner 0: none).
    TextCodedString (*shortName)(uint32_t item, bool mine) = nullptr;
    TextCodedString (*description)(uint32_t item, uint32_t owner) = nullptr;
};
void AvItemSetWorld(const AvItemWorld& world);

// The drop and pick-up sounds of an item type (defaults past the table).
uint32_t AvItemDropSound(uint32_t type);
uint32_t AvItemPickupSound(uint32_t type);

class AvItem : public AvAgent {
public:
    AvItem(uint32_t agent, uint32_t itemId);
    ~AvItem() override;

    uint32_t GetRingStyle(bool target, uint32_t out[2]) override;
    void GetLabel(AvLabel* main, AvLabel* detail) override;
    void Update(float dt) override;
    bool HitTest(const MathVec3& origin, const MathVec3& dir, float* dist) override;
    bool Render(bool culled, float dt, std::vector<HGrModel>* drawList) override;
    bool Matches(uint32_t mask, float* priority) override;
    void OnTrigger(const AvTrigger* trigger) override;

    void SetOwner(uint32_t owner);
    void Rebuild();
    // The item becomes visible, with the drop animation when asked.
    void Appear(bool withDrop);
    void QueuePickup(uint32_t picker);
    void RefreshNoNearLabel();

    uint32_t ItemId() const { return m_itemId; }
    // The item client's type byte (0xffffffff for an unknown item).
    uint32_t Type() const;
    uint32_t Owner() const { return m_owner; }
    HModel GlowModel() const { return m_glowModel; }
    HModel DropModel() const { return m_dropModel; }

private:
    void Build();
    void Show();

    uint32_t m_owner = 0;
    uint32_t m_itemId;
    HModel m_dropModel = nullptr;
    HModel m_glowModel = nullptr;
};

// The ring of gadgets and items: {colour, art 1}, green, fainter when not
// the target; returns the colour.
uint32_t AvWorldObjectRingStyle(bool target, uint32_t out[2]);

AvItem* AvFindItem(uint32_t agent);

// The item client's entries (through its world hooks).
bool AvCreateItem(uint32_t agent, uint32_t itemId);
void AvDestroyItem(uint32_t agent);
void AvItemRebuild(uint32_t agent);
void AvItemSetOwner(uint32_t agent, uint32_t owner);
uint32_t AvItemGetItemId(uint32_t agent);
void AvPickupItem(uint32_t item, uint32_t picker);
void AvItemDropped(uint32_t item, uint32_t dropper);

// The item's appearance waits for its dropper's moment.
void AvItemQueueDrop(uint32_t item);
// The picker's pick-up moment: its waiting items are taken.
void AvItemPickupDone(uint32_t picker);
// Every item view re-reads its near-label rule (the focus changed).
void AvItemRefreshNearLabels();
void AvItemShutdown();
