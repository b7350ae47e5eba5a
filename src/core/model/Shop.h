#pragma once

#include "utils/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The shop's records. Parsers accept exactly the documented types; anything else throws,
// which fails the whole list it belongs to.

struct Product {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<int> price; // hundredths of the currency unit
    Json description = nullptr;
    std::optional<int> status;
    std::optional<QString> ios;
    std::optional<QString> androidShow; // "2": offered by this client, "1": another list

    static Product fromJson(const Json& j);
};

struct PayMethods {
    QString id;
    QString name;
    QString pmId;

    static PayMethods fromJson(const Json& j);
    static QList<PayMethods> listFromJson(const Json& list);
};

struct Order {
    std::optional<QString> id;
    std::optional<QString> productId;
    std::optional<QString> productName;
    std::optional<QString> status;
    std::optional<QString> paymentMethod;
    std::optional<int> totalAmount;
    std::optional<QString> payStatus;
    std::optional<int> reallyAmount;
    std::optional<QDateTime> createdAt;

    bool isPaid() const { return status == QStringLiteral("PAID"); }
    static Order fromJson(const Json& j);
};

// The body of an order creation: platform, product and payment path.
Json orderCreationBody(const QString& productId, const QString& payType);
