// Profile files: the in-memory profile, the text parser and the writer.
#include "Base/Services/Profile.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/THashKeyStr.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TextFile.h"

#include <cstring>

namespace {

// A key owns its value strings, which StoreValue allocates, and frees them when it is deleted.
struct ProfKey : CHashKeyStrIOwnedW {
    explicit ProfKey(const char16_t name[]) : CHashKeyStrIOwnedW(name) {}
    ~ProfKey() {
        for (char16_t* value : m_values)
            MemFree(value);
    }
    // Indexed by position in the comma-separated list. An entry can be null: setting index 2 of a
    // new key leaves 0 and 1 null.
    TArray<char16_t*> m_values;
    THashLink<ProfKey> m_link;
};

// Owns its keys. The destructor unlinks each key from the table before deleting it, so the table
// does not keep a link to freed memory.
struct ProfSection : CHashKeyStrIOwnedW {
    explicit ProfSection(const char16_t name[]) : CHashKeyStrIOwnedW(name) {}
    ~ProfSection() {
        while (ProfKey* key = m_keys.Head()) {
            m_keys.Remove(key);
            delete key;
        }
    }
    HASH_DECLARE(ProfKey, CHashKeyStrIW, m_link) m_keys;
    THashLink<ProfSection> m_link;
};

// The profile behind an HProfile. It owns the sections, and through them the keys and values,
// together with the texts that were added but not yet parsed.
class CProfile : public CHandleObject {
public:
    ~CProfile() override {
        while (ProfSection* section = m_sections.Head()) {
            m_sections.Remove(section);
            delete section;
        }
    }

    ProfSection* FindSection(const char16_t name[]) const { return m_sections.Find(CHashKeyStrIW(name)); }
    // A header that appears again, in the same text or a later one, therefore continues the
    // existing section.
    ProfSection* FindOrAddSection(const char16_t name[]) {
        ProfSection* section = FindSection(name);
        if (!section) {
            section = new ProfSection(name);
            m_sections.Add(section);
        }
        return section;
    }
    ProfKey* FindKey(const char16_t section[], const char16_t key[]) const {
        const ProfSection* found = FindSection(section);
        return found ? found->m_keys.Find(CHashKeyStrIW(key)) : nullptr;
    }
    static ProfKey* FindOrAddKey(ProfSection* section, const char16_t name[]) {
        ProfKey* key = section->m_keys.Find(CHashKeyStrIW(name));
        if (!key) {
            key = new ProfKey(name);
            section->m_keys.Add(key);
        }
        return key;
    }
    // Stores a copy of chars characters plus a terminator at index, growing the list with null
    // entries as needed. The value itself need not be terminated.
    static void StoreValue(ProfKey* key, unsigned index, const char16_t value[], unsigned chars) {
        if (index >= key->m_values.Count()) {
            const unsigned old = key->m_values.Count();
            key->m_values.SetCount(index + 1);
            for (unsigned i = old; i <= index; ++i)
                key->m_values[i] = nullptr;
        }
        char16_t* copy = static_cast<char16_t*>(MEM_ALLOC((size_t(chars) + 1) * sizeof(char16_t), 0));
        // An empty token may come with a null pointer, which memcpy must not be given.
        if (chars)
            memcpy(copy, value, size_t(chars) * sizeof(char16_t));
        copy[chars] = 0;
        // The old string is freed only after the copy is made, so value may point into the very
        // string being replaced.
        MemFree(key->m_values[index]);
        key->m_values[index] = copy;
    }

    void ParsePending();
    void ParseText(const char16_t text[], unsigned chars);

    HASH_DECLARE(ProfSection, CHashKeyStrIW, m_link) m_sections;
    // Texts queued by ProfileAddText, each starting with its own mark; ParsePending empties the
    // list.
    TArray<TArray<char16_t>> m_pending;
    // Open enumerators of both kinds. Deleting a key or section asserts that it is zero, since an
    // enumerator holds raw pointers to them.
    unsigned m_enumerators = 0;
};

// Walks the sections of a profile. It holds its own handle to the profile, so the caller may close
// the original one first.
class CProfSectionEnum : public CHandleObject {
public:
    ~CProfSectionEnum() override {
        // The count goes down before the handle is closed, because that close may destroy the
        // profile.
        --m_profile->m_enumerators;
        HandleClose(m_profileRef);
    }
    CProfile* m_profile = nullptr;
    HandleRec* m_profileRef = nullptr;
    // The section the next call will return, or null at the end.
    ProfSection* m_current = nullptr;
};

class CProfKeyEnum : public CHandleObject {
public:
    ~CProfKeyEnum() override {
        --m_profile->m_enumerators;
        HandleClose(m_profileRef);
    }
    CProfile* m_profile = nullptr;
    HandleRec* m_profileRef = nullptr;
    // Null when the section did not exist at the start; m_current is then null too, so m_section
    // is not used.
    ProfSection* m_section = nullptr;
    ProfKey* m_current = nullptr;
};

template <class T, class H>
T* ProfLookup(H handle, const char name[]) {
    ASSERTMSG(handle, name);
    // The cast rejects a live handle that belongs to another kind of object, such as an enumerator
    // passed as a profile.
    T* object = dynamic_cast<T*>(HandleLookup(HandleRecOf(handle), HANDLE_KEY_ANY));
    ASSERTMSG(object, name);
    return object;
}

// The profile with its queued texts parsed.
CProfile* ProfGet(HProfile handle) {
    CProfile* profile = ProfLookup<CProfile>(handle, "profile");
    profile->ParsePending();
    return profile;
}

bool ProfIsBlank(char16_t ch) {
    return ch == u' ' || ch == u'\t';
}
bool ProfIsLineEnd(char16_t ch) {
    return ch == u'\r' || ch == u'\n';
}

// Collects a name or value and the length it has without trailing blanks
// (quoted characters are never trimmed).
class ProfToken {
public:
    // Every character is added, but the trimmed length moves only up to the last one that is kept
    // or not blank. "a b" followed by two blanks has count 5 and trimmed length 3.
    void Add(char16_t ch, bool keep) {
        m_text.Add(ch);
        if (keep || !ProfIsBlank(ch))
            m_trimmed = m_text.Count();
    }
    void Clear() {
        m_text.SetCount(0);
        m_trimmed = 0;
    }
    unsigned Count() const { return m_text.Count(); }
    unsigned Trimmed() const { return m_trimmed; }
    // The text cut to chars and terminated.
    const char16_t* Text(unsigned chars) {
        // One extra element takes the terminator, then the count drops back so that the terminator
        // lies just past the text and is not counted.
        m_text.SetCount(chars + 1);
        m_text[chars] = 0;
        m_text.SetCount(chars);
        return m_text.Ptr() ? m_text.Ptr() : u"";
    }
    // Not terminated, and possibly null when nothing was added; use it together with a length.
    const char16_t* Data() const { return m_text.Ptr(); }

private:
    TArray<char16_t> m_text;
    unsigned m_trimmed = 0;
};

enum ProfState {
    PROF_STATE_START,
    PROF_STATE_BETWEEN,
    PROF_STATE_COMMENT,
    PROF_STATE_SECTION,
    PROF_STATE_KEY,
    PROF_STATE_VALUES,
};

// A state machine that reads the text in one pass and merges it into the profile. After the mark,
// "[a]", a line end and k = 1, "x,y" ;note give section "a" with key "k" and the values "1" and
// "x,y". A text without the mark is logged and skipped whole.
void CProfile::ParseText(const char16_t text[], unsigned chars) {
    if (!chars || text[0] != UNICODE_BOM) {
        LogWrite(LOG_ERROR, "Profile: Invalid unicode file");
        return;
    }
    ProfToken sectionName;
    ProfToken keyName;
    ProfToken value;
    // The section is looked up when the first key of a header (or of the
    // text) is stored, so a text of only a mark creates no section.
    ProfSection* section = nullptr;
    // Set when a key name is complete, and so valid whenever storeValue runs.
    ProfKey* key = nullptr;
    unsigned valueIndex = 0;
    bool quoted = false;
    ProfState state = PROF_STATE_BETWEEN;
    // Caches the section until the next header. Keys before any header go to the section with the
    // empty name.
    auto currentSection = [&]() -> ProfSection* {
        if (!section)
            section = FindOrAddSection(sectionName.Text(sectionName.Count()));
        return section;
    };
    auto storeValue = [&](unsigned length) {
        StoreValue(key, valueIndex++, value.Data(), length);
        value.Clear();
    };

    // Starts after the mark, so text[i - 1] is valid from the first pass.
    for (unsigned i = 1; i < chars; ++i) {
        const char16_t ch = text[i];
        const char16_t prev = text[i - 1];
        // A semicolon starts a comment only at the start of the text or after a blank or line end,
        // so the value a;b stays whole.
        const bool commentStart = ch == u';' && (i == 1 || ProfIsBlank(prev) || ProfIsLineEnd(prev));
        switch (state) {
            case PROF_STATE_START:
            case PROF_STATE_BETWEEN:
                if (commentStart) {
                    state = PROF_STATE_COMMENT;
                } else if (ch == u'[') {
                    sectionName.Clear();
                    // Drops the cached section; otherwise keys under the new header would land in
                    // the previous one.
                    section = nullptr;
                    state = PROF_STATE_SECTION;
                } else if (!ProfIsBlank(ch) && !ProfIsLineEnd(ch)) {
                    keyName.Clear();
                    keyName.Add(ch, false);
                    state = PROF_STATE_KEY;
                }
                break;
            case PROF_STATE_COMMENT:
                if (ProfIsLineEnd(ch))
                    state = PROF_STATE_BETWEEN;
                break;
            case PROF_STATE_SECTION:
                // A line end closes a header as well, so a missing bracket does not swallow the
                // lines below. The section is created here even if no key follows.
                if (ch == u']' || ProfIsLineEnd(ch)) {
                    currentSection();
                    state = PROF_STATE_BETWEEN;
                } else {
                    // Section names are not trimmed: blanks inside the brackets belong to the
                    // name.
                    sectionName.Add(ch, true);
                }
                break;
            case PROF_STATE_KEY:
                if (commentStart || ProfIsLineEnd(ch) || ch == u'=') {
                    // The key is created even without an equals sign and then has no values.
                    key = FindOrAddKey(currentSection(), keyName.Text(keyName.Trimmed()));
                    if (ch == u'=') {
                        // A repeated key writes its values again from index 0. Values past the new
                        // list stay: k=1,2,3 followed by k=9 leaves 9,2,3.
                        valueIndex = 0;
                        quoted = false;
                        value.Clear();
                        state = PROF_STATE_VALUES;
                    } else {
                        state = commentStart ? PROF_STATE_COMMENT : PROF_STATE_BETWEEN;
                    }
                } else {
                    keyName.Add(ch, false);
                }
                break;
            case PROF_STATE_VALUES:
                // Quotes switch the mode and are not stored, so a"b,c"d becomes ab,cd. This test
                // comes first so that commas, semicolons and line ends inside quotes are taken as
                // text.
                if (ch == u'"') {
                    quoted = !quoted;
                } else if (quoted) {
                    // A quoted value may span lines; its CR LF pairs are stored as LF.
                    if (ch != u'\r')
                        value.Add(ch, true);
                } else if (ch == u',') {
                    // A comma stores even an empty value, which keeps later positions right:
                    // k=1,,3 gives "1", "" and "3".
                    storeValue(value.Trimmed());
                } else if (commentStart || ProfIsLineEnd(ch)) {
                    // The line end stores a value only if characters were collected, so k= has no
                    // values and k=1, has one.
                    if (value.Count())
                        storeValue(value.Trimmed());
                    state = commentStart ? PROF_STATE_COMMENT : PROF_STATE_BETWEEN;
                } else if (value.Count() || !ProfIsBlank(ch)) {
                    value.Add(ch, false);
                }
                break;
        }
    }

    // At the end of the text trailing blanks are kept.
    if (state == PROF_STATE_KEY)
        FindOrAddKey(currentSection(), keyName.Text(keyName.Count()));
    else if (state == PROF_STATE_VALUES && value.Count())
        storeValue(value.Count());
}

// Called through ProfGet by the functions that read or change contents, so parsing waits until the
// profile is first used. With nothing queued it costs one test.
void CProfile::ParsePending() {
    if (!m_pending.Count())
        return;
    // Texts are parsed in the order they were added; take them first so that
    // a parse never sees its own queue change.
    TArray<TArray<char16_t>> pending = static_cast<TArray<TArray<char16_t>>&&>(m_pending);
    for (TArray<char16_t>& text : pending)
        ParseText(text.Ptr(), text.Count());
}

// Value text for log lines, converted to 8-bit and cut.
struct ProfLogText {
    explicit ProfLogText(const char16_t text[]) { StrPrintf(m_text, sizeof(m_text), "%S", text); }
    char m_text[256];
};

// A value that gives no number is logged as an error, and the caller falls back to its default.
// Extra text after a number is a milder entry, as the number is still used.
void ProfLogBadNumber(const char16_t section[], const char16_t key[], const char16_t value[],
                      const char type[], bool converted) {
    const ProfLogText sectionText(section), keyText(key), valueText(value);
    if (!converted) {
        LogWrite(LOG_ERROR, "The profile string [%s]:%s:'%s' is not a valid %s.", sectionText.m_text,
                 keyText.m_text, valueText.m_text, type);
    } else {
        LogWrite(LOG_PERF, "The profile string [%s]:%s:'%s' contains trailing non-whitespace characters.",
                 sectionText.m_text, keyText.m_text, valueText.m_text);
    }
}

bool ProfIsTrailingSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

// Converts the value with convert(text, &end); logs and gives def when
// nothing converts.
template <class T, class Convert>
T ProfGetNumber(HProfile handle, const char16_t section[], const char16_t key[], T def, unsigned index,
                const char type[], Convert convert) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(key, "keyStr");
    const ProfKey* found = profile->FindKey(section, key);
    // A missing key, an index past the list and a null gap all give the default without a log
    // line.
    if (!found || index >= found->m_values.Count() || !found->m_values[index])
        return def;
    const char16_t* text = found->m_values[index];
    const char16_t* end = text;
    const T number = convert(text, &end);
    // The converter left end at the start, so it consumed nothing. An empty string is not filtered
    // out above and also reaches the converter.
    if (end == text) {
        ProfLogBadNumber(section, key, text, type, false);
        return def;
    }
    // Trailing white space is accepted silently. If the conversion of 12abc stops after 12, the
    // text is logged and 12 is returned.
    while (ProfIsTrailingSpace(*end))
        ++end;
    if (*end)
        ProfLogBadNumber(section, key, text, type, true);
    return number;
}

}  // namespace

HProfile ProfileCreate() {
    return HandleFromRec<HProfile>(HandleCreate(new CProfile, "HProfile", HANDLE_KEY_ANY));
}

void ProfileClose(HProfile profile) {
    // Checks the type of the handle before it is closed. Open enumerators have their own handles
    // and are not ended by this.
    ProfLookup<CProfile>(profile, "profile");
    HandleClose(HandleRecOf(profile));
}

// Copies the text into the queue and parses nothing, so a bad text is reported at the next access
// to the contents, not here. The caller may release its buffer straight away.
void ProfileAddText(HProfile handle, const char16_t text[], unsigned chars) {
    CProfile* profile = ProfLookup<CProfile>(handle, "profile");
    ASSERT(text || !chars);
    TArray<char16_t>& queued = profile->m_pending.Add(TArray<char16_t>());
    queued.Add(text, chars);
}

namespace {

// A profile stored in the data archives under a file id.
unsigned AddStoredFile(HProfile handle, const char16_t path[]) {
    HFile file = FileOpen(path, FILE_OPEN_READ, nullptr);
    if (!file)
        return 0;
    uint32_t bytes;
    const char16_t* text = FileReadText(file, &bytes);
    // The queue must have its copy before FileUnlockData gives the buffer back.
    ProfileAddText(handle, text, bytes / sizeof(char16_t));
    FileUnlockData(file, text);
    HandleClose(HandleRecOf(file));
    return 1;
}

unsigned SaveStoredFile(const char16_t path[], const ProfileText& text) {
    HFile file = FileOpen(path, FILE_OPEN_WRITE, nullptr);
    if (!file)
        return 0;
    // Stored as UTF-16 in little-endian order, as on disk.
    TArray<uint8_t> bytes;
    bytes.SetCount(text.chars * 2);
    // Writes each unit byte by byte through the little-endian helper, so the stored order does not
    // depend on the machine.
    for (unsigned i = 0; i < text.chars; ++i)
        BytePutLe16(&bytes[i * 2], uint16_t(text.text[i]));
    const bool written = FileWrite(file, bytes.Ptr(), bytes.Count());
    // Closed whether or not the write succeeded; the result was saved before.
    HandleClose(HandleRecOf(file));
    return written ? 1 : 0;
}

}  // namespace

unsigned ProfileAddFile(HProfile handle, const char16_t path[]) {
    // Checks the handle up front, so a wrong one fails even if the file cannot be read.
    ProfLookup<CProfile>(handle, "profile");
    ASSERT(path);
    // A path that names an archive file id is read from the archives, any other from disk. Either
    // way 1 means that the text was read and queued, not that it parsed.
    if (ExtractArchiveFileId(path, nullptr))
        return AddStoredFile(handle, path);
    TArray<char16_t> text;
    if (!TextFileRead(path, &text))
        return 0;
    ProfileAddText(handle, text.Ptr(), text.Count());
    return 1;
}

unsigned ProfileAddFile(HProfile handle, const char path[]) {
    ASSERT(path);
    char16_t wide[TEXT_FILE_PATH_CHARS];
    StrPrintf(wide, TEXT_FILE_PATH_CHARS, u"%S", path);
    return ProfileAddFile(handle, wide);
}

namespace {

// Appends one value so that loading the text gives it back: a value holding
// a comma, a semicolon or a line end, or blanks at either end, is put in
// double quotes. A double quote cannot be written inside a value (the
// parser drops every one), so it is left out rather than let an unmatched
// one swallow the rest of the file.
void AppendValue(TArray<char16_t>* out, const char16_t value[]) {
    const unsigned chars = StrLen(value);
    // The length test keeps an empty value from being indexed at -1. Blanks inside a value need no
    // quotes, since the parser trims only the ends.
    bool quote = chars && (ProfIsBlank(value[0]) || ProfIsBlank(value[chars - 1]));
    for (unsigned i = 0; i < chars && !quote; ++i)
        quote = value[i] == u',' || value[i] == u';' || value[i] == u'\r' || value[i] == u'\n';
    if (quote)
        out->Add(u'"');
    for (unsigned i = 0; i < chars; ++i) {
        if (value[i] != u'"')
            out->Add(value[i]);
    }
    if (quote)
        out->Add(u'"');
}

}  // namespace

// Writes the whole profile, texts still queued included, in the form ParseText reads. The result
// is a new allocation that the caller must release with MemFree, as ProfileSave does.
ProfileText ProfileToText(HProfile handle) {
    CProfile* profile = ProfGet(handle);
    TArray<char16_t> out;
    out.Reserve(65536);
    auto append = [&out](const char16_t piece[]) { out.Add(piece, StrLen(piece)); };
    // ParseText rejects a text that does not begin with this mark.
    out.Add(UNICODE_BOM);
    // Names and values are written whole, however long: a cut here would
    // lose data at the next load.
    for (ProfSection* section = profile->m_sections.Head(); section;
         section = profile->m_sections.Next(section)) {
        // The section with the empty name is written as [] and loads back under the same name.
        append(u"[");
        append(section->GetName());
        append(u"]\r\n");
        for (ProfKey* key = section->m_keys.Head(); key; key = section->m_keys.Next(key)) {
            append(key->GetName());
            append(u"=");
            for (unsigned i = 0; i < key->m_values.Count(); ++i) {
                // Commas are written for null entries too, so later values keep their index. With
                // index 0 null and "x" at 1 the line is k=,x and index 0 loads back as an empty
                // string.
                if (i)
                    out.Add(u',');
                if (key->m_values[i])
                    AppendValue(&out, key->m_values[i]);
            }
            append(u"\r\n");
        }
        append(u"\r\n");
    }
    ProfileText result;
    // Counts the mark but not the terminator added below.
    result.chars = out.Count();
    result.text =
        static_cast<char16_t*>(MEM_ALLOC(size_t(result.chars) * sizeof(char16_t) + sizeof(char16_t), 0));
    memcpy(result.text, out.Ptr(), size_t(result.chars) * sizeof(char16_t));
    result.text[result.chars] = 0;
    return result;
}

unsigned ProfileSave(HProfile handle, const char16_t path[]) {
    ASSERT(path);
    ProfileText text = ProfileToText(handle);
    const bool written =
        ExtractArchiveFileId(path, nullptr) ? SaveStoredFile(path, text) : TextFileWrite(path, text.text, text.chars);
    // ProfileToText handed over this buffer; it is freed on success and failure alike.
    MemFree(text.text);
    return written ? 1 : 0;
}

unsigned ProfileSave(HProfile handle, const char path[]) {
    ASSERT(path);
    char16_t wide[TEXT_FILE_PATH_CHARS];
    StrPrintf(wide, TEXT_FILE_PATH_CHARS, u"%S", path);
    return ProfileSave(handle, wide);
}

// Returns the profile's own string, not a copy. The pointer is good until that value is replaced,
// its key or section is deleted, or the profile is destroyed. An empty value gives def, just like
// a missing one.
const char16_t* ProfileGetString(HProfile handle, const char16_t section[], const char16_t key[],
                                 const char16_t def[], unsigned index) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(key, "keyStr");
    const ProfKey* found = profile->FindKey(section, key);
    if (!found || index >= found->m_values.Count() || !found->m_values[index] || !found->m_values[index][0])
        return def;
    return found->m_values[index];
}

// The three numeric getters share ProfGetNumber and differ in the converter and in the type name
// used for the log.
int32_t ProfileGetInt(HProfile profile, const char16_t section[], const char16_t key[], int32_t def,
                      unsigned index) {
    return ProfGetNumber<int32_t>(
        profile, section, key, def, index, "integer",
        [](const char16_t* text, const char16_t** end) { return StrToInt(text, end, 0); });
}

uint32_t ProfileGetUnsigned(HProfile profile, const char16_t section[], const char16_t key[], uint32_t def,
                            unsigned index) {
    return ProfGetNumber<uint32_t>(
        profile, section, key, def, index, "unsigned integer",
        [](const char16_t* text, const char16_t** end) { return StrToUnsigned(text, end, 0); });
}

float ProfileGetFloat(HProfile profile, const char16_t section[], const char16_t key[], float def,
                      unsigned index) {
    return ProfGetNumber<float>(
        profile, section, key, def, index, "float",
        [](const char16_t* text, const char16_t** end) { return StrToFloat(text, end); });
}

void ProfileSetString(HProfile handle, const char16_t section[], const char16_t key[], const char16_t value[],
                      unsigned index) {
    // Queued texts are parsed before the value is set. Left in the queue, an earlier text with the
    // same key would overwrite it later.
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(key, "keyStr");
    ASSERTMSG(value, "valuestr");
    // Section and key are created when missing; values at other indices are untouched.
    ProfKey* found = CProfile::FindOrAddKey(profile->FindOrAddSection(section), key);
    CProfile::StoreValue(found, index, value, StrLen(value));
}

void ProfileSetUnsigned(HProfile profile, const char16_t section[], const char16_t key[], uint32_t value,
                        unsigned index) {
    // Holds the ten digits of 4294967295 and the terminator.
    char16_t text[16];
    StrPrintf(text, 16, u"%u", value);
    ProfileSetString(profile, section, key, text, index);
}

void ProfileCreateSection(HProfile handle, const char16_t section[]) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    // Does nothing to a section that already exists.
    profile->FindOrAddSection(section);
}

void ProfileDeleteKey(HProfile handle, const char16_t section[], const char16_t key[]) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(key, "keyStr");
    // An enumerator may hold this key as its next one and would be left with a dangling pointer.
    // The check covers enumerators of either kind anywhere in the profile.
    ASSERTMSG(!profile->m_enumerators, "!enumerators");
    ProfSection* found = profile->FindSection(section);
    ProfKey* foundKey = found ? found->m_keys.Find(CHashKeyStrIW(key)) : nullptr;
    if (!foundKey)
        return;
    // Unlinked first, so that the table does not refer to a deleted key. The section stays, even
    // when this was its last key.
    found->m_keys.Remove(foundKey);
    delete foundKey;
}

void ProfileDeleteSection(HProfile handle, const char16_t section[]) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(!profile->m_enumerators, "!enumerators");
    ProfSection* found = profile->FindSection(section);
    if (!found)
        return;
    profile->m_sections.Remove(found);
    // Deletes the keys and values of the section with it, so strings obtained from them become
    // invalid.
    delete found;
}

unsigned ProfileGetValueCount(HProfile handle, const char16_t section[], const char16_t key[]) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    ASSERTMSG(key, "keyStr");
    const ProfKey* found = profile->FindKey(section, key);
    // Null gaps are counted, so this is the highest stored index plus one. A missing key and a key
    // without values both give 0.
    return found ? found->m_values.Count() : 0;
}

HProfSectionEnum ProfileEnumSections(HProfile handle) {
    CProfile* profile = ProfGet(handle);
    CProfSectionEnum* enumerator = new CProfSectionEnum;
    enumerator->m_profile = profile;
    enumerator->m_profileRef = HandleDuplicate(HandleRecOf(handle));
    enumerator->m_current = profile->m_sections.Head();
    // Matched by the decrement in the enumerator's destructor; until then deletions from this
    // profile assert.
    ++profile->m_enumerators;
    return HandleFromRec<HProfSectionEnum>(HandleCreate(enumerator, "HProfSectionEnum", HANDLE_KEY_ANY));
}

HProfKeyEnum ProfileEnumKeys(HProfile handle, const char16_t section[]) {
    CProfile* profile = ProfGet(handle);
    ASSERTMSG(section, "sectionStr");
    CProfKeyEnum* enumerator = new CProfKeyEnum;
    enumerator->m_profile = profile;
    enumerator->m_profileRef = HandleDuplicate(HandleRecOf(handle));
    enumerator->m_section = profile->FindSection(section);
    // A missing section is no error: the first ProfileEnumNextKey call then returns null.
    enumerator->m_current = enumerator->m_section ? enumerator->m_section->m_keys.Head() : nullptr;
    ++profile->m_enumerators;
    return HandleFromRec<HProfKeyEnum>(HandleCreate(enumerator, "HProfKeyEnum", HANDLE_KEY_ANY));
}

const char16_t* ProfileEnumNextSection(HProfSectionEnum handle) {
    CProfSectionEnum* enumerator = ProfLookup<CProfSectionEnum>(handle, "enumerator");
    ProfSection* section = enumerator->m_current;
    if (!section)
        return nullptr;
    // Moves on before returning, so m_current is the section for the next call. The name returned
    // belongs to the section, not to the enumerator.
    enumerator->m_current = enumerator->m_profile->m_sections.Next(section);
    return section->GetName();
}

const char16_t* ProfileEnumNextKey(HProfKeyEnum handle) {
    CProfKeyEnum* enumerator = ProfLookup<CProfKeyEnum>(handle, "enumerator");
    ProfKey* key = enumerator->m_current;
    // Once the end is reached, further calls keep returning null.
    if (!key)
        return nullptr;
    enumerator->m_current = enumerator->m_section->m_keys.Next(key);
    return key->GetName();
}

void ProfileEnumClose(HProfSectionEnum enumerator) {
    ProfLookup<CProfSectionEnum>(enumerator, "enumerator");
    // Destroying the enumerator lowers the profile's count and closes its handle to the profile,
    // so an enumerator left open blocks later deletions.
    HandleClose(HandleRecOf(enumerator));
}

void ProfileEnumClose(HProfKeyEnum enumerator) {
    ProfLookup<CProfKeyEnum>(enumerator, "enumerator");
    HandleClose(HandleRecOf(enumerator));
}
