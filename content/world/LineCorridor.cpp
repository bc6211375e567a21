/*
 * Finds the nearest point of the line by sampling it once and then searching only the pieces close
 * to the asked position. The constructor files the index of each straight piece in all grid
 * buckets around it, so Query reads just the one bucket under the point and needs no neighbours.
 */
#include "content/world/LineCorridor.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float SAMPLE_STEP = 4.0f;
}

LineCorridor::LineCorridor(const TrackSpline& spline, float r) : reach(r), length(spline.Length()) {
    // Rounded up so that no piece covers more than SAMPLE_STEP of line: a length of 10 gives 3
    // pieces of about 3.33.
    const int n = std::max(2, static_cast<int>(std::ceil(length / SAMPLE_STEP)));
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (int i = 0; i <= n; ++i) {
        const float s = length * i / n;
        const Vec3 p = spline.PointAt(s);
        samples.push_back({p.x, p.z, s, p.y});
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The margin keeps positions within reach of the line inside the grid, so Query can answer
    // "not found" for anything outside it.
    x0 = minX - reach - cell;
    z0 = minZ - reach - cell;
    cols = static_cast<int>((maxX + reach + cell - x0) / cell) + 1;
    rows = static_cast<int>((maxZ + reach + cell - z0) / cell) + 1;
    buckets.resize(static_cast<std::size_t>(cols) * rows);
    // Each piece between two samples goes into every bucket within reach of it.
    const int spread = static_cast<int>(std::ceil(reach / cell)) + 1;
    for (int i = 0; i + 1 < static_cast<int>(samples.size()); ++i) {
        // A piece is filed by its start sample. With the default reach the spread is ceil(160 /
        // 64) + 1 = 4 cells each way, which leaves room for the piece's own length.
        const int c = static_cast<int>((samples[i].x - x0) / cell), r = static_cast<int>((samples[i].z - z0) / cell);
        for (int dr = -spread; dr <= spread; ++dr)
            for (int dc = -spread; dc <= spread; ++dc) {
                const int cc = c + dc, rr = r + dr;
                if (cc >= 0 && cc < cols && rr >= 0 && rr < rows)
                    buckets[static_cast<std::size_t>(rr) * cols + cc].push_back(i);
            }
    }
}

LineCorridor::Nearest LineCorridor::Query(float x, float z) const {
    Nearest best;
    const int c = static_cast<int>(std::floor((x - x0) / cell)), r = static_cast<int>(std::floor((z - z0) / cell));
    if (c < 0 || c >= cols || r < 0 || r >= rows) return best;
    // Squared distances in the loop, one root at the end: the ground's build asks this for every sample.
    float best2 = reach * reach;
    bool found = false;
    for (int i : buckets[static_cast<std::size_t>(r) * cols + c]) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        // A piece of no length in plan would divide by zero, so its start point is used.
        const float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        const float px = a.x + dx * t, pz = a.z + dz * t;
        const float d2 = (x - px) * (x - px) + (z - pz) * (z - pz);
        // The second test accepts a point at exactly the reach, as long as nothing has been found
        // yet.
        if (d2 < best2 || (!found && d2 <= best2)) {
            best2 = d2;
            found = true;
            best.along = a.along + (b.along - a.along) * t;
            best.railHeight = a.height + (b.height - a.height) * t;
        }
    }
    if (found) best.distance = std::sqrt(best2);
    return best;
}

}  // namespace content
