/*
 * Splits the terrain's tree list in one pass into trees near the prop, which turn into debris, and
 * trees to keep, which are written back as the new list. The trees are entries in the terrain
 * data, so felling one means leaving it out of that list and instantiating a replacement at its
 * world position.
 */
#include "missions/TreeExplosion.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void TreeExplosion::Explode()
{
    const engine::Vector3 centre = transform().position();
    if (engine::GameObject* effect = Explosion.get())
        engine().Instantiate(*effect, centre, engine::Quat::identity);
    engine::TerrainCollider* terrain = engine().FindObjectOfType<engine::TerrainCollider>();
    if (!terrain) {
        engine().debug.LogError(gameObject().path() + ": TreeExplosion needs an active terrain");
        return;
    }
    engine::TerrainData& data = terrain->terrainData;
    const engine::Vector3 origin = terrain->transform().position();
    const engine::Vector3 size = data.size();
    std::vector<engine::TreeInstance> kept;
    kept.reserve(data.GetTreeInstances().size());
    for (const engine::TreeInstance& tree : data.GetTreeInstances()) {
        const engine::Vector3 at = engine::TerrainData::TreeWorldPosition(tree, size, origin);
        // Height counts in this distance, and a tree at exactly BlastRange stays.
        if (glm::distance(at, centre) < BlastRange)
            Fell(at);
        else
            kept.push_back(tree);
    }
    // Written back after the loop, so the list is not changed while it is being walked.
    data.SetTreeInstances(std::move(kept));
}

void TreeExplosion::Update()
{
    if (engine().input.GetButtonDown("Fire1"))
        Explode();
}

// Debris for one blasted tree at `at`, spinning at most 1 rad/s and thrown away from the prop.
void TreeExplosion::Fell(const engine::Vector3& at)
{
    engine::GameObject* original = DeadReplace.get();
    // With no template the tree still goes, since Explode has already left it out of the kept
    // list.
    if (!original)
        return;
    engine::GameObject* debris = engine().Instantiate(*original, at, engine::Quat::identity);
    if (!debris)
        return;
    if (auto* body = debris->GetComponent<engine::Rigidbody>()) {
        body->maxAngularVelocity = 1.0f;
        // The push reaches wider than the blast: a BlastRange of 30 gives 30 * 5 + 20 = 170, so
        // debris near the edge is still thrown.
        body->AddExplosionForce(BlastForce, transform().position(), BlastRange * 5.0f + 20.0f, -20.0f);
    }
}

void TreeExplosion::describe(engine::TypeBuilder<TreeExplosion>& type)
{
    type.field("BlastRange", &TreeExplosion::BlastRange)
        .field("BlastForce", &TreeExplosion::BlastForce)
        .field("DeadReplace", &TreeExplosion::DeadReplace)
        .field("Explosion", &TreeExplosion::Explosion);
    type.operation("Explode", &TreeExplosion::Explode);
}
