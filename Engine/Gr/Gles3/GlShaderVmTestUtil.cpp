// The vs 1.1 interpreter of the shader tests. See GlShaderVmTestUtil.h.
#include "Engine/Gr/Gles3/GlShaderVmTestUtil.h"

#include <cmath>
#include <cstring>

namespace IGles3 {

namespace {

// Executes a vs 1.1 token stream on the CPU, one instruction at a time, and leaves the results in
// the machine's output registers. Run walks the tokens with a single cursor; each arithmetic
// instruction decodes its operands through read, computes a full four-component result and stores
// it through write. Temporaries live only for one Run, while constants, inputs and outputs belong
// to the machine, so the caller fills v and c before the call and reads the outputs and their
// masks after it.
enum : uint32_t {
    R_TEMP = 0,
    R_INPUT = 1,
    R_CONST = 2,
    R_ADDR = 3,
    R_RASTOUT = 4,
    R_ATTROUT = 5,
    R_TEXOUT = 6
};

float Dot3(const TestVec4& a, const TestVec4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
float Dot4(const TestVec4& a, const TestVec4& b) {
    return Dot3(a, b) + a[3] * b[3];
}

}  // namespace

// The first token is skipped without a check, so the walk starts at index 1, and an empty stream
// ends in "no end token". Success needs the exact end token 0x0000FFFF. The masks are cleared here
// but the output values are not, so a component whose mask bit is clear may still hold a value
// from an earlier Run.
bool TestVsMachine::Run(const std::vector<uint32_t>& tokens, std::string* error) {
    TestVec4 r[12] = {};
    a0 = 0;
    decls.clear();
    oPosMask = oFogMask = oDMask[0] = oDMask[1] = 0;
    for (uint32_t& m : oTMask)
        m = 0;
    size_t at = 1;
    // The cursor has already moved past the tokens consumed, so the reported position lies after
    // the culprit: an unknown opcode at index 5 is reported at token 6.
    auto fail = [&](const std::string& why) {
        *error = why + " at token " + std::to_string(at);
        return false;
    };
    auto next = [&](uint32_t* t) {
        if (at >= tokens.size())
            return false;
        *t = tokens[at++];
        return true;
    };
    // The register type is split: its low three bits sit in bits 28 to 30 and its upper two in
    // bits 11 and 12. 0xC00F0000 gives type 4, number 0 and write mask 0xF, which is all of oPos.
    auto regType = [](uint32_t t) { return (t >> 28 & 7) | (t >> 8 & 0x18); };
    auto read = [&](uint32_t t) -> TestVec4 {
        const uint32_t type = regType(t), n = t & 0x7FF;
        TestVec4 v{};
        if (type == R_TEMP && n < 12)
            v = r[n];
        else if (type == R_INPUT && n < 16)
            v = this->v[n];
        else if (type == R_CONST) {
            // Bit 13 asks for relative addressing. The sum is signed because a0 can be negative;
            // an index outside c reads as four zeros.
            const int idx = int(n) + ((t & (1u << 13)) ? a0 : 0);
            if (idx >= 0 && idx < int(c.size()))
                v = c[size_t(idx)];
        }
        // Two bits per component choose the source: 0xE4 keeps x, y, z, w in order, and 0xFF
        // copies w into all four.
        const uint32_t swz = t >> 16 & 0xFF;
        TestVec4 s;
        for (int i = 0; i < 4; ++i)
            s[size_t(i)] = v[swz >> (2 * i) & 3];
        const uint32_t mod = t >> 24 & 0xF;
        if (mod == 1)
            for (float& f : s)
                f = -f;
        return s;
    };
    // Returns false for a register that can't be written, such as an input or a constant, and Run
    // turns that into an error. Masked-out components keep their old value. The address register
    // takes the x component whatever the mask says.
    auto write = [&](uint32_t t, const TestVec4& value) -> bool {
        const uint32_t type = regType(t), n = t & 0x7FF, mask = t >> 16 & 0xF;
        TestVec4* dst = nullptr;
        uint32_t* written = nullptr;
        if (type == R_TEMP && n < 12)
            dst = &r[n];
        else if (type == R_ADDR && n == 0) {
            a0 = int(std::floor(value[0]));  // vs 1.1 truncates toward the lower integer
            return true;
        } else if (type == R_RASTOUT && n < 2) {
            dst = n == 0 ? &oPos : &oFog;
            written = n == 0 ? &oPosMask : &oFogMask;
        } else if (type == R_ATTROUT && n < 2) {
            dst = &oD[n];
            written = &oDMask[n];
        } else if (type == R_TEXOUT && n < 8) {
            dst = &oT[n];
            written = &oTMask[n];
        }
        if (!dst)
            return false;
        if (written)
            *written |= mask;
        for (int i = 0; i < 4; ++i)
            if (mask >> i & 1)
                (*dst)[size_t(i)] = value[size_t(i)];
        return true;
    };
    auto splat = [](float f) { return TestVec4{f, f, f, f}; };
    while (at < tokens.size()) {
        const uint32_t ins = tokens[at++];
        const uint32_t op = ins & 0xFFFF;
        if (ins == 0x0000FFFF)
            return true;
        if (op == 0xFFFE) {
            // Bits 16 to 30 hold the comment's length in tokens, so 0x0003FFFE skips the three
            // that follow.
            at += ins >> 16 & 0x7FFF;
            continue;
        }
        uint32_t d, s[3];
        if (op == 31) {  // dcl
            uint32_t usage;
            if (!next(&usage) || !next(&d))
                return fail("short dcl");
            decls.push_back({usage & 0x1F, usage >> 16 & 0xF, d & 0x7FF});
            continue;
        }
        if (op == 81) {  // def
            uint32_t f[4];
            if (!next(&d) || !next(&f[0]) || !next(&f[1]) || !next(&f[2]) || !next(&f[3]))
                return fail("short def");
            TestVec4 value;
            memcpy(value.data(), f, 16);
            // The value goes into the machine's own c, so it stays there after Run and replaces
            // what the caller had stored.
            if ((d & 0x7FF) < c.size())
                c[d & 0x7FF] = value;
            continue;
        }
        int sources;
        switch (op) {
            case 1:
            case 6:
            case 7:
                sources = 1;
                break;
            case 2:
            case 5:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 20:
            case 21:
            case 23:
                sources = 2;
                break;
            case 4:
                sources = 3;
                break;
            default:
                return fail("opcode " + std::to_string(op));
        }
        if (!next(&d))
            return fail("short instruction");
        for (int i = 0; i < sources; ++i)
            if (!next(&s[i]))
                return fail("short instruction");
        // Operands are copied before anything is written, so an instruction may use the same
        // register as source and destination. Entries of s past the source count are never filled,
        // hence the checks on sources.
        const TestVec4 a = read(s[0]);
        const TestVec4 b = sources > 1 ? read(s[1]) : TestVec4{};
        const TestVec4 e = sources > 2 ? read(s[2]) : TestVec4{};
        TestVec4 out{};
        switch (op) {
            case 1:
                out = a;
                break;
            case 2:
                for (int i = 0; i < 4; ++i)
                    out[i] = a[i] + b[i];
                break;
            case 4:
                for (int i = 0; i < 4; ++i)
                    out[i] = a[i] * b[i] + e[i];
                break;
            case 5:
                for (int i = 0; i < 4; ++i)
                    out[i] = a[i] * b[i];
                break;
            case 6:
                out = splat(1.0f / a[0]);
                break;
            case 7:
                out = splat(1.0f / std::sqrt(std::fabs(a[0])));
                break;
            case 8:
                out = splat(Dot3(a, b));
                break;
            case 9:
                out = splat(Dot4(a, b));
                break;
            case 10:
                for (int i = 0; i < 4; ++i)
                    out[i] = std::min(a[i], b[i]);
                break;
            case 11:
                for (int i = 0; i < 4; ++i)
                    out[i] = std::max(a[i], b[i]);
                break;
            case 12:
                for (int i = 0; i < 4; ++i)
                    out[i] = a[i] < b[i] ? 1.0f : 0.0f;
                break;
            case 20:
            case 21:
            case 23: {
                // Matrix rows are consecutive constant registers from the second source.
                const int rows = op == 20 ? 4 : 3;
                for (int k = 0; k < rows; ++k) {
                    // The register number is in the token's low bits, so adding k steps to the
                    // next register and keeps the swizzle and modifier: c4 with op 20 reads c4 to
                    // c7. With three rows, out[3] stays 0.
                    uint32_t row = s[1] + uint32_t(k);
                    const TestVec4 m = read(row);
                    out[size_t(k)] = op == 23 ? Dot3(a, m) : Dot4(a, m);
                }
                break;
            }
        }
        if (!write(d, out))
            return fail("destination register");
    }
    return fail("no end token");
}

}  // namespace IGles3
