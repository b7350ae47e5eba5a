/*
 * Flattens the sheet's nodes into one row per node and serves them to the view by role. Tag,
 * caption, group ends and latency are worked out when the rows are built and then stored;
 * selection, colour, badge and load are worked out in data() through NodeSheetController's static
 * rules. Delays and the selected tag are kept apart from the rows, so they may be set before or
 * after setNodes. Later updates change rows in place and report the roles they touch.
 */
#include "NodeListModel.h"

#include "NodeSheetController.h"
#include "model/Regions.h"
#include "utils/AppLocalizations.h"

// A node whose source is missing from groupOrder gets no row.
void NodeListModel::setNodes(const QList<ProxyNode>& nodes,
                             const QList<std::pair<QString, QString>>& groupOrder) {
    const QString language = AppLocalizations::currentLanguage();
    QList<Row> rows;
    for (const auto& [code, title] : groupOrder) {
        const qsizetype first = rows.size();
        for (const ProxyNode& node : nodes) {
            if (node.source != code)
                continue;
            Row row;
            row.node = node;
            row.tag = regions::tagOf(node.source);
            row.caption = NodeSheetController::countryNameIn(code, title, language);
            row.groupTitle = title;
            row.latency = NodeSheetController::rowLatency(m_delays, node.source);
            rows.append(row);
        }
        // A group of one row is both start and end; an empty group must be skipped, since
        // rows[first] would lie past the end.
        if (rows.size() > first) {
            rows[first].groupStart = true;
            rows.last().groupEnd = true;
        }
    }
    // The rows are built beforehand, so views see either the old list or the complete new one.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void NodeListModel::setDelays(const QMap<QString, int>& delays) {
    m_delays = delays;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // A missing delay and 0 both read as 58, so a first measurement of 58 reports nothing.
        const int latency = NodeSheetController::rowLatency(m_delays, m_rows[i].node.source);
        if (latency == m_rows[i].latency)
            continue;
        m_rows[i].latency = latency;
        const QModelIndex at = index(int(i));
        emit dataChanged(
            at, at, {LatencyRole, DelayColorRole, SignalLevelRole, BadgeRole, BadgeTextRole, LoadTextRole});
    }
}

void NodeListModel::setSelectedTag(const QString& tag) {
    const QString previous = std::exchange(m_selectedTag, tag);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // True when the row's state is the same before and after. From "HK-auto" to "JP-auto", the
        // HK rows go from true to false and the JP rows from false to true, so both are reported;
        // the rest are skipped.
        if ((m_rows[i].tag == previous) == (m_rows[i].tag == tag))
            continue;
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at, {SelectedRole, BadgeRole, BadgeTextRole});
    }
}

void NodeListModel::retranslate() {
    // Without rows, index(0) and index(-1) would be invalid ends for dataChanged.
    if (m_rows.isEmpty())
        return;
    // Captions are stored and must be renewed here; the name, badge and load texts are translated
    // on each read and need only the signal.
    const QString language = AppLocalizations::currentLanguage();
    for (Row& row : m_rows)
        row.caption = NodeSheetController::countryNameIn(row.node.source, row.groupTitle, language);
    emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                     {NameRole, CaptionRole, BadgeTextRole, LoadTextRole});
}

int NodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NodeListModel::rowOf(const QString& source) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].node.source == source)
            return int(i);
    return -1;
}

QVariant NodeListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_rows[index.row()];
    const bool selected = row.tag == m_selectedTag;
    using Sheet = NodeSheetController;
    switch (Role(role)) {
    case SourceRole:
        return row.node.source;
    case TitleRole:
        return row.node.title;
    case TagRole:
        return row.tag;
    case NameRole:
        // Falls back to the node's own title, while the caption falls back to the group's.
        return Sheet::countryNameIn(row.node.source, row.node.title, AppLocalizations::currentLanguage());
    case CaptionRole:
        return row.caption;
    case GroupStartRole:
        return row.groupStart;
    case GroupEndRole:
        return row.groupEnd;
    case LatencyRole:
        return row.latency;
    case SelectedRole:
        return selected;
    case DelayColorRole:
        return Sheet::colourOf(Sheet::delayColour(row.latency));
    case SignalLevelRole:
        return Sheet::signalLevel(row.latency);
    case BadgeRole: {
        const Sheet::Badge badge = Sheet::badge(row.latency, selected);
        return badge == Sheet::Badge::Connected ? QStringLiteral("connected")
               : badge == Sheet::Badge::Fast    ? QStringLiteral("fast")
                                                : QString();
    }
    case BadgeTextRole:
        return Sheet::badgeText(Sheet::badge(row.latency, selected));
    case LoadTextRole:
        return Sheet::loadText(row.latency);
    }
    return {};
}

QHash<int, QByteArray> NodeListModel::roleNames() const {
    return {{SourceRole, "source"},
            {TitleRole, "title"},
            {TagRole, "tag"},
            {NameRole, "name"},
            {CaptionRole, "caption"},
            {GroupStartRole, "groupStart"},
            {GroupEndRole, "groupEnd"},
            {LatencyRole, "latency"},
            {SelectedRole, "selected"},
            {DelayColorRole, "delayColor"},
            {SignalLevelRole, "signalLevel"},
            {BadgeRole, "badge"},
            {BadgeTextRole, "badgeText"},
            {LoadTextRole, "loadText"}};
}
