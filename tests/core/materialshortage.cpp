/*
 * Takes each stored order through the check twice, first with negative stock forbidden and then
 * with it allowed. The order that was refused is the one later asked about and posted, so the
 * refusal must leave it fully checkable. Expected texts are built here from the case's goods,
 * apart from the code under test.
 */
#include "materialshortage.h"

#include <gtest/gtest.h>

#include "core/docactions.h"
#include "core/lookups.h"
#include "support/books.h"

using namespace testing_support;

namespace materialshortage {

void expectRefusedOrAsked(const docs::DocumentKind& kind, const char* materialFlag, const QString& warehouse,
                          const std::vector<Case>& cases, const std::function<void(int method)>& reset,
                          const std::function<void(const Case&)>& posted) {
  using Status = docs::ActionResult::Status;
  // The method also picks the wording: 1 speaks of a short stock batch, 0 of short stock.
  for (int method : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QString("%1 %2").arg(method).arg(c.name).toStdString());
      reset(method);
      const QString n = c.order();
      const QString head = method == 1 ? QStringLiteral("该单据中至少一种配料库存批次不足，\r\n\r\n“")
                                       : QStringLiteral("该单据中至少一种配料库存不足，\r\n\r\n“");
      // The check names the material by name and code.
      const QString goods = goodsWithCodeInMessage(c.goods);
      setSetting("cs_kc", 0);
      // One snapshot serves both halves: it is compared after the refusal and again after the
      // unanswered question.
      const QString books = booksSnapshot();
      docs::Prepared p = docs::prepareCheck(kind, n);
      EXPECT_EQ(p.refusal.toStdString(), QString(head + goods + "”：不能出库！").toStdString());
      docs::ActionResult r = docs::runCheck(kind, n);
      EXPECT_EQ(r.status, Status::Refused);
      EXPECT_EQ(r.message, p.refusal);
      EXPECT_EQ(booksSnapshot(), books);
      const QString checked = QStringLiteral("select count(*) from ") + kind.header() + QStringLiteral(" where gl_djh=? and ") +
                              kind.status() + QStringLiteral("=1");
      EXPECT_EQ(count(checked, {n}), 0) << "the refused order stays unchecked";

      setSetting("cs_kc", 1);
      p = docs::prepareCheck(kind, n);
      // Fatal on purpose, as front() below needs an element.
      ASSERT_EQ(p.questions.size(), 1);
      const QString question = method == 1 ? QString(head + goods + "”：出库将会出现负库存，是否继续？")
                                            : QString(head + goods + "”：配料将会出现负库存，是否继续？");
      EXPECT_EQ(p.questions.front().toStdString(), question.toStdString());
      EXPECT_EQ(docs::runCheck(kind, n).status, Status::Refused) << "not answered";
      EXPECT_EQ(booksSnapshot(), books);
      EXPECT_EQ(count(checked, {n}), 0);
      // The prepared questions are handed back unchanged as the accepted answers; this is what
      // separates this run from the refused one above.
      ASSERT_EQ(docs::runCheck(kind, n, {.accepted = p.questions}).status, Status::Posted);
      EXPECT_LT(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {c.goods, warehouse}), 0);
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag=?",
                      {n, QString::fromLatin1(materialFlag)}),
                count(QStringLiteral("select count(*) from ") + kind.materials() + QStringLiteral(" where gl_djh=?"), {n}));
      // The callback defaults to an empty std::function, and calling that would throw.
      if (posted) posted(c);
      setSetting("cs_kc", 0);
    }
  }
}

}  // namespace materialshortage
