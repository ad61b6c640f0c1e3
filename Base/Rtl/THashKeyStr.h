// Keys for hash tables of named things: names match without regard to ASCII
// case (StrHashI and StrCmpI). A node type derives from the owning key to keep
// its own copy of the name; lookups pass the plain key over a borrowed name.
#pragma once

#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"

#include <cstdint>

template <class Char>
class THashKeyStrI {
public:
    THashKeyStrI() = default;
    explicit THashKeyStrI(const Char name[]) : m_name(name) {}

    const Char* GetName() const { return m_name; }
    uint32_t GetHash() const { return StrHashI(m_name ? m_name : Empty()); }
    bool operator==(const THashKeyStrI& key) const {
        return !StrCmpI(m_name ? m_name : Empty(), key.m_name ? key.m_name : Empty());
    }

protected:
    static const Char* Empty() {
        static const Char empty[1] = {};
        return empty;
    }

    const Char* m_name = nullptr;
};

// Holds a heap copy of the name, freed with the key.
template <class Char>
class THashKeyStrIOwned : public THashKeyStrI<Char> {
public:
    THashKeyStrIOwned() = default;
    explicit THashKeyStrIOwned(const Char name[]) { SetName(name); }
    THashKeyStrIOwned(const THashKeyStrIOwned& source) { SetName(source.m_name); }
    THashKeyStrIOwned& operator=(const THashKeyStrIOwned& source) {
        if (this != &source)
            SetName(source.m_name);
        return *this;
    }
    ~THashKeyStrIOwned() { MemFree(const_cast<Char*>(this->m_name)); }

    // Copies the name; a node whose name changes must be removed from its
    // table first and added again, since its hash changes too.
    void SetName(const Char name[]) {
        Char* copy = name ? StrDup(name) : nullptr;
        MemFree(const_cast<Char*>(this->m_name));
        this->m_name = copy;
    }
};

using CHashKeyStrI = THashKeyStrI<char>;
using CHashKeyStrIW = THashKeyStrI<char16_t>;
using CHashKeyStrIOwned = THashKeyStrIOwned<char>;
using CHashKeyStrIOwnedW = THashKeyStrIOwned<char16_t>;
