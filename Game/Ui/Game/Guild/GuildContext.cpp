// The guild windows' UI context (see GuildContext.h).
#include "Game/Ui/Game/Guild/GuildContext.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/View/GmContext.h"

#include <memory>

namespace {

// Holds the single guild UI context in a file-local pointer, null until Create and again after
// Destroy, and hands its three lifetime functions to the game-UI context through the install call.
std::unique_ptr<GuildUiContext> s_context;

const GmContextCompanion kCompanion = {GuildContextCreate, GuildContextReset, GuildContextDestroy};

}  // namespace

void GuildContextCreate() {
    ASSERTMSG(!s_context, "!s_context");
    s_context = std::make_unique<GuildUiContext>();
    *s_context = {};
}

void GuildContextDestroy() {
    s_context.reset();
}

void GuildContextReset() {
    // A reset with no context does nothing, whereas GuildContextGet asserts.
    if (s_context)
        *s_context = {};
}

GuildUiContext* GuildContextGet() {
    ASSERTMSG(s_context, "s_context");
    return s_context.get();
}

bool GuildContextExists() {
    return s_context != nullptr;
}

void GuildContextInstall() {
    GmContextAddCompanion(&kCompanion);
}
