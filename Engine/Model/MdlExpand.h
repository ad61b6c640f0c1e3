// Model file expansion: the compact form a model is delivered in (stream 0
// of its file id) expanded once into the expanded model container (stream 2)
// and the collision side file (stream 11), and for container type 5 the
// picture chunks copied out into streams 1 and 12.
//
// The download code calls it off the game thread for every finished model;
// the loader calls it on the game thread when stream 2 is missing or its
// skeleton is unreadable. Expansions run one at a time, and an expansion of
// a file id excludes loaders opening that id's expanded stream
// (MdlExpandIdGuard), so a stream is never read while it is written.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct MdlExpandState;

// Non-zero when every chunk expanded. state null: the whole job in one call.
// With a state pointer, the first call (*state null) writes streams 2 and
// 11; for type 5 it returns with *state set and a second call with the same
// state writes streams 1 and 12 and frees it; for type 2 the first call
// frees it. *state null after a call means the job is finished.
int ModelFileExpand(uint32_t fileId, uint32_t bytes, const void* data, MdlExpandState** state);

// Copies chunks 4003 and 4010 of stream 0 to streams 1 and 12. Non-zero when
// chunk 4003 was there.
int IMdlDecompUnpackUiImpostor(uint32_t fileId);

// Holds the exclusion of one file id: an expansion of the id, or a loader
// opening its expanded stream, waits until no other holder has it. A holder
// may call ModelFileExpand for the same id on the same thread.
class MdlExpandIdGuard {
public:
    explicit MdlExpandIdGuard(uint32_t fileId);
    ~MdlExpandIdGuard();
    MdlExpandIdGuard(const MdlExpandIdGuard&) = delete;
    MdlExpandIdGuard& operator=(const MdlExpandIdGuard&) = delete;

private:
    uint32_t m_fileId;
    bool m_owner;
};

// Counts the expansions that ran the chunk expansion (tests).
uint32_t MdlExpandGetRunCount();

// The download code's expansion of a finished model download (container
// types 2 and 5), run on the file client's background queue: streams 2, 11
// (and 1, 12) are written beside the compact file, which is stored as it
// came (expanded stays empty). state carries a type-5 job between its two
// calls. False when a chunk failed.
bool ModelDownloadExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded,
                         void** state);
