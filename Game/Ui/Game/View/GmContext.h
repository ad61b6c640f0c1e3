// The game-UI context: what the in-game windows remember between two of
// their lifetimes (the deck builder's slots, the hero commanders, the world
// map's zoom, the battle guide's list and names, the party search tab). One
// context from UI start to UI shut-down; an identity change clears it
// without reallocating, so a window never keeps a pointer into it across a
// reset. The windows of other units keep their own per-account contexts
// (tournament, guild, help guide, observer mode, person tracker); they
// register them here and are created, reset and destroyed with this one, in
// registration order. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned GM_CONTEXT_DECK_SLOTS = 8;
constexpr unsigned GM_CONTEXT_COMMANDER_SLOTS = 7;
constexpr float GM_CONTEXT_ZOOM_MIN = 1.0f;
constexpr float GM_CONTEXT_ZOOM_MAX = 3.5f;
constexpr uint32_t GM_CONTEXT_BATTLE_GUIDE_SEL_START = 11;

// One hero commander row, sorted by key.
struct GmCommanderRecord {
    uint32_t a;
    uint32_t b;
    uint32_t key;
};
static_assert(sizeof(GmCommanderRecord) == 12);

struct GmContext {
    uint32_t deckBuilderState[GM_CONTEXT_DECK_SLOTS];
    std::vector<GmCommanderRecord> heroCommanderTable;
    uint32_t heroCommanderSlot[GM_CONTEXT_COMMANDER_SLOTS];
    float mapZoom;
    uint32_t battleGuideListSel;
    std::u16string battleGuideNameA;  // maps of kind 15
    std::u16string battleGuideNameB;  // maps of kind 4
    uint32_t partySearchTab;          // below 3
};

// A per-account context of another unit, made, reset and dropped with this
// one. Any member may be null.
struct GmContextCompanion {
    void (*create)();
    void (*reset)();
    void (*destroy)();
};
// Adds a companion (kept by pointer; registering the same one twice keeps
// one). Companions run in the order they were added.
void GmContextAddCompanion(const GmContextCompanion* companion);
void GmContextRemoveCompanion(const GmContextCompanion* companion);
// What a reset empties besides the context: the skill list control's
// cached entries (null: nothing).
void GmContextSetSkillListReset(void (*reset)());

void GmContextCreate();
void GmContextDestroy();
void GmContextReset();
void GmContextClear(GmContext* context);
GmContext* GmContextGet();
bool GmContextExists();

// The world map's zoom, clamped to 1.0 .. 3.5 (a value that is not a number
// keeps the old one).
void GmContextSetMapZoom(float zoom);
// The hero commander row of a key, or null; a new key is inserted in order.
GmCommanderRecord* GmContextFindCommander(uint32_t key);
GmCommanderRecord* GmContextAddCommander(uint32_t key);

// Makes the context follow the UI context (UiContextSetGameViewHooks).
void GmContextInstall();
