// Pre-game character slots (see UiPregameSlots.h).
#include "Game/Ui/PreGame/UiPregameSlots.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"

namespace {

// Copies at most 19 units, so index 19 stays free for the terminator, and zeroes all the units
// behind the text. A null name therefore clears the buffer, which EmptySlot and CreationBegin use.
void CopyName(char16_t out[UI_PREGAME_NAME_UNITS], const char16_t name[]) {
    unsigned i = 0;
    if (name) {
        for (; i + 1 < UI_PREGAME_NAME_UNITS && name[i]; ++i)
            out[i] = name[i];
    }
    for (; i < UI_PREGAME_NAME_UNITS; ++i)
        out[i] = 0;
}

// The first argument is the stored name, which ends within its 20 units. The comparison stops at
// the first difference or shared terminator, so it doesn't read beyond the end of either string.
// Case matters.
bool SameName(const char16_t a[], const char16_t b[]) {
    for (unsigned i = 0; i < UI_PREGAME_NAME_UNITS; ++i) {
        if (a[i] != b[i])
            return false;
        if (!a[i])
            return true;
    }
    // A stored name always ends within its units; a longer one never matches.
    return false;
}

}  // namespace

// The table of functions is copied, so the caller's may be a temporary. What its context points to
// must outlive this object, because the destructor still releases models through it.
UiPregameSlots::UiPregameSlots(const UiPregameCharOps& ops) : m_ops(ops) {}

UiPregameSlots::~UiPregameSlots() {
    DropAll();
}

// The bounds check also covers UI_PREGAME_SLOT_NONE, the largest unsigned value, so callers may
// pass Focused() or CharCreation() straight in.
UiPregameModel UiPregameSlots::Model(unsigned slot) const {
    return slot < Count() ? m_charSlots[slot].model : nullptr;
}

// Points into the slot vector, so adding a character or dropping all slots can invalidate it. An
// emptied slot gives an empty string, not null.
const char16_t* UiPregameSlots::Name(unsigned slot) const {
    return slot < Count() ? m_charSlots[slot].name : nullptr;
}

// Ignores the display flag, unlike the filter in ApplySummary; kinds 17 and 19 pass here.
bool UiPregameSlots::IsEquipment(uint32_t item) const {
    return m_ops.itemKind(m_ops.context, item) >= UI_PREGAME_KIND_EQUIPMENT;
}

unsigned UiPregameSlots::AddCharacter(const char16_t name[], UiPregameModel model, const UiPregameSummary* summary) {
    Slot slot = {};
    if (!name || !model || !summary) {
        m_charSlots.push_back(slot);
        return Count() - 1;
    }
    // This reference belongs to the slot until EmptySlot releases it.
    m_ops.addRef(m_ops.context, model);
    slot.model = model;
    CopyName(slot.name, name);
    // The slot has to be in the vector first, because ApplySummary reads the model back by index.
    m_charSlots.push_back(slot);
    ApplySummary(Count() - 1, *summary);
    return Count() - 1;
}

void UiPregameSlots::ApplySummary(unsigned slot, const UiPregameSummary& summary) {
    ASSERT(slot < Count());
    UiPregameModel model = m_charSlots[slot].model;
    ASSERT(model);
    // Passing true asks for the missing files once; the later checks from the timer pass false.
    if (m_ops.filesReady(m_ops.context, summary, true)) {
        for (const UiPregameEquipEntry& entry : summary.equipment) {
            unsigned kind = m_ops.itemKind(m_ops.context, entry.item);
            if ((kind == UI_PREGAME_KIND_OPTIONAL_A || kind == UI_PREGAME_KIND_OPTIONAL_B) && !summary.display)
                continue;
            if (kind >= UI_PREGAME_KIND_EQUIPMENT)
                m_ops.equip(m_ops.context, model, entry);
        }
        return;
    }
    // Only the first waiting entry starts the timer. Later ones share it, so they don't push its
    // due time back.
    if (m_listDeferred.empty())
        m_ops.startTimer(m_ops.context, UI_PREGAME_DEFERRED_TIMER, UI_PREGAME_DEFERRED_SECONDS);
    // The list keeps its own copy of the summary, so the caller's need not last until the files
    // arrive.
    m_listDeferred.push_back({slot, summary});
    // The outfit's chapter falls back in steps: the summary's own, then the profession's, then 1.
    uint32_t chapter = summary.chapter;
    if (chapter == 0)
        chapter = ConstCharGetProfessionChapter(summary.profession);
    if (chapter == 0)
        chapter = 1;
    m_ops.dressDefault(m_ops.context, model, chapter);
}

void UiPregameSlots::OnDeferredTimer() {
    if (m_listDeferred.empty())
        return;  // a timer that was already due when the last load went
    for (auto at = m_listDeferred.begin(); at != m_listDeferred.end();) {
        if (!m_ops.filesReady(m_ops.context, at->summary, false)) {
            ++at;
            continue;
        }
        UiPregameModel model = Model(at->slot);
        ASSERT(model);
        // Takes off what the model wears, such as the default outfit, before the real equipment
        // goes on.
        m_ops.resetEquipment(m_ops.context, model);
        // Once the files had to be waited for, every equipment entry goes on.
        for (const UiPregameEquipEntry& entry : at->summary.equipment) {
            if (IsEquipment(entry.item))
                m_ops.equip(m_ops.context, model, entry);
        }
        at = m_listDeferred.erase(at);
    }
    // Started again here while entries remain, since ApplySummary starts it only when the list was
    // empty.
    if (!m_listDeferred.empty())
        m_ops.startTimer(m_ops.context, UI_PREGAME_DEFERRED_TIMER, UI_PREGAME_DEFERRED_SECONDS);
}

// Stops after one match because erasing invalidates the iterator. The timer is killed whenever
// nothing waits, even if this slot had no entry.
void UiPregameSlots::DeferredRemove(unsigned slot) {
    for (auto at = m_listDeferred.begin(); at != m_listDeferred.end(); ++at) {
        if (at->slot == slot) {
            m_listDeferred.erase(at);
            break;
        }
    }
    if (m_listDeferred.empty())
        m_ops.killTimer(m_ops.context, UI_PREGAME_DEFERRED_TIMER);
}

unsigned UiPregameSlots::FindSlot(const char16_t name[]) const {
    if (!name)
        return UI_PREGAME_SLOT_NONE;
    for (unsigned i = 0; i < Count(); ++i) {
        if (SameName(m_charSlots[i].name, name))
            return i;
    }
    return UI_PREGAME_SLOT_NONE;
}

// Keeps the slot in the vector so other indices hold. Dropping its waiting load as well keeps
// OnDeferredTimer from meeting a slot without a model. The caller checks the index.
void UiPregameSlots::EmptySlot(unsigned slot) {
    Slot& s = m_charSlots[slot];
    if (s.model)
        m_ops.release(m_ops.context, s.model);
    s.model = nullptr;
    CopyName(s.name, nullptr);
    DeferredRemove(slot);
}

void UiPregameSlots::RemoveByName(const char16_t name[]) {
    unsigned slot = FindSlot(name);
    if (slot == UI_PREGAME_SLOT_NONE)
        return;
    if (slot == m_focused)
        m_focused = UI_PREGAME_SLOT_NONE;
    EmptySlot(slot);
}

// The new name is cut to 19 units like any other, and the slot keeps its model, focus and waiting
// load.
bool UiPregameSlots::Rename(const char16_t oldName[], const char16_t newName[]) {
    unsigned slot = FindSlot(oldName);
    if (slot == UI_PREGAME_SLOT_NONE)
        return false;
    CopyName(m_charSlots[slot].name, newName);
    return true;
}

void UiPregameSlots::DropAll() {
    // The slots hold plain pointers, so clearing the vector alone would leak every reference; each
    // slot is emptied first.
    for (unsigned i = 0; i < Count(); ++i)
        EmptySlot(i);
    m_charSlots.clear();
    m_listDeferred.clear();
    m_focused = m_savedFocused = UI_PREGAME_SLOT_NONE;
    // The model being created lived in one of the slots.
    m_charCreation = UI_PREGAME_SLOT_NONE;
}

void UiPregameSlots::Reset() {
    if (!m_listDeferred.empty()) {
        m_listDeferred.clear();
        m_ops.killTimer(m_ops.context, UI_PREGAME_DEFERRED_TIMER);
    }
    DropAll();
    m_createSlot = UI_PREGAME_SLOT_NONE;
}

// UI_PREGAME_SLOT_NONE is accepted and clears the focus.
bool UiPregameSlots::Select(unsigned slot) {
    ASSERT(slot == UI_PREGAME_SLOT_NONE || slot < Count());
    if (slot == m_focused)
        return false;
    m_focused = slot;
    return true;
}

void UiPregameSlots::HideSelection() {
    m_savedFocused = m_focused;
    m_focused = UI_PREGAME_SLOT_NONE;
}

void UiPregameSlots::ShowSelection() {
    // A saved UI_PREGAME_SLOT_NONE fails the comparison too, so nothing gets focus.
    m_focused = m_savedFocused < Count() ? m_savedFocused : UI_PREGAME_SLOT_NONE;
}

void UiPregameSlots::SetCreateSlot(unsigned slot) {
    ASSERT(slot < Count());
    m_createSlot = slot;
}

// Calling it during a creation changes nothing and returns true. Without a slot set by
// SetCreateSlot it returns false.
bool UiPregameSlots::CreationBegin() {
    if (m_createSlot == UI_PREGAME_SLOT_NONE || m_charCreation != UI_PREGAME_SLOT_NONE)
        return m_charCreation != UI_PREGAME_SLOT_NONE;
    ASSERT(m_createSlot < Count());
    unsigned slot = m_createSlot;
    if (m_charSlots[slot].model) {
        slot = UI_PREGAME_SLOT_NONE;
        for (unsigned i = 0; i < Count(); ++i) {
            if (!m_charSlots[i].model) {
                slot = i;
                break;
            }
        }
    }
    if (slot == UI_PREGAME_SLOT_NONE) {
        // Storing the new model over a character would lose that one's model.
        LogWrite(2, "Character creation refused: every character slot is taken");
        return false;
    }
    m_charCreation = slot;
    // createModel hands over one reference, so no addRef is needed; CreationReset gives it back
    // through EmptySlot.
    m_charSlots[slot].model = m_ops.createModel(m_ops.context);
    CopyName(m_charSlots[slot].name, nullptr);
    m_focused = UI_PREGAME_SLOT_NONE;
    return true;
}

// Clears the focus even when no creation is running. The slot set by SetCreateSlot stays, so
// CreationBegin can be called again.
void UiPregameSlots::CreationReset() {
    if (m_charCreation != UI_PREGAME_SLOT_NONE) {
        ASSERT(m_charSlots[m_charCreation].model);
        EmptySlot(m_charCreation);
        m_charCreation = UI_PREGAME_SLOT_NONE;
    }
    m_focused = UI_PREGAME_SLOT_NONE;
}
