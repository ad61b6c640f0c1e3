// The e-mail address check: the pattern, the character rules and the cut.
#include "Net/GameLib/Email.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks EmailValidate and EmailValidateChar with fixed cases, a short buffer, random input and a
// sweep over single characters. The table pairs each address with the result and the marked copy,
// since the two can disagree: a broken pattern outranks a bad character in the result, while the
// mark still shows in the copy. The random test knows no expected results and tests only what must
// hold for any address.
TEST(Email, Cases) {
    struct Case {
        std::u16string address;
        uint32_t flags;
        unsigned result;
        std::u16string expected;
    } cases[] = {
        {u"a@b.c", 0, EMAIL_RESULT_OK, u"a@b.c"},
        {u"A@B.C", 0, EMAIL_RESULT_OK, u"a@b.c"},
        {u"first.last-1_x@mail.example.com", 0, EMAIL_RESULT_OK, u"first.last-1_x@mail.example.com"},
        {u"a@b", 0, EMAIL_RESULT_INCOMPLETE, u"a@b"},
        {u"a@b", EMAIL_FLAG_NO_DOMAIN_DOT, EMAIL_RESULT_OK, u"a@b"},
        {u"ab.c", 0, EMAIL_RESULT_INCOMPLETE, u"ab.c"},
        {u"", 0, EMAIL_RESULT_INCOMPLETE, u""},
        {u"@b.c", 0, EMAIL_RESULT_INCOMPLETE, u"@b.c"},
        {u"a@@b.c", 0, EMAIL_RESULT_BAD_CHAR, u"a@#b.c"},
        {u"a@b@c.d", 0, EMAIL_RESULT_BAD_CHAR, u"a@b#c.d"},
        {u"a@b.c.", 0, EMAIL_RESULT_BAD_CHAR, u"a@b.c#"},
        {u"a@b.", 0, EMAIL_RESULT_BAD_CHAR, u"a@b#"},
        {u"a..b@c.d", 0, EMAIL_RESULT_BAD_CHAR, u"a.#b@c.d"},
        {u"a+b@c.d", 0, EMAIL_RESULT_OK, u"a+b@c.d"},
        {u"a@c+b.d", 0, EMAIL_RESULT_BAD_CHAR, u"a@c#b.d"},
        {u"a b@c.d", 0, EMAIL_RESULT_BAD_CHAR, u"a#b@c.d"},
        {u"a\u00e9@c.d", 0, EMAIL_RESULT_BAD_CHAR, u"a#@c.d"},
        {u"a@c.d9", 0, EMAIL_RESULT_OK, u"a@c.d9"},
        {u"a@c.d_", 0, EMAIL_RESULT_BAD_CHAR, u"a@c.d#"},
        // A bad character before an incomplete pattern: the pattern decides.
        {u"a#b", 0, EMAIL_RESULT_INCOMPLETE, u"a#b"},
        // An empty part right after the "@" also breaks the pattern.
        {u"a@.b", 0, EMAIL_RESULT_INCOMPLETE, u"a@#b"},
        // Domain user names: a backslash stands for the "@".
        {u"dom\\user", EMAIL_FLAG_DOMAIN_USER | EMAIL_FLAG_NO_DOMAIN_DOT, EMAIL_RESULT_OK, u"dom\\user"},
        {u"dom\\user", EMAIL_FLAG_NO_DOMAIN_DOT, EMAIL_RESULT_INCOMPLETE, u"dom#user"},
        {u"a;b@c.d", EMAIL_FLAG_DOMAIN_USER, EMAIL_RESULT_OK, u"a;b@c.d"},
        {u"a\\b@c.d", EMAIL_FLAG_DOMAIN_USER, EMAIL_RESULT_BAD_CHAR, u"a\\b#c.d"},
    };
    for (const Case& c : cases) {
        char16_t dst[64];
        EXPECT_EQ(EmailValidate(dst, c.address.c_str(), 64, c.flags), c.result)
            << std::string(c.address.begin(), c.address.end());
        EXPECT_EQ(std::u16string(dst), c.expected) << std::string(c.address.begin(), c.address.end());
    }
}

TEST(Email, AddressFillingTheBufferIsTooLong) {
    // Six units take "ab@cd." without a terminator; the last one is then overwritten, which leaves
    // "ab@cd".
    char16_t dst[6];
    EXPECT_EQ(EmailValidate(dst, u"ab@cd.ef", 6, 0), EMAIL_RESULT_TOO_LONG);
    EXPECT_EQ(std::u16string(dst), u"ab@cd");
    // One unit more of room and it fits.
    char16_t fits[9];
    EXPECT_EQ(EmailValidate(fits, u"ab@cd.ef", 9, 0), EMAIL_RESULT_OK);
}

// Random addresses: the copy stays inside its buffer, is the lower-cased
// address with marks, and a result of 0 means nothing was marked.
TEST(Email, RandomAddressesStayConsistent) {
    // "@" and "." stand twice among the 14 entries, so each is drawn twice as often as the others
    // and more addresses come near the pattern.
    const char16_t alphabet[] = {u'a', u'Z', u'0', u'@', u'@',  u'.', u'.',
                                 u'+', u'-', u'_', u';', u'\\', u' ', 0x00e9};
    // A fixed seed gives the same addresses on each run, so the round printed by a failure can be
    // repeated.
    uint32_t state = 99;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        return state >> 16;
    };
    for (unsigned round = 0; round < 20000; ++round) {
        std::u16string address(next() % 24, u'a');
        for (char16_t& ch : address)
            ch = alphabet[next() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        // Room runs from 1 to 24 and length from 0 to 23, so both fitting and cut addresses occur.
        const unsigned room = 1 + next() % 24;
        const uint32_t flags = next() % 8;
        // The extra unit past the room is a guard; a write beyond the stated size would change it.
        std::u16string dst(room + 1, u'\xffff');
        const unsigned result = EmailValidate(dst.data(), address.c_str(), room, flags);
        ASSERT_EQ(dst[room], u'\xffff') << round;
        const std::u16string copy(dst.c_str());
        // Also proves the terminator is there: without one inside the room, the copy would run on
        // to at least room units.
        ASSERT_LT(copy.size(), room) << round;
        for (size_t i = 0; i < copy.size(); ++i) {
            const char16_t lower = address[i] >= u'A' && address[i] <= u'Z' ? address[i] + 32 : address[i];
            ASSERT_TRUE(copy[i] == lower || copy[i] == u'#') << round;
        }
        // Equality counts as too long, because the terminator needs a unit: 5 characters need a
        // room of 6.
        if (address.size() >= room) {
            ASSERT_EQ(result, EMAIL_RESULT_TOO_LONG) << round;
        }
        // "#" is not in the alphabet, so one found in the copy can only be a mark.
        if (result == EMAIL_RESULT_OK) {
            ASSERT_EQ(copy.find(u'#'), std::u16string::npos) << round;
        }
    }
}

TEST(Email, ValidateChar) {
    const std::u16string allowed = u"+-.0123456789@_abcdefghijklmnopqrstuvwxyz";
    // Capitals are expected to be refused here, since EmailValidate lower-cases before it asks.
    for (char16_t ch = 1; ch < 0x100; ++ch) {
        const bool expected = allowed.find(ch) != std::u16string::npos;
        EXPECT_EQ(EmailValidateChar(ch, 0), expected) << int(ch);
        EXPECT_EQ(EmailValidateChar(ch, EMAIL_FLAG_DOMAIN_USER), expected || ch == u';' || ch == u'\\')
            << int(ch);
    }
    EXPECT_FALSE(EmailValidateChar(0xFF41, 0));  // full-width a
}

}  // namespace
