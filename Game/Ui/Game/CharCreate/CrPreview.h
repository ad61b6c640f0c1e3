// The preview's side of creation, apart from its frames: which equipment
// piece the pre-game scene is told to show in each step, and the download
// wait's row of icons for pieces whose model files are still being fetched.
#pragma once

#include <cstdint>
#include <vector>

// The item the scene is given for equipment slot `equipSlot` (item 0 takes
// the piece off): outside the body step the weapons (0, 1) and the head (4)
// are not shown; in the body step the head only with the show-head flag; an
// item the item client does not know is shown as none (logged).
uint32_t CrPreviewPieceToShow(uint32_t step, bool showHead, uint32_t equipSlot, uint32_t item, bool itemKnown);

// Icon image of each equipment slot's waiting piece; -1 for none.
int32_t CrDownloadIconImage(uint32_t equipSlot);

// The download wait's icons: each new icon goes at the end of the row and
// the row slides to close gaps, each icon moving from where it is to its new
// place over one second.
struct CrDownloadIcon {
    uint32_t equipSlot;
    float startX;
    float targetX;
    float fraction;  // 0..1
};
struct CrDownloadRow {
    float textWidth = 0;
    std::vector<CrDownloadIcon> icons;
};
constexpr float CR_DOWNLOAD_ICON_PITCH = 28.0f;

// True when an icon was added (a slot with an icon image not yet listed).
bool CrDownloadAdd(CrDownloadRow* row, uint32_t equipSlot);
// True when the slot's icon was removed.
bool CrDownloadRemove(CrDownloadRow* row, uint32_t equipSlot);
void CrDownloadTick(CrDownloadRow* row, float seconds);
float CrDownloadIconX(const CrDownloadIcon& icon);
