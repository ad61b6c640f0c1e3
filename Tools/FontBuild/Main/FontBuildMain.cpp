// hm_font_build: renders a TrueType font into the program's glyph records.
//   hm_font_build [--font <file>] --builtin <source.cpp>
//       writes the built-in font's source (cell height 21, glyphs at most 18 wide)
//   hm_font_build [--font <file>] --cell <height> --width <max> --range <first> <end> <range file>
//       writes the font range file of characters first .. end - 1
#include "Engine/Gr/Font/FntBuiltin.h"
#include "Tools/FontBuild/FontBuild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Turns the command line into one character range, cell height and glyph width, renders that range
// through CFontBuilder and writes the records either as C++ source or as they are. Both forms
// share the rendering and differ only in where the four numbers come from and how the result is
// stored. Nothing is written until all the records have been built.
int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_font_build [--font <file>] --builtin <source.cpp>\n"
            "       hm_font_build [--font <file>] --cell <height> --width <max> --range <first> <end> <range "
            "file>\n"
            "Renders a font (default %s) into glyph records.\n",
            FONT_BUILD_DEFAULT_FONT);
    return code;
}

// Base 0 lets characters be given as 32 or 0x20; a leading 0 means octal, so 010 is 8. Empty text,
// trailing characters and numbers above 0xFFFF are refused, and value is then left unchanged.
bool ParseNumber(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long number = strtoul(text, &end, 0);
    if (!*text || *end || number > 0xFFFF)
        return false;
    *value = uint32_t(number);
    return true;
}

// When the file cannot be opened the stream is already in its failed state, the write does nothing
// and the result is false.
bool WriteFile(const std::string& path, const void* data, size_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(bytes));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string font = FONT_BUILD_DEFAULT_FONT;
    std::string builtin, output;
    uint32_t cell = 0, width = 0, first = 0, end = 0;
    bool haveRange = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An option that lacks its value matches no branch below and, because of its dash, ends in
        // the usage message.
        const bool more = i + 1 < argc;
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
            return Usage(stdout, 0);
        if (!strcmp(arg, "--font") && more) {
            font = argv[++i];
        } else if (!strcmp(arg, "--builtin") && more) {
            builtin = argv[++i];
        } else if (!strcmp(arg, "--cell") && more) {
            if (!ParseNumber(argv[++i], &cell))
                return Usage(stderr, 2);
        } else if (!strcmp(arg, "--width") && more) {
            if (!ParseNumber(argv[++i], &width))
                return Usage(stderr, 2);
        } else if (!strcmp(arg, "--range") && i + 2 < argc) {
            // The end is exclusive and the range may not be empty: "32 127" renders characters 32
            // to 126, while "32 32" is refused.
            if (!ParseNumber(argv[i + 1], &first) || !ParseNumber(argv[i + 2], &end) || first >= end)
                return Usage(stderr, 2);
            i += 2;
            haveRange = true;
        } else if (arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            return Usage(stderr, 2);
        }
    }
    const bool makeBuiltin = !builtin.empty();
    // The built-in form takes neither a range nor an output file; the other form needs a range, an
    // output file, and a cell height and width other than 0.
    if (makeBuiltin ? (haveRange || !output.empty()) : (!haveRange || output.empty() || !cell || !width))
        return Usage(stderr, 2);
    if (makeBuiltin) {
        // The built-in font must match the constants the client is compiled with, so these replace
        // any --cell or --width given.
        cell = FNT_BUILTIN_CELL_HEIGHT;
        width = FNT_BUILTIN_MAX_WIDTH;
        first = FNT_BUILTIN_FIRST;
        end = FNT_BUILTIN_END;
    }

    CFontBuilder builder;
    std::string error;
    std::vector<uint8_t> records;
    // Open has to succeed before BuildRange may run; the || keeps that order and leaves the reason
    // in error.
    if (!builder.Open(font, cell, width, &error) || !builder.BuildRange(first, end, &records, &error)) {
        fprintf(stderr, "hm_font_build: %s\n", error.c_str());
        return 1;
    }
    if (makeBuiltin) {
        // Only the font's file name goes into the generated source, which therefore does not
        // depend on the folder: "/fonts/DejaVuSans.ttf" becomes "DejaVuSans.ttf". A path without a
        // slash is used whole.
        const size_t slash = font.find_last_of('/');
        const std::string name = slash == std::string::npos ? font : font.substr(slash + 1);
        const std::string source = FontBuildBuiltinSource(
            records, first, end, name + " at " + std::to_string(builder.PixelSize()) + " pixels");
        if (!WriteFile(builtin, source.data(), source.size())) {
            fprintf(stderr, "hm_font_build: cannot write %s\n", builtin.c_str());
            return 1;
        }
        printf("hm_font_build: %s: %zu bytes of glyph records, characters %u to %u\n", builtin.c_str(),
               records.size(), first, end - 1);
        return 0;
    }
    if (!WriteFile(output, records.data(), records.size())) {
        fprintf(stderr, "hm_font_build: cannot write %s\n", output.c_str());
        return 1;
    }
    printf("hm_font_build: %s: %zu bytes, characters 0x%x to 0x%x at %u pixels\n", output.c_str(),
           records.size(), first, end - 1, builder.PixelSize());
    return 0;
}
