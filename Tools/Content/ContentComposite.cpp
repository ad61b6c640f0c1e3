// The content kit's composite characters (see ContentComposite.h).
#include "Tools/Content/ContentComposite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Const/ConstItem.h"
#include "Tools/Content/ContentMap.h"

namespace {

constexpr unsigned kRaces = 3;
constexpr unsigned kProfessions = 11;
constexpr unsigned kTypes = 20;
// Slots 0 to 4 belong to the first sex and 5 to 9 to the second, each a piece followed by four
// paint files; slot 10 is the piece both share.
constexpr unsigned kFiles = 11;
// Attachment points of a skeleton, as fractions of its height (up is -z):
// head, chest, feet, the two hands and the back.
struct Point {
    uint32_t key;
    float x, y, zFraction;
};
constexpr Point kPoints[] = {
    {0x9a20, 0, 0, 0.93f},     {0x8ebf, 0, 0, 0.70f},   {0x2483cc, 0, 0, 0.0f},
    {0x0932B878, -10, -2, 0.46f}, {0x5F19EA9B, 10, -2, 0.46f}, {0x002AE38F, 0, 5, 0.70f},
};

// Where a piece samples the composite texture its records paint: the blit
// id's texture, at the rectangles of a component. The rectangle table is the
// same for every profession and sex; the kit reads the first profession's.
struct Paint {
    int blit = -1;  // -1: the piece keeps its own texture
    unsigned component = 0;
};
constexpr unsigned kPaintProfession = 1;
// Texture slots of a record's paint files by blit id (see TextureSlot).
constexpr int kPaintTextureSlot[2] = {2, 0};

// While the source is read, header holds just the overlay and dev bits. The type, the profession
// and the file bits are merged in when the record is written, so file must be final by then. A
// zero file id means an empty slot.
struct Record {
    uint32_t type = 0, profession = 0;
    uint32_t header = 0;
    uint32_t file[kFiles] = {};
};

// Values pass through a double, which holds any 32-bit id exactly. strtod also reads "inf" and
// "nan", so the finite test is needed, and text left over after the number makes the word invalid.
bool ParseNumber(const std::string& text, double* value) {
    char* end = nullptr;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        *value = double(strtoull(text.c_str() + 2, &end, 16));
    else
        *value = strtod(text.c_str(), &end);
    return end && !*end && !text.empty() && std::isfinite(*value);
}

// Uses a stream of its own so that std::hex does not stick to the caller's stream and turn its
// later numbers into hex.
std::string Hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

// The model's frame as text (parsed by the model writer's reader), then
// its boxes added between their corners.
// The texture coordinates of a box's faces (each 0..1 across) moved into a
// rectangle of the composite texture, a texel inside its edges so that
// filtering never reads the neighbouring component.
void MapIntoRectangle(ContentModelGeoset* g, size_t first, const uint32_t r[4], ConstCompositeDims dims) {
    // The rectangle is left, top, right, bottom in texels. With left 0 and right 128, x0 is 1 and
    // w is 126, so u=0 lands on texel 1 and u=1 on texel 127 before the division by the texture
    // width. Coordinates are rewritten in place, so a vertex may go through here just once; first
    // keeps earlier boxes out.
    const float x0 = float(r[0]) + 1, y0 = float(r[1]) + 1;
    const float w = float(r[2] - r[0]) - 2, h = float(r[3] - r[1]) - 2;
    for (size_t i = first; i < g->vertices.size(); ++i) {
        float* uv = g->vertices[i].uv[0];
        uv[0] = (x0 + uv[0] * w) / float(dims.width);
        uv[1] = (y0 + uv[1] * h) / float(dims.height);
    }
}

// Writes a one-bone model as text, lets ContentModelParse build it, then adds the boxes to the
// last geoset. A piece and a standalone model differ in their group and skeleton flags. An error
// comes back with the model's name in front, and the caller adds the line.
bool MakeModel(const std::string& name, uint32_t fileId, uint32_t texture, uint32_t sig, uint32_t vis,
               const std::vector<std::array<double, 6>>& boxes, bool piece, float height, const Paint& paint,
               ContentModel* model, std::string* error) {
    std::ostringstream t;
    t << "model " << name << " " << Hex(fileId) << "\n";
    t << "textures " << Hex(texture) << "\n";
    // A painted piece's shader names its blit id (stored one higher, 0
    // meaning none), so that the model draws the composite texture in its
    // place.
    const bool painted = paint.blit >= 0;
    t << "geometry sig=" << Hex(sig) << " vis=" << Hex(vis) << " class=0" << (piece ? " group=1" : "")
      << (painted ? " blit=1" : "") << "\n";
    t << "layered blend=0 shading=0 value=0 ps=0\n";
    t << "shader flags=0x1 set=0 op=0 tex=0";
    if (painted)
        t << " blit=" << paint.blit + 1;
    t << "\n";
    t << "geoset material=0 sets=1\n";
    t << "skeleton sig=" << Hex(sig) << " vis=" << Hex(vis) << " flags=" << (piece ? "0x1" : "0x2") << " depth=1\n";
    t << "cylinder 0 12 " << height << " 0\n";
    t << "bone 0 0 0 0x300\n";
    t << "pos 0 0 0 0\npos 100000 0 0 0\nrot 0 0 0 0\nrot 100000 0 0 0\n";
    t << "sequence 1 0 100000 0 0 0 1\n";
    if (!ContentModelParse(t.str(), model, error)) {
        *error = name + ": " + *error;
        return false;
    }
    ContentModelGeoset& g = model->geometry.geosets.back();
    // Stays 0 for a piece without paint, and the boxes then keep the texture coordinates they were
    // built with.
    unsigned rectCount = 0;
    const uint32_t* rects =
        painted ? ConstCompositeGetRects(kPaintProfession, 0, unsigned(paint.blit), paint.component, &rectCount)
                : nullptr;
    // Box k takes rectangle k * rectCount / boxes.size(), rounded down. With four boxes and two
    // rectangles, boxes 0 and 1 take the first and boxes 2 and 3 the second, so the order of boxes
    // in the source decides what each one shows.
    for (size_t k = 0; k < boxes.size(); ++k) {
        const auto& b = boxes[k];
        const float corner0[3] = {float(b[0]), float(b[1]), float(b[2])};
        const float corner1[3] = {float(b[3]), float(b[4]), float(b[5])};
        const size_t first = g.vertices.size();
        ContentModelAddBoxBetween(&g, corner0, corner1);
        // The boxes share the component's rectangles in order (the hands
        // take the first of the hands and feet's two, the feet the second).
        if (rectCount)
            MapIntoRectangle(&g, first, rects + (k * rectCount / boxes.size()) * CONST_COMPOSITE_RECT_WORDS,
                             ConstCompositeGetDims(unsigned(paint.blit)));
    }
    // The vertex count is stored in 16 bits just below, and a larger one would wrap.
    if (g.vertices.size() > 65535) {
        *error = name + ": too many boxes";
        return false;
    }
    // Has to follow the last box, because the single group covers all vertices of the geoset. It
    // uses one transform, index 0, the only bone declared in the text.
    g.groupVertices.push_back(uint16_t(g.vertices.size()));
    g.groupTransforms.push_back(1);
    g.transformIndices.push_back(0);
    return true;
}

// "*" gives 0 to limit - 1, and "0,2" gives those two. An empty part, as in "1,,2", is refused,
// and so is a list with no numbers. Duplicates are kept, so a repeated race or profession in a
// list statement adds its records twice.
bool ParseSet(const std::string& text, unsigned limit, std::vector<unsigned>* out) {
    out->clear();
    if (text == "*") {
        for (unsigned i = 0; i < limit; ++i)
            out->push_back(i);
        return true;
    }
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        double v;
        if (!ParseNumber(part, &v) || v < 0 || v >= limit)
            return false;
        out->push_back(unsigned(v));
    }
    return !out->empty();
}

// Record options naming paint files, by their slot within a sex's five.
int TextureSlot(const std::string& key) {
    // The order here is the order in the record: slot k ends up in file[sex * 5 + 1 + k].
    // kPaintTextureSlot relies on it too, sending blit id 0 to texture0 and blit id 1 to texture1.
    static const char* const kKeys[4] = {"texture1", "mask1", "texture0", "mask0"};
    for (int k = 0; k < 4; ++k)
        if (key == kKeys[k])
            return k;
    return -1;
}

void Put16(std::vector<uint8_t>* out, uint16_t v) {
    uint8_t b[2];
    BytePutLe16(b, v);
    out->insert(out->end(), b, b + 2);
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->insert(out->end(), b, b + 4);
}

}  // namespace

// Reads the source once from top to bottom and resolves names on the spot, so a piece must stand
// before the records that use it and a record before its lists. The signature must precede the
// models, which copy the values current at their line. The binary table is written at the end,
// once all lists are known. On failure *out may be partly filled.
bool ContentCompositeBuild(const std::string& source, ContentCompositeSet* out, std::string* error) {
    *out = ContentCompositeSet{};
    uint32_t sig = 0, vis = 0;
    std::map<std::string, uint32_t> modelIds;
    std::map<std::string, Paint> paints;
    std::map<std::string, unsigned> recordIds;
    std::vector<Record> records(1);  // record 0 is never a composite
    // Keyed by race, profession and type, in the order the table is written below.
    std::map<std::array<unsigned, 3>, std::vector<uint16_t>> lists;
    std::istringstream in(source);
    std::string text;
    unsigned lineNumber = 0;
    // Callers may pass *error itself: the new text is put together in full before it is assigned.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        std::istringstream words(text.substr(0, text.find('#')));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const std::string& cmd = w[0];
        double a, b, c;
        if (cmd == "signature") {
            if (w.size() != 3 || !ParseNumber(w[1], &a) || !ParseNumber(w[2], &b))
                return fail("signature needs two numbers");
            sig = uint32_t(a);
            vis = uint32_t(b);
        } else if (cmd == "skeleton") {
            if (w.size() != 4 || !ParseNumber(w[2], &a) || !ParseNumber(w[3], &b) || b <= 0)
                return fail("skeleton needs a name, a file id and a height");
            ContentModel model;
            // The skeleton's own geometry is a small plate under its feet,
            // shown only until the pieces are combined.
            if (!MakeModel(w[1], uint32_t(a), 0x1df2f, sig, vis, {{-3, -3, 0, 3, 3, -0.5}}, true, float(b), Paint{},
                           &model, error))
                return fail(*error);
            // Up is negative z, so the fraction is negated: with a height of 71 the chest point at
            // 0.70 lies at z = -49.7.
            for (const Point& p : kPoints)
                model.skeleton.actionPoints.push_back(
                    {p.key, p.x, p.y, -p.zFraction * float(b), 0, 0});
            modelIds[w[1]] = uint32_t(a);
            out->models.push_back(std::move(model));
        } else if (cmd == "piece" || cmd == "model") {
            if (w.size() < 4 || !ParseNumber(w[2], &a) || !ParseNumber(w[3], &c))
                return fail(cmd + " needs a name, a file id and a texture");
            std::vector<std::array<double, 6>> boxes;
            size_t i = 4;
            Paint paint;
            // The option is looked for in one place, before the first box. Anywhere else, or on a
            // "model" line, the word reaches the box loop and is refused there.
            if (cmd == "piece" && i < w.size() && w[i].rfind("paint=", 0) == 0) {
                const std::string value = w[i].substr(6);
                const size_t colon = value.find(':');
                unsigned count = 0;
                // The tests run left to right, so both numbers are known to be in range before
                // they are cast to unsigned for the rectangle lookup. That lookup is the last
                // test: a null result means the component has no rectangles in that texture.
                double blit = -1, component = -1;
                if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), &blit) ||
                    !ParseNumber(value.substr(colon + 1), &component) || blit < 0 || blit >= 2 || component < 0 ||
                    component >= 8 ||
                    !ConstCompositeGetRects(kPaintProfession, 0, unsigned(blit), unsigned(component), &count))
                    return fail("paint needs a blit id 0 or 1 and a component with rectangles there (paint=B:C)");
                paint.blit = int(blit);
                paint.component = unsigned(component);
                ++i;
            }
            // A box is seven words, the keyword and six coordinates. i + 6 must still be a valid
            // index, which catches a box cut short.
            for (; i < w.size(); i += 7) {
                std::array<double, 6> box{};
                if (w[i] != "box" || i + 6 >= w.size())
                    return fail("boxes are \"box X0 Y0 Z0 X1 Y1 Z1\"");
                for (int k = 0; k < 6; ++k)
                    if (!ParseNumber(w[i + 1 + k], &box[k]))
                        return fail("a box corner is not a number");
                boxes.push_back(box);
            }
            if (boxes.empty())
                return fail(cmd + " without boxes");
            ContentModel model;
            // A standalone model gets a signature and vis 0x100 above those of the pieces. The
            // height of 71 is fixed here, while a skeleton takes its height from the source.
            if (!MakeModel(w[1], uint32_t(a), uint32_t(c), cmd == "piece" ? sig : sig + 0x100,
                           cmd == "piece" ? vis : vis + 0x100, boxes, cmd == "piece", 71, paint, &model, error))
                return fail(*error);
            // If a name is used again, later records see the newer file id and paint, but both
            // models stay in the output.
            modelIds[w[1]] = uint32_t(a);
            paints[w[1]] = paint;
            out->models.push_back(std::move(model));
        } else if (cmd == "record") {
            if (w.size() < 3 || !ParseNumber(w[2], &a) || a < 0 || a >= kTypes)
                return fail("record needs a name and a type 0..19");
            Record r;
            r.type = uint32_t(a);
            std::vector<std::string> pieces;
            uint32_t texture[4] = {};  // by slot of a sex: texture1, mask1, texture0, mask0
            for (size_t i = 3; i < w.size(); ++i) {
                const std::string& opt = w[i];
                // Without "=", eq is npos and key is the whole option. The two flags are compared
                // with the full text, so "overlay=1" is an unknown option.
                const size_t eq = opt.find('=');
                const std::string key = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
                if (opt == "overlay") {
                    // The flag bits 14 and 17 lie between the file bits 0 to 10 and the
                    // profession, which starts at bit 18.
                    r.header |= 0x4000;
                } else if (opt == "dev") {
                    r.header |= 0x20000;
                } else if (key == "profession") {
                    if (!ParseNumber(value, &b) || b < 0 || b >= kProfessions)
                        return fail("profession 0..10");
                    r.profession = uint32_t(b);
                } else if (key == "sex0" || key == "sex1" || key == "shared") {
                    auto found = modelIds.find(value);
                    if (found == modelIds.end())
                        return fail("no piece \"" + value + "\"");
                    r.file[key == "sex0" ? 0 : key == "sex1" ? 5 : 10] = found->second;
                    pieces.push_back(value);
                } else if (const int slot = TextureSlot(key); slot >= 0) {
                    // Zero is refused because it marks a slot without a texture in the checks
                    // below.
                    if (!ParseNumber(value, &b) || b < 1 || b >= 0x7FFFFFFF || b != std::floor(b))
                        return fail(key + " needs a texture file id");
                    texture[slot] = uint32_t(b);
                } else {
                    return fail("unknown record option \"" + opt + "\"");
                }
            }
            // A painted piece samples the rectangles its record paints: the
            // record's type must put it in that component, and the record
            // must give that blit id a texture.
            for (const std::string& piece : pieces) {
                // A record may also name a skeleton, which has no entry in paints. The lookup then
                // creates a default Paint, whose blit of -1 skips the checks.
                const Paint& paint = paints[piece];
                if (paint.blit < 0)
                    continue;
                if (ConstCompositeGetComponent(r.type) != paint.component)
                    return fail("piece \"" + piece + "\" paints component " + std::to_string(paint.component) +
                                ", which type " + std::to_string(r.type) + " does not fill");
                if (!texture[kPaintTextureSlot[paint.blit]])
                    return fail("piece \"" + piece + "\" samples blit id " + std::to_string(paint.blit) +
                                ", which the record paints no texture into");
            }
            // The paint files go to each sex the record has geometry for.
            for (unsigned sex = 0; sex < 2; ++sex) {
                // A shared piece counts as geometry for both sexes, so its paint files are written
                // twice, into slots 1 to 4 and 6 to 9. With sex1 alone, just 6 to 9 are filled.
                if (!r.file[sex * 5] && !r.file[10])
                    continue;
                for (unsigned k = 0; k < 4; ++k)
                    r.file[sex * 5 + 1 + k] = texture[k];
            }
            // Without any piece the loop above has copied the paint files nowhere and they would
            // be lost silently, so this is an error. Each id goes into out->textures once, in
            // order of first use, however many records share it.
            for (uint32_t id : texture) {
                if (id && (!r.file[0] && !r.file[5] && !r.file[10]))
                    return fail("textures without a piece to paint");
                if (id && std::find(out->textures.begin(), out->textures.end(), id) == out->textures.end())
                    out->textures.push_back(id);
            }
            // The id is the index the record is about to get, so it must be taken before the
            // push_back. The first named record gets 1.
            recordIds[w[1]] = unsigned(records.size());
            records.push_back(r);
        } else if (cmd == "cube") {
            // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is
            // 64, so 96 is refused.
            if (w.size() != 4 || !ParseNumber(w[1], &a) || !ParseNumber(w[2], &b) || !ParseNumber(w[3], &c) ||
                a < 1 || b < 1 || b > 256 || (uint32_t(b) & (uint32_t(b) - 1)))
                return fail("cube needs a file id, a side (a power of two up to 256) and a colour");
            out->cubes.push_back({uint32_t(a), ContentMapCubeImage(uint32_t(b), uint32_t(c))});
        } else if (cmd == "list") {
            std::vector<unsigned> races, professions;
            if (w.size() < 5 || !ParseSet(w[1], kRaces, &races) || !ParseSet(w[2], kProfessions, &professions) ||
                !ParseNumber(w[3], &a) || a < 0 || a >= kTypes)
                return fail("list needs races, professions, a type and records");
            // Records are appended in the order they are named, and a later list statement for the
            // same race, profession and type adds to the list instead of replacing it.
            for (size_t i = 4; i < w.size(); ++i) {
                auto found = recordIds.find(w[i]);
                if (found == recordIds.end())
                    return fail("no record \"" + w[i] + "\"");
                for (unsigned race : races)
                    for (unsigned prof : professions)
                        lists[{race, prof, unsigned(a)}].push_back(uint16_t(found->second));
            }
        } else {
            return fail("unknown statement \"" + cmd + "\"");
        }
    }
    // The lists store ids in 16 bits. Ids may already have been cut down by the casts above, but
    // the build then fails here before any table is written.
    if (records.size() > 0xFFFF)
        return fail("more records than composite ids");
    std::vector<uint8_t>& data = out->data;
    // After the race count come 3 * 11 * 20 = 660 lists, each a 16-bit length and its ids. They
    // carry no key, so the loop order is part of the format and a missing list must still be
    // written as length 0. With no statements at all the data is 1 + 1320 + 4 = 1325 bytes, the
    // last four being record 0.
    data.push_back(uint8_t(kRaces));
    for (unsigned race = 0; race < kRaces; ++race)
        for (unsigned prof = 0; prof < kProfessions; ++prof)
            for (unsigned type = 0; type < kTypes; ++type) {
                auto found = lists.find({race, prof, type});
                const std::vector<uint16_t> none;
                const std::vector<uint16_t>& ids = found == lists.end() ? none : found->second;
                Put16(&data, uint16_t(ids.size()));
                for (uint16_t id : ids)
                    Put16(&data, id);
            }
    for (const Record& r : records) {
        // Profession takes bits 18 to 21 and type starts at bit 22. Type 3 with profession 1 gives
        // 0xC40000; a sex0 piece and a shared piece add bits 0 and 10, making 0xC40401.
        uint32_t header = r.header | (r.type << 22) | (r.profession << 18);
        for (unsigned i = 0; i < kFiles; ++i)
            if (r.file[i])
                header |= 1u << i;
        Put32(&data, header);
        // Empty slots are left out, so the file bits in the header tell which ids follow and how
        // many. Both loops must use the same test and order. No record count is written.
        for (unsigned i = 0; i < kFiles; ++i)
            if (r.file[i])
                Put32(&data, r.file[i]);
    }
    return true;
}
