#pragma once
#include "documents/ui/gridcolumns.h"

// The purchase screens' grid columns use the document screens' short forms.
namespace purchasing::ui::columns {
using namespace documents::ui::columns;
}  // namespace purchasing::ui::columns
