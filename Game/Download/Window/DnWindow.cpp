// The slot table of the toolkit's windows, their input queue and timers.
#include "Game/Download/Window/DnWindow.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Download/Window/DnDesktop.h"
#include "Game/Download/Window/DnDlgFont.h"
#include "Game/Download/Window/DnDlgText.h"
#include "Game/Download/Window/DnSplash.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// The colour a window is cleared to before its owner paints (the system's
// button face).
constexpr uint8_t kFaceBgr[3] = {0xD8, 0xE9, 0xEC};
// The longest a waiting step sleeps at once: a window closed meanwhile or
// a timer set by another thread's doing is noticed within it.
constexpr uint32_t kWaitSliceMs = 100;
constexpr uint32_t kTimers = 2;

// A periodic timer. It has at most one tick in the queue, so a slow owner gets late ticks but no
// backlog of them.
struct Timer {
    uint32_t periodMs = 0;  // 0: not running
    uint64_t dueMs = 0;
    bool queued = false;  // its tick waits in the queue
};

// Kept in design units and turned into pixels at each use (FontOf), so the fonts follow a window
// to a display of another density.
struct Font {
    uint32_t height;  // design units
    bool bold, underline;
};

// One window's state, found through its owner's windowSlot. It outlasts the desktop window:
// DnWindowClose only zeroes the handle, DnWindowDestroy frees the slot. A pointer or reference to
// a slot goes stale when a new window makes the table grow or the last one is destroyed, so fetch
// it again by index after calling an owner.
struct Slot {
    CDnWindowOwner* owner = nullptr;  // null: a free slot
    std::vector<Font> fonts;
    // Text is measured and drawn only while this is set.
    bool painting = false;
    uint32_t handle = 0;              // 0 once the desktop window is closed
    uint32_t parent = 0;              // the desktop handle of the window it is modal to
    // The owner lays out and gets pointer positions in design units; the picture and the desktop
    // window are in pixels.
    uint32_t designWidth = 0, designHeight = 0;
    uint32_t pixelWidth = 0, pixelHeight = 0;
    // Blue, green, red; rows follow each other without padding.
    std::vector<uint8_t> bits;
    Timer timers[kTimers];
};

struct Record {
    uint32_t slot;
    DnInput input;
};

std::vector<Slot> s_slots;
// Indices of ownerless slots within s_slots, to be used again before the table grows.
std::vector<uint32_t> s_free;
// Windows created and not yet destroyed, closed ones included.
uint32_t s_live;
// Desktop handle of the window created last, or of its parent once it closed; 0 for none.
uint32_t s_current;
std::deque<Record> s_queue;

// From the steady clock, so that setting the system's time neither stalls nor hurries a timer.
uint64_t NowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Checks the link both ways: the owner's index must lead to a slot that names this owner. Null for
// a null owner and for one without a window, so the public functions can take either.
Slot* SlotOf(const CDnWindowOwner* owner) {
    if (!owner || owner->windowSlot < 0 || size_t(owner->windowSlot) >= s_slots.size())
        return nullptr;
    Slot& slot = s_slots[size_t(owner->windowSlot)];
    return slot.owner == owner ? &slot : nullptr;
}

Slot* SlotOfHandle(uint32_t handle, uint32_t* index = nullptr) {
    // Closed windows keep a slot with handle 0, which a search for 0 would find.
    if (!handle)
        return nullptr;
    for (size_t i = 0; i < s_slots.size(); ++i)
        if (s_slots[i].owner && s_slots[i].handle == handle) {
            if (index)
                *index = uint32_t(i);
            return &s_slots[i];
        }
    return nullptr;
}

// Drops the slot's queued records that match, or all of them without a match function. The other
// records keep their order.
void Forget(uint32_t slot, bool (*match)(const Record&, uint32_t), uint32_t arg) {
    s_queue.erase(std::remove_if(s_queue.begin(), s_queue.end(),
                                 [&](const Record& r) { return r.slot == slot && (!match || match(r, arg)); }),
                  s_queue.end());
}

// Clears the picture, has the owner paint it and shows it, whether or not the owner asked for a
// repaint.
void Paint(uint32_t index) {
    Slot& slot = s_slots[index];
    slot.bits.resize(size_t(slot.pixelWidth) * slot.pixelHeight * 3);
    for (size_t i = 0; i < slot.bits.size(); i += 3)
        std::copy(kFaceBgr, kFaceBgr + 3, slot.bits.begin() + ptrdiff_t(i));
    slot.painting = true;
    slot.owner->OnPaint(slot.bits.data(), slot.pixelWidth, slot.pixelHeight);
    // The owner may have destroyed its window while painting.
    if (index >= s_slots.size())
        return;
    // Looked up again, since a window created during OnPaint may have moved the slots in memory.
    Slot& after = s_slots[index];
    after.painting = false;
    if (after.owner && after.handle && DnGetDesktop().show)
        DnGetDesktop().show(after.handle, after.bits.data(), after.pixelWidth, after.pixelHeight);
}

// Takes an index that may be gone by now, so it can follow any call to an owner.
void PaintIfNeeded(uint32_t index) {
    if (index < s_slots.size() && s_slots[index].owner && s_slots[index].owner->NeedsPaint())
        Paint(index);
}

// Every running timer that is due and has no tick waiting queues one.
void QueueDueTimers() {
    const uint64_t now = NowMs();
    for (size_t i = 0; i < s_slots.size(); ++i) {
        if (!s_slots[i].owner)
            continue;
        for (uint32_t t = 0; t < kTimers; ++t) {
            Timer& timer = s_slots[i].timers[t];
            if (!timer.periodMs || timer.queued || now < timer.dueMs)
                continue;
            timer.queued = true;
            // Counted from now, not from the missed time: a 100 ms timer due at 1000 and seen at
            // 1250 is next due at 1350, and the periods between are lost.
            timer.dueMs = now + timer.periodMs;
            s_queue.push_back({uint32_t(i), {DN_INPUT_TIMER, t, false, 0, 0}});
        }
    }
}

// How long a waiting step may sleep before a timer falls due.
uint32_t WaitMs() {
    const uint64_t now = NowMs();
    // Timers due in 40 and 250 ms give 40, an overdue one gives 0, and none at all gives the full
    // slice. A timer whose tick is already queued doesn't count.
    uint64_t wait = kWaitSliceMs;
    for (const Slot& slot : s_slots)
        if (slot.owner)
            for (const Timer& timer : slot.timers)
                if (timer.periodMs && !timer.queued)
                    wait = std::min(wait, timer.dueMs > now ? timer.dueMs - now : 0);
    return uint32_t(wait);
}

// Moves the desktop's events to the queue, waiting up to waitMs for them. Events of windows that
// have no slot are dropped here.
void Poll(uint32_t waitMs) {
    const DnDesktop& desktop = DnGetDesktop();
    if (!desktop.poll)
        return;
    std::vector<DnDesktopEvent> events;
    desktop.poll(&events, waitMs);
    for (const DnDesktopEvent& event : events) {
        uint32_t index = 0;
        if (SlotOfHandle(event.window, &index))
            s_queue.push_back({index, event.input});
    }
}

bool AnyOpen() {
    for (const Slot& slot : s_slots)
        if (slot.owner && slot.handle)
            return true;
    return false;
}

bool AnyTimer() {
    for (const Slot& slot : s_slots)
        if (slot.owner)
            for (const Timer& timer : slot.timers)
                if (timer.periodMs)
                    return true;
    return false;
}

void IdleAll() {
    // By index: an idle operation may open or destroy windows.
    for (size_t i = 0; i < s_slots.size(); ++i) {
        // Tested anew for each slot, as an earlier owner's OnIdle may have freed it.
        if (!s_slots[i].owner)
            continue;
        s_slots[i].owner->OnIdle();
        PaintIfNeeded(uint32_t(i));
    }
}

// A window with an open modal child (one created with it as parent) takes
// none of the player's input until the child closes, as a disabled window
// would not: no keys, pointer, text, nor closing it from under the child.
bool IsPlayerInput(DnInputType type) {
    // Ticks must pass even under a modal child: a dropped one would leave its timer marked as
    // queued, and it would never tick again. A density change must pass so that the picture keeps
    // the right size.
    return type != DN_INPUT_TIMER && type != DN_INPUT_DPI;
}

bool HasOpenChild(const Slot& slot) {
    // Windows without a parent store 0 there, so a closed window would seem to have them all as
    // children.
    if (!slot.handle)
        return false;
    for (const Slot& other : s_slots)
        if (other.owner && other.handle && other.parent == slot.handle)
            return true;
    return false;
}

// Brings one record into the form the owner expects and hands it over. Each call to an owner may
// destroy windows, even this one, so the slot is checked again after each before it is used.
void Deliver(const Record& record) {
    if (record.slot >= s_slots.size() || !s_slots[record.slot].owner)
        return;
    Slot& slot = s_slots[record.slot];
    DnInput input = record.input;
    if (IsPlayerInput(input.type) && HasOpenChild(slot))
        return;
    switch (input.type) {
        // A design 1280 wide shown 2560 pixels wide turns pixel 300 into 300 * 1280 / 2560 = 150.
        // The product needs 64 bits, and the divisor is kept from being 0.
        case DN_INPUT_MOUSE_DOWN:
        case DN_INPUT_MOUSE_UP:
        case DN_INPUT_MOUSE_MOVE:
            // Pointer positions reach the owner in design units.
            input.x = int32_t(int64_t(input.x) * slot.designWidth / std::max(slot.pixelWidth, 1u));
            input.y = int32_t(int64_t(input.y) * slot.designHeight / std::max(slot.pixelHeight, 1u));
            break;
        case DN_INPUT_TIMER:
            // Cleared before the owner is called, so that the next tick can queue even if the
            // handler pumps the windows itself.
            if (input.key < kTimers)
                slot.timers[input.key].queued = false;
            break;
        // The key holds dots per inch, 96 being scale 1: 144 gives 1.5 and makes a 512 × 360
        // design 768 × 540. Even when the size stays the same, the owner still gets the input
        // below.
        case DN_INPUT_DPI: {
            // Another display: the picture takes its density (within the
            // bounds of DnDisplayScale), its fonts with it.
            float scale = float(input.key) / 96.0f;
            scale = scale >= 1 ? std::min(scale, 4.0f) : 1.0f;
            const uint32_t width = uint32_t(float(slot.designWidth) * scale);
            const uint32_t height = uint32_t(float(slot.designHeight) * scale);
            if (width == slot.pixelWidth && height == slot.pixelHeight)
                break;
            slot.pixelWidth = width;
            slot.pixelHeight = height;
            if (DnGetDesktop().resize && slot.handle)
                DnGetDesktop().resize(slot.handle, width, height);
            // The owner learns the new size before it is asked to paint at it.
            slot.owner->OnPixelSize(width, height);
            if (record.slot < s_slots.size() && s_slots[record.slot].owner)
                Paint(record.slot);
            break;
        }
        default:
            break;
    }
    if (record.slot >= s_slots.size() || !s_slots[record.slot].owner)
        return;
    s_slots[record.slot].owner->OnInput(input);
    PaintIfNeeded(record.slot);
}

}  // namespace

// The derived part of the owner is already gone here; DnWindowDestroy itself calls none of the
// owner's methods.
CDnWindowOwner::~CDnWindowOwner() {
    if (windowSlot >= 0)
        DnWindowDestroy(this);
}

void DnWindowCentredPosition(uint32_t screenWidth, uint32_t screenHeight, uint32_t width, uint32_t height,
                             int32_t* x, int32_t* y) {
    auto place = [](uint32_t screen, uint32_t size) {
        // Signed, as a window may exceed the screen: 1280 on 1024 gives -128, then -256 to align
        // the far edge, and at last 0, so the near edge stays visible. 1280 on 1920 gives 320.
        int64_t at = (int64_t(screen) - int64_t(size)) / 2;
        if (at + int64_t(size) > int64_t(screen))
            at = int64_t(screen) - int64_t(size);
        return int32_t(std::max<int64_t>(at, 0));
    };
    *x = place(screenWidth, width);
    *y = place(screenHeight, height);
}

// Opens the desktop window first and takes a slot only when that worked, so a failure leaves the
// table as it was. The first OnPaint comes before this returns; the owner must be ready for it.
bool DnWindowCreate(CDnWindowOwner* owner, const char title[], uint32_t designWidth, uint32_t designHeight,
                    uint32_t parent) {
    // An owner has one window at a time; it must destroy the old one before creating another.
    if (!owner || owner->windowSlot >= 0)
        return false;
    const DnDesktop& desktop = DnGetDesktop();
    const uint32_t pixelWidth = DnScaled(designWidth), pixelHeight = DnScaled(designHeight);
    int32_t x = 0, y = 0;
    uint32_t screenWidth = 0, screenHeight = 0;
    if (DnWindowGetScreenSize(&screenWidth, &screenHeight))
        DnWindowCentredPosition(screenWidth, screenHeight, pixelWidth, pixelHeight, &x, &y);
    const uint32_t handle = desktop.open ? desktop.open(title ? title : "", x, y, pixelWidth, pixelHeight) : 0;
    if (!handle)
        return false;
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = uint32_t(s_slots.size());
        s_slots.emplace_back();
    }
    Slot& slot = s_slots[index];
    slot = Slot();
    slot.owner = owner;
    slot.handle = handle;
    // A parent that isn't an open window of this table counts as none, and the new window is modal
    // to nothing.
    slot.parent = SlotOfHandle(parent) ? parent : 0;
    slot.designWidth = designWidth;
    slot.designHeight = designHeight;
    slot.pixelWidth = pixelWidth;
    slot.pixelHeight = pixelHeight;
    owner->windowSlot = int32_t(index);
    ++s_live;
    s_current = handle;
    // Last, because the text functions called from OnPaint find the slot through windowSlot. The
    // slot reference must not be used after this.
    Paint(index);
    return true;
}

// Takes the desktop window away and leaves the owner its slot until DnWindowDestroy. Closing twice
// does nothing.
void DnWindowClose(CDnWindowOwner* owner) {
    Slot* slot = SlotOf(owner);
    if (!slot || !slot->handle)
        return;
    if (DnGetDesktop().close)
        DnGetDesktop().close(slot->handle);
    // A modal window hands the current place back to its parent.
    if (s_current == slot->handle)
        s_current = SlotOfHandle(slot->parent) ? slot->parent : 0;
    // Only now, since the steps above still need the handle.
    slot->handle = 0;
    Forget(uint32_t(owner->windowSlot), nullptr, 0);
}

void DnWindowDestroy(CDnWindowOwner* owner) {
    Slot* slot = SlotOf(owner);
    if (!slot)
        return;
    DnWindowClose(owner);
    // Read before windowSlot is reset, for the free list below.
    const uint32_t index = uint32_t(owner->windowSlot);
    *slot = Slot();
    owner->windowSlot = -1;
    --s_live;
    if (!s_live) {
        // With no window left the table gives its memory back. The free list must go with it, or
        // its indices would point past the empty table.
        s_slots.clear();
        s_slots.shrink_to_fit();
        s_free.clear();
        s_free.shrink_to_fit();
    } else {
        s_free.push_back(index);
    }
}

// Delivers at most one record. The result is 0 once no window is left, else 1, even when nothing
// was delivered; a closed window that isn't destroyed yet still counts as left.
int DnWindowStep(bool wait) {
    if (!s_live)
        return 0;
    // New events are fetched only when the old ones are used up, so everything is delivered in the
    // order it was queued.
    if (s_queue.empty()) {
        Poll(0);
        QueueDueTimers();
    }
    if (s_queue.empty()) {
        // Owners idle only when nothing waits. They may queue, close or destroy here, which is why
        // everything is tested again below.
        IdleAll();
        if (!wait)
            return 1;
        while (s_queue.empty() && s_live && (AnyOpen() || AnyTimer())) {
            Poll(AnyOpen() ? WaitMs() : 0);
            QueueDueTimers();
        }
        if (s_queue.empty())
            return s_live ? 1 : 0;
    }
    // Copied and removed before the delivery, because the handler may change the queue by closing
    // a window or pumping.
    const Record record = s_queue.front();
    s_queue.pop_front();
    Deliver(record);
    return 1;
}

// Delivers a whole batch and then lets every owner idle once, where DnWindowStep takes a single
// record. It sleeps only if nothing is queued and a window is open.
void DnWindowPump(uint32_t waitMs) {
    if (!s_live)
        return;
    Poll(s_queue.empty() && AnyOpen() ? waitMs : 0);
    QueueDueTimers();
    // What is queued now; a record a delivery queues waits for the next pass.
    for (size_t records = s_queue.size(); records && s_live && !s_queue.empty(); --records) {
        // A handler that closes a window drops that window's records, so the queue can run out
        // before the count does.
        const Record record = s_queue.front();
        s_queue.pop_front();
        Deliver(record);
    }
    IdleAll();
}

// Paints at once, without asking NeedsPaint. Called from OnPaint it would start another OnPaint
// inside the first.
void DnWindowRepaint(CDnWindowOwner* owner) {
    if (SlotOf(owner))
        Paint(uint32_t(owner->windowSlot));
}

void DnWindowSetTimer(CDnWindowOwner* owner, uint32_t periodMs, uint32_t timer) {
    Slot* slot = SlotOf(owner);
    ASSERTMSG(timer < kTimers, "timer number");
    if (!slot || timer >= kTimers)
        return;
    // A period of 0 would mean a stopped timer, so it becomes 1 ms, with the first tick due at
    // once. Setting a running timer again restarts its period but leaves a queued tick in place.
    slot->timers[timer].periodMs = std::max(periodMs, 1u);
    slot->timers[timer].dueMs = NowMs() + periodMs;
}

void DnWindowKillTimer(CDnWindowOwner* owner, uint32_t timer) {
    Slot* slot = SlotOf(owner);
    if (!slot || timer >= kTimers)
        return;
    // Both steps are needed: the reset stops new ticks, and forgetting the queued one keeps it
    // from arriving after the kill.
    slot->timers[timer] = Timer();
    Forget(
        uint32_t(owner->windowSlot),
        [](const Record& r, uint32_t number) { return r.input.type == DN_INPUT_TIMER && r.input.key == number; },
        timer);
}

uint32_t DnWindowGetCurrent() {
    return s_current;
}

uint32_t DnWindowHandle(const CDnWindowOwner* owner) {
    const Slot* slot = SlotOf(owner);
    return slot ? slot->handle : 0;
}

uint32_t DnWindowCount() {
    return s_live;
}

// Centres by the present pixel size, which a density change may have altered since the window was
// created.
bool DnWindowCenter(uint32_t handle) {
    Slot* slot = SlotOfHandle(handle);
    uint32_t width = 0, height = 0;
    if (!slot || !DnWindowGetScreenSize(&width, &height) || !DnGetDesktop().move)
        return false;
    int32_t x = 0, y = 0;
    DnWindowCentredPosition(width, height, slot->pixelWidth, slot->pixelHeight, &x, &y);
    return DnGetDesktop().move(handle, x, y);
}

bool DnWindowGetScreenSize(uint32_t* width, uint32_t* height) {
    const DnDesktop& desktop = DnGetDesktop();
    float scale = 1;
    return desktop.screen && desktop.screen(width, height, &scale);
}

float DnWindowGetDpiScale() {
    return DnDisplayScale();
}

bool DnWindowMinimize(uint32_t handle) {
    const DnDesktop& desktop = DnGetDesktop();
    if (!SlotOfHandle(handle) || !desktop.minimize)
        return false;
    // Already minimized counts as success, without asking the desktop again.
    if (desktop.isMinimized && desktop.isMinimized(handle))
        return true;
    return desktop.minimize(handle);
}

bool DnWindowRestore(uint32_t handle) {
    const DnDesktop& desktop = DnGetDesktop();
    return SlotOfHandle(handle) && desktop.restore && desktop.restore(handle);
}

namespace {

// Pixels per design unit. The smaller of the two ratios, so that scaled text outgrows neither
// direction; the divisors are kept from being 0.
float ScaleOf(const Slot& slot) {
    return std::min(float(slot.pixelWidth) / float(std::max(slot.designWidth, 1u)),
                    float(slot.pixelHeight) / float(std::max(slot.designHeight, 1u)));
}

// A height of 20 at scale 1.5 asks for a cell of 30 pixels. The underline isn't part of the font;
// DnWindowDrawText draws it.
const CDnFont* FontOf(const Slot& slot, uint32_t font) {
    if (font >= slot.fonts.size())
        return nullptr;
    const uint32_t cell = uint32_t(std::lround(float(slot.fonts[font].height) * ScaleOf(slot)));
    return &CDnFont::Get(cell, slot.fonts[font].bold);
}

// In pixels, from the same advances that drawing uses, so a measured line and a drawn one agree.
uint32_t WidthOf(const CDnFont& font, std::u16string_view text) {
    uint32_t width = 0;
    for (char16_t ch : text)
        width += font.Advance(ch);
    return width;
}

}  // namespace

uint32_t DnWindowAddFont(CDnWindowOwner* owner, int32_t height, bool bold, bool underline) {
    Slot* slot = SlotOf(owner);
    if (!slot)
        return 0;
    // The sign of the height is ignored. Widening first keeps the absolute value of the lowest
    // int32_t defined.
    slot->fonts.push_back({uint32_t(std::abs(int64_t(height))), bold, underline});
    return uint32_t(slot->fonts.size() - 1);
}

uint32_t DnWindowFontHeight(const CDnWindowOwner* owner, uint32_t font) {
    const Slot* slot = SlotOf(owner);
    return slot && font < slot->fonts.size() ? slot->fonts[font].height : 0;
}

// Measured in the pixels of the current scale and turned back: 45 pixels at 1.5 are 30 units.
// Outside OnPaint the result is 0.
uint32_t DnWindowTextWidth(const CDnWindowOwner* owner, uint32_t font, std::u16string_view text) {
    const Slot* slot = SlotOf(owner);
    const CDnFont* f = slot && slot->painting ? FontOf(*slot, font) : nullptr;
    if (!f)
        return 0;
    return uint32_t(std::lround(float(WidthOf(*f, text)) / ScaleOf(*slot)));
}

// Draws one line and returns how many characters it used up, so a caller draws a longer text by
// calling again with the rest and a lower rect. Text that isn't empty uses at least one character,
// so such a loop ends; 0 means that nothing was drawn.
size_t DnWindowDrawText(CDnWindowOwner* owner, uint32_t font, uint32_t rgb, const DnRect& rect, uint32_t flags,
                        std::u16string_view text) {
    Slot* slot = SlotOf(owner);
    const CDnFont* f = slot && slot->painting ? FontOf(*slot, font) : nullptr;
    if (!f || text.empty())
        return 0;
    const float scale = ScaleOf(*slot);
    auto px = [&](int32_t v) { return int32_t(std::lround(float(v) * scale)); };
    const DnRect r = {px(rect.left), px(rect.top), px(rect.right), px(rect.bottom)};
    size_t end = std::min(text.find(u'\n'), text.size());
    const uint32_t width = r.right > r.left ? uint32_t(r.right - r.left) : 0;
    // With room for nine characters, "Change folder" is first cut to "Change fo", then back to the
    // blank at 6. "Change" is drawn and 7 is returned, the blank being skipped. A word without a
    // blank before it is split where the room ends.
    if ((flags & DN_TEXT_WRAP) && WidthOf(*f, text.substr(0, end)) > width) {
        // After the last character that fits, but at least one.
        size_t fits = 0;
        uint32_t used = 0;
        while (fits < end && used + f->Advance(text[fits]) <= width)
            used += f->Advance(text[fits++]);
        size_t cut = std::max<size_t>(fits, 1);
        // Back to the last blank, but not to the first character (a word
        // that ends where the room does keeps its place).
        if (cut >= end || text[cut] != u' ')
            for (size_t i = cut; i-- > 1;)
                if (text[i] == u' ') {
                    cut = i;
                    break;
                }
        end = cut;
    }
    const std::u16string_view line = text.substr(0, end);
    const int32_t lineWidth = int32_t(WidthOf(*f, line));
    const int32_t cell = int32_t(f->CellHeight());
    int32_t x = r.left, y = r.top;
    if (flags & DN_TEXT_RIGHT)
        x = r.right - lineWidth;
    else if (flags & DN_TEXT_CENTRE)
        x = r.left + (r.right - r.left - lineWidth) / 2;
    // A cell that fills the rect or exceeds it isn't centred but starts at the top, so the upper
    // part of the text stays in the rect.
    if (flags & DN_TEXT_BOTTOM)
        y = r.bottom - cell;
    else if ((flags & DN_TEXT_MIDDLE) && cell < r.bottom - r.top)
        y = r.top + (r.bottom - r.top - cell) / 2;
    DnSurface surface = {slot->bits.data(),
                         slot->pixelWidth,
                         slot->pixelHeight,
                         {0, 0, int32_t(slot->pixelWidth), int32_t(slot->pixelHeight)},
                         scale};
    // A single line is cut off at its rect. Wrapped text is bounded by the picture alone, so a
    // character wider than the rect still shows whole.
    if (!(flags & DN_TEXT_WRAP))
        surface.clip = r;
    // Opaque, whatever the top byte of rgb holds.
    const uint32_t argb = 0xFF000000 | (rgb & 0xFFFFFF);
    int32_t pen = x;
    for (char16_t ch : line) {
        f->Draw(surface, pen, y, ch, argb);
        pen += int32_t(f->Advance(ch));
    }
    if (slot->fonts[font].underline) {
        // The pen now stands at the line's end. The underline leaves one stroke free beneath it: a
        // cell of 30 with a stroke of 2 fills rows 26 and 27.
        const int32_t stroke = int32_t(f->Stroke());
        for (int32_t ux = x; ux < pen; ++ux)
            for (int32_t t = 0; t < stroke; ++t)
                DnBlendPixel(surface, ux, y + cell - 2 * stroke + t, argb);
    }
    // The rest starts after the blanks and one line feed.
    size_t used = end;
    // Only one line feed goes, so a second one gives an empty line: "Unable To Install\n\nThe"
    // returns 18, and the next call draws nothing and returns 1.
    while (used < text.size() && text[used] == u' ')
        ++used;
    if (used < text.size() && text[used] == u'\n')
        ++used;
    return used;
}
