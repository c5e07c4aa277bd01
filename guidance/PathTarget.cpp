/*
 * Describes PathTarget with no fields or operations; its presence is the mark.
 */
#include "guidance/PathTarget.h"

#include "engine/registry/TypeBuilder.h"

void PathTarget::describe(engine::TypeBuilder<PathTarget>&) {}
