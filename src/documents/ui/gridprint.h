#pragma once
#include <QDate>
#include <QHash>
#include <QString>

class QWidget;

namespace platform::grid {
class DataGrid;
}

namespace documents::ui {

// Previews the grid's rows (every field, as the grid shows them) on a list template with the
// given variables; nothing without rows or when the template does not load.
// The company variables of list prints: comName, comTele, comLxr, comNote, comAddress.
QHash<QString, QString> companyVariables();
// The variables of a list print over a period: the company's and date1, date2 ("yyyy-MM-dd").
QHash<QString, QString> listVariables(const QDate& from, const QDate& to);

void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent);

}  // namespace documents::ui
