// The text form of model descriptions (see ContentModel.h). One statement a
// line, "#" starts a comment; statements that describe part of a geoset or a
// transform apply to the last one begun:
//
//   model <name> <file id> [type=5]
//   textures|sounds|materials|spawns|anims <name>...   (0x... names a file id)
//   geometry sig=N vis=N class=N lod1=F lod2=F group=0|1 blit=N
//   layered blend=N shading=N value=N ps=N
//   shader flags=N set=N hash=N op=N tex=N blit=N
//   binary blend=N material=N value=N
//   slot flags=N tex=N blit=N | const V1 V2 NAME | uvanim V1 V2   (of the last binary material)
//   geoset material=N sets=N flags=N
//   box SX SY SZ | box X0 Y0 Z0 X1 Y1 Z1 | grid NX NY SIZE BUMP | vertex X Y Z NX NY NZ U V | tri A B C
//   group VERTICES TRANSFORMS | transform INDEX | seam VERTEX KEY1 KEY2
//   collision box SX SY SZ | collision2 box SX SY SZ
//   light CODE R G B INTENSITY START END X Y Z
//   cloud MATERIAL SCALE LIFEMIN LIFEMAX  (a particle cloud on the model root, falling slowly)
//   emitter POINT SHAPE PERIOD SIZE SPEED  (of the last cloud, on an action point, emitting along -z)
//   skeleton sig=N vis=N class=N flags=N impostor=F depth=N value=N scale=F
//   cylinder AXIS RADIUS TOP BOTTOM | point KEY X Y Z TRANSFORM VIS
//   bone PX PY PZ FLAGS
//   pos T X Y Z | rot T AX AY AZ (degrees) | scale T X Y Z
//   mark T VALUE | sequence ID START END FIRST END LOOP VALUE
//   sound T SEQUENCE OCCURRENCE PATH VOLUME
//   vistrack GROUP T...
//   visgroup TYPE INDEX [TYPE INDEX]...  (what the next visibility group shows: 0 geoset, 2 cloud, 4 cloth)
//   picture W H | pathpoint FLAGS X Y Z [group=N portal=N other=N]  (a collision outline point)
//   solid FLAGS X0 Y0 Z0 X1 Y1 Z1         (a convex box solid for line of sight: six planes)
//   cloth NX NY SIZE material=N bend=0|1 flags=N soft=0|1  (a sheet hanging from its top row)
//   lightning FROM TO flags=N material=N width=F  (bolts from one action point to another,
//             F their half width, 2 by default)
//   streak A B material=N transform=N life=F drop=F  (a trail between two action points)
#include "Tools/Content/ContentModel.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Tools/Content/ContentFolder.h"
#include "Tools/Content/ContentModelCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// Options are held apart from the words, so they may stand anywhere in a statement without
// shifting its positional values. A repeated option keeps its last value.
struct Line {
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
};

// Cuts the line at the first "#", wherever it stands, then splits at white space. A word with "="
// past its first character becomes an option: "geoset material=2 sets=1 # body" gives the word
// "geoset" and two options. A word that begins with "=" stays a plain word.
Line Split(const std::string& text) {
    Line line;
    std::istringstream in(text.substr(0, text.find('#')));
    std::string word;
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos && eq > 0)
            line.options[word.substr(0, eq)] = word.substr(eq + 1);
        else
            line.words.push_back(word);
    }
    return line;
}

// The whole text must be a number, so "12x" fails. Infinity and NaN fail too, which leaves NAN
// free to mark words that are not numbers in ContentModelParse. A double holds any 32-bit whole
// number exactly, so ids and hashes pass through unchanged.
bool Number(const std::string& text, double* value) {
    char* end = nullptr;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        *value = double(strtoull(text.c_str(), &end, 16));
    else
        *value = strtod(text.c_str(), &end);
    return end && !*end && std::isfinite(*value);
}

// Turns a lower-case "0x" number from 1 to FILE_ID_MAX into the path of that file id. Anything
// else, including an id out of that range or one written "0X", is kept as a name, widened
// character by character.
std::u16string Name(const std::string& text) {
    double id;
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x' && Number(text, &id) && id > 0 && id <= FILE_ID_MAX) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(uint32_t(id), path);
        return path;
    }
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// Reads the text in one pass, with each statement changing the model at once, so on failure the
// model holds what came before the bad line. Clouds and emitters are the exception: they are
// gathered aside and joined into the model at the end. Earlier content of the model is dropped
// first.
bool ContentModelParse(const std::string& text, ContentModel* model, std::string* error) {
    *model = ContentModel();
    std::istringstream in(text);
    std::string raw;
    unsigned lineNumber = 0;
    // These three point into vectors of the model. They stay valid because each of those vectors
    // grows only in the statement that also sets its pointer again (geoset, bone, layered). Code
    // that adds to one of them elsewhere has to renew the pointer as well.
    ContentModelGeoset* geoset = nullptr;
    ContentModelTransform* bone = nullptr;
    ContentModelLayered* layered = nullptr;
    // Clouds and their emitters, laid out as the emitter block at the end.
    std::vector<std::vector<uint8_t>> clouds;
    // One list per cloud, at the same index as in clouds. They are held apart because the finished
    // block stores all the cloud records before the first emitter.
    std::vector<std::vector<std::vector<uint8_t>>> emitters;
    // Blank and comment lines are counted too, so the number matches what a text editor shows. A
    // failure after the loop reports the last line.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        const Line line = Split(raw);
        if (line.words.empty())
            continue;
        const std::string& cmd = line.words[0];
        // n[i] is the value of word i + 1. Words that are not numbers still take a place, as NAN,
        // so later positions do not shift: "const 1 2 NAME" gives 1, 2, NAN.
        std::vector<double> n;
        for (size_t i = 1; i < line.words.size(); ++i) {
            double v;
            n.push_back(Number(line.words[i], &v) ? v : NAN);
        }
        // An option that is missing and one whose value is not a number both give the fallback,
        // without an error.
        auto opt = [&](const char* key, double fallback) {
            auto it = line.options.find(key);
            double v;
            return it != line.options.end() && Number(it->second, &v) ? v : fallback;
        };
        // True when the first count values are there and are numbers. Further words on the line
        // are neither checked nor refused.
        auto need = [&](size_t count) {
            if (n.size() < count)
                return false;
            for (size_t i = 0; i < count; ++i)
                if (std::isnan(n[i]))
                    return false;
            return true;
        };
        if (cmd == "model") {
            double id;
            // The id is read from its word directly. It has to be above zero because a file id of
            // 0 stands for "no model statement" in the check after the loop.
            if (line.words.size() < 3 || !Number(line.words[2], &id) || id <= 0)
                return fail("model needs a name and a file id");
            model->name = line.words[1];
            model->fileId = uint32_t(id);
            model->type = uint32_t(opt("type", 2));
        } else if (cmd == "textures" || cmd == "sounds" || cmd == "materials" || cmd == "spawns" ||
                   cmd == "anims") {
            std::vector<std::u16string>* list = cmd == "textures"    ? &model->textures
                                                : cmd == "sounds"    ? &model->sounds
                                                : cmd == "materials" ? &model->materialFiles
                                                : cmd == "spawns"    ? &model->spawnFiles
                                                                     : &model->animFiles;
            for (size_t i = 1; i < line.words.size(); ++i)
                list->push_back(Name(line.words[i]));
        } else if (cmd == "geometry") {
            ContentModelGeometry& g = model->geometry;
            // The geoset, material and light statements fill the geometry but leave this flag
            // alone; this statement and cloth set it. A second geometry line resets the fields
            // below to its own options or their defaults and keeps the lists.
            g.present = true;
            g.modelSignature = uint32_t(opt("sig", 0));
            g.visSignature = uint32_t(opt("vis", 0));
            g.classFlags = uint32_t(opt("class", 0));
            g.cost1 = float(opt("lod1", 0));
            g.cost2 = float(opt("lod2", 0));
            g.sectionFlags = opt("group", 0) != 0 ? 1 : 0;
            g.blit = uint32_t(opt("blit", 0));
        } else if (cmd == "layered") {
            model->geometry.layered.push_back(ContentModelLayered{uint8_t(opt("blend", 0)), uint8_t(opt("shading", 0)),
                                                                  uint32_t(opt("value", 0)), uint8_t(opt("ps", 0)),
                                                                  {}});
            layered = &model->geometry.layered.back();
        } else if (cmd == "shader") {
            if (!layered)
                return fail("shader outside a layered material");
            ContentModelShader s;
            s.texFlags = uint16_t(opt("flags", 0));
            s.texArray = int8_t(opt("set", 0));
            s.hash = uint32_t(opt("hash", 0));
            s.op = uint8_t(opt("op", 0));
            s.texIndex = uint8_t(opt("tex", 0));
            s.blit = uint8_t(opt("blit", 0));
            layered->shaders.push_back(s);
        } else if (cmd == "binary") {
            ContentModelBinary b;
            b.blend = uint8_t(opt("blend", 0));
            b.materialFile = uint8_t(opt("material", 0));
            b.value = uint32_t(opt("value", 0));
            model->geometry.binary.push_back(b);
        } else if (cmd == "slot" || cmd == "const" || cmd == "uvanim") {
            if (model->geometry.binary.empty())
                return fail(cmd + " outside a binary material");
            ContentModelBinary& b = model->geometry.binary.back();
            if (cmd == "slot") {
                b.slots.push_back({uint16_t(opt("flags", 0)), uint8_t(opt("tex", 0)), uint8_t(opt("blit", 0))});
            } else if (cmd == "const") {
                // The name is not a number, so need can vouch for the two values alone; the word
                // count shows that a name follows them.
                if (!need(2) || line.words.size() < 4)
                    return fail("const needs two values and a name");
                b.consts.push_back({uint32_t(n[0]), uint32_t(n[1]), line.words[3]});
            } else {
                if (!need(2))
                    return fail("uvanim needs two values");
                b.transforms.push_back({uint32_t(n[0]), uint32_t(n[1])});
            }
        } else if (cmd == "geoset") {
            model->geometry.geosets.emplace_back();
            geoset = &model->geometry.geosets.back();
            geoset->material = int16_t(opt("material", 0));
            geoset->texSets = uint32_t(opt("sets", 1));
            geoset->flags = uint32_t(opt("flags", 0));
        } else if (cmd == "box" || cmd == "grid" || cmd == "vertex" || cmd == "tri" || cmd == "group" ||
                   cmd == "transform" || cmd == "seam") {
            if (!geoset)
                return fail(cmd + " outside a geoset");
            if (cmd == "box") {
                // Two corners have to be tried first, because six numbers would also satisfy
                // need(3). A line with four or five numbers is taken as three sizes.
                if (need(6)) {
                    const float corner0[3] = {float(n[0]), float(n[1]), float(n[2])};
                    const float corner1[3] = {float(n[3]), float(n[4]), float(n[5])};
                    ContentModelAddBoxBetween(geoset, corner0, corner1);
                } else if (need(3)) {
                    ContentModelAddBox(geoset, float(n[0]), float(n[1]), float(n[2]));
                } else {
                    return fail("box needs three sizes or two corners");
                }
            } else if (cmd == "grid") {
                // Indices are 16 bits wide, so a grid may have at most 65536 vertices. 255 x 255
                // cells make exactly that many and pass; 256 x 255 make 65792 and fail. The
                // product is taken in doubles and cannot overflow before the test.
                if (!need(4) || n[0] < 1 || n[1] < 1 || (n[0] + 1) * (n[1] + 1) > 65536)
                    return fail("grid needs two cell counts, a size and a bump height");
                ContentModelAddGrid(geoset, uint32_t(n[0]), uint32_t(n[1]), float(n[2]), float(n[3]));
            } else if (cmd == "vertex") {
                if (!need(8))
                    return fail("vertex needs position, normal and texture coordinates");
                // The tangent and bitangent keep the defaults of ContentModelVertex, and of the
                // eight texture sets just the first is filled; the others stay zero.
                ContentModelVertex v;
                for (int i = 0; i < 3; ++i) {
                    v.pos[i] = float(n[i]);
                    v.normal[i] = float(n[3 + i]);
                }
                v.uv[0][0] = float(n[6]);
                v.uv[0][1] = float(n[7]);
                geoset->vertices.push_back(v);
            } else if (cmd == "tri") {
                if (!need(3))
                    return fail("tri needs three vertex numbers");
                for (int i = 0; i < 3; ++i)
                    geoset->indices.push_back(uint16_t(n[i]));
            } else if (cmd == "group") {
                if (!need(2))
                    return fail("group needs a vertex count and a transform count");
                // Both lists grow together, so entry i of each describes the same group. The
                // transform statements fill a third list of their own, in the order they are
                // written.
                geoset->groupVertices.push_back(uint16_t(n[0]));
                geoset->groupTransforms.push_back(uint8_t(n[1]));
            } else if (cmd == "transform") {
                if (!need(1))
                    return fail("transform needs an index");
                geoset->transformIndices.push_back(uint8_t(n[0]));
            } else {
                if (!need(3))
                    return fail("seam needs a vertex and two keys");
                geoset->seams.push_back({uint32_t(n[0]), uint32_t(n[1]), uint32_t(n[2])});
            }
        } else if (cmd == "collision" || cmd == "collision2") {
            // The word "box" takes n[0] as NAN, so need would refuse the line; the three sizes are
            // tested by hand at n[1] to n[3].
            if (line.words.size() < 5 || line.words[1] != "box" || n.size() < 4 || std::isnan(n[1]) ||
                std::isnan(n[2]) || std::isnan(n[3]))
                return fail(cmd + " needs: box SX SY SZ");
            // A temporary geoset borrows the box helper of the drawn geometry. Its indices and
            // positions go into the collision shape, and the normals and texture coordinates are
            // dropped.
            ContentModelGeoset shape;
            ContentModelAddBox(&shape, float(n[1]), float(n[2]), float(n[3]));
            ContentModelCollision c;
            c.lead = uint32_t(opt("lead", 0));
            c.indices = shape.indices;
            for (const ContentModelVertex& v : shape.vertices)
                c.positions.insert(c.positions.end(), v.pos, v.pos + 3);
            (cmd == "collision" ? model->geometry.collisions : model->geometry.collisions2).push_back(c);
        } else if (cmd == "skeleton") {
            ContentModelSkeleton& s = model->skeleton;
            s.present = true;
            s.modelSignature = uint32_t(opt("sig", 0));
            s.visSignature = uint32_t(opt("vis", 0));
            s.classFlags = uint32_t(opt("class", 0));
            s.flags = uint32_t(opt("flags", 0));
            s.impostorDistance = float(opt("impostor", 0));
            s.depth = uint32_t(opt("depth", 1));
            s.value36 = uint32_t(opt("value", 0));
            s.value40 = float(opt("scale", 0));
        } else if (cmd == "cloud" || cmd == "emitter") {
            // Stores the bits of a float as four little-endian bytes at a byte offset of a record,
            // so the bytes do not depend on the machine. The offset must leave room for all four.
            auto put = [](std::vector<uint8_t>* r, size_t at, float f) {
                uint32_t bits;
                memcpy(&bits, &f, 4);
                BytePutLe32(&(*r)[at], bits);
            };
            if (cmd == "cloud") {
                if (!need(4))
                    return fail("cloud needs a material, a scale and a lifetime range");
                // A record in its stored form, 88 bytes, zero wherever nothing is written below.
                // The emitter count at byte 80 stays 0 until emitter statements follow.
                std::vector<uint8_t> r(88, 0);
                BytePutLe32(&r[4], 0xFFFFFFFFu);  // the model root
                BytePutLe32(&r[8], uint32_t(n[0]));
                put(&r, 16, float(n[1]));
                put(&r, 40, -20.0f);  // acceleration z: drifting up (-z)
                put(&r, 48, float(n[2]));
                put(&r, 52, float(n[3]));
                clouds.push_back(r);
                // Added together with the cloud record, even if no emitter follows, so that the
                // last list belongs to the last cloud.
                emitters.emplace_back();
            } else {
                if (clouds.empty())
                    return fail("emitter outside a cloud");
                if (!need(5))
                    return fail("emitter needs a point, a shape, a period, a size and a speed");
                std::vector<uint8_t> r(80, 0);
                BytePutLe32(&r[0], 0xFFFFFFFFu);
                r[16] = uint8_t(n[0]);
                BytePutLe32(&r[20], uint32_t(n[1]));
                put(&r, 24, float(n[2]));
                // The one SIZE of the statement fills two neighbouring fields.
                put(&r, 28, float(n[3]));
                put(&r, 32, float(n[3]));
                // The statement gives the speed along -z as a positive number, so its sign is
                // turned: a speed of 30 is stored as -30.
                put(&r, 44, -float(n[4]));
                put(&r, 72, 1.0f);
                put(&r, 76, 1.0f);
                emitters.back().push_back(r);
                // Written again after each emitter, so the count in the cloud record agrees with
                // the length of its list.
                BytePutLe32(&clouds.back()[80], uint32_t(emitters.back().size()));
            }
        } else if (cmd == "light") {
            if (!need(10) || n[0] < 0 || n[0] > 255)
                return fail("light needs a type code, a colour, an intensity, a range and a vector");
            std::array<uint8_t, 28> light{};
            light[0] = uint8_t(n[0]);
            // Colours out of range are limited and not refused: 300 becomes 255 and -5 becomes 0.
            // Fractions are cut off.
            for (int i = 0; i < 3; ++i)
                light[1 + i] = uint8_t(std::clamp(n[1 + i], 0.0, 255.0));
            // Intensity, start, end and the vector, in statement order. Six floats from byte 4 end
            // at byte 28 and fill the record exactly.
            for (int i = 0; i < 6; ++i) {
                const float f = float(n[4 + i]);
                uint32_t bits;
                memcpy(&bits, &f, 4);
                BytePutLe32(&light[4 + 4 * i], bits);
            }
            model->geometry.lights.push_back(light);
        } else if (cmd == "cylinder") {
            if (!need(4))
                return fail("cylinder needs axis, radius, top and bottom");
            model->skeleton.cylinders.push_back({float(n[0]), float(n[1]), float(n[2]), float(n[3])});
        } else if (cmd == "point") {
            if (!need(6))
                return fail("point needs key, position, transform and visibility");
            // Tested before the casts, since converting a double outside the range of uint32_t is
            // undefined in C++. A hash that uses the top bit, such as 0x80000001, passes, while
            // -1, 1.5 and 2^32 fail.
            for (int i : {0, 4, 5})
                if (!(n[i] >= 0 && n[i] <= double(UINT32_MAX) && n[i] == std::floor(n[i])))
                    return fail("point's key, transform and visibility are whole numbers below 2^32");
            model->skeleton.actionPoints.push_back({uint32_t(n[0]), float(n[1]), float(n[2]), float(n[3]),
                                                    uint32_t(n[4]), uint32_t(n[5])});
        } else if (cmd == "bone") {
            if (!need(4))
                return fail("bone needs a pivot and flags");
            model->skeleton.transforms.emplace_back();
            bone = &model->skeleton.transforms.back();
            for (int i = 0; i < 3; ++i)
                bone->pivot[i] = float(n[i]);
            bone->flags = uint32_t(n[3]);
        } else if (cmd == "pos" || cmd == "scale" || cmd == "rot") {
            if (!bone)
                return fail(cmd + " outside a bone");
            if (!need(4))
                return fail(cmd + " needs a time and three values");
            if (cmd == "rot") {
                // Each axis becomes a word of its own: 90 degrees gives 49151. Words end at -180
                // and 180 degrees and larger angles are held there, so 270 gives the same word as
                // 180. A turn past that has to be written with angles inside the range.
                ContentModelRotationKey k;
                k.time = uint32_t(n[0]);
                for (int i = 0; i < 3; ++i)
                    k.angle[i] = ContentAngleWord(float(n[1 + i] * 3.14159265358979 / 180.0));
                bone->rotations.push_back(k);
            } else {
                ContentModelKey k;
                // The order of the times is not checked here. A time that goes back is refused
                // later, by ContentModelWrite.
                k.time = uint32_t(n[0]);
                for (int i = 0; i < 3; ++i)
                    k.v[i] = float(n[1 + i]);
                (cmd == "pos" ? bone->positions : bone->scales).push_back(k);
            }
        } else if (cmd == "mark") {
            if (!need(2))
                return fail("mark needs a time and a value");
            model->skeleton.marks.push_back({uint32_t(n[0]), uint8_t(n[1])});
        } else if (cmd == "sequence") {
            if (!need(7))
                return fail("sequence needs id, start, end, first and end mark, loop and value");
            ContentModelSequence q;
            q.id = uint32_t(n[0]);
            // Start, end and loop are signed, so negative values are kept.
            q.start = int32_t(n[1]);
            q.end = int32_t(n[2]);
            q.firstMark = uint8_t(n[3]);
            q.endMark = uint8_t(n[4]);
            q.loop = int32_t(n[5]);
            q.value = float(n[6]);
            model->skeleton.sequences.push_back(q);
        } else if (cmd == "sound") {
            if (!need(5))
                return fail("sound needs time, sequence, occurrence, path and volume");
            // The statement has no words for a position, so pos keeps its default of zero.
            ContentModelSound e;
            e.time = int32_t(n[0]);
            e.sequenceId = uint32_t(n[1]);
            e.occurrence = uint8_t(n[2]);
            e.path = uint8_t(n[3]);
            e.volume = float(n[4]);
            model->skeleton.sounds.push_back(e);
        } else if (cmd == "visgroup") {
            // Asking need for all the values rejects a word that is not a number anywhere in the
            // list. "visgroup 0 0 0 1 2 0" shows geosets 0 and 1 and cloud 0.
            if (n.empty() || n.size() % 2 || !need(n.size()))
                return fail("visgroup needs pairs of an object type and an index");
            std::vector<std::array<uint32_t, 2>> group;
            for (size_t i = 0; i + 1 < n.size(); i += 2)
                group.push_back({uint32_t(n[i]), uint32_t(n[i + 1])});
            model->geometry.visGroups.push_back(group);
        } else if (cmd == "vistrack") {
            if (!need(1))
                return fail("vistrack needs a group");
            // A group without times is accepted and gives a track with an empty list.
            std::vector<uint32_t> times;
            for (size_t i = 1; i < n.size(); ++i)
                times.push_back(uint32_t(n[i]));
            model->skeleton.visTracks.push_back({uint32_t(n[0]), times});
        } else if (cmd == "cloth") {
            // The limit is one vertex lower than for a grid, so that the vertex count itself fits
            // a 16-bit word: 255 x 255 cells make 65536 vertices and are refused here.
            if (!need(3) || n[0] < 1 || n[1] < 1 || (n[0] + 1) * (n[1] + 1) > 65535)
                return fail("cloth needs two cell counts and a size");
            model->geometry.present = true;
            model->geometry.cloths.push_back(ContentModelSheet(uint32_t(n[0]), uint32_t(n[1]), float(n[2])));
            // The sheet helper supplies the shape and the locked row; the options then replace the
            // settings below. The rest of the record keeps what the helper gave it.
            ContentModelCloth& c = model->geometry.cloths.back();
            c.material = uint32_t(opt("material", 0));
            c.bend = uint8_t(opt("bend", 0));
            c.flags = uint8_t(opt("flags", 0));
            // A sheet has one texture set, so a vertex is 3 + 2 = 5 floats, and the float count
            // divided by 5 is the vertex count. A sheet with more sets would need another divisor
            // here and in the loop below.
            if (c.flags & 0x40)  // soft lock: a vertex group for every vertex
                c.vertexGroups.assign(c.vertices.size() / 5, 0);
            // Takes every third vertex from the lock count on, so the locked top row is passed
            // over. The second value is v * 7 cut to a byte, which varies from vertex to vertex
            // yet is the same on each run: vertex 8 gets 56 and vertex 40 gets 24 (280 - 256).
            if (opt("soft", 0) != 0)
                for (uint16_t v = c.lockCount; v < c.vertices.size() / 5; v += 3)
                    c.softLocks.push_back({v, uint8_t(v * 7)});
        } else if (cmd == "lightning") {
            if (!need(2) || n[0] < 0 || n[1] < 0)
                return fail("lightning needs a source and a target action point");
            ContentModelLightning l;
            l.from = uint32_t(n[0]);
            l.to = uint32_t(n[1]);
            l.flags = uint32_t(opt("flags", 0));
            l.material = uint32_t(opt("material", 0));
            // The fallback is the default held in the struct, so a change there reaches the text
            // form too. The lifetimes, segments and jitter have no option and keep their defaults.
            l.halfWidth = float(opt("width", l.halfWidth));
            ContentModelAddLightning(&model->geometry, l);
        } else if (cmd == "streak") {
            if (!need(2) || n[0] < 0 || n[1] < 0)
                return fail("streak needs two action points");
            ContentModelStreak s;
            s.a = uint32_t(n[0]);
            s.b = uint32_t(n[1]);
            s.material = uint32_t(opt("material", 0));
            s.transform = int32_t(opt("transform", -1));
            // The fallbacks of life and drop repeat the defaults of ContentModelStreak as numbers,
            // so a change of either default has to be made in both places.
            s.life = float(opt("life", 0.5));
            s.dropPeriod = float(opt("drop", 0.05));
            ContentModelAddStreak(&model->geometry, s);
        } else if (cmd == "picture") {
            if (!need(2) || n[0] < 1 || n[1] < 1 || n[0] > 256 || n[1] > 256)
                return fail("picture needs a width and a height of 1 to 256");
            // The picture is generated from its size and not read from a file. A second picture
            // statement replaces the first.
            model->picture = ContentModelTestImage(uint32_t(n[0]), uint32_t(n[1]));
        } else if (cmd == "pathpoint") {
            if (!need(4))
                return fail("pathpoint needs flags and a position");
            const double group = opt("group", 0), portal = opt("portal", 0), other = opt("other", 0);
            // Tested before narrowing to bytes, so a value such as 300 or 1.5 is reported and does
            // not turn into some other flag or group.
            for (double v : {n[0], group, portal, other})
                if (v < 0 || v > 255 || v != std::floor(v))
                    return fail("pathpoint flags, group, portal and other are bytes");
            model->pathPoints.push_back({uint8_t(n[0]), uint8_t(group), uint8_t(portal), uint8_t(other), float(n[1]),
                                         float(n[2]), float(n[3])});
        } else if (cmd == "solid") {
            // A box of six planes with outward normals.
            if (!need(7) || n[0] < 0 || n[0] != std::floor(n[0]))
                return fail("solid needs flags and a box X0 Y0 Z0 X1 Y1 Z1");
            // The two corners may be given in any order. Sorting them per axis matters: with low
            // and high swapped, the two planes of an axis would have no inside in common.
            const float lo[3] = {float(std::min(n[1], n[4])), float(std::min(n[2], n[5])), float(std::min(n[3], n[6]))};
            const float hi[3] = {float(std::max(n[1], n[4])), float(std::max(n[2], n[5])), float(std::max(n[3], n[6]))};
            std::vector<std::array<float, 4>> planes;
            for (int axis = 0; axis < 3; ++axis) {
                // A point is inside when n . p + d <= 0 for all six planes. For X from 2 to 10 the
                // pair is {1, 0, 0, -10} and {-1, 0, 0, 2}: x = 4 gives -6 and -2, inside, while x
                // = 12 gives 2 for the first plane, outside.
                std::array<float, 4> up = {0, 0, 0, -hi[axis]}, down = {0, 0, 0, lo[axis]};
                up[size_t(axis)] = 1;
                down[size_t(axis)] = -1;
                planes.push_back(up);
                planes.push_back(down);
            }
            model->collisionPlanes.push_back({uint32_t(n[0]), planes});
        } else {
            // A misspelt statement stops the reading here, so it cannot drop out of the model
            // unnoticed.
            return fail("unknown statement \"" + cmd + "\"");
        }
    }
    // The model statement need not come first, so its absence shows only once the whole text is
    // read.
    if (!model->fileId)
        return fail("no model statement");
    // All cloud records go first, then the emitters, cloud by cloud in the same order, so the
    // count at byte 80 of each cloud tells which emitters are its own. Two clouds with 2 and 1
    // emitters take 2 * 88 + 3 * 80 = 416 bytes. The obstacle count keeps its default of 0.
    if (!clouds.empty()) {
        ContentModelGeometry& g = model->geometry;
        g.clouds = uint32_t(clouds.size());
        g.emitters = 0;
        for (const auto& c : clouds)
            g.emitterBlock.insert(g.emitterBlock.end(), c.begin(), c.end());
        for (const auto& list : emitters)
            for (const auto& e : list) {
                g.emitterBlock.insert(g.emitterBlock.end(), e.begin(), e.end());
                ++g.emitters;
            }
    }
    return true;
}

// Models are added to the end of the list, which is not cleared here: what the caller had in it
// stays, and so do the models added before a file that fails.
bool ContentModelCollect(const std::string& folder, std::vector<ContentModel>* models, std::string* error) {
    return ContentFolderParse(
        folder, ".model",
        [&](const std::string& text, std::string* why) {
            // Parsed into a local model first, so a half-read description never reaches the list.
            ContentModel model;
            if (!ContentModelParse(text, &model, why))
                return false;
            models->push_back(std::move(model));
            return true;
        },
        error);
}
