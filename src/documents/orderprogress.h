#pragma once
#include <QString>

// What makes an order's check final: the documents filled from it.  An order's check resets
// its lines' progress (received or delivered quantity, completion mark), so cancelling the
// check is refused while the order has progress or a line of a filled document, saved or
// still being entered, names one of its lines.  Voiding an order changes no quantity and is
// not bound by this.
namespace documents {

// The tables of one order kind and of the document kind filled from it.  Names come from
// code only.
struct OrderLinks {
  const char* orderLines = "";   // "jxc_cgsp"
  const char* progress = "";     // "jh_rksl": quantity received or delivered so far
  const char* filledLines = "";  // "jxc_jhsp": lines that name an order line by id3 = its id2
  // A column of the filled lines that holds the order's number ("gl_djh2"); "" for none.
  const char* filledNumber = "";
};

// True while cancelling the order's check must be refused.
bool orderHasProgress(const OrderLinks& links, const QString& number);

}  // namespace documents
