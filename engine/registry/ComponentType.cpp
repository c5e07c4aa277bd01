/*
 * Finds an operation by name; the pointer refers into the type's own map.
 */
#include "engine/registry/ComponentType.h"

namespace engine {

const OperationInfo* ComponentType::FindOperation(std::string_view op) const
{
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
}

}  // namespace engine
