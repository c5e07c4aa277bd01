#pragma once
// The ads' start-up object: it holds the in-house banner style the game shows and runs the start-up
// sequence when it starts: the screen is kept awake, its object survives scene loads, the pacing
// counters are promoted ("AddsController" 1 opens "AdsEnabled" and "FullAds"; "Show_Ads" opens
// when it was open or ads are enabled), then the app-open placement is asked for after 7 s and the
// banner 2 s later (both waits in game time).

#include <utility>

#include "engine/core/Ref.h"
#include "engine/registry/FieldCodec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Adds : public engine::Component {
public:
    enum class BannerType : int { TopBanner = 0, SmartBanner = 1, None = 2 };

    static constexpr double kAppOpenDelay = 7.0;  // seconds of game time after start
    static constexpr double kBannerDelay = 2.0;   // seconds of game time after the app-open request

    BannerType Banner = BannerType::None;

    // The first Adds to wake; null before that or once it is destroyed.
    static Adds* Instance() { return s_Instance.get(); }

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<Adds>& type);

private:
    engine::Routine StartUp();
    void PromoteCounters();

    inline static engine::Ref<Adds> s_Instance;
};

template <>
struct engine::EnumNames<Adds::BannerType> {
    using B = Adds::BannerType;
    static constexpr std::pair<const char*, B> values[] = {
        {"TopBanner", B::TopBanner}, {"SmartBanner", B::SmartBanner}, {"None", B::None}};
};
