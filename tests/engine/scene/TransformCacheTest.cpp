// Cached world placement against a walk of the parent chain done here from the local values:
// random writes, reparenting and reads over a small forest must always agree, bit for bit for
// position, rotation and scale, and the matrix must place points as TransformPoint does.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct World {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The placement as the uncached code computed it: the parent chain, root first.
World Walk(const Transform& t)
{
    const Transform* up = t.parent();
    if (!up)
        return {t.localPosition, t.localRotation, t.localScale};
    const World p = Walk(*up);
    return {p.position + p.rotation * (p.scale * t.localPosition.get()), p.rotation * t.localRotation.get(),
            p.scale * t.localScale.get()};
}

float Unit(std::mt19937& random)
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
}

Vector3 Vector(std::mt19937& random, float size)
{
    return Vector3(Unit(random), Unit(random), Unit(random)) * size;
}

TEST(TransformCache, AgreesWithThePlainChainWalkUnderRandomWritesAndReparenting)
{
    Engine e;
    std::vector<Transform*> nodes;
    for (int i = 0; i < 24; ++i) {
        Transform& t = e.CreateGameObject("N" + std::to_string(i)).transform();
        if (i > 0 && i % 4 != 0)
            t.SetParent(nodes[static_cast<std::size_t>(i - 1)], false);  // chains of four under roots
        nodes.push_back(&t);
    }
    std::mt19937 random(11);
    auto pick = [&] { return nodes[random() % nodes.size()]; };
    for (int step = 0; step < 3000; ++step) {
        Transform& t = *pick();
        switch (random() % 8) {
        case 0: t.localPosition = Vector(random, 5.0f); break;
        case 1: t.localRotation = Quat::Euler(Vector(random, 180.0f)); break;
        case 2: t.localScale = Vector3(1.0f) + Vector(random, 0.5f); break;
        case 3: t.setPosition(Vector(random, 10.0f)); break;
        case 4: t.setRotation(Quat::Euler(Vector(random, 180.0f))); break;
        case 5: t.SetParent(random() % 4 ? pick() : nullptr, random() % 2 == 0); break;
        default: {
            const World expected = Walk(t);
            ASSERT_EQ(expected.position, t.position()) << "step " << step;
            ASSERT_EQ(expected.rotation, t.rotation()) << "step " << step;
            ASSERT_EQ(expected.scale, t.lossyScale()) << "step " << step;
            const Vector3 local = Vector(random, 2.0f);
            const glm::vec4 placed = t.localToWorldMatrix() * glm::vec4(local, 1.0f);
            const Vector3 point = t.TransformPoint(local);
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_NEAR(point[axis], placed[axis], 1e-3f * (1.0f + std::abs(point[axis]))) << "step " << step;
        }
        }
    }
}

TEST(TransformCache, AChildFollowsWritesToAnyAncestorAndMovesWithItsNewParent)
{
    Engine e;
    Transform& root = e.CreateGameObject("Root").transform();
    Transform* at = &root;
    for (int i = 0; i < 100; ++i) {
        Transform& next = e.CreateGameObject("L" + std::to_string(i)).transform();
        next.SetParent(at, false);
        next.localPosition = Vector3(0, 1, 0);
        at = &next;
    }
    Transform& leaf = *at;
    EXPECT_EQ(Vector3(0, 100, 0), leaf.position());
    root.localPosition = Vector3(5, 0, 0);
    EXPECT_EQ(Vector3(5, 100, 0), leaf.position());
    leaf.parent()->parent()->localScale = Vector3(2.0f);  // two levels up: the last two steps double
    EXPECT_EQ(Vector3(5, 102, 0), leaf.position());

    Transform& elsewhere = e.CreateGameObject("Elsewhere").transform();
    elsewhere.localPosition = Vector3(0, -50, 0);
    leaf.SetParent(&elsewhere, false);
    EXPECT_EQ(Vector3(0, -49, 0), leaf.position());
    EXPECT_EQ(Vector3(1.0f), leaf.lossyScale());
    elsewhere.localRotation = Quat::Euler(0, 0, 90);
    EXPECT_NEAR(-1.0f, leaf.position().x, 1e-5f);
}

}  // namespace
}  // namespace engine
