#pragma once
// The analytics facade of gameplay and the menus: cleans a free-form name into a safe screen name
// (Filter), hands it to the GoogleAnalytics logger and writes it to the debug log. It catches
// nothing: a missing logger is an error the caller's route reports with its own line. It
// registers itself as the game's IAnalytics when it wakes and, like the logger, keeps its object
// through scene loads.

#include <string>

#include "core/IAnalytics.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class VelAnalytics : public engine::Component, public Kest::IAnalytics {
public:
    // The first facade to wake; null before that or once it is destroyed.
    static VelAnalytics* Instance() { return s_Instance.get(); }

    // Sends Filter(str) as a screen view; throws std::runtime_error when there is no logger.
    void LogScreen(const std::string& str) override;
    // Drops leading ".", digits and spaces, turns spaces into "_", then every run of characters
    // other than letters, digits and "_" into one "_": "3. Hunt Rabbits!" -> "Hunt_Rabbits_".
    static std::string Filter(const std::string& str);

    void Awake() override;

    static void describe(engine::TypeBuilder<VelAnalytics>& type);

private:
    inline static engine::Ref<VelAnalytics> s_Instance;
};
