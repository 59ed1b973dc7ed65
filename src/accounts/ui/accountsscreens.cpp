#include "accounts/ui/accountsscreens.h"

namespace accounts {

QHash<QString, ScreenFactory> accountsScreens() {
  return {
  };
}

}  // namespace accounts
