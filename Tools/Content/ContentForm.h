// Generated form files: the UI's layouts, written from readable sources
// ("Content/Forms/*.ini", UTF-8 in the form files' own INI layout) as the
// UTF-16 profile files the client's form loader reads. A source is read and
// the file written with the client's own profile code; every form and
// control is checked first as the loader would take it, so a source the
// client would log about (a name that hashes like another, a control that
// needs a design size the form lacks, a field that is not a number) stops
// the build instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ContentFormFile {
    uint32_t fileId;
    const char* source;  // from the checkout
};

// The UI form file the client loads at its start.
constexpr uint32_t CONTENT_UI_FORM_FILE_ID = 96337;
constexpr unsigned CONTENT_FORM_FILES = 1;
extern const ContentFormFile kContentFormFiles[CONTENT_FORM_FILES];

// One control as the source places it.
struct ContentFormControl {
    std::u16string name;
    int32_t x, y;
    uint32_t width, height;
    uint32_t flags;  // FRAME_FORM_* letters
    uint32_t defWidth, defHeight;
};

struct ContentForm {
    std::u16string name;
    uint32_t defWidth, defHeight;
    std::vector<ContentFormControl> controls;
};

// Reads a source (UTF-8 text) into its forms and writes the form file (UTF-16
// little-endian with its byte-order mark). False with a reason naming the
// form and control for anything the loader would not take as written.
bool ContentMakeFormFile(const std::string& source, std::vector<ContentForm>* forms, std::vector<uint8_t>* bytes,
                         std::string* error);
