#pragma once

#include "model/ProxyNode.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The node sheet's region rows, grouped by region in the sheet's order. Each row knows whether
// it opens or closes its group (the group caption and the card's rounded ends), its latency and
// whether it is the selection; a delay that arrives or a new selection changes only the rows it
// concerns.
class NodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the node sheet")

public:
    enum Role {
        SourceRole = Qt::UserRole + 1, // the region code, "HK"
        TitleRole,                     // the node's own title
        TagRole,                       // the outbound tag, "HK-auto"
        NameRole,                      // the region's name in the interface language
        CaptionRole,                   // the group's caption (the same for every row of a group)
        GroupStartRole,
        GroupEndRole,
        LatencyRole,
        SelectedRole,
        DelayColorRole,
        SignalLevelRole,
        BadgeRole, // "connected", "fast" or ""
        BadgeTextRole,
        LoadTextRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds the rows: one group per region in `groupOrder` (code → caption), holding that
    // region's nodes in list order; a region without nodes shows nothing.
    void setNodes(const QList<ProxyNode>& nodes, const QList<std::pair<QString, QString>>& groupOrder);
    // The measured delays by outbound tag; only rows whose latency changes are reported.
    void setDelays(const QMap<QString, int>& delays);
    // The selected outbound tag; only the rows whose selection changes are reported.
    void setSelectedTag(const QString& tag);
    // The interface language has changed: every row's names, captions and labels are reported.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of a region code, or -1.
    int rowOf(const QString& source) const;

private:
    struct Row {
        ProxyNode node;
        QString tag;
        QString caption;
        QString groupTitle; // the caption when the sheet does not name the region
        bool groupStart = false;
        bool groupEnd = false;
        int latency = 0;
    };

    QList<Row> m_rows;
    QMap<QString, int> m_delays;
    QString m_selectedTag;
};
