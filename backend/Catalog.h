#pragma once

#include "Store.h"

#include <QString>
#include <optional>
#include <vector>

// One way to pay, as the payment-method list serves it.
struct PayMethod {
    QString id;
    QString name;
    QString pmid;
};

// What the shop sells and how it can be paid for.
struct Catalog {
    std::vector<Product> products;
    std::vector<PayMethod> methods;
};

namespace catalog {

// Month, quarter and year offered to desktop clients, a week for other platforms only, and
// three payment methods.
Catalog defaults();

// Reads a catalogue file (see README); a key the file leaves out keeps its default. On failure
// returns nothing and sets `error` to a reason a person can act on.
std::optional<Catalog> load(const QString& path, QString* error);

} // namespace catalog
