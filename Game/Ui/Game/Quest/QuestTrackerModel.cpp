// The task tracker's decisions (see QuestTrackerModel.h).
#include "Game/Ui/Game/Quest/QuestTrackerModel.h"

#include "Base/Rtl/Log.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Game/Ui/Game/Quest/QuestStepMarkup.h"

#include <algorithm>

namespace {

// Both patterns take two coded parts. The first joins the title and line one; the second joins the
// whole text built so far and one further line.
constexpr uint32_t kTextFirstLine = 79592, kTextNextLine = 79593;
// 243 is 275 less the icon's 32, so with the icon on the right the widest text ends where the icon
// begins.
constexpr float kLineWidth = 275, kIconSize = 32, kTextX = 42, kTextMaxWidth = 243, kTextMaxHeight = 64;

// A result that tests false becomes an empty string and is never converted.
std::u16string Coded(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

}  // namespace

QuestTrackerPair QuestTrackerPick(const std::vector<QuestObjective>& objectives, bool hasActive, uint32_t active) {
    // The test is on the list, not on its open entries: once a mission has any objective, the
    // quest below is out of reach.
    if (!objectives.empty()) {
        for (const QuestObjective& o : objectives) {
            if (!(o.flags & OBJECTIVE_FLAG_COMPLETED))
                return {QuestTrackerShows::Objective, o.id};
        }
        return {};
    }
    // The flag alone says whether a quest is active; the id is passed on unchecked, so no id value
    // is reserved.
    if (hasActive)
        return {QuestTrackerShows::Quest, active};
    return {};
}

std::vector<std::u16string> QuestTrackerObjectiveLines(const std::vector<QuestObjective>& objectives) {
    std::vector<std::u16string> lines;
    for (const QuestObjective& o : objectives) {
        // Only kept lines count towards the limit, so completed and textless objectives use up no
        // place. QuestTrackerPick does not look at the text, so its objective may be one that is
        // left out here.
        if (lines.size() == QUEST_TRACKER_MAX_LINES)
            break;
        // Tested before the text, so a completed objective without text is not logged.
        if (o.flags & OBJECTIVE_FLAG_COMPLETED)
            continue;
        if (o.text.empty()) {
            LogWrite(LOG_ERROR, "Quest: objective %u has no text; the tracker leaves it out", o.id);
            continue;
        }
        lines.push_back(o.text);
    }
    return lines;
}

std::vector<std::u16string> QuestTrackerStepLines(const std::u16string& steps) {
    std::vector<std::u16string> lines;
    const char16_t* cursor = nullptr;
    std::u16string step;
    bool completed = false;
    // The size is tested first, so nothing is read after the third open step. The cursor starts
    // null and carries the position between calls; steps must stay unchanged meanwhile.
    while (lines.size() < QUEST_TRACKER_MAX_LINES && QuestStepNext(steps.c_str(), &cursor, &step, &completed)) {
        if (!completed)
            lines.push_back(step);
    }
    return lines;
}

std::u16string QuestTrackerText(const std::u16string& codedTitle, const std::vector<std::u16string>& lines,
                                bool literalLines) {
    const std::u16string title = codedTitle.empty() ? QuestEmptyText() : codedTitle;
    // A line is the second parameter in both patterns. Steps are plain text and go in as literals;
    // objective texts are already coded and are nested as such.
    const auto param = [literalLines](const std::u16string& line) {
        return literalLines ? TextParam::Str(TEXT_PARAM_LITERAL1 + 1, line.c_str())
                            : TextParam::Coded(TEXT_PARAM_CODED1 + 1, line.c_str());
    };
    if (lines.empty()) {
        const std::u16string empty = QuestEmptyText();
        return Coded(TextEncode(kTextFirstLine, {TextParam::Coded(TEXT_PARAM_CODED1, title.c_str()),
                                                 TextParam::Coded(TEXT_PARAM_CODED1 + 1, empty.c_str())}));
    }
    std::u16string text =
        Coded(TextEncode(kTextFirstLine, {TextParam::Coded(TEXT_PARAM_CODED1, title.c_str()), param(lines[0])}));
    // Each round wraps everything so far: lines A, B, C give next(next(first(title, A), B), C).
    // The new string is complete before it replaces text, whose buffer the encoding reads.
    for (size_t i = 1; i < lines.size(); ++i)
        text = Coded(TextEncode(kTextNextLine, {TextParam::Coded(TEXT_PARAM_CODED1, text.c_str()), param(lines[i])}));
    return text;
}

uint32_t QuestTrackerQuestIcon(bool described, uint32_t locationMap, uint32_t mapIcon) {
    // A range test rather than a comparison with QUEST_MAP_NONE alone, so larger ids such as 900
    // also fall back to the quest icon.
    if (described && locationMap < QUEST_MAP_NONE && mapIcon != 0)
        return mapIcon;
    return QUEST_TRACKER_ICON_QUEST;
}

bool QuestTrackerAsksDescription(uint32_t quest, bool described, bool force) {
    if (described)
        return false;
    if (!force)
        LogWrite(LOG_ERROR, "Quest: quest %u is still not described after its description arrived", quest);
    // Only a forced refresh gets here with true. Asking again after an unhelpful broadcast could
    // go round endlessly: request, broadcast, refresh, request.
    return force;
}

bool QuestTrackerOnLeft(float centreX, float rootWidth) {
    // The exact middle counts as right: with a width of 800, 399.5 is left and 400 is right.
    return centreX < rootWidth / 2;
}

bool QuestTrackerFollowsPref(uint32_t pref) {
    return pref == QUEST_TRACKER_PREF_LINE || pref == QUEST_TRACKER_PREF_HINT;
}

QuestTrackerShown QuestTrackerVisibility(bool linePrefVisible, bool hintPrefVisible, bool gamepadFeature) {
    return {linePrefVisible, hintPrefVisible && gamepadFeature};
}

QuestTrackerLineLayout QuestTrackerLayoutLine(float textWidth, float textHeight, bool onLeft) {
    QuestTrackerLineLayout l{};
    l.textWidth = std::clamp(textWidth, 0.0f, kTextMaxWidth);
    l.textHeight = std::clamp(textHeight, 0.0f, kTextMaxHeight);
    l.width = kLineWidth;
    // Taken from the clamped height, so the line stays between 32 and 64 high: a text of 20 gives
    // 32, 50 gives 50 and 300 gives 64.
    l.height = std::max(l.textHeight, kIconSize);
    l.iconX = onLeft ? 0 : kLineWidth - kIconSize;
    l.textX = onLeft ? kTextX : 0;
    return l;
}
