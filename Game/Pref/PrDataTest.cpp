/*
 * Pins the byte layout of the account and character records, the upgrade of older ones, and the
 * keeping of the local profile in the data archive. Expected bytes are written as hex text that
 * Hex turns into records, and SectionOf picks one section out of a built record. The tests work on
 * the preference state behind PrefFixture, so those that read or change preferences call Load, and
 * those on the local profile open the archive before it. A record leaves through PrefBuildRecord
 * and comes back through a receive call, which upgrades it before applying it.
 */
#include "Game/Pref/PrData.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/PrefTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using PrDataTest = PrefFixture;

// Two digits make one byte, and a lone digit at the end is dropped. Spaces may stand between
// bytes, so records can be grouped by field.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        // The loop still adds two after the step back, so a space moves i on by one. At i = 0 the
        // unsigned index wraps and lands on 1.
        if (hex[i] == ' ') {
            --i;
            continue;
        }
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The body of the first section with the tag, or empty.
std::vector<uint8_t> SectionOf(const std::vector<uint8_t>& record, char tag) {
    size_t at = 2;
    while (at + 3 <= record.size()) {
        // A section is a tag byte, a length with its low byte first, then the body. For "0500
        // 661100" the length is 17, so the next tag is at 2 + 3 + 17 = 22.
        size_t length = record[at + 1] | record[at + 2] << 8;
        if (char(record[at]) == tag)
            return std::vector<uint8_t>(record.begin() + long(at) + 3,
                                        record.begin() + long(at + 3 + length));
        at += 3 + length;
    }
    return {};
}

// Width codes: 0-7 in 4 bits, to 127 in 8, to 32767 in 16, beyond in 32.
// The expected bodies come from an encoder written apart from the client's.
TEST_F(PrDataTest, ValueWidthCodesGoldenVectors) {
    Load();
    struct Case {
        uint32_t vote;
        const char* body;
    };
    // The width code takes the two low bits and the value follows above it: 7 gives 7 << 2 = 0x1c,
    // 8 gives 8 << 2 | 1 = 0x21, 128 gives 128 << 2 | 2 = 0x0202. Values are packed without byte
    // alignment, so a wider Vote also shifts the value stored after it.
    const Case kCases[] = {
        {7, "08000000ef03010000088000497049701c00"},
        {8, "08000000ef03010000088000497049702100"},
        {127, "08000000ef0301000008800049704970fd01"},
        {128, "08000000ef0301000008800049704970020200"},
        {32768, "08000000ef03010000088000497049700300020000"},
    };
    for (const Case& c : kCases) {
        PrefSetValue(PREF_VALUE_VOTE, c.vote);
        std::vector<uint8_t> record;
        PrefBuildRecord(PREF_LOCATION_ACCT, &record);
        EXPECT_EQ(SectionOf(record, 'v'), Hex(c.body)) << c.vote;
    }
}

TEST_F(PrDataTest, CharacterRecordGoldenVector) {
    Load();
    PrefWindowState state = {0, 200, 0, 300, 0};
    PrefSetWindow(96, &state);
    std::vector<uint8_t> record;
    PrefBuildRecord(PREF_LOCATION_CHAR, &record);
    // The 'f' length 0x11 is 1 count byte, 8 presence bytes and 8 value bytes. The 's' section is
    // written even when empty. In 'w' the last of 12 presence bytes is 0x40, bit 11 * 8 + 6 = 94,
    // so window 96 is stored under key 94.
    EXPECT_EQ(record, Hex("0500"
                          "661100 08 c03c000010000004 403c000010000004"
                          "730000"
                          "760500 04 00000000"
                          "771400 0c 000000000000000000000040 40 c800 f401 0000"));
}

TEST_F(PrDataTest, WindowsVisibleAtTheirDefaultAreLeftOut) {
    Load();
    std::vector<uint8_t> record;
    PrefBuildRecord(PREF_LOCATION_ACCT, &record);
    std::vector<uint8_t> windows = SectionOf(record, 'w');
    // SectionOf gives an empty body for a missing section, which must be ruled out before
    // windows[0] is read.
    ASSERT_FALSE(windows.empty());
    uint32_t n = windows[0];
    // Window 0 (key 49) is visible by default: absent. Window 54 (key 68)
    // is hidden by default: present, as {0x60, 0, 0, 0, 0}.
    EXPECT_FALSE(windows[1 + 49 / 8] >> (49 % 8) & 1);
    EXPECT_TRUE(windows[1 + 68 / 8] >> (68 % 8) & 1);
    // The first stored window follows the count byte and the n presence bytes.
    EXPECT_EQ(windows[1 + n], 0x60);
}

TEST_F(PrDataTest, AccountRecordRoundTrip) {
    Load();
    uint32_t keys[KEYS];
    memcpy(keys, PrefGetKeys(), sizeof(keys));
    keys[5] = 0x1234;
    PrefSetKeys(KEYS, keys);
    PrefSetFlag(0, 1);
    PrefSetFlag(23, 0);
    PrefSetString(PREF_STRING_SLOT_ORDER, u"3,1,2");
    PrefSetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD, 3);
    PrefSetValue(PREF_VALUE_VOTE, 100000);
    // Negative coordinates check that the sign survives the trip.
    PrefWindowState anchored = {0x41 | 0x4 | 0x20, -20, 30, 180, -10};
    PrefSetWindow(10, &anchored);
    std::vector<uint8_t> record;
    PrefBuildRecord(PREF_LOCATION_ACCT, &record);

    // Back to defaults first, so the values checked below must come from the record and not from
    // the setters above.
    PrefResetRemote();
    EXPECT_EQ(PrefGetFlag(23), 1u);
    PrefReceiveAccountRecord(uint32_t(record.size()), record.data());
    EXPECT_EQ(PrefGetFlag(0), 1u);
    EXPECT_EQ(PrefGetFlag(23), 0u);
    EXPECT_EQ(PrefGetKeys()[5], 0x1234u);
    EXPECT_EQ(TestNarrow(PrefGetString(PREF_STRING_SLOT_ORDER)), "3,1,2");
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD), 3u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOTE), 100000u);
    PrefWindowState got;
    PrefGetWindow(10, &got);
    EXPECT_EQ(got.flags, anchored.flags);
    EXPECT_EQ(got.x1, -20.0f);
    EXPECT_EQ(got.x2, 180.0f);
    EXPECT_EQ(got.y1, 30.0f);
    EXPECT_EQ(got.y2, -10.0f);
    // Applying a record from the server must not mark it as changed here.
    EXPECT_EQ(PrefGetDirtyMask(), 0u);
    EXPECT_GE(s_keyAnnouncements, 1u);
}

TEST_F(PrDataTest, UpgradeGoldenVectors) {
    struct Case {
        uint32_t location;
        const char* in;
        const char* out;  // empty: refused
    };
    const Case kCases[] = {
        // Account 1: flag bits 0x40 and one key pair; the flag word is rebuilt.
        {PREF_LOCATION_ACCT, "0100 66 4000 6b 01 0509", "0800 660500 02 7800 0000 6b0300 01 0509"},
        // Account 2: presence and value words become a bit set of 2 bytes.
        {PREF_LOCATION_ACCT, "0200 66 0800 0800", "0800 660500 02 0800 0800"},
        // Account 3: windows with keys 44 to 72 lose their visible bit.
        {PREF_LOCATION_ACCT, "0300 77 08 0000000000100000 61 0505 0000",
         "0800 770e00 08 0000000000100000 60 0505 0000"},
        // Account 4 keeps its sections and gains a version.
        {PREF_LOCATION_ACCT, "0400 780100 ff", "0800 780100 ff"},
        // Character 2: flag bits move up to keys 3 to 5.
        {PREF_LOCATION_CHAR, "0200 05", "0500 660500 02 2800 2800"},
        {PREF_LOCATION_CHAR, "0200 01 0203", "0500 660500 02 0800 0800"},
        // Character 4 loses its key pairs and windows.
        {PREF_LOCATION_CHAR, "0400 66 4004 4000 6b 01 0102 77 01 05 6000000000", "0500 660500 02 4004 4000"},
        {PREF_LOCATION_CHAR, "0600 00", ""},
        {PREF_LOCATION_CHAR, "0100 00", ""},
        {PREF_LOCATION_ACCT, "0900", ""},
        {PREF_LOCATION_ACCT, "0200 73 00", ""},  // no strings before version 3
        {PREF_LOCATION_ACCT, "0100 66 40", ""},  // cut short
        {PREF_LOCATION_ACCT, "0800 6605", ""},   // no room for a length
    };
    // Upgrading works on the bytes alone, so Load is not needed. A record already at version 8 is
    // still walked, which is why "0800 6605" is refused.
    for (const Case& c : kCases) {
        std::vector<uint8_t> in = Hex(c.in);
        std::vector<uint8_t> out;
        bool ok = PrefUpgradeRecord(c.location, in.data(), uint32_t(in.size()), &out);
        EXPECT_EQ(ok, c.out[0] != 0) << c.in;
        if (ok) {
            EXPECT_EQ(out, Hex(c.out)) << c.in;
        }
    }
}

TEST_F(PrDataTest, OldCharacterRecordKeepsItsFlags) {
    Load();
    // Keys 6 (flag 48) set, 10 (flag 13) cleared.
    std::vector<uint8_t> in = Hex("0400 66 4004 4000 6b 01 0102 77 01 05 6000000000");
    PrefReceiveCharacterRecord(uint32_t(in.size()), in.data());
    EXPECT_EQ(PrefGetFlag(48), 1u);
    EXPECT_EQ(PrefGetFlag(13), 0u);
    // The presence word 0x0440 names keys 6 and 10 alone, so flag 14 keeps its loaded value.
    EXPECT_EQ(PrefGetFlag(14), 1u);
}

TEST_F(PrDataTest, AccountVersion4ResetsItsWindowsOnlyWhenReadToTheEnd) {
    Load();
    PrefWindowState moved = {1, 5, 5, 50, 50};
    PrefSetWindow(19, &moved);
    PrefSetWindow(59, &moved);
    std::vector<uint8_t> cut = Hex("0400 660900 04 00000000 0000");  // body shorter than its n
    // The section claims 9 bytes, 1 + 4 + 4 for n = 4, but 7 follow, so the windows must stay as
    // they were.
    PrefReceiveAccountRecord(uint32_t(cut.size()), cut.data());
    EXPECT_FALSE(PrefIsWindowDefault(19));
    // An empty flag section is enough: the reset depends on reaching the end, not on what the
    // record holds. This comes second because it wipes the moved windows.
    std::vector<uint8_t> whole = Hex("0400 660100 00");
    PrefReceiveAccountRecord(uint32_t(whole.size()), whole.data());
    EXPECT_TRUE(PrefIsWindowDefault(19));
    EXPECT_TRUE(PrefIsWindowDefault(59));
}

TEST_F(PrDataTest, DamagedSectionsKeepWhatCameBefore) {
    Load();
    // 'f' clears flag 23 (key 3); 'v' announces Vote (key 33) but its stream
    // is empty; 'f' after it is never read.
    std::vector<uint8_t> record = Hex("0800 660300 01 08 00 760900 08 0000000002000000 660300 01 10 00");
    PrefReceiveAccountRecord(uint32_t(record.size()), record.data());
    EXPECT_EQ(PrefGetFlag(23), 0u);
    // Flag 47 is key 4, which the last section would have cleared.
    EXPECT_EQ(PrefGetFlag(47), 1u);
    // A key index of 117 ends the key section, keeping the pairs before it.
    std::vector<uint8_t> keys = Hex("0800 4b0a00 0200 0000 0700 7500 0100");
    // Tag 'K' holds a 16-bit count and 16-bit pairs, here (0, 7) and (117, 1), unlike the byte
    // pairs of 'k'.
    PrefReceiveAccountRecord(uint32_t(keys.size()), keys.data());
    EXPECT_EQ(PrefGetKeys()[0], 7u);
    // Null data is ignored; a length running past the end stops the walk.
    PrefReceiveAccountRecord(0, nullptr);
    std::vector<uint8_t> overrun = Hex("0800 66ff00 01");
    PrefReceiveAccountRecord(uint32_t(overrun.size()), overrun.data());
}

TEST_F(PrDataTest, CharacterRecordHidesThePartySearchWindowFirst) {
    Load();
    PrefSetWindowVisible(96, true);
    // The window is hidden even when there is no data to apply.
    PrefReceiveCharacterRecord(0, nullptr);
    EXPECT_FALSE(PrefIsWindowVisible(96));
}

TEST_F(PrDataTest, LocalProfileSurvivesAReopen) {
    OpenArchive();
    Load();
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 40);
    PrefSetString(PREF_STRING_EMAIL, u"player@example.org");
    PrefSetEnum(PREF_ENUM_UI_SCALE, 2);
    PrefSetFlag(PREF_FLAG_WINDOWED, 0);
    // The profile lives in the archive, so preferences are closed before it is.
    PrefClose();
    CloseArchive();

    PrefResetForTest();
    OpenArchive();
    Load();
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 40u);
    EXPECT_EQ(TestNarrow(PrefGetString(PREF_STRING_EMAIL)), "player@example.org");
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_UI_SCALE), 2u);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_WINDOWED), 0u);
}

TEST_F(PrDataTest, OptionPrefResetLocalIgnoresTheStoredProfile) {
    OpenArchive();
    Load();
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 40);
    PrefClose();
    PrefResetForTest();
    ParamResetForTest();
    // The option must be parsed before Load, which decides whether the stored 40 or the default 75
    // is used.
    ParamParseText(u"-prefresetlocal");
    Load();
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 75u);
}

TEST_F(PrDataTest, DamagedProfileValuesAreClampedOrReset) {
    OpenArchive();
    const char16_t text[] = u"\xFEFF[Prefs]\r\nVolMusic = 101\r\nUiScale = 99\r\nCameraFov = 80\r\n";
    uint32_t error = 0;
    HFile file = FileOpenStream(DnArchiveGetMain(), PREF_LOCAL_FILE_ID, 0, FILE_OPEN_WRITE, &error);
    ASSERT_TRUE(file);
    // The profile is UTF-16 text with a byte order mark, and the terminating zero is not written.
    ASSERT_TRUE(FileWrite(file, text, sizeof(text) - sizeof(char16_t)));
    HandleClose(HandleRecOf(file));
    Load();
    // An out of range 101 reads back as 0, not as the default 75.
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 0u);
    EXPECT_EQ(PrefGetEnumIndex(PREF_ENUM_UI_SCALE), 0u);
    // Bad values earlier in the section do not stop a good one after them.
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_FOV), 80u);
}

}  // namespace
