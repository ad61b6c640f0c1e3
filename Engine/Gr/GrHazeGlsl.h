// The vertex shaders' haze amount for materials written in GLSL beside the
// generated ones: distance haze from grHazeParams, capped by height haze from
// grHazeHeight, as the generated materials fog. Expects `depth` (the vertex's
// view-space depth) and `world` (its world position) and writes the varying
// v_fogAmount (1 clear, 0 all haze). Pasted into a shader's source text.
#pragma once

#define GR_HAZE_GLSL_FOG_AMOUNT                                                  \
    "    vec4 hz = grHazeHeight, hp = grHazeParams;\n"                          \
    "    float f = 1.0;\n"                                                      \
    "    if (hp != vec4(0.0)) {\n"                                              \
    "        f = hp.w - depth * hp.z;\n"                                        \
    "        if (hz != vec4(0.0))\n"                                            \
    "            f = max(min(f, hz.w - world.z * hz.z), 1.0 - depth * hz.y);\n" \
    "    }\n"                                                                   \
    "    v_fogAmount = clamp(f, 0.0, 1.0);\n"
