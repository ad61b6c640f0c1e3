// The text form of map descriptions (see ContentMap.h). One statement a
// line, "#" starts a comment:
//
//   map <name> <file id>
//   rect X0 Y0 X1 Y1                 (whole 3072-unit chunks)
//   params version=N flags=N values=A,B,C,D
//   preview EX EY EZ TX TY TZ        (the loading screen's camera)
//   start 0|1 X Y ANGLE VALUE        (ANGLE a code: code * pi / 127 radians)
//   start 2 X Y                      (kept as two raw words)
//   light X Y Z NEAR FAR B G R CODE  (intensity CODE * 0.234375 - 30)
//   visoffset F                      (the visibility offset)
//   visblock CX CY BASE SCALE CODE... (256 block codes; the last one repeats)
//   polygon X Y FLAGS [X Y FLAGS]... (a collision outline)
//   location 0|1 X Y ANGLE VALUE     (codes: angle * 2 pi / 256, value * 0.99998)
//   sounds NAME...                   (the ambient sounds' file names; 0x... names a file id)
//   ambient I1 I2                    (indices into sounds, -1 none)
//   emitter I1 I2 X Y R1 R2 R3
//   cube X Y Z FLAGS ARGB [SIZE]     (a cube-map sample of one colour, SIZE 4 to 64, a power of two)
//   prop MODEL X Y Z AX AY AZ SCALE FLAGS [key=K] [texture=NAME] [outline=DX:DY,...]
//                                    (a placed model: angle codes of 2 pi / 256, the scale code,
//                                    the props' flag byte; the Props chunk names its models and
//                                    textures in its dependency list, and the map gets the
//                                    stripped Sight chunk beside it)
//   envnames NAME...                 (the Environment chunk's names; 0x... names a file id)
//   envfog B G R START END HAZESTART HAZEEND
//   envlight B G R CODE B G R CODE SUN (the sun's secondary and main colours with intensity
//                                     codes, intensity = code / 256; the sun's angle code,
//                                     angle = code * 2 pi / 256)
//   envsky RAMP CLOUDS SUN SIZE ROT1 ROT2 HAZE (positions in envnames, -1 none; SIZE and HAZE
//                                     codes / 256; ROT codes, radians per 32 s = code / 32768 - 1)
//   envwind AZIMUTH ELEVATION GUST SPEED (codes)
//   envcloud OPACITY FADE ALTITUDE TILING DRIFT TEXTURE (a cloud layer: codes / 256 but the
//                                     altitude and TILING, 1 + code x 15 / 256 repeats; TEXTURE
//                                     a position in envnames, -1 none)
//   envwater KIND FLAGS LEVEL WAVE NOISE PSTRENGTH PSCROLL PATSCALE PATSCROLL FRESNEL SPECULAR
//            SPECSIZE ABSORB PATTERN PATTEX PERTTEX
//                                    (the water's values; ABSORB and PATTERN colours ARGB; PATTEX
//                                     and PERTTEX positions in envnames, -1 none)
//   water QUALITY                    (the Water chunk: reflection quality 0 low, 1 high)
//   shore LOOP Z ALPHA FREQUENCY TEXTURE X Y X Y... (a chain of the Shore chunk: LOOP 1 joins
//                                     the last point to the first; the surf's height over the
//                                     water, opacity 0 to 1, waves a second; TEXTURE its name,
//                                     0x... a file id; at least two points)
//   envzone X Y INNER OUTER          (a circle zone; the envfog, envlight, envsky, envcloud, envwater and envwind
//                                     statements after it set its groups, not the global record's)
//   envtag TAG ZONE DISABLED         (ZONE a zone's position, -1 the global zone; DISABLED 1: the
//                                     zone is only a fade's source)
//   terrain NAME                     (the terrain section NAME.terrain beside the map; its
//                                     rectangle must be the map's; tiles named 0x... are the
//                                     terrain chunk's file dependencies)
//   path [wrong]                     (the stripped Path chunk over the start points of list 0,
//                                     with the checksum of the client's own build; "wrong"
//                                     stores its complement; needs the terrain)
//   zonedef ID NAME                  (a zone definition: what grows in the zones naming ID; the
//                                     zoneentry statements after it add its model entries)
//   zoneentry FADECLASS SIZE EXCLUSION DENSITY SCALEVAR PATTERN MODEL[:THRESHOLD[:FLAGS]]...
//                                    (SIZE the props' radius, which gives their level: under 9.6
//                                     ground cover, then 19.2, 38.4, 76.8; PATTERN 0 to 4; each
//                                     variant's cumulative THRESHOLD, evenly spread by default)
//   zonetexture MODEL SIZECODE       (a ground-cover piece's atlas cell, SIZECODE 0 to 15)
//   zone DEF SEED HEIGHTCODE X Y X Y X Y... (a zone polygon of definition DEF; height =
//                                     HEIGHTCODE x 0.762939453125 - 25000)
//   groundmesh ALTITUDE              (the PathEngine chunk: the ground map of the map's own
//                                     built path data as a ground mesh at that whole altitude;
//                                     needs the path)
#include "Tools/Content/ContentMap.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Map/PathEngine/PeMesh.h"
#include "Tools/Content/ContentFolder.h"
#include "Tools/Content/ContentTerrain.h"
#include "Tools/Content/ContentTerrainTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

bool Number(const std::string& text, double* value) {
    char* end = nullptr;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        *value = double(strtoull(text.c_str(), &end, 16));
    else
        *value = strtod(text.c_str(), &end);
    return end && !*end && std::isfinite(*value);
}

std::u16string Name(const std::string& text) {
    double id;
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x' && Number(text, &id) && id > 0 && id <= FILE_ID_MAX) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(uint32_t(id), path);
        return path;
    }
    return std::u16string(text.begin(), text.end());
}

bool InRange(double v, double low, double high) {
    return v >= low && v <= high && v == std::floor(v);
}

// The record the environment's group statements set: the last zone's, or
// the global one before any zone.
ContentMapEnvRecord& EnvTarget(ContentMap* map) {
    return map->env.zones.empty() ? map->env : map->env.zones.back().record;
}

}  // namespace

bool ContentMapParse(const std::string& text, ContentMap* map, std::string* error) {
    *map = ContentMap();
    std::istringstream in(text);
    std::string raw;
    unsigned lineNumber = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::istringstream words(raw.substr(0, raw.find('#')));
        std::vector<std::string> w;
        std::string word;
        while (words >> word)
            w.push_back(word);
        if (w.empty())
            continue;
        const std::string& cmd = w[0];
        std::vector<double> n;
        bool numeric = true;
        for (size_t i = 1; i < w.size(); ++i) {
            double v = 0;
            if (w[i].find('=') == std::string::npos && !Number(w[i], &v))
                numeric = false;
            n.push_back(v);
        }
        auto need = [&](size_t count) { return numeric && n.size() == count; };
        auto i32 = [](double v) { return InRange(v, -2147483648.0, 2147483647.0); };
        auto u32 = [](double v) { return InRange(v, 0, 4294967295.0); };
        if (cmd == "map") {
            double id;
            if (w.size() != 3 || !Number(w[2], &id) || !InRange(id, 1, FILE_ID_MAX))
                return fail("map needs a name and a file id");
            map->name = w[1];
            map->fileId = uint32_t(id);
        } else if (cmd == "rect") {
            if (!need(4))
                return fail("rect needs X0 Y0 X1 Y1");
            for (int i = 0; i < 4; ++i)
                map->rect[i] = float(n[i]);
        } else if (cmd == "params") {
            for (size_t i = 1; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos)
                    return fail("params takes version=, flags= and values=");
                const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
                double v;
                if (key == "version" && Number(value, &v) && InRange(v, 0, 255)) {
                    map->paramFlags = (map->paramFlags & 0xFFFFFF) | uint32_t(v) << 24;
                } else if (key == "flags" && Number(value, &v) && InRange(v, 0, 0xFFFFFF)) {
                    map->paramFlags = (map->paramFlags & 0xFF000000) | uint32_t(v);
                } else if (key == "values") {
                    std::istringstream list(value);
                    std::string item;
                    unsigned count = 0;
                    while (std::getline(list, item, ',')) {
                        if (count >= 4 || !Number(item, &v) || !u32(v))
                            return fail("values takes four whole numbers");
                        map->paramValues[count++] = uint32_t(v);
                    }
                    if (count != 4)
                        return fail("values takes four whole numbers");
                } else {
                    return fail("bad parameter " + w[i]);
                }
            }
        } else if (cmd == "preview") {
            if (!need(6))
                return fail("preview needs EX EY EZ TX TY TZ");
            for (int i = 0; i < 3; ++i) {
                map->previewEye[i] = float(n[i]);
                map->previewTarget[i] = float(n[3 + i]);
            }
            map->mission = true;
        } else if (cmd == "start") {
            if (!numeric || n.empty() || !InRange(n[0], 0, 2))
                return fail("start needs a list 0, 1 or 2");
            const unsigned list = unsigned(n[0]);
            ContentMapStart s;
            if (list < 2) {
                if (!need(5) || !i32(n[1]) || !i32(n[2]) || !InRange(n[3], -127, 127) || !u32(n[4]))
                    return fail("start 0|1 needs X Y ANGLE VALUE");
                s = {int32_t(n[1]), int32_t(n[2]), int8_t(n[3]), uint32_t(n[4])};
            } else {
                if (!need(3) || !i32(n[1]) || !i32(n[2]))
                    return fail("start 2 needs X Y");
                s.x = int32_t(n[1]);
                s.y = int32_t(n[2]);
            }
            map->starts[list].push_back(s);
            map->mission = true;
        } else if (cmd == "light") {
            if (!need(9) || !i32(n[0]) || !i32(n[1]) || !i32(n[2]) || !u32(n[3]) || !u32(n[4]))
                return fail("light needs X Y Z NEAR FAR B G R CODE");
            ContentMapLight l;
            l.x = int32_t(n[0]);
            l.y = int32_t(n[1]);
            l.z = int32_t(n[2]);
            l.nearRange = uint32_t(n[3]);
            l.farRange = uint32_t(n[4]);
            for (int i = 0; i < 4; ++i)
                if (!InRange(n[5 + i], 0, 255))
                    return fail("light colour and intensity codes are bytes");
            for (int i = 0; i < 3; ++i)
                l.colour[i] = uint8_t(n[5 + i]);
            l.intensity = uint8_t(n[8]);
            map->lights.push_back(l);
        } else if (cmd == "visoffset") {
            if (!need(1))
                return fail("visoffset needs a value");
            map->visOffset = float(n[0]);
            map->visData = true;
        } else if (cmd == "visblock") {
            if (!numeric || n.size() < 5 || !InRange(n[0], 0, 127) || !InRange(n[1], 0, 127) || n.size() > 4 + 256)
                return fail("visblock needs CX CY BASE SCALE and 1 to 256 codes");
            ContentMapVisBlock block;
            block.chunkX = uint32_t(n[0]);
            block.chunkY = uint32_t(n[1]);
            block.base = float(n[2]);
            block.scale = float(n[3]);
            for (size_t i = 4; i < n.size(); ++i) {
                if (!InRange(n[i], 0, 255))
                    return fail("visibility codes are bytes");
                block.codes.push_back(uint8_t(n[i]));
            }
            block.codes.resize(256, block.codes.back());
            map->visBlocks.push_back(block);
            map->visData = true;
        } else if (cmd == "polygon") {
            if (!numeric || n.empty() || n.size() % 3 || n.size() / 3 > 255)
                return fail("polygon needs 1 to 255 points of X Y FLAGS");
            std::vector<ContentMapPoint> polygon;
            for (size_t i = 0; i < n.size(); i += 3) {
                if (!i32(n[i]) || !i32(n[i + 1]) || !InRange(n[i + 2], 0, 255))
                    return fail("a polygon point is X Y FLAGS");
                polygon.push_back({int32_t(n[i]), int32_t(n[i + 1]), uint8_t(n[i + 2])});
            }
            map->polygons.push_back(polygon);
        } else if (cmd == "location") {
            if (!need(5) || !InRange(n[0], 0, 1) || !InRange(n[3], 0, 255) || !InRange(n[4], 0, 65535))
                return fail("location needs LIST X Y ANGLE VALUE");
            map->locations[unsigned(n[0])].push_back({float(n[1]), float(n[2]), uint8_t(n[3]), uint16_t(n[4])});
        } else if (cmd == "sounds") {
            for (size_t i = 1; i < w.size(); ++i) {
                if (w[i].size() > 259)
                    return fail("a sound name is at most 259 characters");
                map->sounds.push_back(Name(w[i]));
            }
            map->sound = true;
        } else if (cmd == "ambient") {
            if (!need(2) || !InRange(n[0], -1, 65534) || !InRange(n[1], -1, 65534))
                return fail("ambient needs two sound indices (-1: none)");
            for (int i = 0; i < 2; ++i)
                map->ambient[i] = n[i] < 0 ? 0xFFFF : uint16_t(n[i]);
            map->sound = true;
        } else if (cmd == "emitter") {
            if (!need(7) || !InRange(n[0], -1, 65534) || !InRange(n[1], -1, 65534) || !i32(n[2]) || !i32(n[3]) ||
                !u32(n[4]) || !u32(n[5]) || !u32(n[6]))
                return fail("emitter needs I1 I2 X Y R1 R2 R3");
            ContentMapEmitter e;
            e.sound1 = n[0] < 0 ? 0xFFFF : uint16_t(n[0]);
            e.sound2 = n[1] < 0 ? 0xFFFF : uint16_t(n[1]);
            e.x = int32_t(n[2]);
            e.y = int32_t(n[3]);
            e.r1 = uint32_t(n[4]);
            e.r2 = uint32_t(n[5]);
            e.r3 = uint32_t(n[6]);
            map->emitters.push_back(e);
            map->sound = true;
        } else if (cmd == "cube") {
            const auto side = [](double v) { return v == 4 || v == 8 || v == 16 || v == 32 || v == 64; };
            if (!numeric || (n.size() != 5 && n.size() != 6) || !u32(n[3]) || !u32(n[4]) ||
                (n.size() == 6 && !side(n[5])))
                return fail("cube needs X Y Z FLAGS ARGB [SIZE 4, 8, 16, 32 or 64]");
            ContentMapCube c;
            c.x = float(n[0]);
            c.y = float(n[1]);
            c.z = float(n[2]);
            c.flags = uint32_t(n[3]);
            c.argb = uint32_t(n[4]);
            if (n.size() == 6)
                c.size = uint32_t(n[5]);
            map->cubes.push_back(c);
        } else if (cmd == "prop") {
            // prop MODEL X Y Z AX AY AZ SCALE FLAGS [key=K] [texture=NAME] [outline=DX:DY,...]
            ContentMapProp prop;
            double v[8];
            bool ok = w.size() >= 10 && w[1].size() <= 259;
            for (int i = 0; ok && i < 8; ++i)
                ok = Number(w[size_t(i) + 2], &v[i]) && (i < 3 || InRange(v[i], 0, 255));
            if (!ok)
                return fail("prop needs MODEL X Y Z AX AY AZ SCALE FLAGS (angles, scale and flags codes of 0 to 255)");
            prop.model = Name(w[1]);
            prop.position[0] = float(v[0]);
            prop.position[1] = float(v[1]);
            prop.position[2] = float(v[2]);
            for (int i = 0; i < 3; ++i)
                prop.angles[i] = uint8_t(v[i + 3]);
            prop.scaleCode = uint8_t(v[6]);
            prop.flags = uint8_t(v[7]);
            for (size_t i = 10; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                const std::string key = eq == std::string::npos ? w[i] : w[i].substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
                double k;
                if (key == "key" && Number(value, &k) && InRange(k, 0, 65535)) {
                    prop.keyed = true;
                    prop.key = uint16_t(k);
                } else if (key == "texture" && !value.empty() && value.size() <= 259) {
                    prop.texture = Name(value);
                } else if (key == "outline" && !value.empty()) {
                    std::istringstream list(value);
                    std::string pair;
                    while (std::getline(list, pair, ',')) {
                        const size_t colon = pair.find(':');
                        double dx, dy;
                        if (colon == std::string::npos || !Number(pair.substr(0, colon), &dx) ||
                            !Number(pair.substr(colon + 1), &dy) || !InRange(dx, -32768, 32767) ||
                            !InRange(dy, -32768, 32767) || prop.outline.size() == 255)
                            return fail("a prop's outline is up to 255 DX:DY offsets of whole units");
                        prop.outline.push_back({int16_t(dx), int16_t(dy)});
                    }
                } else {
                    return fail("prop takes key=, texture= and outline= after its flags");
                }
            }
            map->props.push_back(prop);
        } else if (cmd == "envnames") {
            for (size_t i = 1; i < w.size(); ++i) {
                if (w[i].size() > 259)
                    return fail("an environment name is at most 259 characters");
                map->env.names.push_back(Name(w[i]));
            }
            map->environment = true;
        } else if (cmd == "envzone") {
            if (!need(4) || !i32(n[0]) || !i32(n[1]) || !u32(n[2]) || !u32(n[3]) || n[2] > n[3] ||
                map->env.zones.size() >= 65535)
                return fail("envzone needs X Y INNER OUTER with INNER no more than OUTER");
            ContentMapEnvZone zone;
            zone.x = int32_t(n[0]);
            zone.y = int32_t(n[1]);
            zone.inner = uint32_t(n[2]);
            zone.outer = uint32_t(n[3]);
            map->env.zones.push_back(zone);
            map->environment = true;
        } else if (cmd == "envtag") {
            if (!need(3) || !InRange(n[0], 0, 65535) || !InRange(n[1], -1, double(map->env.zones.size()) - 1) ||
                !InRange(n[2], 0, 1))
                return fail("envtag needs TAG, a zone given before it (-1: the global zone) and DISABLED 0 or 1");
            map->env.tags.push_back({uint16_t(n[0]), n[1] < 0 ? uint16_t(0xFFFF) : uint16_t(n[1]), n[2] != 0});
            map->environment = true;
        } else if (cmd == "envfog") {
            if (!need(7) || !InRange(n[0], 0, 255) || !InRange(n[1], 0, 255) || !InRange(n[2], 0, 255) ||
                !u32(n[3]) || !u32(n[4]) || !i32(n[5]) || !i32(n[6]))
                return fail("envfog needs B G R START END HAZESTART HAZEEND");
            ContentMapEnvRecord& e = EnvTarget(map);
            for (int i = 0; i < 3; ++i)
                e.fogColour[i] = uint8_t(n[i]);
            e.fogStart = uint32_t(n[3]);
            e.fogEnd = uint32_t(n[4]);
            e.hazeStart = int32_t(n[5]);
            e.hazeEnd = int32_t(n[6]);
            e.fog = map->environment = true;
        } else if (cmd == "envlight") {
            if (!need(9) || !std::all_of(n.begin(), n.end(), [](double v) { return InRange(v, 0, 255); }))
                return fail("envlight needs B G R CODE B G R CODE SUN, each 0 to 255");
            ContentMapEnvRecord& e = EnvTarget(map);
            for (int i = 0; i < 3; ++i) {
                e.light1[i] = uint8_t(n[i]);
                e.light2[i] = uint8_t(n[4 + i]);
            }
            e.intensity1 = uint8_t(n[3]);
            e.intensity2 = uint8_t(n[7]);
            if (map->env.zones.empty())
                map->env.sunAngle = uint8_t(n[8]);
            e.light = map->environment = true;
        } else if (cmd == "envsky") {
            const auto index = [](double v) { return InRange(v, -1, 65534); };
            if (!need(7) || !index(n[0]) || !index(n[1]) || !index(n[2]) || !InRange(n[3], 0, 255) ||
                !InRange(n[4], 0, 65535) || !InRange(n[5], 0, 65535) || !InRange(n[6], 0, 255))
                return fail("envsky needs RAMP CLOUDS SUN (name positions, -1 none) SIZE ROT1 ROT2 HAZE");
            ContentMapEnvRecord& e = EnvTarget(map);
            const auto name = [](double v) { return v < 0 ? uint16_t(0xFFFF) : uint16_t(v); };
            e.ramp = name(n[0]);
            e.clouds = name(n[1]);
            e.sun = name(n[2]);
            e.sunSize = uint8_t(n[3]);
            e.rotation[0] = uint16_t(n[4]);
            e.rotation[1] = uint16_t(n[5]);
            e.hazeHeight = uint8_t(n[6]);
            e.sky = map->environment = true;
        } else if (cmd == "envcloud") {
            const auto code = [](double v) { return InRange(v, 0, 255); };
            if (!need(6) || !code(n[0]) || !code(n[1]) || !u32(n[2]) || !code(n[3]) || !code(n[4]) ||
                !InRange(n[5], -1, 65534))
                return fail("envcloud needs OPACITY FADE (codes) ALTITUDE TILING DRIFT (codes) and TEXTURE (a name "
                            "position, -1 none)");
            ContentMapEnvRecord& e = EnvTarget(map);
            e.cloudOpacity = uint8_t(n[0]);
            e.cloudFade = uint8_t(n[1]);
            e.cloudAltitude = uint32_t(n[2]);
            e.cloudTiling = uint8_t(n[3]);
            e.cloudDrift = uint8_t(n[4]);
            e.cloudTexture = n[5] < 0 ? uint16_t(0xFFFF) : uint16_t(n[5]);
            e.cloud = map->environment = true;
        } else if (cmd == "envwind") {
            if (!need(4) || !std::all_of(n.begin(), n.end(), [](double v) { return InRange(v, 0, 255); }))
                return fail("envwind needs AZIMUTH ELEVATION GUST SPEED, each 0 to 255");
            ContentMapEnvRecord& e = EnvTarget(map);
            for (int i = 0; i < 4; ++i)
                e.windValues[i] = uint8_t(n[i]);
            e.wind = map->environment = true;
        } else if (cmd == "envwater") {
            const auto index = [](double v) { return InRange(v, -1, 65534); };
            if (!need(16) || !InRange(n[0], 0, 3) || !InRange(n[1], 0, 7) || !u32(n[12]) || !u32(n[13]) ||
                !index(n[14]) || !index(n[15]))
                return fail("envwater needs KIND (0 to 3) FLAGS (0 to 7), ten values, ABSORB PATTERN (ARGB) and "
                            "PATTEX PERTTEX (name positions, -1 none)");
            ContentMapEnvRecord& e = EnvTarget(map);
            e.waterKind = uint8_t(n[0]);
            e.waterFlags = uint8_t(n[1]);
            for (int i = 0; i < 10; ++i)
                e.waterValues[i] = float(n[2 + i]);
            e.waterColour[0] = uint32_t(n[12]);
            e.waterColour[1] = uint32_t(n[13]);
            for (int i = 0; i < 2; ++i)
                e.waterTexture[i] = n[14 + i] < 0 ? uint16_t(0xFFFF) : uint16_t(n[14 + i]);
            e.water = map->environment = true;
        } else if (cmd == "water") {
            if (!need(1) || !InRange(n[0], 0, 1))
                return fail("water needs QUALITY 0 or 1");
            map->water = true;
            map->waterQuality = uint8_t(n[0]);
        } else if (cmd == "shore") {
            // Every word but the texture's name a number.
            bool ok = w.size() >= 10 && w.size() % 2 == 0 && w[5].size() <= 259;
            for (size_t i = 1; ok && i < w.size(); ++i)
                ok = i == 5 || (Number(w[i], &n[i - 1]) && std::fabs(n[i - 1]) < 1e9);
            if (!ok || (n[0] != 0 && n[0] != 1) || !(n[2] >= 0 && n[2] <= 1))
                return fail("shore needs LOOP (0 or 1) Z ALPHA (0 to 1) FREQUENCY TEXTURE and two or more X Y points");
            ContentMapShore chain;
            chain.loop = n[0] == 1;
            chain.z = float(n[1]);
            chain.alpha = float(n[2]);
            chain.frequency = float(n[3]);
            chain.texture = Name(w[5]);
            for (size_t i = 5; i < n.size(); ++i)
                chain.xy.push_back(float(n[i]));
            map->shores.push_back(chain);
        } else if (cmd == "terrain") {
            if (w.size() != 2 || w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
                return fail("terrain needs the name of a terrain section beside the map");
            map->terrain = w[1];
        } else if (cmd == "path") {
            if (w.size() > 2 || (w.size() == 2 && w[1] != "wrong"))
                return fail("path takes nothing or \"wrong\"");
            map->path = true;
            map->pathWrong = w.size() == 2;
        } else if (cmd == "zonedef") {
            double id;
            if (w.size() != 3 || !Number(w[1], &id) || !InRange(id, 1, 4294967295.0) || w[2].size() > 64)
                return fail("zonedef needs an ID above 0 and a NAME");
            ZnStripDef def;
            def.id = uint32_t(id);
            def.name = std::u16string(w[2].begin(), w[2].end());
            map->zones.defs.push_back(def);
        } else if (cmd == "zoneentry") {
            double v[6];
            bool ok = !map->zones.defs.empty() && w.size() >= 8 && w.size() - 7 <= 256;
            for (int i = 0; ok && i < 6; ++i)
                ok = Number(w[size_t(i) + 1], &v[i]);
            if (!ok || !u32(v[0]) || !(v[1] > 0) || v[2] < 0 || v[3] < 0 || v[3] > 1 || v[4] < 0 || v[4] > 0.5 ||
                !InRange(v[5], 0, 4))
                return fail("zoneentry needs a zonedef before it and FADECLASS SIZE EXCLUSION DENSITY (0 to 1) "
                            "SCALEVAR (0 to 0.5) PATTERN (0 to 4) and up to 256 MODEL[:THRESHOLD[:FLAGS]]");
            ZnStripEntry entry;
            entry.fadeClass = uint32_t(v[0]);
            entry.size = float(v[1]);
            entry.exclusionRadius = float(v[2]);
            entry.density = float(v[3]);
            entry.scaleVariation = float(v[4]);
            entry.pattern = uint8_t(v[5]);
            const size_t count = w.size() - 7;
            for (size_t i = 7; i < w.size(); ++i) {
                std::istringstream parts(w[i]);
                std::string model, threshold, flags;
                std::getline(parts, model, ':');
                std::getline(parts, threshold, ':');
                std::getline(parts, flags, ':');
                ZnStripVariant variant;
                double t = double(i - 6) / double(count), f = 0;
                if (model.empty() || model.size() > 259 || (!threshold.empty() && !Number(threshold, &t)) ||
                    !(t >= 0 && t <= 1) || (!flags.empty() && (!Number(flags, &f) || !u32(f))))
                    return fail("a zone variant is MODEL[:THRESHOLD[:FLAGS]] with THRESHOLD 0 to 1");
                variant.model = Name(model);
                variant.threshold = float(t);
                variant.flags = uint32_t(f);
                entry.variants.push_back(variant);
            }
            map->zones.defs.back().entries.push_back(entry);
        } else if (cmd == "zonetexture") {
            double code;
            if (w.size() != 3 || w[1].size() > 259 || !Number(w[2], &code) || !InRange(code, 0, 15))
                return fail("zonetexture needs a MODEL and a SIZECODE of 0 to 15");
            map->zones.textures.push_back({Name(w[1]), uint8_t(code)});
        } else if (cmd == "zone") {
            if (!numeric || n.size() < 9 || (n.size() - 3) % 2 || (n.size() - 3) / 2 > 100 || !u32(n[0]) ||
                !InRange(n[1], 0, 255) || !InRange(n[2], 0, 65535))
                return fail("zone needs DEF SEED (0 to 255) HEIGHTCODE (0 to 65535) and 3 to 100 points X Y");
            ZnStripZone zone;
            zone.defId = uint32_t(n[0]);
            zone.seed = uint8_t(n[1]);
            zone.heightCode = uint16_t(n[2]);
            for (size_t i = 3; i < n.size(); i += 2)
                zone.vertices.push_back({float(n[i]), float(n[i + 1])});
            map->zones.zones.push_back(zone);
        } else if (cmd == "groundmesh") {
            double altitude;
            if (w.size() != 2 || !Number(w[1], &altitude) || !InRange(altitude, -PE_MESH_MAX_HEIGHT, PE_MESH_MAX_HEIGHT))
                return fail("groundmesh takes a whole altitude");
            map->groundMesh = true;
            map->groundMeshAltitude = int32_t(altitude);
        } else {
            return fail("unknown statement " + cmd);
        }
    }
    if (!map->fileId) {
        *error = "no map statement";
        return false;
    }
    return true;
}

bool ContentMapLoadTerrain(const std::string& folder, ContentMap* map, std::string* error) {
    if (map->terrain.empty())
        return true;
    ContentTerrain terrain;
    std::string why;
    if (!ContentTerrainLoad(folder + "/" + map->terrain + ".terrain", &terrain, &why)) {
        *error = "terrain " + map->terrain + ": " + why;
        return false;
    }
    map->terrainStripped = std::move(terrain.stripped);
    map->terrainRect[0] = terrain.rect.x0;
    map->terrainRect[1] = terrain.rect.y0;
    map->terrainRect[2] = terrain.rect.x1;
    map->terrainRect[3] = terrain.rect.y1;
    map->terrainTiles = std::move(terrain.tileNames);
    // Tiles the kit draws are named by their file id in the map (the
    // Terrain chunk's dependencies); other names stay as they are.
    const std::string list = folder + "/../Terrain/tiles.txt";
    std::vector<ContentTerrainTileArt> art;
    if (access(list.c_str(), F_OK) == 0 && !ContentTerrainTilesLoad(list, &art, &why)) {
        *error = "terrain " + map->terrain + ": " + why;
        return false;
    }
    for (std::string& tile : map->terrainTiles)
        for (const ContentTerrainTileArt& a : art)
            if (a.name == tile) {
                char id[16];
                snprintf(id, sizeof id, "0x%06X", a.fileId);
                tile = id;
            }
    return true;
}

bool ContentMapCollect(const std::string& folder, std::vector<ContentMap>* maps, std::string* error) {
    return ContentFolderParse(
        folder, ".map",
        [&](const std::string& text, std::string* why) {
            ContentMap map;
            if (!ContentMapParse(text, &map, why) || !ContentMapLoadTerrain(folder, &map, why))
                return false;
            maps->push_back(std::move(map));
            return true;
        },
        error);
}
