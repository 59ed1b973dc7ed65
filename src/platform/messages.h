#pragma once
#include <QString>
#include <QStringList>

// Every message box and question of the program goes through this service, so that
// screens and rules can be driven by tests.  The widget front end installs a backend
// that shows real boxes; without one, any box is a programming error.
namespace platform {

inline const QString kInfoTitle = QStringLiteral("系统提示");
inline const QString kQuestionTitle = QStringLiteral("信息提醒");

enum class BoxKind {
  Info,            // OK box with the information icon
  Plain,           // OK box without an icon (the application-wide error handler)
  YesNo,           // question with Yes and No
  YesNoCancel,     // question with Yes, No and Cancel (unsaved documents)
};

enum class Answer { Ok, Yes, No, Cancel };

struct MessageRequest {
  BoxKind kind = BoxKind::Info;
  QString title;
  QString text;
  // A question whose Yes destroys data: "否" is the default button, so a hurried Enter
  // keeps the data.
  bool defaultNo = false;
};

class MessageBackend {
 public:
  virtual ~MessageBackend() = default;
  virtual Answer show(const MessageRequest& request) = 0;
};

// Installs the backend (the caller keeps ownership); returns the previous one.
MessageBackend* setMessageBackend(MessageBackend* backend);

// Information box ("系统提示" unless told otherwise).
void info(const QString& text, const QString& title = kInfoTitle);
// Box without an icon, used for uncaught errors.
void plain(const QString& text, const QString& title = kInfoTitle);
// Yes/No question ("信息提醒"); true for Yes.
bool ask(const QString& text, const QString& title = kQuestionTitle);
// Yes/No question before deleting or overwriting data; "否" is the default button.
bool askDestructive(const QString& text, const QString& title = kQuestionTitle);
// Yes/No/Cancel question for unsaved work.
Answer askYesNoCancel(const QString& text, const QString& title = kQuestionTitle);

}  // namespace platform
