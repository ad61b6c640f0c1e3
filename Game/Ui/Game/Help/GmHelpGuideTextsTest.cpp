// The help guide's map-kind table and its search addresses.
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"

#include <gtest/gtest.h>

#include "Base/Services/Url.h"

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

}  // namespace
