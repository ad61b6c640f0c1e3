// Generated settings files: profiles the client reads by file id (the
// gamepad settings form), written from readable sources (UTF-8 INI text in
// the checkout) as the UTF-16 profile files the client's profile reader
// takes. Every key of a source must be one the client reads, with numbers
// for values, so a misspelt key or a stray word stops the build instead of
// being quietly ignored at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ContentProfileFile {
    uint32_t fileId;
    const char* source;           // from the checkout
    const char* const* keys;      // the keys the client reads, null-ended
};

constexpr uint32_t CONTENT_GAMEPAD_FORM_FILE_ID = 382125;
constexpr unsigned CONTENT_PROFILE_FILES = 1;
extern const ContentProfileFile kContentProfileFiles[CONTENT_PROFILE_FILES];

// Reads a source into the profile file (UTF-16 little-endian with its
// byte-order mark). False with a reason for a section, an unknown key or a
// value that is not a number.
bool ContentMakeProfileFile(const ContentProfileFile& file, const std::string& source, std::vector<uint8_t>* bytes,
                            std::string* error);
