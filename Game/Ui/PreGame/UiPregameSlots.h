// The character slots of the pre-game scene: one per character of the
// account in the order the selection screen adds them, each holding a
// counted reference to its character model and the character's name, plus
// the slot of the character being created, the focused slot, and the
// equipment loads that wait for data files (checked again once a second).
// Slots are only appended; removing a character empties its slot and keeps
// its index, so the selection screen's indices stay valid. The models, item
// kinds, data files and the timer are reached through UiPregameCharOps so
// that the rules here run without a renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

using UiPregameModel = void*;  // a character model, held by reference count
constexpr unsigned UI_PREGAME_SLOT_NONE = 0xFFFFFFFFu;
constexpr unsigned UI_PREGAME_NAME_UNITS = 20;  // terminator included
constexpr unsigned UI_PREGAME_DEFERRED_TIMER = 1;
constexpr float UI_PREGAME_DEFERRED_SECONDS = 1.0f;
// Composite item kinds: equipment from 14 up; 17 and 19 are shown only when
// the summary's display flag asks for them.
constexpr unsigned UI_PREGAME_KIND_EQUIPMENT = 14;
constexpr unsigned UI_PREGAME_KIND_OPTIONAL_A = 17;
constexpr unsigned UI_PREGAME_KIND_OPTIONAL_B = 19;

struct UiPregameEquipEntry {
    uint32_t item;
    uint32_t colour;
    uint32_t colour2;
};

// What the slots use of a decoded character summary.
struct UiPregameSummary {
    uint32_t chapter;
    uint32_t profession;
    bool display;
    std::vector<UiPregameEquipEntry> equipment;
};

struct UiPregameCharOps {
    void* context;
    void (*addRef)(void* context, UiPregameModel model);
    void (*release)(void* context, UiPregameModel model);
    UiPregameModel (*createModel)(void* context);  // with one reference held
    unsigned (*itemKind)(void* context, uint32_t item);
    // True when every data file the summary's equipment needs is present;
    // with request set the missing ones are asked for.
    bool (*filesReady)(void* context, const UiPregameSummary& summary, bool request);
    void (*equip)(void* context, UiPregameModel model, const UiPregameEquipEntry& entry);
    void (*resetEquipment)(void* context, UiPregameModel model);
    void (*dressDefault)(void* context, UiPregameModel model, uint32_t chapter);
    void (*startTimer)(void* context, unsigned timer, float seconds);
    void (*killTimer)(void* context, unsigned timer);
};

class UiPregameSlots {
public:
    explicit UiPregameSlots(const UiPregameCharOps& ops);
    ~UiPregameSlots();
    UiPregameSlots(const UiPregameSlots&) = delete;
    UiPregameSlots& operator=(const UiPregameSlots&) = delete;

    unsigned Count() const { return unsigned(m_charSlots.size()); }
    UiPregameModel Model(unsigned slot) const;
    const char16_t* Name(unsigned slot) const;
    unsigned Focused() const { return m_focused; }
    unsigned CharCreation() const { return m_charCreation; }
    unsigned CreateSlot() const { return m_createSlot; }
    size_t DeferredCount() const { return m_listDeferred.size(); }

    // Appends a slot for a character; an empty one when the name or the model
    // is missing. Takes a reference on the model. Returns the slot.
    unsigned AddCharacter(const char16_t name[], UiPregameModel model, const UiPregameSummary* summary);
    // Dresses the slot's model from the summary now, or in its chapter's
    // default outfit until the files arrive.
    void ApplySummary(unsigned slot, const UiPregameSummary& summary);
    // Timer 1: puts on the equipment of every waiting slot whose files arrived.
    void OnDeferredTimer();
    void DeferredRemove(unsigned slot);

    unsigned FindSlot(const char16_t name[]) const;
    void RemoveByName(const char16_t name[]);
    bool Rename(const char16_t oldName[], const char16_t newName[]);
    void DropAll();
    // Returning to login: no creation, no focus, no slots, nothing waiting.
    void Reset();

    // Returns true when the focus changed.
    bool Select(unsigned slot);
    void HideSelection();
    void ShowSelection();

    void SetCreateSlot(unsigned slot);
    // Makes the model of the character being created in the named slot, or
    // the first empty slot when that one is taken. Refused (false, with a
    // log line) when every slot holds a character.
    bool CreationBegin();
    // Drops the model being created and frees its slot.
    void CreationReset();

private:
    struct Slot {
        UiPregameModel model;
        char16_t name[UI_PREGAME_NAME_UNITS];
    };
    struct Deferred {
        unsigned slot;
        UiPregameSummary summary;
    };
    void EmptySlot(unsigned slot);
    bool IsEquipment(uint32_t item) const;

    UiPregameCharOps m_ops;
    std::vector<Slot> m_charSlots;
    std::list<Deferred> m_listDeferred;
    unsigned m_focused = UI_PREGAME_SLOT_NONE;
    unsigned m_savedFocused = UI_PREGAME_SLOT_NONE;
    unsigned m_charCreation = UI_PREGAME_SLOT_NONE;
    unsigned m_createSlot = UI_PREGAME_SLOT_NONE;
};
