// The configuration pipeline and the node list: decryption, preparation, the selector's
// members, their order, and the controller against a backend stand-in.
#include "ProxyFixtures.h"
#include "catalog/NodeCatalog.h"
#include "engine/NodeList.h"
#include "model/CountryHelper.h"
#include "model/ProxyNode.h"
#include "presentation/ConnectionToasts.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "utils/ConfigCipher.h"
#include "utils/ConfigText.h"

#include <QSignalSpy>

using namespace testsupport;
using namespace proxytest;

// Fault travels through the test table as a QVariant, which needs it known to Qt's meta-type
// system. The macro specialises a Qt template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(configtext::Fault)

namespace {

// Made once with `openssl enc -aes-256-cbc -K <hex of the default key> -iv 000102…0f -base64 -A`.
const QString kIvBase64 = QStringLiteral("AAECAwQFBgcICQoLDA0ODw==");
const QString kSelectorCipher = QStringLiteral(
    "jZhb1MANXp6Nr4/7TSs2/"
    "8OF6OjdhKhAaaIc3mhtuEvHLd4wUkJYSaksO01PInLXS2QqMVHdo1L8JVzDDtt26rprnsnK3fOX3t1RC3YgHWZBuIoW"
    "lBMoy4v8GRBUiFstSd28qRYa2uv3s9n60v9OUXDyXLR4SH9gvyGWO8ziyFOqSdWV9LTMRUyK7AXx3IFELshT/"
    "tV5jhVzkSVsZTpOLw==");
// The result is compared character for character, so this text and kSelectorCipher belong
// together: a change here, even a space, needs a new encryption under the same key and iv. The two
// raw literals join with nothing between them.
const QString kSelectorPlain =
    QStringLiteral(R"({"outbounds":[{"type":"selector","tag":"select","outbounds":["HK-auto"]}],)"
                   R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:13564"}}})");
// {"name":"café <0xff><0xfe>"}: two bytes that are not UTF-8
const QString kBadUtf8Cipher = QStringLiteral("T9Q1z27EFKb09YE2YY30Ec5YgNe9fNEPYEk9DaIDmoU=");
// Padding is added even to an empty text, so this is one whole block of 16 bytes and not an empty
// string.
const QString kEmptyCipher = QStringLiteral("zYAz7aYQsH+zuY3r6hRydw==");
// encrypted with another key: the padding check fails
const QString kOtherKeyCipher = QStringLiteral("sL/e9nrEi5mPk4ujqRI7BWP+fAzwF8j+X4LYNFqupa0=");

// Flattens a JSON array of tags for comparison. Strings come out without their quotes and anything
// else as its JSON text, so ["A-1",3] becomes "A-1" and "3".
QStringList toolTexts(const Json& tags) {
    QStringList out;
    for (const Json& t : tags)
        out << (t.is_string() ? toQ(t.get<std::string>()) : toQ(t.dump()));
    return out;
}

// Listens from the moment it is constructed, so it has to exist before the call under test. The
// overlay is one instance shared by all tests; toasts raised before construction are not counted.
// The message is the second argument of the signal.
struct ToastSpy {
    QSignalSpy spy{&LoadingOverlay::instance(), &LoadingOverlay::toastRequested};
    QStringList texts() const {
        QStringList out;
        for (const QList<QVariant>& args : spy)
            out << args.at(1).toString();
        return out;
    }
};

// Counts what the server has received up to now, by the start of the request line. Other requests
// are ignored, so tests can tell an answer from the cache from one that was fetched.
int configRequests(const ScriptedServer& server) {
    int n = 0;
    for (const QByteArray& r : server.requests())
        n += r.startsWith("POST /v1/auth/get_configs") ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table its
// namesake is run over, once per row. The first tests call the pure steps one by one: decryption,
// text walk, selector, ranking, nodes. The later ones run a NodeCatalog against a ScriptedServer.
// They set up profile, server, backend address and network watcher before the controller, and
// since locals are destroyed in reverse order, the controller goes before the server and profile
// it uses.
class ProxyConfigTest : public QObject {
    Q_OBJECT

private slots:
    void decryptsWhatOpensslEncrypted_data() {
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("iv");
        QTest::addColumn<QString>("plain"); // a null text: the call must throw
        QTest::newRow("configuration") << kSelectorCipher << kIvBase64 << kSelectorPlain;
        QTest::newRow("malformed utf-8 replaced")
            << kBadUtf8Cipher << kIvBase64 << QStringLiteral("{\"name\":\"café \uFFFD\uFFFD\"}");
        // The expected text is empty but not null. QString() here would turn the row into one that
        // must throw.
        QTest::newRow("empty") << kEmptyCipher << kIvBase64 << QStringLiteral("");
        QTest::newRow("other key") << kOtherKeyCipher << kIvBase64 << QString();
        QTest::newRow("cipher not base64") << QStringLiteral("@@not base64@@") << kIvBase64 << QString();
        // The cipher text is good in this row and the next, so only the iv can cause the
        // exception.
        QTest::newRow("iv not base64") << kSelectorCipher << QStringLiteral("%%%") << QString();
        // Four base64 characters give 3 bytes, while CBC mode needs an iv as long as a block, 16
        // bytes.
        QTest::newRow("iv too short") << kSelectorCipher << QStringLiteral("AAEC") << QString();
    }

    void decryptsWhatOpensslEncrypted() {
        QFETCH(QString, cipher);
        QFETCH(QString, iv);
        QFETCH(QString, plain);
        // isNull() and not isEmpty(): the "empty" row expects a successful call that returns "",
        // and isEmpty() would send it down the throwing branch.
        if (plain.isNull()) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConfigCipher::decryptAES(cipher, iv));
            return;
        }
        QCOMPARE(ConfigCipher::decryptAES(cipher, iv), plain);
    }

    // Compact, members in their order, every value as it came: a password or a port that
    // happens to hold the core's old control port is the provider's, not ours to change.
    void preparationKeepsEveryValue() {
        // "z" stands before "a" on purpose: if the members were sorted by name on the way, the
        // comparison below would fail. 13564 appears inside a password, as a port and in the
        // controller address, and has to survive in all three.
        const QString plain = QStringLiteral(R"({
            "z": 1, "a": {"password": "pw-13564-x", "server_port": 13564},
            "experimental": {"clash_api": {"external_controller": "127.0.0.1:13564"}},
            "name": "中文"
        })");
        QCOMPARE(nodelist::prepareConfig(plain),
                 QStringLiteral(R"({"z":1,"a":{"password":"pw-13564-x","server_port":13564},)"
                                R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:13564"}},)"
                                R"("name":"中文"})"));
        QVERIFY_THROWS_EXCEPTION(std::exception, nodelist::prepareConfig("{not json"));
        // fine JSON, but deeper than anything we walk (or any configuration needs)
        const QString deep = QString(100000, '[') + QString(100000, ']');
        // Shows that the grammar is in order, so the exception that follows can only come from the
        // limit on depth.
        QVERIFY(Json::accept(deep.toStdString()));
        QVERIFY_THROWS_EXCEPTION(std::exception, nodelist::prepareConfig(deep));
        // fault() describes the problem in words where prepareConfig() throws. The text names the
        // limit, so changing the limit of 64 means changing this line too.
        QVERIFY(configtext::fault(deep).startsWith("nested deeper than 64 levels"));
    }

    // Configurations are walked as text for speed; the walk must judge exactly as the parser.
    void textWalkAgreesWithTheParser_data() {
        QTest::addColumn<QString>("text");
        // The rows carry no expected result: the parser decides each one when the test runs, so a
        // new case is just another string. The list covers trailing and missing commas, number
        // forms such as 01 and -0, cut-off literals, escapes with lone and paired surrogates,
        // brackets inside strings, and text left over after the value.
        const QStringList cases = {"",
                                   " ",
                                   "{}",
                                   "[]",
                                   "{ }",
                                   "[1, 2 ,3]",
                                   "{\"a\":1,}",
                                   "[1,]",
                                   "[,1]",
                                   "{\"a\" 1}",
                                   "{\"a\":}",
                                   "{1:2}",
                                   "01",
                                   "-0",
                                   "-",
                                   "1.",
                                   "1.5e",
                                   "1e+5",
                                   "0.0e-0",
                                   "-12.5E3",
                                   "tru",
                                   "true false",
                                   "nul",
                                   "null",
                                   "123",
                                   "\"str\"",
                                   "\"\\u12\"",
                                   "\"\\uD800\"",
                                   "\"\\uD800\\uDC00\"",
                                   "\"\\uDC00\"",
                                   "\"\\x\"",
                                   "\"tab\tin\"",
                                   "\"ok \\/ \\b \\u00e9\"",
                                   "[[[]]]",
                                   "[[[]]",
                                   "{\"a\":[{\"b\":\"}\"}]}",
                                   "  {\"a\" : \"x y\" ,\n\t\"b\":[true,false,null]}  \r\n",
                                   QString(QChar(0xFEFF)) + "{}",
                                   "{\"a\":1}x",
                                   "{\"a\":1}}",
                                   "[\"é中\"]",
                                   "{\"a\":1 \"b\":2}",
                                   "[1 2]",
                                   "{\"a\":{\"b\":1}",
                                   "\"unterminated",
                                   "[\"\\\"]\"]",
                                   "{\"\":0}",
                                   "[-]",
                                   "[+1]",
                                   "[.5]",
                                   "[1e]",
                                   "[0x10]",
                                   "[Infinity]",
                                   "[\"a\"\"b\"]"};
        for (const QString& text : cases)
            QTest::newRow(qPrintable(text.isEmpty() ? QStringLiteral("(empty)") : text)) << text;
    }

    void textWalkAgreesWithTheParser() {
        QFETCH(QString, text);
        const bool parses = Json::accept(text.toStdString());
        QCOMPARE(configtext::isJson(text), parses);
        // compact() reports bad input by an empty optional and does not throw, so its has_value()
        // has to agree with the parser too.
        const std::optional<QString> compact = configtext::compact(text);
        QCOMPARE(compact.has_value(), parses);
        if (!compact)
            return;
        // Compares parsed values and not texts, as only the spacing may differ between the two.
        QCOMPARE(Json::parse(compact->toStdString()), Json::parse(text.toStdString()));
        // Compacting a second time must change nothing; a difference would mean that the first
        // pass left something behind.
        QCOMPARE(configtext::compact(*compact), compact);
        // The parser skips a leading byte order mark, so the comparison of values above cannot
        // notice one that was kept.
        QVERIFY(!compact->startsWith(QChar(0xFEFF)));
    }

    // Text from strangers is held to a depth and a number of members per object of the caller's
    // choosing (here 2 and 3); arrays may be as long as they like.
    void textWalkKeepsToBounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<configtext::Fault>("fault");
        // Exactly at both limits: the outer object is level 1, the array and the inner object are
        // level 2, and each object has three members.
        QTest::newRow("within") << R"({"a":[1],"b":{"c":1,"d":2,"e":3},"f":7})" << configtext::Fault::None;
        QTest::newRow("long array") << "[1,2,3,4,5,6,7,8,9]" << configtext::Fault::None;
        // The object and the two arrays make three levels, one more than the 2 allowed.
        QTest::newRow("too deep") << R"({"a":[[1]]})" << configtext::Fault::TooDeep;
        QTest::newRow("too many members") << R"({"a":1,"b":2,"c":3,"d":4})" << configtext::Fault::TooWide;
        QTest::newRow("too many inside") << R"([{"a":1,"b":2,"c":3,"d":4}])" << configtext::Fault::TooWide;
        // Members are counted as they are met, without comparing names. Parsed into an object
        // these four would leave a single "a", so a count taken after parsing would miss them.
        QTest::newRow("repeated names count") << R"({"a":1,"a":2,"a":3,"a":4})" << configtext::Fault::TooWide;
        // The closing parenthesis belongs to the raw literal. The text is {"a":1 with its brace
        // never closed.
        QTest::newRow("not JSON") << R"({"a":1)" << configtext::Fault::NotJson;
    }

    void textWalkKeepsToBounds() {
        QFETCH(QString, text);
        QFETCH(configtext::Fault, fault);
        // The bounds are depth first, then members per object.
        QCOMPARE(configtext::check(text, {2, 3}), fault);
        // without bounds of its own, only the walk's depth holds
        QCOMPARE(configtext::check(text, {}) == configtext::Fault::None, Json::accept(text.toStdString()));
    }

    void textWalkFindsMembersAndElements() {
        // Holds the traps for a walk over text: spaces round a colon, a bracket inside a string,
        // an escaped quote, and a key with one letter written as an escape.
        const QString object = "{\"a\":1, \"b\" : {\"c\":[1,\"]\"]},\"d\":\"x\\\"y\",\"e\\u0073\":[]}";
        const QList<configtext::Member> members = configtext::members(object);
        QCOMPARE(members.size(), 4);
        QCOMPARE(members[0].key, QStringLiteral("a"));
        // The "]" within quotes must not end the array, or the value would be cut short.
        QCOMPARE(members[1].value.toString(), QStringLiteral("{\"c\":[1,\"]\"]}"));
        // whole runs from the opening quote of the key to the end of the value. Spaces inside that
        // span stay as written; those around the member are left out.
        QCOMPARE(members[1].whole.toString(), QStringLiteral("\"b\" : {\"c\":[1,\"]\"]}"));
        QCOMPARE(configtext::asText(members[2].value), QStringLiteral("x\"y"));
        // Keys are given with their escapes undone, so they can be compared with plain names.
        QCOMPARE(members[3].key, QStringLiteral("es"));
        // The elements are views that own no characters. They may be read after this statement
        // because the literal's data is static; a temporary string built at run time would already
        // be gone.
        const QList<QStringView> elements =
            configtext::elements(QStringLiteral("[1, \"a,b\" ,{\"x\":[2]},[]]"));
        QCOMPARE(elements.size(), 4);
        QCOMPARE(configtext::asText(elements[1]), QStringLiteral("a,b"));
        QCOMPARE(elements[2].toString(), QStringLiteral("{\"x\":[2]}"));
        // The wrong kind of value gives an empty list and no exception, the same as an empty
        // object or array would.
        QVERIFY(configtext::members(u"[1]").isEmpty());
        QVERIFY(configtext::elements(u"{}").isEmpty());
    }

    void selectorMembersAreExtracted_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("json") << QString::fromUtf8(sampleConfig({"ALL-auto", "HK-auto"}))
                              << QStringList{"ALL-auto", "HK-auto"};
        // The 7 is no object and is passed over, "other" has the wrong tag, and the second
        // "select" comes too late. The number 3 stays among the members; toolTexts turns it into
        // "3".
        QTest::newRow("first selector named select wins")
            << R"({"outbounds":[7,{"type":"selector","tag":"other","outbounds":["X-1"]},
                 {"type":"selector","tag":"select","outbounds":["A-1",3]},
                 {"type":"selector","tag":"select","outbounds":["B-1"]}]})"
            << QStringList{"A-1", "3"};
        // The text breaks off in the middle of the second outbound, so it cannot be parsed. The
        // pattern has to cope with line breaks, spaces before colons and a "default" member
        // between the tag and the list.
        QTest::newRow("broken json, found by pattern across lines")
            << "{\"outbounds\": [\n {\"type\" : \"selector\",\n  \"tag\":\"select\", \"default\": \"x\",\n"
               "  \"outbounds\" : [\"HK-auto\",\n \"JP-auto\"]\n }, {\"type\": "
            << QStringList{"HK-auto", "JP-auto"};
        QTest::newRow("no selector") << R"({"outbounds":[{"type":"direct","tag":"direct"}]})"
                                     << QStringList{};
        // The type alone is not enough: a selector with another tag yields nothing, and no guess
        // is made.
        QTest::newRow("only another selector")
            << R"({"outbounds":[{"type":"selector","tag":"proxy","outbounds":["HK-auto"]}]})"
            << QStringList{};
        QTest::newRow("not an object") << R"([1,2])" << QStringList{};
    }

    void selectorMembersAreExtracted() {
        QFETCH(QString, config);
        QFETCH(QStringList, tags);
        QCOMPARE(toolTexts(nodelist::selectorMembers(config)), tags);
    }

    void regionsAreFilteredAndRanked_data() {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("sorted");
        // "direct" and "auto" have no dash and ALL stands for no single region, so three of the
        // seven are dropped. XX has no rank and follows even SG, the last of the ranked.
        QTest::newRow("the usual mix")
            << QStringList{"direct", "ALL-auto", "JP-auto", "HK-auto", "auto", "XX-01", "SG-auto"}
            << QStringList{"HK-auto", "JP-auto", "SG-auto", "XX-01"};
        QTest::newRow("all-auto in any case, no dash")
            << QStringList{"all-auto", "HK", "", "TW-auto"} << QStringList{"TW-auto"};
        // US is ranked and comes first; the other two have no rank and go by code, BR before DE,
        // although DE was given first.
        QTest::newRow("unranked by code")
            << QStringList{"DE-auto", "BR-auto", "US-auto"} << QStringList{"US-auto", "BR-auto", "DE-auto"};
        // TW passes NZ although it came later in the input, and JP and SG close the list in that
        // order.
        QTest::newRow("JP and SG last among ranked")
            << QStringList{"SG-auto", "NZ-auto", "JP-auto", "HK-auto", "TW-1"}
            << QStringList{"HK-auto", "TW-1", "NZ-auto", "JP-auto", "SG-auto"};
        // Only the code before the dash is compared. With equal codes the order of the input
        // stays, so 02 remains ahead of 01.
        QTest::newRow("same code keeps order")
            << QStringList{"HK-02", "HK-01"} << QStringList{"HK-02", "HK-01"};
    }

    void regionsAreFilteredAndRanked() {
        QFETCH(QStringList, members);
        QFETCH(QStringList, sorted);
        Json tags = Json::array();
        for (const QString& m : members)
            tags.push_back(m.toStdString());
        // Filtering comes first, so the sort sees only tags that have a region code before a dash.
        QCOMPARE(nodelist::sortRegions(nodelist::regionOutbounds(tags)), sorted);
    }

    void nodesCarryPositionChineseTitleAndCode() {
        // nodesFor() gets tags that are already in order and numbers them by place, starting at 1
        // and not 0. The title comes from the code before the dash; XX is no known country, so its
        // code serves as title.
        const QList<ProxyNode> nodes = nodelist::nodesFor({"HK-auto", "JP-auto", "SG-auto", "XX-01"});
        QCOMPARE(nodes.size(), 4);
        const QStringList titles = {"中国香港", "日本", "新加坡", "XX"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(nodes[i].id, i + 1);
            QCOMPARE(nodes[i].title, titles[i]);
            QCOMPARE(nodes[i].isFree, 0);
        }
        QCOMPARE(nodes[3].source, QStringLiteral("XX"));
        // Compared as text, so the names of the members, their order and the null for c_json are
        // all fixed here. The source is "HK", without the "-auto" of the tag.
        QCOMPARE(QString::fromStdString(nodes[0].toJson().dump()),
                 QStringLiteral(R"({"id":1,"title":"中国香港","c_json":null,"is_free":0,"source":"HK"})"));
        QCOMPARE(ProxyNode::fromJson(nodes[0].toJson()), nodes[0]);
    }

    void countryNames() {
        // The size and both ends of the table are pinned, so adding a country, or moving the first
        // or last one, means changing these lines.
        QCOMPARE(CountryHelper::countries().size(), 58);
        QCOMPARE(CountryHelper::countries().first().code, QStringLiteral("ALL"));
        QCOMPARE(CountryHelper::countries().last().code, QStringLiteral("IL"));
        QCOMPARE(CountryHelper::getCountryName("AE", "zh_CN"), QStringLiteral("迪拜"));
        QCOMPARE(CountryHelper::getCountryName("AE", "en"), QStringLiteral("Dubai"));
        // Russian has no names of its own here, and the English one is returned. An unknown code,
        // as in the last check, comes back unchanged.
        QCOMPARE(CountryHelper::getCountryName("KR", "ru"), QStringLiteral("Korea"));
        QCOMPARE(CountryHelper::getCountryName("US", "zh-Hans"), QStringLiteral("美国"));
        QCOMPARE(CountryHelper::getCountryName("jp", "zh"), QStringLiteral("jp")); // no case folding
        QCOMPARE(CountryHelper::getCountryName("XX", "en"), QStringLiteral("XX"));
    }

    // A fresh configuration is decrypted, prepared and cached for the decided country.
    void freshConfigurationIsPreparedAndCached() {
        CleanProfile profile;
        ScriptedServer backend;
        backend.script({configAnswer(sampleConfig())});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller; // its own background fetch runs too
        const QString config = QCoro::waitFor(controller.fetchConfiguration());
        // The name and value are searched for without a space between them, so this checks the
        // compact form as well as the unchanged address.
        QVERIFY(config.contains("\"external_controller\":\"0.0.0.0:13564\""));
        QVERIFY(!config.contains('\n'));
        // The cache keeps separate texts for the two values of the flag. The request below says
        // is_from_cn false, so only the false entry may be filled.
        QCOMPARE(StoredChoices::getCurrentConfig(false), config);
        QCOMPARE(StoredChoices::getCurrentConfig(true), QString());

        const QByteArray request = backend.requests().last();
        // The body begins after the blank line that ends the headers; the 4 skips the two line
        // ends themselves.
        const Json body = Json::parse(request.mid(request.indexOf("\r\n\r\n") + 4).toStdString());
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"is_from_cn":false,"platform":"macos","is_list_mode":false})"));
    }

    void refusalsAndBrokenAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("throws");
        // A code other than 0 is a refusal: the answer is well formed, so the caller gets an empty
        // text and no exception.
        QTest::newRow("refused") << envelopeAnswer(R"({"code":1401,"message":"no token","data":null})")
                                 << false;
        QTest::newRow("iv missing") << envelopeAnswer(
                                           R"({"code":0,"message":"ok","data":{"encrypted":"abcd"}})")
                                    << true;
        QTest::newRow("iv not text") << envelopeAnswer(
                                            R"({"code":0,"message":"ok","data":{"encrypted":"abcd","iv":5}})")
                                     << true;
        // Encrypted with the matching iv, so decryption succeeds and the exception has to come
        // from preparing the text.
        QTest::newRow("plain text not json")
            << envelopeAnswer("{\"code\":0,\"message\":\"ok\",\"data\":{\"encrypted\":\"" +
                              opensslEncrypt("not json") + "\",\"iv\":\"" + kIv.toBase64() + "\"}}")
            << true;
    }

    // A refusal gives ""; a broken answer is thrown to the caller; nothing is cached either way.
    void refusalsAndBrokenAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, throws);
        CleanProfile profile;
        ScriptedServer backend;
        backend.script({answer});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller;
        controller.prefetch();
        // A start value that no call returns: if the result is empty afterwards, the coroutine
        // really assigned it.
        QString result = QStringLiteral("untouched");
        // The coroutine reads its captures from the lambda object and not from a copy. That
        // temporary lives to the end of the whole expression, and waitFor() does not return before
        // the task has finished, so the references hold.
        const auto error = QCoro::waitFor(
            caught([&]() -> QCoro::Task<> { result = co_await controller.fetchConfiguration(); }()));
        QCOMPARE(error.has_value(), throws);
        if (!throws)
            QCOMPARE(result, QString());
        QCOMPARE(StoredChoices::getCurrentConfig(false), QString());
    }

    void nodeListFromTheCachedConfiguration() {
        CleanProfile profile;
        ScriptedServer backend;
        backend.script({envelopeAnswer(R"({"code":1401,"message":"no","data":null})")});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller;
        controller.prefetch();
        // The request of the prefetch has to arrive before the cache is filled. From here the
        // count stands at 1, and any further fetch would show in the check below.
        QVERIFY(spinUntil([&] { return configRequests(backend) == 1; }));
        QCoro::waitFor(StoredChoices::setCurrentConfig(
            false, QString::fromUtf8(sampleConfig(
                       {"direct", "ALL-auto", "JP-auto", "HK-auto", "auto", "XX-01", "SG-auto"}))));
        LogCapture log;

        // Seven tags go in and four nodes come out, through the same filter and ranking as in the
        // table of regions above.
        const QList<ProxyNode> nodes = QCoro::waitFor(controller.nodes());
        QCOMPARE(nodes.size(), 4);
        QCOMPARE(nodes[0].source, QStringLiteral("HK"));
        QCOMPARE(nodes[3].title, QStringLiteral("XX"));
        QCOMPARE(configRequests(backend), 1); // the cache answered
        QVERIFY(log.contains("sorted outs: HK-auto,JP-auto,SG-auto,XX-01"));
        // its servers' passwords stay out of the log: only the size of the text is written
        QVERIFY(!log.contains("0.0.0.0:13564"));
        QVERIFY(!log.contains("config head"));
    }

    void configurationWithoutUsableSelectorFallsBack() {
        CleanProfile profile;
        ScriptedServer backend;
        backend.script({envelopeAnswer(R"({"code":1401,"message":"no","data":null})")});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller;
        controller.prefetch();
        // The prefetch may still be under way here. It ends in a refusal, which stores nothing, so
        // it cannot replace this text.
        QCoro::waitFor(StoredChoices::setCurrentConfig(
            false, R"({"outbounds":[{"type":"selector","tag":"proxy","outbounds":["HK-auto"]}]})"));
        LogCapture log;
        const QList<ProxyNode> nodes = QCoro::waitFor(controller.nodes());
        // The cached selector has a single member, so 14 nodes can only come from the built-in
        // list.
        QCOMPARE(nodes.size(), 14);
        QCOMPARE(nodes.first().source, QStringLiteral("TW"));
        QCOMPARE(nodes.first().title, QStringLiteral("中国台湾"));
        QCOMPARE(nodes.last().source, QStringLiteral("KR"));
        QVERIFY(log.contains("use fallback outbounds: TW-auto,FR-auto,SG-auto"));
    }

    void noConfigurationAtAllShowsStartFailed() {
        CleanProfile profile;
        ScriptedServer backend;
        backend.script({envelopeAnswer(R"({"code":1401,"message":"no","data":null})")});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller;
        // Connects the controller to the overlay, where ToastSpy listens; it is done before any
        // fetch whose failure could raise a toast.
        showCatalogueToasts(controller, LoadingOverlay::instance()); // as the program does
        controller.prefetch();
        ToastSpy toasts;
        QVERIFY(QCoro::waitFor(controller.nodes()).isEmpty());
        // The list comparison also fixes the number: one toast for the whole call. A refusal gives
        // this message, while answers that throw lead to "Net Error", as in the next test.
        QCOMPARE(toasts.texts(), QStringList{"Start Failed, Try Again"});
    }

    // Four attempts 100 ms apart, then the message; the list stays empty.
    void repeatedFailureGivesUpAfterThreeRetries() {
        CleanProfile profile;
        ScriptedServer backend;
        // The code is 0 but there is no iv, so every attempt ends in an exception and not in a
        // refusal. That is what sets the retries going.
        backend.script({envelopeAnswer(R"({"code":0,"message":"ok","data":{"encrypted":"x"}})")});
        useBackend(backend.base());
        registerNetworkWatcher();
        NodeCatalog controller;
        showCatalogueToasts(controller, LoadingOverlay::instance()); // as the program does
        controller.prefetch();
        // Without this wait the request of the prefetch could arrive among the attempts of nodes()
        // and blur the count.
        QVERIFY(spinUntil([&] { return configRequests(backend) == 1; }));
        ToastSpy toasts;
        QVERIFY(QCoro::waitFor(controller.nodes()).isEmpty());
        // One request from the prefetch, then the first attempt of nodes() and its three retries:
        // 5 in all.
        QCOMPARE(configRequests(backend), 1 + 4);
        QCOMPARE(toasts.texts(), QStringList{"Net Error, Try Again"});
    }
};

// Runs the tests under a QCoreApplication, which gives network and coroutines their event loop
// without needing a display. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(ProxyConfigTest)
#include "test_proxy_config.moc"
