// The shared names of the environment records. Each thread that holds a map
// may intern and release names, so the table is guarded by one lock.
#include "Engine/Map/Environment/EnvNames.h"

#include "Base/Rtl/Assert.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct SharedName {
    std::u16string text;
    uint32_t refs = 0;
};

// ASCII case folding, as every name comparison of the program does.
std::u16string Key(const char16_t name[]) {
    std::u16string key(name);
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
    return key;
}

std::mutex s_lock;
std::unordered_map<std::u16string, std::unique_ptr<SharedName>>& Table() {
    static auto* table = new std::unordered_map<std::u16string, std::unique_ptr<SharedName>>;
    return *table;
}

}  // namespace

const char16_t* EnvNameIntern(const char16_t name[]) {
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> hold(s_lock);
    std::unique_ptr<SharedName>& slot = Table()[Key(name)];
    if (!slot) {
        slot = std::make_unique<SharedName>();
        slot->text = name;
    }
    ++slot->refs;
    return slot->text.c_str();
}

void EnvNameRelease(const char16_t name[]) {
    if (!name)
        return;
    std::lock_guard<std::mutex> hold(s_lock);
    auto it = Table().find(Key(name));
    ASSERTMSG(it != Table().end(), "obj");
    ASSERTMSG(it->second->refs > 0, "prevCount");
    if (--it->second->refs == 0)
        Table().erase(it);
}

uint32_t EnvNameRefCount(const char16_t name[]) {
    std::lock_guard<std::mutex> hold(s_lock);
    auto it = Table().find(Key(name));
    return it == Table().end() ? 0 : it->second->refs;
}

void EnvRecordIntern(EnvRecord* record) {
    const char16_t** slots[ENV_RECORD_NAMES];
    EnvRecordNameSlots(record, slots);
    for (const char16_t** slot : slots)
        *slot = EnvNameIntern(*slot);
}

void EnvRecordRelease(EnvRecord* record) {
    const char16_t** slots[ENV_RECORD_NAMES];
    EnvRecordNameSlots(record, slots);
    for (const char16_t** slot : slots)
        EnvNameRelease(*slot);
}
