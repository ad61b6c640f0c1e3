// Download expansion: every file the file client downloads is handed here,
// after its transfer form is undone and before it is stored, so that the
// archive keeps the form the client reads. The file's type is sniffed from
// its bytes; each type's expansion is registered by the module that owns
// the format (textures, map, models). A type without a registered expansion
// is stored as it came.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

enum DnBloatType : uint32_t {
    DN_BLOAT_NONE = 0,          // anything else, including data under 4 bytes
    DN_BLOAT_TEXTURE = 1,       // "OTEX"
    DN_BLOAT_SERVER_MAP = 2,    // container type 1: never downloaded by a client
    DN_BLOAT_CLIENT_MAP = 3,    // container type 3: expanded on the game thread only
    DN_BLOAT_MODEL = 4,         // container type 2
    DN_BLOAT_MODEL2 = 5,        // container type 5
    DN_BLOAT_TEXTURE_TILE = 6,  // "OTTX"
    DN_BLOAT_SOUND = 7,         // container type 8
    DN_BLOAT_INVALID = 8,       // a container of a type no download may have
    DN_BLOAT_TYPES = 9,
};

uint32_t DnBloatGetType(uint32_t bytes, const uint8_t* data);

// An expansion: true on success; expanded left empty stores the input as it
// is; a non-null *state after return means "not finished, call again".
using DnBloatFunc = bool (*)(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded,
                             void** state);
void DnBloatSetExpansion(uint32_t type, DnBloatFunc expansion);

// The dispatch the file client calls.
void DnBloatExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, bool* failed,
                   TArray<uint8_t>* expanded, void** state);
// 3 for a client map (expanded on the game thread's queue), else 0.
uint32_t DnBloatQueueType(uint32_t bytes, const uint8_t* data);

// Registers the dispatch as the file client's content hooks.
void DnBloatInstall();
