/*
 * Maps a bone to its table name, then walks the descendants of the animator's object for the first
 * one so named; the animator's own object is not compared.
 */
#include "engine/animation/HumanBones.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

Transform* FindHumanBoneBelow(const GameObject& object, std::string_view name)
{
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.GetChild(i);
        if (child.name() == name)
            return &child.transform();
        // A child's whole subtree is searched before its next sibling, so a deep match under child
        // 0 wins over child 1.
        if (Transform* found = FindHumanBoneBelow(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

std::string_view HumanBones::Name(HumanBodyBones bone)
{
    for (const auto& [name, value] : EnumNames<HumanBodyBones>::values) {
        if (value == bone)
            return name;
    }
    return {};
}

Transform* HumanBones::Find(const Animator& animator, HumanBodyBones bone)
{
    return FindHumanBoneBelow(animator.gameObject(), Name(bone));
}

}  // namespace engine
