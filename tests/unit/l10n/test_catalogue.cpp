// The four message catalogues (src/l10n/orvane_*.ts) must stay in step: same entries, every
// entry translated, the fixed wording kept word for word, the region names the same as the
// region table's, and each file must compile with `lrelease -idbased` into a .qm that answers
// qtTrId() with the catalogue's text.
#include "TestSupport.h"
#include "model/Regions.h"

#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The English catalogue must hold exactly this many entries, and the other languages are then held
// to the English size. Adding or removing a message in the catalogues means changing this number
// too.
constexpr qsizetype kEntryCount = 248;

// One message element as readCatalogue() finds it. Fields whose element or attribute is absent
// keep their empty defaults.
struct Message {
    QString id;
    QString source;
    QString translation;
    QString translationType; // "unfinished", "obsolete", "vanished" or empty
    // Tells a missing translation element from one that is present but empty; both leave the
    // translation text empty.
    bool hasTranslation = false;
};

// One parsed file, with its messages kept in file order because the tests compare entries by
// index. A non-empty error means the file could not be opened or parsed, and the messages may then
// be incomplete.
struct Catalogue {
    QString language; // the TS element's language attribute
    QList<Message> messages;
    QString error;

    // Scans from the start and returns the first match, or null when the ID is absent. The pointer
    // refers into the messages list, so it holds only while that list is left unchanged.
    const Message* find(const QString& id) const {
        for (const Message& m : messages) {
            if (m.id == id)
                return &m;
        }
        return nullptr;
    }
};

// These short codes serve three ways: as the file name suffix, as the key into the loaded
// catalogues and as the language passed to the region table. The TS language attribute can be
// longer, as with "zh" and "zh_CN".
const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ru"),
                             QStringLiteral("vi")};

QString tsPath(const QString& lang) {
    return testsupport::sourcePath(QStringLiteral("src/l10n/orvane_%1.ts").arg(lang));
}

// Streams through the XML and reacts only to start elements. Each message element opens a new
// entry, and the source and translation elements that follow fill it in. Failures are reported
// through the error field, so callers must check it before using the messages.
Catalogue readCatalogue(const QString& path) {
    Catalogue cat;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        cat.error = QStringLiteral("cannot open %1").arg(path);
        return cat;
    }
    QXmlStreamReader xml(&file);
    // Points at the entry being filled, and is null until the first message element. It is taken
    // afresh after every append, since an append may move the list's storage.
    Message* current = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            cat.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("message")) {
            cat.messages.append(Message{});
            current = &cat.messages.last();
            current->id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (current && name == QLatin1String("source")) {
            // By default readElementText() accepts text only: a child element inside the source or
            // translation raises a parse error, which ends the loop and is reported below.
            current->source = xml.readElementText();
        } else if (current && name == QLatin1String("translation")) {
            // The attributes belong to the current start element, so they are read before
            // readElementText() moves the reader on to the end tag.
            current->translationType = xml.attributes().value(QLatin1String("type")).toString();
            current->hasTranslation = true;
            current->translation = xml.readElementText();
        }
    }
    // The loop also ends on malformed XML, because atEnd() is true after an error. Only this check
    // tells a broken file from one read to its end.
    if (xml.hasError()) {
        cat.error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    }
    return cat;
}

// Collects the numbers of the placeholders, so "%2 of %L1, %2" gives the set {"1", "2"}. Order,
// repetition and the L flag are ignored, which lets a translation rearrange its arguments.
QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("%L?(\\d+)"));
    QSet<QString> found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    return found;
}

// Takes the tool from the binaries directory of the Qt installation in use, not from the search
// path.
QString lreleasePath() {
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
}

} // namespace

// initTestCase() parses every catalogue once into m_cats, and the tests then only read from it.
// The lrelease test also goes back to the .ts file on disk and compares the compiled result with
// the parsed text.
class CatalogueTest : public QObject {
    Q_OBJECT

    QHash<QString, Catalogue> m_cats;

    // Returns a reference into the hash, so nothing is copied. The language must be one that
    // initTestCase() has loaded, as there is no check for a missing key.
    const Catalogue& cat(const QString& lang) const { return m_cats.find(lang).value(); }

    // Gives a data-driven test one row per language, so a failure is reported under its language
    // and the remaining languages still run.
    static void addLanguageRows() {
        QTest::addColumn<QString>("lang");
        for (const QString& lang : kLanguages)
            QTest::newRow(qPrintable(lang)) << lang;
    }

private slots:
    // Qt Test calls this before the other tests and skips them if it fails, so they can rely on
    // every language being present in m_cats.
    void initTestCase() {
        for (const QString& lang : kLanguages) {
            Catalogue c = readCatalogue(tsPath(lang));
            QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
            m_cats.insert(lang, c);
        }
    }

    // Same IDs in the same order everywhere, each with the same English source text; the
    // language attribute decides plural rules and must match the file.
    void sameEntriesInEveryLanguage() {
        const QHash<QString, QString> expectedLanguage{
            {"en", "en"}, {"zh", "zh_CN"}, {"ru", "ru"}, {"vi", "vi"}};
        // English is the reference. Its own count, IDs and source texts are checked first, and
        // then every file, English included, is compared with it.
        const Catalogue& en = cat("en");
        QCOMPARE(en.messages.size(), kEntryCount);

        QSet<QString> seen;
        for (const Message& m : en.messages) {
            QVERIFY2(!m.id.isEmpty(), qPrintable("entry without id: " + m.source));
            // find() returns the first match only, so a second entry with the same ID would never
            // be looked at by the tests that search by ID.
            QVERIFY2(!seen.contains(m.id), qPrintable("duplicate id " + m.id));
            seen.insert(m.id);
            QVERIFY2(!m.source.isEmpty(), qPrintable(m.id + " has no source text"));
        }

        for (const QString& lang : kLanguages) {
            const Catalogue& c = cat(lang);
            QCOMPARE(c.language, expectedLanguage.value(lang));
            // A size mismatch leaves the test here, which keeps the indexed access below within
            // range for both lists.
            QCOMPARE(c.messages.size(), en.messages.size());
            for (qsizetype i = 0; i < en.messages.size(); ++i) {
                const Message& mine = c.messages.at(i);
                const Message& ref = en.messages.at(i);
                // Comparing by position catches reordering as well as missing entries: two swapped
                // messages fail at the first of the two.
                QVERIFY2(mine.id == ref.id, qPrintable(QStringLiteral("%1 entry %2 is %3, English has %4")
                                                           .arg(lang)
                                                           .arg(i)
                                                           .arg(mine.id, ref.id)));
                QVERIFY2(mine.source == ref.source,
                         qPrintable(QStringLiteral("%1 %2: source differs from English").arg(lang, ref.id)));
            }
        }
    }

    void everyEntryTranslated_data() { addLanguageRows(); }
    void everyEntryTranslated() {
        QFETCH(QString, lang);
        for (const Message& m : cat(lang).messages) {
            const QString where = lang + QLatin1Char(' ') + m.id;
            QVERIFY2(m.hasTranslation, qPrintable(where + ": no <translation>"));
            // A finished translation carries no type attribute, so any value here means the entry
            // is not ready to use.
            QVERIFY2(m.translationType.isEmpty(),
                     qPrintable(where + ": translation marked " + m.translationType));
            QVERIFY2(!m.translation.trimmed().isEmpty(), qPrintable(where + ": empty translation"));
            // In the English file the translation repeats the source, so a change to one must be
            // made to the other.
            if (lang == u"en")
                QCOMPARE(m.translation, m.source);
        }
    }

    // Mainland Chinese text uses full-width commas, question and exclamation marks, colons and
    // semicolons; the dots of "..." and of numbered lists stay half-width.
    void chineseUsesFullWidthPunctuation() {
        // The full stop is left out on purpose, so "..." and "1." pass. The rule has no exception
        // for context: a time such as "10:30" in a Chinese text would fail on its colon.
        static const QRegularExpression halfWidth(QStringLiteral("[,?!:;]"));
        for (const Message& m : cat("zh").messages) {
            QVERIFY2(!m.translation.contains(halfWidth),
                     qPrintable(m.id + ": half-width punctuation in \"" + m.translation + '"'));
        }
    }

    // Only these English texts may stand for two entries, and their translations must keep
    // the two apart in the languages that distinguish them.
    void ambiguousEnglishTexts() {
        // Two IDs that share one English text, with the languages in which their translations must
        // differ. Languages left out are not checked: "Terms of Service" lists only Russian, since
        // the fixed wording gives both entries the same text in Chinese and Vietnamese.
        struct Pair {
            QString english, first, second;
            QStringList differIn;
        };
        const QList<Pair> pairs{
            {"Auto Connect", "node_auto_connect_title", "node_auto_connect_item", {"zh", "ru", "vi"}},
            {"All Devices", "vip_all_devices_tab", "header_all_devices", {"zh", "ru", "vi"}},
            {"Terms of Service", "agree_terms_inline", "agree_terms_title", {"ru"}},
            // the recommendation's pill (connect to that region) and the connection button's
            // spoken name (connect this computer)
            {"Connect", "node_connect", "a11y_connect", {"ru"}},
        };

        QHash<QString, QStringList> idsBySource;
        for (const Message& m : cat("en").messages)
            idsBySource[m.source].append(m.id);
        QSet<QString> shared;
        for (auto it = idsBySource.cbegin(); it != idsBySource.cend(); ++it) {
            if (it.value().size() > 1)
                shared.insert(it.key());
        }
        // The comparison is exact in both directions: a newly shared English text fails, and so
        // does a listed one that no longer has two entries. The extra parentheses keep the commas
        // in the braces from splitting the macro's arguments.
        QCOMPARE(shared, (QSet<QString>{"Auto Connect", "All Devices", "Terms of Service", "Connect"}));

        for (const Pair& p : pairs) {
            QStringList ids = idsBySource.value(p.english);
            // The IDs arrive in file order and the pair in its own order, so both are sorted
            // before comparing. A third entry with the same text makes the lists differ in length
            // and fails too.
            ids.sort();
            QStringList expected{p.first, p.second};
            expected.sort();
            QCOMPARE(ids, expected);
            for (const QString& lang : p.differIn) {
                const Message* a = cat(lang).find(p.first);
                const Message* b = cat(lang).find(p.second);
                QVERIFY(a && b);
                QVERIFY2(a->translation != b->translation,
                         qPrintable(QStringLiteral("%1: %2 and %3 both read \"%4\"")
                                        .arg(lang, p.first, p.second, a->translation)));
            }
        }
    }

    // Wording the product fixes in every language.
    void fixedWording_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("ru");
        QTest::addColumn<QString>("vi");
        // The ID doubles as the row name, so a failure points straight at the entry. The texts are
        // decoded explicitly as UTF-8.
        auto row = [](const char* id, const char* en, const char* zh, const char* ru, const char* vi) {
            QTest::newRow(id) << QString::fromUtf8(id) << QString::fromUtf8(en) << QString::fromUtf8(zh)
                              << QString::fromUtf8(ru) << QString::fromUtf8(vi);
        };
        row("tray_show", "Show", "显示", "Показать", "Hiện");
        row("tray_hide", "Hide", "隐藏", "Скрыть", "Ẩn");
        row("tray_exit", "Exit", "退出", "Выход", "Thoát");
        row("common_tagline", "CONNECT THE FUTURE", "连接未来", "СВЯЗЬ С БУДУЩИМ", "KẾT NỐI TƯƠNG LAI");
        row("header_copied", "Copied successfully", "复制成功", "Скопировано", "Sao chép xong");
        row("conn_connecting", "Connecting...", "正在连接...", "Подключение...", "Đang kết nối...");
        row("pay_failed", "Payment failed, please contact support", "支付失败，请联系客服",
            "Ошибка, пишите в поддержку", "Thanh toán lỗi, liên hệ CSKH");
        row("conn_ai_route", "AI Route", "AI 路由", "AI Route", "AI Route");
        row("country_singapore", "Singapore", "新加坡", "Сингапур", "Singapore");
        row("node_auto_connect_title", "Auto Connect", "自动连接", "Авто", "Tự động kết nối");
        row("node_auto_connect_item", "Auto Connect", "智能自动连接", "Смарт", "Kết nối thông minh");
        row("vip_all_devices_tab", "All Devices", "全设备版", "Все устройства", "Gói toàn thiết bị");
        row("header_all_devices", "All Devices", "全设备", "Все устр.", "Toàn thiết bị");
        row("agree_terms_inline", "Terms of Service", "服务条款", "Условиями", "Điều khoản");
        row("agree_terms_title", "Terms of Service", "服务条款", "Условия", "Điều khoản");
        row("region_mainland_china", "Mainland China", "中国大陆", "Китай", "Trung Quốc");
        row("region_other", "Other Regions", "其他地区", "Другие", "Khu vực khác");
    }
    void fixedWording() {
        QFETCH(QString, id);
        QFETCH(QString, en);
        QFETCH(QString, zh);
        QFETCH(QString, ru);
        QFETCH(QString, vi);
        const QHash<QString, QString> expected{{"en", en}, {"zh", zh}, {"ru", ru}, {"vi", vi}};
        for (const QString& lang : kLanguages) {
            const Message* m = cat(lang).find(id);
            QVERIFY2(m, qPrintable(lang + ": no entry " + id));
            // The English text is checked as the source in each catalogue, and the translation
            // against that language's own column.
            QCOMPARE(m->source, en);
            QCOMPARE(m->translation, expected.value(lang));
        }
    }

    // The core names regions in a given language from its own table, so the table and the
    // catalogue must say the same: every region the node sheet names has its country_* entry,
    // translated, in every language, and so do the region setting's two regions with theirs;
    // and no country_* entry is left without its region.
    void regionNamesMatchTheCatalogue_data() { addLanguageRows(); }
    void regionNamesMatchTheCatalogue() {
        QFETCH(QString, lang);
        // Gathers every catalogue ID the region table refers to, for the reverse check at the end.
        QSet<QString> named;
        for (const regions::Region& region : regions::all()) {
            // Only sheet names must use the country_ prefix; the ID of a setting name is not held
            // to it.
            if (!region.sheetName.isNull())
                QVERIFY2(QLatin1String(region.sheetName.catalogueId).startsWith(QLatin1String("country_")),
                         qPrintable(region.code + ": " + region.sheetName.catalogueId));
            // A region may have either name or both, and a null one is skipped. Both kinds go
            // through the same lookup and comparison.
            for (const regions::Names* names : {&region.sheetName, &region.settingName}) {
                if (names->isNull())
                    continue;
                const QString id = QString::fromLatin1(names->catalogueId);
                named.insert(id);
                const Message* m = cat(lang).find(id);
                QVERIFY2(m, qPrintable(lang + ": no entry " + id + " for " + region.code));
                QVERIFY2(m->hasTranslation && m->translationType.isEmpty() && !m->translation.isEmpty(),
                         qPrintable(lang + " " + id + ": not translated"));
                QVERIFY2(
                    m->translation == names->in(lang),
                    qPrintable(QStringLiteral("%1 %2: the catalogue says \"%3\", the region table \"%4\"")
                                   .arg(lang, id, m->translation, names->in(lang))));
            }
        }
        // The reverse direction: a country_ entry that no region referred to above is a leftover.
        // Entries with other prefixes are not looked at here.
        for (const Message& m : cat(lang).messages)
            QVERIFY2(!m.id.startsWith(u"country_") || named.contains(m.id),
                     qPrintable(m.id + " names no region of the table"));
    }

    // A placeholder the screen fills in must exist in every language of that entry.
    void placeholdersMatchAcrossLanguages() {
        // Guards against an empty pass: if the pattern stopped matching, every comparison below
        // would be between two empty sets and succeed.
        bool anyPlaceholder = false;
        for (const Message& ref : cat("en").messages) {
            // The expected set comes from the English source text, while each language, English
            // included, is judged by its translation.
            const QSet<QString> expected = placeholders(ref.source);
            anyPlaceholder = anyPlaceholder || !expected.isEmpty();
            for (const QString& lang : kLanguages) {
                const Message* m = cat(lang).find(ref.id);
                QVERIFY2(m, qPrintable(lang + ": no entry " + ref.id));
                QVERIFY2(placeholders(m->translation) == expected,
                         qPrintable(QStringLiteral("%1 %2: placeholders differ from the English text")
                                        .arg(lang, ref.id)));
            }
        }
        // The contact text carries the support address.
        QCOMPARE(placeholders(cat("en").find("help_contact_text")->source), QSet<QString>{"1"});
        QVERIFY(anyPlaceholder);
    }

    // What ships is the compiled .qm: it must build cleanly and answer every ID.
    void compilesWithLrelease_data() { addLanguageRows(); }
    // Compiles the .ts file into a temporary directory, loads the result and asks it for each
    // entry, so the text is checked along the same path qtTrId() takes at run time.
    void compilesWithLrelease() {
        QFETCH(QString, lang);
        const QString tool = lreleasePath();
        QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable("lrelease not found at " + tool));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString qm = dir.filePath(QStringLiteral("orvane_%1.qm").arg(lang));
        QProcess proc;
        // Merges standard error into standard output, so the text searched below holds the
        // messages from both.
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(tool, {QStringLiteral("-idbased"), tsPath(lang), QStringLiteral("-qm"), qm});
        // Waits at most 60 seconds. The call also returns false when the process could not be
        // started.
        QVERIFY2(proc.waitForFinished(60000), "lrelease did not finish");
        const QString output = QString::fromLocal8Bit(proc.readAll());
        QVERIFY2(proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0, qPrintable(output));
        // A zero exit code is not enough: any mention of a warning or an error in the output fails
        // the test as well.
        QVERIFY2(!output.contains(QLatin1String("warning"), Qt::CaseInsensitive), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("error"), Qt::CaseInsensitive), qPrintable(output));

        QTranslator translator;
        QVERIFY2(translator.load(qm), qPrintable("cannot load " + qm));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Runs on every way out, including the early return of a failed comparison, so one
        // language's texts cannot answer for the next row. Being declared after the translator, it
        // runs while that object still exists.
        const auto cleanup = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        for (const Message& m : cat(lang).messages) {
            // qtTrId() returns the ID itself when it finds no translation, so an entry lost in
            // compiling shows up as its ID in place of the text.
            QCOMPARE(qtTrId(m.id.toUtf8().constData()), m.translation);
        }
    }
};

// Provides a QCoreApplication, which installing a translator needs, without requiring a display.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "test_catalogue.moc"
