// Lines an operator's desk left unsaved when it ended without signing out: offered at his next
// sign-in once no desk of his is signed in any more, kept for his entries or dropped.
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "shell/leftlines.h"
#include "shell/presence.h"

namespace {

namespace ll = shell::leftlines;

class LeftLines : public AdminDbTest {
 protected:
  const QDateTime at_ = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
  // A desk of `op` whose last heartbeat is `ageSeconds` old.
  void deskOf(const QString& op, int ageSeconds) {
    exec(QStringLiteral("insert into jxc_online (a_name,on_machine,on_login,on_beat,on_key) values (?,'前台',?,?,?)"),
         {op, QStringLiteral("2024-03-05 08:00:00"), at_.addSecs(-ageSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
          QString(QStringLiteral("desk-") + op)});
  }
  static void receiptLine(const QString& number, const QString& op) {
    exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl) values (?,'00000000',?,1)"), {number, op});
  }
};
VERINTO_ENGINES(LeftLines);

TEST_P(LeftLines, OfferedOnceNoDeskOfHisIsSignedInKeptOrDropped) {
  receiptLine(QStringLiteral("CJ24030410001"), QStringLiteral("admin"));
  receiptLine(QStringLiteral("CJ24030410001"), QStringLiteral("admin"));
  receiptLine(QStringLiteral("CJ24030410002"), QStringLiteral("小王"));  // another operator's
  exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl) values ('CJ24030410003','00000000','admin',1)"));
  exec(QStringLiteral("insert into jxc_jhd (gl_djh,a_name,j_status) values ('CJ24030410003','admin',0)"));  // saved
  deskOf(QStringLiteral("admin"), 60);
  EXPECT_TRUE(ll::leftDocuments(QStringLiteral("admin"), at_).empty());  // his other desk may hold them
  exec(QStringLiteral("delete from jxc_online"));
  deskOf(QStringLiteral("admin"), 600);  // killed: its presence went stale
  const std::vector<ll::LeftDocument> left = ll::leftDocuments(QStringLiteral("admin"), at_);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].number, QStringLiteral("CJ24030410001"));
  EXPECT_EQ(left[0].lines, 2);
  EXPECT_TRUE(ll::offerQuestion(left).contains(QStringLiteral("CJ24030410001：2条")));
  // Kept: under the number his receipt entry opens on that day.
  ll::keep(QStringLiteral("admin"), left, QStringLiteral("2024-03-05"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030510001' and a_name='admin'")),
            QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030410002'")), QStringLiteral("1"));
  // Dropped: his lines go, nobody else's.
  ll::drop(QStringLiteral("admin"), ll::leftDocuments(QStringLiteral("admin"), at_));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_jhsp where a_name='admin'")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_jhsp where a_name='小王'")), QStringLiteral("1"));
  EXPECT_TRUE(ll::leftDocuments(QStringLiteral("admin"), at_).empty());
}

}  // namespace
