// What the HUD task tracker decides without frames: whether it follows the
// mission's objectives or the active quest, the lines it shows for either
// (at most three open ones under a title), its icon, the side of the icon
// as the tracker moves across the screen, which of its two children the
// window preferences show, and the line's layout. Game thread only.
#pragma once

#include "Game/Ui/Game/Quest/QuestWorld.h"

#include <cstdint>
#include <string>
#include <vector>

// What the tracker line follows.
enum class QuestTrackerShows : uint8_t { Nothing, Quest, Objective };
struct QuestTrackerPair {
    QuestTrackerShows shows = QuestTrackerShows::Nothing;
    uint32_t id = 0;  // the quest id or objective id; 0 for nothing
    bool operator==(const QuestTrackerPair&) const = default;
};

// The mission's objectives win over the active quest: the first open
// objective, and nothing at all when every objective is completed.
QuestTrackerPair QuestTrackerPick(const std::vector<QuestObjective>& objectives, bool hasActive, uint32_t active);

constexpr size_t QUEST_TRACKER_MAX_LINES = 3;

// The coded texts of the first three open objectives in order. An
// objective without text is left out (logged): it has nothing to show.
std::vector<std::u16string> QuestTrackerObjectiveLines(const std::vector<QuestObjective>& objectives);
// The first three open steps of a decoded steps text; completed steps
// never show.
std::vector<std::u16string> QuestTrackerStepLines(const std::u16string& steps);

// The line's coded text: the title over the lines (coded texts, or
// literal ones for steps). Without lines the title stands over an empty
// first line.
std::u16string QuestTrackerText(const std::u16string& codedTitle, const std::vector<std::u16string>& lines,
                                bool literalLines);

constexpr uint32_t QUEST_TRACKER_ICON_QUEST = 164483;
// A quest's icon: its location map's icon (mapIcon, 0 for none) when the
// quest is described with a location map, else the quest icon.
uint32_t QuestTrackerQuestIcon(bool described, uint32_t locationMap, uint32_t mapIcon);

// Whether a refresh of an undescribed quest asks the server for its
// description: a forced one does; one that is not (a description
// broadcast that left the quest undescribed) asks nothing more and logs.
bool QuestTrackerAsksDescription(uint32_t quest, bool described, bool force);

// The icon sits on the left while the line's centre lies left of the
// middle of the screen.
bool QuestTrackerOnLeft(float centreX, float rootWidth);

// The window preferences the tracker follows, and what they show: the
// line with preference 35, the gamepad hint with preference 14 and the
// client feature "Gamepad".
constexpr uint32_t QUEST_TRACKER_PREF_LINE = 35;
constexpr uint32_t QUEST_TRACKER_PREF_HINT = 14;
bool QuestTrackerFollowsPref(uint32_t pref);
struct QuestTrackerShown {
    bool line = false;
    bool hint = false;
    bool operator==(const QuestTrackerShown&) const = default;
};
QuestTrackerShown QuestTrackerVisibility(bool linePrefVisible, bool hintPrefVisible, bool gamepadFeature);

// The line's placement (UI units) for a text measured within 243 x 64.
struct QuestTrackerLineLayout {
    float width;  // 275
    float height;  // the text's, at least the icon's 32
    float iconX;
    float textX;
    float textWidth;
    float textHeight;
};
QuestTrackerLineLayout QuestTrackerLayoutLine(float textWidth, float textHeight, bool onLeft);
