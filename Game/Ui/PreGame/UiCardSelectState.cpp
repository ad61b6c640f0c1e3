// Card carousel cards and choices (see UiCardSelectState.h).
#include "Game/Ui/PreGame/UiCardSelectState.h"

#include "Base/Rtl/Assert.h"

#include <cmath>

// Holds the cards' flags and springs, and turns clicks, key steps and hovering into a selection
// and a queue of events. Calls between passes change flags, the selection or the scroll; Prepare
// then advances the springs and works out which cards are in view and highlighted. TakeEvents
// hands over the queue in the order things happened and leaves it empty. The selection is kept
// twice: m_selected drives the highlight, while UI_CARD_SELECTED drives the larger size, and the
// two can differ. At least two visible places are required because the path formula divides by
// their number less one.
UiCardSelectState::UiCardSelectState(uint32_t visibleCards) : m_visible(visibleCards) {
    ASSERT(visibleCards >= 2);
}

float UiCardSelectState::PathPos(unsigned index) const {
    return UiCardSelectPathPos(index, Count(), m_visible, m_scroll.value);
}

void UiCardSelectState::Emit(UiCardSelectEvent::Kind kind, uint32_t id, uint32_t value, int index) {
    m_events.push_back({kind, id, value, index});
}

std::vector<UiCardSelectEvent> UiCardSelectState::TakeEvents() {
    std::vector<UiCardSelectEvent> events;
    events.swap(m_events);
    return events;
}

std::vector<bool> UiCardSelectState::Selectable() const {
    std::vector<bool> selectable;
    for (const UiCardSelectCardState& card : m_cards)
        selectable.push_back((card.flags & UI_CARD_SELECTABLE) != 0);
    return selectable;
}

void UiCardSelectState::Add(bool selectable) {
    m_cards.push_back({selectable ? uint32_t(UI_CARD_SELECTABLE) : 0u, {0.2f, 0.0f, 1.0f, 0.0f},
                       {0.1f, 1.0f, 1.0f, 0.0f}});
}

void UiCardSelectState::Clear() {
    m_cards.clear();
}

void UiCardSelectState::Disable(unsigned index) {
    ASSERT(index < Count());
    // Cleared before the search below, so the card cannot be chosen again. If no other card is
    // selectable, the selection stays on this one.
    m_cards[index].flags &= ~uint32_t(UI_CARD_SELECTABLE);
    if (int(index) != m_selected)
        return;
    // The selection moves to the next selectable card after it.
    int next = UiCardSelectStep(Selectable(), int(index), 1);
    if (next != UI_CARD_SELECT_NONE)
        Select(next, false);
}

void UiCardSelectState::Enable(unsigned index) {
    ASSERT(index < Count());
    m_cards[index].flags |= UI_CARD_SELECTABLE;
}

void UiCardSelectState::RestartFade() {
    m_introTime = 0.0f;
    // From 0, the next two Prepare calls only raise this state, so intro time starts to count on
    // the third. Clearing UI_CARD_FADE_STARTED below lets each card's fade sound be queued again.
    m_introState = 0;
    for (UiCardSelectCardState& card : m_cards) {
        card.fade.value = 0.0f;
        card.fade.target = 1.0f;
        card.flags &= ~uint32_t(UI_CARD_FADE_STARTED);
    }
}

void UiCardSelectState::SetSelected(int index) {
    // UI_CARD_SELECTED is left as it was, so this card does not gain the 1.2 size. The next pass
    // that finds it on the path highlights it, which leads to 1.1.
    m_selected = index;
    m_hoverSelected = false;
    m_scroll.target = UiCardSelectScrollToSelected(m_scroll, m_selected, Count(), m_visible);
}

// An activated choice changes m_selected and queues both events, but leaves the enlarged card and
// the scroll target as they were.
void UiCardSelectState::Select(int index, bool activated) {
    Emit(UiCardSelectEvent::Sound, UI_CARD_SOUND_SELECT, 0, index);
    m_selected = index;
    m_hoverSelected = false;
    Emit(UiCardSelectEvent::Notify, UI_CARD_SELECT_NOTIFY_SELECT, activated ? 1 : 0, index);
    if (activated)
        return;  // the parent acts on the notification
    for (unsigned i = 0; i < Count(); ++i) {
        if (int(i) == index)
            m_cards[i].flags |= UI_CARD_SELECTED;
        else
            m_cards[i].flags &= ~uint32_t(UI_CARD_SELECTED);
    }
    m_scroll.target = UiCardSelectScrollToSelected(m_scroll, m_selected, Count(), m_visible);
}

void UiCardSelectState::Step(int direction) {
    int next = UiCardSelectStep(Selectable(), m_selected, direction);
    if (next != UI_CARD_SELECT_NONE)
        Select(next, false);
}

void UiCardSelectState::EdgeScroll(float pointerX, float seconds) {
    // Edge scrolling overwrites both value and target, so it waits for a spring that is still
    // bringing a card into view.
    if (!UiCardSelectScrollAtRest(m_scroll))
        return;
    const float before = m_scroll.value;
    UiCardSelectEdgeScroll(&m_scroll, pointerX, m_visible, seconds);
    UiCardSelectLimitScroll(&m_scroll, Count(), m_visible);
    // Compared after limiting, so pushing against the limit does not count as motion. The flag
    // gathers all calls since the last pass.
    m_edgeScrolled = m_edgeScrolled || m_scroll.value != before;
}

namespace {

// A spring whose remaining motion is below what a picture shows (a
// thousandth of a card's size, fade or path).
bool Settled(const SmoothDamp& spring) {
    constexpr float kStill = 1e-3f;
    // The velocity is tested too, since a spring can pass through its target at speed.
    return std::fabs(spring.value - spring.target) < kStill && std::fabs(spring.velocity) < kStill;
}

}  // namespace

bool UiCardSelectState::IsMoving() const {
    if (m_edgeMoved || !Settled(m_scroll))
        return true;
    for (const UiCardSelectCardState& card : m_cards)
        if (!(card.flags & UI_CARD_FADE_STARTED) || !Settled(card.fade) || !Settled(card.scale))
            return true;
    return false;
}

void UiCardSelectState::Wheel(float amount) {
    // No limit is applied here; the next Prepare brings the scroll back into range.
    if (UiCardSelectScrollAtRest(m_scroll))
        UiCardSelectWheelScroll(&m_scroll, amount, m_visible);
}

void UiCardSelectState::SetVertical(unsigned index, bool vertical) {
    ASSERT(index < Count());
    if (vertical)
        m_cards[index].flags |= UI_CARD_VERTICAL_TEXT;
    else
        m_cards[index].flags &= ~uint32_t(UI_CARD_VERTICAL_TEXT);
}

void UiCardSelectState::Click(int hitIndex, bool activated) {
    // The range is tested first, so PathPos never gets -1 as an unsigned index.
    if (hitIndex < 0 || unsigned(hitIndex) >= Count() || !UiCardSelectIsOnPath(PathPos(unsigned(hitIndex))))
        return;
    if (m_cards[unsigned(hitIndex)].flags & UI_CARD_SELECTABLE)
        Select(hitIndex, activated);
    else
        Emit(UiCardSelectEvent::Notify, UI_CARD_SELECT_NOTIFY_CLICK_DISABLED, 0, hitIndex);
}

void UiCardSelectState::Prepare(float seconds, int hitIndex, bool pointerOver, bool buttonHeld) {
    // The control scrolls by the edge just before each pass: a pass without
    // such a scroll ends the motion.
    m_edgeMoved = m_edgeScrolled;
    m_edgeScrolled = false;
    if (m_introState < 2)
        ++m_introState;
    else
        m_introTime += seconds;
    for (unsigned i = 0; i < Count(); ++i) {
        UiCardSelectCardState& card = m_cards[i];
        if (!UiCardSelectFadeStarted(i, Count(), m_introTime))
            continue;
        SmoothDampStep(&card.fade, seconds);
        if (!(card.flags & UI_CARD_FADE_STARTED)) {
            card.flags |= UI_CARD_FADE_STARTED;
            Emit(UiCardSelectEvent::Sound, UI_CARD_SOUND_FADE, 0, int(i));
        }
    }
    // The scroll moves and is limited before the cards are placed, so visibility and hover use
    // this pass's positions.
    SmoothDampStep(&m_scroll, seconds);
    UiCardSelectLimitScroll(&m_scroll, Count(), m_visible);
    for (unsigned i = 0; i < Count(); ++i) {
        UiCardSelectCardState& card = m_cards[i];
        // A card off the path keeps its size and highlight unchanged, and queues no hover event,
        // until it returns.
        if (!UiCardSelectIsOnPath(PathPos(i))) {
            card.flags &= ~uint32_t(UI_CARD_IN_VIEW);
            continue;
        }
        if (card.fade.value > 0.0f)
            card.flags |= UI_CARD_IN_VIEW;
        else
            card.flags &= ~uint32_t(UI_CARD_IN_VIEW);
        // This reads the highlight left by the previous pass, since the flag is updated further
        // down; a newly hovered card starts to grow one pass later.
        card.scale.target = (card.flags & UI_CARD_SELECTED) ? 1.2f : (card.flags & UI_CARD_HIGHLIGHT) ? 1.1f : 1.0f;
        SmoothDampStep(&card.scale, seconds);
        bool hit = hitIndex == int(i) && pointerOver;
        uint32_t before = card.flags & UI_CARD_HIGHLIGHT;
        if (hit || int(i) == m_selected)
            card.flags |= UI_CARD_HIGHLIGHT;
        else
            card.flags &= ~uint32_t(UI_CARD_HIGHLIGHT);
        // The pointer leaving the selected card is still told, though its
        // highlight stays.
        bool changed = (card.flags & UI_CARD_HIGHLIGHT) != before || (int(i) == m_selected && hit != m_hoverSelected);
        // Stored only now, because the test above needs the previous pass's value.
        if (int(i) == m_selected)
            m_hoverSelected = hit;
        if (!changed)
            continue;
        Emit(UiCardSelectEvent::Notify, UI_CARD_SELECT_NOTIFY_HOVER, hit ? 1 : 0, int(i));
        // State 1 is the first pass after construction or RestartFade: its highlight changes are
        // notified but make no highlight sound.
        if (m_introState != 1)
            Emit(UiCardSelectEvent::Sound, UI_CARD_SOUND_HIGHLIGHT, 0, int(i));
        // Select changes m_selected in mid-loop: later cards are judged by the new selection in
        // this pass, earlier ones in the next. It also clears m_hoverSelected, so a pointer that
        // stays on the card is notified again next pass.
        if (buttonHeld && hit && int(i) != m_selected)
            Select(int(i), false);
    }
}
