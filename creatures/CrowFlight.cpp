/*
 * Moves a crow's cart along its track each frame and compares the crow's distance to the bird with
 * fixed limits, which decide the kill button, the slow motion and the cart's speed. The flag
 * holding_ records that this crow has the bird in strike range: Update sets it, onKill requires
 * it, and Default clears it together with the button and the slow motion.
 */
#include "creatures/CrowFlight.h"

#include "core/GameManager.h"
#include "creatures/SlowMotion.h"
#include "engine/animation/Animator.h"
#include "engine/camera/TrackCart.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"

// Scales the step by frame time: a speed of 2 over a 0.5 s frame adds 1 to the cart's position.
void CrowFlight::fly()
{
    if (engine::TrackCart* cart = crow.get())
        cart->m_Position += speed * engine().time.deltaTime;
}

void CrowFlight::Default()
{
    ShowKillButton(false);
    SlowMotion::Leave(engine(), *this);
    holding_ = false;
}

void CrowFlight::onKill()
{
    // A click counts only while the crow holds the bird; Default clears the flag below, so a
    // second click does not fire on_Kill again.
    if (!holding_ || !isActiveAndEnabled())
        return;
    on_Kill.Invoke(*this);
    Default();
}

void CrowFlight::Start()
{
    FindPlayer();
    CrowAnim = GetComponent<engine::Animator>();
}

void CrowFlight::Update()
{
    if (!player)
        FindPlayer();
    engine::GameObject* bird = player.get();
    if (!bird) {
        fly();
        return;
    }
    // Measured before fly moves the cart, and the same value serves all the checks below.
    distance = engine::Vec3::Distance(transform().position(), bird->transform().position());
    fly();
    if (distance < kStrikeDistance) {
        ShowKillButton(true);
        // Reached on every frame in strike range, not just the first, so Enter has to accept
        // repeated calls from the same crow.
        SlowMotion::Enter(engine(), *this);
        holding_ = true;
    } else if (distance < kReleaseDistance && holding_) {
        Default();
    }
    if (engine::TrackCart* cart = crow.get())
        cart->m_Speed = distance < kPursuitDistance ? kPursuedSpeed : kCruiseSpeed;
}

void CrowFlight::OnDisable()
{
    // A crow hidden (by its kill event, its level, an unload) while it holds the bird in range hides
    // the shared kill button and lets go of the slow motion, as a prey animal does.
    if (holding_)
        Default();
}

void CrowFlight::FindPlayer()
{
    if (Kest::GameManager* manager = Kest::GameManager::Instance(engine()))
        if (engine::Animator* bird = manager->Player.get())
            player = &bird->gameObject();
}

void CrowFlight::ShowKillButton(bool shown) const
{
    if (engine::Button* button = killButton.get())
        button->gameObject().SetActive(shown);
}

void CrowFlight::describe(engine::TypeBuilder<CrowFlight>& type)
{
    type.field("crow", &CrowFlight::crow)
        .field("speed", &CrowFlight::speed)
        .field("killButton", &CrowFlight::killButton)
        .field("on_Kill", &CrowFlight::on_Kill);
    type.operation("fly", &CrowFlight::fly).operation("Default", &CrowFlight::Default).operation("onKill", &CrowFlight::onKill);
}
