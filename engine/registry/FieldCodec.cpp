/*
 * Turns JSON values from scene files into component fields, refusing a wrong type or an
 * out-of-range number through LoadContext::Fail. Plain values are checked and written at once.
 * Event calls name objects by path, so they take two stages: Read checks the shape of the list and
 * queues a resolver for each call, and LoadContext::RunDeferred later has ResolveCall find the
 * target, bind the invoker and read the argument. RefTarget splits a reference into path and
 * component name and picks the matching part of an object, both for event arguments and for the
 * Ref codec in the header.
 */
#include "engine/registry/FieldCodec.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

std::string Got(const nlohmann::json& value)
{
    return std::string("got ") + value.type_name();
}

// Needs a list of exactly count numbers. A fault part-way leaves the earlier elements already
// written, so a caller that must keep its old value reads into a temporary.
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t count, LoadContext& context)
{
    if (!value.is_array() || value.size() != count)
        return context.Fail("expected a list of " + std::to_string(count) + " numbers, " + Got(value));
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number())
            return context.Fail("expected a number at index " + std::to_string(i) + ", " + Got(value[i]));
        out[i] = value[i].get<float>();
        // 1e39 is a valid JSON number but lies beyond the float maximum of about 3.4e38, so it
        // becomes infinity on conversion and is refused here.
        if (!std::isfinite(out[i]))
            return context.Fail("number out of range at index " + std::to_string(i) + ": " + value[i].dump());
    }
    return true;
}

// Fills arg from the JSON value for an operation that takes `kind`.
bool ReadArg(const nlohmann::json* value, ArgKind kind, EventArg& arg, LoadContext& context)
{
    arg.kind = kind;
    const bool absent = !value || value->is_null();
    switch (kind) {
    case ArgKind::None:
        // An explicit null counts as no argument; for anything else, Fail's false becomes the
        // result.
        return absent || context.Fail("takes no argument");
    case ArgKind::Bool:
        if (absent || !value->is_boolean())
            return context.Fail("argument must be a bool");
        arg.boolValue = value->get<bool>();
        return true;
    case ArgKind::Int:
        // The JSON library stores 3.0 as a floating-point number, so it is refused here, while the
        // Float case below takes both 3 and 3.0.
        if (absent || !value->is_number_integer())
            return context.Fail("argument must be an integer");
        return FieldCodec<int>::Read(*value, arg.intValue, context);
    case ArgKind::Float:
        if (absent || !value->is_number())
            return context.Fail("argument must be a number");
        return FieldCodec<float>::Read(*value, arg.floatValue, context);
    case ArgKind::String:
        if (absent || !value->is_string())
            return context.Fail("argument must be a string");
        arg.stringValue = value->get<std::string>();
        return true;
    case ArgKind::Object: {
        if (absent)
            return true;  // a null object argument
        std::string path;
        std::string component;
        if (!RefTarget::Parse(*value, path, component, context))
            return false;
        GameObject* object = context.Resolve(path);
        if (!object)
            return context.Fail("argument is a reference to no object \"" + path + "\"");
        // This cast accepts every object, so the component name alone decides, and an empty name
        // gives the GameObject itself. ObjectArgAs narrows the result to the operation's parameter
        // type at each call.
        Object* found = RefTarget::Find(*object, component, [](Object* o) { return o; }, context);
        if (!found)
            return context.Fail("argument \"" + path + "\" has no component \"" + component + "\"");
        arg.objectValue = Ref<Object>(found);
        return true;
    }
    }
    // Reached only by a kind outside the cases above. No message is set here, so RunDeferred
    // reports "could not be resolved".
    return false;
}

// Binds one event call to its target, operation and argument. It relies on
// FieldCodec<SceneEvent>::Read having checked that "target" and "call" are present as strings,
// because indexing a const JSON object with a missing key is undefined.
bool ResolveCall(const nlohmann::json& entry, SceneEvent::PersistentCall& call, LoadContext& context)
{
    const std::string path = entry["target"].get<std::string>();
    const std::string component = entry.value("component", std::string());
    const std::string op = entry["call"].get<std::string>();
    const nlohmann::json* argValue = entry.contains("arg") ? &entry["arg"] : nullptr;
    GameObject* object = context.Resolve(path);
    if (!object)
        return context.Fail("event target is a reference to no object \"" + path + "\"");
    call.call = op;
    // SetActive acts on the GameObject, so it is taken only when no component is named. With one
    // named, it is looked up like an ordinary operation.
    if (component.empty() && op == "SetActive") {
        call.target = Ref<Object>(object);
        call.invoke = [](Object& target, const EventArg& arg) { static_cast<GameObject&>(target).SetActive(arg.boolValue); };
        return ReadArg(argValue, ArgKind::Bool, call.arg, context);
    }
    const ComponentRegistry& registry = context.engine.registry;
    // With no component named, the first one in order whose type has the operation wins.
    for (const auto& owned : object->components()) {
        const ComponentType* type = registry.TypeOf(*owned);
        if (!type || (!component.empty() && type->name != component))
            continue;
        // Tested before the registered operations, so it hides one of the same name. With no
        // component named, it binds to the first registered component.
        if (op == "SetEnabled") {
            call.target = Ref<Object>(owned.get());
            call.invoke = [](Object& target, const EventArg& arg) { static_cast<Component&>(target).setEnabled(arg.boolValue); };
            return ReadArg(argValue, ArgKind::Bool, call.arg, context);
        }
        const OperationInfo* info = type->FindOperation(op);
        if (!info)
            continue;
        call.target = Ref<Object>(owned.get());
        // Copied so that the closure owns the function and keeps no pointer into the registry. The
        // cast holds because the target is the very component whose type was looked up.
        auto invoke = info->invoke;
        call.invoke = [invoke](Object& target, const EventArg& arg) { invoke(static_cast<Component&>(target), arg); };
        return ReadArg(argValue, info->arg, call.arg, context);
    }
    if (!component.empty())
        return context.Fail("\"" + path + "\" has no component \"" + component + "\" with operation \"" + op + "\"");
    return context.Fail("unknown operation \"" + op + "\" on \"" + path + "\"");
}

}  // namespace

bool FieldCodec<bool>::Read(const nlohmann::json& value, bool& out, LoadContext& context)
{
    if (!value.is_boolean())
        return context.Fail("expected a bool, " + Got(value));
    out = value.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const nlohmann::json& value, int& out, LoadContext& context)
{
    if (!value.is_number_integer())
        return context.Fail("expected an integer, " + Got(value));
    // Unsigned values are capped at 2^40 before the signed conversion. Uncapped,
    // 18446744073709551615 would turn into -1 and pass the range check; capped, it is still far
    // above 2147483647 and fails.
    const auto wide = value.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                       value.get<unsigned long long>(), 1ull << 40))
                                                 : value.get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return context.Fail("integer out of range: " + value.dump());
    out = static_cast<int>(wide);
    return true;
}

bool FieldCodec<float>::Read(const nlohmann::json& value, float& out, LoadContext& context)
{
    if (!value.is_number())
        return context.Fail("expected a number, " + Got(value));
    out = value.get<float>();
    if (!std::isfinite(out))
        return context.Fail("number out of range: " + value.dump());
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& value, std::string& out, LoadContext& context)
{
    if (!value.is_string())
        return context.Fail("expected a string, " + Got(value));
    out = value.get<std::string>();
    return true;
}

bool FieldCodec<Vector2>::Read(const nlohmann::json& value, Vector2& out, LoadContext& context)
{
    // Writes through &out.x as an array, so x and y must stay adjacent floats in that order.
    // Vector3 below needs the same of x, y and z.
    return ReadFloats(value, &out.x, 2, context);
}

bool FieldCodec<Vector3>::Read(const nlohmann::json& value, Vector3& out, LoadContext& context)
{
    return ReadFloats(value, &out.x, 3, context);
}

bool FieldCodec<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, LoadContext& context)
{
    // Read into a temporary so that a faulty list, such as [0, 90] with its two numbers, leaves
    // out unchanged.
    float euler[3] = {};
    if (!ReadFloats(value, euler, 3, context))
        return false;
    out = Quat::Euler(euler[0], euler[1], euler[2]);
    return true;
}

bool FieldCodec<SceneEvent>::Read(const nlohmann::json& value, SceneEvent& out, LoadContext& context)
{
    if (!value.is_array())
        return context.Fail("expected a list of calls, " + Got(value));
    // Sized once before the loop, because the resolvers keep pointers to these elements. The list
    // must not be resized or destroyed until RunDeferred has run.
    out.calls.clear();
    out.calls.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() || !entry.contains("call") ||
            !entry["call"].is_string())
            return context.Fail("call " + std::to_string(i) + " needs a \"target\" path and a \"call\" name");
        // A misspelt key such as "args" fails the load instead of being silently ignored.
        for (const auto& [key, unused] : entry.items()) {
            if (key != "target" && key != "call" && key != "arg" && key != "component")
                return context.Fail("call " + std::to_string(i) + " has unknown key \"" + key + "\"");
        }
        if (entry.contains("component") && !entry["component"].is_string())
            return context.Fail("call " + std::to_string(i) + ": \"component\" must be a string");
        SceneEvent::PersistentCall* call = &out.calls[i];
        // The closure copies entry, so it does not depend on the parsed JSON staying alive. It has
        // to wait because the target may be created later in the same load.
        context.Defer([entry, call](LoadContext& ctx) { return ResolveCall(entry, *call, ctx); });
    }
    return true;
}

bool RefTarget::Parse(const nlohmann::json& value, std::string& path, std::string& component, LoadContext& context)
{
    path.clear();
    component.clear();
    if (value.is_null())
        return true;
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        return context.Fail("expected {\"ref\": \"/Path\"} or null, " + Got(value));
    for (const auto& [key, unused] : value.items()) {
        if (key != "ref" && key != "component")
            return context.Fail("reference has unknown key \"" + key + "\"");
    }
    path = value["ref"].get<std::string>();
    // {"ref": ""} is refused too, which leaves null as the one value that yields an empty path.
    if (path.empty() || path.front() != '/')
        return context.Fail("reference path must start with '/': \"" + path + "\"");
    if (value.contains("component")) {
        if (!value["component"].is_string())
            return context.Fail("reference \"component\" must be a string");
        component = value["component"].get<std::string>();
    }
    return true;
}

// The cast decides which part fits. With no component named, Ref<Transform> rejects the GameObject
// and takes its transform, while Ref<Light> rejects both and gets the first component that
// converts to Light.
Object* RefTarget::Find(GameObject& object, const std::string& component, Object* (*cast)(Object*),
                        LoadContext& context)
{
    if (component.empty()) {
        if (Object* whole = cast(&object))
            return whole;
    }
    if (component.empty() || component == "Transform") {
        if (Object* transform = cast(&object.transform()))
            return transform;
    }
    const ComponentRegistry& registry = context.engine.registry;
    for (const auto& owned : object.components()) {
        // A given name must equal the registered one and the cast must accept the component as
        // well; if either fails, the search moves on.
        if (!component.empty()) {
            const ComponentType* type = registry.TypeOf(*owned);
            if (!type || type->name != component)
                continue;
        }
        if (Object* found = cast(owned.get()))
            return found;
    }
    return nullptr;
}

}  // namespace engine
