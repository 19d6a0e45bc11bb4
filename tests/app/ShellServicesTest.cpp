/*
 * Drives the real message boxes, save dialog and address opening as a person would, and checks
 * what comes out the other end. The dialogs return at once and give their result through a
 * callback, so a test opens one on a window of its own, finds it among that window's children,
 * clicks or types, then waits for the callback's values to land in a local list. Waiting goes
 * through the QTRY macros, which keep the event loop turning. The captions expected in French
 * depend on the translations installed before the first test.
 */
#include "OpenedAddresses.h"
#include "app/Translations.h"
#include "app/UrlLauncher.h"
#include "app/dialogs/MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

using namespace solbargo;

class ShellServicesTest : public QObject {
    Q_OBJECT

private slots:
    // Run once by Qt Test before the other slots, when QTEST_MAIN has already made the
    // application; the "Oui" and "Non" checked below come from here.
    void initTestCase() { installTranslations(QStringLiteral("fr")); }
    void openHandsOverTheAddressUnchanged_data();
    void openHandsOverTheAddressUnchanged();
    void confirmationRunsItsFollowUpWithTheButton_data();
    void confirmationRunsItsFollowUpWithTheButton();
    void restErrorIsAPlainMessageWithOk();
    void errorsAreFrenchPlainAndInsideTheWindow();
    void saveDialogOffersTheNameAndTheTypeChosenDecides();

private:
    // Waits for a message box under the window to be visible. The caller checks the pointer, since
    // a wait that ran out can leave it null.
    QMessageBox *openBox(QWidget &window);
};

void ShellServicesTest::openHandsOverTheAddressUnchanged_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("web site") << "https://www.solbargo.example/";
    QTest::newRow("sheet in a folder with a space")
        << "https://www.solbargo.example/documents/Fiches techniques/AB 12.pdf";
    QTest::newRow("query and accents") << "https://video.example/watch?v=x1&t=Présentation";
    // Decoding this would give "100%.pdf", encoding it again "100%2525.pdf"; either fails the
    // comparison.
    QTest::newRow("an escape as written") << "https://www.solbargo.example/remise/100%25.pdf";
    // Here "%.p" is no valid escape, so a strict encoder would write "50%25.pdf"; the lone sign
    // has to come through as it is.
    QTest::newRow("a percent sign alone") << "https://www.solbargo.example/remise 50%.pdf";
}

void ShellServicesTest::openHandsOverTheAddressUnchanged()
{
    QFETCH(QString, address);
    // Made before the call, so that it is in place when the address is handed over.
    OpenedAddresses opened;
    UrlLauncher::open(address);
    QCOMPARE(opened.wait(1), QStringList{address});
}

QMessageBox *ShellServicesTest::openBox(QWidget &window)
{
    QMessageBox *box = nullptr;
    // QTRY_VERIFY expands to a bare return on failure, which a function returning a pointer cannot
    // hold; the lambda gives it a void one. A failure therefore leaves only the lambda, and the
    // line below still runs.
    [&] { QTRY_VERIFY((box = window.findChild<QMessageBox *>()) && box->isVisible()); }();
    return box;
}

void ShellServicesTest::confirmationRunsItsFollowUpWithTheButton_data()
{
    QTest::addColumn<bool>("pressYes");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << true << int(QMessageBox::Yes);
    // Escape presses the box's escape button, which is No when the choices are Yes and No.
    QTest::newRow("escape gives no") << false << int(QMessageBox::No);
}

void ShellServicesTest::confirmationRunsItsFollowUpWithTheButton()
{
    QFETCH(bool, pressYes);
    QFETCH(int, answer);
    QWidget window;
    window.show();
    MessageBoxDialogs dialogs(&window);
    // A list tells "not answered yet" (empty) from "answered no", which a bool could not.
    QList<int> answers;
    dialogs.ask(QStringLiteral("Supprimer le panier ?"),
                [&](bool yes) { answers << (yes ? QMessageBox::Yes : QMessageBox::No); });

    QMessageBox *box = openBox(window);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Supprimer le panier ?"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    // With No as the default, a Return pressed at once does not confirm the deletion.
    QCOMPARE(box->defaultButton(), qobject_cast<QPushButton *>(box->button(QMessageBox::No)));
    // The ampersand marks the keyboard shortcut and its presence varies by platform, so it is
    // dropped before comparing.
    QCOMPARE(box->button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Oui"));
    QCOMPARE(box->button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Non"));
    QVERIFY(answers.isEmpty()); // the call did not wait for the answer
    if (pressYes)
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Escape);
    QTRY_COMPARE(answers, QList<int>{answer});
    // Retried because the box may be deleted only on a later turn of the event loop.
    QTRY_VERIFY(!window.findChild<QMessageBox *>());
}

void ShellServicesTest::restErrorIsAPlainMessageWithOk()
{
    QWidget window;
    window.show();
    MessageBoxDialogs dialogs(&window);
    dialogs.showMessage(QStringLiteral("Lecture infos clients erreur: Accès refusé"));
    QMessageBox *box = openBox(window);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Lecture infos clients erreur: Accès refusé"));
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<QMessageBox *>());
}

// A server's text is shown as it is written (never as markup), the library's own words go
// into the details, and the box stays inside the window.
void ShellServicesTest::errorsAreFrenchPlainAndInsideTheWindow()
{
    QWidget window;
    window.resize(380, 640);
    window.show();
    MessageBoxDialogs dialogs(&window);
    // One long line with a tag in it: it tests both the breaking at the window's 380 pixels and
    // the markup left as text.
    const QString text = QStringLiteral("Lecture Stock Articles erreur: <img src=\"http://ailleurs.test/x.png\"> "
                                        "le serveur a refusé la condition demandée pour cette catégorie d'articles "
                                        "parce que sa syntaxe ne correspond à aucune de celles qu'il connaît");
    dialogs.tell(MessageKind::Error, text,
                 QStringLiteral("Failed to connect to 127.0.0.1 port 8040 after 0 ms: Couldn't connect"));
    QMessageBox *box = openBox(window);
    QVERIFY(box);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // Broken into lines at spaces, every word kept.
    QCOMPARE(QString(box->text()).replace(u'\n', u' '), text);
    // Two breaks make at least three lines, so the text was really folded.
    QVERIFY(box->text().count(u'\n') >= 2);
    QVERIFY(box->detailedText().startsWith(QStringLiteral("Failed to connect")));
    QVERIFY2(box->width() <= window.width(), qPrintable(QString::number(box->width())));
    // Each line shows whole.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    // Measured in the label's own font: a line wider than the label would be cut or folded a
    // second time.
    for (const QString &line : box->text().split(u'\n'))
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->width(), qPrintable(line));
    QTest::keyClick(box, Qt::Key_Escape);
}

void ShellServicesTest::saveDialogOffersTheNameAndTheTypeChosenDecides()
{
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    // Set before the dialog exists, as it is to open in the home folder. Locals go in reverse
    // order, so the window closes first, then HOME is restored, and the temporary folder is
    // removed last.
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    QWidget window;
    window.show();
    MessageBoxDialogs dialogs(&window);
    QStringList chosen;
    dialogs.chooseSaveFile(QStringLiteral("Exporter la commande"), QStringLiteral("Commande dupont-20250314-2"),
                           {QStringLiteral("PDF (*.pdf)"), QStringLiteral("CSV (*.csv)")},
                           [&](const QString &path, int type) { chosen << path << QString::number(type); });

    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<QFileDialog *>()) && dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Exporter la commande"));
    QCOMPARE(dialog->directory().absolutePath(), QDir(home.path()).absolutePath());
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(name && types);
    // The name was offered without a suffix; ".pdf" comes from the first type in the list.
    QCOMPARE(name->text(), QStringLiteral("Commande dupont-20250314-2.pdf"));

    // The other type, as a person picks it: the name follows, and one typed bare takes its suffix.
    types->setFocus();
    // One step down goes from index 0, PDF, to index 1, CSV; that index is the type the callback
    // receives.
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentText(), QStringLiteral("CSV (*.csv)"));
    QCOMPARE(name->text(), QStringLiteral("Commande dupont-20250314-2.csv"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("chantier"));
    QTest::keyClick(name, Qt::Key_Return);
    // Each call appends two entries, path then type: "chantier" typed bare becomes "chantier.csv"
    // in the temporary home, followed by "1".
    QTRY_COMPARE(chosen, QStringList({home.filePath(QStringLiteral("chantier.csv")), QStringLiteral("1")}));
    QTRY_VERIFY(!window.findChild<QFileDialog *>());
}

QTEST_MAIN(ShellServicesTest)
#include "ShellServicesTest.moc"
