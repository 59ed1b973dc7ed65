#pragma once
// The stock document screens offscreen (transfers, losses and overflows): showing a screen
// while a test drives it, choosing a warehouse by its key, and the pending change of date
// that leaves the document being entered alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/ui/combos.h"
#include "documents/ui/modidate.h"
#include "documents/ui/stockscreen.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"

namespace stockui {

// Runs `drive` while the screen is shown from the menu; the screen then closes as Esc closes it.
inline void showStockScreen(documents::ui::DocumentScreen& s, const std::function<void()>& drive) {
  showFromMenu(s, drive);
}

inline void selectWarehouse(QComboBox* combo, const QString& code) {
  for (int i = 0; i < combo->count(); ++i)
    if (comboKey(combo, i) == code) combo->setCurrentIndex(i);
}

// Moves the current pending document to 2023-05-04 with the remark "改期" through TF_ModiDate,
// which proposes `expectedNumber`; the pending list shows it current, and the entry tab keeps
// its number and lines.
inline void redatePendingKeepingEntry(documents::ui::StockDocumentScreen& s, const QString& expectedNumber) {
  const QString entryNumber = s.jsn->text();
  const int entryLines = s.lineGrid()->rowCount();
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* m = qobject_cast<TF_ModiDate*>(d);
    EXPECT_NE(m, nullptr);
    if (!m) return QDialog::Rejected;
    m->dateCg->setDate(QDate(2023, 5, 4));
    EXPECT_EQ(m->gldjh->text(), expectedNumber);
    m->tnote->setText("改期");
    m->btnSave->click();
    return QDialog::Accepted;
  });
  s.trigger(documents::ui::DocAction::ChangeHeader);
  EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), expectedNumber);
  EXPECT_EQ(s.jsn->text(), entryNumber);
  EXPECT_EQ(s.lineGrid()->rowCount(), entryLines);
}

}  // namespace stockui
