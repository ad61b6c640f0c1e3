// The template store: template files, their records and ids.
#include "Game/Account/AcctCliTemplate.h"

#include "Base/Os/IoFile.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Game/Const/ConstSkill.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Keeps an in-memory index of template files and turns them into typed records on demand. Loading
// a type walks its folder once and registers names and paths only; a file's contents are decoded
// the first time a caller asks for the data, then kept in the record. Saving goes the other way:
// the name is cleaned, the data encoded, the file written, and only then is the record added or
// updated and the change broadcast. The id tables and the two key maps must change together, so
// records are created and removed through the helpers here. Reading needs no more than a valid id,
// but ids of scanned files exist only between a load and the matching unload.
const char16_t* const s_directory[ACCOUNT_TEMPLATE_TYPES] = {u"Templates/Skills", u"Templates/Equipment"};
constexpr char16_t kExtension[] = u".txt";
// Sized by the equipment record, which the shared word buffer uses for both types; GetTyped
// asserts at compile time that the requested record type fits.
constexpr unsigned DATA_WORDS = sizeof(AcctTemplateEquip) / 4;

// A subfolder found by the scan. The path is relative to the type's folder, cleaned, and uses "\"
// between levels, so it can be compared with template names.
struct FolderRecord {
    uint32_t id;
    std::u16string path;
    unsigned type;
};

struct TemplateRecord {
    uint32_t id;
    // The cleaned name relative to the type's folder, subfolders included, as in "PvP\Spike". It
    // is also the source of the index key, so changing it without re-keying templateIndex would
    // leave the record unreachable by name.
    std::u16string name;
    // The file on disk. A scanned file keeps its own path: its name may have
    // lost characters in cleaning ("Fast.build.txt" is the template
    // "Fastbuild"), and reading or deleting must still reach it.
    std::u16string file;
    unsigned store;
    unsigned type;
    // A skill or equipment record; a first word of 0 means not read yet.
    uint32_t data[DATA_WORDS];
};

// Ids index an array of records; id 0 is never given out and freed ids are
// reused, the last freed first.
template <class T>
class IdManager {
public:
    // Fills slot 0 with an empty entry, so the first id handed out is 1 and Get(0) yields null.
    IdManager() { m_slots.emplace_back(); }
    // Takes ownership and writes the id into the record. The records live on the heap, so a record
    // pointer stays valid when the slot array grows; it dies only when that id is freed.
    uint32_t Add(std::unique_ptr<T> record) {
        uint32_t id;
        if (!m_freed.empty()) {
            id = m_freed.back();
            m_freed.pop_back();
        } else {
            id = uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        record->id = id;
        m_slots[id] = std::move(record);
        return id;
    }
    T* Get(uint32_t id) const { return id < m_slots.size() ? m_slots[id].get() : nullptr; }
    // The caller must pass an id that is in use: there is no range check, and freeing an id twice
    // would queue it twice and later give it to two records. The slot array never shrinks, so
    // freeing while looping up to End() is allowed.
    void Free(uint32_t id) {
        m_slots[id].reset();
        m_freed.push_back(id);
    }
    // One past the highest id ever used. Freed slots below it are empty, so loops over ids have to
    // test Get for null.
    uint32_t End() const { return uint32_t(m_slots.size()); }

private:
    std::vector<std::unique_ptr<T>> m_slots;
    std::vector<uint32_t> m_freed;
};

// Keys compare names without regard to ASCII case.
std::u16string Key(const std::u16string& name, unsigned store, unsigned type) {
    // The lowered name is followed by a zero character, the store digit and the type digit:
    // "PvP\Spike" in store 0, type 1 becomes "pvp\spike", 0, "0", "1". Cleaned names hold no
    // characters below 32, so the zero cannot occur inside the name. One digit each suffices only
    // while stores and types number ten or fewer.
    std::u16string key;
    key.reserve(name.size() + 3);
    for (char16_t ch : name)
        key += (ch >= u'A' && ch <= u'Z') ? char16_t(ch + 32) : ch;
    key += u'\0';
    key += char16_t(u'0' + store);
    key += char16_t(u'0' + type);
    return key;
}

// Opening a file takes a notification function, but reads here are synchronous and their result is
// taken from the return value, so there is nothing to do.
void NoNotify(IoFile*, uint32_t, const IoFileRecord*, uintptr_t*) {}

// The test for below 128 must come before the cast: 0x012E cut to a char would be 0x2E, a dot, and
// a legitimate letter would be lost. The backslash is missing from the list on purpose of the
// naming scheme, where it separates subfolders.
bool IsDropped(char16_t ch) {
    return ch < 32 || (ch < 128 && strchr(".*:/<>|\"?", char(ch)));
}

}  // namespace

struct AcctCliTemplateStore {
    std::u16string userFolder;  // ends in "/"
    AcctCliTemplateBroadcast broadcast;
    void* context;
    // Load state per type, indexed like s_directory; it starts as not loaded.
    unsigned state[ACCOUNT_TEMPLATE_TYPES] = {};
    IdManager<FolderRecord> dirs;
    IdManager<TemplateRecord> templates;
    // Both maps lead from a Key() string to an id in the matching table. Folder keys use store 0,
    // since folders have no store of their own.
    std::unordered_map<std::u16string, uint32_t> dirIndex;
    std::unordered_map<std::u16string, uint32_t> templateIndex;

    // A store created without a broadcast function works silently.
    void Broadcast(uint32_t message, uint32_t value) const {
        if (broadcast)
            broadcast(message, value, context);
    }
    std::u16string Folder(unsigned type) const { return userFolder + s_directory[type] + u"/"; }
    // The disk path of a template name; the name's "\" separate subfolders.
    std::u16string FilePath(unsigned type, const std::u16string& name) const {
        return AccountCliTemplateFilePath(Folder(type), name.c_str());
    }
    // Null for 0, for a freed id and for one past the end. The record is mutable even through a
    // const store.
    TemplateRecord* Find(uint32_t id) const { return templates.Get(id); }
};

namespace {

// Reads a whole file and appends a terminator, so the text can be handed to the decoders as a
// string. The terminator is added on a failed or refused read too; only a file that cannot be
// opened leaves the text untouched. An empty file succeeds with an empty string.
bool ReadSmallFile(const std::u16string& path, TArray<char>* text) {
    uint32_t error = 0;
    uint64_t size = 0;
    IoFile* file = IoFileOpen(path.c_str(), IO_FILE_OPEN_READONLY, NoNotify, &error, 0, &size, nullptr);
    if (!file)
        return false;
    // The size is checked before the buffer is sized, so an oversized file costs no memory and its
    // narrowing to unsigned below cannot lose bits.
    bool ok = size <= ACCOUNT_TEMPLATE_FILE_MAX_BYTES;
    if (!ok)
        LogWrite(LOG_ERROR, u"Template: %s is too large to be a template (%llu bytes)", path.c_str(),
                 (unsigned long long)size);
    text->SetCount(ok ? unsigned(size) : 0);
    if (ok && size)
        ok = IoFileRead(file, 0, text->Ptr(), unsigned(size), IO_FILE_RW_SYNC, 0) != 0;
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
    text->Add('\0');
    return ok;
}

// Makes all missing levels above the last path component. A folder that already exists counts as
// success. For a path ending in "/", the part stripped off is empty and the folder itself is made.
bool MadeFolder(const std::u16string& path) {
    unsigned made = PathCreateDirectory(path.c_str(), PATH_CREATE_ALL_LEVELS | PATH_CREATE_STRIP_FILE);
    return made == PATH_CREATE_OK || made == PATH_CREATE_DIR_EXISTS;
}

// Writes a template file below the type's folder. A subfolder that is a
// symbolic link out of that folder is refused before anything is made in
// it, and the file is written beside its place and renamed over it, so a
// symbolic link of the template's name is replaced rather than written
// through. Without overwrite an existing file is kept (and it is an error).
bool WriteWithinRoot(const std::u16string& root, const std::u16string& path, const char text[], unsigned bytes,
                     bool overwrite) {
    // The root has to exist before path is compared with it, as on the first save of a new user.
    if (!MadeFolder(root))
        return false;
    // The containment test runs twice: before the subfolders are made, so that nothing is created
    // elsewhere, and again once they exist, when the complete path can be checked.
    if (!PathIsWithin(root.c_str(), path.c_str()) || !MadeFolder(path) || !PathIsWithin(root.c_str(), path.c_str())) {
        LogWrite(LOG_ERROR, u"Template: %s leads out of the template folder; not written", path.c_str());
        return false;
    }
    return PathWriteFileReplacing(path.c_str(), text, bytes, overwrite) != 0;
}

// The buffer size limits a name to 259 characters plus the terminator. An empty result means the
// name is unusable, and callers test for that.
std::u16string CleanName(const char16_t name[]) {
    char16_t clean[ACCOUNT_TEMPLATE_NAME_CHARS];
    AccountCliTemplateCleanName(clean, name, ACCOUNT_TEMPLATE_NAME_CHARS);
    return clean;
}

// A folder already known under the same key is skipped, so paths differing only in ASCII case
// share one record, which keeps the first spelling found.
void AddFolder(AcctCliTemplateStore* store, unsigned type, const std::u16string& path) {
    std::u16string key = Key(path, 0, type);
    if (store->dirIndex.count(key))
        return;
    auto record = std::make_unique<FolderRecord>();
    record->path = path;
    record->type = type;
    store->dirIndex[key] = store->dirs.Add(std::move(record));
}

// A new record for a template not yet known; its id, or 0 when known.
uint32_t AddTemplate(AcctCliTemplateStore* store, unsigned storeId, unsigned type, const std::u16string& name,
                     const std::u16string& file) {
    // Two files can clean to the same name, such as "Fast.build.txt" and "Fastbuild.txt". The
    // first one found gets the record and the other stays unlisted.
    std::u16string key = Key(name, storeId, type);
    if (store->templateIndex.count(key))
        return 0;
    auto record = std::make_unique<TemplateRecord>();
    record->name = name;
    record->file = file;
    record->store = storeId;
    record->type = type;
    // A zero first word marks the data as unread, so the scan does not open the file; SaveData
    // fills the words itself right after adding.
    memset(record->data, 0, sizeof(record->data));
    uint32_t id = store->templates.Add(std::move(record));
    store->templateIndex[key] = id;
    return id;
}

void RemoveTemplate(AcctCliTemplateStore* store, TemplateRecord* record) {
    // The id is copied because Free destroys the record. The index entry goes first, while the
    // name needed for its key still exists, and the broadcast comes last, when the id no longer
    // resolves.
    uint32_t id = record->id;
    store->templateIndex.erase(Key(record->name, record->store, record->type));
    store->templates.Free(id);
    store->Broadcast(ACCOUNT_TEMPLATE_MSG_REMOVED, id);
}

// The relative path of a found entry, "/" turned into the names' "\", or
// empty when it does not lie in the folder.
std::u16string Relative(const char16_t found[], const std::u16string& folder, bool dropExtension) {
    // With the extension dropped, "PvP/Spike.txt" has 13 characters, the extension starts at 9,
    // and the result is "PvP\Spike". Files with another extension, or named just ".txt", give an
    // empty string and are skipped by the scan. The prefix comparison is case-sensitive.
    std::u16string path = found;
    if (path.compare(0, folder.size(), folder) != 0)
        return {};
    path.erase(0, folder.size());
    if (dropExtension) {
        size_t ext = path.size() >= 4 ? path.size() - 4 : std::u16string::npos;
        if (ext == std::u16string::npos || StrCmpI(path.c_str() + ext, kExtension) != 0)
            return {};
        path.erase(ext);
    }
    for (char16_t& ch : path)
        if (ch == u'/')
            ch = u'\\';
    return path;
}

// Encodes and writes a template file and updates or adds its record.
bool SaveData(AcctCliTemplateStore* store, unsigned storeId, unsigned type, const char16_t name[],
              const uint32_t data[DATA_WORDS], bool overwrite, unsigned* error, uint32_t* templateId) {
    *error = ACCOUNT_TEMPLATE_ERROR_NONE;
    // The ids are checked first because the type later indexes the folder table and both go into
    // the key as single digits.
    if (storeId >= ACCOUNT_TEMPLATE_STORES || type >= ACCOUNT_TEMPLATE_TYPES || !name) {
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_NAME;
        return false;
    }
    // The index key, the file path and the record's name are all built from the cleaned name, so
    // they agree whatever the caller typed.
    std::u16string clean = CleanName(name);
    if (clean.empty()) {
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_NAME;
        return false;
    }
    TArray<char> code;
    bool encoded;
    // The words are copied into a typed record before encoding. Encoding precedes any disk access,
    // so data that cannot be encoded leaves an existing file as it was.
    if (type == ACCOUNT_TEMPLATE_TYPE_SKILL) {
        AcctTemplateSkill skill;
        memcpy(&skill, data, sizeof(skill));
        encoded = AcctTemplateSkillEncode8(skill, &code);
    } else {
        AcctTemplateEquip equip;
        memcpy(&equip, data, sizeof(equip));
        encoded = AcctTemplateEquipEncode8(equip, &code);
    }
    if (!encoded) {
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_CODE;
        return false;
    }
    std::u16string path = store->FilePath(type, clean);
    // The last element of the encoded text, its terminator, is left out of the file. If the write
    // fails, the records are unchanged and nothing is broadcast.
    if (!WriteWithinRoot(store->Folder(type), path, code.Ptr(), code.Count() - 1, overwrite)) {
        *error = ACCOUNT_TEMPLATE_ERROR_FILE;
        return false;
    }
    // The lookup ignores ASCII case, so saving over a known name keeps its id and its spelling,
    // and windows holding that id get a change message instead of a new entry. The record's file
    // moves to the path just written, which can differ from the scanned one.
    auto found = store->templateIndex.find(Key(clean, storeId, type));
    uint32_t id;
    if (found != store->templateIndex.end()) {
        id = found->second;
        store->Find(id)->file = path;
        memcpy(store->Find(id)->data, data, sizeof(uint32_t) * DATA_WORDS);
        store->Broadcast(ACCOUNT_TEMPLATE_MSG_CHANGED, id);
    } else {
        // The id cannot be 0 here, since the lookup above has just shown that the key is free. The
        // data is stored before the broadcast so that a listener can read it at once.
        id = AddTemplate(store, storeId, type, clean, path);
        memcpy(store->Find(id)->data, data, sizeof(uint32_t) * DATA_WORDS);
        store->Broadcast(ACCOUNT_TEMPLATE_MSG_ADDED, id);
    }
    if (templateId)
        *templateId = id;
    return true;
}

// Reads a record's data from its file when it is not read yet.
bool LoadData(TemplateRecord* record, unsigned* error) {
    *error = ACCOUNT_TEMPLATE_ERROR_NONE;
    // A nonzero first word means the data is already in memory, so later edits to the file on disk
    // are not noticed until the type is unloaded and loaded again or the template is saved.
    if (record->data[0])
        return true;
    const std::u16string& path = record->file;
    TArray<char> text;
    if (record->store != ACCOUNT_TEMPLATE_STORE_LOCAL || !ReadSmallFile(path, &text)) {
        *error = ACCOUNT_TEMPLATE_ERROR_FILE;
        return false;
    }
    bool valid;
    if (record->type == ACCOUNT_TEMPLATE_TYPE_SKILL) {
        AcctTemplateSkill skill;
        valid = AcctTemplateSkillDecode8(text.Ptr(), &skill);
        if (valid) {
            // Only skills that may stand in a template are kept.
            for (uint32_t& id : skill.skill)
                if (id && ConstSkillGetData(id)->kind != CONST_SKILL_KIND_TEMPLATE)
                    id = 0;
            memcpy(record->data, &skill, sizeof(skill));
        }
    } else {
        AcctTemplateEquip equip;
        valid = AcctTemplateEquipDecode8(text.Ptr(), &equip);
        if (valid)
            memcpy(record->data, &equip, sizeof(equip));
    }
    // The data stays zero after a failed decode, so the record remains listed and the next request
    // reads the file again; a file corrected in the meantime then works.
    if (!valid) {
        LogWrite(LOG_ERROR, u"Template: %s does not hold a valid template code", path.c_str());
        memset(record->data, 0, sizeof(record->data));
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_CODE;
        return false;
    }
    return true;
}

// A record of the type, or null (with a log line: the caller's mistake).
TemplateRecord* TypedRecord(const AcctCliTemplateStore* store, uint32_t templateId, unsigned type) {
    // An id of the other type is treated like an unknown one, which keeps skill words from being
    // read as equipment.
    TemplateRecord* record = store->Find(templateId);
    if (!record || record->type != type) {
        LOG_ONCE(LOG_ERROR, "Template: no template %u of type %u", templateId, type);
        return nullptr;
    }
    return record;
}

// The enumeration rule: the text contains the filter, with no "\" after the
// filter's first occurrence.
bool MatchesFilter(const std::u16string& text, const char16_t filter[]) {
    // With the filter "PvP\", the name "PvP\Spike" matches because no "\" follows the match, while
    // "PvP\Old\Spike" does not. This lists one folder level at a time.
    const char16_t* at = StrStrI(text.c_str(), filter);
    return at && !StrChr(at + StrLen(filter), u'\\');
}

// The record of a template of the type, read from its file when not read
// yet, into data (zeros unless it is read).
template <typename Data>
bool GetTyped(AcctCliTemplateStore* store, uint32_t templateId, unsigned type, Data* data, unsigned* error) {
    static_assert(sizeof(Data) <= sizeof(TemplateRecord::data));
    // Cleared before any check, so a caller that ignores the result sees zeros and not stale
    // contents.
    memset(data, 0, sizeof(*data));
    TemplateRecord* record = TypedRecord(store, templateId, type);
    if (!record) {
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_CODE;
        return false;
    }
    if (!LoadData(record, error))
        return false;
    memcpy(data, record->data, sizeof(*data));
    return true;
}

}  // namespace

void AcctCliTemplateStoreDelete::operator()(AcctCliTemplateStore* store) const {
    delete store;
}

AcctCliTemplateStorePtr AccountCliTemplateCreate(const char16_t userDataFolder[], AcctCliTemplateBroadcast broadcast,
                                                 void* context) {
    AcctCliTemplateStorePtr store(new AcctCliTemplateStore);
    // A null folder counts as empty. An empty folder gets no slash, since that would turn the
    // relative template paths into paths from the root of the file system.
    store->userFolder = userDataFolder ? userDataFolder : u"";
    if (!store->userFolder.empty() && !PathIsSlash(store->userFolder.back()))
        store->userFolder += u'/';
    store->broadcast = broadcast;
    store->context = context;
    return store;
}

// Unloading runs while the store is still alive, because each removal is broadcast and may lead a
// listener back to it. The store itself is freed when the parameter goes out of scope.
void AccountCliTemplateDestroy(AcctCliTemplateStorePtr store) {
    if (!store)
        return;
    for (unsigned type = 0; type < ACCOUNT_TEMPLATE_TYPES; ++type)
        AccountCliTemplateUnload(store.get(), type);
}

// "  ..My build? " loses its leading blanks, then the dots, then the question mark, and finally
// the trailing blank, giving "My build" and a length of 8. With no room at all, dst is left
// unwritten.
unsigned AccountCliTemplateCleanName(char16_t dst[], const char16_t src[], unsigned destChars) {
    if (!destChars)
        return 0;
    while (*src && *src <= 32)
        ++src;
    while (*src == u'.')
        ++src;
    unsigned n = 0;
    // Keeps one place for the terminator. Dropped characters do not count toward the limit, and an
    // overlong name is cut without an error.
    for (; *src && n + 1 < destChars; ++src)
        if (!IsDropped(*src))
            dst[n++] = *src;
    while (n && dst[n - 1] <= 32)
        --n;
    dst[n] = 0;
    return n;
}

// For the name "PvP\Spike" the result is the type's folder followed by "PvP/Spike.txt".
std::u16string AccountCliTemplateFilePath(const std::u16string& typeFolder, const char16_t name[]) {
    char16_t clean[ACCOUNT_TEMPLATE_NAME_CHARS];
    if (!AccountCliTemplateCleanName(clean, name, ACCOUNT_TEMPLATE_NAME_CHARS))
        return {};
    std::u16string path = typeFolder;
    for (const char16_t* ch = clean; *ch; ++ch)
        path += *ch == u'\\' ? u'/' : *ch;
    return path + kExtension;
}

void AccountCliTemplateLoad(AcctCliTemplateStore* store, unsigned type) {
    // Loading an already loaded type does nothing; unload it first to pick up changes on disk. The
    // loading state also turns away a second call made during the scan.
    if (type >= ACCOUNT_TEMPLATE_TYPES || store->state[type] != ACCOUNT_TEMPLATE_STATE_NOT_LOADED)
        return;
    store->state[type] = ACCOUNT_TEMPLATE_STATE_LOADING;
    std::u16string folder = store->Folder(type);
    // One walk of the tree gives the folders and the files.
    TArray<PathFoundFile> found;
    PathFindFiles(&found, (folder + u"*").c_str(), PATH_FIND_DIRS | PATH_FIND_FILES | PATH_FIND_RECURSE);
    for (unsigned i = 0; i < found.Count(); ++i) {
        const bool isFolder = found[i].kind & PATH_FIND_DIRS;
        // Folders keep their whole name, while files must carry the extension and lose it.
        // Cleaning can empty a name, which is why the test follows it.
        std::u16string path = CleanName(Relative(found[i].path, folder, !isFolder).c_str());
        if (path.empty())
            continue;
        if (isFolder)
            AddFolder(store, type, path);
        else
            AddTemplate(store, ACCOUNT_TEMPLATE_STORE_LOCAL, type, path, found[i].path);
    }
    store->state[type] = ACCOUNT_TEMPLATE_STATE_LOADED;
    // One message covers the whole scan; templates found here are not announced one by one. The
    // state is set before it, so a listener that asks whether the type is ready gets true.
    store->Broadcast(ACCOUNT_TEMPLATE_MSG_LOADED, type);
}

bool AccountCliTemplateIsReady(const AcctCliTemplateStore* store, unsigned type) {
    return type < ACCOUNT_TEMPLATE_TYPES && store->state[type] == ACCOUNT_TEMPLATE_STATE_LOADED;
}

void AccountCliTemplateUnload(AcctCliTemplateStore* store, unsigned type) {
    if (type >= ACCOUNT_TEMPLATE_TYPES)
        return;
    // Folders go without a message; each template below is announced as removed. Files on disk are
    // not touched.
    for (uint32_t id = 1; id < store->dirs.End(); ++id) {
        FolderRecord* dir = store->dirs.Get(id);
        if (dir && dir->type == type) {
            store->dirIndex.erase(Key(dir->path, 0, type));
            store->dirs.Free(id);
        }
    }
    for (uint32_t id = 1; id < store->templates.End(); ++id) {
        TemplateRecord* record = store->templates.Get(id);
        if (record && record->type == type && record->store == ACCOUNT_TEMPLATE_STORE_LOCAL)
            RemoveTemplate(store, record);
    }
    // Allows the next load to scan the folder again.
    store->state[type] = ACCOUNT_TEMPLATE_STATE_NOT_LOADED;
}

void AccountCliTemplateGetFolder(const AcctCliTemplateStore* store, unsigned type, char16_t path[], unsigned chars) {
    // An invalid type gives an empty string, so path is written in either case.
    std::u16string folder = type < ACCOUNT_TEMPLATE_TYPES ? store->Folder(type) : std::u16string();
    StrCopy(path, folder.c_str(), chars);
}

bool AccountCliTemplateDirEnum(const AcctCliTemplateStore* store, unsigned type, const char16_t filterPath[],
                               uint32_t* dirId) {
    // The previous id must still exist and be of this type. If it was removed between two calls,
    // the enumeration ends here, so a caller that deletes while listing should collect the ids
    // first.
    if (*dirId) {
        FolderRecord* start = store->dirs.Get(*dirId);
        if (!start || start->type != type) {
            *dirId = 0;
            return false;
        }
    }
    // The order is by id, not by name, and because freed ids are reused it need not be the order
    // of creation either.
    for (uint32_t id = *dirId + 1; id < store->dirs.End(); ++id) {
        FolderRecord* dir = store->dirs.Get(id);
        if (dir && dir->type == type && MatchesFilter(dir->path, filterPath)) {
            *dirId = id;
            return true;
        }
    }
    *dirId = 0;
    return false;
}

bool AccountCliTemplateEnumInDir(const AcctCliTemplateStore* store, unsigned type, const char16_t filterPath[],
                                 uint32_t* templateId) {
    if (*templateId) {
        TemplateRecord* start = store->Find(*templateId);
        if (!start || start->type != type) {
            *templateId = 0;
            return false;
        }
    }
    // Resumes after the id returned last; 0 therefore starts at 1, the first id that can be in
    // use.
    for (uint32_t id = *templateId + 1; id < store->templates.End(); ++id) {
        TemplateRecord* record = store->Find(id);
        if (record && record->type == type && record->store == ACCOUNT_TEMPLATE_STORE_LOCAL &&
            MatchesFilter(record->name, filterPath)) {
            *templateId = id;
            return true;
        }
    }
    *templateId = 0;
    return false;
}

// The pointer refers to the record's own string and is valid until the folder's type is unloaded.
const char16_t* AccountCliTemplateDirGetPath(const AcctCliTemplateStore* store, uint32_t dirId) {
    FolderRecord* dir = store->dirs.Get(dirId);
    return dir ? dir->path.c_str() : nullptr;
}

const char16_t* AccountCliTemplateGetFullName(const AcctCliTemplateStore* store, uint32_t templateId) {
    TemplateRecord* record = store->Find(templateId);
    return record ? record->name.c_str() : nullptr;
}

const char16_t* AccountCliTemplateGetName(const AcctCliTemplateStore* store, uint32_t templateId) {
    TemplateRecord* record = store->Find(templateId);
    if (!record)
        return nullptr;
    // Only the part after the last "\" is returned, so "PvP\Spike" gives "Spike". It points into
    // the full name and lives as long as the record.
    size_t slash = record->name.rfind(u'\\');
    return record->name.c_str() + (slash == std::u16string::npos ? 0 : slash + 1);
}

unsigned AccountCliTemplateGetStore(const AcctCliTemplateStore* store, uint32_t templateId) {
    TemplateRecord* record = store->Find(templateId);
    // An unknown id gives the number of stores, a value that no record carries; the type query
    // below does the same with the number of types.
    return record ? record->store : ACCOUNT_TEMPLATE_STORES;
}

unsigned AccountCliTemplateGetType(const AcctCliTemplateStore* store, uint32_t templateId) {
    TemplateRecord* record = store->Find(templateId);
    return record ? record->type : ACCOUNT_TEMPLATE_TYPES;
}

bool AccountCliTemplateIsValid(const AcctCliTemplateStore* store, uint32_t templateId) {
    return store->Find(templateId) != nullptr;
}

bool AccountCliTemplateGetSkill(AcctCliTemplateStore* store, uint32_t templateId, AcctTemplateSkill* data,
                                unsigned* error) {
    return GetTyped(store, templateId, ACCOUNT_TEMPLATE_TYPE_SKILL, data, error);
}

bool AccountCliTemplateGetEquip(AcctCliTemplateStore* store, uint32_t templateId, AcctTemplateEquip* data,
                                unsigned* error) {
    return GetTyped(store, templateId, ACCOUNT_TEMPLATE_TYPE_EQUIP, data, error);
}

bool AccountCliTemplateSaveSkill(AcctCliTemplateStore* store, unsigned storeId, const char16_t name[],
                                 const AcctTemplateSkill& data, unsigned* error, uint32_t* templateId) {
    // The buffer starts as zeros, so words beyond a smaller skill record are defined when they are
    // stored.
    uint32_t words[DATA_WORDS] = {};
    memcpy(words, &data, sizeof(data));
    return SaveData(store, storeId, ACCOUNT_TEMPLATE_TYPE_SKILL, name, words, true, error, templateId);
}

bool AccountCliTemplateSaveEquip(AcctCliTemplateStore* store, unsigned storeId, const char16_t name[],
                                 const AcctTemplateEquip& data, unsigned* error, uint32_t* templateId) {
    uint32_t words[DATA_WORDS] = {};
    memcpy(words, &data, sizeof(data));
    return SaveData(store, storeId, ACCOUNT_TEMPLATE_TYPE_EQUIP, name, words, true, error, templateId);
}

bool AccountCliTemplateRename(AcctCliTemplateStore* store, uint32_t templateId, const char16_t newName[],
                              unsigned* error) {
    *error = ACCOUNT_TEMPLATE_ERROR_NONE;
    TemplateRecord* record = store->Find(templateId);
    if (!record || !newName) {
        *error = ACCOUNT_TEMPLATE_ERROR_INVALID_NAME;
        return false;
    }
    // A template not read yet is read first, so the new file holds its code
    // rather than an empty record.
    if (!LoadData(record, error))
        return false;
    // The data is copied out first, so saving works from its own buffer and not from the words of
    // a record in the store.
    uint32_t words[DATA_WORDS];
    memcpy(words, record->data, sizeof(words));
    uint32_t newId = 0;
    // Overwriting is off, so renaming onto an existing file fails and leaves both templates alone.
    // The new file is written before the old one is deleted, so a failure in between does not lose
    // the template.
    if (!SaveData(store, ACCOUNT_TEMPLATE_STORE_LOCAL, record->type, newName, words, false, error, &newId))
        return false;
    // The new name led back to the same record, as when both names give the same key, so deleting
    // it would remove the template just saved.
    if (newId == templateId)
        return true;
    // A successful rename therefore gives the template a new id, announced as added before the old
    // id is announced as removed. If the delete fails, both records remain and the error is
    // returned.
    return AccountCliTemplateDelete(store, templateId, error);
}

bool AccountCliTemplateDelete(AcctCliTemplateStore* store, uint32_t templateId, unsigned* error) {
    *error = ACCOUNT_TEMPLATE_ERROR_NONE;
    TemplateRecord* record = store->Find(templateId);
    if (!record) {
        *error = ACCOUNT_TEMPLATE_ERROR_FILE;
        return false;
    }
    // A template found below a subfolder that is a symbolic link out of
    // the template folder is not deleted there.
    if (record->store == ACCOUNT_TEMPLATE_STORE_LOCAL &&
        (!PathIsWithin(store->Folder(record->type).c_str(), record->file.c_str()) ||
         !PathDeleteFile(record->file.c_str()))) {
        *error = ACCOUNT_TEMPLATE_ERROR_FILE;
        return false;
    }
    // The record goes only after its file is gone; on failure it stays listed, in step with the
    // disk.
    RemoveTemplate(store, record);
    return true;
}
