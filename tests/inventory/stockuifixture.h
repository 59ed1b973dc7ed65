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
#include "documents/ui/stockpicker.h"
#include "documents/ui/stockscreen.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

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

// The line dialog `Editor` (with its quantity box tsl) confirmed with `qty`.
template <class Editor>
ModalScript::Handler quantityOf(const QString& qty) {
  return [qty](QDialog* d) {
    auto* editor = qobject_cast<Editor*>(d);
    EXPECT_NE(editor, nullptr);
    if (!editor) return int(QDialog::Rejected);
    editor->tsl->setText(qty);
    return editor->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
}

// The stock picker: `goods` picked through its line dialog (`edit`), then confirmed.
inline ModalScript::Handler pickThrough(const QString& goods, ModalScript::Handler edit) {
  return [goods, edit](QDialog* d) {
    auto* picker = qobject_cast<documents::ui::StockGoodsPicker*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    picker->cxGridView->locate("g_sn", goods);
    ModalScript editor;
    editor.then(edit);
    picker->pickSelected();
    picker->confirm();
    return int(QDialog::Accepted);
  };
}

// On the pending tab, the one pending document's line changed through `edit`, goods added
// through `add` when given, and the document checked: the pending list is then empty.
inline void changeAddAndCheckPending(documents::ui::StockDocumentScreen& s, const ModalScript::Handler& edit,
                                     const ModalScript::Handler& add = {}) {
  using documents::ui::DocAction;
  s.showTab(documents::ui::DocTab::Pending);
  s.trigger(DocAction::SearchPending);
  ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
  {
    ModalScript modal;
    modal.then(edit);
    s.trigger(DocAction::PendingModifyLine);
  }
  if (add) {
    ModalScript modal;
    modal.then(add);
    s.trigger(DocAction::PendingAddLine);
    ASSERT_EQ(s.cxGrid3View->rowCount(), 2);
  }
  testing_support::ScriptedMessages msgs;
  msgs.expectQuestion(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
  s.trigger(DocAction::CheckPending);
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
}

}  // namespace stockui
