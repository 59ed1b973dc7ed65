#pragma once
#include "documents/headerchange.h"
#include "documents/ui/headerchange.h"

class QComboBox;
class QLineEdit;

// TF_ModiDateLy ("修改开单日期"): the date (and with it the number), warehouse, department,
// handler and note of one pending production document: a department issue or return, a
// production receipt or return, a processing order (by the number's prefix).  Each combo shows
// the stored value (kept as an extra item when its list lacks it); the handlers are the sales
// staff, for a processing order the sales and purchasing staff.  An issue or a production
// return moved to another warehouse is tested there first.  The save is one transaction; the
// opener reloads its pending list and keeps its entry.
class TF_ModiDateLy : public documents::ui::HeaderChangeDialog {
  Q_OBJECT
 public:
  TF_ModiDateLy(const documents::StoredHeader& header, QWidget* parent = nullptr);

  QComboBox* comCk = nullptr;
  QComboBox* comBm = nullptr;
  QComboBox* comUser = nullptr;
  QLineEdit* tnote = nullptr;
  // The number the document has after the save.
  const QString& savedNumber() const { return savedNumber_; }

 protected:
  bool saveHeader() override;

 private:
  documents::StoredHeader stored_;
  QString savedNumber_;
};
