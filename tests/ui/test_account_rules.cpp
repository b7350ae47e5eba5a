// What the account forms refuse before sending anything, and what the header card shows for a
// profile: the checks in their order, the e-mail pattern, long names, badges and the membership.
#include "TestSupport.h"
#include "flows/AccountActions.h"
#include "model/UserInfo.h"
#include "presentation/AccountTexts.h"
#include "utils/AppLocalizations.h"
#include "utils/Json.h"

#include <QCoreApplication>
#include <ctime>

using Mode = AccountActions::Mode;

// Table-driven Qt tests over functions that need no window: QTest runs each _data slot to fill the
// rows, then calls the slot of the same name once per row. That slot fetches the columns by name
// and compares what AccountActions, accounttexts or UserInfo give back. The rows share no state,
// but the expected values lean on main: the toasts and badges are the English texts, and the
// membership date is local time at UTC+8. Both the time zone and the translator therefore have to
// be in place before qExec.
class AccountRulesTest : public QObject {
    Q_OBJECT

private slots:
    // One row per refusal, in the order the form checks; "" = the form may be sent.
    void formProblems_data() {
        // The mode travels as an int and is cast back to Mode in the test. The type of each column
        // must match its QFETCH exactly, or QTest aborts the run.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("toast");
        const QString fill = "Please fill in complete information", format = "Email format error",
                      mismatch = "Password mismatch";
        const int in = int(Mode::SignIn), reg = int(Mode::Register), reset = int(Mode::Reset),
                  bind = int(Mode::Bind);
        // An empty e-mail has to give the fill-in text and not the format text, so emptiness is
        // tested ahead of the pattern.
        QTest::newRow("sign in: empty e-mail first") << in << ""
                                                     << ""
                                                     << ""
                                                     << "" << fill;
        // The password is empty as well, yet the format text is expected: the pattern check comes
        // before the password check.
        QTest::newRow("sign in: bad e-mail before the password") << in << "a@b"
                                                                 << ""
                                                                 << ""
                                                                 << "" << format;
        // The form does not trim its input. The next row uses the same address without the space
        // and gets past the pattern.
        QTest::newRow("sign in: trailing space fails") << in << "a@b.co "
                                                       << ""
                                                       << "pw"
                                                       << "" << format;
        QTest::newRow("sign in: empty password") << in << "a@b.co"
                                                 << ""
                                                 << ""
                                                 << "" << fill;
        // The empty confirmation differs from "pw", and still nothing is reported: signing in
        // skips both the completeness check and the comparison for these two fields.
        QTest::newRow("sign in: code and confirmation not asked") << in << "a@b.co"
                                                                  << ""
                                                                  << "pw"
                                                                  << ""
                                                                  << "";
        // Password and confirmation agree here, so the empty code is the only thing left to
        // refuse.
        QTest::newRow("register: empty code") << reg << "a@b.co"
                                              << ""
                                              << "pw"
                                              << "pw" << fill;
        // An empty confirmation is also a mismatch with "pw"; the fill-in text must win, so
        // completeness comes before the comparison.
        QTest::newRow("register: empty confirmation") << reg << "a@b.co"
                                                      << "1"
                                                      << "pw"
                                                      << "" << fill;
        QTest::newRow("register: mismatch") << reg << "a@b.co"
                                            << "1"
                                            << "pw"
                                            << "px" << mismatch;
        QTest::newRow("register: complete") << reg << "a@b.co"
                                            << "1"
                                            << "pw"
                                            << "pw"
                                            << "";
        // The same precedence from the other side: "" and "x" differ, but the empty password is
        // reported first.
        QTest::newRow("reset: empty password before mismatch") << reset << "a@b.co"
                                                               << "1"
                                                               << ""
                                                               << "x" << fill;
        QTest::newRow("reset: complete") << reset << "a@b.co"
                                         << "1"
                                         << "new"
                                         << "new"
                                         << "";
        QTest::newRow("bind: bad e-mail") << bind << "a b@c.co"
                                          << "1"
                                          << "pw"
                                          << "pw" << format;
        // The two differ only in the case of one letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("bind: mismatch") << bind << "a@b.co"
                                        << "1"
                                        << "pw"
                                        << "pW" << mismatch;
    }
    // The result of formProblem goes straight into message, so a row fails when the wrong problem
    // is chosen as well as when its wording changes. A form that may be sent has to come out as an
    // empty text.
    void formProblems() {
        QFETCH(int, mode);
        QFETCH(QString, email);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, toast);
        QCOMPARE(accounttexts::message(
                     AccountActions::formProblem(Mode(mode), email, code, password, confirmation)),
                 toast);
    }

    void emailPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "neo@example.com" << true;
        QTest::newRow("dotted local part and sub-domains") << "a.b-c+d@mail.example.co.uk" << true;
        QTest::newRow("quoted local part") << "\"john doe\"@example.com" << true;
        QTest::newRow("IPv4 literal") << "x@[10.0.0.1]" << true;
        // Spaces at either end are refused by the pattern itself, so callers get no silent
        // trimming here either.
        QTest::newRow("trailing space") << "neo@example.com " << false;
        QTest::newRow("leading space") << " neo@example.com" << false;
        QTest::newRow("one-letter top label") << "neo@example.c" << false;
        QTest::newRow("no domain dot") << "neo@localhost" << false;
        QTest::newRow("double dot") << "a..b@example.com" << false;
        QTest::newRow("comma") << "a,b@example.com" << false;
        QTest::newRow("non-ASCII domain") << "neo@exämple.com" << false;
        // The escape keeps an otherwise invisible character readable in the source.
        QTest::newRow("non-breaking space inside") << QString("ne\u00A0o@example.com") << false;
    }
    void emailPattern() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(AccountActions::isEmailAddress(text), accepted);
    }

    void headerTexts_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("shown");
        // QString() is null while the "" of the next row is empty but not null; headerTexts turns
        // that difference into a missing name and a present, empty one.
        QTest::newRow("none") << QString() << "Voln";
        QTest::newRow("empty") << ""
                               << "Voln";
        // Sixteen is the longest name left alone; the next row is one character over.
        QTest::newRow("16 characters whole") << "abcdefghijklmnop"
                                             << "abcdefghijklmnop";
        // The first 6 characters, three asterisks and the last 5 make 14: "abcdef" + "***" +
        // "mnopq".
        QTest::newRow("17 characters shortened") << "abcdefghijklmnopq"
                                                 << "abcdef***mnopq";
        // Three more characters in the name do not lengthen the result; only the tail moves, to
        // "pqrst".
        QTest::newRow("20 characters keep 14") << "abcdefghijklmnopqrst"
                                               << "abcdef***pqrst";
    }
    void headerTexts() {
        QFETCH(QString, username);
        QFETCH(QString, shown);
        // A test column cannot easily say "no value", so a null string stands for it and leaves
        // the optional empty.
        std::optional<QString> name;
        if (!username.isNull())
            name = username;
        QCOMPARE(accounttexts::shownName(name), shown);
    }

    void membership_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("membership");
        QTest::addColumn<QString>("badge");
        // 16:00 UTC plus 8 hours is midnight of the following day, so the date moves from 30 June
        // to 1 July as well.
        QTest::newRow("member until a UTC time, shown in local time (UTC+8)")
            << R"({"id":"1","is_vip":1,"expiration_at":"2025-06-30T16:00:00Z","is_only_phone":0})"
            << "2025-07-01 00:00:00"
            << "All Devices";
        QTest::newRow("not a member") << R"({"id":"1","is_vip":0,"is_only_phone":1})"
                                      << "You are not a VIP"
                                      << "Mobile";
        // A flag of 2 is not treated as true, and an is_only_phone of 3 gives an empty badge
        // rather than a default one.
        QTest::newRow("is_vip 2 is not a member") << R"({"id":"1","is_vip":2,"is_only_phone":3})"
                                                  << "You are not a VIP"
                                                  << "";
        // A missing is_only_phone gives the same badge as 0 in the first row, and a missing is_vip
        // reads as no membership.
        QTest::newRow("no flag at all") << R"({"id":"1"})"
                                        << "You are not a VIP"
                                        << "All Devices";
        QTest::newRow("member without an end") << R"({"id":"1","is_vip":1})"
                                               << "-"
                                               << "All Devices";
    }
    // The profile starts as JSON text and passes through UserInfo::fromJson, so the rows cover how
    // absent fields are read as well as how they are worded.
    void membership() {
        QFETCH(QString, profile);
        QFETCH(QString, membership);
        QFETCH(QString, badge);
        const UserInfo info = UserInfo::fromJson(Json::parse(profile.toStdString()));
        QCOMPARE(accounttexts::membershipText(info), membership);
        QCOMPARE(accounttexts::badgeText(info.is_only_phone), badge);
    }
};

int main(int argc, char* argv[]) {
    // The zone is set before anything converts a time, and tzset makes the C library take up the
    // changed variable. Without it the membership row would depend on the machine's own zone.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    QCoreApplication app(argc, argv);
    // installTranslator does not take ownership, so the translator is held here until the tests
    // are over.
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    AccountRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_account_rules.moc"
