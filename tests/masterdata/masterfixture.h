#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <ostream>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "masterdata/staff.h"
#include "platform/ui/modalhost.h"
#include "support/books.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace mdtest {

// A ready account set on each engine with the administrator signed in.
class MasterDataTest : public testing_support::BooksTest {
 protected:
  static masterdata::staff::StaffEntry person(const QString& name) {
    masterdata::staff::StaffEntry e;
    e.name = name;
    return e;
  }
  static int rows(const QString& sql, const QVariantList& params = {}) { return testing_support::count(sql, params); }
  static QString value(const QString& sql, const QVariantList& params = {}) { return testing_support::text(sql, params); }
};

// Screens shown modally are handed to the handler of their class (objectName); any other
// is rejected.  The handler returns the dialog's result.
class ModalScript {
 public:
  using Handler = std::function<int(QDialog*)>;
  ModalScript() {
    previous_ = platform::setModalHook([this](QDialog* d) {
      shown.push_back(d->objectName());
      const auto it = handlers_.find(d->objectName());
      return it == handlers_.end() ? int(QDialog::Rejected) : it->second(d);
    });
  }
  ~ModalScript() { platform::setModalHook(std::move(previous_)); }
  void on(const QString& className, Handler h) { handlers_[className] = std::move(h); }
  QStringList shown;

 private:
  std::map<QString, Handler> handlers_;
  platform::ModalHook previous_;
};

}  // namespace mdtest
