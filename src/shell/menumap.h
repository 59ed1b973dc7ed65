#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The map of the application: every button of the main window, the right it needs, the
// screen it opens and how long that screen lives.  The main window dispatches every click
// through this one table, and the later screens take their place in it.
namespace shell {

// The seven menu groups of the left bar (and the top bar), in the order of the bar.
enum class MenuGroup { Inbound, Outbound, Stock, Reports, Accounts, Production, Settings, TopBar, Background };

// How the rights of a row are tested.
enum class RightsRule {
  AnyOf,      // one of the positions is enough (entry, check or cancel-check of a function)
  AllOf,      // every position must be granted (cash and bank, expenses and income)
  None,       // no test
  AdminOnly,  // the administrator role alone
};

// How long the opened screen lives.
enum class Lifetime {
  Kept,    // created on first use, shown again and again, freed when the program ends
  PerUse,  // created, shown, freed every time
  None,    // the row opens no screen (help page, exit)
};

// What a row does besides opening its screen.
enum class Action {
  OpenScreen,
  Relogin,      // the login screen in re-login mode
  HelpPage,     // readme2.htm beside the program
  VideoPage,    // the video tutorial in the web browser
  Exit,         // closes the main window (and so asks the exit question)
};

// Hand-overs run after the screen closed.
enum class HandOver {
  None,
  PurchaseReceipt,  // whole return -> purchase returns, whole issue -> department issue
  Sale,             // whole return -> sales returns
};

// Whether the screen class exists yet; a missing one opens the placeholder dialog.
enum class Availability { Built, Placeholder };

struct ScreenRef {
  QString className;  // "TF_Cgjh"
  QString caption;    // "采购进货"
  Availability availability = Availability::Placeholder;
  bool isEmpty() const { return className.isEmpty(); }
};

// One button on a group panel or on the top bar.  A button may be shown only while a
// setting is on (or only while it is off).
struct MenuButton {
  QString name;             // objectName, "btn_Menu1_Btn1"
  MenuGroup group;
  QString visibleSetting;   // "" = always shown
  bool visibleWhenOn = true;
};

struct MenuEntry {
  std::vector<MenuButton> buttons;  // buttons sharing this row's handler
  QString functionText;             // named in the refusal, "采购进货！"; empty: no refusal text
  QString module;                   // rights column of jxc_role ("cggl")
  std::vector<int> positions;       // right positions from 1
  RightsRule rule = RightsRule::None;
  ScreenRef screen;                 // the screen opened
  ScreenRef fifoScreen;             // opened instead when the cost method (cs_cs032) is "1"
  Lifetime lifetime = Lifetime::None;
  Action action = Action::OpenScreen;
  HandOver handOver = HandOver::None;
};

// The whole map, one row per handler.  Rows without buttons are screens the main window
// opens by itself (hand-over targets, the tip of the day, the reminders) or another screen
// opens (the data settlement, from the system maintenance).
const std::vector<MenuEntry>& menuMap();

// The row of a button (by objectName), or nullptr.
const MenuEntry* entryForButton(const QString& buttonName);
// The row that opens a screen class (either cost-method variant), or nullptr.
const MenuEntry* entryForScreen(const QString& className);
// The button description of a button name, or nullptr.
const MenuButton* buttonByName(const QString& buttonName);


// The screen a row opens under the given cost method (the settings text of cs_cs032).
const ScreenRef& screenFor(const MenuEntry& entry, const QString& costMethod);

// The refusal of a failed rights test.
QString refusalText(const QString& functionText);
// The refusal of the roles screen for anybody but the administrator role.
QString adminOnlyText();

enum class Verdict { Open, Refused, AdminOnly };

// Judges a row for the signed-in operator: `hasRight(module, position)` answers the role's
// rights (warehouse binding included), `roleSn` is the operator's role.
Verdict judge(const MenuEntry& entry, const std::function<bool(const QString&, int)>& hasRight,
              const QString& roleSn);

// Whether a button is shown under the settings (`isOn(setting)` tests a settings text).
bool buttonVisible(const MenuButton& button, const std::function<bool(const QString&)>& isOn);

// The panel objectName of a group ("RzPanel_Menu1"), the group button ("menu1_btn") and
// its caption ("入库管理 ").
QString panelName(MenuGroup group);

// Features that a new account set has switched off and that a panel's screens offer once they
// are on (orders, discounts, auxiliary units, receipts against one document): the captions
// of the panel's switches that are off, in the settings screen's words.
QStringList switchedOffFeatures(MenuGroup group, const std::function<bool(const QString&)>& isOn);
// The panel's hint naming where those switches are ("" when none is off).
QString switchedOffHint(MenuGroup group, const std::function<bool(const QString&)>& isOn);
QString groupButtonName(MenuGroup group);
QString groupCaption(MenuGroup group);
// The seven groups in the order of the left bar.
const std::vector<MenuGroup>& leftBarGroups();

}  // namespace shell
