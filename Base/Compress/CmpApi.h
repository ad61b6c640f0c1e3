// The codec's entry points. The uncompressed size always travels beside the
// compressed data; a compressed size equal to it means the bytes are stored
// as they are.
#pragma once

#include <cstdint>

// Compresses sourceBytes bytes into outputData (room for at least sourceBytes
// bytes) and sets outputBytes: a stream at least 4 bytes shorter than the
// source, or exactly sourceBytes when the data is stored. With old data of
// comparable size (each at most twice the other) the delta method also copies
// from it. flags must be 0. No buffer may overlap another.
void CmpCompress(void* outputData, uint32_t* outputBytes, const void* sourceData, uint32_t sourceBytes,
                 const void* oldSourceData, uint32_t oldSourceBytes, uint32_t flags);

// Expands compressedData into exactly outputBytes bytes. Returns true on
// success and false on corrupt data (logged); the output then holds what was
// decoded so far and is to be discarded. oldSourceData is the older version
// for delta-method streams (null only with oldSourceBytes 0).
bool CmpDecompress(void* outputData, uint32_t outputBytes, const void* compressedData,
                   uint32_t compressedBytes, const void* oldSourceData, uint32_t oldSourceBytes);
