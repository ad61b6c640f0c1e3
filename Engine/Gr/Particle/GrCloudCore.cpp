// Particle cloud simulation core (see GrCloudCore.h).
#include "Engine/Gr/Particle/GrCloudCore.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <utility>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrEffectLog.h"
#include "Engine/Gr/Effect/GrEffectRamp.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Values from model data beyond this are clamped: they only make
// infinities, and the bound gives up at 1000000 anyway.
constexpr float kMaxMagnitude = 1e6f;

// NaN fails its own equality test. It becomes 0 when the range has 0 inside it, otherwise the
// lower limit: a NaN drag turns into 0, a NaN period into the shortest period.
float Clamped(float v, float lo, float hi) {
    if (!(v == v))
        return lo < 0.0f && hi > 0.0f ? 0.0f : lo;
    return std::min(std::max(v, lo), hi);
}

// A null source gives a zero vector.
void CopyClamped(float dst[3], const float* src) {
    for (int i = 0; i < 3; ++i) {
        float v = src ? src[i] : 0.0f;
        dst[i] = Clamped(v, -kMaxMagnitude, kMaxMagnitude);
    }
}

float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The object transform applied to a particle position, inline: it runs for
// every particle of every draw.
inline void TransformPoint(const GrMatrix& m, float out[3], const float p[3]) {
    for (int r = 0; r < 3; ++r)
        out[r] = m.m[r][0] * p[0] + m.m[r][1] * p[1] + m.m[r][2] * p[2] + m.m[r][3];
}

float Rand01() {
    return float(GrRand()) / float(GR_RAND_MAX);
}

// No particle is given more than this. Ramps, reserve and the emission backlog are all sized by
// it.
float LargestLifetime(const GrCloudCore& cloud) {
    return cloud.lifetime.min + cloud.lifetime.span;
}


// A range from model data with its minimum raised to a floor.
GrStoredRange StoreWithFloor(const GrRange& range, float floor, float ceiling, const char* what) {
    // Stored ranges are a minimum and a span, so the upper end has to be rebuilt before it can be
    // checked.
    GrStoredRange r = GrRangeStore(range);
    float lo = r.min, hi = r.min + r.span;
    // Written as negated comparisons so that NaN also lands in the clamping branch.
    if (!(lo >= floor) || !(hi <= ceiling)) {
        GR_EFFECT_LOG_ONCE("Cloud %s %g..%g is out of range; clamped to %g..%g.\n", what, double(lo), double(hi),
                 double(floor), double(ceiling));
        lo = Clamped(lo, floor, ceiling);
        // Clamped from the new minimum upwards, which keeps the span from going negative. With
        // limits of -1e6 and 1e6, a stored -2e6..5 becomes -1e6..5, a span of 1000005.
        hi = Clamped(hi, lo, ceiling);
    }
    return {lo, hi - lo};
}

// Carries out one update: AdvanceAll moves the particles that already exist, then Emit adds new
// ones and ages each through AdvanceOne. Surviving particles widen a box held in the caller's
// arrays, which must start at plus and minus infinity.
class Simulator {
public:
    Simulator(GrCloudCore* cloud, float* boxMin, float* boxMax) : m_cloud(cloud), m_min(boxMin), m_max(boxMax) {}

    void Extend(const float* p) {
        for (int i = 0; i < 3; ++i) {
            m_min[i] = std::min(m_min[i], p[i]);
            m_max[i] = std::max(m_max[i], p[i]);
        }
    }

    // Removes in constant time by moving the last particle into the hole, so order is not kept. A
    // loop that may kill has to run from the back: the particle moved in has then already been
    // handled.
    void Kill(size_t i) {
        auto& particles = m_cloud->particles;
        particles[i] = particles.back();
        particles.pop_back();
    }

    // Advances particle i by t seconds; false when it died.
    bool AdvanceOne(size_t i, float t) {
        CloudParticle& p = m_cloud->particles[i];
        p.age += t;
        if (p.age > p.lifetime) {
            Kill(i);
            return false;
        }
        // Position and velocity from before the step, which Collide needs to find where along the
        // step the plane was crossed.
        float xa[3] = {p.position[0], p.position[1], p.position[2]};
        float ua[3] = {p.velocity[0], p.velocity[1], p.velocity[2]};
        for (int a = 0; a < 3; ++a) {
            // Drag uses the velocity at the start of the step, and the position moves with the
            // average of old and new velocity. With t 0.5, velocity 2, acceleration 4 and no drag,
            // dv is 2, the move is 1.5 and the velocity ends at 4.
            float dv = t * (p.acceleration[a] - m_cloud->drag * p.velocity[a]);
            p.position[a] += t * (p.velocity[a] + dv / 2.0f);
            p.velocity[a] += dv;
        }
        // Obstacles apply in list order, each seeing the position and velocity the previous one
        // left.
        for (const CloudObstacle& o : m_cloud->obstacles) {
            if (!Collide(&p, o, xa, ua, t)) {
                Kill(i);
                return false;
            }
        }
        Extend(p.position);
        return true;
    }

    void AdvanceAll(float t) {
        if (!m_cloud->obstacles.empty()) {
            for (size_t i = m_cloud->particles.size(); i-- > 0;)
                AdvanceOne(i, t);
            return;
        }
        // Without obstacles the same steps in one tight loop: the drag and
        // the box in locals, deaths swapped in from the back as AdvanceOne
        // does.
        auto& particles = m_cloud->particles;
        const float drag = m_cloud->drag;
        // Starts from the box so far, not from infinity, since the caller has already put a point
        // in it.
        float lo[3] = {m_min[0], m_min[1], m_min[2]}, hi[3] = {m_max[0], m_max[1], m_max[2]};
        for (size_t i = particles.size(); i-- > 0;) {
            CloudParticle& p = particles[i];
            p.age += t;
            if (p.age > p.lifetime) {
                Kill(i);
                continue;
            }
            for (int a = 0; a < 3; ++a) {
                const float dv = t * (p.acceleration[a] - drag * p.velocity[a]);
                p.position[a] += t * (p.velocity[a] + dv / 2.0f);
                p.velocity[a] += dv;
                lo[a] = std::min(lo[a], p.position[a]);
                hi[a] = std::max(hi[a], p.position[a]);
            }
        }
        for (int a = 0; a < 3; ++a) {
            m_min[a] = lo[a];
            m_max[a] = hi[a];
        }
    }

    void Emit(CloudEmitter* e, float dt);

private:
    // Returns false when the obstacle kills the particle.
    static bool Collide(CloudParticle* p, const CloudObstacle& o, const float* xa, float* ua, float t) {
        const float* n = o.normal;
        // Signed distance after the step; positive means in front of the plane, where nothing
        // needs doing.
        float db = Dot(n, p->position) + o.distance;
        if (db > 0.0f)
            return true;
        // A particle that began the step on the plane or behind it is left alone. Obstacles
        // therefore act from the front side, and a particle already stopped on the plane is not
        // hit again.
        float da = Dot(n, xa) + o.distance;
        if (da <= 0.0f)
            return true;
        if (o.type == GR_CLOUD_OBSTACLE_KILL)
            return false;
        // The fraction of the step spent before contact: 3 in front and then 1 behind gives 3 / (3
        // + 1) = 0.75. The divisor is above zero, because da is positive and db is not.
        float f = da / (da - db);
        float x[3], u[3];
        for (int a = 0; a < 3; ++a) {
            // Position and velocity at contact, blended between the start and end of the step.
            x[a] = f * p->position[a] + (1.0f - f) * xa[a];
            u[a] = f * p->velocity[a] + (1.0f - f) * ua[a];
        }
        float ahead[3] = {x[0] + u[0], x[1] + u[1], x[2] + u[2]};
        if (Dot(n, ahead) + o.distance > 0.0f) {
            for (float* q : {u, p->acceleration, ua}) {
                float k = Dot(n, q);
                for (int a = 0; a < 3; ++a)
                    q[a] -= n[a] * k;
            }
        }
        // A stuck particle loses its acceleration too, or it would start moving again on the next
        // step. It goes on ageing and dies at its normal time.
        if (o.type == GR_CLOUD_OBSTACLE_STICK) {
            for (int a = 0; a < 3; ++a)
                u[a] = p->acceleration[a] = ua[a] = 0.0f;
        } else {
            if (o.type == GR_CLOUD_OBSTACLE_BOUNCE) {
                // Mirrors the velocity in the plane: with normal (0, 0, 1), (1, 0, -2) becomes (1,
                // 0, 2). Speed is kept for a normal of unit length. The start velocity is mirrored
                // as well, since the next obstacle blends with it.
                for (float* q : {u, ua}) {
                    float k = Dot(n, q);
                    for (int a = 0; a < 3; ++a)
                        q[a] -= 2.0f * n[a] * k;
                }
            }
            for (int a = 0; a < 3; ++a) {
                u[a] *= 1.0f - o.damping;
                ua[a] *= 1.0f - o.damping;
                // Spends what is left of the step at the new velocity. With a contact fraction of
                // 0.75 and a step of 0.1, that is 0.025 seconds.
                x[a] += u[a] * t * (1.0f - f);
            }
        }
        for (int a = 0; a < 3; ++a) {
            p->position[a] = x[a];
            p->velocity[a] = u[a];
        }
        return true;
    }

    GrCloudCore* m_cloud;
    float* m_min;
    float* m_max;
};

// The emitter's route during one step as a cubic in s, from 0 at the start of the step to 1 at its
// end, so that births within a long step spread along a smooth curve.
struct Path {
    float p0[3], c1[3], c2[3], c3[3];
    void At(float s, float out[3]) const {
        for (int a = 0; a < 3; ++a)
            out[a] = p0[a] + s * (c1[a] + s * (c2[a] + s * c3[a]));
    }
    // The derivative by s, not by time; Birth divides it by the step length to get units per
    // second.
    void Tangent(float s, float out[3]) const {
        for (int a = 0; a < 3; ++a)
            out[a] = c1[a] + s * (2.0f * c2[a] + s * 3.0f * c3[a]);
    }
};

// Fills a new particle as it is at fraction s of the step. The shape gives an offset d from the
// start point, and d serves again below as the direction of the radial speed.
void Birth(GrCloudCore* cloud, const CloudEmitter& e, const Path& path, float s, float dt, CloudParticle* p) {
    float start[3];
    path.At(s, start);
    float d[3] = {0.0f, 0.0f, 0.0f};
    const float* r0 = e.transform.m[0];
    const float* r1 = e.transform.m[1];
    bool sized = !GrRangeIsZero(e.size);
    switch (e.shape) {
    case GR_CLOUD_SHAPE_DISC:
        if (sized) {
            float theta = 2.0f * kPi * Rand01();
            float r = GrRangeDraw(e.size);
            for (int a = 0; a < 3; ++a)
                d[a] = r * std::cos(theta) * r0[a] + r * std::sin(theta) * r1[a];
        }
        break;
    case GR_CLOUD_SHAPE_LINE:
        if (sized) {
            float l = GrRangeDraw(e.size);
            for (int a = 0; a < 3; ++a)
                d[a] = l * r0[a];
        }
        break;
    case GR_CLOUD_SHAPE_MODEL: {
        size_t count = e.modelVertices.size() / 6;
        if (count) {
            // The surface point replaces the point on the path. Without any vertices the particle
            // is born on the path with no offset.
            const float* v = &e.modelVertices[(GrRand() % count) * 6];
            for (int a = 0; a < 3; ++a)
                start[a] = v[a];
            if (sized) {
                GrRangeDrawVector(e.size, d);
                // Turns an offset that points into the surface around, so that particles start on
                // the side the normal faces.
                if (Dot(d, v + 3) < 0.0f)
                    for (float& c : d)
                        c = -c;
            }
        }
        break;
    }
    case GR_CLOUD_SHAPE_RECT:
        if (sized) {
            // Here the range holds two half-widths instead of limits for a draw. A minimum of 2
            // and a span of 3 give a rectangle reaching 5 either way along one axis and 2 along
            // the other.
            float u = 2.0f * (Rand01() - 0.5f);
            float v = 2.0f * (Rand01() - 0.5f);
            for (int a = 0; a < 3; ++a)
                d[a] = (e.size.min + e.size.span) * u * r0[a] + e.size.min * v * r1[a];
        }
        break;
    default:
        GrRangeDrawVector(e.size, d);
        break;
    }
    for (int a = 0; a < 3; ++a) {
        p->position[a] = start[a] + d[a];
        p->velocity[a] = e.velocity[a];
    }
    // Adds a share of the emitter's own motion: a draw of 1 gives the particle the emitter's
    // velocity at that point of the path, 0.5 half of it.
    if (!GrRangeIsZero(e.followSpeed)) {
        float f = GrRangeDraw(e.followSpeed);
        float tangent[3];
        path.Tangent(s, tangent);
        for (int a = 0; a < 3; ++a)
            p->velocity[a] += f * tangent[a] / dt;
    }
    if (!GrRangeIsZero(e.radialSpeed)) {
        float g = GrRangeDraw(e.radialSpeed);
        // The offset is not normalised, so particles born farther out leave faster, and one born
        // without an offset gets no radial speed.
        for (int a = 0; a < 3; ++a)
            p->velocity[a] += g * d[a];
    }
    if (!GrRangeIsZero(e.randomSpeed)) {
        float r[3];
        GrRangeDrawVector(e.randomSpeed, r);
        for (int a = 0; a < 3; ++a)
            p->velocity[a] += r[a];
    }
    float mass = GrRangeDraw(e.particleMass);
    p->inverseMass = 1.0f / mass;
    p->age = 0.0f;
    p->lifetime = GrRangeDraw(cloud->lifetime);
    // Worked out once, at birth. The particle keeps its own copy because obstacles may change or
    // clear it.
    for (int a = 0; a < 3; ++a)
        p->acceleration[a] = cloud->force[a] * p->inverseMass + cloud->acceleration[a];
    // One of 16 values, fixed for life; rotated quads take their turn from it.
    p->variant = GrRand() & 15;
}

void Simulator::Emit(CloudEmitter* e, float dt) {
    // Less than a period has gathered, so nothing is born and the time is carried over to the next
    // update.
    if (e->accumulator + dt < e->period) {
        e->accumulator += dt;
        return;
    }
    Path path;
    float p1[3], w1[3];
    for (int a = 0; a < 3; ++a) {
        p1[a] = e->transform.m[a][3];
        w1[a] = (p1[a] - e->prevPosition[a]) / dt;
        float delta = p1[a] - e->prevPosition[a];
        path.p0[a] = e->prevPosition[a];
        path.c1[a] = e->prevVelocity[a] * dt;
        // With these coefficients the curve ends at the new position and its end slope is the
        // average velocity of the step, stored below as the start slope of the next curve. From
        // rest with a move of 4, c1, c2 and c3 are 0, 8 and -4: the curve is at 1.5 halfway and at
        // 4 at the end.
        path.c2[a] = 2.0f * delta - 2.0f * path.c1[a];
        path.c3[a] = path.c1[a] - delta;
    }
    // A long step only keeps the periods whose particles can still be alive.
    // Whole periods are dropped rounding down: rounding to nearest could drop
    // the one period left, so an emitter whose period is longer than its
    // particles' lifetime never emitted at all.
    float largest = LargestLifetime(*m_cloud);
    e->accumulator += dt;
    // With a period of 0.5, a longest life of 2 and 10.2 seconds gathered, 16 periods are dropped.
    // 2.2 seconds remain, which makes four particles.
    if (e->accumulator > largest)
        e->accumulator -= std::floor((e->accumulator - largest) / e->period) * e->period;
    auto& particles = m_cloud->particles;
    uint32_t births = 0;
    while (e->accumulator >= e->period) {
        // However the numbers fall, one emission makes a bounded number of
        // particles, and a full cloud drops the rest of its backlog.
        if (births >= GR_CLOUD_MAX_PARTICLES || particles.size() >= GR_CLOUD_MAX_PARTICLES) {
            GR_EFFECT_LOG_ONCE("Cloud is full at %u particles; emission dropped.\n", unsigned(particles.size()));
            // Keeps the part below one period, so emission resumes in the same rhythm once there
            // is room.
            e->accumulator = std::fmod(e->accumulator, e->period);
            break;
        }
        e->accumulator -= e->period;
        ++births;
        // What remains in the accumulator is the time since this birth, so it places the birth
        // within the step. With a step of 0.1 and 0.025 left, s is 0.75.
        float s = (dt - e->accumulator) / dt;
        particles.emplace_back();
        Birth(m_cloud, *e, path, s, dt, &particles.back());
        // Brings the newborn up to the end of the step. It may die here, in which case it is
        // removed again, so no pointer to it may be kept past this call.
        AdvanceOne(particles.size() - 1, e->accumulator);
    }
    for (int a = 0; a < 3; ++a) {
        e->prevPosition[a] = p1[a];
        e->prevVelocity[a] = w1[a];
    }
}

// Picks 60 samples a second plus one, at most 256, with the last sample at the longest lifetime.
// Two seconds give 121 samples at a rate of 60; ten seconds give 256 at 25.5.
void RampSize(const GrCloudCore& cloud, uint32_t* n, float* rate) {
    float largest = LargestLifetime(cloud);
    *n = uint32_t(std::min(256.0f, std::floor(largest * 60.0f) + 1.0f));
    *rate = float(*n - 1) / largest;
}

// Nearest sample for an age, held to the last one. At a rate of 60, an age of 0.5 reads sample 30.
// A rate of 0 stands for a single constant value.
uint32_t RampIndex(const GrCloudCore& cloud, size_t length, float age) {
    if (cloud.rampRate == 0.0f || length == 1)
        return 0;
    float x = std::round(age * cloud.rampRate);
    // Also catches NaN and negative values before the conversion to unsigned, where they would be
    // undefined.
    if (!(x > 0.0f))
        return 0;
    return uint32_t(std::min(x, float(length - 1)));
}

float ParticleScale(const GrCloudCore& cloud, const CloudParticle& p) {
    if (cloud.scaleRamp.empty())
        return cloud.scale;
    return cloud.scaleRamp[RampIndex(cloud, cloud.scaleRamp.size(), p.age)];
}

// Makes room for the steady state: a longest life of 2 and a period of 0.25 add 9 for that
// emitter. It is an estimate capped at 128 an emitter; the vector can still grow past it.
void ReserveParticles(GrCloudCore* cloud) {
    float largest = LargestLifetime(*cloud);
    size_t want = cloud->particles.size();
    for (const CloudEmitter& e : cloud->emitters)
        want += size_t(std::min(128.0f, std::trunc(largest / e.period) + 1.0f));
    cloud->particles.reserve(std::min<size_t>(want, GR_CLOUD_MAX_PARTICLES));
}

}  // namespace

void GrCloudCoreInit(GrCloudCore* cloud, const GrCloudParams& params) {
    *cloud = GrCloudCore();
    cloud->scale = Clamped(params.scale, -kMaxMagnitude, kMaxMagnitude);
    CopyClamped(cloud->force, params.force);
    CopyClamped(cloud->acceleration, params.acceleration);
    cloud->drag = Clamped(params.drag, -kMaxMagnitude, kMaxMagnitude);
    cloud->lifetime = StoreWithFloor(params.lifetime, GR_CLOUD_MIN_LIFETIME, GR_CLOUD_MAX_LIFETIME, "lifetime");
    // Other bits are dropped. Rotation is done in the quad path alone, so asking for it switches
    // quads on, and the vertex and index counts follow from that one flag.
    cloud->flags = params.flags & (GR_CLOUD_QUAD_GEOMETRY | GR_CLOUD_ROTATED_QUADS);
    if (cloud->flags & GR_CLOUD_ROTATED_QUADS)
        cloud->flags |= GR_CLOUD_QUAD_GEOMETRY;
}

uint32_t GrCloudCoreAddEmitter(GrCloudCore* cloud, uint32_t shape, float period, const GrRange& size,
                               const float velocity[3], const GrRange& followSpeed, const GrRange& radialSpeed,
                               const GrRange& randomSpeed, const GrRange& mass) {
    CloudEmitter e = {};
    if (shape > GR_CLOUD_SHAPE_SPHERE) {
        GR_EFFECT_LOG_ONCE("Cloud emitter shape %u is unknown; a sphere is used.\n", shape);
        shape = GR_CLOUD_SHAPE_SPHERE;
    }
    e.shape = shape;
    if (!(period >= GR_CLOUD_MIN_PERIOD) || !(period <= GR_CLOUD_MAX_LIFETIME)) {
        GR_EFFECT_LOG_ONCE("Cloud emitter period %g is out of range; clamped.\n", double(period));
        period = Clamped(period, GR_CLOUD_MIN_PERIOD, GR_CLOUD_MAX_LIFETIME);
    }
    e.period = period;
    // Starts with a full period gathered, so the first update that runs this emitter births a
    // particle at once instead of after one period.
    e.accumulator = period;
    e.size = StoreWithFloor(size, -kMaxMagnitude, kMaxMagnitude, "emitter size");
    CopyClamped(e.velocity, velocity);
    e.followSpeed = StoreWithFloor(followSpeed, -kMaxMagnitude, kMaxMagnitude, "follow speed");
    e.radialSpeed = StoreWithFloor(radialSpeed, -kMaxMagnitude, kMaxMagnitude, "radial speed");
    e.randomSpeed = StoreWithFloor(randomSpeed, -kMaxMagnitude, kMaxMagnitude, "random speed");
    // The floor on mass limits how large the inverse taken at birth can become.
    e.particleMass = StoreWithFloor(mass, GR_CLOUD_MIN_MASS, kMaxMagnitude, "particle mass");
    GrMatrixIdentity(&e.transform);
    cloud->emitters.push_back(std::move(e));
    ReserveParticles(cloud);
    return uint32_t(cloud->emitters.size() - 1);
}

// Replaces the emitter's surface points with a clamped copy of count times six floats. With a
// count of 0 the source is not read and may be null.
void GrCloudCoreSetEmitterVertices(GrCloudCore* cloud, uint32_t emitter, const float* vertices, uint32_t count) {
    if (emitter >= cloud->emitters.size())
        return;
    std::vector<float>& dst = cloud->emitters[emitter].modelVertices;
    dst.resize(size_t(count) * 6);
    for (size_t i = 0; i < dst.size(); ++i)
        dst[i] = Clamped(vertices[i], -kMaxMagnitude, kMaxMagnitude);
}

void GrCloudCoreSetEmitterTransform(GrCloudCore* cloud, uint32_t emitter, const GrMatrix& transform) {
    if (emitter >= cloud->emitters.size())
        return;
    CloudEmitter& e = cloud->emitters[emitter];
    e.transform = transform;
    // Before the first update the first emission must not sweep from the origin.
    if (!cloud->updated)
        for (int a = 0; a < 3; ++a)
            e.prevPosition[a] = transform.m[a][3];
}

void GrCloudCoreSetObstacles(GrCloudCore* cloud, uint32_t count, const float* planes, const uint32_t* types,
                             const float* dampings) {
    // The new list replaces the old one. Each plane is four floats, a normal and a distance, and a
    // point is in front when the dot product plus the distance is positive.
    cloud->obstacles.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const float* plane = planes + 4 * size_t(i);
        // One NaN or infinity here would spread through Collide into every particle that meets the
        // plane, so such obstacles are left out.
        bool finite = std::isfinite(plane[0]) && std::isfinite(plane[1]) && std::isfinite(plane[2]) &&
                      std::isfinite(plane[3]) && std::isfinite(dampings[i]);
        if (types[i] > GR_CLOUD_OBSTACLE_KILL || !finite) {
            GR_EFFECT_LOG_ONCE("Cloud obstacle of type %u is not usable; dropped.\n", types[i]);
            continue;
        }
        cloud->obstacles.push_back({{plane[0], plane[1], plane[2]}, plane[3], types[i], dampings[i]});
    }
}

void GrCloudCoreSetFlipbook(GrCloudCore* cloud, uint32_t columns, uint32_t rows, uint32_t startCell,
                            uint32_t cellCount, float framesPerSecond) {
    cloud->hasFlipbook = true;
    // The triangle path reads no flip-book cells, so having one forces quads.
    cloud->flags |= GR_CLOUD_QUAD_GEOMETRY;
    CloudFlipbook& fb = cloud->flipbook;
    if (cellCount > GR_CLOUD_MAX_FLIPBOOK_CELLS || columns > GR_CLOUD_MAX_FLIPBOOK_CELLS ||
        rows > GR_CLOUD_MAX_FLIPBOOK_CELLS || startCell > GR_CLOUD_MAX_FLIPBOOK_CELLS * GR_CLOUD_MAX_FLIPBOOK_CELLS) {
        GR_EFFECT_LOG_ONCE("Cloud flip-book %ux%u from %u, %u cells is too large; clamped.\n", columns, rows, startCell,
                 cellCount);
    }
    // Zero columns, rows or cells become 1, because they are divisors here and in the cell lookup.
    fb.columns = std::clamp(columns, 1u, GR_CLOUD_MAX_FLIPBOOK_CELLS);
    fb.rows = std::clamp(rows, 1u, GR_CLOUD_MAX_FLIPBOOK_CELLS);
    fb.startCell = std::min(startCell, GR_CLOUD_MAX_FLIPBOOK_CELLS * GR_CLOUD_MAX_FLIPBOOK_CELLS);
    fb.cellCount = std::clamp(cellCount, 1u, GR_CLOUD_MAX_FLIPBOOK_CELLS);
    fb.framesPerSecond = Clamped(framesPerSecond, 0.0f, 1000.0f);
    fb.uv.resize(size_t(fb.cellCount) * 8);
    float du = 1.0f / float(fb.columns), dv = 1.0f / float(fb.rows);
    for (uint32_t i = 0; i < fb.cellCount; ++i) {
        uint32_t k = fb.startCell + i;
        // Cells run left to right, then down. In a grid of 4 by 2, cell 5 is column 1 of row 1:
        // left 0.25, top 0.5, right 0.5, bottom 1.
        float left = float(k % fb.columns) * du, top = float(k / fb.columns) * dv;
        const float corners[8] = {left, top, left + du, top, left + du, top + dv, left, top + dv};
        // The table starts at the first cell used, not at cell 0 of the texture, so readers must
        // subtract startCell.
        std::copy(corners, corners + 8, fb.uv.begin() + size_t(i) * 8);
    }
}

void GrCloudCoreSetColorRamp(GrCloudCore* cloud, uint32_t count, const float* times, const uint32_t* colors) {
    if (!count) {
        GR_EFFECT_LOG_ONCE("Cloud colour ramp without keys; ignored.\n");
        return;
    }
    // A single colour needs no sampling, but both ramps share one rampRate. Setting it to 0 while
    // a scale ramp exists would freeze every particle at its first scale, so in that case the
    // colour is sampled in full.
    if (count == 1 && cloud->scaleRamp.empty()) {
        cloud->colorRamp.assign(1, colors[0]);
        cloud->rampRate = 0.0f;
        return;
    }
    uint32_t n;
    RampSize(*cloud, &n, &cloud->rampRate);
    cloud->colorRamp = GrEffectSampleKeys<uint32_t>(count, times, colors, n, cloud->rampRate, GrEffectLerpColor);
}

void GrCloudCoreSetScaleRamp(GrCloudCore* cloud, uint32_t count, const float* times, const float* scales) {
    if (!count) {
        GR_EFFECT_LOG_ONCE("Cloud scale ramp without keys; ignored.\n");
        return;
    }
    // One key is a constant scale. The shared rate is left alone, since a colour ramp may still be
    // using it.
    if (count == 1) {
        cloud->scaleRamp.clear();
        cloud->scale = Clamped(scales[0], -kMaxMagnitude, kMaxMagnitude);
        return;
    }
    uint32_t n;
    RampSize(*cloud, &n, &cloud->rampRate);
    cloud->scaleRamp = GrEffectSampleKeys<float>(count, times, scales, n, cloud->rampRate,
                                         [](float a, float b, float f) { return (1.0f - f) * a + f * b; });
    for (float& s : cloud->scaleRamp)
        s = Clamped(s, -kMaxMagnitude, kMaxMagnitude);
    if (cloud->colorRamp.size() != n)
        cloud->colorRamp.assign(n, cloud->colorRamp.front());
    float largest = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, Clamped(scales[i], 0.0f, kMaxMagnitude));
    // With a ramp, drawing takes sizes from its samples, and this value serves the box in the
    // update, which has to allow for the largest size.
    cloud->scale = largest;
}

bool GrCloudCoreUpdate(GrCloudCore* cloud, float dt, uint32_t flagCount, const uint32_t* flags) {
    cloud->updated = true;
    // Also true for a negative or NaN step. Particles and bound stay as they were.
    if (!(dt > 0.0f))
        return !cloud->particles.empty();
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::numeric_limits<float>::infinity();
        hi[a] = -std::numeric_limits<float>::infinity();
    }
    Simulator sim(cloud, lo, hi);
    if (!cloud->particles.empty())
        sim.Extend(cloud->particles[0].position);
    // Existing particles move before any are born. The other way round, newborns, which Emit
    // already advances to the end of the step, would be moved twice.
    sim.AdvanceAll(dt);
    // Emitters without a flag do not emit. A zero flag also stops the emitter's clock, so no
    // backlog builds up while it is off.
    uint32_t emitting = std::min(flagCount, uint32_t(cloud->emitters.size()));
    for (uint32_t i = emitting; i-- > 0;)
        if (flags[i])
            sim.Emit(&cloud->emitters[i], dt);
    // The box starts from particle 0's old place, so that a fast particle's
    // whole path is inside; a cloud left empty has no bound at all.
    cloud->boundValid = !cloud->particles.empty();
    // The farthest triangle corner lies 1.5 scales from the particle's centre, so this margin
    // covers it and the nearer quad corners too.
    float grow = 1.5f * cloud->scale;
    for (int a = 0; a < 3; ++a) {
        // Catches infinite and NaN limits as well as far-off ones. A single bad axis makes the
        // whole bound invalid.
        if (!(std::fabs(lo[a]) < kMaxMagnitude) || !(std::fabs(hi[a]) < kMaxMagnitude))
            cloud->boundValid = false;
        cloud->boundMin[a] = lo[a] - grow;
        cloud->boundMax[a] = hi[a] + grow;
    }
    return !cloud->particles.empty();
}

// The particles live on, and the result is the time until the last of them dies, or 0 for an empty
// cloud. Emitter indices handed out earlier are void after this.
float GrCloudCoreStopEmitters(GrCloudCore* cloud) {
    cloud->emitters.clear();
    float longest = 0.0f;
    for (const CloudParticle& p : cloud->particles)
        longest = std::max(longest, p.lifetime - p.age);
    return longest;
}

// GrCloudCoreOutput fills exactly this many vertices, so the two must change together.
uint32_t GrCloudCoreVertexCount(const GrCloudCore& cloud) {
    uint32_t n = uint32_t(cloud.particles.size());
    return (cloud.flags & GR_CLOUD_QUAD_GEOMETRY) ? 4 * n : 3 * n;
}

// Triangles are drawn without indices; a quad takes two triangles of three indices.
uint32_t GrCloudCoreIndexCount(const GrCloudCore& cloud) {
    return (cloud.flags & GR_CLOUD_QUAD_GEOMETRY) ? 6 * uint32_t(cloud.particles.size()) : 0;
}

uint32_t GrCloudCoreColorAt(const GrCloudCore& cloud, float age) {
    return cloud.colorRamp[RampIndex(cloud, cloud.colorRamp.size(), age)];
}

uint32_t GrCloudCoreFlipbookCell(const GrCloudCore& cloud, float age) {
    const CloudFlipbook& fb = cloud.flipbook;
    double frame = std::round(double(fb.framesPerSecond) * double(age));
    // The cap keeps the conversion to an integer defined for huge products. At 10 frames a second
    // with 4 cells, an age of 0.74 rounds to frame 7, the fourth cell, and 0.76 to frame 8, the
    // first again.
    uint64_t f = frame > 0.0 ? uint64_t(std::min(frame, 1e15)) : 0;
    return fb.startCell + uint32_t(f % fb.cellCount);
}

namespace {

// A 32-bit key whose unsigned order is the float's descending order.
uint32_t DescendingKey(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    // Flipping all bits of a negative and the sign bit of a positive makes unsigned order match
    // float order. For 1.0 that gives BF800000 and for -1.0 407FFFFF; the final inversion reverses
    // them, so 1.0 sorts first.
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

// Stable sort of the entries by their upper 32 bits: three passes of 11 bits.
void RadixSortHigh32(std::vector<uint64_t>* keys, std::vector<uint64_t>* swap) {
    // The low half holds the particle's index and is not looked at, so ties keep their order. Both
    // vectors must have the same length, and the swap after each pass leaves the result in keys.
    for (uint32_t shift = 32; shift < 64; shift += 11) {
        uint32_t counts[2049] = {};
        // Counting one slot up makes the running sum below give the first position of each bucket.
        for (uint64_t k : *keys)
            ++counts[((k >> shift) & 2047) + 1];
        for (uint32_t b = 1; b <= 2048; ++b)
            counts[b] += counts[b - 1];
        for (uint64_t k : *keys)
            (*swap)[counts[(k >> shift) & 2047]++] = k;
        keys->swap(*swap);
    }
}

}  // namespace

void GrCloudCoreOutput(GrCloudCore* cloud, CloudVertex* vertices, uint16_t* indices, const GrMatrix& objectTransform,
                       const GrMatrix& camera, uint32_t materialFlags) {
    auto& particles = cloud->particles;
    const GrMatrix& t = objectTransform;
    if ((materialFlags & GR_CLOUD_SORT_MATERIAL_FLAGS) && particles.size() >= 2) {
        float q[3];
        // The view's depth axis brought into the particles' own space, so each depth costs one dot
        // product. The translations are left out: they shift every depth equally and do not change
        // the order.
        for (int i = 0; i < 3; ++i)
            q[i] = t.m[0][i] * camera.m[2][0] + t.m[1][i] * camera.m[2][1] + t.m[2][i] * camera.m[2][2];
        // Scratch kept between calls (game thread only), so steady drawing
        // does not allocate.
        static std::vector<uint64_t> keys, swap;
        static std::vector<CloudParticle> sorted;
        keys.resize(particles.size());
        swap.resize(particles.size());
        for (size_t i = 0; i < particles.size(); ++i) {
            float key = Dot(q, particles[i].position);
            // A NaN depth counts as the farthest towards the end of the order, so it is drawn last
            // and does not upset the sort.
            keys[i] = uint64_t(DescendingKey(key == key ? key : -std::numeric_limits<float>::infinity())) << 32 | i;
        }
        // Back to front: the largest depth first, ties in their current order.
        RadixSortHigh32(&keys, &swap);
        sorted.resize(particles.size());
        for (size_t i = 0; i < keys.size(); ++i)
            sorted[i] = particles[uint32_t(keys[i])];
        // The cloud's own particles are reordered, not just the output, so later draws start from
        // this order.
        particles.swap(sorted);
    }
    // The object's scale, taken from the length of the first row, which is exact for uniform
    // scaling. Corners are built from the view's axes, so the object's rotation moves the centres
    // but does not tilt the particles.
    float a = std::sqrt(Dot(t.m[0], t.m[0]));
    bool half = (materialFlags & GR_CLOUD_HALF_COLOR_MATERIAL_FLAG) != 0;
    // One colour for every particle without a ramp to sample.
    const bool oneColor = cloud->colorRamp.size() == 1;
    // Halves all four bytes at once. The mask removes the bit that each byte receives from its
    // neighbour: FF804020 becomes 7F402010.
    const uint32_t firstColor = half ? (cloud->colorRamp[0] >> 1) & 0x7F7F7F7Fu : cloud->colorRamp[0];
    auto colorOf = [&](const CloudParticle& p) {
        if (oneColor)
            return firstColor;
        uint32_t c = GrCloudCoreColorAt(*cloud, p.age);
        return half ? (c >> 1) & 0x7F7F7F7Fu : c;
    };
    if (cloud->flags & GR_CLOUD_QUAD_GEOMETRY) {
        static const float kUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        float corners[4][3];
        const float unit[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
        for (int j = 0; j < 4; ++j)
            GrMatrixInverseTransformVector(camera, corners[j], a * unit[j][0], a * unit[j][1], 0.0f);
        // Rotated quads: the corner at each of the 16 turns, made once.
        const bool rotated = (cloud->flags & GR_CLOUD_ROTATED_QUADS) != 0;
        float turns[16][3] = {};
        if (rotated)
            for (uint32_t w = 0; w < 16; ++w) {
                // Steps of 22.5 degrees. These corners lie in the z = 0 plane and do not go
                // through the view transform, and they sit half a unit from the centre.
                const float angle = float(w) * kPi / 8.0f;
                turns[w][0] = a * 0.5f * std::cos(angle);
                turns[w][1] = -a * 0.5f * std::sin(angle);
            }
        const bool oneScale = cloud->scaleRamp.empty();
        for (size_t i = 0; i < particles.size(); ++i) {
            const CloudParticle& p = particles[i];
            float centre[3];
            TransformPoint(t, centre, p.position);
            const float s = oneScale ? cloud->scale : ParticleScale(*cloud, p);
            uint32_t color = colorOf(p);
            const float* uv = kUv;
            if (cloud->hasFlipbook)
                uv = &cloud->flipbook.uv[size_t(GrCloudCoreFlipbookCell(*cloud, p.age) - cloud->flipbook.startCell) * 8];
            for (int j = 0; j < 4; ++j) {
                // Four steps are a quarter turn, so variant 3 uses turns 3, 7, 11 and 15 for its
                // corners.
                const float* corner = rotated ? turns[(p.variant + 4 * j) & 15] : corners[j];
                CloudVertex& v = vertices[i * 4 + j];
                for (int c = 0; c < 3; ++c)
                    v.position[c] = centre[c] + s * corner[c];
                v.color = color;
                v.uv[0] = uv[2 * j];
                v.uv[1] = uv[2 * j + 1];
            }
            // Sixteen-bit indices reach 16384 quads, whose last vertex is 65535. A higher particle
            // limit would make them wrap.
            uint16_t b = uint16_t(4 * i);
            // Two triangles that share the edge between corners 1 and 3, both wound the same way.
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 1),
                                      uint16_t(b + 2)};
            std::copy(quad, quad + 6, indices + 6 * i);
        }
        return;
    }
    // One triangle large enough to hold the whole texture: 0..1 in both directions falls on the
    // square from -0.5 to 0.5 around the centre, the same size as a quad. The rest of the triangle
    // has coordinates outside 0..1.
    static const float kUv[6] = {0.5f, -1.0f, 1.5f, 1.0f, -0.5f, 1.0f};
    float offsets[3][3];
    GrMatrixInverseTransformVector(camera, offsets[0], 0.0f, 1.5f * a, 0.0f);
    GrMatrixInverseTransformVector(camera, offsets[1], a, -0.5f * a, 0.0f);
    GrMatrixInverseTransformVector(camera, offsets[2], -a, -0.5f * a, 0.0f);
    // Vertices go out in threes and the index buffer is not touched, matching an index count of 0.
    for (size_t i = 0; i < particles.size(); ++i) {
        const CloudParticle& p = particles[i];
        float centre[3];
        TransformPoint(t, centre, p.position);
        float s = ParticleScale(*cloud, p);
        uint32_t color = colorOf(p);
        for (int j = 0; j < 3; ++j) {
            CloudVertex& v = vertices[i * 3 + j];
            for (int c = 0; c < 3; ++c)
                v.position[c] = centre[c] + s * offsets[j][c];
            v.color = color;
            v.uv[0] = kUv[2 * j];
            v.uv[1] = kUv[2 * j + 1];
        }
    }
}
