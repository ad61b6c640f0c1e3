/*
 * Runs the language fix-ups on short tagged texts and compares the display text and the log with
 * what is expected. The fixture wraps a text as a coded string with one literal segment, passes it
 * to TextFixupRun and hands back the result, in UTF-8 where the cases are written so. Tables of
 * cases cover the tags by language, the tags that can't be resolved and the forms known by hash.
 * Two further tests query the row table directly and check a Korean particle after every Hangul
 * syllable, with ICU as the independent judge.
 */
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextFixupInt.h"
#include "Engine/Text/TextTestUtil.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>

namespace {

// One UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair takes four for its two
// units, so size * 3 + 1 has room for the text and its zero. The converter's return value then
// cuts the string to length.
std::string Utf8(const std::u16string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text.c_str(), unsigned(out.size())));
    return out;
}
// UTF-8 never has fewer bytes than the same text has UTF-16 units, so the byte count plus one for
// the zero is room enough.
std::u16string Wide(const char* utf8) {
    std::u16string out(strlen(utf8) + 1, u'\0');
    out.resize(StrFromUtf8(out.data(), utf8, unsigned(out.size())));
    return out;
}

class TextFixupTest : public ::testing::Test {
protected:
    // Runs the fix-ups over one literal segment.
    std::u16string Fix(unsigned language, const std::u16string& text, uint32_t sex = 0) {
        // TextFixupRun gets a bare pointer without a length, so the terminators must be there:
        // TERM_INTERMEDIATE closes the literal and TERM_FINAL closes the string.
        std::u16string input;
        input.push_back(CONCAT_LITERAL);
        input += text;
        input.push_back(TERM_INTERMEDIATE);
        input.push_back(TERM_FINAL);
        TArray<TextWord> out;
        TextFixupRun(input.c_str(), language, sex, &out);
        // The return type builds a string from the zero-terminated units, so the text is copied
        // before out is destroyed.
        return out.Ptr();
    }
    std::string FixUtf8(unsigned language, const char* text, uint32_t sex = 0) {
        return Utf8(Fix(language, Wide(text), sex));
    }

    // gtest constructs a new fixture for each test, so no two tests share this object.
    TextTestContext m_text;
};

TEST_F(TextFixupTest, TagsActInTheirLanguage) {
    struct Case {
        unsigned language;
        const char* text;
        const char* display;
    };
    // The first column is the language: 0 acts as English, 1 Korean, 2 French, 3 German, 4
    // Italian, 5 Spanish. Some results turn on neighbours of the tag. In "[el] 3[plur] [m]escudos"
    // the plural marker beyond the number and the gender marker together give "los". A space after
    // [nosep] ends its effect, so "1,234" keeps its comma. An indefinite article before a proper
    // name becomes definite in German and French ("die Iris", "l'Iris") and vanishes in English.
    // Korean digits take the particle of their spoken form, hence "3을" but "2는".
    const Case kCases[] = {
        // Plurals after counts.
        {0, "3[plur] apple[s]", "3 apples"},
        {0, "1[sing] apple[s]", "1 apple"},
        {3, "3[plur] Schwert[er]", "3 Schwerter"},
        {2, "2[plur] cheval[al]", "2 chevaux"},
        {2, "1[sing] cheval[al]", "1 cheval"},
        {2, "3[plur] bateau[x]", "3 bateaux"},
        {4, "3[plur] libro[i]", "3 libri"},
        {4, "3[plur] casa[e]", "3 case"},
        {4, "3[plur] amico[hi]", "3 amichi"},
        {4, "3[plur] re[_]", "3 r"},
        {4, "1[sing] libro[i]", "1 libro"},
        {5, "2[plur] flor[es]", "2 flores"},
        {0, "3[plur] child[\"children\"]", "3 children"},
        {0, "1[sing] child[\"children\"]", "1 child"},
        // Digit separators.
        {0, "1[sep]234[sep]567[plur]", "1,234,567"},
        {3, "1[sep]234[sep]567[plur]", "1.234.567"},
        {10, "1[sep]234[plur]", "1,234"},
        {0, "[nosep]1[sep]234[sep]567[plur]", "1234567"},
        {0, "[nosep] 1[sep]234[plur]", " 1,234"},
        {0, "x[b]1[sep]234", "x1,234"},
        // English articles.
        {0, "[an] orange", "an orange"},
        {0, "[an] 8", "an 8"},
        {0, "[an] pear", "a pear"},
        {0, "[an]", "a(n)"},
        {0, "[an] [proper]Iris", "Iris"},
        {0, "[the] [u]water", "water"},
        {0, "[the] sword", "the sword"},
        // German articles.
        {3, "[ein] [f]Axt", "eine Axt"},
        {3, "[ein] [p]Äpfel", "Äpfel"},
        {3, "[ein] [proper][f]Iris", "die Iris"},
        {3, "[einem] [m]Mann", "einem Mann"},
        {3, "[des] [pf]Frauen", "der Frauen"},
        {3, "[den] [n]Kind", "das Kind"},
        // French.
        {2, "[le] arbre", "l'arbre"},
        {2, "[le] [m]livre", "le livre"},
        {2, "[le] [pm]livres", "les livres"},
        {2, "[le] [f]porte", "la porte"},
        {2, "[le] porte", "le(la) porte"},
        {2, "[un] [f]épée", "une épée"},
        {2, "[un] [proper][f]Iris", "l'Iris"},
        {2, "[un] [proper][f]Rose", "la Rose"},
        {2, "[un] [pm]livres", "des livres"},
        // Italian.
        {4, "[il] [m]studente", "lo studente"},
        {4, "[il] [pm]studenti", "gli studenti"},
        {4, "[il] [pm]libri", "i libri"},
        {4, "[il] [f]amica", "l'amica"},
        {4, "[il] [m]iato", "lo iato"},
        {4, "[un] [pf]armi", "delle armi"},
        {4, "[un] [m]gnomo", "uno gnomo"},
        {4, "[un] [m]sole", "un sole"},
        {4, "[un]", ""},
        // Spanish.
        {5, "[un] [pf]espadas", "unas espadas"},
        {5, "[el] [f]espada", "la espada"},
        {5, "[el] 3[plur] [m]escudos", "los 3 escudos"},
        // Korean particles by the last syllable.
        {1, "검[이가]", "검이"},
        {1, "나무[이가]", "나무가"},
        {1, "Iris[이가]", "Iris이(가)"},
        {1, "3[을를]", "3을"},
        {1, "2[은는]", "2는"},
        {1, "[과와]", "과(와)"},
        {1, "집[으로로]", "집으로"},
        {1, "바다[으로로]", "바다로"},
        // Escapes and markup.
        {0, "\\[not a tag\\] \\\\", "[not a tag] \\"},
        {0, "[lbracket]x[rbracket][null]", "[x]"},
        {0, "<c=@red>[an] apple</c>", "<c=@red>an apple</c>"},
        // Tags of other languages fall back to English.
        {1, "3[plur] apple[s]", "3 apples"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FixUtf8(c.language, c.text), c.display) << c.language << " " << c.text;
    // A tag that resolves logs nothing, so a stray message fails the test even when the display
    // texts are right.
    EXPECT_TRUE(m_text.TakeLog().empty());
}

TEST_F(TextFixupTest, UnknownTagsStandAndAreLogged) {
    struct Case {
        const char* text;
        const char* log;
    };
    // One name that has no row, and two that have rows for the other position: "s" must follow a
    // word and "m" must stand alone. Position 1 in the message is standalone, 0 is after a word.
    const Case kCases[] = {
        {"[zork] it", "Invalid text fixup [zork] hash %u language 0 position 1"},
        {"[s]", "Invalid text fixup [s] hash %u language 0 position 1"},
        {"word[m]", "Invalid text fixup [m] hash %u language 0 position 0"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FixUtf8(0, c.text), c.text);
        const auto log = m_text.TakeLog();
        // Two lines for one bad tag: the tag itself, then the whole text it came from. The ASSERT
        // stops the test here because the checks below index both lines.
        ASSERT_EQ(log.size(), 2u) << c.text;
        const std::string tag = std::string(c.text).substr(std::string(c.text).find('['));
        // For "[zork] it" the closing bracket is at 5, so four characters from index 1 give
        // "zork".
        const std::string name = tag.substr(1, tag.find(']') - 1);
        char expected[128];
        // The name is hashed here as narrow characters while the fix-ups see UTF-16, so the case
        // also needs both forms of StrHashI to agree.
        snprintf(expected, sizeof(expected), c.log, StrHashI(name.c_str()));
        EXPECT_EQ(log[0], expected);
        EXPECT_EQ(log[1], std::string("in text string \"") + c.text + "\"");
    }
}

TEST_F(TextFixupTest, FormsKnownByHash) {
    // The opening quote counts as part of the hashed name for the two forms with quoted text;
    // without it their hashes would not match the rows.
    const std::u16string quote = u"\"";
    EXPECT_EQ(StrHashI(FIXUP_NAME_BASE_FORM), FIXUP_HASH_BASE_FORM);
    EXPECT_EQ(StrHashI(FIXUP_NAME_ALT_FORM), FIXUP_HASH_ALT_FORM);
    EXPECT_EQ(StrHashI((FIXUP_NAME_GENDER_FORM + quote).c_str()), FIXUP_HASH_GENDER_FORM);
    EXPECT_EQ(StrHashI((FIXUP_NAME_PLURAL_FORM + quote).c_str()), FIXUP_HASH_PLURAL_FORM);

    // The gender form follows the player's sex unless a marker decides.
    const std::u16string base = u"[" + std::u16string(FIXUP_NAME_BASE_FORM) + u"]";
    const std::u16string alt = u"[" + std::u16string(FIXUP_NAME_ALT_FORM) + u"]";
    const std::u16string actor = u"actor[F:\"actress\"]";
    struct Case {
        std::u16string text;
        uint32_t sex;
        std::u16string display;
    };
    // Sex 1 selects the quoted form and 0 keeps the word. The base-form marker keeps "actor" even
    // for 1, and the alt-form marker gives "actress" even for 0. The lower-case "f:" works because
    // the name hash ignores case.
    const Case kCases[] = {
        {actor, 0, u"actor"},
        {actor, 1, u"actress"},
        {u"actor[f:\"actress\"]", 1, u"actress"},
        {base + actor, 1, u"actor"},
        {alt + actor, 0, u"actress"},
        {u"3[plur] child[" + std::u16string(FIXUP_NAME_PLURAL_FORM) + u"\"children\"]", 0, u"3 children"},
        {u"1[sing] child[" + std::u16string(FIXUP_NAME_PLURAL_FORM) + u"\"children\"]", 0, u"1 child"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Fix(TEXT_LANG_ENGLISH, c.text, c.sex), c.display) << Utf8(c.text);
    EXPECT_TRUE(m_text.TakeLog().empty());
}

TEST_F(TextFixupTest, TableLookup) {
    const TextFixupRow* rows = TextFixupRows();
    unsigned named = 0;
    for (unsigned i = 0; i < TEXT_FIXUP_ROWS; ++i)
        named += rows[i].name != nullptr;
    // The four rows without a name are the base, alt, gender and plural forms. A table shorter
    // than TEXT_FIXUP_ROWS would end in rows with null names and fail here too.
    EXPECT_EQ(named, TEXT_FIXUP_ROWS - 4);

    const TextFixupRow* n = TextFixupFind(StrHashI(u"n"), TEXT_LANG_GERMAN, FIXUP_POS_AFTER_WORD);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->type, FIXUP_TYPE_PLURAL);
    n = TextFixupFind(StrHashI(u"n"), TEXT_LANG_GERMAN, FIXUP_POS_STANDALONE);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->type, FIXUP_TYPE_MARKER);
    EXPECT_FALSE(TextFixupFind(StrHashI(u"s"), TEXT_LANG_ENGLISH, FIXUP_POS_STANDALONE));
    // The row for "the" fits any position, so it is the language that rules it out.
    EXPECT_FALSE(TextFixupFind(StrHashI(u"the"), TEXT_LANG_GERMAN, FIXUP_POS_EITHER));
    const TextFixupRow* un = TextFixupFind(StrHashI(u"UN"), TEXT_LANG_ITALIAN, FIXUP_POS_STANDALONE);
    ASSERT_TRUE(un);
    EXPECT_EQ(un->fixup, FIXUP_IT_UN);
}

// Every Hangul syllable: the particle follows the final consonant, which
// ICU's canonical decomposition shows as a third jamo.
TEST_F(TextFixupTest, KoreanParticleOverEverySyllable) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    unsigned finals = 0;
    // The bounds are the first and last precomposed Hangul syllables; the loop variable can pass
    // the last one without wrapping.
    for (char16_t syllable = 0xAC00; syllable <= 0xD7A3; ++syllable) {
        const icu::UnicodeString jamo = nfd->normalize(icu::UnicodeString(syllable), status);
        ASSERT_TRUE(U_SUCCESS(status));
        const bool final = jamo.length() == 3;
        ASSERT_TRUE(jamo.length() == 2 || final);
        // Syllables are laid out in runs of 28 that differ in the final consonant, the first of
        // each run having none. For 무, 0xBB34 - 0xAC00 is 3892, or 139 * 28, so no final and "가";
        // for 검, 128 % 28 is 16, so a final and "이".
        ASSERT_EQ(final, (syllable - 0xAC00) % 28 != 0);
        std::u16string text{syllable};
        text += u"[이가]";
        ASSERT_EQ(Fix(TEXT_LANG_KOREAN, text), std::u16string{syllable} + (final ? u"이" : u"가")) << unsigned(syllable);
        finals += final;
    }
    // 19 initial consonants, 21 vowels and 27 finals make 10773 syllables, which shows that the
    // loop did reach both kinds.
    EXPECT_EQ(finals, 19u * 21u * 27u);
}

}  // namespace
