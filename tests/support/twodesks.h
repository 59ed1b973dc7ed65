#pragma once
// Two desks on one set: a trading document saved for a partner, into a warehouse or by a
// handler that the other desk (its own connection) deleted while the lines were entered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/tradeentry.h"
#include "support/books.h"
#include "support/testsupport.h"
#include "support/tradeentries.h"

namespace testing_support {

// One kind of entry: a line as its entry stores it, its save (throws when refused), the
// header table and its partner column.
struct SavingKind {
  const char* prefix;
  std::function<void(const QString& number)> line;
  std::function<void(documents::DraftLines&, const documents::TradeEntry&)> save;
  const char* header;
  const char* partnerColumn;
};

// Every kind × the partner (a customer with `customers`, else a supplier), the warehouse and
// the handler: made by the other desk, picked by this one, deleted by the other desk while
// this one enters a line; the save is refused naming what went, writes no header and keeps
// the line, and no document names the freed code that the next partner created takes.
inline void expectSavesRefusedWhatTheOtherDeskDeleted(Connection& other, const std::vector<SavingKind>& kinds,
                                                      bool customers, const QString& op) {
  static const QString gone = QStringLiteral("100002");
  struct Named {
    const char* what;
    QString add, remove;
    const char* refusal;
    QString documents::TradeEntry::*field;
  };
  const Named named[] = {
      {"partner",
       customers ? QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm) values (?,'CUSTX','CUSTX')")
                 : QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values (?,'SUPX','SUPX')"),
       customers ? QStringLiteral("delete from jxc_khxx where kh_sn=?") : QStringLiteral("delete from jxc_ghsxx where ghs_sn=?"),
       "该往来单位已被其他用户删除，单据未能保存！", &documents::TradeEntry::partnerSn},
      {"warehouse", QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm) values (?,'仓库X','CKX')"),
       QStringLiteral("delete from jxc_ckxx where ck_sn=?"), "该仓库已被其他用户删除，单据未能保存！",
       &documents::TradeEntry::warehouseSn},
      {"handler", QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm) values (?,'员工X','YGX')"),
       QStringLiteral("delete from jxc_user where u_sn=?"), "该员工已被其他用户删除，单据未能保存！",
       &documents::TradeEntry::handlerSn},
  };
  for (const SavingKind& k : kinds) {
    for (const Named& n : named) {
      SCOPED_TRACE(std::string(k.prefix) + " " + n.what);
      other.exec(n.add, {gone});
      documents::DraftLines draft(docs::kind(k.prefix), op, QStringLiteral("2023-05-06"));
      draft.store([&](const QString& number) { k.line(number); });
      documents::TradeEntry e = tradeEntry(QStringLiteral("往来单位"), 10, 0, 1);
      e.*n.field = gone;
      other.exec(n.remove, {gone});
      try {
        k.save(draft, e);
        ADD_FAILURE() << "saved";
      } catch (const CoreError& refused) {
        EXPECT_EQ(refused.message(), QString::fromUtf8(n.refusal));
      }
      const QString header = QLatin1String(k.header);
      EXPECT_EQ(count(QStringLiteral("select count(*) from ") + header + QStringLiteral(" where gl_djh=?"), {draft.number()}),
                0);
      EXPECT_EQ(draft.lineCount(), 1);
      EXPECT_EQ(count(QStringLiteral("select count(*) from ") + header + QStringLiteral(" where ") +
                          QLatin1String(k.partnerColumn) + QStringLiteral("=?"),
                      {gone}),
                0);
      draft.discard();
    }
  }
}

}  // namespace testing_support
