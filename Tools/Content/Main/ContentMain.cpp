// hm_content_build: builds the content archive (every generated data file by file
// id and its dependency table) from the readable sources of the checkout,
// saying what it does at each step.
#include "Tools/Content/ContentArchive.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Collects every content file into memory first and opens the archive for writing only when that
// has succeeded, so an error in the sources ends the run before the output path is touched.
// PrintProgress is handed to the collecting step and prints each of its steps as it comes. The
// exit code is 0 for success or help, 1 when collecting or writing fails and 2 for a bad command
// line.
int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_content_build [--source <checkout>] <archive path>\n"
            "Builds the content archive from Content/ of the checkout (default: %s).\n",
            HM_CONTENT_SOURCE);
    return code;
}

struct PrintProgress : ContentProgress {
    void OnStep(unsigned step, unsigned steps, const std::string& what) override {
        // The flush shows each step at once even when the output goes to a pipe or a log.
        printf("hm_content_build: [%u/%u] %s\n", step, steps, what.c_str());
        fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string source = HM_CONTENT_SOURCE;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h"))
            return Usage(stdout, 0);
        if (!strcmp(argv[i], "--source")) {
            if (i + 1 >= argc)
                return Usage(stderr, 2);
            source = argv[++i];
            continue;
        }
        // Reached only by unknown options, so an archive path cannot begin with a dash.
        if (argv[i][0] == '-')
            return Usage(stderr, 2);
        args.push_back(argv[i]);
    }
    if (args.size() != 1)
        return Usage(stderr, 2);

    PrintProgress progress;
    ContentFileSet files;
    std::string error;
    if (!ContentCollectFiles(source, &files, &progress, &error)) {
        fprintf(stderr, "hm_content_build: %s\n", error.c_str());
        return 1;
    }
    printf("hm_content_build: writing %zu files and their dependency table to %s\n", files.size(), args[0].c_str());
    fflush(stdout);
    if (!ContentWriteArchive(files, args[0], &error)) {
        fprintf(stderr, "hm_content_build: %s\n", error.c_str());
        return 1;
    }
    printf("hm_content_build: done: %s (dependency table: file %u)\n", args[0].c_str(), CONTENT_DEPEND_FILE_ID);
    return 0;
}
