// libFuzzer target: any body the backend could answer. Read as the client reads it (the text
// limits, the document, the envelope, then every record the data could hold), it is taken or
// refused with an exception, never a crash; what is taken stays within the limits.
#include "api/BaseResponse.h"
#include "api/HttpLimits.h"
#include "model/GeoInfo.h"
#include "model/LoginInfo.h"
#include "model/ProxyNode.h"
#include "model/Shop.h"
#include "model/UserInfo.h"
#include "utils/ConfigText.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

template <class Parse> void tryRecord(const Json& value, Parse parse) {
    try {
        parse(value);
    } catch (const std::exception&) {
    }
}

// Every record an answer's data (or an element of it) may be read as.
void readRecords(const Json& data) {
    tryRecord(data, LoginInfo::fromJson);
    tryRecord(data, UserInfo::fromJson);
    tryRecord(data, GeoInfo::fromJson);
    tryRecord(data, ProxyNode::fromJson);
    tryRecord(data, Product::fromJson);
    tryRecord(data, PayMethods::fromJson);
    tryRecord(data, PayMethods::listFromJson);
    tryRecord(data, Order::fromJson);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json document;
    try {
        document = configtext::parse(QByteArrayView(data, qsizetype(size)));
    } catch (const std::exception&) {
        return 0;
    }
    // what was taken writes and reads back the same (both recurse: the limits keep them shallow)
    if (Json::parse(document.dump()) != document)
        fail("the document does not survive a round trip");

    BaseResponse response;
    try {
        response = BaseResponse::fromJson(document);
    } catch (const std::exception&) {
        return 0;
    }
    if (response.messageText().size() > http::limits::kMaxMessageChars + 1)
        fail("a message longer than the limit was kept");
    readRecords(response.data);
    if (response.data.is_array())
        for (const Json& element : response.data)
            readRecords(element);
    (void)response.toString();
    return 0;
}
