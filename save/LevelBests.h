#pragma once
// The best result of the levels that keep one, in the preference keys of SaveKeys: the strikes
// of the hunts (levels 0 and 3: the presses of the strike button from the level's start to its
// win, fewer is better) and the time of the race against the clock (level 4: milliseconds of game
// time from the clock's start to the last ring, shorter is better). A key reads 0 until the level
// is won once; a result replaces the stored best only when it beats it.

namespace engine {
class PreferenceStore;
}  // namespace engine

class LevelBests {
public:
    enum class Measure { None, Strikes, Time };

    // What `level` keeps as its best; None for the levels without one.
    static Measure MeasureOf(int level);
    // The key holding `level`'s best; null for the levels without one.
    static const char* KeyOf(int level);
    // The stored best of `level`; 0 when there is none (never won, or a level without one).
    static int Read(engine::PreferenceStore& keys, int level);
    // Stores `result` as `level`'s best when there is none yet or it is lower than the stored one;
    // true when it was stored. A result below 1 is no result and changes nothing.
    static bool Offer(engine::PreferenceStore& keys, int level, int result);
};
