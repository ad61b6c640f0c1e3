// The compass's moving content in one model: the agents' dots, the map
// markers' icons (one part per page of sixteen icon cells) and the strokes'
// ribbon. Each part is one array of coloured, textured vertices (position,
// ARGB, texture coordinates: 24 bytes) with 16-bit indices, built afresh
// every step from what the compass gathered, so that a step costs a few
// array copies into the model's dynamic geometry instead of a model for
// every dot, marker and stroke (CompassBatchModel.h).
//
// The dots come from the agents around, which the server decides: a part
// takes at most COMPASS_BATCH_QUADS_MAX quads, so its indices stay within
// 16 bits. Pure functions, any thread.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassMarkers.h"
#include "Game/Ui/Game/Compass/CompassStrokes.h"

#include <cstdint>
#include <vector>

using CompassVertex = CompassRibbonVertex;

constexpr uint32_t COMPASS_BATCH_QUADS_MAX = 16384;  // four vertices each: 65,536 in all
// The dot art is one round dot: other characters' dots are drawn smaller.
constexpr float COMPASS_DOT_SECOND_SHAPE = 0.8f;

struct CompassBatchPart {
    std::vector<CompassVertex> vertices;
    std::vector<uint16_t> indices;
    bool Empty() const { return indices.empty(); }
};

struct CompassBatch {
    CompassBatchPart dots;
    CompassBatchPart ribbon;
    std::vector<CompassBatchPart> pages;  // one per marker icon page
    uint32_t droppedDots = 0;             // dots past the part's bound this step
};

// The dots on a disc: a quad of half size disc size x 6 / 256 around each
// (0.8 of it for the second shape), in its colour, over the whole dot art.
void CompassBatchDots(const std::vector<CompassDot>& dots, const MathRect& disc, CompassBatchPart* out,
                      uint32_t* dropped);
// The markers drawn (CompassMarkers::Update) on pages parts: a quad of
// half size disc size x 16 / 256 around each, white with its alpha, its
// cell of its page. Markers without alpha add nothing.
void CompassBatchMarkers(const std::vector<CompassMarkerShown>& markers, const MathRect& disc, uint32_t pages,
                         std::vector<CompassBatchPart>* out);
// All three for one step; the ribbon through the gathered strokes, moved up
// to the disc (its points leave out the disc's y0).
void CompassBatchBuild(const std::vector<CompassDot>& dots, const std::vector<CompassMarkerShown>& markers,
                       uint32_t pages, const CompassStrokeDraw& strokes, const MathRect& disc, CompassBatch* out);
