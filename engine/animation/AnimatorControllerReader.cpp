/*
 * Turns a parsed JSON document into a compiled animator controller, or into one error message that
 * says where the fault lies. A recursive walk fills the controller step by step: parameters,
 * default state, states with their clips, behaviours and transitions, then the any-state
 * transitions. The walk's methods share one LoadContext, moving its current place along as they
 * descend, so a failure is reported against the place set at that moment. They return false at the
 * first fault and their callers pass it straight up, leaving a half-filled controller for the
 * entry point to drop. State and parameter names are stored as plain text during the walk. After
 * it come the context's deferred work and then Compile, which resolves those names.
 */
#include "engine/animation/AnimatorControllerReader.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/animation/BehaviourRegistry.h"
#include "engine/registry/FieldCodec.h"
#include "engine/registry/LoadContext.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Walks one controller document; every fault goes through the LoadContext, which keeps the first.
// The context's object path holds the state, its component slot the part of the state.
class Parser {
public:
    // Both arguments are kept by reference, so the context and the registry must outlive the
    // parser.
    Parser(LoadContext& context, const BehaviourRegistry& behaviours) : context_(context), behaviours_(behaviours) {}

    // Fills `out` in a fixed order and leaves it partly filled on failure, so the caller must
    // discard it when this returns false.
    bool Document(const json& root, AnimatorController& out)
    {
        // Checked first because it also proves that root is an object. The lookups below use the
        // const operator[], which needs an object and an existing key, hence a contains() test
        // before each of them.
        if (!Keys(root, {"parameters", "defaultState", "states", "anyState"}))
            return false;
        if (root.contains("parameters") && !Parameters(root["parameters"], out))
            return false;
        if (!Optional(root, "defaultState", out.defaultState))
            return false;
        if (!root.contains("states"))
            return context_.Fail("needs a \"states\" list");
        const json& states = root["states"];
        if (!states.is_array())
            return Field("states", [&] { return context_.Fail("expected a list, " + Got(states)); });
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Set afresh for each element because State appends the state's name to it, giving for
            // example states[0] "Idle".
            context_.at.objectPath = "states[" + std::to_string(i) + "]";
            if (!State(states[i], out))
                return false;
        }
        context_.at.objectPath = "anyState";
        // The empty source name marks these as any-state transitions. They are added after those
        // of all the states.
        if (root.contains("anyState") && !Transitions(root["anyState"], std::string(), out))
            return false;
        // Clears the place so that nothing reported after the walk is tied to the last transition
        // read.
        context_.at = {};
        return true;
    }

private:
    static std::string Got(const json& value) { return std::string("got ") + value.type_name(); }

    // Runs `read` with `key` as the current field, then puts the previous field back, on failure
    // too. A fault must therefore be reported inside `read`, while the key is still in place.
    template <class F>
    bool Field(const char* key, F&& read)
    {
        const std::string saved = context_.at.field;
        context_.at.field = key;
        const bool ok = read();
        context_.at.field = saved;
        return ok;
    }

    // Accepts only objects whose keys are all listed, so a misspelt key is an error instead of a
    // silently ignored setting. "comment" passes without being listed, but only with a string
    // value: {"comment": 5} fails as an unknown key. Callers run this before looking into a node,
    // since it also settles that the node is an object.
    bool Keys(const json& node, std::initializer_list<const char*> allowed)
    {
        if (!node.is_object())
            return context_.Fail("expected an object, " + Got(node));
        for (const auto& [key, value] : node.items()) {
            bool known = key == "comment" && value.is_string();
            for (const char* name : allowed)
                known = known || key == name;
            if (!known)
                return context_.Fail("unknown key \"" + key + "\"");
        }
        return true;
    }

    // A missing key succeeds and leaves `out` untouched, so the defaults are those of the struct
    // being filled. A key that is present with null is not treated as missing; it goes to the
    // codec like any other value.
    template <class T>
    bool Optional(const json& node, const char* key, T& out)
    {
        if (!node.contains(key))
            return true;
        return Field(key, [&] { return FieldCodec<T>::Read(node[key], out, context_); });
    }

    // A missing key is reported against the enclosing object, because there is no field to point
    // at. A bad value is reported against the key itself, through Optional.
    template <class T>
    bool Required(const json& node, const char* key, T& out)
    {
        if (!node.contains(key))
            return context_.Fail(std::string("needs \"") + key + "\"");
        return Optional(node, key, out);
    }

    // Each entry is either a bare type name, "Walk": "float", or an object with "type" and an
    // optional "default".
    bool Parameters(const json& node, AnimatorController& out)
    {
        context_.at.objectPath = "parameters";
        if (!node.is_object())
            return context_.Fail("expected an object of name: type, " + Got(node));
        // The JSON library keeps object keys sorted, so parameters are added in name order and not
        // in file order: Attack comes before Walk even if the file lists Walk first.
        for (const auto& [name, value] : node.items()) {
            context_.at.component = "\"" + name + "\"";
            std::string typeName;
            // Stays null in the short form and when no "default" is given; the parameter then
            // keeps its struct defaults of 0, 0 and false.
            const json* initial = nullptr;
            if (value.is_string()) {
                typeName = value.get<std::string>();
            } else {
                if (!Keys(value, {"type", "default"}) || !Required(value, "type", typeName))
                    return false;
                if (value.contains("default"))
                    initial = &value["default"];
            }
            // Float is only a placeholder until the type name is matched below. The reference is
            // used within this pass only, as adding the next parameter may move the vector's
            // elements.
            AnimatorParameter& parameter = out.AddParameter(name, AnimatorParameterType::Float);
            if (typeName == "float") {
                parameter.type = AnimatorParameterType::Float;
                if (initial && !Field("default", [&] { return FieldCodec<float>::Read(*initial, parameter.defaultFloat, context_); }))
                    return false;
            } else if (typeName == "int") {
                parameter.type = AnimatorParameterType::Int;
                if (initial && !Field("default", [&] { return FieldCodec<int>::Read(*initial, parameter.defaultInt, context_); }))
                    return false;
            } else if (typeName == "bool") {
                parameter.type = AnimatorParameterType::Bool;
                if (initial && !Field("default", [&] { return FieldCodec<bool>::Read(*initial, parameter.defaultBool, context_); }))
                    return false;
            } else if (typeName == "trigger") {
                parameter.type = AnimatorParameterType::Trigger;
                if (initial)
                    return Field("default", [&] { return context_.Fail("a trigger has no default"); });
            } else {
                return context_.Fail("type must be \"float\", \"int\", \"bool\" or \"trigger\", got \"" + typeName + "\"");
            }
        }
        // Without this, a later fault in "defaultState" or a missing "states" list would be
        // reported as lying in the parameters.
        context_.at = {};
        return true;
    }

    // Adds the state as soon as its name is known and fills it in place. The reference stays
    // usable to the end because nothing called from here adds another state; transitions go into
    // the controller's own list.
    bool State(const json& node, AnimatorController& out)
    {
        if (!Keys(node, {"name", "clip", "blendTree", "speed", "behaviours", "transitions"}))
            return false;
        std::string name;
        if (!Required(node, "name", name))
            return false;
        // From here on, messages show the name beside the index, which is easier to find in a long
        // file.
        context_.at.objectPath += " \"" + name + "\"";
        AnimatorState& state = out.AddState(name);
        if (!Optional(node, "speed", state.speed))
            return false;
        // The motion holds both a clip and blend children, so the choice has to be enforced here.
        // Giving neither is allowed and leaves the default motion.
        if (node.contains("clip") && node.contains("blendTree"))
            return context_.Fail("a state plays either a \"clip\" or a \"blendTree\"");
        if (node.contains("clip")) {
            context_.at.component = "clip";
            if (!Clip(node["clip"], state.motion.clip))
                return false;
        }
        if (node.contains("blendTree") && !BlendTree(node["blendTree"], state.motion))
            return false;
        if (node.contains("behaviours") && !Behaviours(node["behaviours"], state))
            return false;
        // The clip, blend tree or behaviours may have left their own place behind, which would
        // mislabel a fault in the transitions list.
        context_.at.component.clear();
        if (node.contains("transitions") && !Transitions(node["transitions"], name, out))
            return false;
        // Document renews only the object path between states, so the component must be empty
        // before the next state starts.
        context_.at.component.clear();
        return true;
    }

    // `context_.at.component` names the clip's place on entry.
    bool Clip(const json& node, AnimationClip& clip)
    {
        // The order matters: Keys has to pass before the fields are looked up, and the chain stops
        // at the first failure. Fields that are not given keep the clip's defaults.
        if (!Keys(node, {"name", "length", "loop", "velocity", "angularSpeed", "events"}) ||
            !Optional(node, "name", clip.name) || !Optional(node, "length", clip.length) ||
            !Optional(node, "loop", clip.loop) || !Optional(node, "velocity", clip.velocity) ||
            !Optional(node, "angularSpeed", clip.angularSpeed))
            return false;
        if (!node.contains("events"))
            return true;
        const json& events = node["events"];
        if (!events.is_array())
            return Field("events", [&] { return context_.Fail("expected a list, " + Got(events)); });
        // Saved because event places are built on top of it, for example
        // blendTree.children[1].clip.events[0], and the caller expects its own place back.
        const std::string place = context_.at.component;
        for (std::size_t i = 0; i < events.size(); ++i) {
            context_.at.component = place + ".events[" + std::to_string(i) + "]";
            const json& entry = events[i];
            AnimationEvent event;
            if (!Keys(entry, {"time", "call", "int", "float", "string"}) || !Required(entry, "time", event.time) ||
                !Required(entry, "call", event.call) || !Optional(entry, "int", event.intArg) ||
                !Optional(entry, "float", event.floatArg) || !Optional(entry, "string", event.stringArg))
                return false;
            clip.events.push_back(std::move(event));
        }
        context_.at.component = place;
        return true;
    }

    // Reads the children in file order and appends each one only once its threshold and clip have
    // both been read. The order of the thresholds is not checked here.
    bool BlendTree(const json& node, AnimatorMotion& motion)
    {
        context_.at.component = "blendTree";
        if (!Keys(node, {"parameter", "children"}) || !Required(node, "parameter", motion.blendParameter))
            return false;
        // A missing list, a value of another type and an empty list all get the same message.
        if (!node.contains("children") || !node["children"].is_array() || node["children"].empty())
            return context_.Fail("needs a \"children\" list with at least one child");
        const json& children = node["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Built anew on each pass, which also drops the ".clip" suffix added for the previous
            // child.
            context_.at.component = "blendTree.children[" + std::to_string(i) + "]";
            BlendTreeChild child;
            if (!Keys(children[i], {"threshold", "clip"}) || !Required(children[i], "threshold", child.threshold))
                return false;
            if (!children[i].contains("clip"))
                return context_.Fail("needs a \"clip\"");
            context_.at.component += ".clip";
            if (!Clip(children[i]["clip"], child.clip))
                return false;
            motion.children.push_back(std::move(child));
        }
        return true;
    }

    // For each entry, builds one prototype of the named class, sets its fields from the file, and
    // stores a factory that copies it. The JSON is thus read once, however many animators later
    // ask for a copy.
    bool Behaviours(const json& node, AnimatorState& state)
    {
        if (!node.is_array())
            return Field("behaviours", [&] { return context_.Fail("expected a list, " + Got(node)); });
        for (std::size_t i = 0; i < node.size(); ++i) {
            const json& entry = node[i];
            context_.at.component = "behaviours[" + std::to_string(i) + "]";
            std::string typeName;
            if (!Keys(entry, {"type", "fields"}) || !Required(entry, "type", typeName))
                return false;
            context_.at.component += " \"" + typeName + "\"";
            const BehaviourType* type = behaviours_.Find(typeName);
            if (!type)
                return context_.Fail("no state behaviour class of that name is registered");
            // Shared ownership keeps the prototype alive as long as the factory, and makes the
            // lambda below copyable, which std::function requires.
            std::shared_ptr<StateMachineBehaviour> prototype = type->create();
            if (entry.contains("fields")) {
                const json& fields = entry["fields"];
                if (!fields.is_object())
                    return Field("fields", [&] { return context_.Fail("expected an object of field values, " + Got(fields)); });
                for (auto field = fields.begin(); field != fields.end(); ++field) {
                    const std::string& key = field.key();
                    const json& value = field.value();
                    // The class's field table decides what may be set, so a key it does not hold
                    // is an error. Fields the file leaves out keep the values the prototype was
                    // created with.
                    auto reader = type->fields.find(key);
                    if (reader == type->fields.end())
                        return Field(key.c_str(), [&] { return context_.Fail("unknown field"); });
                    if (!Field(key.c_str(), [&] { return reader->second(*prototype, value, context_); }))
                        return false;
                }
            }
            // Copied out so that the factory holds no pointer to the registry's entry.
            auto copy = type->copy;
            state.behaviours.push_back({typeName, [copy, prototype] { return copy(*prototype); }});
        }
        return true;
    }

    // Serves both lists: `from` is the source state's name, or empty for any state. Transitions
    // are added in file order, which matters because the controller treats their order as
    // priority.
    bool Transitions(const json& node, const std::string& from, AnimatorController& out)
    {
        if (!node.is_array())
            return Field(from.empty() ? "anyState" : "transitions",
                         [&] { return context_.Fail("expected a list, " + Got(node)); });
        for (std::size_t i = 0; i < node.size(); ++i) {
            // The object path already reads anyState for the any-state list, so only the index is
            // added there: anyState with [0], against a state with transitions[0].
            context_.at.component = (from.empty() ? "[" : "transitions[") + std::to_string(i) + "]";
            if (!Transition(node[i], from, out))
                return false;
        }
        return true;
    }

    bool Transition(const json& node, const std::string& from, AnimatorController& out)
    {
        if (!Keys(node, {"to", "conditions", "exitTime", "hasExitTime", "duration", "fixedDuration", "offset",
                         "canTransitionToSelf"}))
            return false;
        std::string to;
        if (!Required(node, "to", to))
            return false;
        // The target is stored by name and not looked up here, so a transition may lead to a state
        // that comes later in the file. The reference stays valid because no further transition is
        // added during this call.
        AnimatorTransition& transition = out.AddTransition(from, to);
        if (!Optional(node, "duration", transition.duration) ||
            !Optional(node, "fixedDuration", transition.fixedDuration) || !Optional(node, "offset", transition.offset) ||
            !Optional(node, "exitTime", transition.exitTime) || !Optional(node, "hasExitTime", transition.hasExitTime))
            return false;
        // The key itself is refused on a state's own transition, even with the value false.
        if (node.contains("canTransitionToSelf")) {
            if (!from.empty())
                return Field("canTransitionToSelf", [&] { return context_.Fail("only any-state transitions take this"); });
            if (!Optional(node, "canTransitionToSelf", transition.canTransitionToSelf))
                return false;
        }
        // Giving "exitTime" switches the exit time on, so {"exitTime": 0.9} is enough.
        // "hasExitTime": true alone keeps the default time of 1, and an explicit false beside an
        // "exitTime" is rejected as contradictory.
        if (node.contains("exitTime")) {
            if (node.contains("hasExitTime") && !transition.hasExitTime)
                return Field("hasExitTime", [&] { return context_.Fail("is false although an \"exitTime\" is given"); });
            transition.hasExitTime = true;
        }
        if (!node.contains("conditions"))
            return true;
        const json& conditions = node["conditions"];
        if (!conditions.is_array())
            return Field("conditions", [&] { return context_.Fail("expected a list, " + Got(conditions)); });
        const std::string place = context_.at.component;
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            context_.at.component = place + ".conditions[" + std::to_string(i) + "]";
            if (!Condition(conditions[i], transition))
                return false;
        }
        context_.at.component = place;
        return true;
    }

    // Picks the mode from whichever test key is present. With none, as in {"param": "Attack"}, the
    // condition keeps its default mode, If.
    bool Condition(const json& node, AnimatorTransition& transition)
    {
        if (!Keys(node, {"param", "is", "greater", "less", "equals", "notEqual"}))
            return false;
        AnimatorCondition condition;
        if (!Required(node, "param", condition.parameter))
            return false;
        // Keys has limited the names, so without a comment at most "param" and one test may
        // remain. {"param", "greater", "less"} counts 3 and fails; a range needs two conditions on
        // the same transition.
        if (node.size() - (node.contains("comment") ? 1 : 0) > 2)
            return context_.Fail("a condition makes one test: \"is\", \"greater\", \"less\", \"equals\" or \"notEqual\"");
        bool is = true;
        int whole = 0;
        if (node.contains("is")) {
            if (!Optional(node, "is", is))
                return false;
            condition.mode = is ? ConditionMode::If : ConditionMode::IfNot;
        } else if (node.contains("greater")) {
            condition.mode = ConditionMode::Greater;
            if (!Optional(node, "greater", condition.threshold))
                return false;
        } else if (node.contains("less")) {
            condition.mode = ConditionMode::Less;
            if (!Optional(node, "less", condition.threshold))
                return false;
        } else if (node.contains("equals") || node.contains("notEqual")) {
            const char* key = node.contains("equals") ? "equals" : "notEqual";
            condition.mode = node.contains("equals") ? ConditionMode::Equals : ConditionMode::NotEqual;
            if (!Optional(node, key, whole))
                return false;
            // Read as an int but stored in the float threshold that all the modes share. Whole
            // numbers up to 16777216 in size convert exactly.
            condition.threshold = static_cast<float>(whole);
        }
        transition.conditions.push_back(std::move(condition));
        return true;
    }

    LoadContext& context_;
    const BehaviourRegistry& behaviours_;
};

}  // namespace

// Loads the whole file as text and parses it, turning a parse exception into an error message. An
// empty file ends up there as well, since empty text is not valid JSON. The path doubles as the
// file name in later messages.
std::shared_ptr<const AnimatorController> AnimatorControllerReader::ReadFile(Engine& engine,
                                                                             const BehaviourRegistry& behaviours,
                                                                             const std::string& path,
                                                                             const std::string& name,
                                                                             std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    json document;
    try {
        document = json::parse(text.str());
    } catch (const json::exception& e) {
        error = path + ": bad JSON: " + e.what();
        return nullptr;
    }
    return Read(engine, behaviours, document, path, name, error);
}

// Builds the controller as a mutable object and hands it out as const only once it has compiled.
// `error` is written only on failure.
std::shared_ptr<const AnimatorController> AnimatorControllerReader::Read(Engine& engine,
                                                                         const BehaviourRegistry& behaviours,
                                                                         const json& document, const std::string& file,
                                                                         const std::string& name, std::string& error)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    LoadContext context(engine, file);
    Parser parser(context, behaviours);
    // Deferred work runs only if the walk succeeded, and before Compile, so compilation starts
    // after everything queued in the context has finished.
    if (!parser.Document(document, *controller) || !context.RunDeferred()) {
        error = context.error();
        return nullptr;
    }
    std::string fault;
    if (!controller->Compile(fault)) {
        // Compile knows nothing of the file, so its name is put in front here; the context was
        // given the file when it was created.
        error = file + ": " + fault;
        return nullptr;
    }
    return controller;
}

}  // namespace engine
