// The routing's person tracker handlers (see GmViewRoutePerson.h).
#include "Game/Ui/Game/View/GmViewRoutePerson.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

namespace {

GmRoutePersonHooks s_hooks = {};

}  // namespace

void GmViewSetRoutePersonHooks(const GmRoutePersonHooks* hooks) {
    s_hooks = hooks ? *hooks : GmRoutePersonHooks{};
}

const GmRoutePersonHooks& GmViewGetRoutePersonHooks() {
    return s_hooks;
}

void GmViewRouteOnFriendChanged(FrameId, uint32_t, void* data, void*) {
    if (data && s_hooks.friendChanged)
        s_hooks.friendChanged(data);
}

void GmViewRouteOnGuildMember(FrameId, uint32_t msgId, void* data, void*) {
    const auto* update = static_cast<const GuildMsgMemberUpdated*>(data);
    const GmRouteEffects& e = GmViewGetRouteEffects();
    if (!update || !update->name || !s_hooks.guildMember || !e.guildMember)
        return;
    const char16_t* character = nullptr;
    bool online = false;
    // The member can have left the roster since the update was broadcast.
    if (!e.guildMember(update->name, &character, &online)) {
        LogWrite(LOG_DEBUG, "Game view: an updated guild member is no longer listed (broadcast 0x%08x)", msgId);
        return;
    }
    // Without a character name one member's events could not be told from
    // another's.
    if (!character || !character[0]) {
        LogWrite(LOG_ERROR, "Game view: a guild member without a character name (broadcast 0x%08x); dropped", msgId);
        return;
    }
    const char16_t* own = e.ownCharacterName ? e.ownCharacterName() : nullptr;
    if (own && !StrCmpI(own, character))
        return;
    if (online != (update->previousStatus != 0))
        s_hooks.guildMember(online, update->name, character);
}
