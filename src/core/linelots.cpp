#include "core/linelots.h"

#include "core/bookssql.h"
#include "core/fifo.h"

using namespace books;

void consumeDocumentLines(const QString& number, const QString& lineTable, const QString& qtyColumn,
                          const QString& warehouse, const QString& day, const QString& code) {
  Rows lines = select(QStringLiteral("select id,g_sn,") + qtyColumn + QStringLiteral(",idck,gl_djh2 from ") + lineTable +
                          QStringLiteral(" where gl_djh=? order by id"),
                      {number});
  exec(QStringLiteral("update ") + lineTable + QStringLiteral(" set idck=id where (idck=0 or idck is null) and gl_djh=?"),
       {number});
  exec(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
  for (int i = 0; i < lines.size(); ++i) {
    const QString goods = lines.str(i, 1), source = lines.str(i, 4);
    const double qty = lines.num(i, 2);
    const qlonglong chosen = lines.integer(i, 3);
    const QString link = QString::number(chosen != 0 ? chosen : lines.integer(i, 0));
    if (source.isEmpty())
      consumeLots(number, goods, warehouse, day, link, code, qty, chosen != 0);
    else
      consumeSourceLot(number, goods, warehouse, day, link, source, code, qty);
  }
}
