/*
 * Builds the game's content archive from a source tree in two stages: ContentCollectFiles makes
 * every file in memory, keyed by file id, and ContentWriteArchive then stores that set on disk.
 * Collecting runs one helper per kind of content; each reads or generates its input, converts it
 * through the matching Content module and passes the bytes to AddFile, which refuses an id that is
 * already taken. A failure is a false return with the reason in *error, and the first one ends the
 * build. The order of the helpers matters where composites check their textures against the art
 * collected before them.
 */
#include "Tools/Content/ContentArchive.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstText.h"
#include "Net/FileCli/FcDep.h"
#include "Tools/Content/ContentFont.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentCinematic.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentSound.h"
#include "Tools/Content/ContentSoundFiles.h"
#include "Tools/Content/ContentUiArt.h"
#include "Engine/Model/MdlFormat.h"
#include "Tools/Content/ContentEffects.h"
#include "Tools/Content/ContentMaterial.h"
#include "Tools/Content/ContentMap.h"
#include "Tools/Content/ContentTerrainTiles.h"
#include "Tools/Content/ContentWorldMap.h"
#include "Tools/Content/ContentComposite.h"
#include "Tools/Content/ContentModel.h"
#include "Tools/Content/ContentProfile.h"
#include "Tools/Content/ContentServerText.h"
#include "Tools/Content/ContentStringFile.h"
#include "Tools/Content/ContentTexture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// The code names the source, so "ko" is read from Content/Text/ko.txt, and the language value
// selects the list of file ids its strings are stored under. The number of entries must equal
// CONTENT_LANGUAGES: a larger bound would leave blank entries at the end, and ContentCollectFiles
// walks them all.
const ContentLanguage kContentLanguages[CONTENT_LANGUAGES] = {
    {"en", TEXT_LANG_ENGLISH}, {"ko", TEXT_LANG_KOREAN},  {"fr", TEXT_LANG_FRENCH},
    {"de", TEXT_LANG_GERMAN},  {"it", TEXT_LANG_ITALIAN}, {"es", TEXT_LANG_SPANISH},
    // Text languages 6 to 10 (traditional and simplified Chinese, Japanese,
    // Polish, Russian) carry only the buttons' texts and their own names,
    // which the options window lists each language by.
    {"zh-Hant", 6}, {"zh-Hans", 7}, {"ja", 8}, {"pl", 9}, {"ru", 10},
};

namespace {

std::u16string Wide(const std::string& path) {
    // UTF-8 never decodes to more UTF-16 units than it has bytes (two bytes give one unit, four
    // bytes give two), so the byte count plus a terminator is always enough. The string is then
    // cut to the length the conversion returns.
    std::u16string wide(path.size() + 1, u'\0');
    wide.resize(StrFromUtf8(wide.data(), path.c_str(), unsigned(wide.size())));
    return wide;
}

// Binary mode keeps line ends as they are in the file, so the parsers see the same bytes on each
// platform. A file that cannot be opened returns false and leaves *text untouched.
bool ReadSource(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream bytes;
    // An empty file sets the fail bit on bytes, not on in, so it counts as read and gives an empty
    // text; whether that is acceptable is left to the parser.
    bytes << in.rdbuf();
    *text = bytes.str();
    return !in.bad();
}

// The one way into the set for the helpers here. It takes the bytes by value so that callers can
// move them in, and what names the source in the message.
bool AddFile(ContentFileSet* files, uint32_t fileId, std::vector<uint8_t> bytes, const std::string& what,
             std::string* error) {
    // Four ids are refused: zero, which also stands for "no id known"; the dependency table's own
    // id, which ContentWriteArchive fills itself; ids with the reserved bit; and ids already in
    // the set. Without the last test, the assignment below would silently replace another source's
    // file.
    if (!fileId || fileId == CONTENT_DEPEND_FILE_ID || (fileId & FILE_ID_RESERVED_BIT) || files->count(fileId)) {
        *error = what + ": file id " + std::to_string(fileId) + " is not free";
        return false;
    }
    (*files)[fileId] = std::move(bytes);
    return true;
}

// Splits one language's strings into files of TEXT_STRINGS_PER_FILE texts and adds each under the
// id the game's constants give for that language and index.
bool CollectLanguage(const std::string& sourceRoot, const ContentLanguage& lang, ContentFileSet* files,
                     std::string* error) {
    const std::string path = sourceRoot + "/Content/Text/" + lang.code + ".txt";
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    ContentStringTable table;
    // The parser leaves its reason in *error; the path is put in front of it here, as the other
    // helpers do too, so the message tells which source is at fault.
    if (!ContentParseStringSource(source, &table, error)) {
        *error = path + ": " + *error;
        return false;
    }
    const char16_t* const* fileIds = ConstTextGetFileIds(lang.language);
    const uint32_t count = ContentStringFileCount(table, TEXT_STRINGS_PER_FILE);
    // Tested before the loop because index is used to look into fileIds; past this point it stays
    // below CONST_TEXT_FILES. The message names the last id in the table, the one that pushed the
    // count too high.
    if (count > CONST_TEXT_FILES) {
        *error = path + ": text id " + std::to_string(table.rbegin()->first) + " is beyond the string files";
        return false;
    }
    for (uint32_t index = 0; index < count; ++index) {
        // A language without a list of file ids gets id 0, which AddFile refuses. Its strings
        // therefore stop the build with a message instead of being left out unnoticed.
        const uint32_t fileId = fileIds ? FileIdFromPath(fileIds[index]) : 0;
        const std::string what = path + " string file " + std::to_string(index);
        if (!AddFile(files, fileId, ContentWriteStringFile(table, index, TEXT_STRINGS_PER_FILE), what, error))
            return false;
    }
    return true;
}

// One source file yields many archive files, one per material, each under the id its own entry
// names. The whole source is parsed first, so a syntax error is reported before any material is
// added.
bool CollectMaterials(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    const std::string path = sourceRoot + "/" + CONTENT_MATERIAL_SOURCE;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<ContentMaterial> materials;
    if (!ContentParseMaterialSource(source, &materials, error)) {
        *error = path + ": " + *error;
        return false;
    }
    for (const ContentMaterial& material : materials) {
        // Declared inside the loop, so each material starts with an empty buffer after the
        // previous one was moved away.
        std::vector<uint8_t> bytes;
        if (!ContentMakeMaterial(material, &bytes, error)) {
            *error = path + ": " + *error;
            return false;
        }
        if (!AddFile(files, material.fileId, std::move(bytes), path + " material " + material.name, error))
            return false;
    }
    return true;
}

// Unlike the materials, a form source becomes a single archive file, however many forms it holds.
// Only the packed bytes are added; the id comes from the table entry, not from the source.
bool CollectForms(const std::string& sourceRoot, const ContentFormFile& form, ContentFileSet* files,
                  std::string* error) {
    const std::string path = sourceRoot + "/" + form.source;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    if (!ContentMakeFormFile(source, &forms, &bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, form.fileId, std::move(bytes), path, error);
}

// Same path as the forms, but the table entry itself also goes to the maker, so the result can
// depend on the entry as well as on the text.
bool CollectProfile(const std::string& sourceRoot, const ContentProfileFile& file, ContentFileSet* files,
                    std::string* error) {
    const std::string path = sourceRoot + "/" + file.source;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ContentMakeProfileFile(file, source, &bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, file.fileId, std::move(bytes), path, error);
}

bool CollectServerText(const std::string& sourceRoot, const ContentServerText& file, ContentFileSet* files,
                       std::string* error) {
    const std::string path = sourceRoot + "/" + file.source;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ContentMakeServerText(source, &bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, file.fileId, std::move(bytes), path, error);
}

// Compiles a cinematic's text source to its binary form. The id and the path come as separate
// arguments because there is no table of cinematics to walk.
bool CollectCinematic(const std::string& sourceRoot, uint32_t fileId, const char* sourcePath, ContentFileSet* files,
                      std::string* error) {
    const std::string path = sourceRoot + "/" + sourcePath;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ContentCompileCinematic(source, &bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, fileId, std::move(bytes), path, error);
}

bool CollectArt(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    std::vector<ContentArt> arts;
    if (!ContentReadArtSources(sourceRoot, &arts, error))
        return false;
    // One cache serves all the pictures, so it must live outside the loop; a cache per picture
    // could carry nothing from one to the next.
    ContentBlockCache cache;
    for (const ContentArt& art : arts) {
        std::vector<uint8_t> bytes = ContentWriteArt(art, &cache);
        const std::string what = "picture " + std::to_string(art.fileId);
        // ContentWriteArt has no error argument: an empty result is its only sign of failure, so
        // the message is made here.
        if (bytes.empty()) {
            *error = what + " could not be written";
            return false;
        }
        if (!AddFile(files, art.fileId, std::move(bytes), what, error))
            return false;
    }
    return true;
}

// The category table goes in under a fixed id, since it is one file for the whole game.
bool CollectSoundCategories(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    const std::string path = sourceRoot + "/" + CONTENT_SOUND_CATEGORY_SOURCE;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    unsigned categories = 0;
    if (!ContentMakeSoundCategories(source, &bytes, &categories, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, CONTENT_SOUND_CATEGORY_FILE_ID, std::move(bytes), path, error);
}

// The MP3 sounds and scripts of the sound list, and the environment presets.
bool CollectSoundFiles(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    // Keyed by file id, so two sounds of this list cannot reach AddFile with the same id; a
    // refusal there means a clash with another kind of content or a reserved id.
    std::map<uint32_t, std::vector<uint8_t>> sounds;
    if (!ContentMakeSounds(sourceRoot, &sounds, error))
        return false;
    // Bound by reference so that the bytes can be moved out rather than copied; the emptied map is
    // dropped on return.
    for (auto& [fileId, bytes] : sounds)
        if (!AddFile(files, fileId, std::move(bytes), std::string(CONTENT_SOUND_LIST_SOURCE), error))
            return false;
    const std::string path = sourceRoot + "/" + CONTENT_SOUND_ENVIRONMENT_SOURCE;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    unsigned presets = 0;
    if (!ContentMakeEnvironment(source, &bytes, &presets, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return AddFile(files, CONTENT_SOUND_ENVIRONMENT_FILE_ID, std::move(bytes), path, error);
}

// Every model description as its compact model file, and the model effects
// file the client loads at start-up.
bool CollectModels(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    std::vector<ContentModel> models;
    if (!ContentModelCollect(sourceRoot + "/" + CONTENT_MODEL_SOURCE, &models, error))
        return false;
    for (const ContentModel& model : models) {
        std::vector<uint8_t> bytes;
        // Named like a source path, for example the model folder followed by "/tree.model", so
        // that an error points to the description to edit.
        const std::string what = std::string(CONTENT_MODEL_SOURCE) + "/" + model.name + ".model";
        if (!ContentModelWrite(model, &bytes, error)) {
            *error = what + ": " + *error;
            return false;
        }
        if (!AddFile(files, model.fileId, std::move(bytes), what, error))
            return false;
    }
    // The effects file has no source in the tree: its bytes are generated, and it is added even
    // when the tree holds no models.
    return AddFile(files, MODEL_EFFECTS_FILE_ID, ContentEffectsDefault(), "model effects file", error);
}

// The composite characters' pieces and the composite data file.
bool CollectComposites(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    const std::string path = sourceRoot + "/" + CONTENT_COMPOSITE_SOURCE;
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = "cannot read " + path;
        return false;
    }
    // One build step yields everything: the models, the cubes and the data file to add, and the
    // list of texture ids the data refers to. Those textures are only checked, not added. A
    // companion's id is the texture's id plus one, so texture 500 needs both 500 and 501 in the
    // set. The check comes before the first AddFile here, so a missing picture is reported before
    // any composite piece goes in.
    ContentCompositeSet set;
    if (!ContentCompositeBuild(source, &set, error)) {
        *error = path + ": " + *error;
        return false;
    }
    // The art is collected first: every texture the records name is there
    // with its half-size companion, which the client fetches in its place.
    for (uint32_t texture : set.textures)
        if (!files->count(texture) || !files->count(texture + 1)) {
            *error = path + ": texture " + std::to_string(texture) + " or its half-size companion " +
                     std::to_string(texture + 1) + " is not in the kit's art";
            return false;
        }
    // The pieces are ordinary models and go through the same writer as those of CollectModels, so
    // their ids must not clash with the ids used there.
    for (const ContentModel& model : set.models) {
        std::vector<uint8_t> bytes;
        const std::string what = path + ": " + model.name;
        if (!ContentModelWrite(model, &bytes, error)) {
            *error = what + ": " + *error;
            return false;
        }
        if (!AddFile(files, model.fileId, std::move(bytes), what, error))
            return false;
    }
    for (auto& cube : set.cubes)
        if (!AddFile(files, cube.first, std::move(cube.second), path + ": cube", error))
            return false;
    // Added last, and moved out of the set, which is not used again.
    return AddFile(files, CONTENT_COMPOSITE_DATA_FILE_ID, std::move(set.data), path, error);
}

// Every listed terrain tile as its raw DDS tile.
bool CollectTerrainTiles(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    std::vector<ContentTerrainTileArt> tiles;
    if (!ContentTerrainTilesLoad(sourceRoot + "/" + CONTENT_TERRAIN_TILE_SOURCE, &tiles, error))
        return false;
    for (const ContentTerrainTileArt& tile : tiles) {
        std::vector<uint8_t> bytes = ContentMakeTerrainTile(tile);
        // As with the art, an empty result is the failure sign, and the tile's name is all the
        // message can give.
        if (bytes.empty()) {
            *error = "terrain tile " + tile.name + " could not be written";
            return false;
        }
        if (!AddFile(files, tile.fileId, std::move(bytes), "terrain tile " + tile.name, error))
            return false;
    }
    return true;
}

// Every continent's world-map pictures and the map view's art.
bool CollectWorldMaps(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    std::vector<ContentWorldMap> maps;
    if (!ContentWorldMapCollect(sourceRoot + "/" + CONTENT_WORLD_MAP_SOURCE, &maps, error))
        return false;
    // The same list is handed over for each map and must grow with each call; nothing is added to
    // the archive until all maps have been made. A failing world thus leaves none of the pictures
    // in the set.
    std::vector<ContentWorldMapFile> pictures;
    for (const ContentWorldMap& map : maps)
        if (!ContentWorldMapMakeFiles(map, &pictures, error)) {
            *error = std::string(CONTENT_WORLD_MAP_SOURCE) + ": world " + std::to_string(map.world) + ": " + *error;
            return false;
        }
    for (ContentWorldMapFile& picture : pictures)
        if (!AddFile(files, picture.fileId, std::move(picture.bytes), picture.what, error))
            return false;
    return true;
}

// Every map description as its stripped map file.
bool CollectMaps(const std::string& sourceRoot, ContentFileSet* files, std::string* error) {
    // All descriptions are collected before the first map is written, so an error in collecting
    // them adds no map at all.
    std::vector<ContentMap> maps;
    if (!ContentMapCollect(sourceRoot + "/" + CONTENT_MAP_SOURCE, &maps, error))
        return false;
    for (const ContentMap& map : maps) {
        std::vector<uint8_t> bytes;
        const std::string what = std::string(CONTENT_MAP_SOURCE) + "/" + map.name + ".map";
        if (!ContentMapWrite(map, &bytes, error)) {
            *error = what + ": " + *error;
            return false;
        }
        if (!AddFile(files, map.fileId, std::move(bytes), what, error))
            return false;
    }
    return true;
}

}  // namespace

// Runs the helpers in a fixed order and stops at the first failure. The set is not cleared at the
// start, and after a failure it keeps what was added so far, so callers should pass an empty one
// and discard it on false. The progress sink may be null.
bool ContentCollectFiles(const std::string& sourceRoot, ContentFileSet* files, ContentProgress* progress,
                         std::string* error) {
    const std::vector<ContentFontFile> fonts = ContentFontFiles();
    // The constants count the steps reported in loops; 10 + 2 = 12 are the single ones, from the
    // list bullet to the fonts. A new OnStep call needs its share here, or the last step will no
    // longer equal the total.
    const unsigned steps =
        CONTENT_LANGUAGES + CONTENT_TEXTURES + 10 + CONTENT_FORM_FILES + CONTENT_PROFILE_FILES + 2;
    unsigned step = 0;
    for (const ContentLanguage& lang : kContentLanguages) {
        // The step number advances only when there is a sink; nothing else reads it.
        if (progress)
            progress->OnStep(++step, steps, std::string("string files of Content/Text/") + lang.code + ".txt");
        if (!CollectLanguage(sourceRoot, lang, files, error))
            return false;
    }
    // Texture ids are consecutive: index 3 is stored under CONTENT_TEXTURE_FIRST_ID + 3. Inserting
    // a texture in the middle therefore moves the ids of all later ones.
    for (unsigned index = 0; index < CONTENT_TEXTURES; ++index) {
        const ContentTextureInfo& info = ContentTextureGetInfo(index);
        if (progress)
            progress->OnStep(++step, steps, std::string("texture \"") + info.name + "\"");
        std::vector<uint8_t> bytes = ContentMakeTexture(index);
        if (bytes.empty()) {
            *error = std::string("texture \"") + info.name + "\" could not be written";
            return false;
        }
        if (!AddFile(files, CONTENT_TEXTURE_FIRST_ID + index, std::move(bytes), info.name, error))
            return false;
    }
    if (progress)
        progress->OnStep(++step, steps, "the list bullet and the message dialog icons");
    // All of these pictures share one step, and each brings its own id from its table entry.
    for (unsigned index = 0; index < CONTENT_UI_ARTS; ++index) {
        const ContentUiArt& art = ContentUiArtGetInfo(index);
        std::vector<uint8_t> bytes = ContentMakeUiArt(index);
        if (bytes.empty()) {
            *error = std::string(art.name) + " could not be written";
            return false;
        }
        if (!AddFile(files, art.fileId, std::move(bytes), art.name, error))
            return false;
    }
    if (progress)
        progress->OnStep(++step, steps, std::string("materials of ") + CONTENT_MATERIAL_SOURCE);
    if (!CollectMaterials(sourceRoot, files, error))
        return false;
    for (const ContentFormFile& form : kContentFormFiles) {
        if (progress)
            progress->OnStep(++step, steps, std::string("form file of ") + form.source);
        if (!CollectForms(sourceRoot, form, files, error))
            return false;
    }
    for (const ContentProfileFile& file : kContentProfileFiles) {
        if (progress)
            progress->OnStep(++step, steps, std::string("settings file of ") + file.source);
        if (!CollectProfile(sourceRoot, file, files, error))
            return false;
    }
    if (progress)
        progress->OnStep(++step, steps, "the licence texts, the server profile and the realm's entry cinematic");
    // The server texts and the cinematic run under the one step reported above, so neither loop
    // nor call reports again.
    for (const ContentServerText& file : kContentServerTexts)
        if (!CollectServerText(sourceRoot, file, files, error))
            return false;
    if (!CollectCinematic(sourceRoot, CONTENT_CINEMATIC_ENTRY_FILE_ID, CONTENT_CINEMATIC_ENTRY_SOURCE, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, "UI art, skins and icons of Content/Art");
    // Has to run before CollectComposites, which looks up its textures in the set this call fills.
    if (!CollectArt(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("sound categories of ") + CONTENT_SOUND_CATEGORY_SOURCE);
    if (!CollectSoundCategories(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("sounds of ") + CONTENT_SOUND_LIST_SOURCE + " and the reverb presets");
    if (!CollectSoundFiles(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("models of ") + CONTENT_MODEL_SOURCE + " and the model effects file");
    if (!CollectModels(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("composite characters of ") + CONTENT_COMPOSITE_SOURCE);
    // Relies on the art already being in the set; moved above CollectArt, it would report textures
    // as missing.
    if (!CollectComposites(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("terrain tiles of ") + CONTENT_TERRAIN_TILE_SOURCE);
    if (!CollectTerrainTiles(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("world-map pictures of ") + CONTENT_WORLD_MAP_SOURCE);
    if (!CollectWorldMaps(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::string("maps of ") + CONTENT_MAP_SOURCE);
    if (!CollectMaps(sourceRoot, files, error))
        return false;
    if (progress)
        progress->OnStep(++step, steps, std::to_string(fonts.size()) + " font range files from DejaVu Sans");
    // The number of range files does not enter the step total: they count as one step together.
    // The maker's error is passed on as it is, with no path added, since no file of the source
    // tree is involved.
    for (const ContentFontFile& font : fonts) {
        std::vector<uint8_t> bytes;
        if (!ContentMakeFontRange(font, &bytes, error))
            return false;
        if (!AddFile(files, font.fileId, std::move(bytes), "font range file", error))
            return false;
    }
    return true;
}

std::vector<uint8_t> ContentDependTable(const ContentFileSet& files) {
    // Every file is its own first version: base id = file id, no dependencies.
    std::vector<FcDepRow> rows;
    rows.reserve(files.size());
    // The rows follow the set's own order. The table has no row for itself, because AddFile keeps
    // its id out of the set.
    for (const auto& entry : files)
        rows.push_back({entry.first, entry.first, {}});
    return FcDepTableWrite(rows);
}

bool ContentWriteArchive(const ContentFileSet& files, const std::string& path, std::string* error) {
    // The archive is built beside its target, so the final rename stays in one directory and a
    // failed build leaves an existing archive at path as it was.
    const std::string building = path + ".building";
    // Clears what an interrupted run may have left, so that writing starts from a new file. The
    // result is ignored because usually there is nothing to remove.
    std::remove(building.c_str());
    uint32_t openError = 0;
    ExeFileArchive* archive = ExeFileArchiveOpen(Wide(building).c_str(), FILE_OPEN_WRITE, &openError, nullptr, nullptr);
    if (!archive) {
        *error = "cannot create " + building + " (error " + std::to_string(openError) + ")";
        return false;
    }
    // Every file goes in before the one commit, with no commit running
    // between writes, so that where each lands does not depend on timing.
    bool ok = ExeFileWaitCommitted(archive);
    // Switched off only after the wait above, so no earlier commit is still under way when the
    // writes begin.
    ExeFileSetAutoCommit(archive, false);
    const std::vector<uint8_t> table = ContentDependTable(files);
    // The dependency table goes in first, under its reserved id. If the wait failed, the write is
    // skipped, and the loop below ends at its first pass.
    ok = ok && ExeFileWrite(archive, CONTENT_DEPEND_FILE_ID, 0, table.data(), uint32_t(table.size()), 0);
    for (const auto& [fileId, bytes] : files) {
        if (!ok)
            break;
        ok = ExeFileWrite(archive, fileId, 0, bytes.data(), uint32_t(bytes.size()), 0);
    }
    // Restored even after a failed write, so that the wait below has a commit to wait for.
    ExeFileSetAutoCommit(archive, true);
    // The wait stands on the left so that it runs even when ok is already false; the other way
    // round, a failed write would skip it.
    ok = ExeFileWaitCommitted(archive) && ok;
    // Released before the rename or the removal, since some systems refuse both while a file is
    // open.
    ExeFileArchiveRelease(archive);
    // The rename is tried only when all writes and the commit succeeded. Either kind of failure
    // removes the half-made file and gives the same message.
    if (!ok || std::rename(building.c_str(), path.c_str()) != 0) {
        std::remove(building.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ContentBuildArchive(const std::string& sourceRoot, const std::string& path, ContentProgress* progress,
                         std::string* error) {
    ContentFileSet files;
    // The second call runs only if the first succeeded, so a source error is found before anything
    // is written to disk. The whole set is held in memory until then.
    return ContentCollectFiles(sourceRoot, &files, progress, error) && ContentWriteArchive(files, path, error);
}
