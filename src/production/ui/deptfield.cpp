/*
 * Deletes by goods code rather than by grid row: the draft drops the goods first, then the screen
 * reloads its lines.
 */
#include "production/ui/deptfield.h"

#include "documents/ui/draftscreen.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "production/deptissues.h"

namespace production::ui {

void deleteEntryGoods(documents::ui::DraftScreen& screen) {
  const platform::grid::DataGrid* grid = screen.lineGrid();
  // With no current row there is no goods code to delete by, so no question is asked.
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的产品吗！"))) return;
  production::removeEntryGoods(screen.draft(), grid->currentStr(QStringLiteral("g_sn")));
  screen.reloadLines();
}

}  // namespace production::ui
