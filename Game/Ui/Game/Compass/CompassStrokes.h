// The strokes party members draw on the compass: the player's own (sampled
// every 25 ms while the button is held, sent as knots in batches about
// every 250 ms; a press without a sample is a click, which becomes a ping),
// the party members' (replayed one knot per 25 ms as they arrive), and the
// route. Every point fades and goes 5 s after it was drawn. The strokes are
// drawn as one glowing ribbon through their points (Catmull-Rom segments
// with three samples between knots).
//
// Received strokes come from the server: a sender's strokes, the strokes
// alive at once and a stroke's points are bounded, and the ribbon stops
// taking strokes before its 16-bit indices would run out. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

constexpr uint32_t COMPASS_STROKE_SAMPLE_MS = 25;   // an own point at most this often; a knot replayed per
constexpr uint32_t COMPASS_STROKE_SEND_MS = 250;
constexpr uint32_t COMPASS_STROKE_BATCH = 16;       // knots a request carries at most
constexpr float COMPASS_STROKE_SECONDS = 5.0f;      // a point's life
constexpr float COMPASS_STROKE_RIM = 0.375f;        // points beyond the range are drawn on this circle
constexpr float COMPASS_RIBBON_HALF_WIDTH = 1.92f;
constexpr uint32_t COMPASS_STROKE_ROUTE = 0xFFFFFFFFu;  // the route stroke's owner and id
constexpr uint32_t COMPASS_STROKE_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t COMPASS_ROUTE_COLOUR = 0xFFFFFF20u;
// Bounds on what the server's strokes may hold.
constexpr uint32_t COMPASS_STROKES_PER_SENDER = 8;
constexpr uint32_t COMPASS_RECEIVED_STROKES_MAX = 64;
constexpr uint32_t COMPASS_STROKE_POINTS_MAX = 512;
constexpr uint32_t COMPASS_RIBBON_VERTICES_MAX = 65536;

// A world point in map units (96 world units), rounded half away from zero
// and held to the 16 bits a knot has on the wire.
struct CompassKnot {
    int32_t x, y;
};
CompassKnot CompassKnotOf(MathVec2 world);

// What a ribbon is made of: the strokes' points on the disc (y0 excluded),
// each point's intensity, and per drawn stroke its colour and point count.
struct CompassStrokeDraw {
    std::vector<MathVec2> points;
    std::vector<float> intensities;
    std::vector<uint32_t> colours;
    std::vector<uint32_t> counts;
};

struct CompassRibbonVertex {
    float x, y, z;
    uint32_t argb;
    float u, v;
};
static_assert(sizeof(CompassRibbonVertex) == 24);

// The ribbon through the gathered strokes, on a disc of the rectangle's
// size: a pair of vertices per knot and per sample, two triangles between
// pairs.
void CompassRibbonBuild(const CompassStrokeDraw& draw, const MathRect& disc, std::vector<CompassRibbonVertex>* vertices,
                        std::vector<uint16_t>* indices);
// The vertices a stroke of n points takes in the ribbon.
uint32_t CompassRibbonVertices(uint32_t n);

class CompassStrokes {
public:
    using SendKnots = std::function<void(uint32_t strokeId, const CompassKnot* knots, uint32_t count)>;

    CompassStrokes();

    // The player's own stroke at world points; times in milliseconds. A
    // press while knots still wait to be sent starts nothing.
    bool Press(MathVec2 world, uint32_t now);
    void Drag(MathVec2 world, uint32_t now);
    // True when the press was a click: *ping is where to show it.
    bool Release(MathVec2 world, uint32_t now, MathVec2* ping);
    bool Drawing() const { return m_drawing; }

    // A party member's knots. True when they are a lone knot of a stroke
    // not known, which is a ping at *ping.
    bool AddRemote(uint32_t owner, uint32_t id, const CompassKnot* knots, uint32_t count, uint32_t now,
                   MathVec2* ping);
    // The route: world points, in place of the last one.
    void SetRoute(const MathVec2* points, uint32_t count, uint32_t now);

    // A step of elapsed milliseconds: the queued knots go once the send
    // countdown has run out, in batches of at most 16; then every point
    // ages and the expired go.
    void Update(uint32_t elapsedMs, const SendKnots& send);
    uint32_t SendCountdown() const { return m_sendCountdown; }
    size_t QueuedKnots() const { return m_outKnots.size(); }

    // The strokes' points on the disc around centre turned by rot, at now.
    void Gather(const MathRect& disc, MathVec2 centre, MathVec2 rot, uint32_t now, CompassStrokeDraw* out) const;
    size_t StrokeCount() const { return m_strokes.size(); }
    bool Empty() const { return m_strokes.empty(); }

private:
    struct Point {
        uint32_t tick;  // when a received knot shows (ms), 0 for own points
        float age;      // seconds
        MathVec2 at;
    };
    struct Stroke {
        uint32_t owner, id, colour;
        std::vector<Point> points;
    };

    Stroke* Find(uint32_t owner, uint32_t id);
    void Delete(size_t index);
    void Queue(MathVec2 world);

    std::vector<Stroke> m_strokes;  // in the order they began
    std::vector<uint32_t> m_freeIds;  // oldest first
    uint32_t m_nextId = 8;
    uint32_t m_ownId = 0;
    bool m_drawing = false;
    uint32_t m_lastSample = 0;
    std::vector<CompassKnot> m_outKnots;
    uint32_t m_sendCountdown = COMPASS_STROKE_SEND_MS;
};
