// The outsourcing receipt's line dialog offscreen: it proposes the order row's open quantity
// (what was returned counts as closed) and the paid amount, typing the quantity recomputes the
// paid amount, a quantity of 0 is refused, the over-receipt question's "No" writes nothing
// and its "Yes" stages the line; a pending line checked meanwhile is refused.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "processing/ui/wfsh_sele.h"
#include "support/books.h"

namespace wfsh_sele_ui_tests {

using namespace testing_support;
using processing::LineEditMode;
using processing::ui::TF_Wfsh_Sele;

// Runs the line dialog against a real books database without showing it, filling its fields and
// calling confirm() directly. SetUp stores one order row and keeps its id2 in row_, which both
// tests pass to the dialog as orderRow. Message boxes are answered from a script, and the tables
// are then queried to see what confirm() wrote.
class WfshSeleUi : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so without this
    // check the inserts below would still run.
    if (IsSkipped() || HasFatalFailure()) return;
    addGoods("P", "外壳", 0, 0);
    // Ordered 100, received 60 and returned 10 leave 30 open, which at price 5 proposes 150.
    books::exec("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,wf_sl,wf_shsl,wf_thsl,wf_dj,wf_status,a_name) values "
                "('WF2305040001','P','100001',100,60,10,5,1,'下单员')");
    books::exec("update jxc_wfjgd set id2=id");
    row_ = books::scalar("select id2 from jxc_wfjgd").toLongLong();
  }
  static void retype(QLineEdit* e, const QString& text) {
    // Selecting first makes the typed keys replace the proposal instead of adding to it. Real key
    // clicks also emit textEdited, which setText alone does not.
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  qlonglong row_ = 0;
};

TEST_P(WfshSeleUi, ProposesTheOpenQuantityAndAsksBeyondIt) {
  TF_Wfsh_Sele dialog({.mode = LineEditMode::StageAdd, .order = "WF2305040001", .goods = "P", .orderRow = row_});
  EXPECT_EQ(dialog.tsl->text().toDouble(), 30);
  EXPECT_EQ(dialog.tyfje->text().toDouble(), 150);
  EXPECT_EQ(dialog.tshsl->text().toDouble(), 60);
  EXPECT_EQ(dialog.twfsl->text().toDouble(), 100);
  EXPECT_FALSE(dialog.tshsl->isEnabled());

  retype(dialog.tsl, "0");
  {
    ScriptedMessages msgs;
    msgs.expectInfo("数量必须大于0，重新输入！");
    EXPECT_FALSE(dialog.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  // One more than the open 30: 60 + 10 + 31 = 101 exceeds the ordered 100, so confirm() has to
  // ask.
  retype(dialog.tsl, "31");
  EXPECT_EQ(dialog.tyfje->text().toDouble(), 155);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("收货数量与已收数量之和大于加工数量！，继续吗？", false);
    EXPECT_FALSE(dialog.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count("select count(*) from jxc_tempspxf"), 0);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("收货数量与已收数量之和大于加工数量！，继续吗？", true);
    EXPECT_TRUE(dialog.confirm());
  }
  EXPECT_EQ(text("select t_ph||'/'||g_sn||'/'||a_name from jxc_tempspxf"), "WF2305040001/P/" + books::operatorName());
  EXPECT_DOUBLE_EQ(num("select ts_sl from jxc_tempspxf"), 31);
  EXPECT_DOUBLE_EQ(num("select ts_zje from jxc_tempspxf"), 155);
  // The staged line points back to its order row through id3.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where id3=?", {row_}), 1);
}

TEST_P(WfshSeleUi, APendingLineCheckedMeanwhileIsRefused) {
  books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_status,a_name,gl_djh2,id2) "
              "values ('WS2305080001','P','100001',2,5,10,10,0,'下单员','WF2305040001',?)",
              {row_});
  const qlonglong id = books::scalar("select id from jxc_wfshd").toLongLong();
  TF_Wfsh_Sele dialog({.mode = LineEditMode::PendingLine,
                       .order = "WF2305040001",
                       .goods = "P",
                       .orderRow = row_,
                       .id = id,
                       .number = "WS2305080001"});
  // A pending line shows its own stored quantity, not the order row's open 30.
  EXPECT_EQ(dialog.tsl->text().toDouble(), 2);
  // The status changes after the dialog has loaded the line, so only a check made at confirm() can
  // notice it.
  books::exec("update jxc_wfshd set ws_status=1");
  retype(dialog.tsl, "3");
  ScriptedMessages msgs;
  msgs.expectInfo("该单据已审核，不能修改！");
  EXPECT_FALSE(dialog.confirm());
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_DOUBLE_EQ(num("select ws_sl from jxc_wfshd"), 2);
  // The operator name would differ if the refused change had still rewritten the row.
  EXPECT_EQ(text("select a_name from jxc_wfshd"), "下单员");
}

VERINTO_ENGINES(WfshSeleUi);

}  // namespace wfsh_sele_ui_tests
