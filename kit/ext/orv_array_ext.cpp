/*
 * Holds the empty-list throw outside the header's templates, which share it.
 */
#include "kit/ext/orv_array_ext.h"

#include <stdexcept>

void OrvArrayExt::ThrowEmpty() {
  throw std::out_of_range("OrvArrayExt.GetRandom: the list is empty, there is no element to pick");
}
