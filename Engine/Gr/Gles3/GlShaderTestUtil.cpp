// Test helpers for the shader units. See GlShaderTestUtil.h.
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace IGles3 {

uint32_t TestRegDst(uint32_t type, uint32_t number, uint32_t mask, uint32_t resultMod) {
    return 0x80000000u | (number & 0x7FF) | (type & 7) << 28 | (type & 0x18) << 8 | (mask & 0xF) << 16 |
           (resultMod & 0xFF) << 20;
}

uint32_t TestRegSrc(uint32_t type, uint32_t number, uint32_t swizzle, uint32_t sourceMod) {
    return 0x80000000u | (number & 0x7FF) | (type & 7) << 28 | (type & 0x18) << 8 | (swizzle & 0xFF) << 16 |
           (sourceMod & 0xF) << 24;
}

uint32_t TestIns(uint32_t opcode, uint32_t length, uint32_t control) {
    return opcode | (control & 0xFF) << 16 | (length & 0xF) << 24;
}

int TestGlslangValidate(const std::string& text, const char* stage, std::string* log) {
    return TestGlslangValidateAll({text}, {stage}, log);
}

int TestGlslangValidateAll(const std::vector<std::string>& texts, const std::vector<const char*>& stages,
                           std::string* log) {
    static const bool present = access("/usr/bin/glslangValidator", X_OK) == 0;
    if (!present)
        return -1;
    static unsigned counter;
    std::vector<std::string> paths;
    std::string cmd = "/usr/bin/glslangValidator";
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string path =
            "/tmp/hm-glsl-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + stages[i];
        std::ofstream f(path, std::ios::binary);
        f << texts[i];
        paths.push_back(path);
        cmd += " " + path;
    }
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    int rc = p ? pclose(p) : -1;
    for (const std::string& path : paths)
        unlink(path.c_str());
    if (log)
        *log = out;
    return rc == 0 ? 1 : 0;
}

}  // namespace IGles3
