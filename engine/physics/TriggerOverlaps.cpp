/*
 * Turns Bullet's trigger contacts into enter and exit callbacks by comparing one step's set of
 * touching pairs with the previous one. Find rebuilds the sorted pair list, merges it against the
 * old one into events_ and then makes it the current list; Dispatch must follow to walk those
 * events. Leave can be called from inside a callback, so Dispatch and CancelPendingEvents share
 * dispatching_, inDispatch_ and each event's live and delivered marks.
 */
#include "engine/physics/TriggerOverlaps.h"

#include <algorithm>

#include "engine/physics/BulletWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

void TriggerOverlaps::Find(const BulletWorld& bullet)
{
    found_.clear();
    for (const btPersistentManifold* manifold : bullet.dispatcher.triggerManifolds) {
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet can keep points whose shapes are slightly apart; a positive distance is such
            // a gap, while exactly zero counts as touching.
            if (point.getDistance() > 0.0f)
                continue;
            Collider* c0 = BulletWorld::ColliderOf(o0, point.m_index0);
            Collider* c1 = BulletWorld::ColliderOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // Lower id first, so a pair gets the same key whichever order Bullet holds its bodies
            // in.
            if (c1->id_ < c0->id_)
                std::swap(c0, c1);
            found_.push_back({PairKey(*c0, *c1), c0, c1});
        }
    }
    std::sort(found_.begin(), found_.end());
    // A pair appears once per touching contact point; sorting has put equal keys side by side,
    // which std::unique needs.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());

    // Enters are pairs new in found_, exits pairs gone from overlaps_; both lists are sorted.
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Merge of two sorted lists. With old keys 1, 3 and new keys 1, 4: 1 is in both and yields
    // nothing, 3 < 4 gives an exit, then the old list is used up and 4 gives an enter.
    while (i < overlaps_.size() || j < found_.size()) {
        if (j == found_.size() || (i < overlaps_.size() && overlaps_[i].key < found_[j].key)) {
            events_.push_back({overlaps_[i].key, Ref<Collider>(overlaps_[i].a), Ref<Collider>(overlaps_[i].b), false});
            ++i;
        } else if (i == overlaps_.size() || found_[j].key < overlaps_[i].key) {
            events_.push_back({found_[j].key, Ref<Collider>(found_[j].a), Ref<Collider>(found_[j].b), true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // found_ now holds the older pairs, possibly stale, until the next Find clears it.
    overlaps_.swap(found_);
}

void TriggerOverlaps::Dispatch()
{
    // Callbacks may disable or destroy colliders: Leave then settles the events not yet
    // delivered, so each side sees an enter and its exit exactly once, in that order.
    inDispatch_ = true;
    for (dispatching_ = 0; dispatching_ < events_.size(); ++dispatching_) {
        if (!events_[dispatching_].live)
            continue;
        Collider* a = events_[dispatching_].a.get();
        Collider* b = events_[dispatching_].b.get();
        const bool enter = events_[dispatching_].enter;
        if (!a || !b)
            continue;
        // Marked before the call, so a Leave made inside this callback already counts a's side as
        // having seen the enter.
        events_[dispatching_].delivered |= 1;
        Deliver(*a, *b, enter);
        // The first callback may have cancelled this event or destroyed a collider, so both the
        // mark and the refs are read again.
        if (!events_[dispatching_].live)
            continue;
        a = events_[dispatching_].a.get();
        b = events_[dispatching_].b.get();
        if (!a || !b)
            continue;
        events_[dispatching_].delivered |= 2;
        Deliver(*b, *a, enter);
    }
    inDispatch_ = false;
    events_.clear();
}

std::vector<TriggerOverlaps::Exit> TriggerOverlaps::Leave(Collider& collider)
{
    std::vector<Exit> exits;
    // Takes the pairs out so that no raw pointer to the collider stays behind and the next Find
    // reports no second exit. Erasing keeps the rest sorted for the merge.
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->a == &collider || it->b == &collider) {
            exits.push_back({it->key, Ref<Collider>(it->a), Ref<Collider>(it->b), 3});
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
    if (inDispatch_)
        CancelPendingEvents(collider, exits);
    return exits;
}

void TriggerOverlaps::Deliver(const std::vector<Exit>& exits)
{
    for (const Exit& exit : exits) {
        if ((exit.sides & 1) && exit.a && exit.b)
            Deliver(*exit.a, *exit.b, false);
        // The refs are tested again because the first side's callback may have destroyed either
        // collider.
        if ((exit.sides & 2) && exit.a && exit.b)
            Deliver(*exit.b, *exit.a, false);
    }
}

TriggerOverlaps::TriggerOverlaps()
{
    overlaps_.reserve(64);
    found_.reserve(64);
    events_.reserve(64);
}

void TriggerOverlaps::CancelPendingEvents(Collider& collider, std::vector<Exit>& exits)
{
    // Events before dispatching_ are finished, so only the current one and those after it can
    // change.
    for (std::size_t i = dispatching_; i < events_.size(); ++i) {
        TriggerEvent& event = events_[i];
        if (!event.live || (event.a.get() != &collider && event.b.get() != &collider))
            continue;
        const bool current = i == dispatching_;
        if (current && !event.enter)
            continue;  // its exit is being delivered right now
        event.live = false;
        if (event.enter) {
            // An enter not yet delivered (to one side or both) becomes no exit for that side.
            for (Exit& exit : exits) {
                // If the collider leaves during a's enter call, delivered is 1 and only a gets an
                // exit; during b's call it is 3 and both do. A later event has reached nobody,
                // hence 0.
                if (exit.key == event.key)
                    exit.sides = current ? event.delivered : 0;
            }
        } else {
            // A pending exit's pair was already dropped from overlaps_ by Find, so Leave's own
            // loop cannot have found it.
            exits.push_back({event.key, event.a, event.b, 3});
        }
    }
}

void TriggerOverlaps::Deliver(Collider& self, Collider& other, bool enter)
{
    GameObject& target = self.gameObject();
    const Ref<GameObject> targetAlive(target);
    const Ref<Collider> otherAlive(other);
    const auto& components = target.components();
    // Indexing and rereading size() keep the loop valid if a callback adds components. The alive
    // test comes before the next pass because the list belongs to the target.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->isActiveAndEnabled())
            continue;
        if (enter)
            component->OnTriggerEnter(other);
        else
            component->OnTriggerExit(other);
        if (!targetAlive || !otherAlive)
            return;
    }
}

std::uint64_t TriggerOverlaps::PairKey(const Collider& a, const Collider& b)
{
    // Ids 3 and 7 give 3 * 2^32 + 7, so keys sort by the first id, then by the second.
    return (a.id_ << 32) | (b.id_ & 0xFFFFFFFFu);
}

}  // namespace engine
