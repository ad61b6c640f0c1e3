// The weapon bar's logic (see GmWeaponBar.h).
#include "Game/Ui/Game/Play/GmWeaponBar.h"

#include <cmath>
#include <initializer_list>

#include "Base/Rtl/Log.h"

// Lays out the four weapon sets as an overlapping grid of tiles and keeps the state of switching
// between them. Select only marks a set as highlighted and pending; the current set moves in
// OnSetChanged, or the highlight falls back in OnSetRefused. Cycle and Drop select through Select,
// so a pending switch holds back their selections too. Tick eases each tile's zoom towards what
// the highlight asks for, and Alpha is derived from that zoom.
GmWeaponGrid GmWeaponBarGrid(MathVec2 size) {
    GmWeaponGrid grid = {GM_WEAPON_SETS, 1, 0.0f, {0, 0}};
    if (!(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return grid;
    // The column count whose square grid fits the bar's shape best.
    const float aspect = size.x / size.y;
    float best = INFINITY;
    for (const uint32_t c : {1u, 2u, 4u}) {
        const float miss = std::fabs(aspect - float(c * c) / 4.0f);
        if (miss < best) {
            best = miss;
            grid.columns = c;
        }
    }
    grid.rows = GM_WEAPON_SETS / grid.columns;
    // A run of n overlapping tiles spans 0.75n + 0.25 tile sides. A bar of 208 by 52 has aspect 4,
    // so it gets 4 columns and 1 row: across is 3.25, down is 1, the tile is min(64, 52) = 52 and
    // the size is 169 by 52.
    const float across = GM_WEAPON_STEP * float(grid.columns) + (1 - GM_WEAPON_STEP);
    const float down = GM_WEAPON_STEP * float(grid.rows) + (1 - GM_WEAPON_STEP);
    grid.tile = std::fmin(size.x / across, size.y / down);
    grid.size = {grid.tile * across, grid.tile * down};
    return grid;
}

MathVec2 GmWeaponBarTilePos(const GmWeaponGrid& grid, float barHeight, uint32_t set) {
    const float step = GM_WEAPON_STEP * grid.tile;
    return {step * float(set % grid.columns), barHeight - step * float(set / grid.columns) - grid.tile};
}

uint32_t GmWeaponKeyCell(uint32_t key, bool gamepad) {
    if (gamepad)
        return 24;
    if (key >= 49 && key <= 57)
        return key - 49;
    if (key >= 96 && key <= 104)
        return key - 96;
    if (key == 48 || key == 95)
        return 9;
    if (key >= 32 && key <= 43)
        return key - 22;
    return 24;
}

GmWeaponBar::GmWeaponBar(const GmWeaponBarWorld& world) : m_world(world) {
    const uint32_t active = m_world.activeSet ? m_world.activeSet() : 0;
    m_current = active < GM_WEAPON_SETS ? active : 0;
    m_highlight = m_current;
    for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set)
        m_zoom[set] = set == m_current ? GM_WEAPON_ZOOM_ACTIVE : GM_WEAPON_ZOOM_INACTIVE;
}

bool GmWeaponBar::Visible(uint32_t set) const {
    return set < GM_WEAPON_SETS && (!m_world.setVisible || m_world.setVisible(set));
}

void GmWeaponBar::CallWeapons(uint32_t set) {
    if (!m_world.callKeyDown || !m_world.callKeyDown() || !m_world.setItems)
        return;
    uint32_t weapon = 0, offHand = 0;
    m_world.setItems(set, &weapon, &offHand);
    if ((weapon || offHand) && m_world.callWeapons)
        m_world.callWeapons(m_world.controlledAgent ? m_world.controlledAgent() : 0, weapon, offHand);
}

void GmWeaponBar::Select(uint32_t set) {
    if (set >= GM_WEAPON_SETS) {
        LOG_ONCE(LOG_ERROR, "Weapon bar: weapon set %u does not exist", set);
        return;
    }
    if (m_pending != GM_WEAPON_NO_SET || !Visible(set))
        return;
    if (set != m_current) {
        // Both are set before the send, so an answer that arrives inside the callback already
        // finds the switch pending; Drop relies on this to equip at once.
        m_highlight = set;
        m_pending = set;
        if (m_world.sendWeaponSet)
            m_world.sendWeaponSet(set);
    } else if (m_world.carriesBundle && m_world.carriesBundle() && m_world.dropBundle) {
        m_world.dropBundle();
    }
    CallWeapons(set);
}

void GmWeaponBar::Cycle(bool next) {
    const uint32_t start = m_current;
    uint32_t set = start;
    do {
        // Adding 3 modulo 4 steps back without going below zero: from set 0 it gives 3. The loop
        // stops at the start when no other set is visible.
        set = (set + (next ? 1 : GM_WEAPON_SETS - 1)) % GM_WEAPON_SETS;
    } while (set != start && !Visible(set));
    if (set != start)
        Select(set);
}

// The range test matters when nothing is pending: GM_WEAPON_NO_SET would otherwise match m_pending
// and become the current set.
void GmWeaponBar::OnSetChanged(uint32_t set) {
    // A change the bar did not ask for leaves its set and highlight alone.
    if (set == m_pending && set < GM_WEAPON_SETS) {
        m_current = set;
        m_highlight = set;
    }
    m_pending = GM_WEAPON_NO_SET;
}

void GmWeaponBar::OnSetRefused() {
    m_pending = GM_WEAPON_NO_SET;
    m_highlight = m_current;
}

bool GmWeaponBar::Drop(uint32_t set, uint32_t item, bool isWeapon) {
    if (!item || !isWeapon || set >= GM_WEAPON_SETS)
        return false;
    if (set != m_current)
        Select(set);
    // Equipped only when the switch took effect at once.
    if (set == m_current && m_world.equipItem)
        m_world.equipItem(item, m_world.controlledAgent ? m_world.controlledAgent() : 0);
    return true;
}

void GmWeaponBar::Tick(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return;
    for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set) {
        const float target = set == m_highlight ? GM_WEAPON_ZOOM_ACTIVE : GM_WEAPON_ZOOM_INACTIVE;
        const float step = GM_WEAPON_ZOOM_RATE * seconds;
        float& zoom = m_zoom[set];
        // Clamping lands the zoom exactly on its target, 0.125 seconds after a full change of 0.25
        // begins.
        zoom = zoom < target ? std::fmin(target, zoom + step) : std::fmax(target, zoom - step);
    }
}

uint32_t GmWeaponBar::Alpha(uint32_t set) const {
    // A zoom of 0.875 gives 127.5, cut to 127; an invalid set has zoom 0, which turns negative and
    // returns 0.
    const float alpha = (Zoom(set) - GM_WEAPON_ZOOM_INACTIVE) * 4.0f * 255.0f;
    return alpha <= 0 ? 0u : uint32_t(alpha);
}
