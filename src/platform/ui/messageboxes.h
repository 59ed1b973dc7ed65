#pragma once
#include "platform/messages.h"

namespace platform {

// Shows the message service's boxes as real modal message boxes with Chinese buttons.
class WidgetMessageBackend : public MessageBackend {
 public:
  Answer show(const MessageRequest& request) override;
};

// Installs a WidgetMessageBackend for the rest of the run.
void installWidgetMessageBackend();

}  // namespace platform
