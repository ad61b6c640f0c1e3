// The network client's stored files: small streams of the data archive named
// by file id (the machine identifier, the authentication address cache and
// the server profile). Without an attached archive nothing is stored and
// every read finds nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Exe/File.h"

// The archive the network client stores into; null detaches.
void GcStoreAttach(HArchive archive);

// Whole-stream reads: false when the stream is absent or unreadable.
bool GcStoreReadAll(uint32_t fileId, uint8_t stream, std::vector<uint8_t>* out);
// Bytes read when the stream holds exactly up to max bytes, else -1.
int GcStoreRead(uint32_t fileId, uint8_t stream, void* buffer, unsigned max);
bool GcStoreWrite(uint32_t fileId, uint8_t stream, const void* data, unsigned bytes);
bool GcStoreDelete(uint32_t fileId);
// Program seconds, the clock the cache files are stamped with.
uint32_t GcStoreSeconds();
