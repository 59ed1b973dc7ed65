// "是" to an entry screen's close question whose save does not go through: every entry screen
// closes and keeps the lines stored, to come back at the next opening that draws the number.
#include <QComboBox>
#include <memory>

#include "documents/docfixture.h"
#include "documents/ui/draftscreen.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/stockpicker.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/messages.h"
#include "screenhelpers.h"
#include "shell/ui/screens.h"

namespace {

using platform::Answer;
using platform::BoxKind;

// The close question is answered `close`; every other question "否" (so no save goes through:
// a refusal or a confirmation answered No), every notice taken.  What was asked is kept.
class CloseAnswers : public platform::MessageBackend {
 public:
  explicit CloseAnswers(Answer close) : close_(close), previous_(platform::setMessageBackend(this)) {}
  ~CloseAnswers() override { platform::setMessageBackend(previous_); }
  Answer show(const platform::MessageRequest& r) override {
    asked << r.text;
    switch (r.kind) {
      case BoxKind::YesNoCancel:
        return close_;
      case BoxKind::YesNo:
        return Answer::No;
      default:
        return Answer::Ok;
    }
  }
  QStringList asked;

 private:
  Answer close_;
  platform::MessageBackend* previous_;
};

class CloseQuestionTest : public DocumentsTest {};

TEST_P(CloseQuestionTest, ARefusedSaveClosesEveryEntryScreenAndKeepsTheLines) {
  // Every entry screen: the purchase, sales, stock, department, production, processing and
  // outsourcing documents, the stocktakes of both kinds and the production plan.
  const char* const screens[] = {"TF_Cgjh", "TF_Cgth", "TF_Cgd",  "TF_Spxs", "TF_Xsth", "TF_Spdd",
                                 "TF_Kcdb", "TF_Bsby", "TF_Kcpd", "TF_KcpdXc", "TF_Bmly", "TF_Bmth",
                                 "TF_Scrk", "TF_Sctk", "TF_Plan", "TF_Cpjg", "TF_Wfjg", "TF_Wfsh"};
  for (const char* screen : screens) {
    SCOPED_TRACE(screen);
    std::unique_ptr<QDialog> dialog(shell::screenFactories().value(QString::fromLatin1(screen))(nullptr));
    auto* s = dynamic_cast<documents::ui::DraftScreen*>(dialog.get());
    ASSERT_NE(s, nullptr);
    const docs::DocumentKind& k = *s->descriptor().kind;
    QString number;
    showFromMenu(*s, [&] {
      // The loss and overflow screen starts with its type chosen: a loss.
      if (auto* type = s->findChild<QComboBox*>(QStringLiteral("comDjlx"))) type->setCurrentIndex(0);
      number = s->jsn->text();
      ASSERT_FALSE(number.isEmpty());
      // One unsaved line of this operator, with the quantity and total the kind's lines carry.
      QStringList columns{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name")};
      QStringList values{QStringLiteral("?"), QStringLiteral("'G1'"), QStringLiteral("?")};
      for (const auto& [column, value] : {std::pair{k.line.qty, "1"}, std::pair{k.line.total, "10"}}) {
        if (!*column) continue;
        columns << docs::DocumentKind::col(column);
        values << QLatin1String(value);
      }
      dm().execSql(QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                       QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QStringLiteral(")"),
                   {number, kMe});
      s->reloadLines();
      ASSERT_EQ(s->lineGrid()->rowCount(), 1);
      s->comUser->setCurrentIndex(-1);
      {
        CloseAnswers answers(Answer::Yes);
        EXPECT_TRUE(s->requestClose());
        EXPECT_EQ(answers.asked.value(0), QStringLiteral("当前单据还未保存，是否保存？"));
        EXPECT_GE(answers.asked.size(), 2) << "the save said nothing";
      }
      // Nothing was saved (no header; rows that carry the header have no status before a
      // save); the lines stay stored under their number and operator.
      EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from ") + k.header() +
                                           QStringLiteral(" where gl_djh=? and ") + k.status() +
                                           QStringLiteral(" is not null"),
                                       {number}),
                0);
      EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from ") + k.lines() +
                                           QStringLiteral(" where gl_djh=? and a_name=?"),
                                       {number, kMe}),
                1);
    });
    dm().execSql(QStringLiteral("delete from ") + k.lines());
  }
}

// The stock pickers closed with staged rows ask their own screen's question: the issue, return,
// production and stocktake pickers of the document, the transfer, loss and outsourcing
// receipt pickers of the chosen goods.
TEST_P(CloseQuestionTest, EachStockPickerAsksItsOwnCloseQuestion) {
  const QString document = QStringLiteral("当前单据还未保存，是否保存？");
  const QString chosen = QStringLiteral("所选商品还未保存，是否保存？");
  const std::pair<const char*, QString> cases[] = {
      {"TF_Bmly", document}, {"TF_Scrk", document}, {"TF_Sctk", document},  {"TF_Bmth", document},
      {"TF_Kcpd", document}, {"TF_Kcdb", chosen},   {"TF_Bsby", chosen},    {"TF_Wfsh", chosen},
  };
  for (const auto& [screen, question] : cases) {
    SCOPED_TRACE(screen);
    std::unique_ptr<QDialog> dialog(shell::screenFactories().value(QString::fromLatin1(screen))(nullptr));
    auto* s = dynamic_cast<documents::ui::DocumentScreen*>(dialog.get());
    ASSERT_NE(s, nullptr);
    QStringList asked;
    bool picked = false;
    showFromMenu(*s, [&] {
      if (auto* type = s->findChild<QComboBox*>(QStringLiteral("comDjlx"))) type->setCurrentIndex(0);
      ModalScript picker;
      picker.then([&](QDialog* d) {
        auto* p = qobject_cast<documents::ui::StockGoodsPicker*>(d);
        EXPECT_NE(p, nullptr) << d->objectName().toStdString();
        if (!p) return int(QDialog::Rejected);
        picked = true;
        // A staged row as the picker shows it; "取消" keeps the picker open.
        documents::ui::fillGrid(p->cxGrid1View, Statement{QStringLiteral("select 1 as id"), {}});
        {
          CloseAnswers answers(Answer::Cancel);
          p->reject();
          asked = answers.asked;
        }
        p->cxGrid1View->clear();
        return int(QDialog::Rejected);
      });
      CloseAnswers others(Answer::No);
      s->trigger(documents::ui::DocAction::AddOld);
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(asked, QStringList{question});
  }
}

VERINTO_ENGINES(CloseQuestionTest);

}  // namespace
