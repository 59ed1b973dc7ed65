/*
 * Shows the operation log of a period, filtered by a text, and clears it for those who may. The
 * two date boxes and the text box are the whole input of a search: FormActivate and choosePeriod
 * set the dates and then call btnSearch1Click, which reads the boxes, so they must be set first.
 * lines_ keeps the result of the last search beside the grid and also decides whether clearing
 * goes ahead.
 */
#include "shell/ui/viewlog.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"

TF_ViewLog::TF_ViewLog(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_ViewLog"));
  setWindowTitle(QStringLiteral("查看日志"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btn_Dele_ = adminui::button(QStringLiteral("清空"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  bar->addWidget(btn_Dele_);
  bar->addWidget(btn_Exit_);
  bar->addStretch();
  layout->addLayout(bar);

  auto* select = new QHBoxLayout;
  select->addWidget(new QLabel(QStringLiteral("日志记录的时间段："), this));
  // Both boxes accept 1900-01-01 to 9999-12-31, so the dates that reach the search lie within
  // these limits.
  auto dateBox = [this](const char* name) {
    auto* d = new QDateEdit(this);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1900, 1, 1));
    d->setMaximumDate(QDate(9999, 12, 31));
    return d;
  };
  tdate11_ = dateBox("tdate11");
  tdate12_ = dateBox("tdate12");
  select->addWidget(tdate11_);
  select->addWidget(new QLabel(QStringLiteral("至"), this));
  select->addWidget(tdate12_);
  btnMenu1_ = new QToolButton(this);
  btnMenu1_->setObjectName(QStringLiteral("btnMenu1"));
  btnMenu1_->setText(QStringLiteral("▼"));
  menu_ = new QMenu(btnMenu1_);
  menu_->setObjectName(QStringLiteral("PopupMenu1"));
  for (const logviewer::PeriodItem& item : logviewer::periodItems()) {
    QAction* a = menu_->addAction(item.caption);
    a->setObjectName(item.objectName);
    // The period is copied for the lambda, which runs long after the loop's item is gone.
    const logviewer::Period p = item.period;
    connect(a, &QAction::triggered, this, [this, p] { choosePeriod(p); });
    if (item.separatorAfter) menu_->addSeparator();
  }
  btnMenu1_->setMenu(menu_);
  // The button has no action of its own: a press opens the menu at once.
  btnMenu1_->setPopupMode(QToolButton::InstantPopup);
  select->addWidget(btnMenu1_);
  btnSearch1_ = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
  select->addWidget(btnSearch1_);
  select->addWidget(new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this));
  tname_ = new QLineEdit(this);
  tname_->setObjectName(QStringLiteral("tname"));
  adminui::dropSymbolKeys(tname_);
  select->addWidget(tname_);
  select->addStretch();
  layout->addLayout(select);

  using platform::grid::GridColumn;
  GridColumn time(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150);
  time.summary = platform::grid::SummaryKind::Count;
  time.summaryFormat = QStringLiteral("记录数：0");
  cxGrid1View_ = adminui::grid(QStringLiteral("cxGrid1View"),
                               {time, GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100),
                                GridColumn(QStringLiteral("log_note"), QStringLiteral("日志内容"), 400)},
                               this);
  layout->addWidget(cxGrid1View_);

  connect(btn_Dele_, &QPushButton::clicked, this, &TF_ViewLog::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSearch1_, &QPushButton::clicked, this, &TF_ViewLog::btnSearch1Click);
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  FormActivate();
}

// Asks anew for the right to clear, which shows or hides the button, and empties the text, so the
// first search covers the opening period without a filter.
void TF_ViewLog::FormActivate() {
  btn_Dele_->setVisible(logviewer::mayClear());
  const auto [from, to] = logviewer::openingPeriod(platform::clock::today());
  tdate11_->setDate(from);
  tdate12_->setDate(to);
  tname_->clear();
  btnSearch1Click();
}

// Leaves the text box alone, so a text typed earlier keeps narrowing the new period.
void TF_ViewLog::choosePeriod(logviewer::Period period) {
  const auto [from, to] = logviewer::periodRange(period, platform::clock::today());
  tdate11_->setDate(from);
  tdate12_->setDate(to);
  btnSearch1Click();
}

void TF_ViewLog::btnSearch1Click() {
  lines_ = logviewer::search(tdate11_->date(), tdate12_->date(), tname_->text());
  QList<QVariantList> rows;
  for (const logviewer::LogLine& l : lines_) rows << QVariantList{l.time, l.operatorName, l.note};
  cxGrid1View_->setRows({QStringLiteral("log_time"), QStringLiteral("a_name"), QStringLiteral("log_note")}, rows);
}

// Tests the right again although the button is hidden without it, because this method is public
// and can be called without the button.
void TF_ViewLog::btn_DeleClick() {
  if (!logviewer::mayClear()) {
    platform::info(logviewer::clearRefusal());
    return;
  }
  // Looks at the lines of the last search, while clearLog takes neither dates nor text and the
  // question speaks of the whole log. A search without a result therefore ends here, unasked.
  if (lines_.isEmpty()) return;
  if (!platform::askDestructive(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
  logviewer::clearLog();
  // Searches again with the same boxes, so that lines_ and the grid follow the cleared log.
  btnSearch1Click();
}

bool TF_ViewLog::onKey(int key) {
  if (key == Qt::Key_F2) {
    btnSearch1Click();
    return true;
  }
  return false;
}
