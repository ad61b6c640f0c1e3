/*
 * Picks the item id the scene gets for a slot, and animates the row of waiting icons. Adding and
 * removing change the list and call Reposition, CrDownloadTick advances the fractions, and
 * CrDownloadIconX turns start, target and fraction into a position. The caller owns the row, and
 * CrDownloadAdd keeps it to one icon per slot.
 */
#include "Game/Ui/Game/CharCreate/CrPreview.h"

#include <cstddef>

#include "Base/Rtl/Log.h"

namespace {

constexpr int32_t kIconImage[9] = {-1, -1, 2, 3, 4, 5, 6, 2, 2};
constexpr uint32_t CR_BODY_STEP = 4;
constexpr uint32_t CR_EQUIP_HEAD = 4;

void Reposition(CrDownloadRow* row) {
    float x = row->textWidth + 4.0f;
    for (CrDownloadIcon& icon : row->icons) {
        // The current position must be read before targetX and fraction are overwritten, or an
        // icon still sliding would jump. With textWidth 100 three icons rest at 104, 132 and 160;
        // removing the second sends the third from 160 to 132, passing 146 after half a second.
        icon.startX = CrDownloadIconX(icon);
        icon.targetX = x;
        icon.fraction = 0;
        x += CR_DOWNLOAD_ICON_PITCH;
    }
}

}  // namespace

uint32_t CrPreviewPieceToShow(uint32_t step, bool showHead, uint32_t equipSlot, uint32_t item, bool itemKnown) {
    if (step != CR_BODY_STEP) {
        if (equipSlot == 0 || equipSlot == 1 || equipSlot == CR_EQUIP_HEAD)
            return 0;
    } else if (equipSlot == CR_EQUIP_HEAD && !showHead) {
        return 0;
    }
    // Checked after the hiding rules, so an unknown item in a hidden slot gives 0 without a log
    // line.
    if (item != 0 && !itemKnown) {
        LogWrite(LOG_ERROR, "Invalid item id %u set on slot %u", item, equipSlot);
        return 0;
    }
    return item;
}

int32_t CrDownloadIconImage(uint32_t equipSlot) {
    return equipSlot < 9 ? kIconImage[equipSlot] : -1;
}

bool CrDownloadAdd(CrDownloadRow* row, uint32_t equipSlot) {
    if (CrDownloadIconImage(equipSlot) < 0)
        return false;
    for (const CrDownloadIcon& icon : row->icons)
        if (icon.equipSlot == equipSlot)
            return false;
    row->icons.push_back({equipSlot, 0, 0, 0});
    Reposition(row);
    // The new icon starts at its place.
    CrDownloadIcon& added = row->icons.back();
    // Reposition gave the newcomer a start of 0, from which it would otherwise slide across the
    // text.
    added.startX = added.targetX;
    return true;
}

bool CrDownloadRemove(CrDownloadRow* row, uint32_t equipSlot) {
    for (size_t i = 0; i < row->icons.size(); ++i) {
        if (row->icons[i].equipSlot != equipSlot)
            continue;
        row->icons.erase(row->icons.begin() + static_cast<std::ptrdiff_t>(i));
        Reposition(row);
        return true;
    }
    return false;
}

void CrDownloadTick(CrDownloadRow* row, float seconds) {
    for (CrDownloadIcon& icon : row->icons) {
        icon.fraction += seconds;
        if (icon.fraction > 1.0f)
            icon.fraction = 1.0f;
    }
}

float CrDownloadIconX(const CrDownloadIcon& icon) {
    return icon.startX + (icon.targetX - icon.startX) * icon.fraction;
}
