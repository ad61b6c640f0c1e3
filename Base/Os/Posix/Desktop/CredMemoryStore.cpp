// A credential store in process memory. Secrets are held in exactly sized
// blocks so that no stale copy is left behind by growth, and wiped when
// replaced, deleted or destroyed.
#include "Base/Os/Cred.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Str.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps at most one entry per target in a plain list that is searched from the front. Only the
// blob is treated as secret; target and user name are not wiped.
class CredMemoryStore : public IOsCredStore {
public:
    ~CredMemoryStore() override {
        for (Entry& entry : m_entries)
            Wipe(entry);
    }

    bool Write(const char16_t target[], const char16_t userName[], const uint8_t blob[],
               size_t bytes) override {
        Entry* entry = Find(target);
        if (!entry) {
            m_entries.emplace_back();
            entry = &m_entries.back();
            entry->target = target;
        }
        // The old secret must be wiped before the array is sized again, or its bytes could remain
        // in released memory. For a new entry there is nothing to wipe.
        Wipe(*entry);
        entry->userName = userName;
        entry->blob.SetCapacityExact(unsigned(bytes), unsigned(bytes));
        if (bytes)
            memcpy(entry->blob.Ptr(), blob, bytes);
        return true;
    }

    // Replaces what the caller's arrays held. The user name comes back without a terminator, and
    // the blob is a second copy of the secret that the caller has to wipe. On a miss both arrays
    // stay untouched.
    bool Read(const char16_t target[], TArray<char16_t>* userName, TArray<uint8_t>* blob) override {
        const Entry* entry = Find(target);
        if (!entry)
            return false;
        userName->SetCount(0);
        userName->Add(entry->userName.data(), unsigned(entry->userName.size()));
        blob->SetCapacityExact(entry->blob.Count(), entry->blob.Count());
        if (entry->blob.Count())
            memcpy(blob->Ptr(), entry->blob.Ptr(), entry->blob.Count());
        return true;
    }

    bool Delete(const char16_t target[]) override {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!StrCmp(m_entries[i].target.c_str(), target)) {
                // Wiped while the entry still exists, since erase destroys it.
                Wipe(m_entries[i]);
                m_entries.erase(m_entries.begin() + ptrdiff_t(i));
                return true;
            }
        }
        return false;
    }

private:
    struct Entry {
        std::u16string target;
        std::u16string userName;
        TArray<uint8_t> blob;
    };

    // The pointer refers into the vector, so it holds only until an entry is added or erased.
    Entry* Find(const char16_t target[]) {
        for (Entry& entry : m_entries) {
            if (!StrCmp(entry.target.c_str(), target))
                return &entry;
        }
        return nullptr;
    }

    static void Wipe(Entry& entry) {
        if (entry.blob.Count())
            OsWipeMemory(entry.blob.Ptr(), entry.blob.Count());
        entry.blob.Clear();
    }

    std::vector<Entry> m_entries;
};

}  // namespace

// The caller owns the store and must delete it, after making sure that it is no longer the one set
// through OsCredSetStore.
IOsCredStore* OsCredCreateMemoryStore() {
    return new CredMemoryStore;
}
