/*
 * Lays a chain of bones along the path shown by the target slot. update() first works out the
 * distance from each bone to the next, computePositions() walks these distances along the path and
 * returns a point and a direction for each stop, and update() then moves, scales and turns the
 * bones' world matrices towards them. The member vectors are scratch space that carries these
 * steps: the spacings are filled by update() and converted to path units in computePositions().
 * The bones, the slot's bone and the bones that weight the path must have their world transforms
 * already.
 */
#include "engine/skeleton/PathConstraint.h"

#include <cmath>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace stage {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kEpsilon = 0.00001f;

// Adds or removes one turn at most, enough for the difference of two angles that each lie within
// half a turn.
float wrapRadians(float r) {
    if (r > kPi) return r - 2 * kPi;
    if (r < -kPi) return r + 2 * kPi;
    return r;
}

// Before the path's start or after its end: along the straight line of the
// first or last handle.
void addBefore(float p, const float* w, float* out) {
    // p is negative here, so the point moves backwards from the first one. With w holding (0, 0)
    // and (3, 4), p = -5 gives (-3, -4). The third output is the direction in radians.
    float r = std::atan2(w[3] - w[1], w[2] - w[0]);
    out[0] = w[0] + p * std::cos(r);
    out[1] = w[1] + p * std::sin(r);
    out[2] = r;
}

void addAfter(float p, const float* w, float* out) {
    float r = std::atan2(w[3] - w[1], w[2] - w[0]);
    // w holds the last handle and then the last point, so the distance counts from the second
    // pair.
    out[0] = w[2] + p * std::cos(r);
    out[1] = w[3] + p * std::sin(r);
    out[2] = r;
}

// The point at parameter p of the curve (x1,y1) (cx1,cy1) (cx2,cy2) (x2,y2), and
// with `tangents` its direction.
void addCurve(float p, const float* c, float* out, bool tangents) {
    float x1 = c[0], y1 = c[1], cx1 = c[2], cy1 = c[3], cx2 = c[4], cy2 = c[5], x2 = c[6], y2 = c[7];
    // At the very start the point is known without the polynomial and the first handle gives the
    // direction, even when no tangents were asked for. NaN lands here too, which keeps it out of
    // the bones.
    if (p < kEpsilon || std::isnan(p)) {
        out[0] = x1;
        out[1] = y1;
        out[2] = std::atan2(cy1 - y1, cx1 - x1);
        return;
    }
    float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    // The weights of the four points are uuu, uut3, utt3 and ttt; at p = 0.5 they are 0.125,
    // 0.375, 0.375 and 0.125.
    float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt,
          y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
    out[0] = x;
    out[1] = y;
    if (!tangents) return;
    // The general form takes the direction from the point minus the matching point of the
    // quadratic through the first three controls. That difference shrinks with p, so close to the
    // start the handle is used instead.
    if (p < 0.001f)
        out[2] = std::atan2(cy1 - y1, cx1 - x1);
    else
        out[2] = std::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt), x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
}

// Which of the increasing lengths `p` falls in, and the fraction through it.
// Past the last: the last, at its end.
size_t findSpan(const float* lengths, size_t count, float& p) {
    // `lengths` holds running totals and needs at least one entry. With 10, 30 and 60, p = 20
    // returns span 1 and leaves 0.5 in p; p = 100 returns span 2 and leaves 1.
    size_t i = 0;
    while (i + 1 < count && p > lengths[i]) ++i;
    float start = i == 0 ? 0 : lengths[i - 1], span = lengths[i] - start;
    // A span of no length gives the fraction 0 instead of a division by zero.
    p = span > 0 ? std::min(1.0f, (p - start) / span) : 0;
    return i;
}
}  // namespace

// Only the values that can be keyed are restored; the modes and the offset rotation are read from
// the data during update().
void PathConstraint::setToSetupPose() {
    position = m_data->position;
    spacing = m_data->spacing;
    mixRotate = m_data->mixRotate;
    mixX = m_data->mixX;
    mixY = m_data->mixY;
}

void PathConstraint::worldVertices(const PathAttachment& path, size_t start, size_t count,
                                   std::vector<float>& out, size_t offset) const {
    // start, count and offset are counted in floats, two to a vertex: start 2 and count 4 mean
    // vertices 1 and 2.
    size_t first = start / 2, n = count / 2;
    // The buffer only grows, so content outside the written part survives, which lets a caller
    // join two ranges in it.
    if (out.size() < offset + count) out.resize(offset + count);
    if (!path.weighted()) {
        const Bone& bone = *m_target->getBone();
        for (size_t i = 0; i < n && first + i < path.vertices.size(); ++i) {
            Vec2 p = bone.localToWorld(path.vertices[first + i]);
            out[offset + 2 * i] = p.x;
            out[offset + 2 * i + 1] = p.y;
        }
        return;
    }
    // weightStart has one entry more than there are vertices, hence the extra 1 in the bound.
    // Starts of 0, 2, 3 give vertex 0 the weights 0 and 1, and vertex 1 the weight 2.
    for (size_t i = 0; i < n && first + i + 1 < path.weightStart.size(); ++i) {
        Vec2 sum;
        for (uint32_t k = path.weightStart[first + i]; k < path.weightStart[first + i + 1]; ++k) {
            const PathAttachment::Weight& w = path.weights[k];
            sum = sum + (*m_skeletonBones)[size_t(w.bone)].localToWorld(w.position) * w.weight;
        }
        out[offset + 2 * i] = sum.x;
        out[offset + 2 * i + 1] = sum.y;
    }
}

void PathConstraint::update() {
    const RegionAttachment* shown = m_target ? m_target->getAttachment() : nullptr;
    if (!shown || !shown->pathShape || m_bones.empty()) return;
    const PathAttachment& path = *shown->pathShape;
    bool translate = mixX > 0 || mixY > 0, rotate = mixRotate > 0;
    if (!translate && !rotate) return;
    const PathConstraintData& data = *m_data;
    bool percentSpacing = data.spacingMode == PathSpacingMode::Percent;
    bool tangents = data.rotateMode == PathRotateMode::Tangent;
    bool scale = data.rotateMode == PathRotateMode::ChainScale;
    // The chain modes aim each bone at the next stop, so the last bone needs one more: three bones
    // take three stops with tangents and four without.
    size_t boneCount = m_bones.size(), spacesCount = tangents ? boneCount : boneCount + 1;
    // Entry 0 stays 0, which puts the first bone exactly at `position`.
    m_spaces.assign(spacesCount, 0);
    if (scale) m_lengths.assign(boneCount, 0);
    // The distance along the path from each bone to the next.
    if (scale || !percentSpacing) {
        bool lengthSpacing = data.spacingMode == PathSpacingMode::Length;
        for (size_t i = 0; i + 1 < spacesCount; ++i) {
            const Bone& bone = *m_bones[i];
            float setupLength = bone.getData().length;
            // (a, c) is the bone's x axis in the skeleton, so this is its length with the world
            // scale included.
            float x = setupLength * bone.getA(), y = setupLength * bone.getC();
            float length = std::sqrt(x * x + y * y);
            if (scale) m_lengths[i] = setupLength < kEpsilon ? 0 : length;
            // A bone without length takes up no room on the path. Otherwise the spacing follows
            // the bone's world scale: setup length 50, spacing 10 and world length 100 give 120 in
            // Length mode and 20 in Fixed mode.
            if (setupLength < kEpsilon)
                m_spaces[i + 1] = 0;
            else if (percentSpacing)
                m_spaces[i + 1] = spacing;
            else
                m_spaces[i + 1] = (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
        }
    } else {
        // Still fractions of the path at this point; computePositions() multiplies them by the
        // path's length once it is known.
        for (size_t i = 1; i < spacesCount; ++i) m_spaces[i] = spacing;
    }
    const std::vector<float>& positions = computePositions(
        path, spacesCount, tangents, data.positionMode == PathPositionMode::Percent, percentSpacing);
    // The result is empty when the path has too few points or measured lengths, and the bones then
    // keep their pose.
    if (positions.size() < spacesCount * 3) return;
    float boneX = positions[0], boneY = positions[1], offsetRotation = data.offsetRotation;
    bool tip = false;
    if (offsetRotation == 0) {
        // Only Chain without an offset follows the tips. ChainScale makes the bones fit the gaps
        // instead.
        tip = data.rotateMode == PathRotateMode::Chain;
    } else {
        const Bone& p = *m_target->getBone();
        // Besides converting to radians, this turns the offset the other way when the slot's bone
        // is mirrored, that is, when its determinant is not positive.
        offsetRotation *= p.getA() * p.getD() - p.getB() * p.getC() > 0 ? kDegToRad : -kDegToRad;
    }
    // p points at the stop after bone i, so positions[p - 1] is the direction at the bone's own
    // stop.
    for (size_t i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *m_bones[i];
        bone.setWorldPosition(bone.getWorldX() + (boneX - bone.getWorldX()) * mixX,
                              bone.getWorldY() + (boneY - bone.getWorldY()) * mixY);
        // With tangents the last bone has no next stop and reads the two spare entries at the end
        // of the positions; dx and dy are not used in that mode.
        float x = p < positions.size() ? positions[p] : boneX,
              y = p + 1 < positions.size() ? positions[p + 1] : boneY;
        float dx = x - boneX, dy = y - boneY;
        if (scale && m_lengths[i] != 0) {
            // Stretches the x axis until the bone spans the gap: a length of 50, a gap of 75 and a
            // mix of 0.5 give 1.25. The rotation mix controls this scale as well.
            float s = (std::sqrt(dx * dx + dy * dy) / m_lengths[i] - 1) * mixRotate + 1;
            bone.setWorldMatrix(bone.getA() * s, bone.getB(), bone.getC() * s, bone.getD());
        }
        boneX = x;
        boneY = y;
        if (rotate) {
            // Read after the scaling above, so the turn below keeps it. Where two stops coincide,
            // dx and dy give no direction and the one stored with the next stop is used.
            float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD(), r;
            if (tangents)
                r = positions[p - 1];
            else if (m_spaces[i + 1] == 0)
                r = positions[p + 2];
            else
                r = std::atan2(dy, dx);
            r -= std::atan2(c, a);
            if (tip) {
                // Chains aim each bone's tip, not its origin, at the next point.
                float cs = std::cos(r), sn = std::sin(r), length = bone.getData().length;
                // Moves the start of the next bone from the path's point to this bone's tip: a
                // bone reaching 40 towards a stop 50 away pulls it back by 10 at full mix, so the
                // chain stays joined.
                boneX += (length * (cs * a - sn * c) - dx) * mixRotate;
                boneY += (length * (sn * a + cs * c) - dy) * mixRotate;
            } else {
                r += offsetRotation;
            }
            // Wrapped before the mix, so that a partial mix turns the bone the short way.
            r = wrapRadians(r) * mixRotate;
            float cs = std::cos(r), sn = std::sin(r);
            bone.setWorldMatrix(cs * a - sn * c, cs * b - sn * d, sn * a + cs * c, sn * b + cs * d);
        }
    }
}

// Returns m_positions with x, y and direction for each stop, overwritten by the next call. The
// stops are found by adding up the spacings from `position`, so each depends on those before it.
const std::vector<float>& PathConstraint::computePositions(const PathAttachment& path, size_t spacesCount,
                                                           bool tangents, bool percentPosition,
                                                           bool percentSpacing) {
    std::vector<float>& out = m_positions;
    out.assign(spacesCount * 3 + 2, 0);
    float pos = position;
    bool closed = path.closed;
    size_t verticesLength = path.vertexCount() * 2;
    // Six floats make a point, so this counts points at first. An open path needs two of them for
    // a curve, while a closed one can return to its only point.
    size_t curveCount = verticesLength / 6;
    if (curveCount < (closed ? 1u : 2u)) {
        out.clear();
        return out;
    }
    std::vector<float>& world = m_world;
    if (!path.constantSpeed) {
        // The lengths the editor measured, curve by curve.
        curveCount -= closed ? 1 : 2;
        if (path.lengths.size() <= curveCount) {
            out.clear();
            return out;
        }
        const float* lengths = path.lengths.data();
        float pathLength = lengths[curveCount];
        if (percentPosition) pos *= pathLength;
        if (percentSpacing)
            for (size_t i = 1; i < spacesCount; ++i) m_spaces[i] *= pathLength;
        world.assign(8, 0);
        for (size_t i = 0, o = 0; i < spacesCount; ++i, o += 3) {
            float space = m_spaces[i];
            pos += space;
            float p = pos;
            if (closed) {
                // fmod keeps the sign, so a negative rest is lifted by one round: on a path of
                // 100, -30 becomes 70.
                p = std::fmod(p, pathLength);
                if (p < 0) p += pathLength;
            } else if (p < 0) {
                // Vertex 0 is the handle before the first point, so the first point and the handle
                // after it start at float 2.
                worldVertices(path, 2, 4, world, 0);
                addBefore(p, world.data(), &out[o]);
                continue;
            } else if (p > pathLength) {
                // The last three vertices are a handle, the last point and a handle; the first two
                // of them give the direction out of the path.
                worldVertices(path, verticesLength - 6, 4, world, 0);
                addAfter(p - pathLength, world.data(), &out[o]);
                continue;
            }
            size_t curve = findSpan(lengths, curveCount + 1, p);
            // The closing curve wraps round the array: the last point and its handle come from the
            // end, the first point's handle and the first point from the start.
            if (closed && curve == curveCount) {
                worldVertices(path, verticesLength - 4, 4, world, 0);
                worldVertices(path, 0, 4, world, 4);
            } else {
                worldVertices(path, curve * 6 + 2, 8, world, 0);
            }
            // The fraction of the length serves directly as the curve parameter, so the pace
            // within a curve is not evened out here.
            addCurve(p, world.data(), &out[o], tangents || (i > 0 && space == 0));
        }
        return out;
    }
    // Constant speed: the curves measured now, in skeleton space.
    if (closed) {
        // The buffer starts at the first point and ends with the first handle and the first point
        // again. Three points have 18 floats and need 20, which is three curves of 6 plus the
        // final point.
        verticesLength += 2;
        world.assign(verticesLength, 0);
        worldVertices(path, 2, verticesLength - 4, world, 0);
        worldVertices(path, 0, 2, world, verticesLength - 4);
        world[verticesLength - 2] = world[0];
        world[verticesLength - 1] = world[1];
    } else {
        --curveCount;
        // The outermost two handles shape no curve and are dropped: four points shrink from 24
        // floats to 20, enough for three curves.
        verticesLength -= 4;
        world.assign(verticesLength, 0);
        worldVertices(path, 2, verticesLength, world, 0);
    }
    m_curves.assign(curveCount, 0);
    float pathLength = 0;
    // Each curve's length from four forward-difference steps.
    for (size_t i = 0, w = 2; i < curveCount; ++i, w += 6) {
        float x1 = world[w - 2], y1 = world[w - 1], cx1 = world[w], cy1 = world[w + 1];
        float cx2 = world[w + 2], cy2 = world[w + 3], x2 = world[w + 4], y2 = world[w + 5];
        // With a step of h = 1/4 the factors are 3h² here, 6h³ for the third difference and 3h for
        // the first. Each following chord then takes additions only, and the sum of the chords
        // stands for the length.
        float tmpx = (x1 - cx1 * 2 + cx2) * 0.1875f, tmpy = (y1 - cy1 * 2 + cy2) * 0.1875f;
        float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.09375f, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.09375f;
        float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
        float dfx = (cx1 - x1) * 0.75f + tmpx + dddfx * 0.16666667f;
        float dfy = (cy1 - y1) * 0.75f + tmpy + dddfy * 0.16666667f;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx;
        dfy += ddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        // The second difference was not advanced after the last chord, so its change is added here
        // directly.
        dfx += ddfx + dddfx;
        dfy += ddfy + dddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        m_curves[i] = pathLength;
    }
    // Percentages can only be converted now, after the curves have been measured.
    if (percentPosition) pos *= pathLength;
    if (percentSpacing)
        for (size_t i = 1; i < spacesCount; ++i) m_spaces[i] *= pathLength;
    float segments[10];
    // Matches no curve, so the first stop on the path fills `segments`; later stops on the same
    // curve reuse them.
    size_t prevCurve = size_t(-1);
    float curveLength = 0;
    for (size_t i = 0, o = 0; i < spacesCount; ++i, o += 3) {
        float space = m_spaces[i];
        pos += space;
        float p = pos;
        if (closed) {
            p = pathLength > 0 ? std::fmod(p, pathLength) : 0;
            if (p < 0) p += pathLength;
        } else if (p < 0) {
            addBefore(p, world.data(), &out[o]);
            continue;
        } else if (p > pathLength) {
            addAfter(p - pathLength, world.data() + verticesLength - 4, &out[o]);
            continue;
        }
        size_t curve = findSpan(m_curves.data(), curveCount, p);
        // Neighbouring curves share a point, so they start 6 floats apart although each reads 8.
        const float* c = world.data() + curve * 6;
        if (curve != prevCurve) {
            // The curve's length in ten steps, to walk it at an even pace.
            prevCurve = curve;
            float x1 = c[0], y1 = c[1], cx1 = c[2], cy1 = c[3], cx2 = c[4], cy2 = c[5], x2 = c[6], y2 = c[7];
            // The same differences as above with a step of 1/10.
            float tmpx = (x1 - cx1 * 2 + cx2) * 0.03f, tmpy = (y1 - cy1 * 2 + cy2) * 0.03f;
            float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.006f, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.006f;
            float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
            float dfx = (cx1 - x1) * 0.3f + tmpx + dddfx * 0.16666667f;
            float dfy = (cy1 - y1) * 0.3f + tmpy + dddfy * 0.16666667f;
            curveLength = std::sqrt(dfx * dfx + dfy * dfy);
            segments[0] = curveLength;
            for (int s = 1; s < 8; ++s) {
                dfx += ddfx;
                dfy += ddfy;
                ddfx += dddfx;
                ddfy += dddfy;
                curveLength += std::sqrt(dfx * dfx + dfy * dfy);
                segments[s] = curveLength;
            }
            dfx += ddfx;
            dfy += ddfy;
            curveLength += std::sqrt(dfx * dfx + dfy * dfy);
            segments[8] = curveLength;
            dfx += ddfx + dddfx;
            dfy += ddfy + dddfy;
            curveLength += std::sqrt(dfx * dfx + dfy * dfy);
            segments[9] = curveLength;
        }
        // Only the fraction is carried over from the four-step measure, because the ten-step
        // length of the same curve can differ slightly.
        p *= curveLength;
        size_t segment = findSpan(segments, 10, p);
        // Each segment covers a tenth of the parameter: segment 3 with a fraction of 0.5 gives
        // 0.35. The direction is also needed without tangents where a stop coincides with the one
        // before, since update() reads it there.
        addCurve((float(segment) + p) * 0.1f, c, &out[o], tangents || (i > 0 && space == 0));
    }
    return out;
}

}  // namespace stage
