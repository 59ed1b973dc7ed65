#pragma once
#include <QDialog>

class QToolButton;

// "系统维护": report design, barcode labels, the operation log, data clearing and the
// year-end settlement, each behind its right or the administrator role.
class TF_Xtwh : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Xtwh(QWidget* parent = nullptr);

  void btn_Menu6_Btn9Click();  // 报表设计
  void btn_Menu6_BtnBClick();  // 条码打印
  void btn_Menu6_BtnGClick();  // 查看日志
  void btn_Menu6_BtnDClick();  // 数据清理
  void btn_Menu6_BtnFClick();  // 数据结算

  // "您没有权限进行" + the function.
  static void dispMsg(const QString& function);
  // "只有系统管理员才能使用此功能！"
  static void dispMsg2();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QToolButton* pictureButton(const QString& name, const QString& caption);
  void openScreen(const QString& className, const QString& caption);
};
