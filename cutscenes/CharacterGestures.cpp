/*
 * Blends the gestures of the playing animator states into offsets from each part's starting pose.
 * Start has to run first: it gathers the distinct parts with their rest angles and scale, and maps
 * each gesture to its part. LateUpdate then clears the wanted offsets, has Add sum the current and
 * next state into them, and writes the eased result to the transforms.
 */
#include "cutscenes/CharacterGestures.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/ObjectFields.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kTwoPi = 6.28318531f;
}

void CharacterGestures::Start()
{
    if (!Animator)
        Animator = gameObject().GetComponent<engine::Animator>();
    parts_.clear();
    // Add skips a gesture left at -1. The table is sized here, so gestures appended later need
    // another Start before Add may index it.
    partOf_.assign(Gestures.size(), -1);
    for (std::size_t g = 0; g < Gestures.size(); ++g) {
        engine::Transform* part = Gestures[g].Part.get();
        if (!part)
            continue;
        std::size_t i = 0;
        // Gestures on the same part share one entry, so their offsets add up instead of
        // overwriting each other.
        while (i < parts_.size() && parts_[i].transform.get() != part)
            ++i;
        if (i == parts_.size()) {
            parts_.push_back(Part{});
            parts_.back().transform = part;
            parts_.back().rest = part->localEulerAngles();
            parts_.back().restScale = part->localScale.get();
        }
        // One scaling gesture marks the part for good; without any, LateUpdate leaves its scale
        // alone.
        parts_[i].scales = parts_[i].scales || Gestures[g].Scale != engine::Vector3(1.0f);
        partOf_[g] = static_cast<int>(i);
    }
}

void CharacterGestures::LateUpdate()
{
    for (Part& part : parts_) {
        part.wanted = engine::Vector3(0.0f);
        part.wantedScale = engine::Vector3(0.0f);
    }
    if (const engine::Animator* animator = Animator.get()) {
        // The two weights sum to 1: at a transition weight of 0.25, the current state counts 0.75
        // and a 40 degree pose in the next one adds 10.
        const float next = animator->IsInTransition() ? animator->transitionWeight() : 0.0f;
        Add(animator->GetCurrentStateInfo(), 1.0f - next);
        if (next > 0.0f)
            Add(animator->GetNextStateInfo(), next);
    }
    // Exponential easing does not depend on the frame rate: at Sharpness 10, one step of 0.02 s
    // closes about 18% of a fixed gap, and so do two of 0.01 s.
    const float share = 1.0f - std::exp(-Sharpness * engine().time.deltaTime);
    for (Part& part : parts_) {
        part.shown += (part.wanted - part.shown) * share;
        part.shownScale += (part.wantedScale - part.shownScale) * share;
        engine::Transform* transform = part.transform.get();
        if (!transform)
            continue;
        // Built from the stored rest, not the current rotation, so offsets cannot pile up over
        // frames.
        transform->localRotation = engine::Quat::Euler(part.rest + part.shown);
        if (part.scales)
            transform->localScale = part.restScale * (engine::Vector3(1.0f) + part.shownScale);
    }
}

void CharacterGestures::Add(const engine::AnimatorStateInfo& info, float weight)
{
    if (info.name.empty() || weight <= 0.0f)
        return;
    const float seconds = info.normalizedTime * info.length;
    for (std::size_t g = 0; g < Gestures.size(); ++g) {
        const Gesture& gesture = Gestures[g];
        if (partOf_[g] < 0 || info.name != gesture.State)
            continue;
        // Phase is in cycles, not radians: 0.25 starts the swing at its peak.
        const float swing = std::sin(kTwoPi * (gesture.Rate * seconds + gesture.Phase));
        Part& part = parts_[static_cast<std::size_t>(partOf_[g])];
        part.wanted += (gesture.Pose + gesture.Swing * swing) * weight;
        // Kept as a difference from 1 so weighted scales can be summed: Scale 1.5 at weight 0.5
        // adds 0.25, which eases towards 1.25 times the rest scale.
        part.wantedScale += (gesture.Scale - engine::Vector3(1.0f)) * weight;
    }
}

void CharacterGestures::describe(engine::TypeBuilder<CharacterGestures>& type)
{
    type.field("Animator", &CharacterGestures::Animator)
        .field("Gestures", &CharacterGestures::Gestures)
        .field("Sharpness", &CharacterGestures::Sharpness, {0.0f, 100.0f});
}

namespace engine {

bool FieldCodec<Gesture>::Read(const nlohmann::json& value, Gesture& out, LoadContext& context)
{
    return ReadObjectFields(value, context, "a gesture is an object like {\"State\": \"Wave\", \"Part\": {\"ref\": ...}}",
                            [&](const std::string& key, const nlohmann::json& item) {
                                bool ok = false;
                                if (key == "State")
                                    ok = FieldCodec<std::string>::Read(item, out.State, context);
                                else if (key == "Part")
                                    ok = FieldCodec<Ref<Transform>>::Read(item, out.Part, context);
                                else if (key == "Pose")
                                    ok = FieldCodec<Vector3>::Read(item, out.Pose, context);
                                else if (key == "Swing")
                                    ok = FieldCodec<Vector3>::Read(item, out.Swing, context);
                                else if (key == "Rate")
                                    ok = FieldCodec<float>::Read(item, out.Rate, context);
                                else if (key == "Phase")
                                    ok = FieldCodec<float>::Read(item, out.Phase, context);
                                else if (key == "Scale")
                                    ok = FieldCodec<Vector3>::Read(item, out.Scale, context);
                                else
                                    return KeyRead::Unknown;
                                // A key that is not present leaves its field as it was.
                                return ok ? KeyRead::Read : KeyRead::Failed;
                            });
}

}  // namespace engine
