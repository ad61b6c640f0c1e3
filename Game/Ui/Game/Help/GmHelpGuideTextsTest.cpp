// The help guide's map-kind table and its search addresses.
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"

#include "Base/Services/Url.h"
#include "Game/Const/ConstKey.h"
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(GmHelpGuideTexts, MapKindTableRowByRow) {
    struct Case {
        uint32_t kind, missionMap, text;
    };
    const Case kCases[] = {
        {0, 1, 70143},  {0, 0, 70144},  {1, 1, 70150},  {1, 0, 70151},  {12, 1, 70150}, {12, 0, 70151},
        {2, 1, 70145},  {2, 0, 3},      {3, 1, 70146},  {3, 0, 3},      {4, 1, 3},      {4, 0, 70147},
        {5, 1, 70148},  {7, 0, 70149},  {9, 1, 70148},  {9, 0, 70149},  {10, 1, 3},     {10, 0, 70152},
        {11, 1, 70153}, {11, 0, 70154}, {13, 1, 3},     {13, 0, 70155}, {14, 1, 3},     {14, 0, 3},
        {15, 1, 3},     {15, 0, 70142}, {16, 1, 70140}, {16, 0, 70141}, {17, 0, 3},     {18, 1, 71286},
        {18, 0, 3},     {19, 1, 3},     {19, 0, 77604}, {20, 1, 3},     {20, 0, 3},     {21, 1, 3},
        {0, 2, 3},      {5000, 1, 3},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(HelpGuideMapKindText(7, c.kind, c.missionMap), c.text) << c.kind << "/" << c.missionMap;
}

TEST(GmHelpGuideTexts, SearchEncodesTheQueryAndAnEmptyBoxOpensTheStartPage) {
    UrlSetLanguage(0);
    const std::string search = HelpGuideSearchAddress(u"a b&c");
    EXPECT_NE(search.find("?search=a+b%26c"), std::string::npos) << search;
    EXPECT_EQ(search.substr(search.size() - 15), "?search=a+b%26c");
    const std::string start = HelpGuideSearchAddress(u"");
    EXPECT_EQ(start.find("search"), std::string::npos) << start;
    EXPECT_EQ(start.rfind("http", 0), 0u) << start;
    EXPECT_EQ(search.substr(0, 8), start.substr(0, 8));
    EXPECT_EQ(HelpGuideSearchAddress(nullptr), start);
}

TEST(GmHelpGuideTexts, GroupTitlesAndTopics) {
    EXPECT_EQ(HelpGuideGroupTitle(HELP_GROUP_QUESTS), 69095u);
    EXPECT_EQ(HelpGuideGroupTitle(HELP_GROUP_TOPICS), 69096u);
    EXPECT_EQ(HelpGuideGetTopic(2).textId, 70158u);
    EXPECT_EQ(HelpGuideGetTopic(4).urlId, 39u);
    EXPECT_DEATH(HelpGuideGroupTitle(6), "m_groupType");
}

// The kit's key table names its keys and actions with text ids of its own
// choosing, while the help guide and the competitive item window use fixed
// ones: no text id may be claimed by two of them (the guide once showed key
// actions' names for its search button and group titles). The building-block
// texts every table may share (a dash, a bare parameter) are left out.
TEST(GmHelpGuideTexts, NoTwoTablesClaimOneTextId) {
    std::map<uint32_t, std::string> claims;
    std::vector<std::string> clashes;
    auto claim = [&](uint32_t textId, const std::string& table) {
        if (textId == HELP_TEXT_NO_KIND || textId == CONST_KEY_TEXT_CHAR || textId == HELP_TEXT_GUILD)
            return;
        const auto [at, added] = claims.emplace(textId, table);
        if (!added && at->second != table)
            clashes.push_back(std::to_string(textId) + ": " + at->second + " and " + table);
    };
    for (unsigned key = 0; key < CONST_KEY_TERM; ++key) {
        ConstCodedText text;
        if (ConstKeyGetText(key, &text))
            claim(text.textId, "key table");
        if (ConstKeyGetName(key, &text))
            claim(text.textId, "key table");
    }
    for (uint32_t kind = 0; kind < 21; ++kind)
        for (uint32_t missionMap : {0u, 1u})
            claim(HelpGuideMapKindText(7, kind, missionMap), "help guide");
    for (uint32_t group = 0; group < HELP_ENTRY_GROUP_TYPES; ++group)
        claim(HelpGuideGroupTitle(group), "help guide");
    for (uint32_t topic = 0; topic < HELP_GUIDE_TOPICS; ++topic)
        claim(HelpGuideGetTopic(topic).textId, "help guide");
    for (uint32_t textId : {HELP_TEXT_SEARCH, HELP_TEXT_SUBTITLE, HELP_TEXT_MAP_ENTRY, HELP_TEXT_PROFESSION})
        claim(textId, "help guide");
    for (uint32_t textId : {PVP_ITEM_TEXT_NOTE, PVP_ITEM_TEXT_KEPT})
        claim(textId, "competitive item window");
    EXPECT_TRUE(clashes.empty()) << clashes.size() << " shared, the first " << clashes.front();
}

}  // namespace
