// hm_content_text: writes the string files of one language from its text
// source (such as Content/Text/en.txt) as "<folder>/<prefix><index>", the
// files the client's text cache reads.
#include "Tools/Content/ContentStringFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole text source into a string, parses it into a table and lets the string file
// writer split that table over numbered files. Nothing is written unless the source has been read
// and parsed. The exit code is 1 for a failure on the way and 2 for a bad command line.
int Usage(FILE* out, int code) {
    fprintf(out, "usage: hm_content_text [--per-file N] <source.txt> <output folder> <prefix>\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned perFile = 1024;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h"))
            return Usage(stdout, 0);
        if (!strcmp(argv[i], "--per-file")) {
            char* end = nullptr;
            const unsigned long value = i + 1 < argc ? strtoul(argv[i + 1], &end, 10) : 0;
            // With no value after the option, end stays null and is tested before it is read.
            // "12x" stops at the x, and an empty text gives 0, so both are refused; 1 to 65536
            // pass.
            if (!end || *end || value == 0 || value > 65536)
                return Usage(stderr, 2);
            perFile = unsigned(value);
            ++i;
            continue;
        }
        if (argv[i][0] == '-')
            return Usage(stderr, 2);
        args.push_back(argv[i]);
    }
    if (args.size() != 3)
        return Usage(stderr, 2);

    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        fprintf(stderr, "hm_content_text: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    ContentStringTable table;
    std::string error;
    if (!ContentParseStringSource(source.str(), &table, &error)) {
        fprintf(stderr, "hm_content_text: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    std::vector<std::string> paths;
    if (!ContentWriteStringFiles(table, args[1], args[2], perFile, &paths, &error)) {
        fprintf(stderr, "hm_content_text: %s\n", error.c_str());
        return 1;
    }
    // The last index is one less than the file count: 3 files are shown as 0..2. An empty list
    // shows 0, since size() - 1 would wrap round.
    printf("%zu texts in %zu string files of %u strings: %s/%s0..%zu\n", table.size(), paths.size(), perFile,
           args[1].c_str(), args[2].c_str(), paths.empty() ? size_t(0) : paths.size() - 1);
    return 0;
}
