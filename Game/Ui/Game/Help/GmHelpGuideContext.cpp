// The help guide's recent maps and skills (see GmHelpGuideContext.h).
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"

#include <algorithm>
#include <memory>

namespace {

// Keeps two newest-first lists in one heap-held context that lives from HelpGuideContextCreate to
// HelpGuideContextDestroy. An add checks its ids against the table sizes, puts the entry in front
// through PutFirst and broadcasts only if the list changed; listeners then read the new list
// through the getters. Need stops adds, reads and clearing when there is no context, while
// HelpGuideListedSkills works only on its arguments.
struct Context {
    std::vector<HelpGuideRecentMap> maps;  // newest first
    std::vector<uint32_t> skills;          // newest first
};
std::unique_ptr<Context> s_context;

Context& Need() {
    ASSERTMSG(s_context, "HelpGuide::s_context");
    return *s_context;
}

// Moves value to the front; false when it already was the newest. A new
// value pushes the oldest out of a full list.
template <typename T>
bool PutFirst(std::vector<T>& list, const T& value, size_t limit) {
    if (!list.empty() && list.front() == value)
        return false;
    // A known value is erased before it goes in front, so no value is listed twice and nothing
    // else drops out: 11 added to {12, 11, 10} gives {11, 12, 10}.
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
    else if (list.size() >= limit)
        list.pop_back();
    list.insert(list.begin(), value);
    return true;
}

}  // namespace

void HelpGuideContextCreate() {
    ASSERTMSG(!s_context, "!HelpGuide::s_context");
    s_context = std::make_unique<Context>();
}

void HelpGuideContextDestroy() {
    Need();
    s_context.reset();
}

bool HelpGuideContextExists() {
    return s_context != nullptr;
}

void HelpGuideClear() {
    Context& context = Need();
    // Sends no broadcast, so listeners hear of the emptied lists only with a later message.
    context.maps.clear();
    context.skills.clear();
}

void HelpGuideAddRecentMap(uint32_t mapId, uint32_t missionMap) {
    Context& context = Need();
    // Ids count from 0, so one equal to MISSIONS is already out of range.
    if (mapId >= MISSIONS || missionMap > 1) {
        LogWrite(LOG_ERROR, "HelpGuide: map %u (missionMap %u) is beyond the tables; ignored", mapId,
                 missionMap);
        return;
    }
    if (PutFirst(context.maps, HelpGuideRecentMap{mapId, missionMap}, HELP_GUIDE_RECENT_MAPS))
        FrameBroadcast(UI_MSG_HELP_RECENT_MAPS, nullptr, nullptr);
}

void HelpGuideAddRecentSkill(uint32_t skillId) {
    Context& context = Need();
    if (skillId >= SKILLS) {
        LogWrite(LOG_ERROR, "HelpGuide: skill %u is beyond the tables; ignored", skillId);
        return;
    }
    if (PutFirst(context.skills, skillId, HELP_GUIDE_RECENT_SKILLS))
        FrameBroadcast(UI_MSG_HELP_RECENT_SKILLS, nullptr, nullptr);
}

const std::vector<HelpGuideRecentMap>& HelpGuideGetRecentMaps() {
    // The reference is to the live list: later adds change it, and destroying the context leaves
    // it dangling.
    return Need().maps;
}

const std::vector<uint32_t>& HelpGuideGetRecentSkills() {
    return Need().skills;
}

std::vector<uint32_t> HelpGuideListedSkills(const std::vector<uint32_t>& recent, const uint32_t* barSkills,
                                            uint32_t barCount) {
    std::vector<uint32_t> listed;
    for (uint32_t skill : recent) {
        if (listed.size() >= HELP_GUIDE_LISTED_SKILLS)
            break;
        // Skills on the bar are passed over without using up the limit; a null bar filters
        // nothing.
        if (barSkills && std::find(barSkills, barSkills + barCount, skill) != barSkills + barCount)
            continue;
        listed.push_back(skill);
    }
    return listed;
}
