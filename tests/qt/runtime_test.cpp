// The runtime's start and ends, seen from outside the process: test copies of
// jadwal and jadwal_put_fails, driven by tests/qt/driver.cpp on the offscreen
// platform.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// Runs a driven program once per table row as a child process, handing it the row's steps through
// an environment variable. The child's standard output and exit code must then match the row
// exactly, so a box that is missing, extra or out of order fails the row.
class RuntimeTest : public QObject {
  Q_OBJECT

 private slots:
  void endsAsDescribed_data();
  void endsAsDescribed();
};

void RuntimeTest::endsAsDescribed_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("steps");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("output");

  const QString jadwal = QStringLiteral(JADWAL_QT_DRIVEN);
  const QString putFails = QStringLiteral(JADWAL_QT_PUT_FAILS_DRIVEN);
  const QString question =
      QStringLiteral("box informasi|Anda yakin akan keluar ? |question\n");

  QTest::newRow("closed through its frame, unasked")
      << jadwal << "click cmdrabu;close" << 0 << "";
  QTest::newRow("OK to the exit question")
      << jadwal << "click cmdkeluar;answer ok" << 0 << question;
  // Cancel keeps the program running, so the second click asks again: two questions, two output
  // lines. The next row closes the window instead and expects just one line.
  QTest::newRow("Cancel, then OK")
      << jadwal << "click cmdkeluar;answer cancel;click cmdkeluar;answer ok"
      << 0 << question + question;
  QTest::newRow("Cancel, then closed")
      << jadwal << "click cmdkeluar;answer cancel;close" << 0 << question;
  QTest::newRow("a failed put is reported")
      << putFails << "click cmdsenin;answer ok" << 1
      << "box jadwal|Run-time error in txthasil: setting its text failed|"
         "critical\n";
}

void RuntimeTest::endsAsDescribed() {
  QFETCH(QString, program);
  QFETCH(QString, steps);
  QFETCH(int, exitCode);
  QFETCH(QString, output);

  QProcess process;
  // setProcessEnvironment replaces the child's whole environment, so start from the inherited one
  // to keep settings such as library paths.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("JADWAL_QT_STEPS"), steps);
  process.setProcessEnvironment(environment);
  // Errors go straight to the test's own stderr, which keeps Qt's warnings out of the output
  // compared below.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, {});
  QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
  // A cap, not a pace: a box left unanswered would otherwise hang the run.
  if (!process.waitForFinished(60000)) {
    process.kill();
    // Waits for the killed child to be gone before QFAIL returns and destroys the QProcess.
    process.waitForFinished();
    QFAIL("the program did not end");
  }
  // Comes first because exitCode() means nothing after a crash.
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), output);
  QCOMPARE(process.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(RuntimeTest)
#include "runtime_test.moc"
