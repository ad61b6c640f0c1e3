// The realm's skills answer what a server allows and ignore the rest: a
// capture only of an offered skill the character lacks (the offer ends
// either way), a secondary profession only among those offered and not the
// primary, a tome only on a skill it lists and only while it is held, a
// hotkey only of the character's bar with a copy it has learned.
#include "Tools/TestRealm/TestGameSkills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Drives TestSkills through its public calls: Enter, an offer where the case needs one, then
// Answer, comparing the messages returned and the state left behind. Msg packs a list of words
// into request bytes, while Ids and Words unpack replies, either to their ids or to whole words.
// The bytes are copied in the host's order and the realm reads them as little-endian, so these
// helpers suit a little-endian host. Table cases build a fresh realm each, which keeps one
// request's effects out of the next.
std::vector<uint8_t> Msg(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Needs at least 4 bytes in each message, which holds because TestGameMsg writes the id on
// construction.
std::vector<uint32_t> Ids(const std::vector<std::vector<uint8_t>>& msgs) {
    std::vector<uint32_t> ids;
    for (const auto& m : msgs) {
        uint32_t id;
        memcpy(&id, m.data(), 4);
        ids.push_back(id);
    }
    return ids;
}

// Compares reply ids and their order only; the tests further down look at the fields.
TEST(TestSkills, TheRealmAnswersOnlyWhatItAllows) {
    struct Case {
        // Printed when a case fails, as the tables run many requests through one expectation.
        const char* what;
        bool captureOffered, tomeHeld;
        // The first word is the message id, passed to Answer both on its own and inside the bytes.
        std::vector<uint32_t> request;
        std::vector<uint32_t> answers;
    };
    // The numbers rest on the default facts: agent 100, skill 1 learned twice, 23 and 54 once, and
    // a bar of 1 and 23 in hotkeys 0 and 1. So {0x5c, 100, 5, 1, 1} sets the second copy of skill
    // 1, while the same with 54 asks for a copy that does not exist. Profession 40 probes the
    // bound ahead of the bit shift, and 4 a bit that is not set. Changing those defaults means
    // going through this table again.
    const Case kCases[] = {
        {"capture of a lacking skill", true, false, {0x5b, 88}, {0xdb, 0xd4}},
        {"capture of an owned skill", true, false, {0x5b, 23}, {0xd4}},
        {"capture of a skill not offered", true, false, {0x5b, 102}, {0xd4}},
        {"capture of an id past the table", true, false, {0x5b, 5000}, {0xd4}},
        {"capture without an offer", false, false, {0x5b, 88}, {}},
        {"refusal", true, false, {0x5a}, {0xd4}},
        {"placement later", false, false, {0x3c, 0xFFFFFFFF}, {0xdb}},
        {"placement into slot 2", false, false, {0x3c, 2}, {0xdb, 0xd8}},
        {"hotkey set to a learned skill", false, false, {0x5c, 100, 2, 54, 0}, {0xd8}},
        {"hotkey set to the second copy", false, false, {0x5c, 100, 5, 1, 1}, {0xd8}},
        {"hotkey set past the copies", false, false, {0x5c, 100, 5, 54, 1}, {}},
        {"hotkey set to a skill not learned", false, false, {0x5c, 100, 2, 88, 0}, {}},
        {"hotkey emptied", false, false, {0x5c, 100, 0, 0, 0}, {0xd8}},
        {"hotkey past the bar", false, false, {0x5c, 100, 8, 54, 0}, {}},
        {"hotkey of another agent", false, false, {0x5c, 101, 2, 54, 0}, {}},
        {"hotkey request cut short", false, false, {0x5c, 100, 2}, {}},
        {"hotkeys swapped", false, false, {0x5e, 100, 1, 0, 23, 0}, {0xd9}},
        {"a hotkey swapped with an instance not on the bar", false, false, {0x5e, 100, 1, 0, 54, 0}, {}},
        {"a hotkey moved to an empty one", false, false, {0x5f, 100, 23, 0, 6}, {0xd9}},
        {"a hotkey moved onto a full one", false, false, {0x5f, 100, 23, 0, 0}, {}},
        {"a hotkey moved past the bar", false, false, {0x5f, 100, 23, 0, 8}, {}},
        {"a move of another agent's hotkey", false, false, {0x5f, 101, 23, 0, 6}, {}},
        {"secondary offered", false, false, {0x41, 100, 5}, {0xb6}},
        {"secondary not offered", false, false, {0x41, 100, 4}, {}},
        {"secondary equal to the primary", false, false, {0x41, 100, 1}, {}},
        {"secondary of another agent", false, false, {0x41, 101, 5}, {}},
        {"secondary past the bits", false, false, {0x41, 100, 40}, {}},
        {"tome on a listed skill", false, true, {0x6d, 520, 20}, {0xdb, 0x14c}},
        {"tome on a normal skill", false, true, {0x6d, 520, 23}, {}},
        {"tome on an elite skill not unlocked", false, true, {0x6d, 520, 51}, {}},
        {"tome not held", false, false, {0x6d, 520, 20}, {}},
        {"another item", false, true, {0x6d, 521, 20}, {}},
        {"the endless skill used", false, false, {0x46, 1, 0, 200, 0}, {0xe1, 0xe6}},
        {"the second skill used with the call key", false, false, {0x46, 23, 0, 0, 1}, {0xe1, 0xe4}},
        {"a learned skill not on the bar used", false, false, {0x46, 54, 0, 0, 0}, {}},
        {"a copy not on the bar used", false, false, {0x46, 1, 1, 0, 0}, {}},
        {"no skill used", false, false, {0x46, 0, 0, 0, 0}, {}},
        {"a use cut short", false, false, {0x46, 1, 0, 0}, {}},
        {"a use with a word too many", false, false, {0x46, 1, 0, 0, 0, 0}, {}},
        {"a use with a call flag past one", false, false, {0x46, 1, 0, 0, 2}, {}},
    };
    for (const Case& c : kCases) {
        TestSkills realm;
        // Puts skills 1 and 23 on the bar; without it the swap, move and use cases would find no
        // instance.
        realm.Enter();
        // Offers follow Enter because Enter clears both flags.
        if (c.captureOffered)
            realm.CaptureOffer();
        if (c.tomeHeld)
            realm.TomeOffer();
        EXPECT_EQ(Ids(realm.Answer(c.request[0], Msg(c.request))), c.answers) << c.what;
    }
}

// The division drops up to three trailing bytes of a message that is no multiple of 4 long, and
// the copy is sized by the vector, so it cannot write past it.
std::vector<uint32_t> Words(const std::vector<uint8_t>& msg) {
    std::vector<uint32_t> words(msg.size() / 4);
    memcpy(words.data(), msg.data(), words.size() * 4);
    return words;
}

// A skill used from the bar: the client's pending use of the instance ends,
// then the recharge of that instance starts, without end for the endless
// skill and for the realm's seconds for any other.
TEST(TestSkills, AUsedSkillEndsItsUseAndRecharges) {
    TestSkills realm;
    realm.Enter();
    const TestSkillsFacts& f = realm.Facts();
    // Uses the skill with target 0 and call 0 and returns the replies as whole words, so that the
    // agent, the copy and the recharge time are compared too.
    auto answers = [&](uint32_t skill, uint32_t copy) {
        std::vector<std::vector<uint32_t>> words;
        for (const auto& m : realm.Answer(0x46, Msg({0x46, skill, copy, 0, 0})))
            words.push_back(Words(m));
        return words;
    };
    // Skill 1, copy 0, is both the endless skill and the first on the bar. Its 0xe6 carries no
    // seconds, unlike the 0xe4 expected for skill 23, which ends in the 8 of the facts.
    EXPECT_EQ(answers(f.endlessSkill, 0),
              (std::vector<std::vector<uint32_t>>{{0xe1, f.agent, f.endlessSkill, 0}, {0xe6, f.agent, f.endlessSkill, 0}}));
    EXPECT_EQ(answers(23, 0),
              (std::vector<std::vector<uint32_t>>{{0xe1, f.agent, 23, 0}, {0xe4, f.agent, 23, 0, f.rechargeSeconds}}));
}

// The hero's commands come back as the server sets them, for the hero
// only, with a mode it can take and the sizes the client sends.
TEST(TestSkills, TheHerosCommandsAreEchoed) {
    struct Case {
        const char* what;
        std::vector<uint32_t> request;
        std::vector<std::vector<uint32_t>> answers;
        // The mode expected from HeroMode afterwards. A fresh realm starts at 1, so 1 in a refused
        // case shows that nothing was stored, and in a target case that the target left the mode
        // alone.
        uint32_t modeAfter;
    };
    // Agent 2000 is the hero of the default facts. Agent 100, the character itself, is refused as
    // well: these commands are for the hero alone.
    const Case kCases[] = {
        {"aggressive", {0x15, 2000, 0}, {{0x61, 2000, 0}}, 0},
        {"avoid", {0x15, 2000, 2}, {{0x61, 2000, 2}}, 2},
        {"a mode past the three", {0x15, 2000, 3}, {}, 1},
        {"another agent's mode", {0x15, 100, 0}, {}, 1},
        {"a mode request cut short", {0x15, 2000}, {}, 1},
        {"a mode request with a word too many", {0x15, 2000, 0, 0}, {}, 1},
        {"a target locked", {0x16, 2000, 200}, {{0x62, 2000, 200}}, 1},
        {"a target lock of another agent", {0x16, 2001, 200}, {}, 1},
        {"a target lock cut short", {0x16, 2000}, {}, 1},
        {"the lock cleared", {0x17, 2000}, {{0x62, 2000, 0}}, 1},
        {"a clearing of another agent", {0x17, 7}, {}, 1},
    };
    for (const Case& c : kCases) {
        TestSkills realm;
        realm.Enter();
        // Checks that the id is among those the class declares as its own; Answer does not consult
        // IsRequest itself, so the two lists could drift apart.
        ASSERT_TRUE(TestSkills::IsRequest(c.request[0])) << c.what;
        std::vector<std::vector<uint32_t>> answers;
        for (const auto& m : realm.Answer(c.request[0], Msg(c.request)))
            answers.push_back(Words(m));
        EXPECT_EQ(answers, c.answers) << c.what;
        EXPECT_EQ(realm.HeroMode(), c.modeAfter) << c.what;
    }
}

// Changes the three counts only; the filled slot stays 1, so it exists whenever the counts add up
// to at least two.
TestSkillsFacts MercenaryFacts(uint32_t a, uint32_t b, uint32_t c) {
    TestSkillsFacts f;
    f.mercenaryCounts[0] = a;
    f.mercenaryCounts[1] = b;
    f.mercenaryCounts[2] = c;
    return f;
}

// The entry gives the account's slot counts and a pool record per slot, the
// filled one with its look and name; an account without slots gets neither.
TEST(TestSkills, TheEntryGivesTheMercenarySlotsOfTheAccount) {
    struct Case {
        const char* what;
        TestSkillsFacts facts;
        // The number of 0x73 records expected, which is also the slot count after the cap: 4 + 4 +
        // 4 gives 8.
        uint32_t records;
    };
    const Case kCases[] = {
        {"no slots (the default)", TestSkillsFacts{}, 0},
        {"three slots of two kinds", MercenaryFacts(2, 1, 0), 3},
        {"twelve slots of the account", MercenaryFacts(4, 4, 4), 8},
        {"counts past any sense", MercenaryFacts(0xFFFFFFFF, 0xFFFFFFFF, 2), 8},
    };
    for (const Case& c : kCases) {
        TestSkills realm(c.facts);
        std::vector<std::vector<uint32_t>> counts, records;
        // The entry also sends skills, the bar and the hero, so the loop keeps just the two kinds
        // of message under test.
        for (const auto& m : realm.Enter()) {
            const std::vector<uint32_t> w = Words(m);
            if (w[0] == 0x0f)
                counts.push_back(w);
            else if (w[0] == 0x73)
                records.push_back(w);
        }
        EXPECT_EQ(realm.MercenarySlots(), c.records) << c.what;
        // Fatal, unlike the check before it, because the loop below indexes records by slot.
        ASSERT_EQ(records.size(), c.records) << c.what;
        // Without slots the counts must be absent too, not sent as three zeros.
        if (!c.records) {
            EXPECT_TRUE(counts.empty()) << c.what;
            continue;
        }
        const uint32_t* kinds = c.facts.mercenaryCounts;
        // Each count is capped by itself at 0xFFFF, apart from the cap of 8 on the slots: for the
        // huge case the totals are 65535, 65535 and 2, with 8 records. The last word, the used
        // count, is 0.
        EXPECT_EQ(counts, (std::vector<std::vector<uint32_t>>{{0x0f, 119, std::min(kinds[0], 0xFFFFu), 0},
                                                              {0x0f, 120, std::min(kinds[1], 0xFFFFu), 0},
                                                              {0x0f, 121, std::min(kinds[2], 0xFFFFu), 0}}))
            << c.what;
        for (uint32_t slot = 0; slot < c.records; ++slot) {
            const std::vector<uint32_t>& r = records[slot];
            const bool filled = slot == c.facts.mercenaryFilledSlot;
            // Twenty words precede the name: id, hero, level, five values, disabled, has look,
            // five models and five dyes. The check keeps the indexes below within the record.
            ASSERT_GE(r.size(), 20u) << c.what;
            // The mercenary heroes are numbered in a row from 28, so slot 7 is hero 35.
            EXPECT_EQ(r[1], 28 + slot) << c.what;
            // Word 5 is the third of the five values, which start at word 3; word 9 is the
            // has-look flag.
            EXPECT_EQ(r[5], filled ? c.facts.mercenaryAppearance : 0u) << c.what << " slot " << slot;
            EXPECT_EQ(r[9], filled ? 1u : 0u) << c.what << " slot " << slot;
            EXPECT_EQ(realm.MercenaryFilled(slot), filled) << c.what << " slot " << slot;
        }
    }
}

// A hire fills an empty slot and a dismissal frees a filled one; anything
// else asked of the slots is refused and changes nothing.
TEST(TestSkills, AMercenaryIsHiredIntoAnEmptySlotAndDismissedFromAFilledOne) {
    struct Case {
        const char* what;
        std::vector<uint32_t> request;
        std::vector<std::vector<uint32_t>> answers;
        // One entry per slot, so the comparison at the end also fixes the number of slots.
        std::vector<bool> filledAfter;
    };
    // Slots 0..2 of heroes 28..30, slot 1 filled at the entry.
    const Case kCases[] = {
        {"a hire into an empty slot", {0x56, 28, 4}, {{0x76, 28}}, {true, true, false}},
        {"a hire with the last chatter", {0x56, 30, 14}, {{0x76, 30}}, {false, true, true}},
        {"a chatter past the last", {0x56, 28, 15}, {}, {false, true, false}},
        {"a value past any chatter", {0x56, 28, 0xFFFFFFFF}, {}, {false, true, false}},
        {"a hire into a filled slot", {0x56, 29, 1}, {}, {false, true, false}},
        {"a dismissal of a filled slot", {0x56, 29, 0}, {{0x75, 29}}, {false, false, false}},
        {"a dismissal of an empty slot", {0x56, 28, 0}, {}, {false, true, false}},
        {"a hero past the account's slots", {0x56, 31, 1}, {}, {false, true, false}},
        {"a hero of no mercenary slot", {0x56, 3, 1}, {}, {false, true, false}},
        {"a request cut short", {0x56, 28}, {}, {false, true, false}},
        {"a request with a word too many", {0x56, 28, 1, 0}, {}, {false, true, false}},
    };
    for (const Case& c : kCases) {
        // Counts of 2, 1 and 0 give three slots, which leaves hero 31 as the first one outside
        // them.
        TestSkills realm(MercenaryFacts(2, 1, 0));
        realm.Enter();
        ASSERT_TRUE(TestSkills::IsRequest(c.request[0])) << c.what;
        std::vector<std::vector<uint32_t>> answers;
        for (const auto& m : realm.Answer(c.request[0], Msg(c.request)))
            answers.push_back(Words(m));
        EXPECT_EQ(answers, c.answers) << c.what;
        // Rebuilt through the public accessors after the request, so a refusal that still changed
        // a slot would show.
        std::vector<bool> filled;
        for (uint32_t slot = 0; slot < realm.MercenarySlots(); ++slot)
            filled.push_back(realm.MercenaryFilled(slot));
        EXPECT_EQ(filled, c.filledAfter) << c.what;
    }
    // The default facts give no slots, so hero 28, valid in the table above, now matches none and
    // the well-formed hire is refused.
    TestSkills off;
    off.Enter();
    EXPECT_TRUE(off.Answer(0x56, Msg({0x56, 28, 1})).empty()) << "an account without slots hires nothing";
}

// Uses one realm throughout, as it tests what carries over from one request to the next and what a
// new entry drops.
TEST(TestSkills, WhatIsLearnedStaysLearned) {
    TestSkills realm;
    realm.Enter();
    EXPECT_EQ(realm.Copies(1), 2u);
    realm.CaptureOffer();
    // The reply is ignored here; Copies shows the effect, a single copy of a skill that had none.
    realm.Answer(0x5b, Msg({0x5b, 88}));
    EXPECT_EQ(realm.Copies(88), 1u);
    // The first capture closed its offer, so a new one is needed; without it the second request
    // would get no reply at all instead of 0xd4.
    realm.CaptureOffer();
    EXPECT_EQ(Ids(realm.Answer(0x5b, Msg({0x5b, 88}))), std::vector<uint32_t>{0xd4}) << "owned now";
    // Profession 3 is one of the two in the default mask, so it is accepted.
    realm.Answer(0x41, Msg({0x41, 100, 3}));
    EXPECT_EQ(realm.Secondary(), 3u);
    // Enter copies the learned skills from the facts again and resets the secondary to 0, undoing
    // both changes made above.
    realm.Enter();
    EXPECT_EQ(realm.Copies(88), 0u) << "a new entry starts from the facts";
    EXPECT_EQ(realm.Secondary(), 0u);
}

}  // namespace
