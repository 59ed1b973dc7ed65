#pragma once
// What the processing screens' tests share.  The closing question of a processing screen with
// one line entered: "是" meets a refused save (`refusal` shown) and the screen closes all the
// same; its lines stay stored, to come back at the next opening that draws the number.
#include <QLabel>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/testsupport.h"

template <class Screen>
void expectRefusedSaveClosesTheScreen(Screen& s, const QString& refusal) {
  testing_support::ScriptedMessages msgs;
  msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
  msgs.expectInfo(refusal);
  EXPECT_TRUE(s.requestClose());
  EXPECT_TRUE(msgs.allConsumed());
}

// The outsourcing screens' pending page: "单据的配料信息：" over the material list (no processor
// caption there) and, in LabelDjh, the focused row's number and product.
template <class Screen>
void expectMaterialCaptionOf(Screen& s, const QString& number) {
  QStringList captions;
  for (QLabel* l : s.cxTab2->template findChildren<QLabel*>())
    if (l->isVisibleTo(s.cxTab2)) captions << l->text();
  EXPECT_TRUE(captions.contains("单据的配料信息：")) << captions.join('|').toStdString();
  EXPECT_FALSE(captions.contains("外发厂商：")) << "no processor caption over the materials";
  const auto* labelDjh = s.cxTab2->template findChild<QLabel*>("LabelDjh");
  ASSERT_NE(labelDjh, nullptr);
  EXPECT_EQ(labelDjh->text(), number + " " + s.cxGrid2View->currentStr("g_name"));
}
