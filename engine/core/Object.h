#pragma once
// Base of everything a Ref<T> can point at: game objects and components. The object owns a small
// shared anchor; a Ref holds the anchor, so it reads null once the object is gone, even when the
// Ref outlives the Engine that made the object (class-wide Instance fields do).

#include <memory>
#include <string>

namespace engine {

class Object;

struct ObjectAnchor {
    Object* target = nullptr;
};

class Object {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }

    Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}
    virtual ~Object() { anchor_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    std::string name_;
    std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace engine
