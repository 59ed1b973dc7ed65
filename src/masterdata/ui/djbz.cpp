/*
 * Lets the user pick a remark for a document, either from a maintained set of phrases or from
 * recent notes. The constructor builds both grids and loads them; the notes are read once, while
 * reloadPhrases runs again after an add, a modify or a confirmed delete. Adding and modifying
 * share TF_Djbz_Add, where an empty code means add. The confirm step copies the chosen text into
 * chosen_ and accepts, and the opener can read it through chosenText after the dialog closes.
 */
#include "masterdata/ui/djbz.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "masterdata/remarks.h"
#include "masterdata/ui/masterlistdialog.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace remarks = masterdata::remarks;
using adminui::button;
using platform::grid::GridColumn;

TF_Djbz::TF_Djbz(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Djbz"));
  setWindowTitle(QStringLiteral("单据备注信息设置"));
  enterMovesFocus_ = false;
  auto* box = new QVBoxLayout(this);
  cxPage_ = new QTabWidget(this);
  cxPage_->setObjectName(QStringLiteral("cxPage"));
  GridColumn sn(QStringLiteral("dj_sn"), QStringLiteral("编号"), 80);
  phrases_ = adminui::grid(QStringLiteral("cxGrid1"), {sn, GridColumn(QStringLiteral("dj_name"), QStringLiteral("内容"), 300)},
                           this);
  history_ = adminui::grid(QStringLiteral("cxGrid2"), {GridColumn(QStringLiteral("j_note"), QStringLiteral("内容"), 380)}, this);
  history_->setRowIndicator(true);
  // The header of the column holding the selected note is drawn highlighted.
  history_->view()->horizontalHeader()->setHighlightSections(true);
  cxPage_->addTab(phrases_, QStringLiteral("单据常用备注信息"));
  cxPage_->addTab(history_, QStringLiteral("单据备注录入历史"));
  box->addWidget(cxPage_);
  auto* buttons = new QHBoxLayout;
  // Each entry ties a button to a member function. The typed pointer goes straight to connect, so
  // a method added to the table must take no arguments and return void.
  struct Command {
    const char* caption;
    const char* name;
    void (TF_Djbz::*run)();
  };
  for (const Command& c : {Command{"新增", "btnAdd", &TF_Djbz::addPhrase}, Command{"修改", "btnModi", &TF_Djbz::modifyPhrase},
                           Command{"删除", "btnDele", &TF_Djbz::deletePhrase}, Command{"确定", "btnOK", &TF_Djbz::confirm}}) {
    QPushButton* b = button(QString::fromUtf8(c.caption), QString::fromLatin1(c.name), this);
    connect(b, &QPushButton::clicked, this, c.run);
    buttons->addWidget(b);
  }
  QPushButton* cancel = button(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
  // Activating a phrase row confirms at once. The history grid gets no such connection here, so a
  // note is taken with the 确定 button.
  connect(phrases_, &platform::grid::DataGrid::rowActivated, this, [this] { confirm(); });
  adminui::applyFontSize(this);

  reloadPhrases();
  QList<QVariantList> notes;
  for (const QString& n : remarks::recentNotes()) notes << QVariantList{n};
  history_->setRows({QStringLiteral("j_note")}, notes);
  if (!notes.isEmpty()) history_->setCurrentRow(0);
}

// An empty selectSn skips the search for a row, which is the case at start, after a delete and
// after an add that was not saved.
void TF_Djbz::reloadPhrases(const QString& selectSn) {
  QList<QVariantList> rows;
  for (const remarks::Phrase& p : remarks::phrases()) rows << QVariantList{p.sn, p.text};
  adminui::fillGrid(phrases_, {QStringLiteral("dj_sn"), QStringLiteral("dj_name")}, rows);
  if (!selectSn.isEmpty()) phrases_->locate(QStringLiteral("dj_sn"), selectSn);
}

void TF_Djbz::addPhrase() {
  std::unique_ptr<TF_Djbz_Add> dialog(new TF_Djbz_Add(QString(), this));
  platform::showModal(dialog.get());
  reloadPhrases(dialog->savedCode());
}

void TF_Djbz::modifyPhrase() {
  const int r = phrases_->currentRow();
  if (r < 0) return;
  const QString sn = phrases_->str(r, QStringLiteral("dj_sn"));
  std::unique_ptr<TF_Djbz_Add> dialog(new TF_Djbz_Add(sn, this));
  platform::showModal(dialog.get());
  // Uses the phrase's own code, not savedCode(), so the same row is looked up again even when the
  // dialog was left without saving.
  reloadPhrases(sn);
}

void TF_Djbz::deletePhrase() {
  const int r = phrases_->currentRow();
  if (r < 0) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除当前备注信息吗！"))) return;
  remarks::deletePhrase(phrases_->str(r, QStringLiteral("dj_sn")));
  reloadPhrases();
}

void TF_Djbz::confirm() {
  // Index 0 is the phrase tab because the constructor adds it first; changing that order would
  // read the wrong grid and column.
  const bool first = cxPage_->currentIndex() == 0;
  platform::grid::DataGrid* g = first ? phrases_ : history_;
  const int r = g->currentRow();
  // Having no current row gives an empty text but still accepts, so a caller tells this from 取消 by
  // the dialog's result, not by the text.
  chosen_ = r < 0 ? QString() : g->str(r, first ? QStringLiteral("dj_name") : QStringLiteral("j_note"));
  accept();
}

TF_Djbz_Add::TF_Djbz_Add(const QString& sn, QWidget* parent) : AdminDialog(parent), sn_(sn) {
  setObjectName(QStringLiteral("TF_Djbz_Add"));
  setWindowTitle(sn.isEmpty() ? QStringLiteral("增加常用备注信息") : QStringLiteral("修改常用备注信息"));
  auto* box = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("内容："), this));
  tname_ = new QLineEdit(this);
  tname_->setObjectName(QStringLiteral("tname"));
  tname_->setMaxLength(64);
  adminui::dropSymbolKeys(tname_);
  row->addWidget(tname_);
  box->addLayout(row);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); }));
  setConfirmKey([this] { saveValue(); });
  adminui::applyFontSize(this);
  // If the code matches no phrase, the edit stays empty, yet sn_ is kept and saving still goes to
  // modifyPhrase.
  if (!sn.isEmpty())
    if (const std::optional<remarks::Phrase> p = remarks::phraseBySn(sn)) tname_->setText(p->text);
}

void TF_Djbz_Add::saveValue() {
  const masterdata::SaveResult result =
      sn_.isEmpty() ? remarks::addPhrase(tname_->text()) : remarks::modifyPhrase(sn_, tname_->text());
  // The phrase list uses savedCode_ to find a newly added row; it is empty until a save fills it.
  masterdata::acceptSaved(this, result, &savedCode_);
}

