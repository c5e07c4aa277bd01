#pragma once
// The state-behaviour classes a controller file may attach to its states, by name. The game adds
// its classes before the first controller that uses them is loaded (controllers are parsed once
// and cached), e.g. `animation.behaviours.Add<Kest::SetBoolBehaviour>("m_AnimatorSetBool")`.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/BehaviourBuilder.h"
#include "engine/animation/BehaviourType.h"

namespace engine {

class BehaviourRegistry {
public:
    // T derives from StateMachineBehaviour, is default- and copy-constructible and has
    // `static void describe(engine::BehaviourBuilder<T>&)`. A second Add of a name replaces the first.
    template <class T>
    void Add(std::string name);
    // Null when no class has that name.
    const BehaviourType* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<BehaviourType>, std::less<>> byName_;
};

template <class T>
void BehaviourRegistry::Add(std::string name)
{
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "a state behaviour derives from StateMachineBehaviour");
    auto type = std::make_unique<BehaviourType>();
    type->name = name;
    type->create = [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); };
    type->copy = [](const StateMachineBehaviour& prototype) {
        return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>(static_cast<const T&>(prototype)));
    };
    BehaviourBuilder<T> builder(*type);
    T::describe(builder);
    byName_[std::move(name)] = std::move(type);
}

}  // namespace engine
