// The item view (see AvItem.h).
#include "Game/AgentView/AvItem.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Every member is null until AvItemSetWorld copies a set of hooks in, so each use below tests the
// member before calling it.
AvItemWorld s_world;
// Items announced as dropped: their views start hidden.
std::vector<uint32_t> s_pendingDrops;
// {item, picker}: pick-ups waiting for the picker's moment.
std::vector<std::pair<uint32_t, uint32_t>> s_pickups;

constexpr uint32_t kDefaultDropSound = 91607;
constexpr uint32_t kDefaultPickupSound = 91614;

// {drop, pick-up} by item type; 0 rows take the defaults.
const std::array<std::pair<uint32_t, uint32_t>, AV_ITEM_TYPES> kItemSounds = [] {
    std::array<std::pair<uint32_t, uint32_t>, AV_ITEM_TYPES> t{};
    struct Row {
        std::vector<uint32_t> types;
        uint32_t drop, pickup;
    };
    const Row rows[] = {{{0, 19}, 91602, 91603},         {{2, 15, 16, 24}, 91612, 91613},
                        {{4, 13, 27, 32}, 91617, 91618}, {{5, 26}, 91626, 91627},
                        {{7}, 91604, 91605},             {{10}, 91619, 91620},
                        {{20}, 91606, 91611}};
    // The index is not range-checked, so each listed type must stay below AV_ITEM_TYPES (46); the
    // largest now is 32.
    for (const Row& r : rows)
        for (uint32_t type : r.types)
            t[type] = {r.drop, r.pickup};
    return t;
}();

// Removes every entry for which pred holds; the last entry takes each
// removed one's place.
template <typename T, typename Pred>
void RemoveSwapped(std::vector<T>* list, Pred pred) {
    // The index stands still after a removal because the entry moved into the gap has not been
    // tested yet. Removing 5 from {5, 7, 5} gives {5, 7}, then {7}, and only then steps on. The
    // order of the rest is not kept.
    for (size_t i = 0; i < list->size();) {
        if (pred((*list)[i])) {
            (*list)[i] = list->back();
            list->pop_back();
        } else {
            ++i;
        }
    }
}

// Agent 0 and a missing agentValid hook both count as not valid, which the label and filter code
// below treats as an item reserved for nobody.
bool AgentValid(uint32_t agent) {
    return agent && AvGetWorld().agentValid && AvGetWorld().agentValid(agent);
}

HModel CreateFromFile(uint32_t fileId, const MathVec3& pos) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return ModelCreate(path, pos, 2, nullptr);
}

}  // namespace

void AvItemSetWorld(const AvItemWorld& world) {
    s_world = world;
}

uint32_t AvItemDropSound(uint32_t type) {
    // The range test must come first, as it guards the table index. Type 7 gives 91604; type 6 has
    // no row and 0xffffffff lies past the table, so both give the default.
    return type < AV_ITEM_TYPES && kItemSounds[type].first ? kItemSounds[type].first : kDefaultDropSound;
}

uint32_t AvItemPickupSound(uint32_t type) {
    return type < AV_ITEM_TYPES && kItemSounds[type].second ? kItemSounds[type].second : kDefaultPickupSound;
}

AvItem::AvItem(uint32_t agent, uint32_t itemId) : AvAgent(agent, AV_KIND_ITEM), m_itemId(itemId) {
    Build();
    // A shrunken list is the sign that this agent's drop was announced. The announcement is used
    // up here, duplicates included. The model is already built, so Appear can link it to the drop
    // animation later.
    const size_t before = s_pendingDrops.size();
    RemoveSwapped(&s_pendingDrops, [agent](uint32_t a) { return a == agent; });
    if (s_pendingDrops.size() != before)
        return;  // hidden until its dropper lets it appear
    m_flags |= AV_FLAG_APPEARED;
    Show();
}

AvItem::~AvItem() {
    // The flag is set together with the list entry, so the list is searched only when this view
    // may still be in it.
    if (m_flags & AV_FLAG_PICKUP_PENDING) {
        const uint32_t agent = m_agent;
        RemoveSwapped(&s_pickups, [agent](const std::pair<uint32_t, uint32_t>& p) { return p.first == agent; });
    }
    if (m_glowModel)
        AvReleaseModel(m_glowModel);
    if (m_dropModel) {
        if (m_model)
            ModelUnlink(m_dropModel, AV_ITEM_DROP_POINT, m_model);
        AvReleaseModel(m_dropModel);
    }
}

uint32_t AvItem::Type() const {
    AvItemData d;
    return s_world.itemData && s_world.itemData(m_itemId, &d) ? d.type : 0xffffffffu;
}

void AvItem::Build() {
    AvItemData d;
    if (!s_world.itemData || !s_world.itemData(m_itemId, &d)) {
        LogWrite(LOG_ERROR, "AgentView: item %u of agent %u is unknown; shown without a model", m_itemId, m_agent);
        return;
    }
    HModel model = nullptr;
    if (d.flags & AV_ITEM_FLAG_COMPOSITE) {
        model = s_world.createComposite ? s_world.createComposite(m_itemId, m_pos) : nullptr;
    } else {
        model = CreateFromFile(d.modelFileId, m_pos);
        // Only a model loaded from a file is dyed here; createComposite is given the item id and
        // its result is used as it comes.
        if (model && s_world.applyDye)
            s_world.applyDye(model, m_itemId);
    }
    if (!model) {
        LogWrite(LOG_ERROR, "AgentView: item %u has no model", m_itemId);
        return;
    }
    SetModel(model);
    // Closes the local handle once the view has taken the model; the calls below go through
    // m_model.
    ModelClose(model);
    ModelPlaySequenceById(m_model, AV_SEQ_ITEM_IDLE, 3);
    ModelSetPositionForward(m_model, m_pos, {m_dir.x, m_dir.y, 0});
}

void AvItem::Rebuild() {
    if (m_model) {
        // The old model has to leave the drop model's link point before it is released. The new
        // one is linked in its place afterwards, so a rebuild during the drop animation carries on
        // with the new model.
        if (m_dropModel)
            ModelUnlink(m_dropModel, AV_ITEM_DROP_POINT, m_model);
        ReleaseModel();
    }
    Build();
    if (m_dropModel && m_model)
        ModelLink(m_dropModel, AV_ITEM_DROP_POINT, m_model, 0);
}

// Last step of becoming visible, reached from the constructor, from Appear and from the end of the
// drop animation. The glow is created once, but the sound plays on each call. An unknown item gets
// the glow and the default sound.
void AvItem::Show() {
    AvItemData d;
    const bool known = s_world.itemData && s_world.itemData(m_itemId, &d);
    if (!m_glowModel && !(known && (d.flags & AV_ITEM_FLAG_NO_GLOW)))
        m_glowModel = CreateFromFile(AV_ITEM_GLOW_MODEL, m_pos);
    AvSoundPlayFile(AvItemDropSound(known ? d.type : 0xffffffffu), m_pos, false);
    RefreshNoNearLabel();
}

void AvItem::Appear(bool withDrop) {
    // Set before the animation starts, because Render skips a view without it. The glow, the sound
    // and the label rule wait for Show.
    m_flags |= AV_FLAG_APPEARED;
    if (withDrop && !m_dropModel) {
        m_dropModel = CreateFromFile(AV_ITEM_DROP_MODEL, m_pos);
        // -1 stands for both a drop model that failed to load and one without a matching sequence;
        // either way the item is shown at once, without the animation.
        const int32_t index = m_dropModel ? AvSeqPick(m_dropModel, 0, 0) : -1;
        if (index != -1) {
            if (m_model)
                ModelLink(m_dropModel, AV_ITEM_DROP_POINT, m_model, 0);
            ModelPlaySequence(m_dropModel, uint32_t(index), 0);
            // Timed to the length of the sequence; OnTrigger then removes the drop model and calls
            // Show.
            AvTriggerAddForAgent(AV_TRIGGER_ITEM_DROPPED, AvSeqGetLength(m_dropModel, index), 0, 0, m_agent);
            return;
        }
        if (m_dropModel)
            ModelClose(m_dropModel);
        // Must be null again, since Render draws the drop model in place of the item's own
        // whenever there is one.
        m_dropModel = nullptr;
    }
    Show();
}

void AvItem::OnTrigger(const AvTrigger* trigger) {
    // The drop model may be absent by the time the trigger arrives; then there is nothing to
    // finish.
    if (trigger->code != AV_TRIGGER_ITEM_DROPPED || !m_dropModel)
        return;
    if (m_model)
        ModelUnlink(m_dropModel, AV_ITEM_DROP_POINT, m_model);
    AvReleaseModel(m_dropModel);
    m_dropModel = nullptr;
    Show();
}

void AvItem::SetOwner(uint32_t owner) {
    if (owner == m_owner)
        return;
    m_owner = owner;
    AvSelectRefreshAgent(m_agent);
    // A view still hidden needs no refresh now: Show applies the rule when the item appears.
    if (m_flags & AV_FLAG_APPEARED)
        RefreshNoNearLabel();
}

void AvItem::RefreshNoNearLabel() {
    AvItemData d;
    const bool never = s_world.itemData && s_world.itemData(m_itemId, &d) && (d.flags & AV_ITEM_FLAG_NO_NEAR_LABEL);
    // With focus agent 9, owner 5 sets the flag, while owner 9 or owner 0 leaves it clear unless
    // the item record itself asks for it.
    SetFlags(AV_FLAG_NO_NEAR_LABEL, never || (m_owner && m_owner != AvGetFocusAgent()));
}

void AvItem::QueuePickup(uint32_t picker) {
    s_pickups.push_back({m_agent, picker});
    m_flags |= AV_FLAG_PICKUP_PENDING;
}

uint32_t AvItem::GetRingStyle(bool target, uint32_t out[2]) {
    return AvWorldObjectRingStyle(target, out);
}

void AvItem::GetLabel(AvLabel* main, AvLabel* detail) {
    // Owner 0 or an owner that is no longer valid leaves the item free for anyone, so it is
    // labelled like the viewer's own, in white.
    const bool ownerGone = !AgentValid(m_owner);
    const bool mine = ownerGone || m_owner == AvGetFocusAgent();
    AvItemData d;
    if (!s_world.itemData || !s_world.itemData(m_itemId, &d)) {
        if (main)
            *main = AvLabel{};
        if (detail)
            *detail = AvLabel{};
        return;
    }
    if (main) {
        const uint32_t color = mine ? 0xFFFFFFFFu : 0xFF808080u;
        *main = AvLabel{s_world.shortName ? s_world.shortName(m_itemId, mine) : nullptr, 1, color, color, 0};
    }
    if (detail) {
        // Asking for the detail label also forgets an owner who is gone: the description is then
        // made for owner 0, and Owner() returns 0 from here on.
        if (ownerGone)
            m_owner = 0;
        *detail = AvLabel{s_world.description ? s_world.description(m_itemId, m_owner) : nullptr, 0, 0, 0, 0};
    }
}

void AvItem::Update(float dt) {
    // Frozen while a character picks it up: the agent may be gone already.
    if (!(m_flags & AV_FLAG_PICKUP_PENDING))
        AvAgent::Update(dt);
}

bool AvItem::HitTest(const MathVec3& origin, const MathVec3& dir, float* dist) {
    if (!m_opacity)
        return false;
    // Up is negative z, and small items are given a height of at least 25 and half as much radius
    // again to be easier to hit. An item 10 high at z -100 is hit between -125 and -100.
    const float h = std::max(Height(), 25.0f);
    return AvHitCylinder({m_pos.x, m_pos.y}, 1.5f * Radius(), m_pos.z - h, m_pos.z, origin, dir, dist);
}

bool AvItem::Render(bool culled, float dt, std::vector<HGrModel>* drawList) {
    if (culled)
        return false;
    if (AvTestMode(AV_MODE_CINEMATIC)) {
        // In cinematic mode only items of types 6 and 21 are drawn. An unknown item reports
        // 0xffffffff and is left out too.
        const uint32_t type = Type();
        if (type != 6 && type != 21)
            return false;
    }
    // Comes before the test below, which relies on this frame's opacity.
    UpdateOpacity();
    if (!(m_flags & AV_FLAG_APPEARED) || !m_opacity)
        return false;
    // During the drop animation the item's model is linked to the drop model, so only the drop
    // model is updated here.
    if (HModel shown = m_dropModel ? m_dropModel : m_model)
        ModelUpdateRender(shown, dt, drawList, 0);
    if (m_glowModel)
        ModelUpdateRender(m_glowModel, dt, drawList, 0);
    m_flags |= AV_FLAG_DRAWN;
    return true;
}

bool AvItem::Matches(uint32_t mask, float* priority) {
    // Written before any return, so the caller gets a defined priority even when the view does not
    // match.
    if (priority)
        *priority = 0;
    if (!(mask & m_kind) || (m_flags & AV_FLAG_PICKUP_PENDING))
        return false;
    // Only a valid owner other than the focus agent reserves the item; once the owner is gone it
    // matches again.
    if ((mask & AV_FILTER_NOT_RESERVED) && AgentValid(m_owner) && m_owner != AvGetFocusAgent())
        return false;
    return true;
}

uint32_t AvWorldObjectRingStyle(bool target, uint32_t out[2]) {
    out[1] = 1;
    out[0] = target ? 0xFF00FF00u : 0x6000FF00u;
    return out[0];
}

// --- entries ---

AvItem* AvFindItem(uint32_t agent) {
    return dynamic_cast<AvItem*>(AvFindOfKind(agent, AV_KIND_ITEM));
}

bool AvCreateItem(uint32_t agent, uint32_t itemId) {
    // An agent has one view at a time, so the old one, of whatever kind, is destroyed before the
    // item view is constructed.
    if (AvAgent* old = ManagerFindAgent(agent)) {
        LogWrite(LOG_ERROR, "Agentview type %d replaced by item", int(old->Kind()));
        AvManagerDestroyView(old);
    }
    return AvManagerAddView(new AvItem(agent, itemId));
}

namespace {
// Accepts null. A view waiting for its pick-up is left alone; AvItemPickupDone destroys it.
void DestroyIfIdle(AvItem* item) {
    if (item && !(item->Flags() & AV_FLAG_PICKUP_PENDING))
        AvManagerDestroyView(item);
}
}  // namespace

void AvDestroyItem(uint32_t agent) {
    DestroyIfIdle(AvFindItem(agent));
}

void AvItemRebuild(uint32_t agent) {
    if (AvItem* item = AvFindItem(agent))
        item->Rebuild();
}

void AvItemSetOwner(uint32_t agent, uint32_t owner) {
    if (AvItem* item = AvFindItem(agent))
        item->SetOwner(owner);
}

uint32_t AvItemGetItemId(uint32_t agent) {
    const AvItem* item = AvFindItem(agent);
    return item ? item->ItemId() : 0;
}

void AvPickupItem(uint32_t item, uint32_t picker) {
    AvItem* view = AvFindItem(item);
    if (!view)
        return;
    // Without a character view there is no pick-up moment to wait for: the item goes at once, with
    // no sound or message.
    if (!AvFindChar(picker)) {
        DestroyIfIdle(view);
        return;
    }
    view->QueuePickup(picker);
    // The character view's pick-up deed has no moment of its own yet: the
    // item is taken as the deed starts.
    AvItemPickupDone(picker);
}

void AvItemDropped(uint32_t item, uint32_t dropper) {
    AvAgent* view = ManagerFindAgent(dropper);
    if (!view)
        return;
    if (view->Kind() == AV_KIND_GADGET) {
        // Takes effect only if called before AvCreateItem, as the item view's constructor is what
        // reads the queue.
        AvItemQueueDrop(item);
        AvGadgetQueueDrop(item, dropper);
    }
    // A character's drop animation does not release items yet: a character's
    // drop is shown as it lands.
}

void AvItemQueueDrop(uint32_t item) {
    s_pendingDrops.push_back(item);
}

void AvItemPickupDone(uint32_t picker) {
    for (size_t i = 0; i < s_pickups.size();) {
        if (s_pickups[i].second != picker) {
            ++i;
            continue;
        }
        const uint32_t agent = s_pickups[i].first;
        // The entry leaves the list before the view is destroyed, and the index stays put to test
        // the entry swapped in.
        s_pickups[i] = s_pickups.back();
        s_pickups.pop_back();
        AvItem* view = AvFindItem(agent);
        if (!view)
            continue;
        // Sound and message are for the focus agent's own pick-ups; anyone else's item just
        // disappears. Type, position and id are read while the view still exists.
        if (picker == AvGetFocusAgent()) {
            AvSoundPlayFile(AvItemPickupSound(view->Type()), view->Pos(), false);
            const uint32_t id = view->ItemId();
            if (AvGetWorld().broadcast)
                AvGetWorld().broadcast(AV_MSG_ITEM_PICKED_UP, &id, 1);
        }
        // Already off the list: the destructor finds nothing to remove.
        view->SetFlags(AV_FLAG_PICKUP_PENDING, false);
        AvManagerDestroyView(view);
    }
}

void AvItemRefreshNearLabels() {
    // Agent ids start at 1. Hidden items are passed over, since Show applies the rule to them
    // later.
    for (uint32_t agent = 1; agent < AvManagerTableSize(); ++agent)
        if (AvItem* item = AvFindItem(agent))
            if (item->Flags() & AV_FLAG_APPEARED)
                item->RefreshNoNearLabel();
}

void AvItemShutdown() {
    // A leftover entry would make a later item view with the same agent id start hidden.
    s_pendingDrops.clear();
    s_pickups.clear();
}
