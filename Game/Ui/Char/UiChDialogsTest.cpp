/*
 * Checks the typed-name comparison and the rename logic without a frame or a server. A fake host
 * writes most of its calls as text lines, and the tests compare those lines to prove both which
 * calls were made and in what order. Taking the lines empties the log, so each comparison covers
 * what happened since the last one. Server answers are built as raw bytes and handed to OnResult
 * directly.
 */
#include "Game/Ui/Char/UiChDialogs.h"

#include "Base/Rtl/ByteOrder.h"
#include "Game/Ui/Char/UiChSelectTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(UiChDelete, TypedNameMatchesAsNamesAreStored) {
    struct Case {
        const char16_t* typed;
        bool match;
    };
    // Letter case, tabs and extra blanks are forgiven; a missing blank is not, as "AnnLee" is one
    // word and normalises to something else.
    const Case kCases[] = {
        {u"Ann Lee", true},    {u"ann lee", true}, {u"ANN LEE", true}, {u"  ann    lee ", true},
        {u"ann\tlee", true},   {u"Ann", false},    {u"Ann Le", false}, {u"", false},
        {u"Ann Lee x", false}, {u"AnnLee", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiChDeleteNameMatches(c.typed, u"Ann Lee"), c.match) << UiChNarrow(c.typed);
    // Two empty texts are equal, yet must not confirm a deletion.
    EXPECT_FALSE(UiChDeleteNameMatches(u"", u""));
    // Far longer than a name, to show that the comparison sets no limit of its own on typed text.
    std::u16string longText(5000, u'a');
    EXPECT_FALSE(UiChDeleteNameMatches(longText.c_str(), u"Ann Lee"));
}

// Stands in for the dialog. The purchase counts are plain members, so a test can set them up and
// read them back.
class FakeRenameHost : public UiChRenameHost {
public:
    void RequestRename(const char16_t oldName[], const char16_t newName[], bool paid) override {
        log.push_back(std::string(paid ? "paid " : "rename ") + UiChNarrow(oldName) + ">" +
                      UiChNarrow(newName));
    }
    bool Notify(uint32_t code, const void* payload) override {
        std::string line = "notify " + std::to_string(code);
        if (payload) {
            // The payload is read as a rename record, which fits the one notification that carries
            // a payload, CHRENAME_NOTIFY_DONE.
            auto r = static_cast<const UiChRenameRecord*>(payload);
            line += " " + UiChNarrow(r->oldName) + ">" + UiChNarrow(r->newName);
        }
        log.push_back(line);
        // Reports the dialog as still alive, so a close is expected after each notification.
        return true;
    }
    void OpenWait() override { log.push_back("wait"); }
    void CloseWait() override { log.push_back("unwait"); }
    void OpenConfirm() override { log.push_back("confirm?"); }
    void ShowError(uint32_t kind, uint32_t code) override {
        log.push_back("error " + std::to_string(kind) + " " + std::to_string(code));
    }
    // Not logged, so the expected lines show no trace of the dialog being disabled and enabled.
    void SetEnabled(bool) override {}
    uint32_t GetRenamesBought() override { return bought; }
    uint32_t GetRenamesUsed() override { return used; }
    void AddRenameUsed() override { ++used; }
    void Close() override { log.push_back("close"); }
    // Swapping with an empty list returns the lines and clears the log in one step.
    Lines Take() {
        Lines out;
        out.swap(log);
        return out;
    }
    uint32_t bought = 0, used = 0;
    Lines log;
};

// Builds an answer of 84 bytes: the code in bytes 0 to 3, the new name from byte 4 and the old
// name from byte 44, each with room for 20 two-byte characters. Unused characters stay 0 and so
// end the names.
std::vector<uint8_t> Result(uint32_t code, const std::u16string& newName, const std::u16string& oldName) {
    std::vector<uint8_t> p(4 + 80, 0);
    BytePutLe32(p.data(), code);
    for (size_t i = 0; i < newName.size() && i < 20; ++i)
        BytePutLe16(p.data() + 4 + 2 * i, newName[i]);
    for (size_t i = 0; i < oldName.size() && i < 20; ++i)
        BytePutLe16(p.data() + 44 + 2 * i, oldName[i]);
    return p;
}

// Walks through the reasons for a disabled accept button one by one before sending.
TEST(UiChRename, ForcedRenameSendsAndReportsTheAcceptedNames) {
    FakeRenameHost host;
    UiChRenameLogic logic(host, false, u"Old Name");
    EXPECT_FALSE(logic.AcceptEnabled());
    logic.SetNewName(u"Old Name", true);
    EXPECT_FALSE(logic.AcceptEnabled());  // the same name
    logic.SetNewName(u"New Name", false);
    EXPECT_FALSE(logic.AcceptEnabled());  // not an acceptable name
    logic.SetNewName(u"New Name", true);
    EXPECT_TRUE(logic.AcceptEnabled());
    logic.Accept();
    EXPECT_EQ(host.Take(), (Lines{"wait", "rename Old Name>New Name"}));
    // A request is pending, so the same name cannot be sent twice.
    EXPECT_FALSE(logic.AcceptEnabled());
    auto r = Result(0, u"New Name", u"Old Name");
    // Ignored before the wait is closed, so the request stays pending and the right kind still
    // succeeds below.
    logic.OnResult(CHRENAME_RESULT_PAID, r.data(), r.size());  // another dialog's kind
    EXPECT_TRUE(host.Take().empty());
    logic.OnResult(CHRENAME_RESULT_FORCED, r.data(), r.size());
    EXPECT_EQ(host.Take(), (Lines{"unwait", "notify 7 Old Name>New Name", "close"}));
}

// Each of these answers must close the wait but neither notify the parent nor close the dialog.
TEST(UiChRename, RefusedOrMismatchedResultsKeepTheDialog) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        Lines lines;
    };
    // The last two rows fail at different sizes: 2 bytes cannot hold the code, while 4 bytes hold
    // a success code but none of the names it needs.
    const Case kCases[] = {
        {"refused", Result(28, u"", u""), {"unwait", "error 37 28"}},
        {"cancelled", Result(1, u"", u""), {"unwait"}},
        {"other names", Result(0, u"New Name", u"Someone"), {"unwait"}},
        {"short", {0, 0}, {"unwait"}},
        {"code only", {0, 0, 0, 0}, {"unwait"}},
    };
    for (const Case& c : kCases) {
        FakeRenameHost host;
        UiChRenameLogic logic(host, false, u"Old Name");
        logic.SetNewName(u"New Name", true);
        logic.Accept();
        // Discards the lines of the request, leaving just those the answer causes.
        host.Take();
        logic.OnResult(CHRENAME_RESULT_FORCED, c.payload.data(), c.payload.size());
        EXPECT_EQ(host.Take(), c.lines) << c.name;
        EXPECT_TRUE(logic.AcceptEnabled()) << c.name;  // the player may try again
    }
}

TEST(UiChRename, PaidRenameNeedsTheOldNameTypedAndARenameLeft) {
    FakeRenameHost host;
    host.bought = 1;
    UiChRenameLogic logic(host, true, u"Old Name");
    logic.SetNewName(u"New Name", true);
    EXPECT_FALSE(logic.AcceptEnabled());
    // The retyped name goes through the same normalising as in the delete dialog, so case and
    // blanks do not matter.
    logic.SetTypedOldName(u"old   name");
    EXPECT_TRUE(logic.TypedOldNameMatches());
    EXPECT_TRUE(logic.AcceptEnabled());
    EXPECT_EQ(logic.RenamesLeft(), 1u);
    // The paid rename stops at the question; nothing is sent until Confirm.
    logic.Accept();
    EXPECT_EQ(host.Take(), (Lines{"confirm?"}));
    logic.Confirm();
    EXPECT_EQ(host.Take(), (Lines{"wait", "paid Old Name>New Name"}));
    EXPECT_EQ(host.used, 0u);  // counted only after success
    auto r = Result(0, u"New Name", u"Old Name");
    logic.OnResult(CHRENAME_RESULT_PAID, r.data(), r.size());
    EXPECT_EQ(host.Take(), (Lines{"unwait", "notify 7 Old Name>New Name", "close"}));
    EXPECT_EQ(host.used, 1u);
    EXPECT_EQ(logic.RenamesLeft(), 0u);
    // The dialog is enabled again and the typed name still matches, so it is the used-up count
    // that blocks accept: 1 bought less 1 used leaves 0.
    EXPECT_FALSE(logic.AcceptEnabled());
}

// With 1 bought and 3 used the count must read 0 rather than wrap to a huge number that would
// allow the rename.
TEST(UiChRename, NoRenamesLeftShowsZeroAndKeepsAcceptDisabled) {
    FakeRenameHost host;
    host.bought = 1;
    host.used = 3;
    UiChRenameLogic logic(host, true, u"Old Name");
    logic.SetNewName(u"New Name", true);
    logic.SetTypedOldName(u"Old Name");
    EXPECT_EQ(logic.RenamesLeft(), 0u);
    EXPECT_FALSE(logic.AcceptEnabled());
    logic.Accept();
    // Confirm is called without an open question to show that it applies the accept rules by
    // itself.
    logic.Confirm();
    EXPECT_TRUE(host.Take().empty());
    // Cancelling does not depend on the accept rules.
    logic.Cancel();
    EXPECT_EQ(host.Take(), (Lines{"notify 8", "close"}));
}

}  // namespace
