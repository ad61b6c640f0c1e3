// The help guide's fixed tables and addresses (see GmHelpGuideTexts.h).
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"

#include <vector>

namespace {

// Maps a map's kind, a group or a topic to its text id through constant tables, and turns the
// search box's text into a web address. The lookups share no changing state and can run in any
// order. An unknown map kind gets a logged fallback, while a group or topic out of range is
// asserted.
constexpr uint32_t NONE = 0;  // the kind names nothing for this missionMap
constexpr uint32_t KINDS = 21;
// Per record kind: {the map itself, its outpost}.
constexpr uint32_t kKindTexts[KINDS][2] = {
    {70143, 70144}, {70150, 70151}, {70145, NONE},  {70146, NONE},  {NONE, 70147},  {70148, 70149},
    {70148, 70149}, {70148, 70149}, {70148, 70149}, {70148, 70149}, {NONE, 70152},  {70153, 70154},
    {70150, 70151}, {NONE, 70155},  {NONE, NONE},   {NONE, 70142},  {70140, 70141}, {NONE, NONE},
    {71286, NONE},  {NONE, 77604},  {3, NONE},
};

constexpr uint32_t kGroupTitles[HELP_ENTRY_GROUP_TYPES] = {69095, 70159, 70160, 70161, 70162, 69096};

constexpr HelpGuideTopic kTopics[HELP_GUIDE_TOPICS] = {
    {69093, 4}, {69091, 5}, {70158, 19}, {69090, 3}, {91435, 39},
};

}  // namespace

uint32_t HelpGuideMapKindText(uint32_t mapId, uint32_t kind, uint32_t missionMap) {
    // Both limits are tested before the table is indexed. Column 0 is the map itself, so the flag
    // is turned round: kind 0 with missionMap 1 gives 70143, with 0 gives 70144.
    const uint32_t text = kind < KINDS && missionMap <= 1 ? kKindTexts[kind][missionMap == 0 ? 1 : 0] : NONE;
    if (text != NONE)
        return text;
    LogWrite(LOG_ERROR,
             "CHelpEntryGroupFrame::CreateEntryForWikiMission() ERROR: There's no type string for missionId "
             "%u and "
             "missionMap (%u)",
             mapId, missionMap);
    return HELP_TEXT_NO_KIND;
}

uint32_t HelpGuideGroupTitle(uint32_t group) {
    ASSERTMSG(group < HELP_ENTRY_GROUP_TYPES, "No valid case for switch variable 'm_groupType'");
    return kGroupTitles[group];
}

const HelpGuideTopic& HelpGuideGetTopic(uint32_t topic) {
    ASSERT(topic < HELP_GUIDE_TOPICS);
    return kTopics[topic];
}

std::string HelpGuideSearchAddress(const char16_t text[]) {
    constexpr unsigned kChars = 1024;
    char16_t address[kChars];
    if (text && text[0])
        UrlGetSearch(text, kChars, address);
    else
        UrlGetPage(URL_ID_WIKI_PAGE, u"", kChars, address);
    // A UTF-16 unit needs at most three UTF-8 bytes, so 1024 * 3 + 1 holds a full address and its
    // terminator.
    std::vector<char> utf8(kChars * 3 + 1);
    StrToUtf8(utf8.data(), address, uint32_t(utf8.size()));
    return utf8.data();
}
