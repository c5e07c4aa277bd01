#pragma once
// A TestWorld with the navigation system and a small level to walk on: 40 m x 40 m of flat ground
// (top at y = 0, from the origin to (40, 0, 40)) with a solid wall 2 m high across x = 20 from
// z = 0 to z = 30 (so a route from the west half to the east half goes round its north end), and a
// 6 m pillar at (35, 3, 35) whose top cannot be reached.

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

class NavWorld : public TestWorld {
public:
    engine::NavigationSystem* nav = nullptr;

    NavWorld() { nav = &engine.AddSystem<engine::NavigationSystem>(); }

    static std::string Ground()
    {
        return R"({"name": "Ground", "components": [{"type": "TerrainCollider", "fields": {"terrainData":
                    {"resolution": 2, "size": [40, 40], "heights": [0, 0, 0, 0]}}}]})";
    }
    static std::string Wall()
    {
        return R"({"name": "Wall", "transform": {"position": [20, 1, 15]},
                   "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 30]}}]})";
    }
    static std::string Pillar()
    {
        return R"({"name": "Pillar", "transform": {"position": [35, 3, 35]},
                   "components": [{"type": "BoxCollider", "fields": {"size": [4, 6, 4]}}]})";
    }
    static std::string Surface(const std::string& fields = "")
    {
        return R"({"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"cellSize": 0.25,
                    "tileSize": 16)" + (fields.empty() ? "" : ", " + fields) + "}}]}";
    }
    static std::string Agent(const std::string& name, float x, float z, const std::string& fields = "")
    {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
               std::to_string(z) + R"(]}, "components": [{"type": "NavMeshAgent", "fields": {)" + fields + "}}]}";
    }

    // The level with `extra` (",{...}" objects) added; one frame so agents are placed.
    bool LoadLevel(const std::string& extra = "", const std::string& surfaceFields = "")
    {
        const bool ok = Load("Nav", R"({"objects": [)" + Ground() + "," + Wall() + "," + Pillar() + "," +
                                        Surface(surfaceFields) + extra + "]}");
        Frames(1);
        return ok;
    }

    engine::NavMeshAgent& AgentAt(const std::string& path) const
    {
        return *Find(path)->GetComponent<engine::NavMeshAgent>();
    }
};
