#pragma once
// A component that is ticked through the game manager's per-frame list instead of the engine's own
// per-frame call: AddUpdate puts its TickUpdate on the list, RemoveUpdate takes it off.

class IUpdateOptimizer {
public:
    virtual void AddUpdate() = 0;
    virtual void RemoveUpdate() = 0;
    virtual void TickUpdate() = 0;

protected:
    ~IUpdateOptimizer() = default;
};
