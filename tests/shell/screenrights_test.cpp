// Which actions each document screen allows, for every action, under the operator's role rights
// (all held, each one taken away, only one held) and the login's price and date rights.  The
// table below is the rights the screens have always applied: a change to a screen's rights
// shows here as a changed row.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/loginstate.h"
#include "documents/docfixture.h"
#include "documents/ui/documentscreen.h"
#include "inventory/ui/kcdb.h"
#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "sales/ui/spxs.h"
#include "support/testsupport.h"

using documents::ui::DocAction;

namespace {

// Opens the screens' rights question to the test.
template <class Screen>
struct ScreenRightsProbe : Screen {
  using Screen::isActionAllowed;
};

// What one action of a screen needs: any one of `anyOf` (positions of the screen's module;
// empty: none), the login rights named, or nothing at all (`never`).
struct ScreenRightsNeed {
  std::vector<int> anyOf = {};
  bool costPrice = false;
  bool salePrice = false;
  bool docDate = false;
  bool never = false;
};

struct ScreenRightsRow {
  std::vector<DocAction> actions;
  ScreenRightsNeed need;
};

struct ScreenRightsCase {
  const char* screen;
  const char* module;
  std::function<std::unique_ptr<documents::ui::DocumentScreen>()> make;
  std::function<bool(const documents::ui::DocumentScreen&, DocAction)> allowed;
  std::vector<ScreenRightsRow> rows;  // actions not listed are always allowed
};

template <class Screen>
ScreenRightsCase screenRightsCase(const char* screen, const char* module, std::vector<ScreenRightsRow> rows) {
  return {screen, module, [] { return std::make_unique<ScreenRightsProbe<Screen>>(); },
          [](const documents::ui::DocumentScreen& s, DocAction a) {
            return static_cast<const ScreenRightsProbe<Screen>&>(s).isActionAllowed(a);
          },
          std::move(rows)};
}

using A = DocAction;
const ScreenRightsNeed kCost{.costPrice = true};
const ScreenRightsNeed kDate{.docDate = true};
const ScreenRightsNeed kNever{.never = true};

std::vector<ScreenRightsCase> screenRightsCases() {
  return {
      screenRightsCase<TF_Cgjh>(
          "TF_Cgjh", "cggl",
          {{{A::AddOld, A::AddNew, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::ImportOrder, A::KitReceipt}, {{1}}},
           {{A::CheckPending, A::CheckAll}, {{2}}},
           {{A::CancelCheck, A::CancelAll}, {{3}}},
           {{A::HandOffReturn}, {{4, 5, 6}}},
           {{A::PendingAddLine}, {{15}}},
           {{A::DeletePending, A::PendingDeleteLine}, {{16}}},
           {{A::PrintPendingList}, kCost},
           {{A::ChangeHeader}, kDate}}),
      screenRightsCase<TF_Cgth>(
          "TF_Cgth", "cggl",
          {{{A::AddOld, A::ModifyLine, A::DeleteLine, A::PendingAddLine, A::PendingModifyLine, A::PendingDeleteLine,
             A::DeletePending, A::HandOffReturn},
            {{4}}},
           {{A::CheckPending, A::CheckAll}, {{5}}},
           {{A::CancelCheck}, {{6}}},
           {{A::PrintPendingList}, kCost},
           {{A::ChangeHeader}, kDate},
           {{A::AddNew, A::ImportExcel, A::ContinuousPrint, A::CancelAll}, kNever}}),
      screenRightsCase<TF_Cgd>(
          "TF_Cgd", "cggl",
          {{{A::AddOld, A::AddNew, A::ImportExcel, A::ExportLines}, {{18}}},
           {{A::CheckPending, A::CheckAll}, {{19}}},
           {{A::CancelCheck}, {{20}}},
           {{A::ChangeHeader}, kDate},
           {{A::PickRemark, A::PrintPendingList, A::ContinuousPrint, A::PrintQueryList, A::CancelAll}, kNever}}),
      screenRightsCase<TF_Spxs>(
          "TF_Spxs", "xsgl",
          {{{A::AddOld, A::AddNew, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::ImportOrder, A::KitReceipt,
             A::AddGift},
            {{1}}},
           {{A::CheckPending, A::CheckAll}, {{2}}},
           {{A::CancelCheck, A::CancelAll}, {{3}}},
           {{A::PendingAddLine, A::PendingAddGift}, {{19}}},
           {{A::DeletePending, A::PendingDeleteLine}, {{17}}},
           {{A::PrintPendingList, A::PrintQueryList, A::ContinuousPrint}, {.costPrice = true, .salePrice = true}},
           {{A::ChangeHeader}, kDate}}),
      screenRightsCase<TF_Kcdb>(
          "TF_Kcdb", "kcgl",
          {{{A::AddOld, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::PendingAddLine, A::PendingModifyLine,
             A::PendingDeleteLine, A::DeletePending},
            {{2}}},
           {{A::CheckPending, A::CheckAll}, {{3}}},
           {{A::CancelCheck}, {{4}}},
           {{A::PrintPendingList, A::PrintQueryList}, kCost},
           {{A::ChangeHeader}, kDate},
           {{A::AddNew, A::ImportOrder, A::KitReceipt, A::ChoosePartner, A::PickRemark, A::ContinuousPrint, A::CancelAll,
             A::HandOffReturn, A::HandOffIssue},
            kNever}}),
  };
}

// The operator's rights in one run of the table.
struct ScreenRightsScenario {
  QString label;
  QString positions;  // the module's rights text
  bool costPrice = true;
  bool salePrice = true;
  bool docDate = true;
};

constexpr int kScreenRightsPositions = 24;

std::vector<ScreenRightsScenario> screenRightsScenarios() {
  const QString all(kScreenRightsPositions, QLatin1Char('1'));
  const QString none(kScreenRightsPositions, QLatin1Char('0'));
  std::vector<ScreenRightsScenario> out{{QStringLiteral("all"), all}};
  for (int p = 1; p <= kScreenRightsPositions; ++p) {
    QString without = all, only = none;
    without[p - 1] = QLatin1Char('0');
    only[p - 1] = QLatin1Char('1');
    out.push_back({QStringLiteral("without %1").arg(p), without});
    out.push_back({QStringLiteral("only %1").arg(p), only});
  }
  out.push_back({QStringLiteral("none"), none});
  out.push_back({QStringLiteral("no cost price"), all, false, true, true});
  out.push_back({QStringLiteral("no sale price"), all, true, false, true});
  out.push_back({QStringLiteral("no date change"), all, true, true, false});
  return out;
}

bool expectedAllowed(const ScreenRightsCase& c, DocAction action, const ScreenRightsScenario& s) {
  for (const ScreenRightsRow& row : c.rows) {
    if (std::find(row.actions.begin(), row.actions.end(), action) == row.actions.end()) continue;
    const ScreenRightsNeed& n = row.need;
    if (n.never) return false;
    if (n.costPrice && !s.costPrice) return false;
    if (n.salePrice && !s.salePrice) return false;
    if (n.docDate && !s.docDate) return false;
    if (n.anyOf.empty()) return true;
    for (int p : n.anyOf)
      if (s.positions.at(p - 1) == QLatin1Char('1')) return true;
    return false;
  }
  return true;
}

class ScreenRightsTest : public DocumentsTest {};
VERINTO_ENGINES(ScreenRightsTest);

TEST_P(ScreenRightsTest, EveryActionOfEveryScreenFollowsItsRights) {
  const DocAction last = DocAction::HandOffIssue;
  for (const ScreenRightsCase& c : screenRightsCases()) {
    SCOPED_TRACE(c.screen);
    std::unique_ptr<documents::ui::DocumentScreen> screen = c.make();
    for (const ScreenRightsScenario& s : screenRightsScenarios()) {
      SCOPED_TRACE(s.label.toStdString());
      dm().execSql(QStringLiteral("update jxc_role set ") + QString::fromLatin1(c.module) + QStringLiteral("=? where r_sn=?"),
                   {s.positions, loginState().roleSn});
      loginState().canSeeCostPrice = s.costPrice;
      loginState().canSeeSalePrice = s.salePrice;
      loginState().canChangeDocDate = s.docDate;
      for (int i = 0; i <= static_cast<int>(last); ++i) {
        const auto action = static_cast<DocAction>(i);
        EXPECT_EQ(c.allowed(*screen, action), expectedAllowed(c, action, s)) << "action " << i;
      }
    }
  }
}

}  // namespace
