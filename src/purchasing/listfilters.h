#pragma once
#include "documents/listfilters.h"

// The purchasing lists filter as every document list does.
namespace purchasing {
using documents::containsAny;
using documents::finishList;
using documents::kLike;
using documents::restrictWarehouses;
}  // namespace purchasing
