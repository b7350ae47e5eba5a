#pragma once

#include "api/BaseResponse.h"
#include "model/Shop.h"

#include <QCoro/QCoroTask>
#include <QList>

// The backend's endpoints, grouped by area. Each builds its path (and at most one fixed
// field) and hands the envelope back unchanged; callers judge `code`.

class UserRequest {
public:
    static QCoro::Task<BaseResponse> login(Json body);
    static QCoro::Task<BaseResponse> getUserInfo();
    static QCoro::Task<BaseResponse> sendDeviceCode(Json body);
    static QCoro::Task<BaseResponse> bindAccount(Json body);
    // Signs the device `deviceId` out of its account.
    static QCoro::Task<BaseResponse> logout(QString deviceId);
    static QCoro::Task<BaseResponse> registerAccount(Json body); // "register" is a keyword here
    static QCoro::Task<BaseResponse> forget(Json body);
    // Deletes the signed-in account on the server.
    static QCoro::Task<BaseResponse> deleteAccount();
};

class ProxyRequest {
public:
    static QCoro::Task<BaseResponse> getConfigs(Json body);
};

class CommonRequest {
public:
    static QCoro::Task<BaseResponse> getConfig();
};

class ProductRequest {
public:
    static QCoro::Task<BaseResponse> products();
};

class OrderRequest {
public:
    static QCoro::Task<BaseResponse> getPayType();
    static QCoro::Task<BaseResponse> createOrder(Json body);
    static QCoro::Task<BaseResponse> createPassionOrder(Json body);
    static QCoro::Task<BaseResponse> fetchOrderByID(Json orderId);
};

// The products this client may offer, in the server's order; empty when the call fails.
// Throws std::runtime_error when no answer arrives within 5 seconds, and the record
// parser's error for a malformed product.
QCoro::Task<QList<Product>> loadProductData();
