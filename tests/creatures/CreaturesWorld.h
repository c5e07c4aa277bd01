#pragma once
// A PlayerWorld (physics, animation, camera rig, the bird's components and controller asset) with
// the creatures folder's components registered. Tests of the chaser, the prey animals and the crows
// build their small levels on it.

#include "creatures/CreaturesComponents.h"
#include "tests/player/PlayerWorld.h"

class CreaturesWorld : public PlayerWorld {
public:
    CreaturesWorld() { CreaturesComponents::Register(engine.registry); }
};
