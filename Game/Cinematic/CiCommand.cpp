// The statement definition table, built once from a compact description of
// each statement's fields after its header.
#include "Game/Cinematic/CiCommand.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Field {
    uint32_t target, type;
};

// Ids that share one field layout sit in one entry. With header true, BuildTable puts loop group,
// track and time between the statement byte and the listed fields.
struct Statement {
    std::initializer_list<uint32_t> ids;
    bool header;
    std::initializer_list<Field> fields;
};

const Field kByteA{CINE_TARGET_A, CINE_TYPE_BYTE};
const Field kU16A{CINE_TARGET_A, CINE_TYPE_U16};
const Field kU32A{CINE_TARGET_A, CINE_TYPE_U32};
const Field kStrA{CINE_TARGET_A, CINE_TYPE_STRING};
const Field kFileA{CINE_TARGET_A, CINE_TYPE_FILE_ID};
const Field kByteB{CINE_TARGET_B, CINE_TYPE_BYTE};
const Field kU16B{CINE_TARGET_B, CINE_TYPE_U16};
const Field kU32B{CINE_TARGET_B, CINE_TYPE_U32};
const Field kStrB{CINE_TARGET_B, CINE_TYPE_STRING};
const Field kFileB{CINE_TARGET_B, CINE_TYPE_FILE_ID};
const Field kByteC{CINE_TARGET_C, CINE_TYPE_BYTE};
const Field kU16C{CINE_TARGET_C, CINE_TYPE_U16};
const Field kU32C{CINE_TARGET_C, CINE_TYPE_U32};
const Field kStrC{CINE_TARGET_C, CINE_TYPE_STRING};
const Field kByteD{CINE_TARGET_D, CINE_TYPE_BYTE};

// The order inside fields is the order in which the script stores them, so swapping two entries
// changes how a script is read. BuildTable indexes by id without a check, so an id added here must
// stay below CINE_STATEMENTS.
const Statement kStatements[] = {
    {{1}, true, {kU32A}},
    {{8}, false, {kByteA, {CINE_TARGET_B_FLOAT, CINE_TYPE_U32}, {CINE_TARGET_C_FLOAT, CINE_TYPE_U32},
                  {CINE_TARGET_D_FLOAT, CINE_TYPE_U32}}},
    {{9}, false, {kByteA, {CINE_TARGET_B_FLOAT, CINE_TYPE_U32}, {CINE_TARGET_C_FLOAT, CINE_TYPE_U32}}},
    {{10, 11}, true, {kU16A}},
    {{12}, true, {kU16A, kByteB}},
    {{13}, true, {kByteA, kByteB, kU16C}},
    {{14, 16, 18}, true, {kFileA, kByteB}},
    {{15, 17, 19}, true, {kU32A, kFileB, kByteC}},
    {{20}, true, {kU16A, kU16B, kU16C}},
    {{21}, true, {kByteA, kU32B}},
    {{22}, true, {kByteA, kByteB, kU32C}},
    {{23}, true, {{CINE_TARGET_A_FLOAT, CINE_TYPE_U16}, {CINE_TARGET_B_DEGREES, CINE_TYPE_U16},
                  {CINE_TARGET_C_DEGREES, CINE_TYPE_BYTE}, kByteD}},
    {{24}, true, {kByteD}},
    {{25}, true, {{CINE_TARGET_A_DEGREES, CINE_TYPE_BYTE}, kByteB}},
    {{26, 32}, true, {kByteB}},
    {{27}, true, {kU32A}},
    {{28}, true, {}},
    {{29, 30}, true, {kByteA, kByteB}},
    {{31}, true, {kByteA, kByteB, kByteC}},
    {{33}, true, {kByteA}},
    {{34}, true, {kStrA, kByteB}},
    {{37}, true, {kU32A, kByteB, kU16C}},
    {{40}, true, {kU32A, kStrB}},
    {{41}, true, {kU32A, kStrB, kStrC}},
    {{44}, true, {kU32A, kByteB}},
    {{50, 51, 55, 56, 58}, true, {kU32A, kU32B}},
    {{52, 53}, true, {kU32A, kU32B, kU32C}},
    {{54}, true, {kU32A}},
    {{57}, true, {kU32A, kU32B, kByteC}},
    {{76}, true, {kStrA, kStrB, kU16C}},
    {{82, 85}, true, {kU16A}},
    {{83, 89, 90}, true, {kByteA}},
    {{84}, true, {kByteA, kByteB}},
    {{86}, true, {kByteA, kByteB, kByteC}},
};

// Expands the compact entries into one list per id, numbering the fields from 0. Statement 12, for
// example, becomes statement 0, loop group 1, track 2, time 3, A as u16 4, B as byte 5 and the end
// entry 6. Ids without an entry keep an empty list, which CineStatementGetDef reports as null.
std::vector<std::vector<CineFieldDef>> BuildTable() {
    std::vector<std::vector<CineFieldDef>> table(CINE_STATEMENTS);
    for (const Statement& s : kStatements) {
        for (uint32_t id : s.ids) {
            std::vector<CineFieldDef>& defs = table[id];
            uint32_t index = 0;
            defs.push_back({index++, CINE_TARGET_STATEMENT, CINE_TYPE_BYTE});
            if (s.header) {
                defs.push_back({index++, CINE_TARGET_LOOP_GROUP, CINE_TYPE_BYTE});
                defs.push_back({index++, CINE_TARGET_TRACK, CINE_TYPE_BYTE});
                defs.push_back({index++, CINE_TARGET_TIME, CINE_TYPE_U32});
            }
            for (const Field& f : s.fields)
                defs.push_back({index++, f.target, f.type});
            // The end entry is added even when a statement has no fields of its own, as with 28,
            // because a reader gets a bare pointer and no length.
            defs.push_back({index, CINE_TARGET_END, 0});
        }
    }
    return table;
}

}  // namespace

const CineFieldDef* CineStatementGetDef(uint32_t statement) {
    // Built on the first call and not changed afterwards, so returned pointers stay valid while
    // the table lives.
    static const std::vector<std::vector<CineFieldDef>> table = BuildTable();
    if (statement >= CINE_STATEMENTS || table[statement].empty())
        return nullptr;
    return table[statement].data();
}

float CineDegreesToRadians(int32_t degrees) {
    // fmod leaves a value strictly between -2 pi and 2 pi, so a single turn added or taken away is
    // enough below. 270 degrees gives 4.712, which is above pi and becomes -1.571; 450 degrees
    // gives 1.571 and stays.
    float radians = std::fmod(float(degrees) * kPi / 180.0f, 2.0f * kPi);
    if (radians > kPi)
        radians -= 2.0f * kPi;
    else if (radians < -kPi)
        radians += 2.0f * kPi;
    return radians;
}
