// The dependency table: a data file published by the file servers that gives,
// for every logical file (named by its base id), the file id of its current
// version and the base ids of the files it needs. The file client uses it to
// turn requested base ids into file ids in an order where every file comes
// after the files it depends on.
//
// File format, little-endian 32-bit words: a header word 0, then entries to
// the end of the data, each {file id, base id, dependency base ids..., 0}.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/TArray.h"

constexpr uint32_t FC_DEP_TABLE_BASE_ID = 4097;

enum FcDepError : unsigned {
    FC_DEP_OK = 0,
    FC_DEP_TRUNCATED = 1,   // under 4 bytes, or an entry's first two words do not fit
    FC_DEP_BAD_HEADER = 2,  // the header word is not 0
    FC_DEP_ZERO_FILE_ID = 3,
    FC_DEP_ZERO_BASE_ID = 4,
    FC_DEP_UNTERMINATED = 5,        // a dependency list runs to the end without its 0 word
    FC_DEP_DUPLICATE_BASE = 6,      // two entries name the same base id
    FC_DEP_MISSING_DEPENDENCY = 7,  // a dependency names a base id the table lacks
    FC_DEP_CYCLE = 8,               // a file depends on itself, directly or not
};

struct FcDepElement {
    uint32_t fileId;
    uint32_t baseId;
};

class FcDepTable {
public:
    // Replaces the table with the parsed data. Every error leaves the table
    // empty and is logged: a table that is only partly usable is not used.
    unsigned Parse(const void* data, uint32_t bytes);
    void Clear();

    unsigned Count() const { return m_entries.Count(); }
    // The current file id of a base id, or 0 when the table lacks it.
    uint32_t FindFileId(uint32_t baseId) const;
    // Appends {file id, base id} of every entry in table order.
    void ListAll(TArray<FcDepElement>* list) const;

    // Replaces the base ids of `elements` (their file ids are not read) by
    // {current file id, base id} of those files and, unless noDependencies,
    // of everything they depend on, each after the files it needs and each
    // base id once; base ids the table lacks are dropped. On a missing
    // dependency or a cycle (which a parsed table cannot hold) the elements
    // are left empty and the error returned.
    unsigned Sort(TArray<FcDepElement>* elements, bool noDependencies) const;

private:
    struct Entry {
        uint32_t fileId;
        uint32_t baseId;
        uint32_t depFirst;  // index into m_deps
        uint32_t depCount;
    };
    unsigned SortBaseIds(const uint32_t* baseIds, unsigned count, bool noDependencies,
                         TArray<FcDepElement>* out) const;

    TArray<Entry> m_entries;
    TArray<uint32_t> m_deps;
    std::unordered_map<uint32_t, unsigned> m_index;  // base id -> entry index
};

// Parses a table without keeping it: appends {file id, base id} per entry.
// Returns an error code of the format checks (1 to 5); the list then holds
// the entries before the bad one.
unsigned FcDepParseToList(const void* data, uint32_t bytes, TArray<FcDepElement>* list);

// The entries of an older table whose base ids the newer one no longer
// lists: their stored files are obsolete.
void FcDepListDropped(const TArray<FcDepElement>& oldList, const TArray<FcDepElement>& newList,
                      TArray<FcDepElement>* dropped);

// One entry of a dependency table as a writer gives it: the file id of the
// current version, its base id and the base ids it depends on.
struct FcDepRow {
    uint32_t fileId;
    uint32_t baseId;
    std::vector<uint32_t> deps;
};
// The table's bytes in the form FcDepParseToList reads: a header word 0, then
// per entry its file id, base id, dependencies and a closing 0. Used by the
// content kit and by tests that play a file server.
std::vector<uint8_t> FcDepTableWrite(const std::vector<FcDepRow>& rows);
