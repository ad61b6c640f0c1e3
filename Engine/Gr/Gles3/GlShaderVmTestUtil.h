// A small CPU interpreter of vs 1.1 token streams, as the fixed-function
// vertex shader generator writes them: the reference that the translated
// GLSL is checked against through transform feedback.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace IGles3 {

using TestVec4 = std::array<float, 4>;

struct TestVsMachine {
    std::vector<TestVec4> c = std::vector<TestVec4>(256, TestVec4{0, 0, 0, 0});  // constant registers
    TestVec4 v[16] = {};  // input registers, as Direct3D reads them
    // Outputs after Run.
    TestVec4 oPos = {}, oFog = {}, oD[2] = {}, oT[8] = {};
    // The components each output received (bit i: component i).
    uint32_t oPosMask = 0, oFogMask = 0, oDMask[2] = {}, oTMask[8] = {};
    int a0 = 0;  // the address register's last value
    // dcl: input register of (usage, index), filled by Run.
    std::vector<std::array<uint32_t, 3>> decls;  // {usage, index, register}

    // Runs the program on v and c (def overrides c); false with *error for
    // a token the interpreter does not know.
    bool Run(const std::vector<uint32_t>& tokens, std::string* error);
};

}  // namespace IGles3
