// Linked into test copies of jadwal and jadwal_put_fails: once the window is
// up, plays the steps in JADWAL_QT_STEPS, separated by ';':
//   click NAME      clicks the command button NAME;
//   answer ok|cancel  answers the message box that the step before brought
//                   up, first printing "box TITLE|TEXT|ICON" on stdout;
//   close           closes the window, as its close box would.
// The process then runs and ends as the program itself decides.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QWidget* form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String("Form1")) return widget;
  return nullptr;
}

const char* iconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Question:
      return "question";
    case QMessageBox::Critical:
      return "critical";
    case QMessageBox::Warning:
      return "warning";
    case QMessageBox::Information:
      return "information";
    case QMessageBox::NoIcon:
      break;
  }
  return "none";
}

void answerWhenShown(const QString& answer) {
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return answerWhenShown(answer);
    std::printf("box %s|%s|%s\n", qPrintable(box->windowTitle()),
                qPrintable(box->text()), iconName(box->icon()));
    std::fflush(stdout);
    box->button(answer == QLatin1String("ok") ? QMessageBox::Ok
                                              : QMessageBox::Cancel)
        ->click();
  });
}

void play(QStringList steps) {
  if (steps.isEmpty()) return;
  QWidget* window = form();
  if (!window || !window->isVisible()) {
    QTimer::singleShot(0, [steps] { play(steps); });
    return;
  }
  const QString step = steps.takeFirst();
  if (step == QLatin1String("close")) {
    window->close();
  } else if (step.startsWith(QLatin1String("click "))) {
    // The answer must be on its way before the click opens a modal loop.
    if (!steps.isEmpty() && steps.first().startsWith(QLatin1String("answer ")))
      answerWhenShown(steps.takeFirst().mid(7));
    if (auto* button = window->findChild<QPushButton*>(step.mid(6)))
      button->click();
    else
      std::printf("no button %s\n", qPrintable(step.mid(6)));
  }
  QTimer::singleShot(0, [steps] { play(steps); });
}

void startPlaying() {
  const QStringList steps =
      qEnvironmentVariable("JADWAL_QT_STEPS").split(u';', Qt::SkipEmptyParts);
  QTimer::singleShot(0, [steps] { play(steps); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlaying)
