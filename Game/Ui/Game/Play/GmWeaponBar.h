// The weapon bar's logic: the controlled character's four weapon sets as
// overlapping tiles (only the sets the preferences show), switched by a
// click, a set's key or the next and previous commands. A switch is two
// phases: the new tile is highlighted at once and the switch is pending
// until the server confirms it (the highlight stays) or refuses it (the
// highlight goes back); while one is pending further selections are
// ignored. The current set's key drops a carried bundle; with the call key
// held the set's weapons are called to the party. The tiles grow to full
// size when active and shrink back when not. What it reads and sends goes
// through GmWeaponBarWorld, so tests script it. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"

constexpr uint32_t GM_WEAPON_SETS = 4;
constexpr uint32_t GM_WEAPON_NO_SET = 0xFFFFFFFF;
constexpr float GM_WEAPON_TILE = 52.0f;     // the tile's art, in units
constexpr float GM_WEAPON_STEP = 0.75f;     // neighbouring tiles overlap by a quarter
constexpr float GM_WEAPON_ZOOM_INACTIVE = 0.75f, GM_WEAPON_ZOOM_ACTIVE = 1.0f;
constexpr float GM_WEAPON_ZOOM_RATE = 2.0f;  // per second
// The first preference flag of a set's visibility (13 + set) and the key
// action of a set's key (129 + set).
constexpr uint32_t GM_WEAPON_PREF_FIRST = 13, GM_WEAPON_ACTION_FIRST = 129;

struct GmWeaponBarWorld {
    bool (*setVisible)(uint32_t set) = nullptr;
    uint32_t (*activeSet)() = nullptr;  // the item client's
    // A set's weapon and off-hand (either 0: none).
    void (*setItems)(uint32_t set, uint32_t* weapon, uint32_t* offHand) = nullptr;
    uint32_t (*controlledAgent)() = nullptr;
    bool (*carriesBundle)() = nullptr;
    bool (*callKeyDown)() = nullptr;
    void (*sendWeaponSet)(uint32_t set) = nullptr;
    void (*callWeapons)(uint32_t agent, uint32_t weapon, uint32_t offHand) = nullptr;
    void (*dropBundle)() = nullptr;
    void (*equipItem)(uint32_t item, uint32_t agent) = nullptr;
    // The item can be wielded in a set (a usable weapon or off-hand item).
    bool (*isWeapon)(uint32_t item) = nullptr;
    // The controlled character's inventory, whose set selections answer the
    // bar (null: every inventory's).
    uint32_t (*ownInventory)() = nullptr;
};

// The tiles' grid for a bar's size: columns, rows, the tile's side and the
// bar's measured size.
struct GmWeaponGrid {
    uint32_t columns, rows;
    float tile;
    MathVec2 size;
};
GmWeaponGrid GmWeaponBarGrid(MathVec2 size);
// A set's tile within the grid (sets fill rows from the bottom left).
MathVec2 GmWeaponBarTilePos(const GmWeaponGrid& grid, float barHeight, uint32_t set);
// The key label's cell (5 x 5) of a key code; gamepad mode shows none (24).
uint32_t GmWeaponKeyCell(uint32_t key, bool gamepad);

class GmWeaponBar {
public:
    explicit GmWeaponBar(const GmWeaponBarWorld& world);

    // A click on a tile or a set's key.
    void Select(uint32_t set);
    // The next (or previous) visible set.
    void Cycle(bool next);
    // The server's answers.
    void OnSetChanged(uint32_t set);
    void OnSetRefused();
    // A weapon dropped on a set's tile; false when there is no item or it is
    // no weapon.
    bool Drop(uint32_t set, uint32_t item, bool isWeapon);
    // The tiles' zoom animation.
    void Tick(float seconds);

    uint32_t Current() const { return m_current; }
    uint32_t Pending() const { return m_pending; }
    // The set shown highlighted.
    uint32_t Highlighted() const { return m_highlight; }
    float Zoom(uint32_t set) const { return set < GM_WEAPON_SETS ? m_zoom[set] : 0.0f; }
    // The tile's alpha: 0 at rest, 255 fully grown.
    uint32_t Alpha(uint32_t set) const;

private:
    bool Visible(uint32_t set) const;
    void CallWeapons(uint32_t set);

    GmWeaponBarWorld m_world;
    uint32_t m_current;
    uint32_t m_pending = GM_WEAPON_NO_SET;
    uint32_t m_highlight;
    float m_zoom[GM_WEAPON_SETS];
};
