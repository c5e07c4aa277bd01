#pragma once
// The class-wide slot of a facade that a later folder provides (ads, analytics): the facade
// registers itself when it wakes; callers find it through Instance() and call it through Guarded,
// which reports a missing facade or a failed call as false, so the caller logs its fixed line and
// carries on. `Seam` is the interface deriving from this (CRTP); each interface has its own slot.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Kest {

template <class Seam>
class FacadeSeam {
public:
    // The registered facade, or null (none has woken, or it was destroyed).
    static Seam* Instance() { return dynamic_cast<Seam*>(s_Instance.get()); }
    // The first facade to wake registers itself; later ones leave it in place.
    template <class Facade>
    static void SetInstance(Facade& facade)
    {
        if (!Instance())
            s_Instance = engine::Ref<engine::Object>(static_cast<engine::Object*>(&facade));
    }

    // Calls `call` with the facade. False when there is none or the call failed with any error.
    template <class Call>
    static bool Guarded(Call&& call)
    {
        Seam* seam = Instance();
        if (!seam)
            return false;
        try {
            call(*seam);
            return true;
        } catch (...) {
            return false;
        }
    }

protected:
    ~FacadeSeam() = default;

private:
    inline static engine::Ref<engine::Object> s_Instance;
};

}  // namespace Kest
