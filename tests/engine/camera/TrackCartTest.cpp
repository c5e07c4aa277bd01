/*
 * Runs carts along spline tracks and checks where they end up: an open track holds them at its
 * ends, a looped one carries them round. The fixture's helpers make a track and then a cart that
 * refers to it, and engine frames move the cart's m_Position by its speed. The cart's transform is
 * then compared with known points or with the track's own EvaluatePosition. Positions and lengths
 * are distances along the curve, not waypoint numbers.
 */
#include <algorithm>
#include <limits>
#include <ostream>

#include "engine/camera/SplineTrack.h"
#include "engine/camera/TrackCart.h"
#include "tests/engine/camera/CameraRig.h"

namespace engine {
namespace {

using testing::CameraRig;
using testing::ExpectNear;

class TrackCartRig : public CameraRig {
protected:
    SplineTrack& Track(std::vector<Vector3> waypoints, bool looped, const Vector3& at = {0, 0, 0})
    {
        GameObject& object = e.CreateGameObject("Track");
        object.transform().localPosition = at;
        auto& track = object.AddComponent<SplineTrack>();
        track.m_Waypoints = std::move(waypoints);
        track.m_Looped = looped;
        return track;
    }

    // The start position is stored as given and may lie outside the track, as in the looped case
    // that starts at -1.
    TrackCart& Cart(SplineTrack& track, float speed, float position = 0.0f)
    {
        auto& cart = e.CreateGameObject("Cart").AddComponent<TrackCart>();
        cart.m_Path = &track;
        cart.m_Speed = speed;
        cart.m_Position = position;
        return cart;
    }
};

TEST_F(TrackCartRig, MovesAtItsSpeedAlongTheTrackFacingTheWayItGoes)
{
    SplineTrack& track = Track({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}, false, {0, 5, 0});  // waypoints are local
    EXPECT_NEAR(10.0f, track.length(), 1e-3f);
    TrackCart& cart = Cart(track, 2.0f);
    Run(1.0);
    EXPECT_NEAR(2.0f, cart.m_Position, 1e-4f);
    ExpectNear({2, 5, 0}, cart.transform().position(), 0.02f);
    ExpectNear({1, 0, 0}, cart.transform().forward(), 1e-3f);
    // 1.5 s more at 2 units/s brings the cart to 5, beyond the waypoint at 4. The gaps of 4 and 6
    // are unequal, so a position counted in waypoints would not land there.
    Run(1.5);
    ExpectNear({5, 5, 0}, cart.transform().position(), 0.02f);
}

// The length of a curved track is known only once it is measured, so a row can give its result as
// a distance back from the end.
struct EndCase {
    const char* name;
    bool looped;
    float speed;
    float start;
    float expected;  // m_Position after one second...
    bool fromEnd;    // ...counted back from the end of the track
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrackCartEnds : public TrackCartRig, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TrackCartEnds, OpenTrackHoldsAtItsEndsLoopedTrackWraps)
{
    const EndCase& c = GetParam();
    // The same four points make an open path or, looped, a closed curve.
    SplineTrack& track = Track({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, c.looped);
    TrackCart& cart = Cart(track, c.speed, c.start);
    Run(1.0);
    const float length = track.length();
    // Backwards on the loop: 1 - 3 = -2, which is 2 before the end. Forwards from -1: -1 + 3 = 2.
    // On the open track the same -2 is held at 0, and 100 units/s runs into the far end.
    EXPECT_NEAR(c.fromEnd ? length - c.expected : c.expected, cart.m_Position, 1e-3f);
    ExpectNear(track.EvaluatePosition(cart.m_Position), cart.transform().position());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackCartEnds,
                         ::testing::Values(EndCase{"OpenStopsAtTheStart", false, -3.0f, 1.0f, 0.0f, false},
                                           EndCase{"OpenStopsAtTheEnd", false, 100.0f, 0.0f, 0.0f, true},
                                           EndCase{"LoopedWrapsBackwards", true, -3.0f, 1.0f, 2.0f, true},
                                           EndCase{"LoopedWrapsForwards", true, 3.0f, -1.0f, 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackCartRig, LoopedTrackClosesThroughEveryWaypoint)
{
    const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    SplineTrack& track = Track(square, true);
    const float length = track.length();
    // The straight sides add up to 40, so without the closing side the length would be near 30 and
    // fail this check.
    ASSERT_GT(length, 40.0f * 0.9f);
    ExpectNear(track.EvaluatePosition(0.0f), track.EvaluatePosition(length), 1e-3f);
    ExpectNear(square[0], track.EvaluatePosition(0.0f), 1e-4f);
    for (const Vector3& waypoint : square) {
        // Searches the curve at 4001 evenly spaced points, both ends included. For a length of 40
        // they lie 0.01 apart, well within the 0.03 allowed below.
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i <= 4000; ++i)
            nearest = std::min(nearest, Vec3::Distance(waypoint, track.EvaluatePosition(length * i / 4000.0f)));
        EXPECT_LT(nearest, 0.03f);
    }
    // Editing the waypoints takes effect at once.
    track.m_Waypoints[1] = {20, 0, 0};
    // Measured in straight lines, moving this corner takes the loop from 40 to about 54, so a
    // length kept from before the edit would fail.
    EXPECT_GT(track.length(), length + 10.0f);
}

TEST_F(TrackCartRig, TracksWithoutLengthAreHarmless)
{
    SplineTrack& empty = Track({}, false, {1, 2, 3});
    // With no waypoints, the track's own place is the answer at whatever distance.
    ExpectNear({1, 2, 3}, empty.EvaluatePosition(5.0f));
    // A looped track with one point has nothing to wrap by: its length is zero, yet the cart still
    // has to end on the point after moving for several frames.
    SplineTrack& single = Track({{1, 0, 0}}, true);
    EXPECT_EQ(0.0f, single.length());
    ExpectNear({1, 0, 0}, single.EvaluatePosition(5.0f));
    TrackCart& cart = Cart(single, 3.0f);
    Run(0.1);
    ExpectNear({1, 0, 0}, cart.transform().position());
}

}  // namespace
}  // namespace engine
