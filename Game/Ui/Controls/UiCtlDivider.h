// The divider: a horizontal or vertical rule between groups of controls,
// plain (two arts) or ornate. It ignores the mouse. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CTL_DIVIDER_STYLE_PLAIN_2 = 0x1000,  // the second plain art
    UI_CTL_DIVIDER_STYLE_ORNATE = 0x2000,
    UI_CTL_DIVIDER_STYLE_VERTICAL = 0x4000,
};
constexpr uint32_t UI_CTL_DIVIDER_ART = 143760;
constexpr uint32_t UI_CTL_DIVIDER_ART_2 = 329728;
constexpr uint32_t UI_CTL_DIVIDER_ART_ORNATE = 294789;

int32_t UiCtlDividerProc(const FrameMsgHdr& hdr, void* data, void* out);
// Insets {left, bottom, right, top} and thickness of a divider's styles at
// a UI scale (units per pixel).
void UiCtlDividerInsets(uint32_t styles, float uiScale, float insets[4]);
float UiCtlDividerThickness(uint32_t styles, float uiScale);
