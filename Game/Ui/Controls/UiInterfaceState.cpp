// The page navigation record (see UiInterfaceState.h).
#include "Game/Ui/Controls/UiInterfaceState.h"

#include "Base/Rtl/Assert.h"

// Navigation is a table of links plus one current index, so a move changes numbers and no history
// stack grows. GoForward writes the back link of the page it enters, GoBack only reads one, and
// Replace rewires the links around the page it leaves. After construction with a count alone the
// current page is NONE, and SetState must name a page before any call that reads or sets the
// current page's links.
UiInterfaceState::UiInterfaceState(uint32_t count) : m_links(count) {}

UiInterfaceState::UiInterfaceState(uint32_t count, uint32_t initialState) : m_links(count) {
    SetState(initialState);
}

uint32_t UiInterfaceState::GetNextState() const {
    const uint32_t fromState = m_current;
    ASSERTMSG(ValidateState(fromState), "ValidateState(fromState)");
    return m_links[fromState].next;
}

uint32_t UiInterfaceState::GetPrevState() const {
    const uint32_t fromState = m_current;
    ASSERTMSG(ValidateState(fromState), "ValidateState(fromState)");
    return m_links[fromState].prev;
}

void UiInterfaceState::SetNext(uint32_t to) {
    SetNextOf(m_current, to);
}

void UiInterfaceState::SetNextOf(uint32_t fromState, uint32_t toState) {
    ASSERTMSG(ValidateState(fromState), "ValidateState(fromState)");
    ASSERTMSG(fromState != toState, "fromState != toState");
    m_links[fromState].next = toState;
}

void UiInterfaceState::SetPrevOf(uint32_t fromState, uint32_t toState) {
    ASSERTMSG(ValidateState(fromState), "ValidateState(fromState)");
    ASSERTMSG(fromState != toState, "fromState != toState");
    m_links[fromState].prev = toState;
}

void UiInterfaceState::SetState(uint32_t newState) {
    ASSERTMSG(ValidateState(newState), "ValidateState(newState)");
    m_current = newState;
}

bool UiInterfaceState::Replace(uint32_t state) {
    if (state == m_current)
        return false;
    // With C before B, Replace(D) on B sets C's next to D and D's previous to C, and leaves B's
    // own links alone. Replacing a page by its own previous page would link that page to itself,
    // which SetNextOf asserts against.
    const uint32_t prev = GetPrevState();
    // A first page has NONE before it: there is no forward link to redirect, and the new page
    // inherits NONE as its previous link.
    if (ValidateState(prev))
        SetNextOf(prev, state);
    SetPrevOf(state, prev);
    m_current = state;
    return true;
}

uint32_t UiInterfaceState::GoBack() {
    const uint32_t newState = GetPrevState();
    ASSERTMSG(ValidateState(newState), "ValidateState(newState)");
    m_current = newState;
    return newState;
}

uint32_t UiInterfaceState::GoForward() {
    const uint32_t newState = GetNextState();
    // SetPrevOf also checks newState, so a next link of NONE stops here before m_current can take
    // it.
    SetPrevOf(newState, m_current);
    m_current = newState;
    return newState;
}
