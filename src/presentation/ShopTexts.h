#pragma once

#include "flows/PurchaseActions.h"
#include "model/Shop.h"

#include <QString>

// What the membership page and `orvane ctl shop` say, in the interface language.
namespace shoptexts {

// The period a card is titled with: the name's first word, translated when it is a month, a
// year or a day.
QString periodName(const Product& product);
// What the user is told for each state of a confirmed order.
QString confirmationText(PurchaseActions::OrderState state);
QString orderFailedText();
QString noMethodsText();

} // namespace shoptexts
