// What the screens' picture tests draw from: the content kit's art built into
// an archive and opened as the default archive, the kit's UI forms loaded
// into the frame system, and the test font registered.
#pragma once

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

// Writes "Art.dat" into folder and keeps it open in *archive (close it
// before the folder goes); a failed step is a test failure (callers check
// HasFatalFailure()). With only, just those art files go in (making every
// picture of the kit takes seconds). The art the kit draws in code (the list
// bullet, the message dialog icons) goes in only when named in generated.
// Extra files (file id -> bytes, e.g. a model fixture) go into the same
// archive, which is then opened writable.
void UiTestLoadKitArtAndForms(const TestTempFolder& folder, std::unique_ptr<TestDefaultArchiveFile>* archive,
                              std::initializer_list<uint32_t> only = {},
                              std::initializer_list<uint32_t> generated = {},
                              const std::map<uint32_t, std::vector<uint8_t>>* extra = nullptr);
// Only the kit's UI forms, loaded into the frame system (a failed step is a
// test failure).
void UiTestLoadKitForms();
// The game's font table by set, size step and style with its heights only
// (the renderer's built-in font draws them): each UI size gets the scale
// it has in the game.
void UiTestRegisterGameFontHeights();
