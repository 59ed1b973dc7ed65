#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "documents/orderrules.h"
#include "documents/ui/orderactions.h"
#include "documents/ui/screenfill.h"
#include "platform/ui/grid/datagrid.h"

namespace documents::ui {

// An order kind as its screen reads it beyond its description.
struct OrderScreenFacts {
  const OrderRules* rules = nullptr;
  // The query tab's statement for the filters.
  Statement (*query)(const OrderQuery& query) = nullptr;
  // The pending check's question.
  QString checkQuestion;
};

// What an order screen (purchase and sales orders) adds to its frame `Base` (a DraftScreen):
// the query of checked orders with its own filters, the current order's lines under the
// document list (the partner's name over them, by the partner panel's name column), the
// check, the cancel and the void through the order rules.
template <class Base>
class OrderScreen : public Base {
 public:
  OrderScreen(DocumentScreenDescriptor desc, OrderScreenFacts facts, QWidget* parent)
      : Base(std::move(desc), parent), facts_(std::move(facts)) {}

  // the query tab's own filters
  QComboBox* comCk3 = nullptr;
  QLineEdit* tKey3 = nullptr;
  QCheckBox* chkZf = nullptr;  // "显示作废单据"
  QAction* voidAction = nullptr;

  // The void item of the document list's pop-up ("单据作废(&Z)" / "取消作废(&Z)").
  void toggleVoid() {
    if (toggleOrderVoidAsked(rules(), detailView() ? QString() : currentQueryNumber())) this->searchQuery();
  }

  // The checked orders (or their lines) by the query tab's filters.
  void searchQuery() override {
    const OrderQuery q{.detail = detailView(),
                       .range = DateRange{this->queryFrom(), this->queryTo()},
                       .warehouse = comboKey(comCk3, comCk3->currentIndex()),
                       .key = tKey3->text(),
                       .showVoid = chkZf->isChecked()};
    fillGrid(this->queryGrid(this->queryView()), facts_.query(q));
    loadQueryLower();
  }

 protected:
  const OrderRules& rules() const { return *facts_.rules; }

  void onAction(DocAction action) override {
    if (this->runSharedAction(action)) return;
    if (action == DocAction::CancelCheck) cancelCurrent();
  }

  // What every order screen's entry and query tabs are: the document list shows the current
  // order's lines (the frame opens it on Enter or a double click); an order has neither invoice nor
  // freight, and its remark has no phrase picker; then the query filters (buildOrderFilters).
  void setUpOrderScreen(const QString& keyCaption, const QString& voidField) {
    if (platform::grid::DataGrid* g = this->queryGrid(QueryView::Documents))
      QObject::connect(g, &platform::grid::DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
    for (QWidget* w : std::initializer_list<QWidget*>{this->tfpno, this->tfpje, this->tyf, this->tbzf, this->chkYf})
      w->hide();
    for (QLabel* l : this->cxTab1->template findChildren<QLabel*>())
      if (l->text() == QStringLiteral("发票号：") || l->text().startsWith(QStringLiteral("运 ")) ||
          l->text() == QStringLiteral("包装费："))
        l->hide();
    this->btnDjbz->setEnabled(false);
    buildOrderFilters(keyCaption, voidField);
  }

  // The filters: `keyCaption` for the key, `voidField` the list's void column.
  void buildOrderFilters(const QString& keyCaption, const QString& voidField) {
    const OrderQueryFilters f = buildOrderQueryFilters(
        this, keyCaption, voidField, [this] { return !detailView(); }, [this] { toggleVoid(); });
    comCk3 = f.comCk3;
    tKey3 = f.tKey3;
    chkZf = f.chkZf;
    voidAction = f.voidAction;
  }

  bool detailView() const { return this->queryView() != QueryView::Documents; }

  QString currentQueryNumber() const override {
    platform::grid::DataGrid* g = this->queryGrid(this->queryView());
    return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
  }

  void loadQueryLower() override {
    platform::grid::DataGrid* lower = this->queryLowerGrid(QueryView::Documents);
    platform::grid::DataGrid* upper = this->queryGrid(QueryView::Documents);
    if (upper->rowCount() == 0) {
      lower->clear();
      this->ldjmsg->clear();
      return;
    }
    this->ldjmsg->setText(upper->currentStr(this->descriptor().partnerPanel.nameField));
    fillGrid(lower, this->pendingLineRows(upper->currentStr(QStringLiteral("gl_djh"))));
  }

  void checkCurrent() override {
    if (checkOrderAsked(rules(), this->currentPendingNumber(), facts_.checkQuestion)) this->searchPending();
  }

  void checkEveryPending() override {
    if (checkOrdersAsked(rules(), columnValues(this->cxGrid2View, QStringLiteral("gl_djh")))) this->searchPending();
  }

  void cancelCurrent() {
    if (cancelOrderAsked(rules(), !detailView(), currentQueryNumber())) this->searchQuery();
  }

 private:
  OrderScreenFacts facts_;
};

}  // namespace documents::ui
