#include "NodeSheetController.h"

#include "service/CoreControlClient.h"
#include "service/ConnectionController.h"
#include "service/ConnectionMessages.h"
#include "service/GlobalService.h"
#include "service/LoadingOverlay.h"
#include "service/NodeCatalog.h"
#include "service/ServiceRegistry.h"
#include "service/UserController.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Async.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QQmlEngine>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The regions this page puts first, in this order; the others follow by code.
const QHash<QString, int>& regionPriority() {
    static const QHash<QString, int> priority{{"HK", 0}, {"SG", 1}, {"JP", 2}, {"TW", 3},
                                              {"VN", 4}, {"KR", 5}, {"AU", 6}};
    return priority;
}

QString tagOf(const QString& source) { return source + NodeSheetController::kAutoSuffix; }

} // namespace

class NodeSheetController::Busy {
public:
    explicit Busy(NodeSheetController* page) : m_page(page) { ++m_page->m_busy; }
    ~Busy() {
        if (--m_page->m_busy == 0 && m_page->m_disposed)
            m_page->deleteLater();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    NodeSheetController* m_page;
};

NodeSheetController::NodeSheetController(QObject* parent)
    : QObject(parent), proxyNodeController(Services::find<NodeCatalog>()),
      userController(Services::find<UserController>()), globalService(Services::find<GlobalService>()) {
    // Rows follow the delay test as it fills the table.
    globalService.delayMap.listen(
        [this](const QMap<QString, int>&) {
            if (m_mounted)
                emit latenciesChanged();
        },
        this);
}

NodeSheetController::~NodeSheetController() { m_mounted = false; }

void NodeSheetController::initState() { loadData(Services::find<ConnectionController>().isConnected()); }

void NodeSheetController::dispose() {
    m_mounted = false;
    if (m_disposed)
        return;
    m_disposed = true;
    // From here on we decide when this object goes, not the sheet or the script engine.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    setParent(nullptr);
    if (m_busy == 0)
        deleteLater();
}

// ---- loading ---------------------------------------------------------------------------

QCoro::Task<> NodeSheetController::loadData(bool refresh) {
    Busy busy(this);

    // the node list
    _nodes = co_await proxyNodeController.nodes();

    // the stored selection
    _currentNodeName = StoredChoices::getCurrentProxyNodeName();

    // mainland China is never offered
    _nodes->removeIf([](const ProxyNode& node) { return node.source == u"CN"; });

    // our display order
    std::stable_sort(_nodes->begin(), _nodes->end(), &NodeSheetController::comesBefore);

    // the groups: the first title wins, earlier loads keep their places
    for (const ProxyNode& node : *_nodes) {
        const bool known = std::any_of(_regionTitles.cbegin(), _regionTitles.cend(),
                                       [&node](const auto& entry) { return entry.first == node.source; });
        if (!known)
            _regionTitles.append({node.source, node.title});
    }

    // the list appears
    if (m_mounted) {
        emit nodesChanged();
        emit currentNodeNameChanged();
        emit latenciesChanged();
    }

    // a refresh measures everything afresh
    if (refresh)
        globalService.delayMap.set({});

    // delay refresh until every node has a delay, at most five rounds
    for (int round = 1; round <= kDelayRounds; ++round) {
        co_await CoreControlClient::urlTest();
        if (!_nodes || _nodes->isEmpty())
            break;
        const QMap<QString, int> delays = globalService.delayMap();
        const bool complete = std::all_of(_nodes->cbegin(), _nodes->cend(),
                                          [&delays](const ProxyNode& node) { return delays.contains(tagOf(node.source)); });
        if (complete)
            break;
        if (round < kDelayRounds)
            co_await QCoro::sleepFor(1s);
    }

    // the recommendation, only when refreshed and not in automatic mode; it is never cleared
    if (m_mounted && refresh && _nodes && !_nodes->isEmpty() && !_currentNodeName.contains(kAllAuto)) {
        if (const auto best = fastest(*_nodes, globalService.delayMap())) {
            _recommendedNode = best->first;
            _recommendedDelay = best->second;
            emit recommendationChanged();
        }
    }
}

bool NodeSheetController::comesBefore(const ProxyNode& a, const ProxyNode& b) {
    const QHash<QString, int>& priority = regionPriority();
    const auto pa = priority.constFind(a.source), pb = priority.constFind(b.source);
    const bool rankedA = pa != priority.constEnd(), rankedB = pb != priority.constEnd();
    if (rankedA && rankedB)
        return *pa < *pb;
    if (rankedA != rankedB)
        return rankedA;
    return a.source < b.source;
}

std::optional<std::pair<ProxyNode, int>> NodeSheetController::fastest(const QList<ProxyNode>& nodes,
                                                                        const QMap<QString, int>& delays) {
    int bestDelay = kNoDelay;
    std::optional<ProxyNode> bestNode;
    for (const ProxyNode& node : nodes) {
        const int delay = delays.value(tagOf(node.source), kNoDelay);
        if (delay > 0 && delay < bestDelay) {
            bestDelay = delay;
            bestNode = node;
        }
    }
    if (!bestNode)
        return std::nullopt;
    return std::pair{*bestNode, bestDelay};
}

// ---- switching -------------------------------------------------------------------------

QCoro::Task<> NodeSheetController::changeProxy(QString title, QString tag) {
    Busy busy(this);
    qCDebug(lcUi).noquote() << "changeProxy: " + tag;

    // signed out: the sign-in page, nothing else
    if (!userController.isLogin) {
        if (m_mounted)
            emit loginPageRequested();
        co_return;
    }

    ConnectionController& connection = Services::find<ConnectionController>();
    //% "Loading..."
    LoadingOverlay::instance().showSpinner(qtTrId("common_loading"));
    const ConnectionController::Failure failure = co_await connection.switchTo(tag, title);
    LoadingOverlay::instance().dismiss();

    using Failure = ConnectionController::Failure;
    if (failure == Failure::NotMember) {
        if (m_mounted) // a closed sheet opens no pages
            emit vipPageRequested();
        co_return;
    }
    if (failure == Failure::None) {
        _currentNodeName = tag;
        if (m_mounted)
            emit currentNodeNameChanged();
    }
    const QString told = connectionmessages::forNodeSwitch(failure, connection.state());
    if (told.isEmpty())
        co_return;
    // Anything that went wrong past the start's own answer is an error notice.
    const bool error = failure == Failure::StartTimeout || failure == Failure::ConfigNotWritable;
    LoadingOverlay::instance().toast(failure == Failure::None ? LoadingOverlay::Kind::Success
                                     : error                  ? LoadingOverlay::Kind::Error
                                                              : LoadingOverlay::Kind::Plain,
                                     told);
}

// ---- what QML shows --------------------------------------------------------------------

QVariantList NodeSheetController::groups() const {
    QVariantList result;
    const QString language = AppLocalizations::currentLanguage();
    for (const auto& [code, title] : _regionTitles) {
        QVariantList rows;
        if (_nodes) {
            for (const ProxyNode& node : *_nodes) {
                if (node.source != code)
                    continue;
                rows.append(QVariantMap{{"source", node.source}, {"title", node.title}, {"tag", tagOf(node.source)}});
            }
        }
        result.append(QVariantMap{{"code", code}, {"caption", countryNameIn(code, title, language)}, {"nodes", rows}});
    }
    return result;
}

QVariantMap NodeSheetController::recommendation() const {
    if (!_recommendedNode)
        return {};
    const ProxyNode& node = *_recommendedNode;
    return {{"source", node.source},
            {"title", node.title},
            {"name", countryNameIn(node.source, node.title, AppLocalizations::currentLanguage())},
            {"delay", _recommendedDelay},
            {"tag", tagOf(node.source)}};
}

QVariantMap NodeSheetController::latencies() const {
    QVariantMap result;
    if (!_nodes)
        return result;
    const QMap<QString, int> delays = globalService.delayMap();
    for (const ProxyNode& node : *_nodes)
        result.insert(node.source, rowLatency(delays, node.source));
    return result;
}

int NodeSheetController::rowLatency(const QMap<QString, int>& delays, const QString& source) {
    const int latency = delays.value(tagOf(source), 0);
    return latency == 0 ? kDefaultLatency : latency;
}

NodeSheetController::DelayColour NodeSheetController::delayColour(int latency) {
    if (latency > 449)
        return DelayColour::Red;
    if (latency > 149)
        return DelayColour::Orange;
    return DelayColour::Green;
}

QColor NodeSheetController::colourOf(DelayColour colour) {
    switch (colour) {
    case DelayColour::Red:
        return QColor(0xFF, 0x5C, 0x5C);
    case DelayColour::Orange:
        return QColor(0xFF, 0xA7, 0x26);
    case DelayColour::Green:
        break;
    }
    return QColor(0x4C, 0xD0, 0x7D);
}

int NodeSheetController::signalLevel(int latency) {
    if (latency < 100)
        return 3;
    if (latency < 300)
        return 2;
    return 1;
}

NodeSheetController::Badge NodeSheetController::badge(int latency, bool selected) {
    if (selected)
        return Badge::Connected;
    if (latency <= 99)
        return Badge::Fast;
    return Badge::None;
}

QString NodeSheetController::badgeText(Badge badge) {
    switch (badge) {
    case Badge::Connected:
        //% "Connected"
        return qtTrId("node_connected");
    case Badge::Fast:
        //% "FAST"
        return qtTrId("node_fast");
    case Badge::None:
        break;
    }
    return {};
}

QString NodeSheetController::loadText(int latency) {
    //% "Load"
    return qtTrId("node_load") + QStringLiteral(": ") + QString::number(latency % 50 + 20) + u'%';
}

QVariantMap NodeSheetController::rowValues(int latency, bool selected) const {
    const Badge b = badge(latency, selected);
    return {{"delayColor", colourOf(delayColour(latency))},
            {"signalLevel", signalLevel(latency)},
            {"badge", b == Badge::Connected ? QStringLiteral("connected") : b == Badge::Fast ? QStringLiteral("fast") : QString()},
            {"badgeText", badgeText(b)},
            {"loadText", loadText(latency)}};
}

// ---- region names ----------------------------------------------------------------------

const QList<NodeSheetController::CountryRow>& NodeSheetController::countryRows() {
    // This page's own wording; it differs from CountryHelper on purpose (China, South Korea,
    // UAE, All Regions) and agrees with the catalogue's country entries.
    static const QList<CountryRow> rows{
        {{"US"}, "country_united_states", "United States", "美国", "Mỹ", "США"},
        {{"SG"}, "country_singapore", "Singapore", "新加坡", "Singapore", "Сингапур"},
        {{"JP"}, "country_japan", "Japan", "日本", "Nhật Bản", "Япония"},
        {{"KR"}, "country_south_korea", "South Korea", "韩国", "Hàn Quốc", "Южная Корея"},
        {{"HK"}, "country_hong_kong", "Hong Kong", "中国香港", "Hồng Kông", "Гонконг"},
        {{"GB", "UK"}, "country_united_kingdom", "United Kingdom", "英国", "Vương quốc Anh", "Великобритания"},
        {{"DE"}, "country_germany", "Germany", "德国", "Đức", "Германия"},
        {{"CA"}, "country_canada", "Canada", "加拿大", "Canada", "Канада"},
        {{"AU"}, "country_australia", "Australia", "澳大利亚", "Úc", "Австралия"},
        {{"IN"}, "country_india", "India", "印度", "Ấn Độ", "Индия"},
        {{"FR"}, "country_france", "France", "法国", "Pháp", "Франция"},
        {{"CN"}, "country_china", "China", "中国", "Trung Quốc", "Китай"},
        {{"TW"}, "country_taiwan", "Taiwan", "中国台湾", "Đài Loan", "Тайвань"},
        {{"ALL"}, "country_all_regions", "All Regions", "全部地区", "Tất cả", "Все регионы"},
        {{"AUTO"}, "country_auto", "Auto", "自动", "Tự động", "Авто"},
        {{"NL"}, "country_netherlands", "Netherlands", "荷兰", "Hà Lan", "Нидерланды"},
        {{"RU"}, "country_russia", "Russia", "俄罗斯", "Nga", "Россия"},
        {{"TR"}, "country_turkey", "Turkey", "土耳其", "Thổ Nhĩ Kỳ", "Турция"},
        {{"IT"}, "country_italy", "Italy", "意大利", "Ý", "Италия"},
        {{"ES"}, "country_spain", "Spain", "西班牙", "Tây Ban Nha", "Испания"},
        {{"SE"}, "country_sweden", "Sweden", "瑞典", "Thụy Điển", "Швеция"},
        {{"CH"}, "country_switzerland", "Switzerland", "瑞士", "Thụy Sĩ", "Швейцария"},
        {{"UA"}, "country_ukraine", "Ukraine", "乌克兰", "Ukraina", "Украина"},
        {{"PL"}, "country_poland", "Poland", "波兰", "Ba Lan", "Польша"},
        {{"ID", "IDN"}, "country_indonesia", "Indonesia", "印度尼西亚", "Indonesia", "Индонезия"},
        {{"TH"}, "country_thailand", "Thailand", "泰国", "Thái Lan", "Таиланд"},
        {{"VN"}, "country_vietnam", "Vietnam", "越南", "Việt Nam", "Вьетнам"},
        {{"MY"}, "country_malaysia", "Malaysia", "马来西亚", "Malaysia", "Малайзия"},
        {{"PH"}, "country_philippines", "Philippines", "菲律宾", "Philippines", "Филиппины"},
        {{"BR"}, "country_brazil", "Brazil", "巴西", "Brazil", "Бразилия"},
        {{"AR"}, "country_argentina", "Argentina", "阿根廷", "Argentina", "Аргентина"},
        {{"MX"}, "country_mexico", "Mexico", "墨西哥", "Mexico", "Мексика"},
        {{"ZA"}, "country_south_africa", "South Africa", "南非", "Nam Phi", "ЮАР"},
        {{"AE"}, "country_uae", "UAE", "阿联酋", "UAE", "ОАЭ"},
        {{"IL"}, "country_israel", "Israel", "以色列", "Israel", "Израиль"},
        {{"PT"}, "country_portugal", "Portugal", "葡萄牙", "Bồ Đào Nha", "Португалия"},
        {{"IE"}, "country_ireland", "Ireland", "爱尔兰", "Ireland", "Ирландия"},
        {{"FI"}, "country_finland", "Finland", "芬兰", "Phần Lan", "Финляндия"},
        {{"DK"}, "country_denmark", "Denmark", "丹麦", "Đan Mạch", "Дания"},
        {{"NO"}, "country_norway", "Norway", "挪威", "Na Uy", "Норвегия"},
        {{"NZ"}, "country_new_zealand", "New Zealand", "新西兰", "New Zealand", "Новая Зеландия"},
        {{"AT"}, "country_austria", "Austria", "奥地利", "Áo", "Австрия"},
        {{"RO"}, "country_romania", "Romania", "罗马尼亚", "Romania", "Румыния"},
        {{"CZ"}, "country_czech_republic", "Czech Republic", "捷克", "Cộng hòa Séc", "Чехия"},
        {{"HU"}, "country_hungary", "Hungary", "匈牙利", "Hungary", "Венгрия"},
        {{"BE"}, "country_belgium", "Belgium", "比利时", "Bỉ", "Бельгия"},
        {{"BG"}, "country_bulgaria", "Bulgaria", "保加利亚", "Bulgaria", "Болгария"},
        {{"GR"}, "country_greece", "Greece", "希腊", "Hy Lạp", "Греция"},
        {{"IS"}, "country_iceland", "Iceland", "冰岛", "Iceland", "Исландия"},
        {{"CL"}, "country_chile", "Chile", "智利", "Chile", "Чили"},
        {{"CO"}, "country_colombia", "Colombia", "哥伦比亚", "Colombia", "Колумбия"},
        {{"PE"}, "country_peru", "Peru", "秘鲁", "Peru", "Перу"},
        {{"SA"}, "country_saudi_arabia", "Saudi Arabia", "沙特阿拉伯", "Ả Rập Xê Út", "Саудовская Аравия"},
        {{"EG"}, "country_egypt", "Egypt", "埃及", "Ai Cập", "Египет"},
        {{"KZ"}, "country_kazakhstan", "Kazakhstan", "哈萨克斯坦", "Kazakhstan", "Казахстан"},
    };
    return rows;
}

QString NodeSheetController::countryNameIn(const QString& code, const QString& fallback, const QString& language) {
    const QString upper = code.toUpper();
    for (const CountryRow& row : countryRows()) {
        if (!row.codes.contains(upper))
            continue;
        if (language == u"zh")
            return row.chinese;
        if (language == u"vi")
            return row.vietnamese;
        if (language == u"ru")
            return row.russian;
        return row.english;
    }
    return fallback;
}

QString NodeSheetController::countryName(const QString& code, const QString& fallback) const {
    return countryNameIn(code, fallback, AppLocalizations::currentLanguage());
}
