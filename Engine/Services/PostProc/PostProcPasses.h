// The pass materials of the post-processing chain: stored material data
// ("OMAT" version 4) whose shader techniques carry GLSL ES 3.00 programs, one
// per pass, each drawing a full-screen quad (positions 0..1) through its
// source textures. The programs read the chain's named constants.
#pragma once

#include <cstdint>
#include <vector>

enum PostProcPass : uint32_t {
    POST_PASS_COPY,
    POST_PASS_TRANSFER,
    POST_PASS_DOWNSAMPLE,
    POST_PASS_BLUR_FIRST,
    POST_PASS_BLUR_SECOND,
    POST_PASS_MOTION_BLUR,
    POST_PASS_PYRAMID_DOWN_FIRST,
    POST_PASS_PYRAMID_DOWN,
    POST_PASS_PYRAMID_UP,
    POST_PASS_BLOOM,
    POST_PASS_BLOOM_ADD_SMOOTH,
    POST_PASS_BLOOM_SATURATION,
    POST_PASS_BLOOM_TINT,
    POST_PASS_DISTORTION,
    POST_PASS_FXAA,
    POST_PASS_AMBIENT_OCCLUSION,
    // The combines above with FXAA in the same pass.
    POST_PASS_FXAA_BLOOM,
    POST_PASS_FXAA_BLOOM_ADD_SMOOTH,
    POST_PASS_FXAA_BLOOM_SATURATION,
    POST_PASS_FXAA_BLOOM_TINT,
    // The pyramid's first step and the next one (or two) in one pass: a
    // quarter (an eighth) of the frame's size, each pixel the mean of 2 x 2
    // (4 x 4) first-step values worked out from the frame.
    POST_PASS_PYRAMID_DOWN_FIRST_2,
    POST_PASS_PYRAMID_DOWN_FIRST_3,
    // Motion blur with a factor of 1, which leaves the previous frame as it
    // is: the frame read and laid over the target, no sums.
    POST_PASS_MOTION_BLUR_PLAIN,
    POST_PASSES,
};

// The material data of a pass, built once.
const std::vector<uint8_t>& PostProcPassData(PostProcPass pass);
// How many source textures the pass reads (1 or 2).
uint32_t PostProcPassTextureCount(PostProcPass pass);
// The GLSL ES text of the pass's fragment program and of the vertex program
// every pass shares (for checks against a reference compiler).
const char* PostProcPassFragmentText(PostProcPass pass);
const char* PostProcPassVertexText();
