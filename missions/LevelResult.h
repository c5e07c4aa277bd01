#pragma once
// Measures one run of a level that keeps a best result (save/LevelBests.h) and offers it when the
// level is won: Begin starts the run (the strike count at 0, the clock at the current game time),
// Strike counts a press of the strike button, Record offers the strikes or the milliseconds of game
// time since Begin, once. The strike button is shared by every level, so Strike counts only while
// this object is active (its level is the one being played) and the run has begun and not ended.
// A skipped or failed level never calls Record, so it keeps no result.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class LevelResult : public engine::Component {
public:
    int Level = 0;  // whose best this run may beat

    int strikes = 0;         // strike presses since Begin (set by code)
    bool running = false;    // between Begin and Record (set by code)

    void Begin();
    void Strike();
    // Ends the run and offers its result; the first call after a Begin only.
    void Record();
    // Milliseconds of game time since Begin (0 before it).
    int ElapsedMilliseconds() const;

    static void describe(engine::TypeBuilder<LevelResult>& type);

private:
    double startedAt_ = 0.0;  // game time of the last Begin
    bool begun_ = false;
};
