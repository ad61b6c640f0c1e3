// Layouts shared by the windows of the archive set-up (512 × 360: the
// install window of a disc installation and the error window of the
// start-up checks).
#pragma once

#include <cstdint>
#include <string>

#include "Game/Download/Window/DnDlg.h"

constexpr uint32_t DN_ARCHIVE_WINDOW_WIDTH = 512;
constexpr uint32_t DN_ARCHIVE_WINDOW_HEIGHT = 360;

// The command of the error panel's "OK".
constexpr uint32_t DN_ERROR_OK = 1;

// What every one of these windows starts with: the grey pattern over the
// whole window, then the logo.
void DnArchiveLayoutBackground(CDnDlgWindow* window);
// The grey pattern over a part of the window (a strip laid over what is
// there already).
void DnArchiveLayoutPattern(CDnDlgWindow* window, const DnRect& rect);
// The error panel, added over what is there: a dark red panel with a black
// border, the text in white bold wrapped inside it, and "OK" (DN_ERROR_OK)
// at its bottom right. The text gets the panel above the button's row; a
// text too long for that grows the panel upwards over the logo, so that
// the button never covers any of it.
void DnArchiveLayoutError(CDnDlgWindow* window, const std::u16string& text);
