// The sound script compiler and machine on a recording host: stack rules,
// jumps and the instruction limit, waits, children and their play details,
// random draws, values, fades, and the limits that keep a script that plays
// itself bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Rtl/FileId.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndScript.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndScriptAsm.h"
#include "Engine/Sound/SndTestUtil.h"

namespace {

// Checks scripts by assembling text, compiling it and running a context against kHost, whose
// entries write what the script asked for into the Recorder behind g_rec. No time passes in these
// tests: a run returns its delay and the test calls the next run at once, ending children by
// clearing their playing flag. The fixture installs the recorder and host, seeds the random draws,
// and closes contexts before the code they were made from. The last test differs: it drives a real
// child on the mute device with a clock it advances itself.
struct PlayRecord {
    std::u16string name;
    SndPlayInfo info;
};

// The recording host: every child plays until the test ends it.
struct Recorder {
    std::vector<PlayRecord> plays;
    // Grows only when a play succeeds, so it can be shorter than plays.
    std::vector<bool> playing;  // by child number - 1
    std::vector<uint32_t> callbacks;
    std::vector<std::string> fades;
    std::vector<std::u16string> music;
    // The host masks keys with 3, so keys 2 and 6 share a slot.
    int32_t values[4] = {};
    int32_t category3dMode = 0;
    // Plays of this name start a new context of `selfCode` (a cache stand-in).
    std::u16string selfName;
    // Borrowed: the fixture's m_codes closes it.
    HSndScriptCode selfCode = nullptr;
    // Contexts made by self-plays. TearDown closes them, as no test does.
    std::vector<HSndScriptContext> spawned;
};
// The host table holds plain function pointers, so its lambdas can't capture anything and must
// reach the recorder through this global.
Recorder* g_rec = nullptr;

// Handles count from 1, because a null handle tells the script that nothing started.
HSound FakeSound(size_t n) {
    return reinterpret_cast<HSound>(uintptr_t(n));
}
size_t FakeIndex(HSound sound) {
    return size_t(reinterpret_cast<uintptr_t>(sound)) - 1;
}

// The initialiser is positional and must follow the field order of SndScriptHost. Entries with the
// same signature, such as stopAllMusic and invokeCallback, would swap without a compile error.
const SndScriptHost kHost = {
    [](const char16_t name[], const SndPlayInfo& info) -> HSound {
        // Recorded before the context limit can refuse the play, so plays counts attempts that
        // reached the host, not children.
        g_rec->plays.push_back({name, info});
        if (!g_rec->selfName.empty() && g_rec->selfName == name) {
            // Stands in for a script sound: the child is a new context, and null at the context
            // limit makes the play fail.
            HSndScriptContext ctx = SndCreateScriptContext(g_rec->selfCode, {}, 0, 0);
            if (!ctx)
                return nullptr;
            g_rec->spawned.push_back(ctx);
        }
        g_rec->playing.push_back(true);
        // The size after the push is the child's number: the first child gets handle 1 and index
        // 0.
        return FakeSound(g_rec->playing.size());
    },
    [](HSound sound) { return bool(g_rec->playing[FakeIndex(sound)]); },
    [](HSound sound) { g_rec->playing[FakeIndex(sound)] = false; },
    [](HSound sound, uint32_t) { g_rec->playing[FakeIndex(sound)] = false; },
    [](HSound, const MathVec3&) { return true; },
    [](HSound, float) {},
    [](HSound) { return 0.0f; },
    [](const char16_t name[], uint32_t, int32_t, int32_t, int32_t) -> HMusic {
        // All music shares one non-null handle, and musicPlaying answers true for it, so music
        // never ends on this host.
        g_rec->music.push_back(name);
        return reinterpret_cast<HMusic>(uintptr_t(1));
    },
    [](HMusic) { return true; },
    [](HMusic) {},
    [](uint32_t) {},
    [](HMusic, float) {},
    [](uint32_t key) { return g_rec->values[key & 3]; },
    [](uint32_t key, int32_t value) { g_rec->values[key & 3] = value; },
    []() { return int32_t(7); },
    [](int32_t) {},
    [](uint32_t key) { g_rec->callbacks.push_back(key); },
    [](unsigned type, float volume, uint32_t ms) {
        // Written as "type hundredths ms". Adding 0.5 rounds before the cut to int: 0.4 gives
        // about 40.5 and is written as 40.
        g_rec->fades.push_back(std::to_string(type) + " " + std::to_string(int(volume * 100 + 0.5f)) + " " +
                               std::to_string(ms));
    },
    [](float, uint32_t) {},
    [](uint32_t) { return uint32_t(SND_TYPE_EFFECTS); },
    [](uint32_t) { return g_rec->category3dMode; },
};

class SndScriptTest : public testing::Test {
protected:
    void SetUp() override {
        g_rec = &m_rec;
        SndScriptSetHost(&kHost);
        // A fixed seed makes the random tests draw the same numbers on each run.
        SndSeedScriptRandom(12345);
    }
    void TearDown() override {
        // Contexts close before the codes they were created from, and while the host and g_rec are
        // still in place for calls they may make.
        for (HSndScriptContext ctx : m_rec.spawned)
            SndCloseScriptContext(ctx);
        for (HSndScriptContext ctx : m_contexts)
            SndCloseScriptContext(ctx);
        for (HSndScriptCode code : m_codes)
            SndCloseScript(code);
        // The count covers the whole process, so a context left open would also use up the limit
        // for later tests.
        EXPECT_EQ(SndScriptContextCount(), 0u);
        SndScriptSetHost(nullptr);
        // m_rec dies with the fixture, so the pointer must not outlive it.
        g_rec = nullptr;
    }

    // The default name puts the script in "Sounds/", which is where the expected child names get
    // their directory. The container is closed right after compiling, so the code must stand
    // without it. m_codes owns the result.
    HSndScriptCode Compile(const std::string& text, const char16_t* name = u"Sounds/Test.scr") {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SndScriptAssemble(text, &bytes, &error)) << error;
        HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
        EXPECT_TRUE(riff);
        HSndScriptCode code = SndCompileScript(name, riff);
        RiffClose(riff);
        m_codes.push_back(code);
        return code;
    }

    // Creates the context without running it, so a test can set locals or start a second script
    // first. The position {1, 2, 3} has distinct coordinates, so a child's y can be checked as 2.
    HSndScriptContext Start(const std::string& text, uint32_t flags = 0) {
        HSndScriptContext ctx = SndCreateScriptContext(Compile(text), {1, 2, 3}, 480.0f, flags);
        m_contexts.push_back(ctx);
        return ctx;
    }

    Recorder m_rec;
    std::vector<HSndScriptCode> m_codes;
    std::vector<HSndScriptContext> m_contexts;
};

// The value pushed first is the left operand: 5 then 7 gives 5 - 7 = -2, and 3 then 4 makes less
// true. Overflow wraps in both directions: INT32_MAX + 1 is INT32_MIN, and INT32_MIN - 1 is
// INT32_MAX.
TEST_F(SndScriptTest, ArithmeticWrapsAndCompares) {
    HSndScriptContext ctx = Start(R"(
        push 5
        push 7
        sub
        storevar 0
        push 0x7fffffff
        push 1
        add
        storevar 1
        push -2147483648
        push 1
        sub
        storevar 2
        push 3
        push 4
        less
        storevar 3
        push 4
        push 4
        notequal
        storevar 4
    )");
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_EQ(SndScriptGetVariable(ctx, 0), -2);
    EXPECT_EQ(SndScriptGetVariable(ctx, 1), INT32_MIN);
    EXPECT_EQ(SndScriptGetVariable(ctx, 2), INT32_MAX);
    EXPECT_EQ(SndScriptGetVariable(ctx, 3), 1);
    EXPECT_EQ(SndScriptGetVariable(ctx, 4), 0);
}

TEST_F(SndScriptTest, StackUnderflowAndOverflowUseSubstitutes) {
    // The 9 is a marker: if pushvar 200 pushed nothing, storevar 2 would store 9 instead of
    // variable 0's value, which is 0 here.
    HSndScriptContext ctx = Start(R"(
        add            ; nothing on the stack: slot 0 + slot 0
        storevar 0
        pop
        pop            ; popping an empty stack yields slot 0
        storevar 1
        push 9
        pushvar 200    ; a variable past the table reads variable 0
        storevar 2
    )");
    std::string many;
    // Values 0 to 31 fill the 32 slots and 32 to 39 are dropped, so the top is 31. Overwriting the
    // top slot instead would leave 39.
    for (int i = 0; i < 40; ++i)
        many += "push " + std::to_string(i) + "\n";
    many += "storevar 5\n";
    HSndScriptContext full = Start(many);
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_EQ(SndScriptGetVariable(ctx, 0), 0);
    EXPECT_EQ(SndScriptGetVariable(ctx, 2), 0);
    EXPECT_EQ(SndRunScript(full), 0u);
    EXPECT_EQ(SndScriptGetVariable(full, 5), 31);  // pushes past 32 values are dropped
}

TEST_F(SndScriptTest, EndlessLoopStopsAfter499Instructions) {
    HSndScriptContext ctx = Start(R"(
    top: push 77
         callback
         jmp top
    )");
    EXPECT_EQ(SndRunScript(ctx), 0u);
    // 499 instructions: the callback is the 2nd of every 3.
    EXPECT_EQ(m_rec.callbacks.size(), 166u);
    EXPECT_EQ(SndScriptProgramCounter(ctx), SND_SCRIPT_STOPPED);
    // Reaching the limit stops the script for good. A further run returns 0 and calls nothing,
    // rather than getting a fresh allowance.
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_EQ(m_rec.callbacks.size(), 166u);
}

TEST_F(SndScriptTest, WaitThenPlay) {
    HSndScriptContext ctx = Start(R"(
        string "Hit.mp3"
        push 3000
        wait
        push 0
        play
    )");
    // The wait ends the run, and the next run goes on behind it whether or not the time has
    // passed. Keeping the time is the schedule's job.
    EXPECT_EQ(SndRunScript(ctx), 3000u);
    EXPECT_TRUE(m_rec.plays.empty());
    EXPECT_EQ(SndRunScript(ctx), 100u);  // the child still plays
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0].name, u"Sounds/Hit.mp3");
    EXPECT_EQ(m_rec.plays[0].info.position.y, 2.0f);
    m_rec.playing[0] = false;
    // Once the code has ended, the context lasts only as long as its children. With the child
    // gone, the run returns 0 and the child list is empty.
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_EQ(SndScriptChildCount(ctx), 0u);
}

TEST_F(SndScriptTest, WaitOutOfRangeWaitsOneMillisecond) {
    // Valid waits are 1 to 300000 ms; 0 and 300001 lie just outside. The substitute is 1 because a
    // returned 0 would mean that the script has finished, and the schedule would destroy its
    // sound.
    HSndScriptContext ctx = Start("push 0\nwait\npush 300001\nwait\npush 300000\nwait\n");
    EXPECT_EQ(SndRunScript(ctx), 1u);
    EXPECT_EQ(SndRunScript(ctx), 1u);
    EXPECT_EQ(SndRunScript(ctx), 300000u);
}

TEST_F(SndScriptTest, PlayDetailsApplyToTheNextChildOnly) {
    // For volenv the time is pushed first and the value last, so 500 and -600 make one key of -600
    // at 500 ms. The context itself is started with the looping flag, to show that children don't
    // inherit it.
    HSndScriptContext ctx = Start(R"(
        string "a.mp3"
        string "b.mp3"
        push 0
        setduration      ; loops
        push 50
        setvolume
        push -150
        setpan           ; out of range: -1
        push 500
        push -600
        volenv
        push 0
        play
        push 5000
        setduration      ; timed
        push 150
        setpitch
        push 1
        play
        push 2           ; past the table: plays nothing
        play
    )",
                                  SND_FLAG_IMPORTANT | SND_FLAG_LOOPING);
    SndRunScript(ctx);
    ASSERT_EQ(m_rec.plays.size(), 2u);
    const SndPlayInfo& a = m_rec.plays[0].info;
    EXPECT_EQ(a.flags & SND_FLAG_TYPE_MASK, uint32_t(SND_TYPE_EFFECTS));
    // This comes from setduration 0, not from the context's own looping flag, as the second child
    // shows.
    EXPECT_TRUE(a.flags & SND_FLAG_LOOPING);
    EXPECT_TRUE(a.flags & SND_FLAG_IMPORTANT);
    EXPECT_TRUE(a.flags & SND_FLAG_PAN);
    EXPECT_EQ(a.pan, -1.0f);
    EXPECT_EQ(a.volume, -602);  // trunc(2000 log10(0.5))
    // The envelope doesn't replace the fixed volume: both flags are set.
    EXPECT_EQ(a.flags & (SND_FLAG_VOLUME_ENV | SND_FLAG_VOLUME), SND_FLAG_VOLUME_ENV | SND_FLAG_VOLUME);
    ASSERT_EQ(a.volumeEnv.keys.size(), 1u);
    EXPECT_EQ(a.volumeEnv.keys[0].value, -600);
    EXPECT_EQ(a.volumeEnv.keys[0].time, 500u);
    const SndPlayInfo& b = m_rec.plays[1].info;
    EXPECT_FALSE(b.flags & SND_FLAG_LOOPING);  // the base flags keep only important and script bits
    EXPECT_TRUE(b.flags & SND_FLAG_TIMED);
    EXPECT_EQ(b.duration, 5000u);
    // Pan and envelope were used up by the first play, so the second child starts without them.
    EXPECT_FALSE(b.flags & SND_FLAG_PAN);
    EXPECT_TRUE(b.volumeEnv.keys.empty());
    // Pitch is in hundredths: 150 plays at 1.5 times the frequency.
    EXPECT_FLOAT_EQ(b.frequency, 1.5f);
}

TEST_F(SndScriptTest, FirstPlayTakesTheCategory3dMode) {
    m_rec.category3dMode = 2;
    HSndScriptContext ctx = Start("string \"a.mp3\"\npush 0\nplay\npush 0\nplay\n");
    SndRunScript(ctx);
    ASSERT_EQ(m_rec.plays.size(), 2u);
    EXPECT_EQ(m_rec.plays[0].info.flags & 0x1c00u, 0x1c00u);
    // Both plays happen in one run with the same category, so the difference comes from the order
    // alone.
    EXPECT_EQ(m_rec.plays[1].info.flags & 0x1c00u, 0u);
}

TEST_F(SndScriptTest, NamesResolveAgainstTheScriptsDirectory) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SndScriptAssemble("string \"x.mp3\"\nstring \"y.mp3\"\npush 1\nplay\n", &bytes, &error));
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    char16_t idPath[FILE_ID_MAX_PATH];
    // A file-id path has no directory to resolve against, so the strings stay as written: "x.mp3",
    // with no prefix.
    FileIdToPath(1234, idPath);
    HSndScriptCode code = SndCompileScript(idPath, riff);
    RiffClose(riff);
    m_codes.push_back(code);
    EXPECT_EQ(std::u16string(SndScriptString(code, 0)), u"x.mp3");
    // Two strings have numbers 0 and 1, so 2 is the first number past the table.
    EXPECT_EQ(SndScriptString(code, 2), nullptr);
    HSndScriptContext ctx = SndCreateScriptContext(code, {}, 0, 0);
    m_contexts.push_back(ctx);
    SndRunScript(ctx);
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0].name, u"y.mp3");
}

TEST_F(SndScriptTest, RandomOtherNeverRepeatsThePrevious) {
    // randomother takes the previous value, then the low and high bounds: 1 to 3 without 2 leaves
    // 1 and 3. Plain random includes both bounds. The last draw spans 2^32 values, a count that
    // doesn't fit in 32 bits; since any result is valid, it is just popped.
    HSndScriptContext ctx = Start(R"(
        push 2     ; previous
        push 1
        push 3
        randomother
        storevar 0
        push 5
        push 9
        random
        storevar 1
        push -2147483648
        push 2147483647
        random     ; the whole 32-bit range
        pop
    )");
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 300; ++i) {
        // A finished context stays finished, so it must be reset to run again. The draws must go
        // on across resets, or the same one of 1 and 3 would come up 300 times.
        SndResetScript(ctx);
        SndRunScript(ctx);
        const int32_t r = SndScriptGetVariable(ctx, 0);
        // ASSERT rather than EXPECT, because r indexes seen on the next line.
        ASSERT_TRUE(r == 1 || r == 3) << r;
        ++seen[size_t(r)];
        const int32_t d = SndScriptGetVariable(ctx, 1);
        ASSERT_TRUE(d >= 5 && d <= 9) << d;
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
}

TEST_F(SndScriptTest, FadeTypePopsTypeFirstAndIgnoresBadValues) {
    HSndScriptContext ctx = Start(R"(
        push 1500   ; ms
        push 40     ; volume in hundredths
        push 2      ; type
        fadetype
        push 1500
        push 40
        push 9      ; no such type
        fadetype
        push 1500
        push 140    ; volume past full
        push 1
        fadetype
    )");
    SndRunScript(ctx);
    // One entry for three fadetype instructions: type 9 and volume 140 never reach the host. In
    // the entry that remains, 2 is the type pushed last, 40 the volume and 1500 the time.
    EXPECT_EQ(m_rec.fades, (std::vector<std::string>{"2 40 1500"}));
}

TEST_F(SndScriptTest, ValuesLocalsAndSignal) {
    // setglobal and setlocal take the key from the top and the value below it: 11 goes to key 2,
    // and 42 to key 9.
    HSndScriptContext ctx = Start(R"(
        push 11
        push 2
        setglobal
        push 2
        getglobal
        storevar 0
        push 42
        push 9
        setlocal
        push 9
        getlocal
        storevar 1
        push 8
        getlocal
        storevar 2
        push 3
        signal
        getmusicstate
        storevar 3
    )");
    // Set from outside before the first run, as SndAttachScript does with a sound's pending
    // values. The script reads it like a local of its own.
    SndScriptSetLocal(ctx, 8, 5);
    SndRunScript(ctx);
    EXPECT_EQ(SndScriptGetVariable(ctx, 0), 11);
    EXPECT_EQ(SndScriptGetVariable(ctx, 1), 42);
    EXPECT_EQ(SndScriptGetVariable(ctx, 2), 5);
    EXPECT_EQ(SndScriptGetVariable(ctx, 3), 7);
    EXPECT_TRUE(SndScriptTakeSignal(ctx));
    // Taking the signal clears it, so one signal is announced once, but its value can still be
    // read afterwards.
    EXPECT_FALSE(SndScriptTakeSignal(ctx));
    EXPECT_EQ(SndScriptSignalValue(ctx), 3);
}

TEST_F(SndScriptTest, WaitChildrenHoldsTheInstruction) {
    HSndScriptContext ctx = Start("string \"a.mp3\"\npush 0\nplay\nwaitchildren\npush 1\ncallback\n");
    // While a child plays, waitchildren returns 500 and stays the current instruction, so each run
    // tests the children again. Had it moved on, the second run would have made the callback.
    EXPECT_EQ(SndRunScript(ctx), 500u);
    EXPECT_EQ(SndRunScript(ctx), 500u);
    EXPECT_TRUE(m_rec.callbacks.empty());
    m_rec.playing[0] = false;
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_EQ(m_rec.callbacks, (std::vector<uint32_t>{1}));
}

TEST_F(SndScriptTest, PlayInMusicTypeStartsMusic) {
    // Of the four pushed values only 0, the top one, is a string number here. The recorder ignores
    // the three words of the music block.
    HSndScriptContext ctx = Start(R"(
        string "Theme.mp3"
        push 3
        push 2
        push 1
        push 0
        playmusic
        musicplaying
        storevar 0
    )");
    // Music keeps a finished script alive just as a child does, with the same 100 ms until the
    // next look.
    EXPECT_EQ(SndRunScript(ctx), 100u);  // music remains
    EXPECT_EQ(m_rec.music, (std::vector<std::u16string>{u"Sounds/Theme.mp3"}));
    EXPECT_EQ(SndScriptGetVariable(ctx, 0), 1);
}

TEST_F(SndScriptTest, UnknownOpcodeOrCutInstructionStops) {
    // 48 equals SND_CMD_COUNT, the first value that is no opcode. The assembler has no name for
    // it, so it goes in as a raw byte. The callback before it still runs; the one after it
    // doesn't.
    HSndScriptContext bad = Start("push 1\ncallback\nbyte 48\npush 2\ncallback\n");
    SndRunScript(bad);
    EXPECT_EQ(m_rec.callbacks, (std::vector<uint32_t>{1}));
    EXPECT_EQ(SndScriptProgramCounter(bad), SND_SCRIPT_STOPPED);
    // A PUSH whose operand runs past the code (the appended END is read as
    // its first byte) stops the script.
    HSndScriptContext cut = Start("byte 2\nbyte 1\n");
    EXPECT_EQ(SndRunScript(cut), 0u);
    EXPECT_EQ(SndScriptProgramCounter(cut), SND_SCRIPT_STOPPED);
    // A jump past the code ends the run.
    HSndScriptContext far = Start("jmp 60000\n");
    EXPECT_EQ(SndRunScript(far), 0u);
}

TEST_F(SndScriptTest, ContainerWithoutChunksEndsAtOnce) {
    HRiff riff = RiffCreate(8);
    HSndScriptCode code = SndCompileScript(u"a.scr", riff);
    RiffClose(riff);
    m_codes.push_back(code);
    // With no code chunk, the one byte is the END that the compiler appends, so even an empty
    // script has an instruction to stop on.
    EXPECT_EQ(SndScriptCodeBytes(code), 1u);
    EXPECT_EQ(SndScriptString(code, 0), nullptr);
    HSndScriptContext ctx = SndCreateScriptContext(code, {}, 0, 0);
    m_contexts.push_back(ctx);
    EXPECT_EQ(SndRunScript(ctx), 0u);
}

TEST_F(SndScriptTest, ChildrenPerScriptAreCapped) {
    HSndScriptContext ctx = Start(R"(
        string "a.mp3"
    top: push 0
        play
        push 10
        wait
        jmp top
    )");
    // Each run makes one play and stops at the wait, so 60 runs try 60 plays. No child ever ends,
    // so the list is full after 32.
    for (int i = 0; i < 60; ++i)
        SndRunScript(ctx);
    EXPECT_EQ(SndScriptChildCount(ctx), SND_SCRIPT_MAX_CHILDREN);
    // Plays past the cap are dropped before they reach the host; otherwise 60 would be recorded.
    EXPECT_EQ(m_rec.plays.size(), size_t(SND_SCRIPT_MAX_CHILDREN));
}

TEST_F(SndScriptTest, ScriptThatPlaysItselfStaysBounded) {
    m_rec.selfName = u"Sounds/Self.scr";
    // Each context plays itself twice, on its first run only, so each round's new contexts double:
    // the total goes 1, 3, 7, 15 and reaches 255 after seven rounds. In round eight 128 new
    // contexts ask for two more each and all are refused.
    m_rec.selfCode = Compile("string \"Self.scr\"\npush 0\nplay\npush 0\nplay\npush 1000\nwait\n",
                             u"Sounds/Self.scr");
    HSndScriptContext first = SndCreateScriptContext(m_rec.selfCode, {}, 0, 0);
    m_contexts.push_back(first);
    // Run every context, newest included, as the schedule would.
    for (int round = 0; round < 20; ++round) {
        // Runs a copy, because a run can add to m_rec.spawned, which would invalidate a loop over
        // it. New contexts therefore wait for the next round.
        std::vector<HSndScriptContext> all = m_contexts;
        all.insert(all.end(), m_rec.spawned.begin(), m_rec.spawned.end());
        for (HSndScriptContext ctx : all)
            SndRunScript(ctx);
        ASSERT_LE(SndScriptContextCount(), SND_SCRIPT_MAX_CONTEXTS);
    }
    // Equality shows that the limit is what stopped the growth, not a script that ended early.
    EXPECT_EQ(SndScriptContextCount(), SND_SCRIPT_MAX_CONTEXTS);
}

TEST_F(SndScriptTest, StopEndsChildrenAndTheProgram) {
    HSndScriptContext ctx = Start("string \"a.mp3\"\npush 0\nplay\npush 0\nplay\npush 100\nwait\npush 5\ncallback\n");
    EXPECT_EQ(SndRunScript(ctx), 100u);
    // The recording host ignores the fade time and ends a child at once, so the 250 ms never show.
    // Stopping must also end the program, or the next run would go on behind the wait and make the
    // callback.
    SndStopScript(ctx, 250);
    EXPECT_EQ(SndScriptChildCount(ctx), 0u);
    EXPECT_FALSE(m_rec.playing[0]);
    EXPECT_EQ(SndRunScript(ctx), 0u);
    EXPECT_TRUE(m_rec.callbacks.empty());
}

TEST(SndScriptAsmTest, ReportsTheLineOfAnError) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(SndScriptAssemble("push 1\nfly\n", &bytes, &error));
    EXPECT_EQ(error, "line 2: unknown instruction 'fly'");
    // Found only after the last line has been read, yet the message must name the line of the
    // jump.
    EXPECT_FALSE(SndScriptAssemble("jmp nowhere\n", &bytes, &error));
    EXPECT_EQ(error, "line 1: unknown label 'nowhere'");
    EXPECT_FALSE(SndScriptAssemble("push\n", &bytes, &error));
}

}  // namespace

namespace {

// The system host on the mute device: a child starts through the front door
// and the script waits for it to end.
TEST(SndScriptSystemTest, ChildPlaysOnTheMuteDevice) {
    SndClockSet(SndTestClock);
    g_sndTestNow = 5000;
    SndSetDeviceKind(SND_DEVICE_MUTE);
    const std::vector<uint8_t> pcm = SndTestPcm(200);
    // Registered under the name the script will ask for: "a.mp3" resolved against the directory of
    // "Sounds/Test.scr".
    SndPcmRegister(u"Sounds/a.mp3", SndMakePcmFormat(1, 44100, 16), pcm.data(), uint32_t(pcm.size()));
    SndInit(1);
    ASSERT_FALSE(SndIsOff());
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SndScriptAssemble("string \"a.mp3\"\npush 0\nplay\n", &bytes, &error));
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    HSndScriptCode code = SndCompileScript(u"Sounds/Test.scr", riff);
    RiffClose(riff);
    HSndScriptContext ctx = SndCreateScriptContext(code, {}, 0, 0);
    EXPECT_EQ(SndRunScript(ctx), 100u);
    EXPECT_EQ(SndScriptChildCount(ctx), 1u);
    // The bound of 20 steps, 2000 on the test clock, keeps a child that never ends from hanging
    // the test; the checks below fail instead. In each step the clock moves first, then the device
    // and the sound system, so the script run comes last and can see that the child has ended.
    for (int i = 0; i < 20 && SndScriptChildCount(ctx); ++i) {
        g_sndTestNow += 100;
        SndSetListener({0, 0, 0}, {0, 1, 0});  // the mute device's timeline moves at refreshes
        SndUpdate();
        SndRunScript(ctx);
    }
    EXPECT_EQ(SndScriptChildCount(ctx), 0u);
    EXPECT_EQ(SndRunScript(ctx), 0u);
    // No fixture cleans up here. The context closes before its code, and both before the sound
    // system shuts down. The clock and device kind change last, so that later tests in the same
    // process don't inherit the test settings.
    SndCloseScriptContext(ctx);
    SndCloseScript(code);
    SndShutdown();
    SndPcmClear();
    SndClockSet(nullptr);
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
}

}  // namespace
