/*
 * Exercises the stored remark phrases, the notes of past documents and the picker dialog that
 * offers both. The tests add phrases through the remarks functions or insert notes straight into
 * jxc_jhd, then read them back through those functions or through the picker, whose tab 0 holds
 * the phrases and tab 1 the history. Modal dialogs are driven by handlers keyed by dialog name,
 * which must be registered before the call that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "masterfixture.h"
#include "masterdata/remarks.h"
#include "masterdata/ui/djbz.h"
#include "masterdata/ui/pickers.h"
#include "platform/ui/grid/datagrid.h"

namespace {

namespace remarks = masterdata::remarks;
using mdtest::MasterDataTest;

class RemarksTest : public MasterDataTest {};

TEST_P(RemarksTest, PhrasesAreRefusedEmptyAndAsTwinsOfTheStoredForm) {
  // The surrounding blanks are dropped and the half-width brackets are stored full-width, so the
  // text read back differs from the text given.
  const masterdata::SaveResult first = remarks::addPhrase(QStringLiteral(" 货到付款(现金) "));
  ASSERT_TRUE(first.saved());
  EXPECT_EQ(remarks::phraseBySn(first.code)->text, QStringLiteral("货到付款（现金）"));
  struct Case {
    const char* text;
    const char* refusal;
  };
  // Duplicates are judged after that conversion, so both spellings of the brackets meet the same
  // stored phrase, and blanks alone count as empty.
  const Case cases[] = {
      {"   ", "备注信息必须填写！"},
      {"货到付款(现金)", "备注信息不能重复！"},
      {"货到付款（现金）", "备注信息不能重复！"},  // the stored form typed directly
  };
  for (const Case& c : cases)
    EXPECT_EQ(remarks::addPhrase(QString::fromUtf8(c.text)).refusal, QString::fromUtf8(c.refusal)) << c.text;
  // Modifying keeps its own text but not another phrase's.
  const masterdata::SaveResult second = remarks::addPhrase(QStringLiteral("月结"));
  ASSERT_TRUE(second.saved());
  EXPECT_TRUE(remarks::modifyPhrase(second.code, QStringLiteral("月结")).saved());
  EXPECT_EQ(remarks::modifyPhrase(second.code, QStringLiteral("货到付款(现金)")).refusal, QStringLiteral("备注信息不能重复！"));
  // Only the two accepted phrases exist; the refused additions and the refused change left nothing
  // behind.
  EXPECT_EQ(remarks::phrases().size(), 2);
}

TEST_P(RemarksTest, TheHistoryShowsTheTenNewestNotesNewestFirst) {
  // Twelve notes go in under rising document numbers and the fifth is empty. Ten non-empty ones
  // counted back from 12 are 12 to 6 and then 4, 3 and 2, which is why the last expected note is
  // 备注2 and not 备注3.
  for (int i = 1; i <= 12; ++i)
    dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,j_status,j_note) values (?,0,?)"),
                 {QStringLiteral("CJ230506%1").arg(10000 + i), i == 5 ? QString() : QStringLiteral("备注%1").arg(i)});
  const QStringList notes = remarks::recentNotes();
  ASSERT_EQ(notes.size(), 10);
  EXPECT_EQ(notes.first(), QStringLiteral("备注12"));
  EXPECT_EQ(notes.last(), QStringLiteral("备注2"));
  EXPECT_FALSE(notes.contains(QString()));
}

// On the history tab the header of the column holding the selected note is drawn
// highlighted; the phrase grid's header is not.
TEST_P(RemarksTest, TheHistoryHeaderIsHighlightedOverTheSelectedNote) {
  ASSERT_TRUE(remarks::addPhrase(QStringLiteral("月结")).saved());
  dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,j_status,j_note) values ('CJ23050610001',0,'上次的备注')"));
  TF_Djbz picker;
  picker.resize(500, 300);
  picker.pages()->setCurrentIndex(1);
  picker.show();
  QHeaderView* header = picker.historyGrid()->view()->horizontalHeader();
  EXPECT_TRUE(header->highlightSections());
  EXPECT_FALSE(picker.phraseGrid()->view()->horizontalHeader()->highlightSections());
  ASSERT_EQ(picker.historyGrid()->rowCount(), 1);
  picker.historyGrid()->setCurrentRow(0);
  EXPECT_TRUE(picker.historyGrid()->view()->selectionModel()->columnIntersectsSelection(0, {}));
  const QImage selected = header->grab().toImage();
  // Clearing the selection leaves the current index alone, so the selection is what separates the
  // two grabbed images.
  picker.historyGrid()->view()->clearSelection();
  const QImage plain = header->grab().toImage();
  EXPECT_TRUE(selected != plain) << "the header looks the same with and without the selected note";
}

TEST_P(RemarksTest, ThePickerHandsThePhraseOrTheHistoryNoteToItsCallers) {
  ASSERT_TRUE(remarks::addPhrase(QStringLiteral("月结")).saved());
  ASSERT_TRUE(remarks::addPhrase(QStringLiteral("现结")).saved());
  dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,j_status,j_note) values ('CJ23050610001',0,'上次的备注')"));
  struct Case {
    const char* tag;
    int tab;
    bool answered;
    const char* text;
  };
  // The tag decides whether the picker opens at all, while the tab decides where the answer comes
  // from.
  const Case cases[] = {
      {"jh", 0, true, "现结"}, {"th", 1, true, "上次的备注"}, {"xs", 0, true, "现结"}, {"kcdb", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    mdtest::ModalScript modal;
    modal.on(QStringLiteral("TF_Djbz"), [&](QDialog* d) {
      auto* picker = static_cast<TF_Djbz*>(d);
      picker->pages()->setCurrentIndex(c.tab);
      // Row 1 is 现结, the second phrase added. On the history tab no row is set, so the single note
      // has to be answered without a choice.
      if (c.tab == 0) picker->phraseGrid()->setCurrentRow(1);
      picker->confirm();
      return d->result();
    });
    const std::optional<QString> text = masterdata::pickRemark(nullptr, QString::fromLatin1(c.tag));
    ASSERT_EQ(text.has_value(), c.answered);
    if (c.answered) { EXPECT_EQ(*text, QString::fromUtf8(c.text)); }
    EXPECT_EQ(modal.shown.size(), c.answered ? 1 : 0);  // an unknown tag opens nothing
  }
}

TEST_P(RemarksTest, TheNoteButtonOfAScreenWritesThePhraseAddedInThePicker) {
  // A stand-in for a document screen: its note and the small button beside it.
  QWidget screen;
  auto* tnote = new QLineEdit(&screen);
  auto* button = new QPushButton(&screen);
  // The note is written only when the picker returns a text; an empty optional leaves the field as
  // it was.
  QObject::connect(button, &QPushButton::clicked, &screen, [&] {
    if (const std::optional<QString> text = masterdata::pickRemark(&screen, QStringLiteral("jh"))) tnote->setText(*text);
  });
  mdtest::ModalScript modal;
  // This dialog opens from inside the picker's handler below, so both handlers must be known
  // before the button is clicked.
  modal.on(QStringLiteral("TF_Djbz_Add"), [](QDialog* d) {
    d->findChild<QLineEdit*>(QStringLiteral("tname"))->setText(QStringLiteral("含税价"));
    static_cast<TF_Djbz_Add*>(d)->saveValue();
    return d->result();
  });
  modal.on(QStringLiteral("TF_Djbz"), [](QDialog* d) {
    auto* picker = static_cast<TF_Djbz*>(d);
    picker->addPhrase();  // the new phrase becomes the current row
    picker->confirm();
    return d->result();
  });
  button->click();
  EXPECT_EQ(tnote->text(), QStringLiteral("含税价"));
  // The names are recorded in the order of opening, the picker before the dialog nested in it.
  EXPECT_EQ(modal.shown, (QStringList{"TF_Djbz", "TF_Djbz_Add"}));
}

TEST_P(RemarksTest, F5SavesThePhraseDialogAndARefusalKeepsItOpen) {
  TF_Djbz_Add dialog(QString(), nullptr);
  auto* tname = dialog.findChild<QLineEdit*>(QStringLiteral("tname"));
  tname->setText(QStringLiteral("定金"));
  tname->setCursorPosition(0);
  // Typing starts at position 0, so the digits land in front of 定金, while % and ! never reach the
  // field.
  QTest::keyClicks(tname, QStringLiteral("50%!"));  // the symbols are swallowed as typed
  EXPECT_EQ(tname->text(), QStringLiteral("50定金"));
  QTest::keyClick(&dialog, Qt::Key_F5);
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(remarks::phraseBySn(dialog.savedCode())->text, QStringLiteral("50定金"));

  TF_Djbz_Add twin(QString(), nullptr);
  twin.findChild<QLineEdit*>(QStringLiteral("tname"))->setText(QStringLiteral("50定金"));
  testing_support::ScriptedMessages boxes;
  boxes.expectInfo(QStringLiteral("备注信息不能重复！"));
  // The scripted message must be waiting before the key press. After the refusal the dialog is not
  // accepted and still holds the typed text.
  QTest::keyClick(&twin, Qt::Key_F5);
  EXPECT_NE(twin.result(), int(QDialog::Accepted));
  EXPECT_EQ(twin.findChild<QLineEdit*>(QStringLiteral("tname"))->text(), QStringLiteral("50定金"));
}

VERINTO_ENGINES(RemarksTest);

}  // namespace
