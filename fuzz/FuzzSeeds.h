// Seeds of a fuzz target written into the corpus folder named on its
// command line when that folder is empty: each seed, copies cut short and
// copies with a byte flipped here and there.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline void FuzzWriteSeeds(int argc, char** argv, const std::vector<std::vector<uint8_t>>& seeds) {
    std::string corpus;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            corpus = argv[i];
    if (corpus.empty())
        return;
    mkdir(corpus.c_str(), 0700);
    if (DIR* dir = opendir(corpus.c_str())) {
        int entries = 0;
        while (dirent* e = readdir(dir))
            entries += e->d_name[0] != '.';
        closedir(dir);
        if (entries)
            return;
    }
    unsigned n = 0;
    auto put = [&](const std::vector<uint8_t>& bytes) {
        const std::string path = corpus + "/seed" + std::to_string(n++);
        if (FILE* f = fopen(path.c_str(), "wb")) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
    };
    for (const std::vector<uint8_t>& seed : seeds) {
        put(seed);
        for (size_t cut : {size_t(5), seed.size() / 2, seed.size() > 1 ? seed.size() - 1 : 0})
            put(std::vector<uint8_t>(seed.begin(), seed.begin() + std::min(cut, seed.size())));
        for (size_t at = 9; at < seed.size(); at += seed.size() / 5 + 1) {
            std::vector<uint8_t> flipped = seed;
            flipped[at] ^= 0xFF;
            put(flipped);
        }
    }
}
