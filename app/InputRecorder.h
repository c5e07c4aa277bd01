#pragma once
// Writes what the player did as an input script (the headless runner's format, README "Input
// scripts"), so that `quillmoss --headless --script FILE` replays it. Each line's "at" is the game
// frame it was applied before, as seconds of 1/60 s frames since launch (the headless runner's
// clock), cut to 0.1 ms so that it still falls inside that frame. The file starts with a comment
// naming the command that replays it, and ends with a "quit" line after the last recorded frame.
//
// Lines are written as they happen and flushed after every frame that wrote some, so a recording
// survives a crash of the game up to the frame before it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/InputScript.h"

class InputRecorder {
public:
    bool isOpen() const { return file_ != nullptr; }

    // Starts a recording of a run of `scene` seeded with `seed`; false with a message naming the
    // file when it cannot be written.
    bool Open(const std::string& path, std::string_view scene, std::uint64_t seed, std::string& error);
    // One action applied before game frame `frame` (the first frame is 1). Kind::Quit is not written.
    void Write(const ScriptAction& action, long frame);
    // After each game frame's actions: makes them safe on disk.
    void Flush();
    // Ends the script after game frame `lastFrame` and closes the file.
    void Close(long lastFrame);

    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The "at" written for actions applied before game frame `frame`.
    static double TimeOfFrame(long frame);

private:
    void WriteAt(long frame);
    void WriteNumber(float value);
    void WriteString(std::string_view text);

    std::FILE* file_ = nullptr;
    bool dirty_ = false;
};
