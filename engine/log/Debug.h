#pragma once
// The debug log: Log, LogWarning and LogError lines go to every attached sink, in attach order.
// One Debug belongs to each Engine; code that has no engine at hand is handed a Debug&.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

// Text used for a level in printed lines: "Log", "Warning", "Error".
const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Keeps every line it is given; tests read `lines` to check exact texts.
class CapturingSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    void Write(LogLevel level, std::string_view text) override;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }
};

class Debug {
public:
    void Log(std::string_view text) { Write(LogLevel::Log, text); }
    void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // The sink is shared: the caller may keep its own handle to read it back.
    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace engine
