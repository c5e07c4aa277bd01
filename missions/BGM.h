#pragma once
// The background-music object (tagged "BGM", with an audio source): it survives scene loads. The
// main menu unmutes its audio source and the game manager mutes it when gameplay starts.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class BGM : public engine::Component {
public:
    void Start() override;

    static void describe(engine::TypeBuilder<BGM>& type);
};
