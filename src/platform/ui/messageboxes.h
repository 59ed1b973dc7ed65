#pragma once
#include "platform/messages.h"

class QWidget;

namespace platform {

// Shows the message service's boxes as real modal message boxes with Chinese buttons.
class WidgetMessageBackend : public MessageBackend {
 public:
  Answer show(const MessageRequest& request) override;
};

// The least width of a box with this title: its title bar shows the title whole.
int messageBoxLeastWidth(const QWidget& box, const QString& title);

// Installs a WidgetMessageBackend for the rest of the run.
void installWidgetMessageBackend();

}  // namespace platform
