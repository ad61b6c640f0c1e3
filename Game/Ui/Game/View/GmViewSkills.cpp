// The game view's part in the skill windows (see GmViewSkills.h).
#include "Game/Ui/Game/View/GmViewSkills.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharAttr.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Empty until GmViewSetSkillHooks is called, so each use below tests its member for null first.
// The handlers keep no other state.
GmViewSkillHooks s_hooks = {};

// Closes an open window of the row and opens it anew with the message's
// record, which the window copies while it is created.
FrameId OpenAnew(FrameId view, uint32_t dialog, const void* record) {
    DialogShow(view, dialog, false, 0);
    return DialogShow(view, dialog, true, reinterpret_cast<uintptr_t>(record));
}

}  // namespace

void GmViewSetSkillHooks(const GmViewSkillHooks* hooks) {
    // The hooks are copied, so the caller's struct need not outlive the call; null clears them all
    // at once.
    s_hooks = hooks ? *hooks : GmViewSkillHooks{};
}

void GmViewSkillsEnter() {
    if (s_hooks.contextRefreshAll)
        s_hooks.contextRefreshAll();
}

void GmViewSkillsOnPlace(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    DialogCloseNpcWindows(view);
    OpenAnew(view, GM_WINDOW_SKILL_PLACE, data);
}

void GmViewSkillsOnTome(FrameId view, uint32_t, void* data, void*) {
    // The old window closes before the offer is checked, so a message without data or a refused
    // offer leaves no tome window showing an earlier item.
    DialogShow(view, GM_WINDOW_SKILL_TOME, false, 0);
    const auto* words = static_cast<const uint32_t*>(data);
    if (!words || !s_hooks.tomeOfferValid || !s_hooks.tomeOfferValid(words))
        return;
    const FrameId window = DialogShow(view, GM_WINDOW_SKILL_TOME, true, reinterpret_cast<uintptr_t>(words));
    // Without the hook the window keeps the title of its row.
    if (window && s_hooks.tomeTitle)
        FrameSetTitle(window, s_hooks.tomeTitle(words[0]));
}

void GmViewSkillsOnAttribute(FrameId, uint32_t msgId, void* data, void*) {
    if (!data || !s_hooks.attributeChanged)
        return;
    // The two messages differ in layout: a removal carries the attribute itself, while the other
    // points to an entry that may be null. Any id other than the removal is read as the second
    // kind, so a new message routed here needs its own branch.
    if (msgId == CHAR_MSG_ATTRIB_REMOVED) {
        const auto* msg = static_cast<const CharMsgAttribId*>(data);
        s_hooks.attributeChanged(msg->agent, msg->attrib);
    } else if (const auto* msg = static_cast<const CharMsgAttribEntry*>(data); msg->entry) {
        s_hooks.attributeChanged(msg->agent, msg->entry->attrib);
    }
}

void GmViewSkillsOnHeroAdded(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgHero*>(data);
    if (msg && msg->entry && s_hooks.playerCharacterChanged)
        s_hooks.playerCharacterChanged(msg->entry->agentId, msg->entry->ownerPlayerId);
}
