/*
 * Wraps TypeLabel so the header's templates can name types in error messages.
 */
#include "engine/data/enum_attributes.h"

#include "engine/data/read_context.h"

namespace engine::detail {

std::string EnumAttributeTypeName(const std::type_info& type) { return TypeLabel(type); }

}  // namespace engine::detail
