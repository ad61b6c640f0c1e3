// The OS input queue: records written by the desktop layer's event hook and
// read by the event pump, both on the game thread, so nothing is locked.
#include "Base/Os/OsInput.h"

#include "Base/Rtl/Assert.h"

#include <cstdlib>
#include <deque>

namespace {

// Keeps one process-wide queue of input records, together with the pointer to the desktop driver
// that the remaining calls forward to. Records enter at the back through OsInputPushRecord and
// leave at the front through OsInputGetRecord, a trim or a clear; the last two also free the
// record's block. Trimming works on running totals instead of timestamps, so code that removes
// records must move the taken count along with them. Calls into the driver first check the driver
// and then the member, since either may be null.
struct InputQueue {
    std::deque<OsInputRecord> records;
    // Counts of records read or dropped from the front so far, and the total
    // ever queued as seen by the last two trims.
    uint64_t taken = 0;
    uint64_t marks[2] = {0, 0};
    unsigned toggle = 0;
    const OsInputDriver* driver = nullptr;
    bool captured = false;
};

InputQueue& Queue() {
    static InputQueue queue;
    return queue;
}

void FreeBlock(OsInputRecord& record) {
    free(record.block);
    record.block = nullptr;
}

}  // namespace

// The pointer is kept, not a copy, so the driver must stay alive while it is installed; null
// uninstalls it.
void OsInputSetDriver(const OsInputDriver* driver) {
    Queue().driver = driver;
}

const OsInputDriver* OsInputGetDriver() {
    return Queue().driver;
}

bool OsInputPump() {
    const OsInputDriver* driver = Queue().driver;
    return driver && driver->pump && driver->pump();
}

// The block pointer is copied with the record. A trim or clear passes it to free(), so a block
// must come from malloc or be null.
void OsInputPushRecord(const OsInputRecord& record) {
    Queue().records.push_back(record);
}

bool OsInputGetRecord(OsInputRecord* record) {
    InputQueue& queue = Queue();
    if (queue.records.empty())
        return false;
    *record = queue.records.front();
    // The block is not freed here: its pointer has gone out in the copy, and the reader now holds
    // it.
    queue.records.pop_front();
    ++queue.taken;
    return true;
}

void OsInputTrimQueue() {
    // The mark the toggle selects holds the queue's end as of two trims ago:
    // whatever is still queued from before it has waited two frames.
    InputQueue& queue = Queue();
    queue.toggle ^= 1;
    const uint64_t end = queue.taken + queue.records.size();
    // With 3 records queued before the first trim, marks[1] becomes 3; the third trim selects it
    // again. If one record was read meanwhile, taken is 1 and the loop drops the other two.
    const uint64_t dropTo = queue.marks[queue.toggle];
    queue.marks[queue.toggle] = end;
    while (queue.taken < dropTo && !queue.records.empty()) {
        FreeBlock(queue.records.front());
        queue.records.pop_front();
        ++queue.taken;
    }
}

void OsInputClearQueue() {
    InputQueue& queue = Queue();
    for (OsInputRecord& record : queue.records)
        FreeBlock(record);
    // Without this the marks would run ahead of the totals: after clearing 5 marked records, a
    // later trim would still drop up to 5 new ones.
    queue.taken += queue.records.size();
    queue.records.clear();
}

bool OsInputCaptureMouse() {
    InputQueue& queue = Queue();
    if (queue.captured)
        return true;
    // A driver without captureMouse, or no driver, counts as success. A refusal leaves the flag
    // clear, so the next call asks again.
    if (queue.driver && queue.driver->captureMouse && !queue.driver->captureMouse())
        return false;
    queue.captured = true;
    return true;
}

void OsInputReleaseMouse() {
    InputQueue& queue = Queue();
    if (!queue.captured)
        return;
    // Cleared before the driver is called, so a release made from within that call returns at
    // once.
    queue.captured = false;
    if (queue.driver && queue.driver->releaseMouse)
        queue.driver->releaseMouse();
}

bool OsInputIsMouseCaptured() {
    return Queue().captured;
}

bool OsInputIsKeyDown(uint32_t key) {
    switch (key) {
        case KEY_ALT:
        case KEY_CTRL:
        case KEY_SHIFT:
        case KEY_SPACE:
        case KEY_RIGHT:
            break;
        default:
            ASSERTMSG(false, "No valid case for switch variable 'key'");
            return false;
    }
    const OsInputDriver* driver = Queue().driver;
    return driver && driver->isKeyDownNow && driver->isKeyDownNow(key);
}

bool OsGamepadRead(unsigned pad, OsGamepadState* state) {
    const OsInputDriver* driver = Queue().driver;
    *state = OsGamepadState{};
    return pad < OS_GAMEPADS && driver && driver->readGamepad && driver->readGamepad(pad, state);
}

bool OsInputIsShiftDown(uint32_t key) {
    ASSERTMSG(key == KEY_SHIFT, "key == KEY_SHIFT");
    const OsInputDriver* driver = Queue().driver;
    return key == KEY_SHIFT && driver && driver->isShiftDown && driver->isShiftDown();
}

bool OsInputIsToggled(uint32_t key) {
    ASSERTMSG(key == KEY_CAPS_LOCK, "key == KEY_CAPS_LOCK");
    const OsInputDriver* driver = Queue().driver;
    return key == KEY_CAPS_LOCK && driver && driver->isCapsLockOn && driver->isCapsLockOn();
}

bool OsInputClipCursor(MathRectI* clientRect) {
    const OsInputDriver* driver = Queue().driver;
    // Filled locally so that clientRect stays untouched when clipping fails.
    MathRectI area{};
    if (!driver || !driver->clipCursor || !driver->clipCursor(&area))
        return false;
    if (clientRect)
        *clientRect = area;
    return true;
}

void OsInputUnclipCursor() {
    const OsInputDriver* driver = Queue().driver;
    if (driver && driver->unclipCursor)
        driver->unclipCursor();
}

void OsInputSendPageDown() {
    const OsInputDriver* driver = Queue().driver;
    if (driver && driver->sendKey)
        driver->sendKey(KEY_PAGE_DOWN);
}

void OsInputSendPageUp() {
    const OsInputDriver* driver = Queue().driver;
    if (driver && driver->sendKey)
        driver->sendKey(KEY_PAGE_UP);
}
