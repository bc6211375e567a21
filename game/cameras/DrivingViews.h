// The placements of the main camera for the five driving views and the tunnel view: which follow
// component runs, where the camera hangs, its near clip and field of view. The locomotive's view
// operations and the tunnel triggers apply them.
#pragma once

namespace ringline {

enum class CameraView : int {
    camera_smooth_follow_near = 0,
    camera_at_front = 1,
    camera_view_port_near = 2,
    camera_at_cab = 3,
    camera_smooth_follow_far = 4,
};

struct DrivingViews {
    static constexpr int COUNT = 5;
    // Views 0..4 on the main camera around "PivotMenuCameras"; any other number does nothing.
    static void Apply(int view, int indexOfCab);
    static void ApplyTunnelView();
    // Unparents the main camera and hides its cab: the end of a run takes the camera over from here.
    static void ReleaseCamera();
};

}  // namespace ringline
