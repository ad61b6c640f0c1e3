// Dependency table parsing, lookup and dependency order.
#include "Net/FileCli/FcDep.h"

#include "Base/Rtl/ByteOrder.h"

#include <unordered_set>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcWire.h"

// Walks the entries of a table and calls onEntry(fileId, baseId, deps,
// depCount) for each, deps pointing at depCount little-endian words.
template <class F>
static unsigned FcDepWalk(const void* data, uint32_t bytes, F onEntry) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The table is an array of words: a ragged end means a cut-off file.
    if (bytes < 4 || bytes % 4 || !p)
        return FC_DEP_TRUNCATED;
    if (ByteGetLe32(p))
        return FC_DEP_BAD_HEADER;
    uint32_t words = bytes / 4;
    uint32_t at = 1;
    while (at < words) {
        if (words - at < 2)
            return FC_DEP_TRUNCATED;
        uint32_t fileId = ByteGetLe32(p + 4 * at);
        uint32_t baseId = ByteGetLe32(p + 4 * at + 4);
        if (!fileId)
            return FC_DEP_ZERO_FILE_ID;
        if (!baseId)
            return FC_DEP_ZERO_BASE_ID;
        uint32_t first = at + 2;
        uint32_t end = first;
        while (end < words && ByteGetLe32(p + 4 * end))
            ++end;
        if (end == words)
            return FC_DEP_UNTERMINATED;
        unsigned error = onEntry(fileId, baseId, p + 4 * first, end - first);
        if (error)
            return error;
        at = end + 1;
    }
    return FC_DEP_OK;
}

unsigned FcDepTable::Parse(const void* data, uint32_t bytes) {
    Clear();
    unsigned error =
        FcDepWalk(data, bytes,
                  [&](uint32_t fileId, uint32_t baseId, const uint8_t* deps, uint32_t depCount) -> unsigned {
                      if (!m_index.emplace(baseId, m_entries.Count()).second) {
                          LogWrite(LOG_ERROR, "Depend table: base id %#x listed twice", baseId);
                          return FC_DEP_DUPLICATE_BASE;
                      }
                      m_entries.Add(Entry{fileId, baseId, m_deps.Count(), depCount});
                      for (uint32_t i = 0; i < depCount; ++i)
                          m_deps.Add(ByteGetLe32(deps + 4 * i));
                      return FC_DEP_OK;
                  });

    if (!error) {
        // Sorting every entry visits every dependency edge once, which finds
        // both a dependency the table lacks and a cycle.
        TArray<uint32_t> all;
        all.SetCount(m_entries.Count());
        for (unsigned i = 0; i < m_entries.Count(); ++i)
            all[i] = m_entries[i].baseId;
        TArray<FcDepElement> order;
        error = SortBaseIds(all.Ptr(), all.Count(), false, &order);
    }
    if (error) {
        LogWrite(LOG_ERROR, "Depend table of %u bytes is corrupt (%u)", bytes, error);
        Clear();
        return error;
    }
    m_deps.SetCapacityExact(m_deps.Count(), m_deps.Count());
    return FC_DEP_OK;
}

void FcDepTable::Clear() {
    m_entries.Clear();
    m_deps.Clear();
    m_index.clear();
}

uint32_t FcDepTable::FindFileId(uint32_t baseId) const {
    auto it = m_index.find(baseId);
    return it == m_index.end() ? 0 : m_entries[it->second].fileId;
}

void FcDepTable::ListAll(TArray<FcDepElement>* list) const {
    ASSERT(list);
    for (const Entry& entry : m_entries)
        list->Add(FcDepElement{entry.fileId, entry.baseId});
}

unsigned FcDepTable::Sort(TArray<FcDepElement>* elements, bool noDependencies) const {
    ASSERT(elements);
    TArray<uint32_t> baseIds;
    baseIds.SetCount(elements->Count());
    for (unsigned i = 0; i < elements->Count(); ++i)
        baseIds[i] = (*elements)[i].baseId;
    elements->SetCount(0);
    unsigned error = SortBaseIds(baseIds.Ptr(), baseIds.Count(), noDependencies, elements);
    if (error)
        elements->SetCount(0);
    return error;
}

// Depth-first with an explicit stack. An entry is pushed unexpanded when it
// is first met and again "expanded" (below its dependencies) when it is
// opened; it is emitted when its expanded copy comes back to the top, that
// is after everything it needs. Meeting an opened but not yet emitted entry
// again means the path leads back to it: a cycle.
unsigned FcDepTable::SortBaseIds(const uint32_t* baseIds, unsigned count, bool noDependencies,
                                 TArray<FcDepElement>* out) const {
    enum : uint8_t { UNSEEN, OPENED, EMITTED };
    struct Item {
        unsigned entry;
        bool expanded;
    };
    TArray<uint8_t> state;
    state.SetCount(m_entries.Count());
    for (uint8_t& s : state)
        s = UNSEEN;
    TArray<Item> stack(64);

    // The first requested file ends on top and is handled first.
    for (unsigned i = count; i-- > 0;) {
        auto it = m_index.find(baseIds[i]);
        if (it != m_index.end())
            stack.Add(Item{it->second, noDependencies});
    }

    while (stack.Count()) {
        Item item = stack.Last();
        stack.ShrinkCount(stack.Count() - 1);
        const Entry& entry = m_entries[item.entry];
        if (state[item.entry] == EMITTED)
            continue;
        if (!item.expanded && entry.depCount) {
            if (state[item.entry] == OPENED) {
                LogWrite(LOG_ERROR, "Depend table: base id %#x depends on itself", entry.baseId);
                return FC_DEP_CYCLE;
            }
            state[item.entry] = OPENED;
            stack.Add(Item{item.entry, true});
            // Pushed in listed order, so the last one listed is handled first.
            for (uint32_t d = 0; d < entry.depCount; ++d) {
                uint32_t depBase = m_deps[entry.depFirst + d];
                auto it = m_index.find(depBase);
                if (it == m_index.end()) {
                    LogWrite(LOG_ERROR, "FcDep (%#x, %#x:%#x)", depBase, entry.fileId, entry.baseId);
                    return FC_DEP_MISSING_DEPENDENCY;
                }
                stack.Add(Item{it->second, false});
            }
            continue;
        }
        state[item.entry] = EMITTED;
        out->Add(FcDepElement{entry.fileId, entry.baseId});
    }
    return FC_DEP_OK;
}

unsigned FcDepParseToList(const void* data, uint32_t bytes, TArray<FcDepElement>* list) {
    ASSERT(list);
    unsigned error = FcDepWalk(data, bytes, [&](uint32_t fileId, uint32_t baseId, const uint8_t*, uint32_t) {
        list->Add(FcDepElement{fileId, baseId});
        return unsigned(FC_DEP_OK);
    });
    if (error)
        LogWrite(LOG_ERROR, "Depend table of %u bytes is corrupt (%u)", bytes, error);
    return error;
}

void FcDepListDropped(const TArray<FcDepElement>& oldList, const TArray<FcDepElement>& newList,
                      TArray<FcDepElement>* dropped) {
    ASSERT(dropped);
    std::unordered_set<uint32_t> kept;
    for (const FcDepElement& element : newList)
        kept.insert(element.baseId);
    for (const FcDepElement& element : oldList)
        if (!kept.count(element.baseId))
            dropped->Add(element);
}

std::vector<uint8_t> FcDepTableWrite(const std::vector<FcDepRow>& rows) {
    std::vector<uint8_t> out(4, 0);
    auto put = [&](uint32_t value) {
        uint8_t bytes[4];
        BytePutLe32(bytes, value);
        out.insert(out.end(), bytes, bytes + 4);
    };
    for (const FcDepRow& row : rows) {
        put(row.fileId);
        put(row.baseId);
        for (uint32_t dep : row.deps)
            put(dep);
        put(0);
    }
    return out;
}
