#include "masterdata/ui/goodsimports.h"

#include "core/ui/placeholder.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

GoodsImport& goodsImport() {
  static GoodsImport entry = [](QWidget* parent, GoodsImportKind kind, const QString&) {
    struct Screen {
      const char* className;
      const char* caption;
    };
    static const Screen screens[] = {
        {"TF_Spxxgl_Import", "导入商品信息"},
        {"TF_Spxxgl_ImportDj", "商品单价信息导入"},
        {"TF_Spxxgl_ImportKw", "商品库位信息导入"},
        {"TF_Spxxgl_ImportFzdw", "商品辅助单位数据导入"},
    };
    const Screen& s = screens[static_cast<int>(kind)];
    TF_Placeholder screen(QString::fromLatin1(s.className), QString::fromUtf8(s.caption), parent);
    platform::showModal(&screen);
    return false;
  };
  return entry;
}

}  // namespace masterdata
