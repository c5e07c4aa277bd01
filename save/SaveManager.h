#pragma once
// The player's cash, kept in the preference key "Cash", and the labels that show it. Its operations
// are public for scene events.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class SaveManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> Cashtxt;  // every label showing the cash; may be empty

    // The stored manager, or (none stored, or destroyed) the first one in the loaded scenes.
    static SaveManager* Instance(engine::Engine& engine);

    // The stored balance.
    int Cash() const;
    // Adds `value` to the stored balance (it never replaces it), then refreshes the labels. The
    // balance stops at the limits of a 32-bit integer instead of wrapping round.
    void Cash(int value);
    void AddCash(int cash) { Cash(cash); }
    bool HaveCash(int cost) const { return Cash() >= cost; }
    // Every label shows "$" and the balance in decimal.
    void UpdateCashText();
    void Init() { UpdateCashText(); }

    void Awake() override;

    static void describe(engine::TypeBuilder<SaveManager>& type);

private:
    static engine::Ref<SaveManager> s_Instance;
};
