// The kit's sound files, from readable sources under Content/Sound:
// - "sounds.txt" lists MP3 sounds as sox signal recipes that lame encodes
//   (both run only here, when the kit is built; an optional trim header is
//   put before the MPEG data), and sound scripts as assembly texts;
// - "environment.ini" holds the listener's reverb presets (UTF-8), written
//   as the UTF-16 profile the client's sound system reads (file 175191).
// Each file is checked as the client would take it: an MP3 must decode, a
// script must compile, every preset key must be one the client reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t CONTENT_SOUND_ENVIRONMENT_FILE_ID = 175191;
constexpr const char* CONTENT_SOUND_LIST_SOURCE = "Content/Sound/sounds.txt";
constexpr const char* CONTENT_SOUND_ENVIRONMENT_SOURCE = "Content/Sound/environment.ini";

// Whether sox and lame can be run.
bool ContentSoundToolsAvailable();

// Every sound of the list by file id. False with a reason naming the line.
bool ContentMakeSounds(const std::string& sourceRoot, std::map<uint32_t, std::vector<uint8_t>>* files,
                       std::string* error);

// The environment profile; presets: how many the client reads from it.
bool ContentMakeEnvironment(const std::string& source, std::vector<uint8_t>* bytes, unsigned* presets,
                            std::string* error);
