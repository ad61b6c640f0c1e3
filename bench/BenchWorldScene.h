// The world screen's benchmarks start the program's world in process
// (Game/Main/MainWorldSceneTestUtil.h) the same way: the scene at its size,
// then frames until its figure, textures and texts have arrived and the
// camera has settled.
#pragma once

#include "Game/Main/MainWorldSceneTestUtil.h"

#include <cstdio>
#include <string>

// False, with the reason on standard error under the program's name, when
// the scene cannot start; a scene that does not settle is measured anyway.
inline bool BenchStartWorldScene(MainWorldScene* scene, const char* program, uint32_t width, uint32_t height,
                                 uint32_t frameMs) {
    std::string error;
    if (!scene->Start(HM_SOURCE_DIR, width, height, &error)) {
        fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    if (!scene->StepUntilSteady(frameMs, 2000))
        fprintf(stderr, "%s: the world did not hold still; measuring anyway\n", program);
    return true;
}
