/*
 * Writes applied input actions to a text script, one JSON-style object per line, that a headless
 * run can replay. Open starts the file with two comment lines, Write appends an action stamped
 * with its frame's time, Flush pushes pending lines out, and Close ends the script with a quit
 * line. They share the file handle, which is null while nothing is being recorded and turns Write,
 * Flush and Close into no-ops.
 */
#include "app/InputRecorder.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/HeadlessRunner.h"

bool InputRecorder::Open(const std::string& path, std::string_view scene, std::uint64_t seed, std::string& error)
{
    // A recording still open is ended first, so its handle isn't leaked.
    if (file_)
        Close(0);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    std::fprintf(file_, "# Input recorded by quillmoss --record. Replay it with a fresh --data-dir:\n");
    // The scene is a string_view and may lack a terminating null, so its length is passed along.
    std::fprintf(file_, "# quillmoss --headless --scene %.*s --seed %llu --script %s\n", static_cast<int>(scene.size()),
                 scene.data(), static_cast<unsigned long long>(seed), path.c_str());
    std::fflush(file_);
    return true;
}

void InputRecorder::Write(const ScriptAction& action, long frame)
{
    using Kind = ScriptAction::Kind;
    // Quit actions are dropped because Close writes the script's quit line itself.
    if (!file_ || action.kind == Kind::Quit)
        return;
    // Starts the object and leaves it open; each case adds its fields with a leading comma, and
    // the brace after the switch ends the line.
    WriteAt(frame);
    switch (action.kind) {
    case Kind::Axis:
        std::fputs(", \"axis\": ", file_);
        WriteString(action.name);
        std::fputs(", \"value\": ", file_);
        WriteNumber(action.x);
        break;
    case Kind::Press:
        std::fputs(", \"press\": ", file_);
        WriteString(action.name);
        break;
    case Kind::Hold:
        std::fputs(", \"hold\": ", file_);
        WriteString(action.name);
        std::fputs(action.flag ? ", \"down\": true" : ", \"down\": false", file_);
        break;
    case Kind::Key:
        std::fputs(", \"key\": ", file_);
        WriteString(action.name);
        break;
    case Kind::Look:
        std::fputs(", \"look\": [", file_);
        WriteNumber(action.x);
        std::fputs(", ", file_);
        WriteNumber(action.y);
        std::fputc(']', file_);
        break;
    case Kind::Click:
        std::fputs(", \"click\": ", file_);
        WriteString(action.name);
        break;
    case Kind::Touch:
        std::fputs(", \"touch\": ", file_);
        WriteString(action.name);
        if (action.hasPoint) {
            std::fputs(", \"point\": [", file_);
            for (std::size_t i = 0; i < action.point.size(); ++i) {
                if (i > 0)
                    std::fputs(", ", file_);
                WriteNumber(action.point[i]);
            }
            std::fputc(']', file_);
        }
        break;
    case Kind::Answer:
        std::fputs(", \"answer\": ", file_);
        WriteString(action.name);
        break;
    case Kind::Focus:
        std::fputs(action.flag ? ", \"focus\": true" : ", \"focus\": false", file_);
        break;
    case Kind::Quit: break;
    }
    std::fputs("}\n", file_);
    dirty_ = true;
}

// Goes to the file only if Write added something since the last flush, so idle calls cost nothing.
void InputRecorder::Flush()
{
    if (file_ && dirty_)
        std::fflush(file_);
    dirty_ = false;
}

void InputRecorder::Close(long lastFrame)
{
    if (!file_)
        return;
    // The runner stops before the frame a quit line falls in: every recorded frame replays.
    WriteAt(lastFrame + 1);
    std::fputs(", \"quit\": true}\n", file_);
    std::fclose(file_);
    file_ = nullptr;
    dirty_ = false;
}

InputRecorder::~InputRecorder()
{
    if (file_)
        std::fclose(file_);  // no quit line: whoever forgot Close gets a script that runs to its end
}

double InputRecorder::TimeOfFrame(long frame)
{
    // The runner applies a line before the first frame whose time frame / 60 reaches "at"; cutting
    // the exact time down to 0.1 ms keeps it above the previous frame's time (1/60 s earlier).
    const double exact = static_cast<double>(frame) * HeadlessRunner::kFrameSeconds;
    // Frame 1 is 0.01666... s, cut to 0.0166. The 1e-6 covers floating-point error: frame 3 may
    // come out a hair under 500 steps, and would otherwise drop to 0.0499 instead of 0.0500.
    return std::floor(exact * 1e4 + 1e-6) / 1e4;
}

void InputRecorder::WriteAt(long frame)
{
    // Four decimals match TimeOfFrame's 0.1 ms steps, so printing can't round the time up past its
    // frame.
    std::fprintf(file_, "{\"at\": %.4f", TimeOfFrame(frame));
}

void InputRecorder::WriteNumber(float value)
{
    // The shortest text that reads back as the same float, so a replay feeds identical values.
    char text[32];
    // to_chars adds no terminating null, so the length comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::fwrite(text, 1, static_cast<std::size_t>(result.ptr - text), file_);
}

void InputRecorder::WriteString(std::string_view text)
{
    std::fputc('"', file_);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            std::fprintf(file_, "\\%c", c);
        else if (u < 0x20)
            std::fprintf(file_, "\\u%04x", u);
        else
            std::fputc(c, file_);
    }
    std::fputc('"', file_);
}
