#include "processing/ui/wfjg_modi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "processing/outsourcingorders.h"

namespace processing::ui {

TF_Wfjg_Modi::TF_Wfjg_Modi(qlonglong lineId, QWidget* parent) : ProductDialog(parent), lineId_(lineId) {
  enterMovesFocus_ = false;
  setObjectName(QStringLiteral("TF_Wfjg_Modi"));
  setWindowTitle(QStringLiteral("材料信息"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  const Statement st = materialLineRecord(lineId_);
  const books::Rows r = books::select(st.sql, st.params);
  const auto field = [&](const char* name) { return r.empty() ? QString() : r.str(0, QLatin1String(name)); };
  lgsn = new QLabel(field("g_sn"), this);
  lgsn->setObjectName(QStringLiteral("lgsn"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), new QLabel(field("g_name"), this));
  form->addRow(QStringLiteral("规格型号："), new QLabel(field("gg_name"), this));
  form->addRow(QStringLiteral("单        位："), new QLabel(field("dw_name"), this));
  form->addRow(QStringLiteral("生产厂商："), new QLabel(field("g_sccs"), this));
  if (books::settingOn(QStringLiteral("cs_cs026")))
    form->addRow(QStringLiteral("颜        色："), new QLabel(field("color_name"), this));
  form->addRow(QStringLiteral("当前库存："),
               new QLabel(platform::shownNumber(r.empty() ? 0 : r.num(0, QStringLiteral("g_kc"))), this));
  form->addRow(QStringLiteral("备        注："), new QLabel(field("g_bz"), this));
  tsl = new QLineEdit(platform::shownNumber(r.empty() ? 0 : r.num(0, QStringLiteral("pl_zsl"))), this);
  tsl->setObjectName(QStringLiteral("tsl"));
  form->addRow(QStringLiteral("需要数量："), tsl);
  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addLayout(confirmRow(QStringLiteral("btnOK"), QStringLiteral("btnCancel")).row);
  tsl->setFocus();
  tsl->selectAll();
}

bool TF_Wfjg_Modi::confirm() {
  const PendingChange c = changeMaterialQty(lineId_, tsl->text().trimmed().toDouble());
  if (!c.done()) {
    platform::info(c.refusal);
    return false;
  }
  return true;
}

}  // namespace processing::ui
