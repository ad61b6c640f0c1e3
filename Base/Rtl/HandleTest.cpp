/*
 * Drives the handle table through create, lookup, duplicate and close, using an object whose
 * destructor bumps a counter in the fixture to show when the last reference went. The table is
 * shared by the whole process, and its chunks and free lists carry over from test to test, so
 * chunk counts are compared with a value read at the start. Fatal cases run in a child process, so
 * the parent's handles stay open and still have to be closed.
 */
#include "Base/Rtl/Handle.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr uint32_t KEY_FILE = HandleKey("file");
constexpr uint32_t KEY_TEXTURE = HandleKey("grtx");

class Counted : public CHandleObject {
public:
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }

private:
    // A plain int in the fixture, not atomic: objects must be deleted on one thread at a time.
    int* m_deleted;
};

// Each test leaves no handle open, so the table starts empty.
class HandleTest : public testing::Test {
protected:
    // A fatal failure here skips the test body, so a handle leaked by an earlier test shows up at
    // once.
    void SetUp() override { ASSERT_EQ(HandleCountOpen(), 0u); }
    void TearDown() override { EXPECT_EQ(HandleCountOpen(), 0u); }
    int m_deleted = 0;
};

using HandleDeathTest = HandleTest;

}  // namespace

TEST(HandleKey, FourCharacterCodes) {
    EXPECT_EQ(HandleKey("file"), 0x66696C65u);
    EXPECT_EQ(HandleKey("cmd"), 0x00636D64u);
    EXPECT_EQ(HandleKey("mdl "), 0x6D646C20u);
}

TEST_F(HandleTest, AFullChunkOpensTheNextAndChunksOutliveTheLastClose) {
    // Earlier tests may have left chunks behind (they are kept), so fill
    // those first: the handle that adds a chunk is that chunk's first record.
    auto* object = new Counted(&m_deleted);
    // Read before the first create, which may itself add a chunk.
    const unsigned keptChunks = HandleCountChunks();
    std::vector<HandleRec*> handles;
    while (HandleCountChunks() == keptChunks) {
        // With two chunks kept, 512 creates fit and the 513th adds the third, so the size seen
        // here is at most 512. The bound also ends the loop if no chunk is ever added.
        ASSERT_LE(handles.size(), keptChunks * HANDLE_CHUNK_RECORDS);
        handles.push_back(HandleCreate(object, "HFile", KEY_FILE));
    }
    EXPECT_EQ(HandleCountChunks(), keptChunks + 1);
    HandleRec* first = handles.back();
    // The chunk's records come out in address order.
    for (unsigned i = 1; i < HANDLE_CHUNK_RECORDS; ++i) {
        // No handle closes in this loop, so each create pops the head of the list that the new
        // chunk filled.
        handles.push_back(HandleCreate(object, "HFile", KEY_FILE));
        ASSERT_EQ(handles.back(), first + i);
    }
    EXPECT_EQ(HandleCountChunks(), keptChunks + 1);
    // The chunk's 256 records are all in use, so this create must open another.
    handles.push_back(HandleCreate(object, "HFile", KEY_FILE));
    EXPECT_EQ(HandleCountChunks(), keptChunks + 2);
    // Chunks are separate allocations, so the new record may lie on either side of the first
    // chunk, but not within it.
    EXPECT_TRUE(handles.back() < first || handles.back() >= first + HANDLE_CHUNK_RECORDS);
    EXPECT_EQ(object->m_refCount, handles.size());

    for (HandleRec* handle : handles)
        HandleClose(handle);
    EXPECT_EQ(m_deleted, 1);
    // The last close keeps every chunk; the next create reuses a record.
    EXPECT_EQ(HandleCountChunks(), keptChunks + 2);
    HandleRec* handle = HandleCreate(new Counted(&m_deleted), "HFile", KEY_FILE);
    EXPECT_EQ(HandleCountChunks(), keptChunks + 2);
    HandleClose(handle);
}

TEST_F(HandleTest, ClosedRecordIsNotReusedAtOnce) {
    auto* object = new Counted(&m_deleted);
    // Holds a reference, so closing the others does not delete the object. On a fresh table this
    // create takes record 0 and queues the other 255 on the list that creates draw from.
    HandleRec* keep = HandleCreate(object, "HFile", KEY_FILE);
    HandleRec* first = HandleCreate(object, "HFile", KEY_FILE);
    HandleClose(first);
    // The closed record went on the other list. On a fresh table it was record 1, and this create
    // takes record 2.
    HandleRec* second = HandleCreate(object, "HFile", KEY_FILE);
    EXPECT_NE(second, first);
    HandleClose(second);
    HandleClose(keep);
}

TEST_F(HandleTest, ObjectLivesUntilItsLastHandleCloses) {
    auto* object = new Counted(&m_deleted);
    HandleRec* a = HandleCreate(object, "HFile", KEY_FILE);
    HandleRec* b = HandleDuplicate(a);
    EXPECT_NE(a, b);
    EXPECT_EQ(HandleLookup(b, KEY_FILE), object);
    EXPECT_STREQ(b->typeName, "HFile");
    EXPECT_EQ(object->m_refCount, 2u);
    HandleClose(a);
    EXPECT_EQ(m_deleted, 0);
    EXPECT_EQ(HandleLookup(b, KEY_FILE), object);
    HandleClose(b);
    EXPECT_EQ(m_deleted, 1);
}

TEST_F(HandleTest, KeyZeroAcceptsAnyKeyAndNullLooksUpAsNull) {
    auto* object = new Counted(&m_deleted);
    // The wildcard works only as the record's own key; passing 0 to a lookup of a record with
    // another key is still fatal.
    HandleRec* handle = HandleCreate(object, "HProfile", HANDLE_KEY_ANY);
    EXPECT_EQ(HandleLookup(handle, KEY_FILE), object);
    EXPECT_EQ(HandleLookup(handle, KEY_TEXTURE), object);
    EXPECT_EQ(HandleLookup(nullptr, KEY_FILE), nullptr);
    // Does nothing, whereas HandleClose asserts on null.
    HandleCloseSafe(nullptr);
    HandleCloseSafe(handle);
    EXPECT_EQ(m_deleted, 1);
}

namespace {

// The callbacks are plain function pointers with no context argument, so what they see is kept in
// globals that the test clears first.
std::vector<std::pair<HandleRec*, HandleRec*>> s_duplicates;
std::vector<HandleRec*> s_closed;

void RecordDuplicate(HandleRec* oldRec, HandleRec* newRec) {
    s_duplicates.emplace_back(oldRec, newRec);
}
// Runs before the record joins a free list, so its address still identifies the handle being
// closed.
void RecordClose(HandleRec* rec) {
    EXPECT_EQ(rec->object, nullptr);  // cleared before the callback
    s_closed.push_back(rec);
}

}  // namespace

TEST_F(HandleTest, CallbacksSeeDuplicatesAndCloses) {
    s_duplicates.clear();
    s_closed.clear();
    auto* object = new Counted(&m_deleted);
    HandleRec* a = HandleCreate(object, "HSound", HandleKey("asnd"), RecordClose, RecordDuplicate);
    HandleRec* b = HandleDuplicate(a);
    ASSERT_EQ(s_duplicates.size(), 1u);
    EXPECT_EQ(s_duplicates[0], std::make_pair(a, b));
    // The copy carries the callbacks too, which is why closing b is recorded as well as closing a.
    EXPECT_EQ(b->closeFunc, RecordClose);
    HandleClose(b);
    HandleClose(a);
    EXPECT_EQ(s_closed, (std::vector<HandleRec*>{b, a}));
}

TEST_F(HandleTest, ThreadsShareObjectsSafely) {
    constexpr int kObjects = 8;
    std::vector<Counted*> objects;
    std::vector<HandleRec*> roots;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(new Counted(&m_deleted));
        // The root handle keeps its object's count at 1 or more while the threads run, so no
        // thread deletes an object or touches m_deleted.
        roots.push_back(HandleCreate(objects.back(), "HModel", HandleKey("mdl ")));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<HandleRec*> mine;
            for (int i = 0; i < 20000; ++i) {
                // 7 and 8 share no factor, so eight steps in a row visit all eight objects; t
                // shifts the starting point so that threads overlap on different ones.
                const int which = (i * 7 + t) % kObjects;
                // Two steps in three duplicate and the third closes, a net gain of one handle,
                // until 300 are held; then duplicating steps close instead. A thread thus holds
                // more than one chunk's 256 records, so the table grows while others use it.
                if (mine.size() < 300 && i % 3 != 2) {
                    mine.push_back(HandleDuplicate(roots[which]));
                } else if (!mine.empty()) {
                    HandleRec* handle = mine.back();
                    mine.pop_back();
                    ASSERT_NE(HandleLookup(handle, HandleKey("mdl ")), nullptr);
                    HandleClose(handle);
                }
            }
            for (HandleRec* handle : mine)
                HandleClose(handle);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A lost or doubled count update would leave something other than the root's single reference.
    for (int i = 0; i < kObjects; ++i)
        EXPECT_EQ(objects[i]->m_refCount, 1u);
    EXPECT_EQ(m_deleted, 0);
    for (HandleRec* root : roots)
        HandleClose(root);
    EXPECT_EQ(m_deleted, kObjects);
}

TEST_F(HandleDeathTest, WrongAccessKeyIsFatal) {
    auto* object = new Counted(&m_deleted);
    HandleRec* handle = HandleCreate(object, "HGrTexture", KEY_TEXTURE);
    // The first key printed is the one passed in, the second the record's: "file" is 66 69 6c 65
    // and "grtx" is 67 72 74 78.
    EXPECT_DEATH(
        HandleLookup(handle, KEY_FILE),
        "accessKey \\(0x66696c65\\) != rec->accessKey \\(0x67727478\\),  recObject \\(0x[0-9a-f]+\\)");
    HandleClose(handle);
}

TEST_F(HandleDeathTest, ClosedHandleIsFatal) {
    auto* object = new Counted(&m_deleted);
    // Another handle stays open, so the object outlives the closed one.
    HandleRec* keep = HandleCreate(object, "HFile", KEY_FILE);
    // The object is still alive here, so the failures below come from the record's cleared pointer
    // alone.
    HandleRec* stale = HandleCreate(object, "HFile", KEY_FILE);
    HandleClose(stale);
    EXPECT_DEATH(HandleLookup(stale, KEY_FILE), "rec->object");
    EXPECT_DEATH(HandleClose(stale), "rec->object");
    EXPECT_DEATH(HandleDuplicate(stale), "rec->object");
    HandleClose(keep);
}

TEST_F(HandleDeathTest, HandleClosedLastIsFatalNotAReadOfFreedMemory) {
    // Closing the only open handle empties the table; the stale handle must
    // still point at a readable record that fails the lookup.
    HandleRec* stale = HandleCreate(new Counted(&m_deleted), "HFile", KEY_FILE);
    // Deletes the object as well, as this was its only reference; the record stays in its chunk
    // with a null object.
    HandleClose(stale);
    ASSERT_EQ(HandleCountOpen(), 0u);
    EXPECT_DEATH(HandleLookup(stale, KEY_FILE), "rec->object");
    EXPECT_DEATH(HandleClose(stale), "rec->object");
    EXPECT_DEATH(HandleDuplicate(stale), "rec->object");
}

TEST_F(HandleDeathTest, NullObjectOrHandleIsFatal) {
    // The check comes before the reference is added, so a null object is not dereferenced.
    EXPECT_DEATH(HandleCreate(nullptr, "HFile", KEY_FILE), "object");
    EXPECT_DEATH(HandleClose(nullptr), "handle");
    EXPECT_DEATH(HandleDuplicate(nullptr), "handle");
}
