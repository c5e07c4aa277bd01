// GetComponent<T> of a class with a kind bit tests the bit instead of casting: each such class must
// mark itself with the bit its ComponentKindOf names, and a class derived from one must not pass
// for the derived class.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/Water.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

template <class... Kinds>
struct KindList {};

using Marked = KindList<engine::MeshRenderer, engine::ParticleSystem, engine::TerrainCollider, engine::Water,
                        engine::LineRenderer, engine::ScreenMaterial, engine::Camera, engine::CameraBrain, engine::Light,
                        engine::RenderSettings, engine::Canvas, engine::CanvasGroup, engine::Button, engine::Image,
                        engine::Slider, engine::Text, engine::RectTransform>;

// On an object that holds one of every other marked kind, T is found only once it is added, and
// it carries its own bit.
template <class T, class... All>
void ExpectFoundByItsBit(TestWorld& world, KindList<All...>)
{
    engine::GameObject& object = world.engine.CreateGameObject(typeid(T).name());
    auto addOther = [&](auto* tag) {
        using Other = std::remove_pointer_t<decltype(tag)>;
        if constexpr (!std::is_same_v<Other, T>)
            object.AddComponent<Other>();
    };
    (addOther(static_cast<All*>(nullptr)), ...);
    EXPECT_EQ(object.GetComponent<T>(), nullptr) << typeid(T).name() << " found where there is none";
    T& added = object.AddComponent<T>();
    EXPECT_EQ(object.GetComponent<T>(), &added) << typeid(T).name();
    EXPECT_NE(added.kinds() & engine::ComponentKindOf<T>::bit, 0u) << typeid(T).name();
    EXPECT_EQ(world.engine.FindObjectOfType<T>() != nullptr, true) << typeid(T).name();
}

template <class... All>
void ExpectAll(TestWorld& world, KindList<All...> list)
{
    (ExpectFoundByItsBit<All>(world, list), ...);
}

TEST(ComponentKinds, EachMarkedClassIsFoundByItsBitAndOnlyWhereItIs)
{
    TestWorld world;
    ExpectAll(world, Marked{});
}

TEST(ComponentKinds, ADerivedLabelPassesForATextButAPlainTextNotForIt)
{
    TestWorld world;
    engine::GameObject& plain = world.engine.CreateGameObject("Plain");
    plain.AddComponent<engine::Text>();
    EXPECT_EQ(plain.GetComponent<engine::RichText>(), nullptr);
    engine::GameObject& rich = world.engine.CreateGameObject("Rich");
    auto& label = rich.AddComponent<engine::RichText>();
    EXPECT_EQ(rich.GetComponent<engine::Text>(), &label);
    EXPECT_EQ(rich.GetComponent<engine::RichText>(), &label);
}

}  // namespace
