// The picture in the title bar and task bar of the toolkit's windows. The
// program carries no icon artwork of its own, so the emblem is drawn here:
// a gold-rimmed blue disc bearing a gold "H", on a transparent ground.
#pragma once

#include <cstdint>

constexpr uint32_t DN_ICON_SIZE = 32;

// DN_ICON_SIZE × DN_ICON_SIZE pixels in A8R8G8B8, rows top first.
void DnIconPixels(uint32_t argb[DN_ICON_SIZE * DN_ICON_SIZE]);
