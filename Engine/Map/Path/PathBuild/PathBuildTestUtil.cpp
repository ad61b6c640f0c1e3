/*
 * Wraps already built maps in a magic, a header and a row of sub-chunks, and searches captured log
 * lines for a text. The order of the Put calls is the byte layout, since values are appended raw
 * with nothing between them. Each begin call sets `at` for the end call that follows, so one
 * variable serves all the sub-chunks as long as they are not nested.
 */
#include "Engine/Map/Path/PathBuild/PathBuildTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Services/MsChunk.h"

namespace {

void Put(TArray<uint8_t>* out, const void* p, unsigned n) {
    out->Add(static_cast<const uint8_t*>(p), n);
}
// The argument's type decides how many bytes go out, hence the casts at the calls: uint16_t(0)
// adds two bytes, uint32_t(0) four.
template <class T>
void Put(TArray<uint8_t>* out, T v) {
    Put(out, &v, sizeof v);
}

}  // namespace

std::vector<uint8_t> PathBuildTestChunk(const TArray<uint8_t>& maps, uint32_t mapCount) {
    TArray<uint8_t> out;
    Put(&out, PATH_CHUNK_MAGIC);
    Put(&out, uint32_t(12));
    Put(&out, uint32_t(1));
    unsigned at;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 7, 0, &at, &out);
    Put(&out, uint16_t(0));
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 8, 0, &at, &out);
    Put(&out, mapCount);
    Put(&out, maps.Ptr(), maps.Count());
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    // One prop a map; the ground's entry is not read.
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 12, 0, &at, &out);
    Put(&out, uint16_t(mapCount));
    for (uint32_t i = 0; i < mapCount; ++i)
        Put(&out, uint16_t(i));
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 13, 0, &at, &out);
    for (int i = 0; i < 3; ++i)
        Put(&out, uint16_t(0));
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 14, 0, &at, &out);
    Put(&out, uint32_t(0));
    Put(&out, uint8_t(0));
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 255, 0, &at, &out);
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, &out);
    return std::vector<uint8_t>(out.Ptr(), out.Ptr() + out.Count());
}

bool PathBuildTestLog::Has(const std::string& part) const {
    for (const std::string& l : TestLogTake(queue))
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}
