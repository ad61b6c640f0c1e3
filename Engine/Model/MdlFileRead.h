// Whole-file reads of model data into a byte vector: a stream of the data
// archives by file id, or an open file.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Exe/File.h"

// The file's whole content; false when it cannot be read or is empty.
bool MdlReadFile(HFile file, std::vector<uint8_t>* bytes);
// The same for one stream of a file of the data archives.
bool MdlReadStream(uint32_t fileId, uint8_t stream, std::vector<uint8_t>* bytes);
