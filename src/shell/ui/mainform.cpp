/*
 * Builds the main window and runs the session behind it, from the first sign-in to the way out.
 * startUp shows the login and, once someone is signed in, prepares the account set; from then on a
 * click on a top or picture button goes to dispatch, which tests the rights, and on to openScreen,
 * which shows the screen and then the follow-up documents it handed over. These steps share
 * loginState(), so the order in which dialogMode and handOvers are set and cleared matters. The
 * constructor fills the button and panel maps that showGroup and layoutPanel read later. Leaving
 * passes through closeEvent and ends with the endApplication signal.
 */
#include "shell/ui/mainform.h"

#include "documents/ui/documentscreen.h"

#include <QApplication>
#include <memory>
#include <utility>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/comm.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/accountsetadmin.h"
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "platform/ui/modalhost.h"
#include "core/closedbooks.h"
#include "shell/leftlines.h"
#include "shell/mainrules.h"
#include "shell/presence.h"
#include "shell/signin.h"
#include "shell/ui/login.h"
#include "shell/ui/screens.h"
#include "shell/ui/skin.h"

using shell::MenuGroup;

namespace {

// Groups without a case of their own get the default blue, the same colour buildTopBar gives its
// icons.
QColor groupColor(MenuGroup group) {
  switch (group) {
    case MenuGroup::Inbound: return QColor(0x2e, 0x7d, 0x32);
    case MenuGroup::Outbound: return QColor(0x1f, 0x5f, 0xa8);
    case MenuGroup::Stock: return QColor(0x8d, 0x5a, 0x1c);
    case MenuGroup::Reports: return QColor(0x6a, 0x3d, 0x9a);
    case MenuGroup::Accounts: return QColor(0xb2, 0x3b, 0x3b);
    case MenuGroup::Production: return QColor(0x00, 0x7c, 0x7c);
    case MenuGroup::Settings: return QColor(0x45, 0x5a, 0x64);
    default: return QColor(0x1f, 0x4e, 0x8c);
  }
}

// A round picture with the first character of the function, for the picture buttons.
QIcon functionIcon(const QString& label, const QColor& color, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap holds undefined pixels, so it is cleared before the rounded square is painted;
  // the corners stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  p.setPen(Qt::NoPen);
  // All measures follow the size: at 56 the square is 52 wide with a corner radius of 11.2, and
  // the character is 28 pixels high.
  p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 5.0, size / 5.0);
  p.setPen(Qt::white);
  QFont f(QStringLiteral("微软雅黑"));
  f.setPixelSize(size / 2);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pixmap.rect(), Qt::AlignCenter, label.left(1));
  return QIcon(pixmap);
}

// The name painted under a picture button: the function of its row.
QString functionLabel(const shell::MenuEntry& entry) {
  // This one screen has a fixed label, whatever text its row carries.
  if (entry.screen.className == QStringLiteral("TF_Kccx")) return QStringLiteral("库存查询");
  QString text = entry.functionText;
  // Takes off one full-width exclamation mark at the end. If nothing is left, the caption of the
  // screen stands in, so a button gets an empty name only when both are empty.
  if (text.endsWith(QStringLiteral("！"))) text.chop(1);
  return text.isEmpty() ? entry.screen.caption : text;
}

// The layout arithmetic relies on these sizes, while makePictureButton sets 70 by 85 itself;
// change both together or the buttons no longer sit where the rows and arrows expect them.
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 85;
// Height of the caption under a button. For three rows on a picture 400 high, a row is 133 high
// and rowTop gives 26, 159 and 292: (133 - 85 - 20) / 2 + 12 = 26, then one row height more each
// time. The last caption ends at 398, just inside the picture.
constexpr int kLabelHeight = 20;

// The top of the buttons of row r on a picture with rows of this height.
int rowTop(int row, int rowHeight) { return row * rowHeight + (rowHeight - kButtonHeight - kLabelHeight) / 2 + 12; }

// The background picture of a group: the flow from the top row through the middle to
// the bottom row.
class FlowPicture : public QWidget {
 public:
  // The number of rows must be at least one, because painting divides the height by it.
  FlowPicture(const QString& title, const QColor& color, int rows, QWidget* parent)
      : QWidget(parent), title_(title), color_(color), rows_(rows) {
    // The picture is decoration only and takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor light = color_.lighter(185);
    // Partly transparent, so that the tiled window background shows through.
    light.setAlpha(90);
    p.setBrush(light);
    p.setPen(QPen(color_.lighter(140), 2));
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 18, 18);
    // Arrows down the middle from each row to the next.
    const int rowHeight = height() / rows_;
    const int cx = width() / 2;
    p.setPen(QPen(color_.lighter(125), 3));
    p.setBrush(color_.lighter(125));
    for (int r = 0; r + 1 < rows_; ++r) {
      // The arrow starts 6 pixels under the caption of one row and ends 8 above the buttons of the
      // next. On a picture 400 high with three rows the first runs from 26 + 85 + 20 + 6 = 137 to
      // 159 - 8 = 151.
      const int from = rowTop(r, rowHeight) + kButtonHeight + kLabelHeight + 6;
      const int to = rowTop(r + 1, rowHeight) - 8;
      // The head alone is 8 pixels high, so a gap under 12 gets no arrow. The 14 pixels of the
      // example above are just enough; a slightly lower picture would lose its arrows.
      if (to - from < 12) continue;
      p.drawLine(cx, from, cx, to - 6);
      // The base of the head lies 2 pixels above the end of the line, so no gap shows between the
      // two.
      const QPointF head[3] = {QPointF(cx - 6, to - 8), QPointF(cx + 6, to - 8), QPointF(cx, to)};
      p.drawPolygon(head, 3);
    }
    QFont f(QStringLiteral("华文中宋"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color_);
    p.drawText(QRect(14, 6, width() - 28, 22), Qt::AlignLeft | Qt::AlignVCenter, title_);
  }

 private:
  QString title_;
  QColor color_;
  int rows_;
};

// A subtle tile for the window's background.
QPixmap backgroundTile() {
  QPixmap tile(48, 48);
  tile.fill(QColor(0xee, 0xf3, 0xf9));
  QPainter p(&tile);
  p.setPen(QColor(0xe2, 0xea, 0xf4));
  // The line runs from corner to corner, so when the tile is repeated the pieces join into long
  // diagonals.
  p.drawLine(0, 47, 47, 0);
  return tile;
}

// The name is both the object name and the key dispatch looks the function up by; both texts are
// UTF-8 and are converted in buildTopBar.
struct TopButton {
  const char* name;
  const char* caption;
};
// The order here is the order on the bar, from left to right. A name that entryForButton does not
// know would give a button that does nothing.
const TopButton kTopButtons[] = {
    {"btn_Bqjl", "便签记录"}, {"btn_Login", "重新登录"}, {"btn_ModiPwd", "修改密码"}, {"btn_Djcx", "单据查询"},
    {"btn_Help", "入门操作"}, {"btn_Spjc", "视频教程"}, {"btn_Tcxt", "退出系统"},
};

// Clears a hand-over text when the scope ends, whatever happens inside.
class DialogModeScope {
 public:
  // The end of the scope empties dialogMode and does not bring back an earlier value, so these
  // scopes must not be nested.
  explicit DialogModeScope(const QString& mode) { loginState().dialogMode = mode; }
  ~DialogModeScope() { loginState().dialogMode.clear(); }
};

}  // namespace

// Builds the window with nobody signed in yet. Of the three timers only the presence timer starts
// here; Timer1 waits for FormShow and the backup timer for armBackupTimer.
TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TF_MainForm"));
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("mainArea"));
  // A child widget does not paint its own background by default; without this the tile set in the
  // palette would not show.
  central->setAutoFillBackground(true);
  QPalette palette = central->palette();
  palette.setBrush(QPalette::Window, QBrush(backgroundTile()));
  central->setPalette(palette);
  // This layout must exist before buildTopBar runs, which fetches it from the host to add the bar.
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildTopBar(central);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(body, 1);
  auto* left = new QFrame(central);
  left->setObjectName(QStringLiteral("leftBar"));
  left->setFixedWidth(220);
  body->addWidget(left);
  buildLeftBar(left);
  auto* area = new QWidget(central);
  area->setObjectName(QStringLiteral("panelArea"));
  body->addWidget(area, 1);
  buildPanels(area);
  setCentralWidget(central);

  paneRj_ = new QLabel(this);
  paneRj_->setObjectName(QStringLiteral("RzStatusPane_Rj"));
  paneAdmin_ = new QLabel(this);
  paneAdmin_->setObjectName(QStringLiteral("RzStatusPane_Admin"));
  paneLoginTime_ = new QLabel(this);
  paneLoginTime_->setObjectName(QStringLiteral("RzStatusPane_LoginTime"));
  // The pane keeps the moment the program was first signed into; a re-login changes the
  // operator and the set panes only.  The hint says so.
  paneLoginTime_->setToolTip(shell::loginTimeHint());
  paneOthers_ = new QLabel(this);
  paneOthers_->setObjectName(QStringLiteral("RzStatusPane_Others"));
  paneBtns_ = new QLabel(this);
  paneBtns_->setObjectName(QStringLiteral("RzStatusPane_Btns"));
  for (QLabel* pane : {paneRj_, paneAdmin_, paneLoginTime_, paneOthers_}) {
    pane->setMinimumWidth(200);
    statusBar()->addWidget(pane);
  }
  // The stretch gives this pane the width the others leave.
  statusBar()->addWidget(paneBtns_, 1);
  // A failed timed backup, told here until the next one succeeds.
  paneBackup_ = new QLabel(this);
  paneBackup_->setObjectName(QStringLiteral("RzStatusPane_Backup"));
  paneBackup_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  // A permanent widget sits at the right end and is not covered by temporary status messages.
  statusBar()->addPermanentWidget(paneBackup_);
  paneBackup_->hide();

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1_, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);
  TimerBackUp_ = new QTimer(this);
  TimerBackUp_->setObjectName(QStringLiteral("TimerBackUp"));
  connect(TimerBackUp_, &QTimer::timeout, this, &TF_MainForm::TimerBackUpTimer);
  TimerPresence_ = new QTimer(this);
  TimerPresence_->setObjectName(QStringLiteral("TimerPresence"));
  TimerPresence_->setInterval(shell::presence::kHeartbeatSeconds * 1000);
  connect(TimerPresence_, &QTimer::timeout, this, &TF_MainForm::TimerPresenceTimer);
  TimerPresence_->start();

  resize(1024, 700);
  // Comes after the panels are built, since it looks up the panel and its buttons in the maps they
  // filled. FormActivate shows the group again after the sign-in.
  showGroup(MenuGroup::Inbound);
}

TF_MainForm::~TF_MainForm() = default;

// The layout of the host must be a QVBoxLayout: the cast at the end is not checked.
void TF_MainForm::buildTopBar(QWidget* host) {
  auto* bar = new QFrame(host);
  bar->setObjectName(QStringLiteral("topBar"));
  bar->setFixedHeight(110);
  auto* row = new QHBoxLayout(bar);
  // The left margin is the 220 of the left bar plus 10, so the buttons begin beside the bar and
  // not above it.
  row->setContentsMargins(230, 16, 16, 16);
  row->setSpacing(10);
  for (const TopButton& t : kTopButtons) {
    auto* button = new QToolButton(bar);
    const QString name = QString::fromUtf8(t.name);
    const QString caption = QString::fromUtf8(t.caption);
    button->setObjectName(name);
    button->setText(caption);
    button->setFixedSize(70, 70);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(functionIcon(caption, QColor(0x1f, 0x4e, 0x8c), 36));
    button->setIconSize(QSize(36, 36));
    button->setAutoRaise(true);
    // The name is captured by value because the loop variable is gone when the click comes.
    connect(button, &QToolButton::clicked, this, [this, name] { dispatch(name); });
    buttons_.insert(name, button);
    row->addWidget(button);
  }
  row->addStretch();
  static_cast<QVBoxLayout*>(host->layout())->addWidget(bar);
}

// Each button only switches the panel; no right is tested until a function is chosen there. The
// button width of 180 is the bar's 220 less the two margins of 20.
void TF_MainForm::buildLeftBar(QWidget* host) {
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  QFont font(QStringLiteral("华文中宋"));
  font.setPixelSize(20);
  for (MenuGroup group : shell::leftBarGroups()) {
    auto* button = new QPushButton(shell::groupCaption(group), host);
    button->setObjectName(shell::groupButtonName(group));
    button->setFixedSize(180, 50);
    button->setFont(font);
    connect(button, &QPushButton::clicked, this, [this, group] { showGroup(group); });
    column->addWidget(button);
  }
  column->addStretch();
}

// Turns the table of button names below into one panel per group. A name put in the table gets a
// button at once, but its icon and text come from the menu map, so it needs an entry there too.
void TF_MainForm::buildPanels(QWidget* host) {
  panelStack_ = new QStackedLayout(host);
  panelStack_->setContentsMargins(0, 0, 0, 0);
  // Rows from top to bottom; "a|b" puts two buttons on one place (only one is shown).
  using Rows = std::vector<std::vector<QString>>;
  const auto rows = [](std::initializer_list<std::initializer_list<const char*>> list) {
    Rows out;
    for (const auto& r : list) {
      std::vector<QString> row;
      for (const char* name : r) row.push_back(QString::fromUtf8(name));
      out.push_back(row);
    }
    return out;
  };
  const QSize normal(500, 400);
  // The picture size is fixed per group, so layoutPanel can work out positions before the window
  // has been shown.
  struct PanelDef {
    MenuGroup group;
    QSize size;
    Rows rows;
  };
  const std::vector<PanelDef> defs = {
      {MenuGroup::Inbound, normal,
       rows({{"btn_Menu1_Btn1|btn_Menu1_Btn7", "btn_Menu1_Btn8", "btn_Menu1_Btn9|btn_Menu1_Btn2", "btn_Menu1_Btn3"},
             {"img_Menu1_Cangku"},
             {"btn_Menu1_Btn5", "btn_Menu1_Btn4", "btn_Menu1_Btn6"}})},
      {MenuGroup::Outbound, normal,
       rows({{"btn_Menu2_Btn1|btn_Menu2_Btn3", "btn_Menu2_Btn8", "btn_Menu2_Btn9|btn_Menu2_Btn4", "btn_Menu2_Btn6"},
             {"img_Menu2_Cangku"},
             {"btn_Menu2_Btn5", "btn_Menu2_Btn2", "btn_Menu2_Btn7"}})},
      {MenuGroup::Stock, QSize(487, 400),
       rows({{"btn_Menu3_Btn1", "btn_Menu3_Btn3"}, {"img_Menu3_Cangku"}, {"btn_Menu3_Btn4", "btn_Menu3_Btn6"}})},
      {MenuGroup::Reports, normal,
       rows({{"btn_Menu4_Btn1", "btn_Menu4_Btn2", "btn_Menu4_Btn5"},
             {"img_Menu4_Cangku"},
             {"btn_Menu4_Btn3", "btn_Menu4_Btn4", "btn_Menu4_Btn6", "btn_Menu4_Btn7"}})},
      {MenuGroup::Accounts, normal,
       rows({{"btn_Menu8_Btn1", "btn_Menu8_Btn2", "btn_Menu8_Btn3"},
             {"btn_Menu8_Btn7", "img_Menu8_Cangku", "btn_Menu8_Btn8"},
             {"btn_Menu8_Btn4", "btn_Menu8_Btn5", "btn_Menu8_Btn6"}})},
      {MenuGroup::Production, normal,
       rows({{"btn_Menu7_Btn1", "btn_Menu7_Btn2", "btn_Menu7_Btn3"},
             {"btn_Menu7_Btn7", "img_Menu7_Cangku", "btn_Menu7_Btn8"},
             {"btn_Menu7_Btn4", "btn_Menu7_Btn5", "btn_Menu7_Btn6"}})},
      {MenuGroup::Settings, QSize(600, 500),
       rows({{"btn_Menu6_Btn1", "btn_Menu6_Btn2", "btn_Menu6_Btn3", "btn_Menu6_Btn8", "btn_Menu6_Btn9"},
             {"btn_Menu6_Btn6", "btn_Menu6_Btn7"},
             {"btn_Menu6_Btn5", "btn_Menu6_Btn4", "btn_Menu6_BtnC", "btn_Menu6_BtnB", "btn_Menu6_BtnA", "btn_Menu6_BtnD"}})},
  };
  for (const PanelDef& def : defs) {
    QFrame* panel = buildPanel(def.group, def.size, def.rows);
    // buildPanel returns the frame without a parent; from here on the host owns it.
    panel->setParent(host);
    panelStack_->addWidget(panel);
    panels_.insert(def.group, panel);
  }
}

// Makes one button and registers it by name. The tool tip set here is also the text buildPanel
// prints under the button, so a name the menu map does not know leaves a button without picture,
// tip and caption.
QToolButton* TF_MainForm::makePictureButton(const QString& name, QWidget* parent) {
  const shell::MenuEntry* entry = shell::entryForButton(name);
  const shell::MenuButton* info = shell::buttonByName(name);
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setFixedSize(70, 85);
  button->setAutoRaise(true);
  button->setIconSize(QSize(56, 56));
  if (entry && info) {
    const QString label = functionLabel(*entry);
    button->setIcon(functionIcon(label, groupColor(info->group), 56));
    button->setToolTip(label);
  }
  connect(button, &QToolButton::clicked, this, [this, name] { dispatch(name); });
  // Top and picture buttons share this map, so a name may occur only once: a second one would
  // replace the first, which showGroup could then no longer reach.
  buttons_.insert(name, button);
  return button;
}

// Builds the frame of one group: the background first, then the buttons and captions, because
// later children lie on top of earlier ones. The buttons get their places when showGroup brings
// the panel up.
QFrame* TF_MainForm::buildPanel(MenuGroup group, const QSize& picture, const std::vector<std::vector<QString>>& rows) {
  auto* panel = new QFrame;
  panel->setObjectName(shell::panelName(group));
  auto* layout = new QVBoxLayout(panel);
  auto* canvas = new QWidget(panel);
  canvas->setObjectName(shell::panelName(group) + QStringLiteral("_Picture"));
  canvas->setFixedSize(picture);
  layout->addWidget(canvas, 0, Qt::AlignCenter);
  // Where the features this panel's screens offer once switched on are switched on.
  auto* switchedOff = new QLabel(panel);
  switchedOff->setObjectName(QStringLiteral("lblSwitchedOff"));
  switchedOff->setWordWrap(true);
  switchedOff->setAlignment(Qt::AlignCenter);
  switchedOff->hide();
  layout->addWidget(switchedOff);

  const QString title = shell::groupCaption(group).trimmed();
  const QColor color = groupColor(group);
  // The number is the last character of the panel name. showGroup looks for the pictures of
  // Inbound under 1 and of Outbound under 2, so those two names must keep these endings.
  const int menuNo = shell::panelName(group).right(1).toInt();
  const int rowCount = static_cast<int>(rows.size());
  // Two pictures for the groups that change with the order settings, one for the others.
  if (group == MenuGroup::Inbound || group == MenuGroup::Outbound) {
    // Both pictures fill the same place; showGroup shows one and hides the other.
    auto* plain = new FlowPicture(title, color, rowCount, canvas);
    plain->setObjectName(QStringLiteral("img_Menu%1_Center").arg(menuNo));
    plain->setGeometry(canvas->rect());
    auto* withOrders = new FlowPicture(title + QStringLiteral("（订单）"), color, rowCount, canvas);
    withOrders->setObjectName(QStringLiteral("img_Menu%1_Center2").arg(menuNo));
    withOrders->setGeometry(canvas->rect());
  } else {
    auto* pic = new FlowPicture(title, color, rowCount, canvas);
    pic->setObjectName(QStringLiteral("img_Menu%1_Center").arg(menuNo));
    pic->setGeometry(canvas->rect());
  }

  // Alternatives such as "a|b" become two names in the same row, so the first Inbound row has four
  // places but six names. layoutPanel leaves out the hidden ones.
  std::vector<QStringList> placed;
  for (const auto& places : rows) {
    QStringList row;
    for (const QString& place : places)
      for (const QString& name : place.split(QLatin1Char('|'))) {
        QToolButton* button = makePictureButton(name, canvas);
        auto* label = new QLabel(button->toolTip(), canvas);
        label->setObjectName(QStringLiteral("lbl_") + name);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Ties the caption to its button, so that showGroup can hide the two together and
        // layoutPanel can move them together. The readers ask for a QObject*, so it must be stored
        // as one.
        button->setProperty("captionLabel", QVariant::fromValue(static_cast<QObject*>(label)));
        row << name;
      }
    placed.push_back(row);
  }
  panelRows_.insert(group, placed);
  layoutPanel(group);
  return panel;
}

// Brings a panel up and fits it to the current settings. Visibility is decided first and the
// positions last, because layoutPanel shares the width among the buttons that are not hidden.
void TF_MainForm::showGroup(MenuGroup group) {
  currentGroup_ = group;
  QFrame* panel = panels_.value(group);
  if (!panel) return;
  panelStack_->setCurrentWidget(panel);
  // The buttons that depend on a setting take the settings as they stand now.
  const auto isOn = [](const QString& setting) { return isTrue(loginState().setting(setting)); };
  // Only buttons of the shown group are touched; the others keep their state until their own group
  // is shown, so a changed setting reaches each panel at its next showing.
  for (const shell::MenuEntry& entry : shell::menuMap()) {
    for (const shell::MenuButton& button : entry.buttons) {
      if (button.group != group) continue;
      QWidget* widget = buttons_.value(button.name);
      if (!widget) continue;
      const bool shown = shell::buttonVisible(button, isOn);
      widget->setVisible(shown);
      if (auto* label = qobject_cast<QWidget*>(widget->property("captionLabel").value<QObject*>())) label->setVisible(shown);
    }
  }
  if (group == MenuGroup::Inbound || group == MenuGroup::Outbound) {
    // Each of the two groups has its own order setting: one may show the order picture while the
    // other shows the plain one.
    const bool orders = isOn(group == MenuGroup::Inbound ? QStringLiteral("cs_cs007") : QStringLiteral("cs_cs008"));
    const int no = group == MenuGroup::Inbound ? 1 : 2;
    if (auto* plain = panel->findChild<QWidget*>(QStringLiteral("img_Menu%1_Center").arg(no))) plain->setVisible(!orders);
    if (auto* withOrders = panel->findChild<QWidget*>(QStringLiteral("img_Menu%1_Center2").arg(no))) withOrders->setVisible(orders);
  }
  if (auto* hint = panel->findChild<QLabel*>(QStringLiteral("lblSwitchedOff"))) {
    hint->setText(shell::switchedOffHint(group, isOn));
    // An empty hint hides the label, so it takes no room under the picture.
    hint->setVisible(!hint->text().isEmpty());
  }
  layoutPanel(group);
}

// Places the buttons and captions of one group on its picture. It does nothing for a group without
// a panel, a picture or rows.
void TF_MainForm::layoutPanel(MenuGroup group) {
  QFrame* panel = panels_.value(group);
  if (!panel) return;
  QWidget* canvas = panel->findChild<QWidget*>(shell::panelName(group) + QStringLiteral("_Picture"));
  const std::vector<QStringList> rows = panelRows_.value(group);
  if (!canvas || rows.empty()) return;
  // The buttons shown in a row share its width evenly.
  const int rowHeight = canvas->height() / static_cast<int>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    // isHidden tells whether the button itself was hidden. isVisible would not do here: it is
    // false for all of them as long as the window is not on the screen.
    QList<QWidget*> shown;
    for (const QString& name : rows[r])
      if (QWidget* w = buttons_.value(name); w && !w->isHidden()) shown << w;
    const int n = static_cast<int>(shown.size());
    // The free width is split into one gap more than there are buttons. Four buttons on 500 give
    // (500 - 280) / 5 = 44, so they start at 44, 158, 272 and 386. A row with nothing shown
    // divides by one and places nothing.
    const int gap = (canvas->width() - n * kButtonWidth) / (n + 1);
    const int y = rowTop(static_cast<int>(r), rowHeight);
    for (int c = 0; c < n; ++c) {
      const int x = gap + c * (kButtonWidth + gap);
      shown[c]->move(x, y);
      // The caption reaches 25 pixels past the button on both sides to hold longer names: under a
      // button at 44 it runs from 19 to 139, with the same middle.
      if (auto* label = qobject_cast<QWidget*>(shown[c]->property("captionLabel").value<QObject*>()))
        label->setGeometry(x - 25, y + kButtonHeight + 1, kButtonWidth + 50, kLabelHeight);
    }
  }
}

// Runs the first login. False means that the main window must not go on: either the program is
// already closing or nobody signed in.
bool TF_MainForm::FormShow() {
  if (appClosing_ == QStringLiteral("1")) return false;
  const ProgramIdentity& id = programIdentity();
  setWindowTitle(shell::firstShowTitle(id.brandWord, id.versionLabel));
  paneRj_->setText(id.brandWord + QStringLiteral("软件"));
  // Made once and owned by the window; a later call uses the same one.
  if (!skin_) skin_ = new TF_Skin(this);
  skin_->ChangeSkin(QStringLiteral("iMaginary"));

  bool signedIn = false;
  {
    TF_Login* login = nullptr;
    {
      // Only the making of the login runs under "hb". The text is cleared before the screen is
      // shown, which makes this a first login; relogin keeps it set during the showing as well.
      DialogModeScope creating(QStringLiteral("hb"));
      login = new TF_Login(this);
    }
    // The login also has this window as its parent, but is deleted at the end of the block and
    // takes itself off the parent's list. The result must therefore be read inside the block.
    std::unique_ptr<TF_Login> owner(login);
    platform::showModal(login);
    signedIn = login->signedIn();
  }
  if (!signedIn) {
    endProgram();
    return false;
  }
  writeStatusPanes();
  paneLoginTime_->setText(QStringLiteral("登录时间:") + platform::clock::now().toString(platform::kDateTimeFormat));
  // The timer serves as a single delayed call, since Timer1Timer stops it at once. It cannot fire
  // before control is back in an event loop.
  Timer1_->setInterval(200);
  Timer1_->start();
  return true;
}

void TF_MainForm::FormActivate() {
  showGroup(MenuGroup::Inbound);
  loadSystemSettings();
  // Documents handed over earlier must not open in this session.
  loginState().handOvers.clear();
  appClosing_.clear();
  runAccountSetSteps();
  offerLeftLines();
  setWindowState(Qt::WindowNoState);
  showMaximized();
}

// FormActivate needs a signed-in operator and set, so it runs only after FormShow has succeeded.
bool TF_MainForm::startUp() {
  if (!FormShow()) return false;
  FormActivate();
  return true;
}

// The steps that depend on which account set is open, shared by the start and by a re-login into
// another set. The backup timer is stopped if the new set has it off, so the timer of the set
// before does not run on.
void TF_MainForm::runAccountSetSteps() {
  ensureDiscountGoodsStockRows();
  refreshTitle();
  armBackupTimer(true);
}

// Asks once about all left documents of the operator together: yes keeps them under the current
// entry day, no drops them. Without any, no question appears.
void TF_MainForm::offerLeftLines() {
  const QString op = loginState().operatorName;
  const std::vector<shell::leftlines::LeftDocument> left = shell::leftlines::leftDocuments(op, platform::clock::now());
  if (left.empty()) return;
  // The screens that open by themselves after sign-in (daily tip, event reminder) wait for the
  // answer: opened while the question waits, they covered it.
  const bool armed = Timer1_->isActive();
  Timer1_->stop();
  if (platform::ask(shell::leftlines::offerQuestion(left)))
    shell::leftlines::keep(op, left, books::closing::entryDay().toString(platform::kDateFormat));
  else
    shell::leftlines::drop(op, left);
  // Started again only if it was running before; the full interval then begins anew after the
  // answer.
  if (armed) Timer1_->start();
}

void TF_MainForm::refreshTitle() {
  const ProgramIdentity& id = programIdentity();
  setWindowTitle(shell::mainTitle(id.brandWord, shell::companyShortName(), id.versionLabel));
}

// Starts the timer anew with a full interval when automatic backup is on. With stopWhenOff false,
// a timer that is already running is left alone when backup is off.
void TF_MainForm::armBackupTimer(bool stopWhenOff) {
  const LoginState& state = loginState();
  const int interval = shell::backupIntervalMs(state.backupHours);
  // The interval must be above zero: a QTimer set to 0 would fire each time the event loop is
  // idle.
  if (state.autoBackupOn == QStringLiteral("1") && interval > 0) {
    TimerBackUp_->setInterval(interval);
    TimerBackUp_->start();
  } else if (stopWhenOff) {
    TimerBackUp_->stop();
  }
}

// After the sign-in the first pane changes from the program's name, set in FormShow, to the name
// of the account set.
void TF_MainForm::writeStatusPanes() {
  paneAdmin_->setText(QStringLiteral("操作员：") + loginState().operatorName);
  paneRj_->setText(QStringLiteral("当前帐套:") + loginState().accountSetName);
}

void TF_MainForm::Timer1Timer() {
  // Must come first: the screens below run their own event loop, in which the timer would fire
  // again and open them a second time.
  Timer1_->stop();
  const auto openOnce = [this](const QString& className) {
    // Passing true leaves the handed-over documents alone and starts no follow-up screens. The
    // rights test is in dispatch, so these screens open without one.
    if (const shell::MenuEntry* entry = shell::entryForScreen(className)) openScreen(*entry, true);
  };
  if (isTrue(loginState().setting(QStringLiteral("cs_mryt")))) openOnce(QStringLiteral("TF_Mryt"));
  if (isTrue(loginState().setting(QStringLiteral("cs_tx")))) openOnce(QStringLiteral("TF_Sjtx"));
}

void TF_MainForm::TimerBackUpTimer() {
  const QDateTime at = platform::clock::now();
  shell::BackupResult result;
  try {
    result = backupDatabase();
  } catch (const SqlError& e) {
    // An SQL error becomes an ordinary failed result, so the log and the notice below treat both
    // kinds of failure alike.
    result.status = shell::BackupStatus::Failed;
    result.error = e.message();
  }
  // Every failure is logged; the operator is told once, without a box that would stop the
  // work in whatever screen is open, until a backup succeeds again.
  if (!result.ok() && result.status != shell::BackupStatus::SkippedFolder) {
    try {
      writeLog(shell::timedBackupLogText(result));
    } catch (...) {
      // The notice still tells the operator.
    }
  }
  switch (backupNotice_.record(result, at)) {
    case shell::TimedBackupNotice::Change::Failed:
      paneBackup_->setText(backupNotice_.text());
      paneBackup_->setToolTip(backupNotice_.text());
      paneBackup_->show();
      // Marks the window in the task bar without taking the focus or waiting for an answer.
      QApplication::alert(this);
      break;
    case shell::TimedBackupNotice::Change::Cleared:
      paneBackup_->clear();
      paneBackup_->setToolTip(QString());
      paneBackup_->hide();
      break;
    case shell::TimedBackupNotice::Change::None:
      break;
  }
}

void TF_MainForm::TimerPresenceTimer() {
  try {
    shell::presence::heartbeat(platform::clock::now());
  } catch (const SqlError&) {
    // A busy or unreachable set: the next beat tries again, well before the row turns stale.
  }
}

// Shared by the timer and the exit. It may throw SqlError, which both callers catch and turn into
// a message.
shell::BackupResult TF_MainForm::backupDatabase() {
  const LoginState& state = loginState();
  shell::BackupContext context{state.accountSetName, state.accountSetDbFile, state.autoBackupOn, state.backupOnExit};
  return shell::backupDatabase(context, platform::clock::now());
}

// Closes the kept screens so that the menu builds them anew. The caller stays open because its
// code is still running, but it is forgotten as well: the next opening makes a new one.
void TF_MainForm::closeScreensAfterRestore(const QWidget* caller) {
  const QList<QPointer<QDialog>> screens = kept_.values();
  // Emptied before the first close, so anything that runs while a screen closes no longer finds
  // the old ones.
  kept_.clear();
  for (const QPointer<QDialog>& screen : screens) {
    if (!screen || screen == caller) continue;
    screen->close();
    // Deleted later, from the event loop, because code of the screen may still be on the call
    // stack.
    screen->deleteLater();
  }
}

// Null when the screen was not opened yet, was forgotten after a restore or re-login, or has been
// deleted.
QDialog* TF_MainForm::keptScreen(const QString& className) const { return kept_.value(className).data(); }

// The one place where a click turns into an action and the rights are tested. Re-login, help,
// video and exit return before the test; only functions that open a screen are judged.
void TF_MainForm::dispatch(const QString& buttonName) {
  const shell::MenuEntry* entry = shell::entryForButton(buttonName);
  if (!entry) return;
  switch (entry->action) {
    case shell::Action::Relogin:
      relogin();
      return;
    case shell::Action::HelpPage:
      openHelpPage(QStringLiteral("readme2.htm"));
      return;
    case shell::Action::VideoPage:
      if (!platform::openExternal(shell::videoTutorialUrl())) platform::info(shell::videoNotOpenedText(shell::videoTutorialUrl()));
      return;
    case shell::Action::Exit:
      // Goes through closeEvent, so the exit question is asked here too.
      close();
      return;
    case shell::Action::OpenScreen:
      break;
  }
  const LoginState& state = loginState();
  switch (shell::judge(*entry, [](const QString& module, int position) { return hasPermission(module, position); },
                       state.roleSn)) {
    case shell::Verdict::Refused:
      platform::info(shell::refusalText(entry->functionText));
      return;
    case shell::Verdict::AdminOnly:
      platform::info(shell::adminOnlyText());
      return;
    case shell::Verdict::Open:
      break;
  }
  openScreen(*entry);
}

// Opens the screen of an entry without testing rights. With afterHandOver set, the screen may take
// a document from handOvers, so the list is neither cleared before nor worked off after.
void TF_MainForm::openScreen(const shell::MenuEntry& entry, bool afterHandOver) {
  LoginState& state = loginState();
  if (!afterHandOver) {
    // Left-overs of an earlier screen would otherwise be opened as if this one had handed them
    // over.
    if (entry.handOver != shell::HandOver::None) state.handOvers.clear();
  }
  // The setting can choose between screens for one entry. Kept screens are stored under the class
  // chosen, so after a change of the setting the other one gets its own slot.
  const shell::ScreenRef& ref = shell::screenFor(entry, state.setting(QStringLiteral("cs_cs032")));
  if (entry.lifetime == shell::Lifetime::Kept) {
    // The reference may be used only up to the call of showScreen: a restore or re-login while the
    // screen is up clears the map.
    QPointer<QDialog>& slot = kept_[ref.className];
    // The slot is empty at the first opening and also after the screen was deleted, because a
    // QPointer then turns null.
    if (!slot) slot = shell::createScreen(ref, this);
    showScreen(slot, afterHandOver);
  } else {
    // A screen that is not kept is gone at the end of this block, before the follow-up screens
    // open.
    std::unique_ptr<QDialog> screen(shell::createScreen(ref, this));
    showScreen(screen.get(), afterHandOver);
  }
  if (!afterHandOver) runHandOvers(entry);
  // A screen may have changed the company's short name (系统设置): the title shows it at once.
  refreshTitle();
}

void TF_MainForm::showScreen(QDialog* screen, bool afterHandOver) {
  // A document screen opened from the menu starts a fresh document; one that takes a
  // handed-over document keeps what it was given.
  auto* document = qobject_cast<documents::ui::DocumentScreen*>(screen);
  if (document && afterHandOver)
    document->openHandedOver();
  else if (document)
    document->openFromMenu();
  else
    platform::showModal(screen);
}

void TF_MainForm::runHandOvers(const shell::MenuEntry& entry) {
  if (entry.handOver == shell::HandOver::None) return;
  // A whole return or a whole issue chosen on a receipt or a sale: each follow-up screen
  // opens at once, without a further rights test, and takes its document over.  The list is
  // taken first, so what a follow-up screen hands over does not chain on.
  const std::vector<docs::DocTarget> targets = std::exchange(loginState().handOvers, {});
  for (const docs::DocTarget& target : targets) {
    if (!target.valid()) continue;
    if (const shell::MenuEntry* next = shell::entryForScreen(QString::fromLatin1(target.kind->screenClass))) {
      // Each follow-up screen finds only its own document. With two targets the list holds the
      // first, then the second, and is empty at the end.
      loginState().handOvers = {target};
      openScreen(*next, true);
    }
  }
  loginState().handOvers.clear();
}

void TF_MainForm::relogin(const QWidget* caller) {
  // Copied before the login opens, which may change it; the comparison at the end needs the old
  // value.
  const QString setBefore = loginState().accountSetDbFile;
  {
    DialogModeScope mode(QStringLiteral("hb"));
    // The same login screen serves every re-login, so signedIn tells about its last showing only.
    if (!reloginForm_) reloginForm_ = new TF_Login(this);
    platform::showModal(reloginForm_);
  }
  // A kept screen set its columns, lists and settings up for the operator and the set it was
  // opened under: as after a restore, each opens again under the new ones.
  if (reloginForm_ && reloginForm_->signedIn()) closeScreensAfterRestore(caller);
  // If the login was left, operator and set are unchanged and the panes just get the same text
  // again.
  writeStatusPanes();
  // Another set: its title, its balancing-goods stock rows and its backup timer.
  if (reloginForm_ && reloginForm_->signedIn() && loginState().accountSetDbFile != setBefore) runAccountSetSteps();
}

void TF_MainForm::openHelpPage(const QString& fileName) {
  // The help pages ship with the program; a data root of its own (VERINTO_HOME) has none.
  const QString path = platform::paths::shippedFile(fileName);
  if (path.isEmpty())
    platform::info(shell::helpMissingText(fileName));
  else if (!platform::openExternal(path))
    platform::info(shell::helpNotOpenedText(QDir::toNativeSeparators(path)));
}

// The flag is set before the signal, so that a close it brings about is accepted without asking
// again.
void TF_MainForm::endProgram() {
  appEnded_ = true;
  emit endApplication();
}

void TF_MainForm::closeEvent(QCloseEvent* event) {
  if (appEnded_) {
    event->accept();
    return;
  }
  // Refused first, so that the answer no leaves the window open; the accept at the end overrides
  // this.
  event->ignore();
  if (!platform::ask(shell::exitQuestion())) return;
  try {
    writeLog(shell::signOutLogText());
  } catch (...) {
    // Leaving goes on without its log line.
  }
  try {
    shell::presence::signOut();
  } catch (...) {
    // The row left behind turns stale after three heartbeats.
  }
  const LoginState& state = loginState();
  if (shell::exitNeedsBackup(state.autoBackupOn, state.backupOnExit)) {
    // A backup that cannot be made says so before the program closes.
    QString failure;
    try {
      // The backup is made after the question, and its failure is only reported: the program
      // closes all the same.
      failure = shell::exitBackupFailure(backupDatabase());
    } catch (const SqlError& e) {
      failure = shell::accountsetadmin::backupFailedText(e.message());
    }
    if (!failure.isEmpty()) platform::info(failure);
  }
  // Makes a later FormShow return at once instead of opening the login again.
  appClosing_ = QStringLiteral("1");
  endProgram();
  event->accept();
}

// F1 opens a different page from the help button, and Esc leaves through closeEvent with its
// question. Other keys go on to the base class.
void TF_MainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    openHelpPage(QStringLiteral("readme.htm"));
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}
