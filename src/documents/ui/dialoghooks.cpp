/*
 * Holds one replaceable function for each shared dialog, and fills them at first with placeholder
 * screens that give an empty result. Screens call an entry through dialogHooks(), so assigning to
 * it changes the dialog for all of them. changePendingHeader puts a check of the document before
 * its dialog.
 */
#include "documents/ui/dialoghooks.h"

#include "core/ui/placeholder.h"
#include "documents/ui/dialogparts.h"
#include "platform/ui/modalhost.h"

namespace documents::ui {

namespace {

void showPlaceholder(QWidget* parent, const char* className, const char* caption) {
  TF_Placeholder screen(QString::fromLatin1(className), QString::fromUtf8(caption), parent);
  platform::showModal(&screen);
}

// An entry that shows the placeholder of a dialog and returns the empty result.
template <class R, class... Args>
std::function<R(QWidget*, Args...)> notBuilt(const char* className, const char* caption) {
  // The texts are captured as pointers and must outlive the entry, as string literals do. R{} is
  // false for a bool and no value for an optional, which a caller reads as a cancelled dialog.
  return [className, caption](QWidget* parent, Args...) {
    showPlaceholder(parent, className, caption);
    return R{};
  };
}

DialogHooks defaults() {
  DialogHooks h;
  h.pickStaff = notBuilt<std::optional<StaffChoice>, const docs::DocTarget&>("TF_User2", "经办人选择");
  h.pickRemark = notBuilt<std::optional<QString>, const docs::DocTarget&>("TF_Djbz", "单据备注选择");
  h.addPartner = notBuilt<std::optional<PartnerChoice>, const docs::DocTarget&>("TF_Ghsgl_Add", "添加供货商");
  h.modifyPartner = notBuilt<bool, const docs::DocTarget&, const QString&>("TF_Ghsgl_Modi", "修改供货商");
  h.addGoods = notBuilt<std::optional<QString>, const docs::DocTarget&>("TF_Spxxgl_Add", "新商品添加");
  h.editLine = notBuilt<bool, const LineEditRequest&>("TF_Cgjh_Sele", "商品信息");
  h.pickGoods = notBuilt<bool, const GoodsPickRequest&>("TF_Cgjh_Add", "商品选择");
  h.importExcelLines = notBuilt<bool, const GoodsPickRequest&>("TF_Cgjh_Import", "从Excel导入");
  h.changeHeader = notBuilt<bool, const docs::DocTarget&>("TF_ModiDateJh", "更改单据");
  h.manageWarehouses = [](QWidget* parent) { showPlaceholder(parent, "TF_Ckgl", "仓库管理"); };
  h.pickDepartment = notBuilt<DeptPickResult>("TF_Dept", "部门管理");
  return h;
}

}  // namespace

DialogHooks& dialogHooks() {
  static DialogHooks hooks = defaults();
  return hooks;
}

// Assigns into the same object, so a reference taken from dialogHooks() earlier stays valid.
void resetDialogHooks() { dialogHooks() = defaults(); }

bool changePendingHeader(QWidget* parent, const docs::DocTarget& target) {
  // A refusal answers true although nothing was changed, because the caller's list is out of date.
  // A target without a kind skips this check.
  if (target.kind && refusedBeforeEditing(*target.kind, target.number)) return true;
  const DialogHooks& hooks = dialogHooks();
  // An entry set to an empty function counts as no change; calling it would throw.
  return hooks.changeHeader && hooks.changeHeader(parent, target);
}

}  // namespace documents::ui
