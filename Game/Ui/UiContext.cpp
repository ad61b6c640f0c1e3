// The UI context (see UiContext.h).
#include "Game/Ui/UiContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Time.h"
#include "Game/Ui/UiDistrictCounts.h"

#include <cstring>
#include <memory>

namespace {

// Owns the single UI context and carries the district counts and the game view's hooks through the
// same create, reset and destroy steps. UiContextCreate has to come before UiContextSetKey and
// UiContextGet, which assert otherwise.
std::unique_ptr<UiContext> s_context;
UiContextGameViewHooks s_gameView;

}  // namespace

// Copies the hooks, so the caller's struct need not outlive the call; null clears them. Installing
// them after UiContextCreate does not run create for the existing context.
void UiContextSetGameViewHooks(const UiContextGameViewHooks* hooks) {
    s_gameView = hooks ? *hooks : UiContextGameViewHooks{};
}

void UiContextCreate() {
    ASSERTMSG(!s_context, "!s_context");
    s_context = std::make_unique<UiContext>();
    s_context->stampMinute = s_context->lastReminderMinute = TimeGetMinutes();
    UiDistrictCountsCreate();
    if (s_gameView.create)
        s_gameView.create();
}

void UiContextDestroy() {
    if (!s_context)
        return;
    UiDistrictCountsDestroy();
    // Runs before the context is freed, so the hook can still call UiContextGet.
    if (s_gameView.destroy)
        s_gameView.destroy();
    s_context.reset();
}

void UiContextSetKey(const uint32_t key[4]) {
    ASSERTMSG(s_context, "s_context");
    if (!memcmp(s_context->key, key, sizeof(s_context->key)))
        return;
    // The resets run before the new key is copied in, so during them UiContextGet still shows the
    // previous key.
    UiDistrictCountsReset();
    if (s_gameView.reset)
        s_gameView.reset();
    memcpy(s_context->key, key, sizeof(s_context->key));
    s_context->stampMinute = s_context->lastReminderMinute = TimeGetMinutes();
}

UiContext* UiContextGet() {
    ASSERTMSG(s_context, "s_context");
    return s_context.get();
}
