// The auto-observe picker (see ObPicker.h).
#include "Game/Ui/Game/Observe/ObPicker.h"

#include <algorithm>

#include "Base/Rtl/Rand.h"

namespace {

void Shuffle(std::vector<uint32_t>& keys) {
    const size_t count = keys.size();
    for (size_t i = 0; i < count; ++i)
        std::swap(keys[RandGetU32() % count], keys[count - 1 - i]);
}

bool Contains(const std::vector<uint32_t>& sorted, uint32_t key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

}  // namespace

ObPicker& ObPickerGet() {
    static ObPicker s_picker;
    return s_picker;
}

void ObPickerReset(ObPicker& picker) {
    picker = ObPicker{};
}

void ObPickerSetExcluded(ObPicker& picker, std::vector<uint32_t> collapsed) {
    if (collapsed == picker.lastCollapsed)
        return;
    picker.lastCollapsed = collapsed;
    std::sort(collapsed.begin(), collapsed.end());
    picker.excluded = std::move(collapsed);
}

void ObPickerSetVisible(ObPicker& picker, std::vector<uint32_t> visible) {
    // The same keys as last time, and pending and history still hold each of
    // them once (picks only move keys from one to the other): nothing to
    // drop or add, only the shuffle.
    if (visible == picker.lastVisible && picker.pending.size() + picker.history.size() == visible.size()) {
        Shuffle(picker.pending);
        return;
    }
    picker.lastVisible = visible;
    std::sort(visible.begin(), visible.end());
    std::erase_if(picker.pending, [&](uint32_t key) { return !Contains(visible, key); });
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < picker.history.size(); ++i) {
        if (Contains(visible, picker.history[i]))
            kept.push_back(picker.history[i]);
        else if (i < picker.cursor)
            --picker.cursor;
    }
    picker.history = std::move(kept);
    // Held keys sorted once, so a long list is not searched once per key.
    std::vector<uint32_t> held(picker.pending);
    held.insert(held.end(), picker.history.begin(), picker.history.end());
    std::sort(held.begin(), held.end());
    for (size_t i = 0; i < visible.size(); ++i) {
        const uint32_t key = visible[i];
        if ((i > 0 && visible[i - 1] == key) || Contains(held, key))
            continue;
        picker.pending.push_back(key);
    }
    Shuffle(picker.pending);
}

bool ObPickerNext(ObPicker& picker, uint32_t* key) {
    for (size_t i = 0; i < picker.pending.size(); ++i) {
        const uint32_t k = picker.pending[i];
        if (Contains(picker.excluded, k))
            continue;
        picker.pending[i] = picker.pending.back();
        picker.pending.pop_back();
        picker.history.push_back(k);
        picker.last = k;
        *key = k;
        return true;
    }
    const uint32_t count = uint32_t(picker.history.size());
    if (count == 0)
        return false;
    if (picker.cursor > count)
        picker.cursor = count;
    bool wrap = count > 1 && picker.cursor < count - 1;
    // Each step reads one key; the walk cannot take more than two passes.
    for (uint32_t steps = 0; steps <= 2 * count + 1; ++steps) {
        if (picker.cursor > 0) {
            --picker.cursor;
        } else if (wrap) {
            wrap = false;
            picker.cursor = count - 1;
            Shuffle(picker.history);
        }
        const uint32_t k = picker.history[picker.cursor];
        if (k != picker.last && !Contains(picker.excluded, k)) {
            picker.last = k;
            *key = k;
            return true;
        }
        if (picker.cursor == 0 && !wrap)
            return false;
    }
    return false;
}
