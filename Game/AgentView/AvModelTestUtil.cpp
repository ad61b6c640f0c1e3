// Generated test models (see AvModelTestUtil.h).
#include "Game/AgentView/AvModelTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>

// Builds the model as text and parses it. The point lines go before the bone that counts them, and
// extra is appended last, so it must be whole lines of the same format.
ContentModel AvTestBoxModel(uint32_t fileId, float size, const std::string& extra,
                            const std::vector<AvTestPoint>& points) {
    std::string pointLines;
    for (const AvTestPoint& p : points) {
        char line[96];
        snprintf(line, sizeof line, "point 0x%x %g %g %g 0 0\n", p.key, double(p.x), double(p.y), double(p.z));
        pointLines += line;
    }
    char head[512];
    // A size of 10 gives a box of 10 by 10 by 10 and a cylinder line with 5 and 10.
    snprintf(head, sizeof head,
             "model m 0x%x\ntextures 0x100100\ngeometry sig=0x10 vis=0x20 class=0\n"
             "layered blend=0 shading=0 value=0 ps=0\nshader flags=0x1 set=0 op=0 tex=0\n"
             "geoset material=0 sets=1\nbox %g %g %g\nskeleton sig=0x10 vis=0x20 flags=0x2\n"
             "cylinder 1 %g %g 0\n",
             fileId, double(size), double(size), double(size), double(size * 0.5f), double(size));
    // The bone's flags carry how many action points hang on it.
    char bone[64];
    // The count sits from bit 8 up: two points give 0x200.
    snprintf(bone, sizeof bone, "bone 0 0 0 0x%x\n", unsigned(points.size()) << 8);
    ContentModel model;
    std::string error;
    // A parse failure fails the running test but does not stop it; the model is returned
    // regardless.
    EXPECT_TRUE(ContentModelParse(head + pointLines + bone + extra, &model, &error)) << error;
    return model;
}
