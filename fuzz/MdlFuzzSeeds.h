// Seeds of the model fuzz targets: the fixtures of Content/Models written
// by the content kit, with a malformed set made from them (cut short, bytes
// flipped), put into the corpus folder named on the command line when it is
// empty. The model targets share one temporary archive, in which the
// animation files of the arm fixture are already expanded.
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFormat.h"
#include "FuzzSeeds.h"
#include "FuzzTempFile.h"
#include "Tools/Content/ContentEffects.h"
#include "Tools/Content/ContentModel.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace mdlfuzz {

inline std::vector<ContentModel> Fixtures() {
    std::vector<ContentModel> models;
    std::string error;
    ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &models, &error);
    return models;
}

inline std::vector<uint8_t> Compact(const ContentModel& model) {
    std::vector<uint8_t> bytes;
    std::string error;
    ContentModelWrite(model, &bytes, &error);
    return bytes;
}

inline void MakeArchive() {
    const std::string folder = FuzzTempFolder("hm-mdl-fuzz");
    const std::string path = folder + "/Hm.dat";
    FuzzTempRemember(path);
    const std::u16string wide(path.begin(), path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return;
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
}

inline void WriteStream(uint32_t fileId, uint8_t stream, const std::vector<uint8_t>& bytes) {
    if (HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_WRITE, nullptr)) {
        static const uint8_t kNone = 0;
        FileWrite(file, bytes.empty() ? &kNone : bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
    }
}

inline std::vector<uint8_t> ReadStream(uint32_t fileId, uint8_t stream) {
    std::vector<uint8_t> bytes;
    if (HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_READ, nullptr)) {
        uint32_t size = 0;
        if (const void* data = FileLockData(file, &size)) {
            bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
            FileUnlockData(file, data);
        }
        HandleClose(HandleRecOf(file));
    }
    return bytes;
}

// Stores and expands every fixture; returns the fixtures' compact files.
inline std::vector<std::vector<uint8_t>> StoreFixtures() {
    std::vector<std::vector<uint8_t>> files;
    std::vector<ContentModel> models = Fixtures();
    // Animation files first: the arm merges them.
    std::stable_sort(models.begin(), models.end(), [](const ContentModel& a, const ContentModel& b) {
        return a.skeleton.sequences.size() < b.skeleton.sequences.size();
    });
    for (const ContentModel& model : models) {
        const std::vector<uint8_t> bytes = Compact(model);
        WriteStream(model.fileId, MODEL_STREAM_COMPACT, bytes);
        ModelFileExpand(model.fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
        files.push_back(bytes);
    }
    return files;
}

// Writes each seed and a malformed set from it when the corpus folder given
// on the command line is empty.
inline void WriteSeeds(int argc, char** argv, const std::vector<std::vector<uint8_t>>& seeds) {
    FuzzWriteSeeds(argc, argv, seeds);
}

}  // namespace mdlfuzz
