/*
 * Edits one rich-text note, loaded by FormActivate and stored by FormClose. The toolbar handlers
 * each build a QTextCharFormat holding just the property they change and hand it to mergeFormat,
 * which applies it to the selection or to the text typed next. The bold, italic and underline
 * buttons first ask selectionFormat for the present state and set its opposite. Two flags steer
 * loading: activating_ keeps toolbar changes made by code from formatting text, and activated_
 * saves a second load when the screen is first shown.
 */
#include "shell/ui/bqjl.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "shell/notes.h"

namespace {

// One entry of the colour list; the caption is UTF-8 and is decoded when the combo is filled.
struct NamedColor {
  const char* caption;
  Qt::GlobalColor color;
};
// Black has to stay first: FormActivate selects index 0 and sets black as the typing colour, so
// another first entry would make the combo disagree with the text.
constexpr NamedColor kColors[] = {
    {"黑色", Qt::black},   {"红色", Qt::red},      {"绿色", Qt::darkGreen}, {"蓝色", Qt::blue},
    {"黄色", Qt::darkYellow}, {"紫色", Qt::magenta}, {"灰色", Qt::gray},     {"白色", Qt::white},
};

}  // namespace

TF_Bqjl::TF_Bqjl(QWidget* parent) : AdminDialog(parent) {
  enterMovesFocus_ = false;
  setObjectName(QStringLiteral("TF_Bqjl"));
  setWindowTitle(QStringLiteral("便签记录"));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  btnClock_ = adminui::button(QStringLiteral("时间"), QStringLiteral("btnClock"), this);
  tools->addWidget(btnClock_);
  tools->addWidget(new QLabel(QStringLiteral("字体"), this));
  fontName_ = new QFontComboBox(this);
  fontName_->setObjectName(QStringLiteral("fontName"));
  tools->addWidget(fontName_);
  tools->addWidget(new QLabel(QStringLiteral("大小"), this));
  fontSize_ = new QSpinBox(this);
  fontSize_->setObjectName(QStringLiteral("fontSize"));
  fontSize_->setRange(8, 36);
  tools->addWidget(fontSize_);
  fontColor_ = new QComboBox(this);
  fontColor_->setObjectName(QStringLiteral("fontColor"));
  for (const NamedColor& c : kColors) fontColor_->addItem(QString::fromUtf8(c.caption), QColor(c.color));
  tools->addWidget(fontColor_);
  btnJc_ = adminui::button(QStringLiteral("B"), QStringLiteral("btnJc"), this);
  btnXt_ = adminui::button(QStringLiteral("I"), QStringLiteral("btnXt"), this);
  btnXhx_ = adminui::button(QStringLiteral("U"), QStringLiteral("btnXhx"), this);
  for (QPushButton* b : {btnJc_, btnXt_, btnXhx_}) tools->addWidget(b);
  tools->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息："), this));
  tword_ = new QLineEdit(this);
  tword_->setObjectName(QStringLiteral("tword"));
  tools->addWidget(tword_);
  btnSearch_ = adminui::button(QStringLiteral("查找(F5)"), QStringLiteral("btnSearch"), this);
  tools->addWidget(btnSearch_);
  tools->addStretch();
  layout->addLayout(tools);
  bqNote_ = new QTextEdit(this);
  bqNote_->setObjectName(QStringLiteral("bqNote"));
  bqNote_->setAcceptRichText(true);
  bqNote_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(bqNote_, 1);

  connect(btnClock_, &QPushButton::clicked, this, &TF_Bqjl::btnClockClick);
  connect(btnJc_, &QPushButton::clicked, this, &TF_Bqjl::btnJcClick);
  connect(btnXt_, &QPushButton::clicked, this, &TF_Bqjl::btnXtClick);
  connect(btnXhx_, &QPushButton::clicked, this, &TF_Bqjl::btnXhxClick);
  connect(btnSearch_, &QPushButton::clicked, this, &TF_Bqjl::btnSearchClick);
  connect(fontName_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
    // FormActivate also sets this box; without the check, loading a note would change the typing
    // format to the default family.
    if (activating_) return;
    QTextCharFormat fmt;
    fmt.setFontFamilies({f.family()});
    mergeFormat(fmt);
  });
  connect(fontSize_, &QSpinBox::valueChanged, this, [this](int size) {
    if (activating_) return;
    QTextCharFormat fmt;
    fmt.setFontPointSize(size);
    mergeFormat(fmt);
  });
  connect(fontColor_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Clearing a combo reports index -1, which has no colour to apply.
    if (activating_ || index < 0) return;
    QTextCharFormat fmt;
    fmt.setForeground(fontColor_->itemData(index).value<QColor>());
    mergeFormat(fmt);
  });
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  FormActivate();
}

// Loads the stored note and resets the toolbar to size 12, 宋体 and black. Size and family are only
// displayed, since activating_ stops their handlers; black is merged explicitly and becomes the
// colour of what is typed next.
void TF_Bqjl::FormActivate() {
  activating_ = true;
  const QString stored = notes::loadNote();
  // Plain text goes in through setPlainText because HTML parsing would fold its line breaks into
  // spaces.
  if (Qt::mightBeRichText(stored))
    bqNote_->setHtml(stored);
  else
    bqNote_->setPlainText(stored);
  fontSize_->setValue(12);
  fontName_->setCurrentFont(QFont(QStringLiteral("宋体")));
  fontColor_->setCurrentIndex(0);
  QTextCharFormat black;
  black.setForeground(QColor(Qt::black));
  mergeFormat(black);
  tword_->clear();
  activating_ = false;
  activated_ = true;
}

void TF_Bqjl::showEvent(QShowEvent* event) {
  // The first showing follows the constructor's loading; later ones load again.
  if (!activated_) FormActivate();
  // Cleared on each showing, so only a load made since the last showing, such as the
  // constructor's, is reused; the next showing reads the note again.
  activated_ = false;
  AdminDialog::showEvent(event);
}

void TF_Bqjl::FormClose() {
  // An emptied note is replaced by the standard text before it is stored, so the editor and the
  // stored note agree.
  if (bqNote_->toPlainText().isEmpty()) bqNote_->setPlainText(notes::kEmptyNote);
  notes::storeNote(bqNote_->toHtml());
}

// accept() and reject() both end here, so the note is stored whichever way the dialog closes.
// Storing comes first: if it throws, the dialog is not closed and the text stays on screen.
void TF_Bqjl::done(int result) {
  FormClose();
  AdminDialog::done(result);
}

void TF_Bqjl::btnClockClick() {
  // textCursor() returns a copy, but inserting through it edits the document itself and replaces
  // selected text, if there is some.
  bqNote_->textCursor().insertText(platform::clock::now().toString(platform::kDateMinuteFormat));
}

QTextCharFormat TF_Bqjl::selectionFormat() const {
  QTextCursor c = bqNote_->textCursor();
  if (c.hasSelection()) {
    // The format of the selection's first character.
    QTextCursor first(bqNote_->document());
    // charFormat() describes the character before the cursor, hence the + 1: for a selection from
    // 4 to 9 the cursor goes to 5 and reports character 4.
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
  }
  return bqNote_->currentCharFormat();
}

void TF_Bqjl::mergeFormat(const QTextCharFormat& format) {
  QTextCursor c = bqNote_->textCursor();
  if (c.hasSelection())
    c.mergeCharFormat(format);
  else {
    // Merging into the current format keeps the properties the caller did not set, so choosing a
    // colour leaves bold as it was.
    QTextCharFormat current = bqNote_->currentCharFormat();
    current.merge(format);
    bqNote_->setCurrentCharFormat(current);
  }
}

void TF_Bqjl::btnJcClick() {
  QTextCharFormat fmt;
  // The first selected character decides for the whole selection: if it is bold, everything
  // selected becomes normal, otherwise everything becomes bold.
  fmt.setFontWeight(selectionFormat().fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
  mergeFormat(fmt);
}

void TF_Bqjl::btnXtClick() {
  QTextCharFormat fmt;
  fmt.setFontItalic(!selectionFormat().fontItalic());
  mergeFormat(fmt);
}

void TF_Bqjl::btnXhxClick() {
  QTextCharFormat fmt;
  fmt.setFontUnderline(!selectionFormat().fontUnderline());
  mergeFormat(fmt);
}

void TF_Bqjl::btnSearchClick() {
  const int at = notes::findInNote(bqNote_->toPlainText(), tword_->text());
  if (at < 0) return;
  QTextCursor c(bqNote_->document());
  // Selects the one character at the position found: for 5, the anchor is at 5 and the cursor at
  // 6. The cursor is a separate object, so setTextCursor is needed to make the selection visible.
  c.setPosition(at);
  c.setPosition(at + 1, QTextCursor::KeepAnchor);
  bqNote_->setTextCursor(c);
  bqNote_->setFocus();
}

bool TF_Bqjl::onKey(int key) {
  if (key == Qt::Key_F5) {
    btnSearchClick();
    return true;
  }
  return false;
}
