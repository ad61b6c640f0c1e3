// Link objects: models hung on a character's attachment points for a while
// (auras, overhead markers, effects). A detached object whose particles
// still live stays, fading, until they are gone.
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlPreload.h"
#include "Game/AgentView/AvCharAnimSet.h"

#include <cmath>

namespace {

constexpr uint32_t kPointHead = 0x8ebf;  // where a point the model lacks falls back to
constexpr uint32_t kPointMainHand = 0x5f19ea9b;
constexpr uint32_t kPointOffHand = 0x932b878;

// The attachment point of a type; 0: the attached model's header names it.
uint32_t TypePoint(uint32_t type) {
    // Types 1 and 6 share the default with any unlisted number, and AttachLinkObject then asks the
    // model itself for a point.
    switch (type) {
        case 0:
        case 9:
            return kPointMainHand;
        case 2:
            return 0x9a20;
        case 3:
            return kPointHead;
        case 4:
        case 5:
        case 7:
        case 8:
            return kPointOffHand;
        case 10:
            return 0x2ae38f;
        default:
            return 0;
    }
}

}  // namespace

bool AvChar::AttachLinkObject(uint32_t type, uint32_t key, const char16_t* file, float scale, uint32_t flags) {
    if ((m_stateFlags & AV_CHAR_DEAD) || !file || !m_model)
        return false;
    // Without bit 0x2 the file must pass ModelPreloadFile, or nothing is attached.
    if (!(flags & 0x2) && !ModelPreloadFile(file))
        return false;
    // Bit 0x1 makes a repeated attach succeed without a second object. A fading match does not
    // count, so attaching again during a fade makes a new object beside the old one.
    if (flags & 0x1)
        for (const LinkObject& o : m_linkObjects)
            if (o.type == type && o.key == key && !o.fading)
                return true;
    HModel model = ModelCreate(file, {0, 0, 0}, 2, nullptr);
    if (!model) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: link object model could not be made", m_agent);
        return false;
    }
    uint32_t point = TypePoint(type);
    if (!point)
        point = ModelGetHeaderValue(model);
    // A point that is still 0, or that the animation set lacks, becomes kPointHead, so the link
    // below has a nonzero point.
    if (!point || !AvCharAnimHasPoint(AnimSet(), point))
        point = kPointHead;
    // A NaN, infinite, zero or negative scale leaves the model at the size it was made with.
    if (std::isfinite(scale) && scale > 0 && scale != 1.0f)
        ModelSetScale(model, scale);
    ModelSetLayer(model, 2);
    ModelLink(m_model, point, model, 2);
    // The point is kept because RemoveLinkObject has to unlink from the same one.
    m_linkObjects.push_back({type, key, false, model, point});
    return true;
}

// The model is unlinked before it is closed. The iterator is dead afterwards, so the loops here
// take the next position first.
void AvChar::RemoveLinkObject(std::list<LinkObject>::iterator it) {
    if (m_model)
        ModelUnlink(m_model, it->point, it->model);
    ModelClose(it->model);
    m_linkObjects.erase(it);
}

void AvChar::DetachLinkObject(uint32_t type, uint32_t key) {
    const AvCharWorld& w = AvCharGetWorld();
    // All matches share one trigger set to the longest fade: with fades of 0.5 and 1.2, a single
    // trigger at 1.2 removes both.
    float longest = 0;
    for (auto it = m_linkObjects.begin(); it != m_linkObjects.end();) {
        if (it->type != type || it->key != key || it->fading) {
            ++it;
            continue;
        }
        const float t = w.stopEmitters ? w.stopEmitters(it->model) : 0;
        if (std::isfinite(t) && t > 0) {
            it->fading = true;
            longest = std::fmax(longest, t);
            ++it;
        } else {
            auto next = std::next(it);
            RemoveLinkObject(it);
            it = next;
        }
    }
    if (longest > 0)
        AddTrigger(longest, AV_CHAR_TRIGGER_LINK_FADED, type, key);
}

void AvChar::RemoveFadedLinks(uint32_t type, uint32_t key) {
    for (auto it = m_linkObjects.begin(); it != m_linkObjects.end();) {
        auto next = std::next(it);
        // Only fading records go, so an object attached under the same type and key after the
        // detach stays.
        if (it->type == type && it->key == key && it->fading)
            RemoveLinkObject(it);
        it = next;
    }
}

void AvChar::DetachLinkObjectsExcept(bool now, uint32_t keepType) {
    const AvCharWorld& w = AvCharGetWorld();
    for (auto it = m_linkObjects.begin(); it != m_linkObjects.end();) {
        auto next = std::next(it);
        if (it->type != keepType) {
            // With now set, no fade is asked for and each type but keepType goes at once. Without
            // it, an object already fading gets 0 here and is left to its pending trigger.
            const float t = now || it->fading || !w.stopEmitters ? 0 : w.stopEmitters(it->model);
            if (std::isfinite(t) && t > 0) {
                it->fading = true;
                AddTrigger(t, AV_CHAR_TRIGGER_LINK_FADED, it->type, it->key);
            } else if (now || !it->fading) {
                RemoveLinkObject(it);
            }
        }
        it = next;
    }
}

uint32_t AvChar::LinkObjectCount(uint32_t type, uint32_t key, bool fading) const {
    uint32_t n = 0;
    for (const LinkObject& o : m_linkObjects)
        n += o.type == type && o.key == key && o.fading == fading;
    return n;
}
