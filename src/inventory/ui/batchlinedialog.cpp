/*
 * Creates the labels and batch table shared by the line dialogs, leaving their placement and the
 * remaining widgets to derived classes.
 */
#include "inventory/ui/batchlinedialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTableWidget>

#include "documents/ui/dialogparts.h"
#include "documents/ui/screenfill.h"

using documents::ui::named;

BatchLineDialog::BatchLineDialog(QWidget* parent) : QDialog(parent) {
  gsn = named<QLabel>("gsn", this);
  gname = named<QLabel>("gname", this);
  gkc = named<QLabel>("gkc", this);
  pcdjh = named<QLabel>("pcdjh", this);
}

void BatchLineDialog::addBatchTable(QBoxLayout* page) {
  cxGridXjxcView = documents::ui::batchTable(QStringLiteral("cxGridXjxcView"), this);
  page->addWidget(cxGridXjxcView);
  // The click reaches the derived dialog's chooseBatch; the column is dropped because any cell
  // selects its whole batch.
  connect(cxGridXjxcView, &QTableWidget::cellClicked, this, [this](int row, int) { chooseBatch(row); });
}
