#pragma once
// Handed to a state-behaviour class's `describe` to list the fields a controller file may set:
//
//   void SetBoolOnState::describe(engine::BehaviourBuilder<SetBoolOnState>& type)
//   {
//       type.field("BoolString", &SetBoolOnState::BoolString).field("BoolEnterValue", &SetBoolOnState::BoolEnterValue);
//   }
//
// Values are read with the scene files' FieldCodec, so the same value forms apply.

#include "engine/animation/BehaviourType.h"
#include "engine/registry/FieldCodec.h"

namespace engine {

template <class T>
class BehaviourBuilder {
public:
    explicit BehaviourBuilder(BehaviourType& type) : type_(type) {}

    template <class F>
    BehaviourBuilder& field(const char* name, F T::*member)
    {
        type_.fields[name] = [member](StateMachineBehaviour& behaviour, const nlohmann::json& value,
                                      LoadContext& context) {
            return FieldCodec<F>::Read(value, static_cast<T&>(behaviour).*member, context);
        };
        return *this;
    }

private:
    BehaviourType& type_;
};

}  // namespace engine
