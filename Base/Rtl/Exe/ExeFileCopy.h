// Copying stored files from one archive into another as they are stored,
// without expanding or recompressing them. A file's streams are written under
// a temporary id and its real ids move over only once its last stream is in,
// so a copy stopped at any point leaves every destination id at its old data
// or at its new data.
#pragma once

#include "Base/Rtl/Exe/ExeFile.h"

#include <cstdint>
#include <vector>

// Called after each copied stream with the bytes done and in all (64-bit
// values split into 32-bit halves); returns 0 to cancel the copy.
using ExeFileCopyProgress = uint32_t (*)(void* context, uint32_t doneLow, uint32_t doneHigh,
                                         uint32_t totalLow, uint32_t totalHigh);

// The temporary id a file is copied under: its highest id with the reserved bit.
uint32_t ExeFileCopyTempId(uint32_t highestFileId);

// Copies the files of srcFiles (a listing of src by ExeFileListFiles) into
// dst and commits dst once at the end. A file is left out when dst holds a
// newer version of it (a higher highest id for its lowest id) or already holds
// every stream of it; otherwise it arrives whole, under its lowest and highest
// ids, replacing whatever those ids named in dst. A file with a stream that
// fails its check in src (or is gone from it) is left out, logged and counted
// in corruptFiles when that is not null; its ids in dst keep their old data. canceled is set
// to 1 when the progress callback stopped the copy, else 0. Returns once the
// copy is durable: false when dst stopped taking changes after a disk error
// (logged), which leaves it at its last durable generation.
bool ExeFileCopyArchive(ExeFileArchive* src, ExeFileArchive* dst,
                        const std::vector<ExeArchiveFileRecord>& srcFiles, ExeFileCopyProgress progress,
                        void* context, uint32_t* canceled, uint32_t* corruptFiles = nullptr);
