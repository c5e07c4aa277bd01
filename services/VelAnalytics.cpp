#include "services/VelAnalytics.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "services/GoogleAnalytics.h"

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void VelAnalytics::LogScreen(const std::string& str)
{
    const std::string title = Filter(str);
    GoogleAnalytics* logger = GoogleAnalytics::Instance();
    if (!logger)
        throw std::runtime_error("no analytics logger");
    logger->LogScreen(title);
    engine().debug.Log(title);
}

std::string VelAnalytics::Filter(const std::string& str)
{
    std::size_t start = 0;
    while (start < str.size() && (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9')))
        ++start;
    // Spaces become "_" (a name character), so one pass that folds each run of other characters
    // into a single "_" does both replacements.
    std::string name;
    name.reserve(str.size() - start);
    bool inRun = false;
    for (std::size_t i = start; i < str.size(); ++i) {
        const char c = str[i] == ' ' ? '_' : str[i];
        if (IsNameCharacter(c)) {
            name += c;
            inRun = false;
        } else if (!inRun) {
            name += '_';
            inRun = true;
        }
    }
    return name;
}

void VelAnalytics::Awake()
{
    if (s_Instance)
        return;
    s_Instance = engine::Ref<VelAnalytics>(this);
    SetInstance(*this);
    engine().DontDestroyOnLoad(gameObject());  // as the logger: one in the start scene serves the run
}

void VelAnalytics::describe(engine::TypeBuilder<VelAnalytics>& type)
{
    type.operation("LogScreen", &VelAnalytics::LogScreen);
}
