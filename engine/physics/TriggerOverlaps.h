#pragma once
// The trigger overlaps of the physics world, step to step: after each step Find compares the
// overlaps in the trigger pairs' contacts with the last step's, and Dispatch reports the enters and
// exits to every enabled component of both objects (OnTriggerEnter, OnTriggerExit). A collider that
// leaves the world has its overlaps ended at once (Leave, then Deliver once it has gone), also in
// the middle of a dispatch, so each side sees an enter and its exit exactly once, in that order.
// Owned by PhysicsWorld; the lists keep their capacity, so a steady step allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class BulletWorld;

class TriggerOverlaps {
public:
    // An overlap ended by a collider leaving; `sides` says which sides still get the exit.
    struct Exit {
        std::uint64_t key = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint8_t sides = 3;
    };

    // Finds this step's overlaps in `bullet`'s trigger manifolds and queues what changed.
    void Find(const BulletWorld& bullet);
    // Delivers what Find queued. Callbacks may disable or destroy colliders (see Leave).
    void Dispatch();
    // Ends every overlap of `collider`, which is leaving the world, and settles the events of a
    // dispatch under way: returns the exits still owed, for Deliver once the collider has left.
    std::vector<Exit> Leave(Collider& collider);
    static void Deliver(const std::vector<Exit>& exits);

    TriggerOverlaps();

private:
    // An overlap of two colliders, `a` the one registered first; key orders pairs deterministically.
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool operator<(const Pair& other) const { return key < other.key; }
    };
    struct TriggerEvent {
        std::uint64_t key = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        bool enter = false;
        bool live = true;
        std::uint8_t delivered = 0;  // bit 0: a's side has been called, bit 1: b's side
    };

    void CancelPendingEvents(Collider& collider, std::vector<Exit>& exits);
    static void Deliver(Collider& self, Collider& other, bool enter);
    static std::uint64_t PairKey(const Collider& a, const Collider& b);

    // Overlaps of the last step and the one being found, sorted by key. The colliders in them are
    // registered ones: a collider leaving takes its pairs out (Leave).
    std::vector<Pair> overlaps_;
    std::vector<Pair> found_;
    std::vector<TriggerEvent> events_;
    std::size_t dispatching_ = 0;  // index of the event being delivered; later ones are pending
    bool inDispatch_ = false;
};

}  // namespace engine
