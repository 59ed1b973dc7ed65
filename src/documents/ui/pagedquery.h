#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"
#include "platform/ui/grid/gridcolumn.h"

class QAbstractButton;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
namespace platform::grid {
class DataGrid;
}

// The frame of the paged query screens (生产加工查询, 外发加工查询): pages of a tab control, each
// with its dates and date menu, its filters, its views chosen by radio buttons, print, export
// and exit; a view is a list grid with, where it has one, the rows behind its current row in a
// detail grid under a title.  A screen describes its views as data (`QueryPageView`), builds
// its pages with `buildPage` and reads its filters into its own query; the frame searches the
// view shown, follows its current row, prints its list and exports it.  The helpers below the
// class serve query tabs built by hand (the plan query) with the same pieces.
namespace documents::ui {

class DatePresetMenu;

// One view of a query page: its radio button, its grid and statement, the rows behind its
// current row (a detail grid with its title) where it has them, and the list template it prints
// on, with or without comNote among the company variables.  The statements are given the
// page's query, read from the screen's filters at each search.
template <class Query>
struct QueryPageView {
  const char* radio;
  const char* caption;
  const char* grid;
  QList<platform::grid::GridColumn> columns;
  std::function<Statement(const Query&)> rows;
  const char* listTemplate;
  bool withNote = true;
  const char* detailGrid = nullptr;
  QList<platform::grid::GridColumn> detailColumns{};
  std::function<Statement(const Query&, const platform::grid::DataGrid*)> detail{};
  std::function<QString(const platform::grid::DataGrid*)> detailTitle{};
};

// The widgets of one page; a screen may keep more of its own in a derived record.
struct QueryPageWidgets {
  virtual ~QueryPageWidgets() = default;
  QWidget* page = nullptr;
  QHBoxLayout* bar = nullptr;  // the button bar: the screen adds its own buttons here
  QDateEdit* date1 = nullptr;
  QDateEdit* date2 = nullptr;
  QToolButton* menuButton = nullptr;
  DatePresetMenu* dates = nullptr;
  QStackedWidget* stack = nullptr;
  QList<QRadioButton*> radios;
  QList<platform::grid::DataGrid*> grids, details;  // details: nullptr for a view without
  QList<QLabel*> detailTitles;
  QPushButton* print = nullptr;
  QPushButton* exportButton = nullptr;
};

// Where a page puts its parts and what its export takes.
struct QueryPageShape {
  QString number{};    // of btnPrint<n>, btnExport<n>, btnMenu<n>
  QString from{}, to{};  // the date edits' names
  QString objectName{};  // the page's own name, "" none
  // "查询(F2)" after the filters with the views after it, the bar holding 退出, 打印, 导出; else
  // the bar holds 查询(F2), 打印, 导出, 退出 and the views at its end.
  bool searchOnFilterLine = false;
  int listStretch = 1;        // the list's share of the height against the detail's 1
  bool exportsEmpty = true;   // an empty list is exported too
  // Fields of the page's own between the date menu and the filters, made there (the page and
  // its filter line given), so that Tab reaches them in the order they are shown.
  std::function<void(QWidget* page, QHBoxLayout* line)> leadingFields = {};
};

class PagedQueryScreen : public QDialog {
  Q_OBJECT
 public:
  ~PagedQueryScreen() override;

  // 查询(F2) of the page shown: the view chosen, its first row's detail.
  void search();
  // Chooses a view of the page shown by its index and searches.
  void chooseView(int view);
  int currentView() const;
  // The grid of the view shown and its detail (nullptr when the view has none).
  platform::grid::DataGrid* viewGrid() const;
  platform::grid::DataGrid* detailGrid() const;
  void printView();   // 打印 of the page shown: its view's list with the company and the dates
  void exportView();  // 导出 of the page shown, named after the page

  QTabWidget* RzPageControl1 = nullptr;

 protected:
  PagedQueryScreen(QWidget* parent, int pageCount);

  // Builds page `p` (in order) and adds it to the tab control under `caption`.
  template <class Query>
  QueryPageWidgets& buildPage(int p, std::unique_ptr<QueryPageWidgets> widgets, const QueryPageShape& shape,
                              const QString& caption, QWidget* filters, const std::vector<QueryPageView<Query>>& views,
                              std::type_identity_t<std::function<Query()>> query) {
    std::vector<View> bound;
    for (const QueryPageView<Query>& v : views) {
      View b{.radio = v.radio, .caption = v.caption, .grid = v.grid, .columns = v.columns, .rows = {},
             .listTemplate = v.listTemplate, .withNote = v.withNote, .detailGrid = v.detailGrid,
             .detailColumns = v.detailColumns, .detail = {}, .detailTitle = v.detailTitle};
      b.rows = [rows = v.rows, query] { return rows(query()); };
      if (v.detail)
        b.detail = [detail = v.detail, query](const platform::grid::DataGrid* g) { return detail(query(), g); };
      bound.push_back(std::move(b));
    }
    return buildPageWidgets(p, std::move(widgets), shape, caption, filters, std::move(bound));
  }

  int shownPage() const;
  const QueryPageWidgets& queryPage(int p) const { return *pages_[p]; }
  // The page's dates set to the range it opens with.
  void resetDates(int p);
  // The page's view `view` chosen without a search.
  void resetView(int p, int view);
  // Every column of every view, list and detail, shown or hidden by its caption: `shown` says
  // which (nullopt leaves the column as it is); columns designed hidden stay hidden.
  void showColumns(const std::function<std::optional<bool>(const QString& caption)>& shown);
  // 打印 of every page.
  void setPrintEnabled(bool on);

  // The range each page's dates open with.
  virtual documents::DateRange openingRange() const = 0;
  // A view was chosen on the page shown, before its search (the radios are quiet meanwhile).
  virtual void viewChosen(int /*view*/) {}

  // Set while the screen resets its filters and views: their changes do not search.
  bool resetting_ = false;

 private:
  struct View {
    const char* radio;
    const char* caption;
    const char* grid;
    QList<platform::grid::GridColumn> columns;
    std::function<Statement()> rows;
    const char* listTemplate;
    bool withNote;
    const char* detailGrid;
    QList<platform::grid::GridColumn> detailColumns;
    std::function<Statement(const platform::grid::DataGrid*)> detail;
    std::function<QString(const platform::grid::DataGrid*)> detailTitle;
  };
  QueryPageWidgets& buildPageWidgets(int p, std::unique_ptr<QueryPageWidgets> widgets, const QueryPageShape& shape,
                                     const QString& caption, QWidget* filters, std::vector<View> views);
  void loadDetail();

  std::vector<std::unique_ptr<QueryPageWidgets>> pages_;
  std::vector<std::vector<View>> views_;
  std::vector<bool> exportsEmpty_;
};

// A query tab's date edit ("yyyy-MM-dd", with the calendar).
QDateEdit* queryDateEdit(const QString& name, QWidget* parent);
// A query's key field: the characters a key may not hold are swallowed as typed.
QLineEdit* queryKeyEdit(const QString& name, QWidget* parent);
// The date menu of two date edits, opened below `button`; `search` runs after each choice.
DatePresetMenu* attachDateMenu(QAbstractButton* button, QDateEdit* from, QDateEdit* to, QWidget* owner,
                               const std::function<void()>& search);
// The detail of a list's current row: `detail` filled with `rows` and `title` with `caption`;
// both cleared while the list has no current row.
void followCurrentRow(const platform::grid::DataGrid* list, platform::grid::DataGrid* detail, QLabel* title,
                      const std::function<Statement()>& rows, const std::function<QString()>& caption);

}  // namespace documents::ui
