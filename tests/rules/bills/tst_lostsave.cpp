// The life of a window's save attempts, without a window or a server: an attempt whose answer was lost is
// asked about by its identifier before the work is saved again or leaves the screen, and what the server
// finds decides what the person sees and whether the work goes. Every window takes this one rule.

#include "rules/bills/lostsave.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Rules;
using namespace Qt::StringLiterals;

namespace {

// The server as the rule sees it: the attempt's row, none, or a connection that is still gone.
class AttemptServer : public Platform::AppServer {
public:
    enum class Answer { Stored, NotStored, Gone };
    Answer answer = Answer::NotStored;
    QStringList asked; // the attempts asked about

    Platform::DataPacket fetch(const QString&, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        if (answer == Answer::Gone)
            throw Platform::DataError(u"与数据服务器的连接已断开"_s);
        if (!sql || !sql->contains(u"baocun"_s))
            throw Platform::DataError(u"unexpected request"_s);
        asked << params.value(0).value.toString();
        Platform::DataPacket packet;
        if (answer == Answer::Stored)
            packet.rows.append({u"20261217XS00007"_s, 12, 45.5});
        return packet;
    }
    QList<Platform::ApplyFailure> apply(const QString&, const QString&, int, const QList<Platform::FieldDef>&,
                                        const QList<Platform::Change>&) override {
        throw Platform::DataError(u"unexpected apply"_s);
    }
    Platform::ExecuteResult execute(const QString&, const std::optional<QString>&,
                                    const QList<Platform::Param>&) override {
        throw Platform::DataError(u"unexpected execute"_s);
    }
    void beginTransaction() override { throw Platform::DataError(u"unexpected begin"_s); }
    void commitTransaction() override { throw Platform::DataError(u"unexpected commit"_s); }
    void rollbackTransaction() override {}
};

// What the window was made to do.
struct Shown {
    QStringList said; // "inform: …", "warn: …", "ask: …"
    QStringList storedNumbers;
};

LostSaveWindow windowFor(Shown& shown, const QVariantList& look, bool holdsWork, bool answerYes) {
    LostSaveWindow window;
    window.look = [look] { return look; };
    window.showStored = [&shown](const StoredAttempt& stored) { shown.storedNumbers << stored.billNumber; };
    window.inform = [&shown](const QString& text) { shown.said << u"inform: "_s + text; };
    window.warn = [&shown](const QString& text) { shown.said << u"warn: "_s + text.section(u'\n', 0, 0); };
    window.ask = [&shown, answerYes](const QString& text) {
        shown.said << u"ask: "_s + text;
        return answerYes;
    };
    window.holdsUnsavedWork = [holdsWork] { return holdsWork; };
    return window;
}

const QVariantList kPostedLook{u"李四"_s, 7.0};
const QVariantList kChangedLook{u"李四"_s, 9.0};
const QString kNumber = u"20261217XS00007"_s;
const QString kDrop = u"单据未保存开新单吗?"_s;

} // namespace

Q_DECLARE_METATYPE(AttemptServer::Answer)

class TestLostSave : public QObject {
    Q_OBJECT

private slots:
    // Each answer of the server before a save again and before a way out: whether the work is saved or
    // goes, what the window shows and says, and which attempt the next save carries.
    void settled_data() {
        QTest::addColumn<AttemptServer::Answer>("answer");
        QTest::addColumn<bool>("changed");     // the work on screen changed since the lost save
        QTest::addColumn<bool>("leaving");     // a way out, else 保存 again
        QTest::addColumn<bool>("answerYes");   // to a question
        QTest::addColumn<bool>("goesOn");      // the save or the way out goes on
        QTest::addColumn<bool>("shownStored"); // the work shown stored under the number found
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("retried"); // the next save gives the lost attempt again
        QTest::addColumn<bool>("stillLost");

        using A = AttemptServer::Answer;
        const QString stored = u"inform: "_s + kLostSaveStoredNote.arg(kNumber);
        const QString changedNote = u"inform: "_s + kLostSaveChangedNote.arg(kNumber);
        const QString unknown = u"warn: "_s + kLostSaveUnknownNote.section(u'\n', 0, 0);
        const QString question = u"ask: "_s + kLostSaveNotStoredNote + u'\n' + kDrop;
        QTest::newRow("save: stored")
            << A::Stored << false << false << true << false << true << QStringList{stored} << false << false;
        QTest::newRow("save: stored, changed since") << A::Stored << true << false << true << false << true
                                                     << QStringList{changedNote} << false << false;
        QTest::newRow("save: not stored")
            << A::NotStored << false << false << true << true << false << QStringList() << true << false;
        QTest::newRow("save: cannot say")
            << A::Gone << false << false << true << false << false << QStringList{unknown} << false << true;
        QTest::newRow("leave: stored")
            << A::Stored << false << true << false << true << true << QStringList{stored} << false << false;
        QTest::newRow("leave: stored, changed since") << A::Stored << true << true << true << false << true
                                                      << QStringList{changedNote} << false << false;
        QTest::newRow("leave: not stored, dropped") << A::NotStored << false << true << true << true << false
                                                    << QStringList{question} << false << false;
        QTest::newRow("leave: not stored, kept") << A::NotStored << false << true << false << false << false
                                                 << QStringList{question} << true << false;
        QTest::newRow("leave: cannot say")
            << A::Gone << false << true << true << false << false << QStringList{unknown} << false << true;
    }
    void settled() {
        QFETCH(AttemptServer::Answer, answer);
        QFETCH(bool, changed);
        QFETCH(bool, leaving);
        QFETCH(bool, answerYes);
        QFETCH(bool, goesOn);
        QFETCH(bool, shownStored);
        QFETCH(QStringList, said);
        QFETCH(bool, retried);
        QFETCH(bool, stillLost);

        AttemptLife attempts;
        const QString attempt = attempts.next();
        QVERIFY(attempts.failed(attempt, true, kPostedLook));
        AttemptServer server;
        server.answer = answer;
        Shown shown;
        const LostSaveWindow window = windowFor(shown, changed ? kChangedLook : kPostedLook, true, answerYes);
        const bool result = leaving ? attempts.settleBeforeLeaving(&server, window, kDrop)
                                    : attempts.settleBeforeSave(&server, window);
        QCOMPARE(result, goesOn);
        QCOMPARE(shown.storedNumbers, shownStored ? QStringList{kNumber} : QStringList());
        QCOMPARE(shown.said, said);
        QCOMPARE(attempts.lost(), stillLost);
        if (answer != AttemptServer::Answer::Gone)
            QCOMPARE(server.asked, QStringList{attempt});
        QCOMPARE(attempts.next() == attempt, retried || stillLost);
    }

    // Without a lost save the server is never asked: a way out asks about work not stored as usual, and
    // drops it unasked where the window holds none.
    void withoutLostSave_data() {
        QTest::addColumn<bool>("holdsWork");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("nothing unsaved") << false << false << true << QStringList();
        QTest::newRow("unsaved, dropped") << true << true << true << QStringList{u"ask: "_s + kDrop};
        QTest::newRow("unsaved, kept") << true << false << false << QStringList{u"ask: "_s + kDrop};
    }
    void withoutLostSave() {
        QFETCH(bool, holdsWork);
        QFETCH(bool, answerYes);
        QFETCH(bool, goesOn);
        QFETCH(QStringList, said);
        AttemptLife attempts;
        Shown shown;
        QCOMPARE(attempts.settleBeforeLeaving(nullptr, windowFor(shown, {}, holdsWork, answerYes), kDrop),
                 goesOn);
        QCOMPARE(shown.said, said);
        QVERIFY(attempts.settleBeforeSave(nullptr, windowFor(shown, {}, holdsWork, answerYes)));
    }

    // Only a failure that took the connection with it, once the save was posting, leaves a save in doubt;
    // the server's own refusal stored nothing. A stored save forgets the attempt; a new one follows.
    void whatIsKeptAfterASave() {
        AttemptLife attempts;
        QVERIFY(!attempts.failed(attempts.next(), false));
        QVERIFY(!attempts.failed(QString(), true));
        QVERIFY(!attempts.lost());
        const QString first = attempts.next();
        QVERIFY(attempts.failed(first, true));
        QVERIFY(attempts.lost());
        attempts.saved();
        QVERIFY(!attempts.lost());
        QVERIFY(attempts.next() != first);
    }

    // A window that cannot read its look or show the work stored (the connection gone again under it) keeps
    // the lost save: the next way out asks again, and no save is made under a new attempt meanwhile.
    void aWindowThatFailsKeepsTheSaveLost_data() {
        QTest::addColumn<bool>("lookFails");
        QTest::newRow("its look") << true;
        QTest::newRow("showing it stored") << false;
    }
    void aWindowThatFailsKeepsTheSaveLost() {
        QFETCH(bool, lookFails);
        AttemptLife attempts;
        const QString attempt = attempts.next();
        QVERIFY(attempts.failed(attempt, true, kPostedLook));
        AttemptServer server;
        server.answer = AttemptServer::Answer::Stored;
        Shown shown;
        LostSaveWindow window = windowFor(shown, kPostedLook, true, true);
        const auto gone = [] { throw Platform::DataError(u"与数据服务器的连接已断开"_s); };
        if (lookFails)
            window.look = [gone]() -> QVariantList {
                gone();
                return {};
            };
        else
            window.showStored = [gone](const StoredAttempt&) { gone(); };
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, attempts.settleBeforeLeaving(&server, window, kDrop));
        QVERIFY(attempts.lost());
        QCOMPARE(attempts.next(), attempt);
    }

    // The window's own notes and what it posted, as a recharge dialog gives them.
    void ownNotesAndPostedWork() {
        SaveAttempts<QString> attempts;
        QVERIFY(attempts.failed(attempts.next(), true, u"8001"_s));
        AttemptServer server;
        server.answer = AttemptServer::Answer::Stored;
        Shown shown;
        LostSaveWindow window = windowFor(shown, {}, false, true);
        window.storedNote = [&attempts](const StoredAttempt& stored, bool) {
            return kLostRechargeStoredNote.arg(attempts.posted(), u"50.00"_s, stored.balance.toString());
        };
        QVERIFY(!attempts.settleBeforeSave(&server, window));
        QCOMPARE(shown.said,
                 QStringList{u"inform: "_s + kLostRechargeStoredNote.arg(u"8001"_s, u"50.00"_s, u"45.5"_s)});
    }
};

KV_TEST_APPLESS(TestLostSave)
#include "tst_lostsave.moc"
