// The quest log's decisions (see QuestModel.h).
#include "Game/Ui/Game/Quest/QuestModel.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"

#include <unordered_map>

namespace {

// Turns quest flags, ids and coded titles into the groups, keys, order, Abandon state and first
// selection of the log. The functions work on plain values and touch no frames. The only state
// they share is the map of expanded titles, which lasts until QuestGroupForgetAll or the end of
// the process.
constexpr uint32_t kTextMapGroup = 1123, kTextFixedGroup = 1124, kTextAreaTwo = 71288, kTextArea = 1125;
constexpr uint32_t kEntryKeyBase = 0x80000000u;
// Exclusive limit: the largest id kept, 0x7FFFFFFE, gives key 0xFFFFFFFE. Quest 5 gives
// 0x80000005, so no quest takes the objectives' key 0.
constexpr uint32_t kQuestIdLimit = 0x7FFFFFFFu;

struct TitleHash {
    size_t operator()(const std::u16string& title) const { return StrHash(title.c_str(), unsigned(title.size())); }
};
std::unordered_map<std::u16string, bool, TitleHash>& States() {
    static std::unordered_map<std::u16string, bool, TitleHash> states;
    return states;
}

std::u16string Coded(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

// StrCmp over the whole of both texts: a text that is a prefix of the
// other sorts first.
int Compare(const std::u16string& a, const std::u16string& b) {
    return a.compare(b);
}

}  // namespace

std::u16string QuestEmptyText() {
    return Coded(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"")}));
}

// The order of the tests is the precedence: the mission flag beats group one, which beats group
// two.
QuestGroupDef QuestGroupOf(uint32_t flags, const std::u16string& group, uint32_t mapName) {
    if (flags & QUEST_FLAG_MISSION_GROUP) {
        const std::u16string name = mapName ? Coded(TextEncodeId(mapName)) : QuestEmptyText();
        return {0, QUEST_SORT_MAP, Coded(TextEncode(kTextMapGroup, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())}))};
    }
    if (flags & QUEST_FLAG_GROUP_ONE)
        return {1, QUEST_SORT_FIXED, Coded(TextEncodeId(kTextFixedGroup))};
    // Hashes the area before an empty one is replaced. QUEST_FLAG_GROUP_TWO changes the sort and
    // title but not this key.
    const uint32_t hash = StrHash(group.c_str(), unsigned(group.size()));
    const std::u16string area = group.empty() ? QuestEmptyText() : group;
    const uint32_t text = (flags & QUEST_FLAG_GROUP_TWO) ? kTextAreaTwo : kTextArea;
    const uint32_t sort = (flags & QUEST_FLAG_GROUP_TWO) ? QUEST_SORT_AREA_TWO : QUEST_SORT_AREA;
    return {hash, sort, Coded(TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1, area.c_str())}))};
}

// On false the key is left unwritten, so callers must check the result.
bool QuestEntryKey(const QuestTag& tag, uint32_t* key) {
    if (tag.questType == QUEST_TYPE_MISSION) {
        *key = 0;
        return true;
    }
    if (tag.questType != QUEST_TYPE_CHALLENGE)
        return false;
    if (tag.challengeCode >= kQuestIdLimit) {
        LogWrite(LOG_ERROR, "Quest: quest %u is beyond the log's ids; left out", tag.challengeCode);
        return false;
    }
    *key = tag.challengeCode + kEntryKeyBase;
    return true;
}

bool QuestGroupIsExpanded(const std::u16string& codedTitle) {
    // Asking about an unknown title also records it as expanded; a known title keeps its value.
    return States().try_emplace(codedTitle, true).first->second;
}

void QuestGroupSetExpanded(const std::u16string& codedTitle, bool expanded) {
    States()[codedTitle] = expanded;
}

void QuestGroupForgetAll() {
    States().clear();
}

// Equal sort and title give false both ways, so neither group comes after the other.
bool QuestGroupAfter(uint32_t leftSort, const std::u16string& leftTitle, uint32_t rightSort,
                     const std::u16string& rightTitle) {
    if (leftSort != rightSort)
        return leftSort > rightSort;
    return Compare(leftTitle, rightTitle) > 0;
}

bool QuestEntryAfter(bool leftGuide, const std::u16string& leftName, bool rightGuide,
                     const std::u16string& rightName) {
    if (leftGuide != rightGuide)
        return rightGuide;
    return Compare(leftName, rightName) > 0;
}

QuestAbandonState QuestAbandonStateOf(const QuestTag& selected, uint32_t flags, bool inOutpost) {
    if (selected.questType != QUEST_TYPE_CHALLENGE || (flags & QUEST_FLAG_MISSION_GROUP))
        return {};
    // Tested before the outpost, so a quest that can never be abandoned gives that reason
    // everywhere.
    if (flags & QUEST_FLAG_NO_ABANDON)
        return {true, false, QUEST_TEXT_ABANDON_NEVER};
    if (!inOutpost)
        return {true, false, QUEST_TEXT_ABANDON_NOT_HERE};
    return {true, true, 0};
}

QuestTag QuestFirstSelection(bool hasActive, uint32_t active, bool activeHasMarker, bool hasObjectives) {
    // Without a marker, active quest 7 yields to objectives but is still chosen when there are
    // none.
    if (hasActive && (activeHasMarker || !hasObjectives))
        return QuestTagQuest(active);
    if (hasObjectives)
        return QuestTagMission();
    return {};
}
