// The process-wide table of interned sound names (see MapSound.h).
#include "Engine/Map/Sound/MapSound.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Keeps one shared copy of each name in a table keyed by a case-insensitive hash, with a reference
// count, all under one lock. Interning finds or adds the copy and returns its text pointer;
// releasing looks for that same pointer and erases the record when the last reference goes.
struct Name {
    std::u16string text;
    unsigned refs = 0;
};

std::mutex s_lock;
std::unordered_multimap<uint32_t, std::unique_ptr<Name>>& Table() {
    static std::unordered_multimap<uint32_t, std::unique_ptr<Name>> table;
    return table;
}

}  // namespace

const char16_t* MapSoundIntern(const char16_t name[]) {
    ASSERT(name);
    const uint32_t hash = StrHashI(name);
    std::lock_guard<std::mutex> hold(s_lock);
    auto range = Table().equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
        if (!StrCmpI(it->second->text.c_str(), name)) {
            ++it->second->refs;
            return it->second->text.c_str();
        }
    auto entry = std::make_unique<Name>();
    entry->text = name;
    entry->refs = 1;
    // The record sits on the heap and only its owner is moved, so this pointer stays valid through
    // rehashing until the last release.
    const char16_t* text = entry->text.c_str();
    Table().emplace(hash, std::move(entry));
    return text;
}

void MapSoundRelease(const char16_t* name) {
    if (!name)
        return;
    const uint32_t hash = StrHashI(name);
    std::lock_guard<std::mutex> hold(s_lock);
    auto range = Table().equal_range(hash);
    // Matches by address, not by text, so an equal string from elsewhere is not accepted.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->text.c_str() == name) {
            if (--it->second->refs == 0)
                Table().erase(it);
            return;
        }
    ASSERTMSG(false, "interned name");
}

unsigned MapSoundInternedCount() {
    std::lock_guard<std::mutex> hold(s_lock);
    return unsigned(Table().size());
}
