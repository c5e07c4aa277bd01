#pragma once
// The physics-step counterpart of IUpdateOptimizer.

class IFixedUpdateOptimizer {
public:
    virtual void AddFixedUpdate() = 0;
    virtual void RemoveFixedUpdate() = 0;
    virtual void FixedTickUpdate() = 0;

protected:
    ~IFixedUpdateOptimizer() = default;
};
