// The score history chart's numbers: how far its content extends past the
// view, where it scrolls to, which samples are visible, the time labels and
// the ribbon of one team's line. The chart draws what these give; the
// benchmark measures the ribbon. No frames, no renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sample every 2 pixels; a label every 32 pixels, at x * 30 / 32 seconds.
constexpr uint32_t SCORE_HISTORY_SAMPLE_PX = 2;
constexpr uint32_t SCORE_HISTORY_LABEL_PX = 32;
// The band at the bottom that the time labels take.
constexpr float SCORE_HISTORY_AXIS_PX = 12.0f;
// Half the line's width, and the farthest a mitred corner may stand from
// its sample (32/15 pixels; beyond it the corner is bevelled).
constexpr float SCORE_HISTORY_HALF_WIDTH = 1.5f;
constexpr float SCORE_HISTORY_MITRE_LIMIT_SQ = (32.0f / 15.0f) * (32.0f / 15.0f);
// Samples hold 0..255; a larger value from the server is drawn as 255.
constexpr uint32_t SCORE_HISTORY_VALUE_MAX = 255;

// How many pixels n samples extend beyond a view of the width (0 when all fit).
uint32_t ScoreHistoryExtent(uint32_t samples, float width);
// The scroll the chart keeps of a requested one: even, a whole sample.
uint32_t ScoreHistoryScroll(uint32_t requested);
uint32_t ScoreHistoryFirstSample(uint32_t scroll);
float ScoreHistoryValueY(uint32_t value, float height);

// The content x of every label from the scroll's label to one label past
// the view, and a label's seconds and text ("%02u:%02u" below an hour,
// "%u:%02u:%02u" from there on).
std::vector<uint32_t> ScoreHistoryLabelXs(uint32_t scroll, float width);
uint32_t ScoreHistoryLabelSeconds(uint32_t x);
std::u16string ScoreHistoryLabelText(uint32_t seconds);

// A vertex of a line's ribbon: content position and one texture pair.
struct ScoreHistoryVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(ScoreHistoryVertex) == 20);

// The samples of one team the ribbon takes: from the first visible sample,
// at most floor(width) of them; 0 when fewer than two remain.
uint32_t ScoreHistoryVisibleCount(uint32_t samples, uint32_t scroll, float width);
// Counts the ribbon of `visible` samples uses: 3 visible - 2 vertices and
// 9 visible - 12 indices (0 and 0 below two samples).
uint32_t ScoreHistoryVertexCount(uint32_t visible);
uint32_t ScoreHistoryIndexCount(uint32_t visible);
// Writes the ribbon, 3 pixels wide, along samples[first .. first + visible)
// into arrays of exactly the counts above: two vertices at each end, three
// at each joint (the inner corner and the outer corner twice when mitred,
// the inner corner and both outer edges when bevelled), two triangles per
// segment and one per joint.
void ScoreHistoryBuildRibbon(const uint32_t samples[], uint32_t first, uint32_t visible, float height,
                             ScoreHistoryVertex vertices[], uint16_t indices[]);
