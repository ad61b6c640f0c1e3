/*
 * Drives TemplatesRenameTemplate with typed names and checks the flag, the decoded chat line and
 * the files on disk, without opening the dialog. One table holds the cases, and a single loop runs
 * them all against the same store and folder. Each case starts from a fresh template "Old" and has
 * to leave that name free for the next one.
 */
#include "Game/Ui/Game/Templates/TemplatesRename.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class TemplatesRenameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), nullptr, nullptr);
    }
    void TearDown() override { AccountCliTemplateDestroy(std::move(m_store)); }
    uint32_t Save(const char16_t name[]) {
        AcctTemplateSkill data{};
        data.profPrimary = 1;
        unsigned error;
        uint32_t id = 0;
        EXPECT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, name, data, &error, &id));
        return id;
    }
    // Goes by the content, so a missing file and an empty one both count as absent.
    bool Exists(const std::string& relative) {
        return !TestReadFile(m_folder.Path("Templates/Skills/" + relative)).empty();
    }

    UiTestTexts texts;
    TestTempFolder m_folder{"hm_templates_rename"};
    AcctCliTemplateStorePtr m_store;
};

// Typed names as the rename dialog passes them (the list's folder first)
// and what the store makes of them.
TEST_F(TemplatesRenameTest, TypedNamesAreCleanedAndReportedInTheChat) {
    ASSERT_TRUE(texts.Ready());
    // Occupies a name for the whole run, so that renaming to it must be refused.
    Save(u"Taken");
    struct Case {
        const char16_t* folder;
        std::u16string typed;
        bool renamed;
        std::string file;  // where the template lands
        std::u16string line;
    };
    // Cleaning keeps 259 characters; a file name holds at most 255 bytes
    // here, so the longest names are refused as files, never cut further.
    const std::u16string longName(300, u'x');
    char16_t clean[ACCOUNT_TEMPLATE_NAME_CHARS];
    EXPECT_EQ(AccountCliTemplateCleanName(clean, longName.c_str(), ACCOUNT_TEMPLATE_NAME_CHARS), 259u);
    // The last case is the longest name that fits: 251 characters and ".txt" make 255 bytes. Its
    // empty line means that the chat text is not compared. "..." is refused because leading dots
    // are dropped, as in "  ..build", and nothing is left.
    const Case cases[] = {
        {u"", u"  ..build", true, "build.txt", u"The Skill template Old is now called build."},
        {u"", u"a/b", true, "ab.txt", u"The Skill template Old is now called ab."},
        {u"", u"Sub\\Inner", true, "Sub/Inner.txt", u"The Skill template Old is now called Sub\\Inner."},
        {u"Set\\", u"Deep 2", true, "Set/Deep 2.txt", u"The Skill template Old is now called Deep 2."},
        {u"", u"tab\tand\x01" u"bell  ", true, "tabandbell.txt", u"The Skill template Old is now called tabandbell."},
        {u"", u"...", false, "", u"The Skill template Old could not be renamed."},
        {u"", u"Taken", false, "", u"The Skill template Old could not be renamed."},
        {u"", longName, false, "", u"The Skill template Old could not be renamed."},
        {u"", std::u16string(251, u'y'), true, std::string(251, 'y') + ".txt", u""},
    };
    for (const Case& c : cases) {
        const uint32_t id = Save(u"Old");
        // Starts as the opposite of the expected result, so a call that never sets the flag fails
        // the check.
        bool renamed = !c.renamed;
        const std::u16string line =
            texts.Decode(TemplatesRenameTemplate(m_store.get(), id, c.folder, c.typed.c_str(), &renamed));
        EXPECT_EQ(renamed, c.renamed) << TestNarrow(c.typed);
        if (!c.line.empty()) {
            EXPECT_EQ(line, c.line) << TestNarrow(c.typed);
        }
        if (c.renamed) {
            EXPECT_TRUE(Exists(c.file)) << c.file;
            EXPECT_FALSE(Exists("Old.txt"));
        } else {
            EXPECT_TRUE(Exists("Old.txt"));
            unsigned error;
            // A refused rename leaves "Old" in place. It is deleted so that the next case can save
            // under that name again.
            AccountCliTemplateDelete(m_store.get(), id, &error);
        }
    }
    // The refused rename must not have removed the template that held the name.
    EXPECT_TRUE(Exists("Taken.txt"));
}

}  // namespace
