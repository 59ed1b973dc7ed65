/*
 * Checks the date presets' arithmetic against a day passed in by the test, so the computer's clock
 * plays no part, and then the choice of print template per kind of document. The template choice
 * lives in the global login state, where one name is kept per kind; the test therefore resets that
 * state before and after its steps.
 */
#include <gtest/gtest.h>

#include "documents/dateranges.h"
#include "documents/printchooser.h"
#include "core/loginstate.h"

using documents::DatePreset;

namespace {

TEST(DatePresets, EachPresetGivesItsRange) {
  const QDate today(2023, 3, 15);
  struct Case {
    DatePreset preset;
    const char* from;
    const char* to;
  };
  // Both ends count: the last seven days from 15 March start on the 8th, and "last month" starts
  // on the first of the month before but runs up to today, unlike the previous month, which stops
  // on 28 February.
  const Case cases[] = {
      {DatePreset::Today, "2023-03-15", "2023-03-15"},
      {DatePreset::Yesterday, "2023-03-14", "2023-03-14"},
      {DatePreset::DayBeforeYesterday, "2023-03-13", "2023-03-13"},
      {DatePreset::LastSevenDays, "2023-03-08", "2023-03-15"},
      {DatePreset::LastMonth, "2023-02-01", "2023-03-15"},
      {DatePreset::ThisMonth, "2023-03-01", "2023-03-15"},
      {DatePreset::PreviousMonth, "2023-02-01", "2023-02-28"},
      {DatePreset::AllTime, "2000-01-01", "9999-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(documents::presetCaption(c.preset).toStdString());
    const documents::DateRange r = documents::presetRange(c.preset, today);
    EXPECT_EQ(r.fromText(), QString::fromLatin1(c.from));
    EXPECT_EQ(r.toText(), QString::fromLatin1(c.to) + QStringLiteral(" 23:59:59"));
  }
  // In January the month before lies in the year before: 10 January 2023 gives 1 December 2022.
  EXPECT_EQ(documents::presetRange(DatePreset::LastMonth, QDate(2023, 1, 10)).fromText(), QStringLiteral("2022-12-01"));
  EXPECT_EQ(documents::monthToDate(today).fromText(), QStringLiteral("2023-03-01"));
}

TEST(PrintChooser, AClickChangesOnlyTheTemplateNameOfItsKind) {
  resetLoginState();
  LoginState& s = loginState();
  s.canSeeCostPrice = true;  // both price rights: every template may be chosen
  s.canSeeSalePrice = true;
  s.printTemplateNames.sales = QStringLiteral("spxs.fr3");
  EXPECT_EQ(documents::checkedChoice(QStringLiteral("cgjh")), 0);  // an empty name starts as the first
  EXPECT_EQ(s.printTemplateNames.purchaseReceipt, QStringLiteral("cgjh.fr3"));
  documents::chooseTemplate(QStringLiteral("cgjh"), 1);
  EXPECT_EQ(s.printTemplateNames.purchaseReceipt, QStringLiteral("cgjh2.fr3"));
  EXPECT_EQ(s.printTemplateNames.sales, QStringLiteral("spxs.fr3"));
  EXPECT_EQ(documents::templateChoices(QStringLiteral("cgjh")).size(), 2);
  documents::chooseTemplate(QStringLiteral("spxs"), 1);
  EXPECT_EQ(s.printTemplateNames.sales, QStringLiteral("spxs4.fr3"));
  EXPECT_EQ(s.printTemplateNames.purchaseReceipt, QStringLiteral("cgjh2.fr3"));
  s.printTemplateNames.sales = QStringLiteral("own.fr3");
  // A name that is not among the kind's templates gives -1 and stays as it is; just the empty name
  // is replaced.
  EXPECT_EQ(documents::checkedChoice(QStringLiteral("spxs")), -1);
  EXPECT_EQ(s.printTemplateNames.sales, QStringLiteral("own.fr3"));
  resetLoginState();
}

}  // namespace
