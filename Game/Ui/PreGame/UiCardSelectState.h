// The card carousel's cards and choices, apart from drawing: each card's
// flags, fade-in and size springs, the intro, the selection and the hover
// state, with the notifications and sounds they cause reported to the
// caller. The carousel control feeds it the card under the pointer, found by
// its ray test, once per prepare pass.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/SmoothDamp.h"
#include "Game/Ui/PreGame/UiCardSelectPath.h"

enum : uint32_t {
    UI_CARD_FADE_STARTED = 0x1,
    UI_CARD_SELECTABLE = 0x2,
    UI_CARD_HIGHLIGHT = 0x4,
    UI_CARD_SELECTED = 0x8,
    UI_CARD_VERTICAL_TEXT = 0x10,
    UI_CARD_IN_VIEW = 0x20,
};
enum : uint32_t {
    UI_CARD_SELECT_NOTIFY_HOVER = 7,
    UI_CARD_SELECT_NOTIFY_SELECT = 8,
    UI_CARD_SELECT_NOTIFY_CLICK_DISABLED = 9,
};
constexpr uint32_t UI_CARD_SOUND_FADE = 175326;
constexpr uint32_t UI_CARD_SOUND_HIGHLIGHT = 175324;
constexpr uint32_t UI_CARD_SOUND_SELECT = 175330;

struct UiCardSelectEvent {
    enum Kind { Notify, Sound } kind;
    uint32_t id;        // notification id or sound file
    uint32_t value;     // hover: pointer over; select: activated
    int index;
};

struct UiCardSelectCardState {
    uint32_t flags;
    SmoothDamp fade;
    SmoothDamp scale;
};

class UiCardSelectState {
public:
    explicit UiCardSelectState(uint32_t visibleCards);

    unsigned Count() const { return unsigned(m_cards.size()); }
    const UiCardSelectCardState& Card(unsigned index) const { return m_cards[index]; }
    int Selected() const { return m_selected; }
    const SmoothDamp& Scroll() const { return m_scroll; }
    float PathPos(unsigned index) const;

    void Add(bool selectable);
    void Clear();
    void Disable(unsigned index);
    void Enable(unsigned index);
    void RestartFade();
    // Selected index without notification and without enlarging it.
    void SetSelected(int index);
    void Select(int index, bool activated);
    void Step(int direction);
    // Scrolling by the pointer resting near an edge (x in -1..1) and by the
    // horizontal wheel, both only while the scroll is at rest.
    void EdgeScroll(float pointerX, float seconds);
    void Wheel(float amount);
    // A caption written along the card's height.
    void SetVertical(unsigned index, bool vertical);
    void Click(int hitIndex, bool activated);

    // One prepare pass: intro, fade-ins, scroll limits, sizes and hover.
    // hitIndex is the card under the pointer (-1 none); pointerOver whether
    // the pointer is over the frame; buttonHeld the held-button flag.
    void Prepare(float seconds, int hitIndex, bool pointerOver, bool buttonHeld);

    // What happened since the last call.
    std::vector<UiCardSelectEvent> TakeEvents();
    // Whether the cards still move by themselves: a card yet to fade in, a
    // fade, size or scroll spring not yet at its target, or the row scrolled
    // by the pointer resting at an edge in the last pass.
    bool IsMoving() const;

private:
    void Emit(UiCardSelectEvent::Kind kind, uint32_t id, uint32_t value, int index);
    std::vector<bool> Selectable() const;

    uint32_t m_visible;
    std::vector<UiCardSelectCardState> m_cards;
    SmoothDamp m_scroll = {0.5f, 0.0f, 0.0f, 0.0f};
    int m_selected = UI_CARD_SELECT_NONE;
    unsigned m_introState = 0;
    float m_introTime = 0.0f;
    bool m_hoverSelected = false;  // the pointer was over the selected card
    bool m_edgeScrolled = false;   // since the last pass
    bool m_edgeMoved = false;      // before the last pass
    std::vector<UiCardSelectEvent> m_events;
};
