#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextParser.h"
#include "Engine/Text/TextTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Results {
    std::vector<std::u16string> texts;
};

void Collect(void* param, const char16_t* text) {
    static_cast<Results*>(param)->texts.push_back(text);
}

std::string Utf8(const std::u16string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text.c_str(), unsigned(out.size())));
    return out;
}

// The repository's text sources, built into string files for every
// language that has them.
class TextDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextSetDownloadFunc(NoDownload, TEXT_STRINGS_PER_FILE);
        const char* root = getenv("HM_TEST_DATA");
        ASSERT_TRUE(root) << "HM_TEST_DATA names the source tree";
        static const char* const kLanguages[] = {"en", "ko", "fr", "de", "it", "es"};
        for (unsigned language = 0; language < 6; ++language) {
            const std::string source = TestReadFile(std::string(root) + "/Content/Text/" + kLanguages[language] + ".txt");
            ASSERT_FALSE(source.empty()) << kLanguages[language];
            ContentStringTable table;
            std::string error;
            ASSERT_TRUE(ContentParseStringSource(source, &table, &error)) << error;
            std::vector<std::string> paths;
            ASSERT_TRUE(ContentWriteStringFiles(table, m_folder.Path(), kLanguages[language], TEXT_STRINGS_PER_FILE,
                                                &paths, &error))
                << error;
            for (const std::string& path : paths)
                m_paths[language].push_back(TestWide(path));
            for (const std::u16string& path : m_paths[language])
                m_pathPtrs[language].push_back(path.c_str());
            TextSetLanguageFiles(language, unsigned(m_pathPtrs[language].size()), m_pathPtrs[language].data());
        }
    }

    static void NoDownload(uint32_t) {}

    // Decodes in a language, pumping until the result arrives.
    std::u16string Decode(unsigned language, TextCodedString coded) {
        TextSetLanguage(language);
        Results results;
        TextDecode(coded, Collect, &results);
        for (int i = 0; i < 8 && results.texts.empty(); ++i)
            TextPump(16);
        EXPECT_EQ(results.texts.size(), 1u);
        return results.texts.empty() ? u"<none>" : results.texts[0];
    }

    TextTestContext m_text;
    TestTempFolder m_folder{"hm_textdecode"};
    std::vector<std::u16string> m_paths[LANGUAGES];
    std::vector<const char16_t*> m_pathPtrs[LANGUAGES];
};

TextCodedString Str(uint32_t textId, TextCodedString inner) {
    return TextEncode(textId, {TextParam::Coded(TEXT_PARAM_CODED1, inner)});
}
TextCodedString Num(uint32_t textId, uint32_t value) {
    return TextEncode(textId, {TextParam::Num(TEXT_PARAM_NUM1, value)});
}

TEST_F(TextDecodeTest, DisplayTextsInSixLanguages) {
    struct Case {
        unsigned language;
        std::function<TextCodedString()> coded;
        const char* text;
    };
    const Case kCases[] = {
        // Numbers: grouping per language, singular and plural.
        {0, [] { return Num(12, 1234567); }, "1,234,567 gold"},
        {3, [] { return Num(12, 1234567); }, "1.234.567 Gold"},
        {2, [] { return Num(12, 1000); }, "1.000 or"},
        {0, [] { return Num(12, 999); }, "999 gold"},
        {0, [] { return Num(90012, 1234567); }, "1234567"},
        {0, [] { return Num(90010, 3); }, "3 apples"},
        {0, [] { return Num(90010, 1); }, "1 apple"},
        {0, [] { return Num(90010, 0); }, "0 apples"},
        {0, [] { return Num(90019, 100); }, "100% done"},
        {2, [] { return Num(90027, 2); }, "2 chevaux"},
        {2, [] { return Num(90027, 1); }, "1 cheval"},
        // English articles.
        {0, [] { return Str(90011, TextEncodeId(13)); }, "an orange"},
        {0, [] { return Str(90011, TextEncodeId(14)); }, "a pear"},
        {0, [] { return Str(90011, TextEncodeId(90029)); }, "an 8 ball"},
        {0, [] { return TextEncode(90011, {}); }, "a(n) "},
        {0, [] { return Str(15, TextEncodeId(16)); }, "Take the sword."},
        {0, [] { return Str(15, TextEncodeId(90021)); }, "Take Iris."},
        {0, [] { return TextEncode(17, {TextParam::Str(TEXT_PARAM_LITERAL1, u"odd [box]")}); }, "You find an odd [box]."},
        // Nested parameters, resolved from the innermost outwards.
        {0, [] { return TextEncode(90020, {TextParam::Coded(10, TextEncodeId(90021)), TextParam::Coded(11, Str(90011, TextEncodeId(13)))}); },
         "Iris found an orange."},
        {3, [] { return TextEncode(90020, {TextParam::Coded(10, TextEncodeId(90021)), TextParam::Coded(11, Str(90025, TextEncodeId(90022)))}); },
         "Iris fand eine Axt."},
        // German articles by gender, number and proper names.
        {3, [] { return Str(17, TextEncodeId(90022)); }, "Du findest eine Axt."},
        {3, [] { return Str(17, TextEncodeId(90026)); }, "Du findest ein Schwert."},
        {3, [] { return Str(17, TextEncodeId(90027)); }, "Du findest Äpfel."},
        // French elision and articles.
        {2, [] { return Str(90019, TextEncodeId(90022)); }, "l'arbre"},
        {2, [] { return Str(90019, TextEncodeId(90023)); }, "le livre"},
        {2, [] { return Str(90019, TextEncodeId(90024)); }, "les livres"},
        {2, [] { return Str(90025, TextEncodeId(90026)); }, "une épée"},
        {2, [] { return Str(90025, TextEncodeId(90024)); }, "des livres"},
        // Italian onsets.
        {4, [] { return Str(90019, TextEncodeId(90022)); }, "lo studente"},
        {4, [] { return Str(90019, TextEncodeId(90023)); }, "gli studenti"},
        {4, [] { return Str(90019, TextEncodeId(90024)); }, "i libri"},
        {4, [] { return Str(90025, TextEncodeId(90026)); }, "un'arma"},
        {4, [] { return Str(90025, TextEncodeId(90027)); }, "uno zaino"},
        // Spanish.
        {5, [] { return Str(90025, TextEncodeId(90026)); }, "una espada"},
        {5, [] { return Str(90028, TextEncodeId(90027)); }, "los escudos"},
        // Korean particles after a final consonant, a vowel and Latin text.
        {1, [] { return Str(90024, TextEncodeId(90026)); }, "검이 나타났다."},
        {1, [] { return Str(90024, TextEncodeId(90027)); }, "나무가 나타났다."},
        {1, [] { return Str(90025, TextEncodeId(90028)); }, "Iris을(를) 얻었다."},
        {1, [] { return Num(12, 1234); }, "1,234 골드"},
        // Joined pieces follow each other; a language without the text
        // gives it empty.
        {0, [] { return TextConcatId(TextEncodeId(16), 90022); }, "swordaxe"},
        {5, [] { return TextConcatId(TextEncodeId(23), 2); }, "AceptarCancelar"},
        {5, [] { return TextEncodeId(16); }, ""},
        // An empty coded text, whole or as a parameter, shows as the empty
        // text.
        {0, [] { return TextCodedString(u""); }, ""},
        {0, [] { return Str(15, u""); }, "Take the ."},
        {0, [] { return TextEncode(90020, {TextParam::Coded(10, u""), TextParam::Coded(11, TextEncodeId(16))}); },
         " found sword."},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Utf8(Decode(c.language, c.coded())), c.text) << c.text;
        TextRecycleBuffers();
    }
}

TEST_F(TextDecodeTest, KeyedRecordsUseTheKeyInTheCodedString) {
    TArray<TextWord> words;
    TextWriteValue(&words, 90030);
    TextWriteValue(&words, 0x5EED5EED0BADF00Dull);
    words.Add(TERM_FINAL);
    ASSERT_TRUE(TextValidateCoded(words.Ptr()));
    EXPECT_EQ(Utf8(Decode(0, words.Ptr())), "The vault opens.");

    // Without its key the text deciphers to garbage, which is refused or at
    // least never the text.
    EXPECT_NE(Utf8(Decode(0, TextEncodeId(90030))), "The vault opens.");
}

TEST_F(TextDecodeTest, CachedStringsCallBackBeforeDecodeReturns) {
    Decode(0, TextEncodeId(1));  // loads the file
    Results results;
    TextDecode(TextEncodeId(13), Collect, &results);
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_EQ(results.texts[0], u"orange");
}

TEST_F(TextDecodeTest, CancelledRequestsNeverCallBack) {
    // Language 6 has one string file, which is not there yet.
    const std::string late = m_folder.Path("late");
    m_paths[6].push_back(TestWide(late));
    m_pathPtrs[6].push_back(m_paths[6][0].c_str());
    TextSetLanguageFiles(6, 1, m_pathPtrs[6].data());
    TextSetLanguage(6);

    Results results;
    TextDecode(TextEncodeId(2), Collect, &results);
    TextDecode(TextEncodeId(1), Collect, &results);
    Results other;
    TextDecode(TextEncodeId(1), Collect, &other);
    TextDecodeCancel(Collect, &results);

    ContentStringTable table;
    table[1] = {u"Jes", 0};
    table[2] = {u"Ne", 0};
    const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
    ASSERT_TRUE(TestWriteFile(late, std::string(bytes.begin(), bytes.end())));
    for (int i = 0; i < 8; ++i)
        TextPump(16);
    EXPECT_TRUE(results.texts.empty());
    ASSERT_EQ(other.texts.size(), 1u);
    EXPECT_EQ(other.texts[0], u"Jes");
    TextDecoder* decoder = &TextGetContext()->decoder;
    EXPECT_TRUE(decoder->activeList.Empty());
    EXPECT_TRUE(decoder->requestTable.Empty());
}

// Empty strings get no cache node when their file is read. A nested text
// whose inner piece resolves while the file is being served asks for its
// outer string only then; an empty outer string later in the same file must
// wait for the file's next read instead of being handed a record it lacks.
TEST_F(TextDecodeTest, EmptyOuterStringsResolvedWhileTheirFileIsServed) {
    const std::string file = m_folder.Path("sparse");
    ContentStringTable table;
    table[1] = {u"inner", 0};
    table[3] = {u"[%str1%]", 0};
    const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
    ASSERT_TRUE(TestWriteFile(file, std::string(bytes.begin(), bytes.end())));
    m_paths[7].push_back(TestWide(file));
    m_pathPtrs[7].push_back(m_paths[7][0].c_str());
    TextSetLanguageFiles(7, 1, m_pathPtrs[7].data());

    struct Case {
        std::function<TextCodedString()> coded;
        const char16_t* text;
    };
    const Case kCases[] = {
        {[] { return Str(5, TextEncodeId(1)); }, u""},    // outer empty, after the inner
        {[] { return Str(0, TextEncodeId(1)); }, u""},    // outer empty, before it
        {[] { return Str(3, Str(6, TextEncodeId(1))); }, u"[]"},  // an empty middle
        {[] { return Str(7, Str(3, TextEncodeId(1))); }, u""},
        {[] { return Str(3, TextEncodeId(1)); }, u"[inner]"},
    };
    for (const Case& c : kCases) {
        // Each case starts from an empty cache, so its file is read anew.
        TextPump(TEXT_NODE_KEEP_MS + 1);
        ASSERT_EQ(TextGetContext()->cache.nodeCount, 0u);
        EXPECT_EQ(Decode(7, c.coded()), c.text) << Utf8(c.text);
    }
}

TEST_F(TextDecodeTest, ServerStringsWithBadIdsDecodeEmpty) {
    // A text id beyond every string file, and a valid but unknown number.
    TArray<TextWord> words;
    TextWriteValue(&words, 99 * TEXT_STRINGS_PER_FILE);
    words.Add(TERM_FINAL);
    ASSERT_TRUE(TextValidateCoded(words.Ptr()));
    EXPECT_EQ(Decode(0, words.Ptr()), u"");
}

}  // namespace
