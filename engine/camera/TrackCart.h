#pragma once
// Moves its object along a SplineTrack at a steady speed each frame, facing the direction of
// travel. Give a virtual camera this object as its follow target (or put the camera on it) for a
// dolly shot. m_Position is a distance along the track (see SplineTrack.h), wrapped on a looped
// track and held at the ends of an open one.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class SplineTrack;
template <class T>
class TypeBuilder;

class TrackCart : public Component {
public:
    Ref<SplineTrack> m_Path;
    float m_Position = 0.0f;  // distance along the track, track units
    float m_Speed = 0.0f;     // track units per second of game time; negative runs backwards

    // Puts the object at m_Position now, without moving on.
    void SetCartPosition(float distance);

    void Update() override;

    static void describe(TypeBuilder<TrackCart>& type);

private:
    void Place(const SplineTrack& path);
};

}  // namespace engine
