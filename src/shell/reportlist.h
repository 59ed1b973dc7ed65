#pragma once
#include <QList>
#include <QString>
#include <vector>

// The catalogue of print templates (jxc_bbgl), listed by kind.
namespace reportlist {

struct Kind {
  QString caption;  // "所有类型", "进货管理" …
  int number;       // b_lx; -1 for every row
};

// The kind filter's items in order: "所有类型" first.
const std::vector<Kind>& kinds();

struct Entry {
  qint64 id = 0;
  QString sn;        // b_sn
  int kind = 0;      // b_lx
  QString kindName;  // b_lxmc
  QString name;      // b_name
  QString file;      // b_file
};

// The rows of a kind (a kind number of -1 lists every row), by kind and then entry order.
QList<Entry> list(int kindNumber);

// The template file of an entry inside the report folder (the catalogue's "cgjh.fr3" is
// the template "cgjh" of this program).
QString templatePath(const Entry& entry);

// Puts the catalogue back to its seeded rows (rows added by other means are removed).
// Template files are not touched.
void restoreCatalogue();

}  // namespace reportlist
