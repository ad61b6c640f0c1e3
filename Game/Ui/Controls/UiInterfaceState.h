// The page navigation of multi-page screens (account creation and editing,
// the store): the current page and, for every page, a next and a previous
// link. Pages are the screen's own numbers below the count; NONE is no page.
// Broken preconditions are programming errors (fatal assertions).
#pragma once

#include <cstdint>
#include <vector>

class UiInterfaceState {
public:
    static constexpr uint32_t NONE = 0xFFFFFFFF;

    explicit UiInterfaceState(uint32_t count);
    UiInterfaceState(uint32_t count, uint32_t initialState);

    uint32_t GetState() const { return m_current; }
    uint32_t GetNextState() const;
    uint32_t GetPrevState() const;
    // The next link of the current page (to may be NONE).
    void SetNext(uint32_t to);
    void SetNextOf(uint32_t from, uint32_t to);
    void SetPrevOf(uint32_t from, uint32_t to);
    void SetState(uint32_t state);
    // The page takes the current page's place in the back chain; false (and
    // nothing changes) when it is the current page.
    bool Replace(uint32_t state);
    uint32_t GoBack();
    uint32_t GoForward();
    bool ValidateState(uint32_t state) const { return state < m_links.size(); }

private:
    struct Links {
        uint32_t next = NONE;
        uint32_t prev = NONE;
    };
    uint32_t m_current = NONE;
    std::vector<Links> m_links;
};
