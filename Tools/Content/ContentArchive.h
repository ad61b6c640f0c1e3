// The content archive: every data file the kit generates from the sources in
// the checkout, stored by file id in the program's archive format beside the
// dependency table the file servers publish for them. A file server serves
// the archive as it is; a client with an empty archive fetches from it.
//
// The build is reproducible: the same sources give the same archive bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The dependency table's own file id, which a file server serving the
// archive announces in its hello (the client keeps the table under base id
// 4097 whatever its file id).
constexpr uint32_t CONTENT_DEPEND_FILE_ID = 0x100001;
// The generated textures, in ContentTexture order. No game table names
// texture files yet; these ids belong to the kit.
constexpr uint32_t CONTENT_TEXTURE_FIRST_ID = 0x100100;

// The material source, from the checkout: the materials' file ids are its own.
constexpr const char* CONTENT_MATERIAL_SOURCE = "Content/Materials/materials.csv";

// The model descriptions, from the checkout: each model's file id is its own.
constexpr const char* CONTENT_MODEL_SOURCE = "Content/Models";

// The map descriptions, from the checkout: each map's file id is its own.
constexpr const char* CONTENT_MAP_SOURCE = "Content/Maps";

// The languages with a text source "Content/Text/<code>.txt".
struct ContentLanguage {
    const char* code;
    unsigned language;  // TEXT_LANG_*
};
constexpr unsigned CONTENT_LANGUAGES = 11;
extern const ContentLanguage kContentLanguages[CONTENT_LANGUAGES];

// Generated files by file id (each its own base id: a first version).
using ContentFileSet = std::map<uint32_t, std::vector<uint8_t>>;

// Told of each step as it starts: step counts from 1 to steps.
struct ContentProgress {
    virtual void OnStep(unsigned step, unsigned steps, const std::string& what) = 0;

protected:
    ~ContentProgress() = default;
};

// Generates every file from the sources under sourceRoot (the checkout):
// each language's string files under the ids of the text file table, the
// textures, the materials that draw them, the form files, the models, the
// maps and the font range files. False with a one-line reason when a source is missing or bad.
bool ContentCollectFiles(const std::string& sourceRoot, ContentFileSet* files, ContentProgress* progress,
                         std::string* error);

// The dependency table of a set: one entry per file in id order, each file
// its own base id, with no dependencies.
std::vector<uint8_t> ContentDependTable(const ContentFileSet& files);

// Writes a new archive at path holding the files and, under
// CONTENT_DEPEND_FILE_ID, their dependency table. The archive is made beside
// the path and moved over it once complete, so a failed build leaves no
// half-written archive and an existing one is replaced, never added to.
bool ContentWriteArchive(const ContentFileSet& files, const std::string& path, std::string* error);

// Both steps: the whole archive from the sources.
bool ContentBuildArchive(const std::string& sourceRoot, const std::string& path, ContentProgress* progress,
                         std::string* error);
