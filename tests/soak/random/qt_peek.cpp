// libjadwal_qt_peek.so: loaded into the unchanged jadwal program with
// LD_PRELOAD, it answers questions about the program's state on the socket
// whose descriptor JADWAL_PEEK_FD names, and sends the program no input.
// For every byte it reads it writes one JSON line:
//   {"window": true, "result": "...", "focus": "cmdsenin", "question": false,
//    "boxes": ["title", ...], "settling": false}
// settling is true while a button is held down (Qt's animated click of an
// access key presses it about 100 ms later). A 'c' is answered with
// {"clipboard": "..."}, the text the program would paste.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/soak/random/json_text.h"

namespace {

std::string json(const QString& text) {
  return jadwal::test::jsonText(std::u16string_view(text.toStdU16String()));
}

std::string state() {
  QWidget* form = nullptr;
  bool question = false;
  std::string boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    if (widget->objectName() == QLatin1String("Form1")) {
      form = widget;
      continue;
    }
    if (qobject_cast<QMessageBox*>(widget) &&
        widget->windowTitle() == QLatin1String("informasi"))
      question = true;
    if (!boxes.empty()) boxes += ", ";
    boxes += json(widget->windowTitle());
  }
  if (!form) return "{\"window\": false}";
  auto* result = form->findChild<QLineEdit*>(QStringLiteral("txthasil"));
  bool settling = false;
  for (auto* button : form->findChildren<QAbstractButton*>())
    settling = settling || button->isDown();
  QWidget* focus = QApplication::focusWidget();
  return "{\"window\": true, \"result\": " +
         json(result ? result->text() : QString()) +
         ", \"focus\": " + json(focus ? focus->objectName() : QString()) +
         ", \"question\": " + (question ? "true" : "false") + ", \"boxes\": [" +
         boxes + "], \"settling\": " + (settling ? "true" : "false") + "}";
}

void answerOn(int fd) {
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read,
                                       QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
    char request[64];
    const ssize_t count = read(fd, request, sizeof request);
    if (count <= 0) return;
    for (ssize_t i = 0; i < count; ++i) {
      const std::string line =
          (request[i] == 'c'
               ? "{\"clipboard\": " +
                     json(QGuiApplication::clipboard()->text()) + "}"
               : state()) +
          "\n";
      if (write(fd, line.data(), line.size()) < 0) return;
    }
  });
}

void installPeek() {
  const char* fd = std::getenv("JADWAL_PEEK_FD");
  if (fd && qobject_cast<QApplication*>(QCoreApplication::instance()))
    answerOn(std::atoi(fd));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installPeek)
