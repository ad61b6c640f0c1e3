// The record vocabulary, the check of a writer's buffer, the walk every
// back-end runs (thread binding, context table, results) and the built-in
// entries.
#include "Engine/Gr/GrDdi.h"

#include "Engine/Gr/Dx9/Dx9Ddi.h"
#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Null/NullDdi.h"
#include "Engine/Gr/Record/RecDdi.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A buffer of records built word by word.
struct Buffer {
    // Exercises the command buffer from both ends: buffers are written by hand, word by word, then
    // given to the check or to a back-end. The recording back-end turns the records it runs into
    // lines of text, answers with results set by the test and shows its thread binding and slot
    // count. Its state is shared between tests, so they reset it or leave it unbound. The last
    // tests go through a device's queues instead and look at which records reach the back-end in
    // which call.
    std::vector<uint32_t> words;

    // The size word follows from the payload given, not from the command, so a test can build a
    // record that is wrong for its command. Two payload words give 8 + 4 * 2 = 16 bytes. Returning
    // the buffer lets calls be chained.
    Buffer& Add(uint32_t command, std::initializer_list<uint32_t> payload) {
        words.push_back(uint32_t(8 + 4 * payload.size()));
        words.push_back(command);
        words.insert(words.end(), payload);
        return *this;
    }
    uint32_t Bytes() const { return uint32_t(4 * words.size()); }
    const void* Data() const { return words.data(); }
};

TEST(GrDdi, AddressesTravelAsTwoWords) {
    int value = 0;
    DdiPtr ptr;
    ptr.Set(&value);
    EXPECT_EQ(ptr.Get<int>(), &value);
    // The low word comes first. Where addresses have 32 bits, this also requires the high word to
    // be 0.
    EXPECT_EQ(uint64_t(ptr.lo) | (uint64_t(ptr.hi) << 32), uint64_t(reinterpret_cast<uintptr_t>(&value)));
    ptr.Set(nullptr);
    EXPECT_EQ(ptr.Get<int>(), nullptr);
}

TEST(GrDdi, CheckRecords) {
    struct Case {
        const char* name;
        Buffer buffer;
        bool ok;
    };
    // Each failing case breaks one rule. CLEAR needs 16 bytes and gets 12; three clip planes need
    // 64 bytes and the record has 32. The batch cases turn on the total, which counts the 16 bytes
    // of DRAW_BATCH: with a SELECT_SHADER of 16 bytes only 32 fits, 48 runs past the buffer, and
    // 24 ends in the middle of the second record.
    const Case kCases[] = {
        {"empty", Buffer{}, true},
        {"clear", Buffer{}.Add(DDI_CMD_CLEAR, {1, 0}), true},
        {"clear too short", Buffer{}.Add(DDI_CMD_CLEAR, {1}), false},
        {"no command 19", Buffer{}.Add(19, {}), false},
        {"command 35", Buffer{}.Add(35, {}), false},
        {"two clip planes", Buffer{}.Add(DDI_CMD_SET_CLIP_PLANES, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}), true},
        {"clip plane count too large", Buffer{}.Add(DDI_CMD_SET_CLIP_PLANES, {1, 3, 0, 0, 0, 0}), false},
        {"touch two words", Buffer{}.Add(DDI_CMD_TOUCH_TEXTURES, {2, 0, 0}), true},
        {"touch count wrong", Buffer{}.Add(DDI_CMD_TOUCH_TEXTURES, {3, 0, 0}), false},
        {"empty batch", Buffer{}.Add(DDI_CMD_DRAW_BATCH, {0, 16}), true},
        {"batch with shader", Buffer{}.Add(DDI_CMD_DRAW_BATCH, {0, 32}).Add(DDI_CMD_SELECT_SHADER, {1, 0}), true},
        {"batch total past the end", Buffer{}.Add(DDI_CMD_DRAW_BATCH, {0, 48}).Add(DDI_CMD_SELECT_SHADER, {1, 0}),
         false},
        {"batch total splits a record",
         Buffer{}.Add(DDI_CMD_DRAW_BATCH, {0, 24}).Add(DDI_CMD_SELECT_SHADER, {1, 0}), false},
        {"draw outside a batch", Buffer{}.Add(DDI_CMD_SET_COLLAGE, {1, 0}), false},
        {"frame command inside a batch", Buffer{}.Add(DDI_CMD_DRAW_BATCH, {0, 32}).Add(DDI_CMD_CLEAR, {0, 0}), false},
    };
    for (const Case& c : kCases) {
        const char* why = nullptr;
        // The reason stays null when the check passes, and a null string must not be streamed.
        EXPECT_EQ(GrDdiCheckRecords(c.buffer.Bytes(), c.buffer.Data(), &why), c.ok) << c.name << ": " << (why ? why : "");
    }
    // A size word that is not a multiple of 4, or runs past the buffer.
    const uint32_t odd[4] = {14, DDI_CMD_CLEAR, 0, 0};
    // These are built without Buffer, which can only produce sizes that are multiples of 4 and
    // agree with the payload. The calls also cover leaving out the reason pointer.
    EXPECT_FALSE(GrDdiCheckRecords(16, odd));
    const uint32_t past[4] = {20, DDI_CMD_CLEAR, 0, 0};
    EXPECT_FALSE(GrDdiCheckRecords(16, past));
}

TEST(GrDdi, CommandNamesAndSizes) {
    EXPECT_STREQ(GrDdiCommandName(DDI_CMD_TEXTURE_REGION), "TEXTURE_REGION");
    // 19 and 31 are gaps inside the table, while DDI_CMDS is the first number past it; callers get
    // null for both kinds.
    EXPECT_EQ(GrDdiCommandName(19), nullptr);
    EXPECT_EQ(GrDdiCommandName(31), nullptr);
    EXPECT_EQ(GrDdiCommandName(DDI_CMDS), nullptr);
    EXPECT_EQ(GrDdiRecordBytes(DDI_CMD_CREATE, 0), 20u);
    EXPECT_EQ(GrDdiRecordBytes(DDI_CMD_DRAW, 0), 52u);
    EXPECT_EQ(GrDdiRecordBytes(DDI_CMD_TOUCH_TEXTURES, 2), 20u);
    // Four times this count wraps to 0 in 32 bits, which would pass for a 12-byte record. The
    // bound answers 0 instead.
    EXPECT_EQ(GrDdiRecordBytes(DDI_CMD_TOUCH_TEXTURES, 0x40000000), 0u);
}

// A back-end copies the table and calls through it at will: every entry,
// including the stand-ins of modules not built yet, must be callable.
TEST(GrDdi, CallbackTableHasNoEmptyEntry) {
    const GrDdiCallbacks* table = GrDdiGetCallbacks();
    void* entries[44];
    // Ties the number 44 to the table, so adding or removing a callback stops the build until the
    // loop below covers it.
    static_assert(sizeof(entries) == sizeof(GrDdiCallbacks));
    memcpy(entries, table, sizeof(entries));
    for (unsigned i = 0; i < 44; ++i)
        EXPECT_NE(entries[i], nullptr) << i;
    // A texture's format candidates: its own, then A8R8G8B8, then none.
    HGrTexture texture = GrTextureCreateRenderTargetFormat({8, 8}, GR_FORMAT_R5G6B5, false);
    const uint32_t id = GrTextureGetId(texture);
    uint32_t format = 0, bits = 1;
    EXPECT_TRUE(table->textureGetFormat(id, 0, &format, &bits));
    EXPECT_EQ(format, uint32_t(GR_FORMAT_R5G6B5));
    EXPECT_EQ(bits, 16u);
    EXPECT_TRUE(table->textureGetFormat(id, 1, &format, &bits));
    EXPECT_EQ(format, uint32_t(GR_FORMAT_A8R8G8B8));
    // Running out of candidates is reported by the return value, yet both outputs are still
    // written, as the next two checks require.
    EXPECT_FALSE(table->textureGetFormat(id, 2, &format, &bits));
    EXPECT_EQ(format, 27u);
    EXPECT_EQ(bits, 0u);
    EXPECT_TRUE(table->textureExists(id));
    GrTextureClose(texture);
    // The handle closed above was the only one, so its id must stop resolving at once.
    EXPECT_FALSE(table->textureExists(id));
    EXPECT_STREQ(table->matConstGetName(5), "");
}

class GrDdiWalk : public ::testing::Test {
protected:
    // Resetting before and after keeps a result or binding set by one test from reaching the next,
    // whatever the order they run in.
    void SetUp() override { RecDdiReset(); }
    void TearDown() override { RecDdiReset(); }
};

TEST_F(GrDdiWalk, EmptyBufferAnswersZero) {
    // A null pointer is fine with 0 bytes: the walk reads nothing before it has tested the size.
    EXPECT_EQ(RecDdiExecute(0, 0, nullptr), DDI_RESULT_OK);
    EXPECT_EQ(Dx9DdiExecute(0, 0, nullptr), DDI_RESULT_OK);
    EXPECT_EQ(GrDdiUnavailableExecute(0, 0, nullptr), DDI_RESULT_OK);
    // The recorder's walk grew its table to cover context 0; nothing else.
    EXPECT_TRUE(RecDdiIsBound());
    // Leave it unbound for the next tests: a probe trims the table.
    RecDdiExecute(0, Buffer{}.Add(DDI_CMD_PROBE_CAPS, {0, 0, 0, 0, 0, 0, 0, 0}).Bytes(),
                  Buffer{}.Add(DDI_CMD_PROBE_CAPS, {0, 0, 0, 0, 0, 0, 0, 0}).Data());
    // The probe's walk still had slot 0, but with no context in it; trimming dropped the slot, and
    // the empty table released the thread.
    EXPECT_FALSE(RecDdiIsBound());
}

TEST_F(GrDdiWalk, ProbeLeavesBackEndUnboundAndEnumKeepsIt) {
    const Buffer probe = Buffer{}.Add(DDI_CMD_PROBE_CAPS, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(RecDdiExecute(0, probe.Bytes(), probe.Data()), DDI_RESULT_OK);
    EXPECT_FALSE(RecDdiIsBound());
    EXPECT_EQ(RecDdiContextSlots(), 0u);
    // Another thread may now make the first call.
    std::thread other([&] { EXPECT_EQ(RecDdiExecute(0, probe.Bytes(), probe.Data()), DDI_RESULT_OK); });
    // Joined before this thread calls again. The other thread's probe has released the binding as
    // well, so the next call can bind this thread.
    other.join();

    const Buffer modes = Buffer{}.Add(DDI_CMD_ENUM_MODES, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Unlike the probe, listing modes does not trim, so the empty slot 0 stays and keeps this
    // thread bound.
    EXPECT_EQ(RecDdiExecute(0, modes.Bytes(), modes.Data()), DDI_RESULT_NO_MORE);
    EXPECT_TRUE(RecDdiIsBound());
    EXPECT_EQ(RecDdiContextSlots(), 1u);
    // The statement runs in a child process, so the failed call leaves the binding here as it was.
    // The text is the message of the thread assertion in Execute.
    EXPECT_DEATH(
        {
            std::thread late([&] { RecDdiExecute(0, probe.Bytes(), probe.Data()); });
            late.join();
        },
        "s_threadId == threadId");
    // Made from the bound thread, the probe is accepted and frees the back-end for later tests.
    RecDdiExecute(0, probe.Bytes(), probe.Data());
    EXPECT_FALSE(RecDdiIsBound());
}

TEST_F(GrDdiWalk, ContextTableTrimsFromTheEnd) {
    // An all-null table is enough, since CREATE only needs an address that is not null and nothing
    // here calls through the table.
    GrDdiCallbacks callbacks = {};
    DdiCmdCreate create = {};
    create.bytes = sizeof(create);
    create.command = DDI_CMD_CREATE;
    create.callbacks.Set(&callbacks);
    const GrDdiCommand destroy = {8, DDI_CMD_DESTROY};
    EXPECT_EQ(RecDdiExecute(1, sizeof(create), &create), DDI_RESULT_OK);
    EXPECT_EQ(RecDdiExecute(3, sizeof(create), &create), DDI_RESULT_OK);
    // Id 3 needs slots 0 to 3, although only 1 and 3 hold contexts.
    EXPECT_EQ(RecDdiContextSlots(), 4u);
    EXPECT_EQ(RecDdiExecute(3, sizeof(destroy), &destroy), DDI_RESULT_OK);
    EXPECT_EQ(RecDdiContextSlots(), 2u);  // slot 0 empty, slot 1 the live context
    EXPECT_TRUE(RecDdiHasContext(1));
    EXPECT_FALSE(RecDdiHasContext(0));
    EXPECT_TRUE(RecDdiIsBound());
    // With slot 1 emptied no live context remains, so slot 0 goes too and the thread is released.
    EXPECT_EQ(RecDdiExecute(1, sizeof(destroy), &destroy), DDI_RESULT_OK);
    EXPECT_EQ(RecDdiContextSlots(), 0u);
    EXPECT_FALSE(RecDdiIsBound());
}

TEST_F(GrDdiWalk, EveryRecordRunsAndTheLastAnswers) {
    // The batch total of 32 is 16 bytes for DRAW_BATCH and 16 for SELECT_SHADER. The dispatch runs
    // the inner record and the walk steps over both, so CLEAR is the next record it sees.
    const Buffer buffer = Buffer{}
                              .Add(DDI_CMD_COPY_BACKBUFFER, {1})
                              .Add(DDI_CMD_DRAW_BATCH, {0xff000000, 32})
                              .Add(DDI_CMD_SELECT_SHADER, {4, 0})
                              .Add(DDI_CMD_CLEAR, {2, 0});
    // The first record's failure must neither stop the walk nor show in the result, because CLEAR
    // answers last.
    RecDdiSetResult(DDI_CMD_COPY_BACKBUFFER, DDI_RESULT_UNSUPPORTED);
    EXPECT_EQ(RecDdiExecute(0, buffer.Bytes(), buffer.Data()), DDI_RESULT_OK);
    // The indented line is the record that ran as part of the batch.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("COPY_BACKBUFFER texture=1", "DRAW_BATCH ambient=0xff000000 total=32",
                                               "  SELECT_SHADER shader=4 flags=0x0", "CLEAR flags=2 color=0x00000000"));
    // A lost device (2) or a skipped batch (3) count as done.
    RecDdiSetResult(DDI_CMD_CLEAR, DDI_RESULT_DEVICE_LOST);
    EXPECT_EQ(RecDdiExecute(0, buffer.Bytes(), buffer.Data()), DDI_RESULT_OK);
    RecDdiSetResult(DDI_CMD_CLEAR, DDI_RESULT_NO_DEVICE);
    // Only the results 2 and 3 are turned into success; other failures of the last record reach
    // the caller.
    EXPECT_EQ(RecDdiExecute(0, buffer.Bytes(), buffer.Data()), DDI_RESULT_NO_DEVICE);

    const Buffer unknown = Buffer{}.Add(31, {}).Add(DDI_CMD_SELECT_SHADER, {1, 0});
    EXPECT_EQ(RecDdiExecute(0, unknown.Bytes(), unknown.Data()), DDI_RESULT_FAILED);
    // Eleven payload words make the full 52 bytes of a DRAW, so its place outside a batch is the
    // only thing wrong with it.
    const Buffer stray = Buffer{}.Add(DDI_CMD_DRAW, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_DEATH(RecDdiExecute(0, stray.Bytes(), stray.Data()), "Encountered draw command outside of draw batch");
}

TEST_F(GrDdiWalk, BuiltInEntries) {
    const Buffer probe = Buffer{}.Add(DDI_CMD_PROBE_CAPS, {0, 0, 0, 0, 0, 0, 0, 0});
    const Buffer clear = Buffer{}.Add(DDI_CMD_CLEAR, {1, 0});
    EXPECT_EQ(NullDdiExecute(0, probe.Bytes(), probe.Data()), DDI_RESULT_UNSUPPORTED);
    // The null back-end refuses even an empty buffer, where the other entries answer 0.
    EXPECT_EQ(NullDdiExecute(0, 0, nullptr), DDI_RESULT_UNSUPPORTED);
    EXPECT_EQ(Dx9DdiExecute(0, probe.Bytes(), probe.Data()), DDI_RESULT_NO_INTERFACE);
    EXPECT_EQ(Dx9DdiExecute(0, clear.Bytes(), clear.Data()), DDI_RESULT_NO_INTERFACE);
    const Buffer unknown = Buffer{}.Add(19, {});
    // An unused command number gives FAILED, which keeps it apart from the NO_INTERFACE that known
    // commands get here.
    EXPECT_EQ(Dx9DdiExecute(0, unknown.Bytes(), unknown.Data()), DDI_RESULT_FAILED);
    EXPECT_EQ(Dx9DdiExecute(0, probe.Bytes(), probe.Data()), DDI_RESULT_NO_INTERFACE);  // trims again

    EXPECT_EQ(GrDdiGetEntry(DDI_INTERFACE_NULL), NullDdiExecute);
    EXPECT_EQ(GrDdiGetEntry(DDI_INTERFACE_DX9), Dx9DdiExecute);
    EXPECT_EQ(GrDdiGetEntry(DDI_INTERFACE_GLES3), GrDdiUnavailableExecute);
    EXPECT_EQ(GrDdiExecute(DDI_INTERFACE_GLES3, 0, probe.Bytes(), probe.Data()), DDI_RESULT_NO_INTERFACE);
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    EXPECT_EQ(GrDdiGetEntry(DDI_INTERFACE_GLES3), RecDdiExecute);
    // Null brings the built-in entry back, so the recorder does not stay installed for later
    // tests.
    GrDdiSetEntry(DDI_INTERFACE_GLES3, nullptr);
    EXPECT_EQ(GrDdiGetEntry(DDI_INTERFACE_GLES3), GrDdiUnavailableExecute);
    // Id 4 is stopped by the switch in DefaultEntry, whose message contains this text, before it
    // can index the table.
    EXPECT_DEATH(GrDdiGetEntry(4), "interfaceId");
}

// Appends during a submission go to the next queue.
using GrQueue = GrRecordTest;

// Queues are submitted in order, each as a call of its own. A record appended to the running queue
// moves on to the next one, and after queue 2 that is queue 0 again.
TEST_F(GrQueue, AppendDuringSubmissionGoesToTheNextQueue) {
    HGrDevice device = CreateDevice();
    GrDevUpdate(device);
    // Drops the lines recorded while the device was set up, so that the lists below hold only this
    // test's records.
    RecDdiTakeLines();
    RecDdiSetHook([](uint32_t contextId, const GrDdiCommand* record, const GrDdiCallbacks&) {
        if (record->command == DDI_CMD_FREE) {  // queue 0 is running: lands in queue 1
            auto* clear = GrDevQueueRecordById<DdiCmdClear>(contextId, GR_QUEUE_FREE, DDI_CMD_CLEAR);
            clear->flags = 1;
            clear->color = 0x11;
        }
        if (record->command == DDI_CMD_WINDOW_OP) {  // queue 2 is running: lands in queue 0
            auto* clear = GrDevQueueRecordById<DdiCmdClear>(contextId, GR_QUEUE_FRAME, DDI_CMD_CLEAR);
            clear->flags = 1;
            clear->color = 0x22;
        }
        return -1;
    });
    auto* free = GrDevQueueRecord<DdiCmdFree>(device, GR_QUEUE_FREE, DDI_CMD_FREE);
    free->type = DDI_ID_TEXTURE;
    free->id = 77;
    *GrDevQueueRecord<DdiCmdWindowOp>(device, GR_QUEUE_FRAME, DDI_CMD_WINDOW_OP) =
        DdiCmdWindowOp{{sizeof(DdiCmdWindowOp), DDI_CMD_WINDOW_OP}, 0, 0, 0};
    EXPECT_TRUE(GrDevSubmitQueues(device));
    // The first CLEAR goes out in the same pass because queue 1 had not run yet. The second landed
    // in queue 0, whose turn was over, and so is absent here.
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("FREE type=10 id=77"), ElementsAre("CLEAR flags=1 color=0x00000011"),
                                         ElementsAre("WINDOW_OP op=0 a=0 b=0")));
    // One past the last queue index stands for no queue being submitted.
    EXPECT_EQ(GrDevQueueFlushing(device), GR_QUEUES);
    // The record redirected from queue 2 waited in queue 0.
    EXPECT_TRUE(GrDevSubmitQueues(device));
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("CLEAR flags=1 color=0x00000022")));
    // Nothing queued: no call at all.
    EXPECT_TRUE(GrDevSubmitQueues(device));
    // Checks calls and not lines, since a call with an empty buffer would leave no line.
    EXPECT_TRUE(RecDdiTakeCalls().empty());
}

TEST_F(GrQueue, OnlyTheLastNonEmptyQueueDecides) {
    HGrDevice device = CreateDevice();
    GrDevUpdate(device);
    // FREE fails in queue 0 while CLEAR succeeds in a later queue, so the first submission still
    // returns true.
    RecDdiSetResult(DDI_CMD_FREE, DDI_RESULT_FAILED);
    auto* free = GrDevQueueRecord<DdiCmdFree>(device, GR_QUEUE_FREE, DDI_CMD_FREE);
    free->type = DDI_ID_TEXTURE;
    free->id = 1;
    *GrDevQueueRecord<DdiCmdClear>(device, GR_QUEUE_FRAME, DDI_CMD_CLEAR) = DdiCmdClear{{16, DDI_CMD_CLEAR}, 0, 0};
    EXPECT_TRUE(GrDevSubmitQueues(device));
    // The first submission used up the old record, so a new one is needed. This time it is in the
    // only queue with records, and its failure becomes the result.
    free = GrDevQueueRecord<DdiCmdFree>(device, GR_QUEUE_FREE, DDI_CMD_FREE);
    free->type = DDI_ID_TEXTURE;
    free->id = 1;
    EXPECT_FALSE(GrDevSubmitQueues(device));
}

}  // namespace
