// Qt's own dialogs, which the programs show for printing and for choosing files, speak Chinese once the
// programs' application object has started; without Qt's catalogue they fall back to Qt's English.

#include "platform/ui/qttranslation.h"
#include "tests/runner/windowtest.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// The texts of the dialog's buttons, once it shows.
QStringList buttonTexts(QDialog& dialog) {
    dialog.show();
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
    dialog.hide();
    return texts;
}

QStringList fileDialogButtons() {
    QFileDialog dialog(nullptr, QStringLiteral("保存为PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return buttonTexts(dialog);
}

bool holds(const QStringList& texts, const QString& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(part); });
}

} // namespace

class TstQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void printAndFileDialogsSpeakChinese() {
        QPrinter printer;
        QPrintDialog print(&printer);
        const QStringList printButtons = buttonTexts(print);
        QVERIFY2(holds(printButtons, QStringLiteral("打印")), qPrintable(printButtons.join(u'|')));
        QVERIFY2(holds(printButtons, QStringLiteral("取消")), qPrintable(printButtons.join(u'|')));
        const QStringList fileButtons = fileDialogButtons();
        QVERIFY2(holds(fileButtons, QStringLiteral("保存")), qPrintable(fileButtons.join(u'|')));
        QVERIFY2(holds(fileButtons, QStringLiteral("取消")), qPrintable(fileButtons.join(u'|')));
    }

    // Without the catalogue nothing is installed and the dialogs still work, in English.
    void withoutTheCatalogueQtStaysEnglish() {
        const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
        QVERIFY(!installed.isEmpty()); // the application object installed it at start
        for (QTranslator* translator : installed) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QTemporaryDir empty;
        QCOMPARE(Platform::installQtTranslation(empty.path()), nullptr);
        QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
        const QStringList english = fileDialogButtons();
        QVERIFY2(holds(english, QStringLiteral("Cancel")), qPrintable(english.join(u'|')));

        QVERIFY(Platform::installQtTranslation());
        QVERIFY(holds(fileDialogButtons(), QStringLiteral("取消")));
    }
};

KV_WINDOW_TEST(TstQtDialogs)
#include "tst_qtdialogs.moc"
