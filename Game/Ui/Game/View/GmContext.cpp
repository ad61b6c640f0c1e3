// The game-UI context (see GmContext.h).
#include "Game/Ui/Game/View/GmContext.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/UiContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Owns the one game-UI context and drives the contexts registered beside it. Create publishes the
// context before the companions' create callbacks run, reset and destroy call the companions while
// it still holds its old values, and the accessors assert that it exists. The loops walk the
// companion list directly, so a callback must not add or remove companions.
std::unique_ptr<GmContext> s_context;
std::vector<const GmContextCompanion*> s_companions;
void (*s_skillListReset)() = nullptr;

// Room reserved at creation: one row per commander slot.
constexpr size_t kCommanderReserve = GM_CONTEXT_COMMANDER_SLOTS;

}  // namespace

void GmContextAddCompanion(const GmContextCompanion* companion) {
    // Null and repeats are dropped. A companion added while the context exists gets no create call
    // until the next GmContextCreate.
    if (companion && std::find(s_companions.begin(), s_companions.end(), companion) == s_companions.end())
        s_companions.push_back(companion);
}

void GmContextRemoveCompanion(const GmContextCompanion* companion) {
    s_companions.erase(std::remove(s_companions.begin(), s_companions.end(), companion), s_companions.end());
}

void GmContextSetSkillListReset(void (*reset)()) {
    s_skillListReset = reset;
}

void GmContextClear(GmContext* context) {
    ASSERT(context);
    std::fill(std::begin(context->deckBuilderState), std::end(context->deckBuilderState), 0u);
    // clear keeps the vector's capacity, so the room reserved in GmContextCreate survives a reset.
    context->heroCommanderTable.clear();
    std::fill(std::begin(context->heroCommanderSlot), std::end(context->heroCommanderSlot), 0u);
    context->mapZoom = GM_CONTEXT_ZOOM_MIN;
    context->battleGuideListSel = GM_CONTEXT_BATTLE_GUIDE_SEL_START;
    context->battleGuideNameA.clear();
    context->battleGuideNameB.clear();
    context->partySearchTab = 0;
}

void GmContextCreate() {
    ASSERTMSG(!s_context, "!s_context");
    auto context = std::make_unique<GmContext>();
    context->heroCommanderTable.reserve(kCommanderReserve);
    GmContextClear(context.get());
    s_context = std::move(context);
    for (const GmContextCompanion* companion : s_companions)
        if (companion->create)
            companion->create();
}

void GmContextDestroy() {
    for (const GmContextCompanion* companion : s_companions)
        if (companion->destroy)
            companion->destroy();
    s_context.reset();
}

void GmContextReset() {
    for (const GmContextCompanion* companion : s_companions)
        if (companion->reset)
            companion->reset();
    if (s_skillListReset)
        s_skillListReset();
    ASSERTMSG(s_context, "s_context");
    GmContextClear(s_context.get());
}

GmContext* GmContextGet() {
    ASSERTMSG(s_context, "s_context");
    return s_context.get();
}

bool GmContextExists() {
    return s_context != nullptr;
}

void GmContextSetMapZoom(float zoom) {
    // std::clamp would hand a NaN straight back, because both of its comparisons are false, so it
    // is turned away first.
    if (std::isnan(zoom))
        return;
    GmContextGet()->mapZoom = std::clamp(zoom, GM_CONTEXT_ZOOM_MIN, GM_CONTEXT_ZOOM_MAX);
}

GmCommanderRecord* GmContextFindCommander(uint32_t key) {
    auto& table = GmContextGet()->heroCommanderTable;
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const GmCommanderRecord& r, uint32_t k) { return r.key < k; });
    return it != table.end() && it->key == key ? &*it : nullptr;
}

GmCommanderRecord* GmContextAddCommander(uint32_t key) {
    auto& table = GmContextGet()->heroCommanderTable;
    // Finds the first row whose key is not below the new one: with keys 10 and 30, adding 20
    // inserts before 30. A later insert can shift or move the rows, so the returned pointer is
    // good only until then.
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const GmCommanderRecord& r, uint32_t k) { return r.key < k; });
    if (it == table.end() || it->key != key)
        it = table.insert(it, GmCommanderRecord{0, 0, key});
    return &*it;
}

void GmContextInstall() {
    // The hooks are handed over by address, so they get static storage.
    static const UiContextGameViewHooks hooks = {GmContextCreate, GmContextReset, GmContextDestroy};
    UiContextSetGameViewHooks(&hooks);
}
