// One window per user and profile: a second start on the same data brings the first window
// forward and ends; another profile has its own window.

#include "app/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace solbargo;

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartOnTheSameProfileCallsTheFirst();
    void theProgramStartedTwiceKeepsOneWindow();
};

void SingleInstanceTest::aSecondStartOnTheSameProfileCallsTheFirst()
{
    QTemporaryDir profile;
    QTemporaryDir other;
    auto first = std::make_unique<SingleInstance>(profile.path());
    QVERIFY(first->isFirst());
    QSignalSpy called(first.get(), &SingleInstance::activationRequested);

    SingleInstance second(profile.path());
    QVERIFY(!second.isFirst());
    QVERIFY(called.wait(5'000));
    QVERIFY(SingleInstance(other.path()).isFirst());

    // Gone, the first leaves the profile to the next start.
    first.reset();
    QVERIFY(SingleInstance(profile.path()).isFirst());
}

void SingleInstanceTest::theProgramStartedTwiceKeepsOneWindow()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // The window's kept size and place are the test's own, never the person's who runs it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(SOLBARGO_APP), {});
    QVERIFY(first.waitForStarted());
    // The first start holds the profile once its lock is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("data/Solbargo/solbargo.lock"))), 10'000);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(SOLBARGO_APP), {});
    QVERIFY(second.waitForFinished(10'000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10'000));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
