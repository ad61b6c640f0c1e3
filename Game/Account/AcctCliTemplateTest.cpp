// The template store over a temporary user folder: scanning, name cleaning,
// saving, reading, renaming, deleting, enumeration and id reuse.
#include "Game/Account/AcctCliTemplate.h"

#include "Base/Os/OsPath.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Record is static so that it can serve as the store's plain callback; the context pointer brings
// it back to this object. Messages are kept in arrival order, so a test that checks seen.back()
// looks at the effect of its last call.
struct Broadcasts {
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    static void Record(uint32_t message, uint32_t value, void* context) {
        static_cast<Broadcasts*>(context)->seen.push_back({message, value});
    }
};

// Gives each test a store over its own temporary folder. Members are destroyed in reverse order of
// declaration, so the folder and the broadcast list, declared before the store, outlive it. Keep
// that order: the store holds a pointer to m_broadcasts.
class TemplateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), Broadcasts::Record, &m_broadcasts);
    }
    void TearDown() override { AccountCliTemplateDestroy(std::move(m_store)); }
    std::string SkillDir() const { return m_folder.Path("Templates/Skills"); }
    void MakeDir(const std::string& path) { ASSERT_EQ(PathCreateDirectory(TestWide(path).c_str(), PATH_CREATE_ALL_LEVELS), 0u); }
    // The braces zero the fields that are not set here, so Skill(1) has no attributes and no
    // skills. That makes its code predictable: the tests compare it with a fixed text.
    static AcctTemplateSkill Skill(uint32_t primary) {
        AcctTemplateSkill data = {};
        data.profPrimary = primary;
        return data;
    }
    // Walks the enumeration from id 0, with each call replacing id by the next match, until the
    // name turns up. The full name includes the folder, so a template in Set1 needs both the
    // filter "Set1\" and a name that starts with "Set1\". Returns 0 when nothing matches, which
    // the tests treat as no template.
    uint32_t FindByName(unsigned type, const char16_t filter[], const std::u16string& name) {
        uint32_t id = 0;
        while (AccountCliTemplateEnumInDir(m_store.get(), type, filter, &id))
            if (name == AccountCliTemplateGetFullName(m_store.get(), id))
                return id;
        return 0;
    }

    TestTempFolder m_folder{"hm_templates"};
    Broadcasts m_broadcasts;
    AcctCliTemplateStorePtr m_store;
};

TEST(TemplateName, Cleaning) {
    // Dots, control characters and characters such as : ? < > | " * / are removed wherever they
    // stand, spaces only at the ends, as "ok name" shows. The backslash stays because it separates
    // folders. So "..\..\etc" loses its dots but keeps both separators and can no longer climb to
    // a parent folder.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"  ..My:Build?  ", u"MyBuild"}, {u"Set1\\Fast.build", u"Set1\\Fastbuild"}, {u"a/b<c>d|e\"f*g", u"abcdefg"},
        {u"\t\x01name\x02", u"name"},     {u"...", u""},                           {u"   ", u""},
        {u"..\\..\\etc", u"\\\\etc"},     {u"ok name", u"ok name"},
    };
    for (const auto& c : cases) {
        char16_t out[ACCOUNT_TEMPLATE_NAME_CHARS];
        AccountCliTemplateCleanName(out, c.in, ACCOUNT_TEMPLATE_NAME_CHARS);
        EXPECT_EQ(std::u16string(out), std::u16string(c.out));
    }
    // The size counts the terminator: with room for 4 characters, "abcdef" is cut to "abc" and the
    // returned length is 3.
    char16_t small[4];
    EXPECT_EQ(AccountCliTemplateCleanName(small, u"abcdef", 4), 3u);
    EXPECT_EQ(std::u16string(small), u"abc");
}

TEST_F(TemplateStoreTest, ScanFindsFoldersAndFiles) {
    // Creates all levels at once, so Set1 and the skill folder exist before the files below are
    // written into them.
    MakeDir(SkillDir() + "/Set1/Deep");
    // The text is the code of Skill(1). O stands for 14, whose low four bits are the skill type,
    // and Q for 16, or binary 010000. Q's low four bits finish the version and give the width
    // selector, all zero; its fifth bit is the lowest bit of the primary profession, which is
    // therefore 1.
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Set1/Fast.build.txt", "OQAAAAAAAAAAAAAA"));
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Top.txt", "OQAAAAAAAAAAAAAA"));
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/notes.md", "ignored"));
    AccountCliTemplateLoad(m_store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    EXPECT_TRUE(AccountCliTemplateIsReady(m_store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL));
    EXPECT_FALSE(AccountCliTemplateIsReady(m_store.get(), ACCOUNT_TEMPLATE_TYPE_EQUIP));
    ASSERT_FALSE(m_broadcasts.seen.empty());
    EXPECT_EQ(m_broadcasts.seen.back(), std::make_pair(uint32_t(ACCOUNT_TEMPLATE_MSG_LOADED), 0u));
    // Folders: the top level lists Set1, "Set1\" its child.
    uint32_t dir = 0;
    ASSERT_TRUE(AccountCliTemplateDirEnum(m_store.get(), 0, u"", &dir));
    EXPECT_EQ(std::u16string(AccountCliTemplateDirGetPath(m_store.get(), dir)), u"Set1");
    // The end of the enumeration returns false and also sets dir back to 0, so the same variable
    // can start the next enumeration below.
    EXPECT_FALSE(AccountCliTemplateDirEnum(m_store.get(), 0, u"", &dir));
    EXPECT_EQ(dir, 0u);
    ASSERT_TRUE(AccountCliTemplateDirEnum(m_store.get(), 0, u"Set1\\", &dir));
    EXPECT_EQ(std::u16string(AccountCliTemplateDirGetPath(m_store.get(), dir)), u"Set1\\Deep");
    // Templates: the dot in the name is dropped once the extension is gone.
    uint32_t fast = FindByName(0, u"Set1\\", u"Set1\\Fastbuild");
    ASSERT_NE(fast, 0u);
    EXPECT_EQ(std::u16string(AccountCliTemplateGetName(m_store.get(), fast)), u"Fastbuild");
    EXPECT_NE(FindByName(0, u"", u"Top"), 0u);
    // The filter selects one folder and does not descend: the empty filter lists the top level
    // only, even when the full name would match.
    EXPECT_EQ(FindByName(0, u"", u"Set1\\Fastbuild"), 0u);  // not top level
    // Reading it decodes the file.
    AcctTemplateSkill data;
    // Left unset on purpose of the check below: a successful read must write the error too, not
    // only a failed one.
    unsigned error;
    ASSERT_TRUE(AccountCliTemplateGetSkill(m_store.get(), fast, &data, &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_NONE));
    EXPECT_EQ(data.profPrimary, 1u);
    // Loading again does nothing.
    size_t broadcasts = m_broadcasts.seen.size();
    AccountCliTemplateLoad(m_store.get(), 0);
    EXPECT_EQ(m_broadcasts.seen.size(), broadcasts);
}

TEST_F(TemplateStoreTest, SaveCleansNameAndUpdatesOneRecord) {
    unsigned error;
    uint32_t id = 0;
    // The name is cleaned before it becomes a file name, so the file is MyBuild.txt. The first
    // save under a name hands out a new id and broadcasts ADDED with it.
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"  ..My:Build?  ", Skill(1), &error, &id));
    EXPECT_EQ(TestReadFile(SkillDir() + "/MyBuild.txt"), "OQAAAAAAAAAAAAAA");
    EXPECT_EQ(m_broadcasts.seen.back(), std::make_pair(uint32_t(ACCOUNT_TEMPLATE_MSG_ADDED), id));
    uint32_t again = 0;
    // "mybuild" meets the existing MyBuild, so the record is updated in place: same id, and
    // CHANGED instead of ADDED. Code that holds an id can go on using it after such a save.
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"mybuild", Skill(2), &error, &again));
    EXPECT_EQ(again, id);  // names compare without regard to case
    EXPECT_EQ(m_broadcasts.seen.back(), std::make_pair(uint32_t(ACCOUNT_TEMPLATE_MSG_CHANGED), id));
    AcctTemplateSkill data;
    ASSERT_TRUE(AccountCliTemplateGetSkill(m_store.get(), id, &data, &error));
    EXPECT_EQ(data.profPrimary, 2u);
    // The name has nothing left after cleaning. It is refused with its own error, apart from the
    // file errors.
    EXPECT_FALSE(AccountCliTemplateSaveSkill(m_store.get(), 0, u" .. ", Skill(1), &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_INVALID_NAME));
    // Subfolders are made as needed.
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"A\\B\\C", Skill(3), &error));
    // The first letter is enough to tell the kind: it carries the 4-bit type and two zero version
    // bits, so type 14 gives O for skills and type 15 gives P for equipment.
    EXPECT_EQ(TestReadFile(SkillDir() + "/A/B/C.txt").substr(0, 1), "O");
    // Equipment goes to its own folder.
    AcctTemplateEquip equip = {};
    ASSERT_TRUE(AccountCliTemplateSaveEquip(m_store.get(), 0, u"Gear", equip, &error));
    EXPECT_EQ(TestReadFile(m_folder.Path("Templates/Equipment/Gear.txt")).substr(0, 1), "P");
    // A wrong type is refused, not read, and leaves zeros.
    equip.itemCount = 5;
    EXPECT_FALSE(AccountCliTemplateGetEquip(m_store.get(), id, &equip, &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_INVALID_CODE));
    EXPECT_EQ(equip.itemCount, 0u);
    // Equipment reads back from its file.
    AccountCliTemplateUnload(m_store.get(), 0);
    AccountCliTemplateLoad(m_store.get(), 0);
    const uint32_t gear = FindByName(ACCOUNT_TEMPLATE_TYPE_EQUIP, u"", u"Gear");
    ASSERT_NE(gear, 0u);
    // Set to 5 again, because the stored template has no items: only a read that really fills the
    // structure brings the count back to 0.
    equip.itemCount = 5;
    ASSERT_TRUE(AccountCliTemplateGetEquip(m_store.get(), gear, &equip, &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_NONE));
    EXPECT_EQ(equip.itemCount, 0u);
    // The type check works in both directions: an equipment id is refused by the skill read as
    // well.
    AcctTemplateSkill skill;
    EXPECT_FALSE(AccountCliTemplateGetSkill(m_store.get(), gear, &skill, &error));
}

TEST_F(TemplateStoreTest, BadFilesReadAsInvalid) {
    MakeDir(SkillDir());
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Bad.txt", "not a template"));
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Empty.txt", ""));
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Huge.txt", std::string(100000, 'A')));
    AccountCliTemplateLoad(m_store.get(), 0);
    for (const char16_t* name : {u"Bad", u"Empty", u"Huge"}) {
        // The scan lists these files although their content is unusable. Bad content shows only
        // when a template is read, so a valid id does not promise a readable template.
        uint32_t id = FindByName(0, u"", name);
        ASSERT_NE(id, 0u);
        AcctTemplateSkill data;
        unsigned error = 9;
        EXPECT_FALSE(AccountCliTemplateGetSkill(m_store.get(), id, &data, &error));
        // The files may fail at different stages, in reading or in decoding, so either error is
        // accepted. What must hold for all three is the false result and the zeroed data.
        EXPECT_TRUE(error == ACCOUNT_TEMPLATE_ERROR_INVALID_CODE || error == ACCOUNT_TEMPLATE_ERROR_FILE);
        EXPECT_EQ(data.profPrimary, 0u);
    }
    // A file that vanished is a file error.
    uint32_t bad = FindByName(0, u"", u"Bad");
    unlink((SkillDir() + "/Bad.txt").c_str());
    AcctTemplateSkill data;
    unsigned error;
    EXPECT_FALSE(AccountCliTemplateGetSkill(m_store.get(), bad, &data, &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_FILE));
}

TEST_F(TemplateStoreTest, SkillsThatCannotStandInATemplateAreDropped) {
    // A valid code can name only template skills; a stored record with
    // another kind is refused when read back from disk.
    uint32_t plain = 0;
    // Takes the first skill of kind 1 without a profession. Such a skill passes the decoder's
    // profession check whatever the primary profession is, so Skill(1) can carry it.
    for (uint32_t id = 1; id < SKILLS && !plain; ++id)
        if (ConstSkillGetData(id)->kind == 1 && ConstSkillGetData(id)->profession == 0)
            plain = id;
    AcctTemplateSkill data = Skill(1);
    // Slot 2 is used with empty slots before it, so the check at the end also shows that a skill
    // keeps its position through the file.
    data.skill[2] = plain;
    unsigned error;
    uint32_t id;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Kept", data, &error, &id));
    // Unloading drops what the save left in memory. After the new load the template has to come
    // from its file, which makes this a full round trip through the code text.
    AccountCliTemplateUnload(m_store.get(), 0);
    AccountCliTemplateLoad(m_store.get(), 0);
    // Ids do not survive an unload, so the template is looked up again by name.
    id = FindByName(0, u"", u"Kept");
    AcctTemplateSkill back;
    ASSERT_TRUE(AccountCliTemplateGetSkill(m_store.get(), id, &back, &error));
    EXPECT_EQ(back.skill[2], plain);
}

TEST_F(TemplateStoreTest, RenameAndDelete) {
    unsigned error;
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Alpha", Skill(4), &error, &a));
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Beta", Skill(5), &error, &b));
    // Renaming onto an existing file fails and keeps the old template.
    const std::string beta = TestReadFile(SkillDir() + "/Beta.txt");
    EXPECT_FALSE(AccountCliTemplateRename(m_store.get(), a, u"Beta", &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_FILE));
    EXPECT_TRUE(AccountCliTemplateIsValid(m_store.get(), a));
    EXPECT_EQ(TestReadFile(SkillDir() + "/Beta.txt"), beta);
    // A template not read yet keeps its code through a rename.
    AccountCliTemplateUnload(m_store.get(), 0);
    AccountCliTemplateLoad(m_store.get(), 0);
    a = FindByName(0, u"", u"Alpha");
    std::string code = TestReadFile(SkillDir() + "/Alpha.txt");
    ASSERT_TRUE(AccountCliTemplateRename(m_store.get(), a, u"Gamma", &error));
    EXPECT_EQ(TestReadFile(SkillDir() + "/Gamma.txt"), code);
    // An empty text here stands for the old file being gone.
    EXPECT_EQ(TestReadFile(SkillDir() + "/Alpha.txt"), "");
    // A rename ends the old id. Callers that keep ids must look the template up under its new
    // name, as the next step does for Gamma.
    EXPECT_FALSE(AccountCliTemplateIsValid(m_store.get(), a));
    uint32_t gamma = FindByName(0, u"", u"Gamma");
    ASSERT_TRUE(AccountCliTemplateDelete(m_store.get(), gamma, &error));
    EXPECT_EQ(m_broadcasts.seen.back(), std::make_pair(uint32_t(ACCOUNT_TEMPLATE_MSG_REMOVED), gamma));
    // The id died with the first delete, so a second delete fails.
    EXPECT_FALSE(AccountCliTemplateDelete(m_store.get(), gamma, &error));
}

// Template files are the player's, below the template folder: a file or
// subfolder there that is a symbolic link elsewhere is never written through.
TEST_F(TemplateStoreTest, SymbolicLinksOutOfTheFolderAreNotWrittenThrough) {
    MakeDir(SkillDir());
    MakeDir(m_folder.Path("elsewhere"));
    const std::string outside = m_folder.Path("outside.txt");
    ASSERT_TRUE(TestWriteFile(outside, "keep me"));
    // Two links lead to the same outside file, one to be saved over and one to be the target of a
    // rename. The third link stands in for a subfolder. The text "keep me" is the witness: it must
    // read the same after each attempt.
    ASSERT_EQ(symlink(outside.c_str(), (SkillDir() + "/Linked.txt").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (SkillDir() + "/Taken.txt").c_str()), 0);
    ASSERT_EQ(symlink(m_folder.Path("elsewhere").c_str(), (SkillDir() + "/Away").c_str()), 0);
    unsigned error;
    // Saving over a link replaces the link with the template file.
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Linked", Skill(1), &error));
    EXPECT_EQ(TestReadFile(outside), "keep me");
    EXPECT_EQ(TestReadFile(SkillDir() + "/Linked.txt"), "OQAAAAAAAAAAAAAA");
    // lstat describes the name itself and does not follow links. With stat, a link to a regular
    // file would pass this check too.
    struct stat info;
    ASSERT_EQ(lstat((SkillDir() + "/Linked.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // A subfolder leading out is refused before anything is made in it.
    EXPECT_FALSE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Away\\Build", Skill(1), &error));
    EXPECT_EQ(error, unsigned(ACCOUNT_TEMPLATE_ERROR_FILE));
    // Here a folder would have to be made first. Deeper must not appear in the linked folder
    // either, so the check for links has to come before the creation of missing subfolders.
    EXPECT_FALSE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Away\\Deeper\\Build", Skill(1), &error));
    EXPECT_FALSE(PathFileExists(TestWide(m_folder.Path("elsewhere/Build.txt")).c_str()));
    EXPECT_NE(stat(m_folder.Path("elsewhere/Deeper").c_str(), &info), 0);
    // A rename never lands on an existing name, a link included.
    uint32_t plain = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Plain", Skill(2), &error, &plain));
    // Taken.txt is a link to an existing file. The refusal must leave both sides alone: the
    // outside text is unchanged and Plain keeps its id.
    EXPECT_FALSE(AccountCliTemplateRename(m_store.get(), plain, u"Taken", &error));
    EXPECT_EQ(TestReadFile(outside), "keep me");
    EXPECT_TRUE(AccountCliTemplateIsValid(m_store.get(), plain));
    // The scan does not follow the linked folder: nothing there is listed,
    // so nothing there can be deleted.
    ASSERT_TRUE(TestWriteFile(m_folder.Path("elsewhere/Far.txt"), "OQAAAAAAAAAAAAAA"));
    AccountCliTemplateUnload(m_store.get(), 0);
    AccountCliTemplateLoad(m_store.get(), 0);
    EXPECT_EQ(FindByName(0, u"Away\\", u"Away\\Far"), 0u);
    plain = FindByName(0, u"", u"Plain");
    // Nothing is left beside the files.
    TArray<PathFoundFile> found;
    // Hidden files are asked for as well, so a leftover working file would raise the count even
    // under a hidden name. The linked folder Away is not counted, as only files are searched.
    PathFindFiles(&found, TestWide(SkillDir() + "/*").c_str(), PATH_FIND_FILES | PATH_FIND_HIDDEN);
    EXPECT_EQ(found.Count(), 3u);  // Linked, Plain, Taken
}

TEST_F(TemplateStoreTest, FreedIdsAreReusedLastFreedFirst) {
    unsigned error;
    uint32_t ids[3];
    const char16_t* names[3] = {u"One", u"Two", u"Three"};
    // Three saves give three ids, none released in between, so the order of the deletes below
    // alone decides which id comes back first.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, names[i], Skill(1), &error, &ids[i]));
    // Id 0 is not handed out: it means no template and starts an enumeration.
    EXPECT_NE(ids[0], 0u);
    // One is freed first and Three second. Four then gets the id of Three, and Five the id of One.
    // An id kept after a delete can therefore come to name another template.
    ASSERT_TRUE(AccountCliTemplateDelete(m_store.get(), ids[0], &error));
    ASSERT_TRUE(AccountCliTemplateDelete(m_store.get(), ids[2], &error));
    uint32_t next = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Four", Skill(1), &error, &next));
    EXPECT_EQ(next, ids[2]);
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Five", Skill(1), &error, &next));
    EXPECT_EQ(next, ids[0]);
}

TEST_F(TemplateStoreTest, UnloadForgetsAndBroadcasts) {
    unsigned error;
    uint32_t id;
    // Saving works without a load before it; the template gets its record and id at once.
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Kept", Skill(1), &error, &id));
    // Unloading forgets the record but says so: listeners get REMOVED with the id, the same
    // message as for a delete, although the file is not what went away.
    AccountCliTemplateUnload(m_store.get(), 0);
    EXPECT_EQ(m_broadcasts.seen.back(), std::make_pair(uint32_t(ACCOUNT_TEMPLATE_MSG_REMOVED), id));
    EXPECT_FALSE(AccountCliTemplateIsValid(m_store.get(), id));
    EXPECT_FALSE(AccountCliTemplateIsReady(m_store.get(), 0));
    char16_t folder[MAX_PATH];
    AccountCliTemplateGetFolder(m_store.get(), 1, folder, MAX_PATH);
    // The folder text ends with a slash, so a file name can be appended directly. It is available
    // although equipment was not loaded here.
    EXPECT_EQ(std::u16string(folder), TestWide(m_folder.Path("Templates/Equipment/")));
}

}  // namespace
