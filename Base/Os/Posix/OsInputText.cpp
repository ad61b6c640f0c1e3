// Text entry: the input-method commands and the focused entry's text, caret
// and selection go to the desktop's driver; the input platforms of outside
// clients answer text-input and on-screen keyboard requests.
#include "Base/Os/OsInput.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <vector>

namespace {

// Forwards text-entry calls to the installed driver and keeps a separate list of input platforms,
// sorted by descending priority. Polling visits the whole list, while a keyboard or text-input
// request goes to the first platform that reports itself active. The list holds bare pointers, so
// a platform must be removed before it is destroyed.
struct PlatformEntry {
    OsInputPlatform* platform;
    uint32_t priority;
};

// Allocated once and not deleted, so the list can still be used while other static objects are
// being destroyed at exit.
std::vector<PlatformEntry>& Platforms() {
    static std::vector<PlatformEntry>* platforms = new std::vector<PlatformEntry>;
    return *platforms;
}

// A platform without an isActive member is passed over as inactive.
OsInputPlatform* FirstActive() {
    for (const PlatformEntry& entry : Platforms()) {
        if (entry.platform->isActive && entry.platform->isActive(entry.platform))
            return entry.platform;
    }
    return nullptr;
}

}  // namespace

void OsInputImeCommand(uint32_t command, uint32_t a, uint32_t b) {
    // The range is tested again below, so an unknown command does not reach the driver even if
    // execution continues past the assert.
    ASSERTMSG(command < OS_IME_COMMANDS, "No valid case for switch variable 'command'");
    const OsInputDriver* driver = OsInputGetDriver();
    if (command < OS_IME_COMMANDS && driver && driver->imeCommand)
        driver->imeCommand(command, a, b);
}

void OsInputSetText(const char16_t* text, uint32_t count) {
    const OsInputDriver* driver = OsInputGetDriver();
    if (driver && driver->setText)
        driver->setText(text, count);
}

void OsInputSetCaretRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const OsInputDriver* driver = OsInputGetDriver();
    if (driver && driver->setCaretRect)
        driver->setCaretRect(MathRectI{left, top, right, bottom});
}

void OsInputSetSelection(uint32_t cursor, uint32_t start, uint32_t end) {
    const OsInputDriver* driver = OsInputGetDriver();
    if (driver && driver->setSelection)
        driver->setSelection(cursor, start, end);
}

void OsInputAddPlatform(OsInputPlatform* platform, uint32_t priority) {
    ASSERTMSG(platform, "platform");
    std::vector<PlatformEntry>& platforms = Platforms();
    // Inserts before the first entry of lower priority: adding 1, 9 and 5 gives 9, 5, 1. Equal
    // priorities keep the order in which they were added.
    const auto at = std::find_if(platforms.begin(), platforms.end(), [priority](const PlatformEntry& entry) {
        return entry.priority < priority;
    });
    platforms.insert(at, PlatformEntry{platform, priority});
}

// Drops every entry for the platform, so one call undoes repeated adds; an unknown platform
// changes nothing.
void OsInputRemovePlatform(OsInputPlatform* platform) {
    std::vector<PlatformEntry>& platforms = Platforms();
    platforms.erase(
        std::remove_if(platforms.begin(), platforms.end(),
                       [platform](const PlatformEntry& entry) { return entry.platform == platform; }),
        platforms.end());
}

void OsInputPollPlatforms(OsInputPlatformSink sink, void* context) {
    // A platform may remove itself while it is polled: walk a copy.
    const std::vector<PlatformEntry> platforms = Platforms();
    // Activity is not checked here, so inactive platforms are polled too. Because of the copy, a
    // platform added during the pass waits for the next one, and one removed by an earlier
    // platform is still called.
    for (const PlatformEntry& entry : platforms) {
        if (entry.platform->poll)
            entry.platform->poll(entry.platform, sink, context);
    }
}

void OsInputOskShow() {
    OsInputPlatform* platform = FirstActive();
    if (!platform) {
        LOG_ONCE(LOG_DEBUG, "not supported: OsInputOskShow");
        return;
    }
    // The choice is already made: if the active platform has no showKeyboard, nothing happens and
    // lower ones are not tried.
    if (platform->showKeyboard)
        platform->showKeyboard(platform);
}

uint32_t OsInputShowTextInput(const OsInputTextRequest& request) {
    OsInputPlatform* platform = FirstActive();
    // Returns 0 when no platform is active or the active one lacks the call.
    return platform && platform->showTextInput ? platform->showTextInput(platform, request) : 0;
}
