#pragma once
// What gameplay and the menus ask of the analytics facade (`VelAnalytics`): report a screen name.
// The facade cleans the name, sends it and writes the cleaned name to the debug log; it catches
// nothing. It registers itself with SetInstance when it wakes; until then Instance() is null, and
// every caller treats that as a failed call:
//
//     if (!IAnalytics::Guarded([&](IAnalytics& a) { a.LogScreen(str); }))
//         engine().debug.Log("Analytic Error");

#include <string>

#include "core/FacadeSeam.h"

namespace Kest {

class IAnalytics : public FacadeSeam<IAnalytics> {
public:
    virtual void LogScreen(const std::string& str) = 0;

protected:
    ~IAnalytics() = default;
};

}  // namespace Kest
