#include "platform/ui/modalhost.h"

namespace platform {
namespace {
ModalHook& hook() {
  static ModalHook value;
  return value;
}
}  // namespace

int showModal(QDialog* dialog) {
  if (hook()) return hook()(dialog);
  return dialog->exec();
}

ModalHook setModalHook(ModalHook next) {
  ModalHook previous = std::move(hook());
  hook() = std::move(next);
  return previous;
}

}  // namespace platform
