#pragma once
// The material shortage of an order that issues materials (processing and outsourcing orders):
// the same table of cases for each kind, on both cost methods.
#include <QString>
#include <functional>
#include <vector>

#include "core/documentkinds.h"

namespace materialshortage {

struct Case {
  const char* name;
  std::function<QString()> order;  // stores the order; answers its number
  QString goods;                   // the short material the messages name
};

// For each cost method and case, after `reset(method)` has emptied the books, set the method
// and received the stock: without negative stock (cs_kc off) the check is refused with the
// prepared message and writes nothing; with it the question is prepared, an unanswered check
// is refused and writes nothing, and the answered one posts, leaving the material's stock in
// `warehouse` below 0 and one `materialFlag` ledger row per line of the kind's material table.
// `posted` runs after each posted case.
void expectRefusedOrAsked(const docs::DocumentKind& kind, const char* materialFlag, const QString& warehouse,
                          const std::vector<Case>& cases, const std::function<void(int method)>& reset,
                          const std::function<void(const Case&)>& posted = {});

}  // namespace materialshortage
