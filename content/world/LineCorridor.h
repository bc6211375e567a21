// Answers "how far is this ground point from the line, and where along it" quickly: the line sampled
// every few metres in a grid of buckets. The ground, trees, roads and props keep clear of the track
// through it.
#pragma once

#include <vector>

#include "content/track/TrackSpline.h"

namespace content {

class LineCorridor {
  public:
    struct Nearest {
        float distance = 1e9f;  // in plan from the centreline; 1e9 when farther than the search reach
        float along = 0;        // distance along the line
        float railHeight = 0;
    };

    explicit LineCorridor(const TrackSpline& spline, float reach = 160.0f);

    Nearest Query(float x, float z) const;

  private:
    struct Sample {
        float x, z, along, height;
    };
    std::vector<Sample> samples;
    std::vector<std::vector<int>> buckets;
    float x0 = 0, z0 = 0, cell = 64;
    int cols = 0, rows = 0;
    float reach;
    float length;
};

}  // namespace content
