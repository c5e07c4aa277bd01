#pragma once
// The one switch that takes the bird from the player. The player's input component implements it;
// the game manager finds it on the player's object and writes it, without depending on the player
// folder.

namespace Kest {

class IControlSwitch {
public:
    virtual bool GetCanControl() const = 0;
    virtual void SetCanControl(bool value) = 0;

protected:
    ~IControlSwitch() = default;
};

}  // namespace Kest
