/*
 * Holds one process-wide FormBounds: initFormBounds overwrites it in place, so references already
 * returned by formBounds see the new numbers.
 */
#include "platform/formbounds.h"

namespace platform {
namespace {
FormBounds& bounds() {
  static FormBounds value;
  return value;
}
}  // namespace

const FormBounds& formBounds() { return bounds(); }

void initFormBounds(int screenWidth, int screenHeight) {
  bounds() = FormBounds{screenWidth - 209, screenHeight - 190, 207, 121};
}

}  // namespace platform
