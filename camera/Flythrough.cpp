/*
 * Flies an object around from held keys. Each Update handles the sun and the field of view, then
 * picks moveSpeed from the modifier keys and moves last, so a modifier counts in the frame it is
 * pressed. OnEnable and OnDisable keep a balanced count in the desktop's shared directReaders,
 * while cursorConfined_ remembers whether this object holds the cursor request.
 */
#include "camera/Flythrough.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace {
// At 60 frames per second this is 6 degrees per second, and a full turn takes 3600 frames.
constexpr float kSunTurn = 0.1f;      // degrees per frame while a sun key is held
constexpr float kFovStep = 0.3f;      // degrees per frame while v or b is held
constexpr float kDiagonalDivisor = 1.5f;
constexpr float kRiseFactor = 0.07f;  // of moveSpeed per frame, space
constexpr float kSinkFactor = 0.06f;  // of moveSpeed per frame, left ctrl
}  // namespace

void Flythrough::OnEnable()
{
    // A count and not a flag, so several readers can overlap; each increment needs its one
    // decrement in OnDisable.
    engine().desktop.directReaders += 1;
    // On the first enable Start has yet to run and makes the request itself. Start does not run
    // again, so later enables have to ask here.
    if (started_)
        RequestCursor(true);
}

void Flythrough::Start()
{
    if (engine::Camera* cam = mycamera.get())
        cam->fieldOfView = defaultFov;
    RequestCursor(true);
    started_ = true;
}

void Flythrough::Update()
{
    TurnSun();
    ChangeFieldOfView();
    const engine::DesktopInput& input = engine().desktop;
    // moveSpeed is overwritten every frame, so lasting changes belong in baseSpeed, runSpeed or
    // dashSpeed.
    if (input.GetKey("left shift"))
        moveSpeed = runSpeed;
    else if (input.GetKey("left alt"))
        moveSpeed = dashSpeed;
    else
        moveSpeed = baseSpeed;
    Move();
}

void Flythrough::OnDisable()
{
    engine().desktop.directReaders -= 1;
    RequestCursor(false);
}

void Flythrough::TurnSun()
{
    engine::GameObject* light = sun.get();
    if (!light)
        return;
    const engine::DesktopInput& input = engine().desktop;
    engine::Transform& t = light->transform();
    // The keys are tested separately, so e and q held together cancel out, and turns about both
    // axes can combine.
    if (input.GetKey("e"))
        t.RotateAround(engine::Vec3::up, kSunTurn);
    if (input.GetKey("q"))
        t.RotateAround(engine::Vec3::up, -kSunTurn);
    if (input.GetKey("z"))
        t.RotateAround(engine::Vec3::right, -kSunTurn);
    if (input.GetKey("x"))
        t.RotateAround(engine::Vec3::right, kSunTurn);
    if (input.GetKeyDown("t"))
        t.setEulerAngles(engine::Vector3(sunX, sunY, sunZ));
}

void Flythrough::ChangeFieldOfView()
{
    engine::Camera* cam = mycamera.get();
    if (!cam)
        return;
    const engine::DesktopInput& input = engine().desktop;
    if (input.GetKey("v"))
        cam->fieldOfView -= kFovStep;
    if (input.GetKey("b"))
        cam->fieldOfView += kFovStep;
    if (input.GetKeyDown("n"))
        cam->fieldOfView = defaultFov;
}

void Flythrough::Move()
{
    const engine::DesktopInput& input = engine().desktop;
    engine::Transform& t = transform();
    const float v = input.GetAxis("Vertical");
    const float h = input.GetAxis("Horizontal");
    // Straight input moves at full speed; diagonal input slows each axis so the sum stays close.
    const float speed = (v == 0.0f || h == 0.0f) ? moveSpeed : moveSpeed / kDiagonalDivisor;
    // At run speed 0.3 a full diagonal moves 0.2 along each axis, about 0.28 in total.
    t.setPosition(t.position() + t.forward() * (speed * v));
    t.setPosition(t.position() + t.right() * (speed * h));
    // Rising and sinking use the undivided moveSpeed: at dash speed 2.0 that is 0.14 up or 0.12
    // down per frame, and holding both keys still rises by 0.02.
    if (input.GetKey("space"))
        t.setPosition(t.position() + t.up() * (moveSpeed * kRiseFactor));
    if (input.GetKey("left ctrl"))
        t.setPosition(t.position() - t.up() * (moveSpeed * kSinkFactor));
}

// A release does nothing unless a request was made, so disabling this object before its Start
// leaves the shared cursor settings untouched.
void Flythrough::RequestCursor(bool confined)
{
    engine::DesktopInput& desktop = engine().desktop;
    // Only undo a request this camera made.
    if (!confined && !cursorConfined_)
        return;
    desktop.cursorConfined = confined;
    desktop.cursorHidden = confined;
    cursorConfined_ = confined;
}

void Flythrough::describe(engine::TypeBuilder<Flythrough>& type)
{
    type.field("moveSpeed", &Flythrough::moveSpeed)
        .field("sun", &Flythrough::sun)
        .field("mycamera", &Flythrough::mycamera)
        .field("sunX", &Flythrough::sunX)
        .field("sunY", &Flythrough::sunY)
        .field("sunZ", &Flythrough::sunZ)
        .field("defaultFov", &Flythrough::defaultFov)
        .field("baseSpeed", &Flythrough::baseSpeed)
        .field("runSpeed", &Flythrough::runSpeed)
        .field("dashSpeed", &Flythrough::dashSpeed);
}
