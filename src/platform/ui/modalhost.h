#pragma once
#include <QDialog>
#include <functional>

// Every screen is shown modally through this host.  Tests install a hook that sees the
// dialog (already created and populated) instead of entering its event loop, and
// decides what it returns.
namespace platform {

using ModalHook = std::function<int(QDialog*)>;

// Shows the dialog modally (or hands it to the test hook) and returns its result.
int showModal(QDialog* dialog);

// Installs a hook for tests; an empty function restores real modal showing.
// Returns the previous hook.
ModalHook setModalHook(ModalHook hook);

}  // namespace platform
