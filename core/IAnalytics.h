#pragma once
// What gameplay and the menus ask of the analytics facade (`VelAnalytics`): report a screen name.
// The facade cleans the name, sends it and writes the cleaned name to the debug log; it catches
// nothing. It registers itself with SetInstance when it wakes; until then Instance() is null, and
// every caller treats that as a failed call:
//
//     if (!IAnalytics::Guarded([&](IAnalytics& a) { a.LogScreen(str); }))
//         engine().debug.Log("Analytic Error");

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Kest {

class IAnalytics {
public:
    virtual void LogScreen(const std::string& str) = 0;

    // The registered facade, or null (none has woken, or it was destroyed).
    static IAnalytics* Instance() { return dynamic_cast<IAnalytics*>(s_Instance.get()); }
    // The first facade to wake registers itself; later ones leave it in place.
    template <class Facade>
    static void SetInstance(Facade& facade)
    {
        if (!Instance())
            s_Instance = engine::Ref<engine::Object>(static_cast<engine::Object*>(&facade));
    }

    // Calls `call` with the facade. False when there is none or the call failed with any error;
    // the caller logs its own fixed line then.
    template <class Call>
    static bool Guarded(Call&& call)
    {
        IAnalytics* analytics = Instance();
        if (!analytics)
            return false;
        try {
            call(*analytics);
            return true;
        } catch (...) {
            return false;
        }
    }

protected:
    ~IAnalytics() = default;

private:
    inline static engine::Ref<engine::Object> s_Instance;
};

}  // namespace Kest
