// The steps of model expansion that ModelFileExpand runs chunk by chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compact geometry chunk (3000) to the expanded chunk (4000); classFlags
// receives the header's class flags when the header is there.
bool MdlExpandGeometry(const uint8_t* data, uint32_t bytes, std::vector<uint8_t>* out, uint32_t* classFlags);

// count compact cloth records (payload of a cloth section) appended to out in
// their expanded form. False with a log line when a record is malformed.
bool MdlDecompCloth(const uint8_t* payload, uint32_t bytes, uint32_t count, std::vector<uint8_t>* out);

// Whether every edge of a coarse cloth mesh is reachable from a locked vertex.
bool MdlClothValidate(uint32_t vertexCount, uint32_t indexCount, const uint16_t* indices, uint32_t lockCount);

// Where animation files come from during a skeleton's expansion: the expanded
// and the compact stream of a file named by a file-id path or a disk path.
// The default reads the archives and the disk.
struct MdlAnimSource {
    virtual bool ReadExpanded(const std::u16string& path, std::vector<uint8_t>* bytes) = 0;
    virtual bool ReadCompact(const std::u16string& path, std::vector<uint8_t>* bytes) = 0;

protected:
    ~MdlAnimSource() = default;
};
MdlAnimSource* MdlAnimSourceDefault();

struct MdlSkeletonOutput {
    std::vector<uint8_t> skeleton;   // chunk 4001
    std::vector<uint8_t> animNames;  // chunk 4008 (empty: none)
    std::vector<uint8_t> cylinders;  // the 16-byte bounding-cylinder records
    uint32_t classFlags = 0;
};

// Compact skeleton chunk (3001) with the animation-file list of chunk 3005
// (null: none) to the expanded chunk. modelPath is the model's own path
// (file-id path or full disk path), against which animation names resolve.
bool MdlExpandSkeleton(const uint8_t* data, uint32_t bytes, const uint8_t* animList, uint32_t animListBytes,
                       const std::u16string& modelPath, MdlAnimSource* source, MdlSkeletonOutput* out);

// The printable name of a model path: "%#08x" of a file id, else the path.
std::u16string MdlPrintableName(const std::u16string& path);

// Whether a model may open a file it names (texture, material, sound,
// spawned model). A model read by file id, as every downloaded model is,
// names only file ids: any other name would open a file of this computer
// chosen by whoever served the model. A model read from disk by its path
// names files of any kind. Refusals are logged, naming the model.
bool MdlMayOpenName(const std::u16string& modelPath, const std::u16string& name);
