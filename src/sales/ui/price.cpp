/*
 * Lets the operator pick one of a goods' six sale prices and hands it to a line editor. The
 * constructor loads the prices into values_; the buttons and the double-click both end in
 * pickLevel(), which stores the figure and accepts the dialog. choosePriceLevel() runs the dialog
 * and returns that figure, and addPriceLevelButton() connects it to an editor through a callback.
 * customerUnitPrices() stands apart and looks up a customer's price without the dialog.
 */
#include "sales/ui/price.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/adminui.h"
#include "core/ui/numberedit.h"
#include "platform/ui/modalhost.h"
#include "sales/lineproposal.h"

TF_Price::TF_Price(const QString& goodsCode, const QString& goodsName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Price"));
  setWindowTitle(QStringLiteral("商品售价选择"));
  auto* root = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  auto* gsn = new QLabel(goodsCode, this);
  gsn->setObjectName(QStringLiteral("gsn"));
  auto* gname = new QLabel(goodsName, this);
  gname->setObjectName(QStringLiteral("gname"));
  head->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
  head->addWidget(gsn, 0, 1);
  head->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
  head->addWidget(gname, 1, 1);
  root->addLayout(head);

  // The index is the price level throughout: labels, levels.price, values_, prices_ and the
  // argument of pickLevel() must keep the same order.
  static const char* const kLabels[6] = {"0.预设售价：", "1.一级批发价：", "2.二级批发价：",
                                         "3.三级批发价：", "4.四级批发价：", "5.五级批发价："};
  const sales::GoodsPriceLevels levels = sales::goodsPriceLevels(goodsCode);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    // Level 0 takes the bare name, so the edits are tspsj, tspsj1 and so on to tspsj5, and the
    // buttons follow the same pattern.
    const QString suffix = i == 0 ? QString() : QString::number(i);
    // pickLevel() returns this figure and does not read the edit back, so the display format
    // cannot alter the price picked.
    values_[i] = levels.price[i];
    auto* edit = new NumberEdit(this);
    edit->setObjectName(QStringLiteral("tspsj") + suffix);
    setMoneyEditFormat(edit);
    edit->setValue(values_[i]);
    edit->setReadOnly(true);
    edit->installEventFilter(this);
    // Qt delivers a double-click on the text to the inner line edit, not to the NumberEdit around
    // it, so both need the filter.
    if (auto* inner = edit->findChild<QLineEdit*>()) inner->installEventFilter(this);
    prices_[i] = edit;
    auto* pick = new QPushButton(QStringLiteral("选择"), this);
    pick->setObjectName(QStringLiteral("btnSpsj") + suffix);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then pick
    // a price by accident.
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, [this, i] { pickLevel(i); });
    grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), this), i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(pick, i, 2);
  }
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("提示：\n双击售价，或点击售价后的按钮，\n即可选择该售价。"), this));
  auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  root->addWidget(cancel);
  adminui::applyFontSize(this);
}

// A level outside 0 to 5 is ignored and leaves the dialog open. The figure is stored before
// accept(), so picked() is filled by the time the modal call returns.
void TF_Price::pickLevel(int level) {
  if (level < 0 || level > 5) return;
  picked_ = values_[level];
  accept();
}

// A hit is either the edit itself or its direct child. Double-clicking the text of the third
// price, for example, arrives with the inner edit as watched, its parent equals prices_[2], and
// level 2 is picked. Returning true keeps the event from the edit.
bool TF_Price::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 6; ++i) {
      if (watched == prices_[i] || watched->parent() == prices_[i]) {
        pickLevel(i);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<double> choosePriceLevel(QWidget* parent, const QString& goodsCode, const QString& goodsName) {
  TF_Price chooser(goodsCode, goodsName, parent);
  if (platform::showModal(&chooser) != QDialog::Accepted) return std::nullopt;
  return chooser.picked();
}

// The customer is captured by value, so the function may outlive the caller's string but stays
// bound to that customer; another customer needs a new function. With base set, the unit is
// ignored.
std::function<double(const QString&, const QString&, bool)> customerUnitPrices(const QString& customerSn) {
  return [customerSn](const QString& goods, const QString& unit, bool base) {
    return base ? customerSalePrice(customerSn, goods).toDouble()
                : customerUnitSalePrice(customerSn, goods, unit).toDouble();
  };
}

namespace sales::ui {

QPushButton* addPriceLevelButton(QDialog* editor, QFormLayout* fields, std::function<void(double)> take) {
  auto* tgsj = editor->findChild<QLineEdit*>(QStringLiteral("tgsj"));
  const bool mayChangePrice = books::settingOn(QStringLiteral("cs_xgdj"));
  auto* btnSpsj = new QPushButton(QStringLiteral("价格选择"), editor);
  btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
  btnSpsj->setAutoDefault(false);
  // Starts at the last row, so without a price field the button goes to the end. With tgsj on row
  // 2 of five, row becomes 2 and the button is inserted as row 3.
  int row = fields->rowCount() - 1;
  QFormLayout::ItemRole role{};
  if (tgsj) fields->getWidgetPosition(tgsj, &row, &role);
  fields->insertRow(row + 1, QString(), btnSpsj);
  fields->setRowVisible(btnSpsj, loginState().canSeeSalePrice);
  btnSpsj->setEnabled(mayChangePrice);
  if (tgsj) tgsj->setEnabled(mayChangePrice);
  // With editor as the context object the connection ends when the editor is destroyed, so the
  // captured pointers are not used after that.
  QObject::connect(btnSpsj, &QPushButton::clicked, editor, [editor, tgsj, take = std::move(take)] {
    // The enabled state was set once, when the button was built; the setting is read again at the
    // click in case it has changed since.
    if (!books::settingOn(QStringLiteral("cs_xgdj"))) return;
    if (tgsj) tgsj->setFocus();
    // The labels are read at the click, so goods chosen after the button was built are the ones
    // priced. A missing label yields an empty string.
    const auto labelText = [editor](const char* name) {
      const auto* label = editor->findChild<QLabel*>(QLatin1String(name));
      return label ? label->text() : QString();
    };
    if (const std::optional<double> picked = choosePriceLevel(editor, labelText("gsn"), labelText("gname"))) take(*picked);
  });
  return btnSpsj;
}

}  // namespace sales::ui
