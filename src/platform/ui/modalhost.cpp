/*
 * Runs a dialog's own event loop, or passes the dialog to one process-wide replaceable hook whose
 * return value becomes the result.
 */
#include "platform/ui/modalhost.h"

namespace platform {
namespace {
ModalHook& modalHook() {
  static ModalHook value;
  return value;
}
}  // namespace

int showModal(QDialog* dialog) {
  if (modalHook()) return modalHook()(dialog);
  return dialog->exec();
}

ModalHook setModalHook(ModalHook next) {
  ModalHook previous = std::move(modalHook());
  modalHook() = std::move(next);
  return previous;
}

}  // namespace platform
