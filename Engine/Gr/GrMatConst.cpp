// Shader constant registry. The back-ends register and look up names from
// the render thread while the game thread does the same, so one lock guards
// the table; names are never removed, so a returned name stays valid.
#include "Engine/Gr/GrMatConst.h"

#include "Base/Rtl/Log.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct ConstEntry {
    std::string name;
    uint32_t registers;
};

struct ConstRegistry {
    std::mutex lock;
    std::unordered_map<std::string, uint32_t> ids;
    std::deque<ConstEntry> entries;  // by id; a deque keeps names in place as it grows
};

// Never destroyed: back-end threads may still ask at exit.
ConstRegistry& Registry() {
    static ConstRegistry* registry = new ConstRegistry;
    return *registry;
}

}  // namespace

uint32_t GrMatConstRegister(const char name[], uint32_t registers) {
    ConstRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.ids.find(name);
    if (found != r.ids.end()) {
        ConstEntry& entry = r.entries[found->second];
        if (entry.registers != registers) {
            LogWrite(LOG_ERROR, "Constant %s already specified as %u registers not %u.", name, entry.registers,
                     registers);
            if (registers < entry.registers)
                entry.registers = registers;
        }
        return found->second;
    }
    const uint32_t id = uint32_t(r.entries.size());
    r.entries.push_back({name, registers});
    r.ids.emplace(name, id);
    return id;
}

uint32_t GrMatConstGetId(const char name[]) {
    return GrMatConstRegister(name, 1);
}

const char* GrMatConstGetName(uint32_t id) {
    ConstRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return id < r.entries.size() ? r.entries[id].name.c_str() : "";
}

uint32_t GrMatConstGetRegisters(uint32_t id) {
    ConstRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return id < r.entries.size() ? r.entries[id].registers : 0;
}
