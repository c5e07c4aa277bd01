/*
 * Lets a test check which hooks ran, in what order and how often, by comparing whole text lines.
 * The hooks and Poke go through Note, which builds the line from the object's name at that moment;
 * Journal then answers exact-match queries. describe hands the type builder the fields and
 * operations that scene text can name, such as the Poke that event tests wire to a button.
 */
#pragma once
// A component that records its lifecycle calls as "<object>.<hook>" lines into a shared journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Component.h"

struct Journal {
    std::vector<std::string> lines;
    bool Has(const std::string& line) const
    {
        for (const auto& l : lines)
            if (l == line)
                return true;
        return false;
    }
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
};

class Probe : public engine::Component {
public:
    // Each probe starts with a journal of its own and must never hold null, since Note writes
    // without a check. Give several probes one pointer to see the order of calls across objects.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    int value = 0;
    engine::Ref<engine::GameObject> other;

    void Poke() { Note("Poke"); }
    void SetValue(int v) { value = v; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

    static void describe(engine::TypeBuilder<Probe>& type)
    {
        type.field("value", &Probe::value).field("other", &Probe::other);
        type.operation("Poke", &Probe::Poke).operation("SetValue", &Probe::SetValue);
    }

private:
    void Note(const char* hook) { journal->lines.push_back(gameObject().name() + "." + hook); }
};
