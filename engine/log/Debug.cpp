/*
 * Passes each log line to the attached sinks in turn. One kind of sink stores its lines so that
 * they can be counted afterwards.
 */
#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Log";
}

void CapturingSink::Write(LogLevel level, std::string_view text)
{
    lines.push_back({level, std::string(text)});
}

bool CapturingSink::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

// Matches whole lines, not substrings, and ignores the level.
int CapturingSink::Count(std::string_view text) const
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const Line& line) { return line.text == text; }));
}

void Debug::Write(LogLevel level, std::string_view text)
{
    for (const auto& sink : sinks_)
        sink->Write(level, text);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink)
{
    // Dropping null here lets Write call every entry unchecked.
    if (sink)
        sinks_.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink)
{
    // Removes every entry for the sink, even if it was added twice.
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

}  // namespace engine
