// The open-stream list of crash reports (see FileOpenList.h).
#include "Base/Rtl/Exe/FileOpenList.h"

#include "Base/Os/Err.h"
#include "Base/Os/ErrSectionText.h"

#include <atomic>

namespace {

// A used slot holds 1 << 40 | stream << 32 | file id; a free one 0.
constexpr uint64_t SLOT_USED = uint64_t(1) << 40;
// The used bit keeps id 0, stream 0 apart from a free slot. Id 0xABCDEF01 of stream 3 is held as
// 0x103ABCDEF01.
std::atomic<uint64_t> s_slots[FILE_OPEN_LIST_SLOTS];
std::atomic<uint32_t> s_unlisted;

size_t WriteSection(char* buffer, size_t capacity) {
    return FileOpenListWrite(buffer, capacity);
}

[[maybe_unused]] const bool s_sectionAdded = (ErrAddCrashSection("Open files", WriteSection), true);

}  // namespace

int FileOpenListAdd(uint32_t fileId, uint8_t stream) {
    const uint64_t value = SLOT_USED | uint64_t(stream) << 32 | fileId;
    for (unsigned i = 0; i < FILE_OPEN_LIST_SLOTS; ++i) {
        uint64_t empty = 0;
        // The plain load passes over taken slots cheaply; the compare-exchange decides between
        // threads after the same free slot, and the loser tries the next one.
        if (s_slots[i].load(std::memory_order_relaxed) == 0 && s_slots[i].compare_exchange_strong(empty, value))
            return int(i);
    }
    s_unlisted.fetch_add(1);
    return -1;
}

// Takes the result of one FileOpenListAdd, once: -1 lowers the unlisted count instead of freeing a
// slot.
void FileOpenListRemove(int slot) {
    if (slot >= 0 && unsigned(slot) < FILE_OPEN_LIST_SLOTS)
        s_slots[slot].store(0);
    else
        s_unlisted.fetch_sub(1);
}

size_t FileOpenListWrite(char* buffer, size_t capacity) {
    if (!buffer || !capacity)
        return 0;
    ErrSectionText out(buffer, capacity);
    for (const auto& slot : s_slots) {
        // One load per slot, so the id and stream on a line belong together even while other
        // threads open and close.
        const uint64_t value = slot.load();
        if (!value)
            continue;
        if (out.Used())
            out.Text("\r\n");
        out.Text("File 0x");
        out.Number(uint32_t(value), 16);
        out.Text(":0x");
        // The mask drops the used bit: 0x103 gives 3.
        out.Number(uint32_t(value >> 32) & 0xFF, 16);
    }
    if (const uint32_t unlisted = s_unlisted.load()) {
        out.Text(out.Used() ? "\r\nand " : "and ");
        out.Number(unlisted, 10);
        out.Text(" more");
    }
    return out.Finish();
}
