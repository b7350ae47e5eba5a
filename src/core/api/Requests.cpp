/*
 * Maps each backend operation to a method and path on the shared ApiClient. The endpoint functions
 * are not coroutines themselves: they pass on the client's task, whose envelope the caller judges.
 * loadProductData() goes further, adding a deadline and turning the envelope into Product records.
 */
#include "api/Requests.h"

#include "api/ApiClient.h"
#include "utils/Async.h"
#include "utils/ClientPlatform.h"

#include <chrono>
#include <stdexcept>

namespace {

ApiClient& client() {
    return ApiClient::instance();
}

// Takes the body by value, so the caller's object stays as it was; a "platform" already present is
// overwritten.
Json withPlatform(Json body) {
    body["platform"] = clientplatform::kName;
    return body;
}

} // namespace

// Arguments are moved into the client's by-value parameters, so the returned task holds nothing
// that dies with this function.
QCoro::Task<BaseResponse> UserRequest::login(Json body) {
    return client().post("/v1/login", withPlatform(std::move(body)));
}
QCoro::Task<BaseResponse> UserRequest::getUserInfo() {
    return client().get("/v1/auth/user");
}
QCoro::Task<BaseResponse> UserRequest::sendDeviceCode(Json body) {
    return client().post("/v1/device_code", std::move(body));
}
QCoro::Task<BaseResponse> UserRequest::bindAccount(Json body) {
    return client().post("/v1/auth/user/bind", withPlatform(std::move(body)));
}

// The device is named in the path alone; the request has no body.
QCoro::Task<BaseResponse> UserRequest::logout(QString deviceId) {
    return client().post("/v1/auth/logout/" + deviceId);
}

QCoro::Task<BaseResponse> UserRequest::registerAccount(Json body) {
    return client().post("/v1/register", std::move(body));
}
QCoro::Task<BaseResponse> UserRequest::forget(Json body) {
    return client().post("/v1/forget", std::move(body));
}
QCoro::Task<BaseResponse> UserRequest::deleteAccount() {
    return client().remove("/v1/auth/user");
}

QCoro::Task<BaseResponse> ProxyRequest::getConfigs(Json body) {
    return client().post("/v1/auth/get_configs", std::move(body));
}

QCoro::Task<BaseResponse> CommonRequest::getConfig() {
    return client().get("/v2/config");
}

QCoro::Task<BaseResponse> ProductRequest::products() {
    return client().get("/v2/products");
}

QCoro::Task<BaseResponse> OrderRequest::getPayType() {
    return client().post("/v1/order/pay/methods/RU");
}
QCoro::Task<BaseResponse> OrderRequest::createOrder(Json body) {
    return client().post("/v1/auth/order/create", std::move(body));
}
QCoro::Task<BaseResponse> OrderRequest::createPassionOrder(Json body) {
    return client().post("/v1/auth/order/passion/create", std::move(body));
}

// A string id is taken as its bare text because dump() would keep the JSON quotes: "A7" would turn
// into "\"A7\"" in the path. A number such as 42 dumps to 42 and needs no such care.
QCoro::Task<BaseResponse> OrderRequest::fetchOrderByID(Json orderId) {
    const QString id = orderId.is_string() ? toQ(orderId.get<std::string>()) : toQ(orderId.dump());
    return client().get("/v1/auth/order/" + id);
}

QCoro::Task<QList<Product>> loadProductData() {
    using namespace std::chrono_literals;
    // An empty result means the 5 seconds ran out; a transport failure arrives in time as an
    // envelope with a non-zero code and takes the next branch.
    auto answer = co_await async::withTimeout(ProductRequest::products(), 5s);
    if (!answer)
        throw std::runtime_error("the product list did not arrive within 5 seconds");
    QList<Product> products;
    if (answer->code != 0)
        co_return products;
    // A successful envelope without "data" holds null, which is not an array, so it ends here
    // rather than passing for an empty shop.
    if (!answer->data.is_array())
        throw std::invalid_argument("product list is not a list");
    // An item that fails to parse throws out of the loop, so callers get no partial list.
    for (const Json& item : answer->data)
        products << Product::fromJson(item);
    co_return products;
}
