// The Layer III frame decoder behind Mp3Api: side information, and the
// granules of a frame whose main data sits in the stream's reservoir.
#pragma once

#include "Engine/Sound/Mp3/Mp3Stream.h"

// Parses the side information in mp->header; false when it is malformed.
bool Mp3ReadSideInfo(Mp3Stream* mp);

// Decodes every granule of the current frame from the reservoir, starting at
// mp->resBitPos, into mp->out and sets mp->outBytes.
void Mp3DecodeFrame(Mp3Stream* mp);
