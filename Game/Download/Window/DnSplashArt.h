// The splash windows' artwork, painted by the program itself at the sizes
// the windows are laid out for: the background (2000 × 1322, a dusk over a
// lake among hills), the logo (1024 × 512, a crest on transparency), the
// progress bar's fill (1165 × 25), the emblem of the small window (80 × 64)
// and the folder image (16 × 16). Each is painted once and kept.
#pragma once

#include <memory>

#include "Game/Download/Window/DnDlgPicture.h"

std::shared_ptr<const DnPixels> DnArtBackground();
std::shared_ptr<const DnPixels> DnArtLogo();
// The small window's logo (460 × 136).
std::shared_ptr<const DnPixels> DnArtSmallLogo();
std::shared_ptr<const DnPixels> DnArtBarFill();
std::shared_ptr<const DnPixels> DnArtEmblem();
std::shared_ptr<const DnPixels> DnArtFolder();
