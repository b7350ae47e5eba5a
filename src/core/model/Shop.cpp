/*
 * Turns the shop's JSON into Product, PayMethods and Order values and builds the body that asks
 * for a new order. Each parser checks for an object first, then reads key by key into a local
 * record, so a throw midway leaves the caller no half-filled one.
 */
#include "model/Shop.h"

#include "utils/ClientPlatform.h"
#include "utils/Dates.h"

#include <stdexcept>

namespace {

void requireObject(const Json& j, const char* what) {
    if (!j.is_object())
        throw std::invalid_argument(std::string(what) + " is not a JSON object");
}

QString requiredText(const Json& j, const char* key) {
    auto it = j.find(key);
    // A missing key, a null and a number all end here; empty text passes.
    if (it == j.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be text");
    return toQ(it->get<std::string>());
}

} // namespace

Product Product::fromJson(const Json& j) {
    requireObject(j, "product");
    Product p;
    p.id = json::optText(j, "id");
    p.name = json::optText(j, "name");
    p.price = json::optInteger(j, "price");
    // Kept as raw JSON of whatever type arrives; an absent key and an explicit null both leave
    // null.
    if (auto it = j.find("description"); it != j.end())
        p.description = *it;
    p.status = json::optInteger(j, "status");
    json::optText(j, "sku_id"); // type enforced, not kept
    p.ios = json::optText(j, "ios");
    // Read only so that a wrong type fails the product, like sku_id.
    json::optInteger(j, "original_price");
    json::optInteger(j, "bonus_days");
    json::optInteger(j, "days_count");
    p.androidShow = json::optText(j, "android_show");
    return p;
}

PayMethods PayMethods::fromJson(const Json& j) {
    requireObject(j, "payment method");
    // Braces evaluate left to right, so the error names the first bad key.
    return PayMethods{requiredText(j, "id"), requiredText(j, "name"), requiredText(j, "pmid")};
}

QList<PayMethods> PayMethods::listFromJson(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument("payment methods are not a list");
    QList<PayMethods> out;
    // One bad item throws away the items already parsed; an empty list gives an empty result.
    for (const Json& item : list)
        out << fromJson(item);
    return out;
}

Order Order::fromJson(const Json& j) {
    requireObject(j, "order");
    Order o;
    o.id = json::optText(j, "id");
    o.productId = json::optText(j, "product_id");
    o.productName = json::optText(j, "product_name");
    o.status = json::optText(j, "status");
    o.paymentMethod = json::optText(j, "payment_method");
    o.totalAmount = json::optInteger(j, "total_amount");
    o.payStatus = json::optText(j, "pay_status");
    o.reallyAmount = json::optInteger(j, "really_amount");
    o.createdAt = Dates::optional(j, "created_at");
    return o;
}

Json orderCreationBody(const QString& productId, const QString& payType) {
    // Each inner pair starts with a string, so the braces build an object, not an array.
    return Json{
        {"platform", clientplatform::kName}, {"product_id", toStd(productId)}, {"pay_type", toStd(payType)}};
}
