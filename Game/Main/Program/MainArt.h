// Art on demand: a texture whose file is not in the archive yet is asked of
// the file servers through the download front end (once per file) and fills
// in when the file arrives; a file the servers lack stays the placeholder
// with one log line. Every screen's art goes this way, none asks on its own.
#pragma once

void MainArtInstall();
void MainArtRemove();
