/*
 * Hands the configured m_UpdateMethod to the current CameraManager, which writes it to its brain;
 * without a manager or a brain nothing changes.
 */
#include "camera/CameraUpdateChanger.h"

#include "camera/CameraManager.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

void CameraUpdateChanger::ChangeCameraUpdateMode()
{
    // Looked up on each call, so no manager reference is held here.
    if (CameraManager* cameras = CameraManager::Instance(engine()))
        cameras->ChangeCameraUpdateMode(m_UpdateMethod);
}

void CameraUpdateChanger::describe(engine::TypeBuilder<CameraUpdateChanger>& type)
{
    type.field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod);
    type.operation("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
}

}  // namespace Kest
