// The configuration pipeline a connect runs through, on configurations of 10 KB, 1 MB and
// 10 MB: decrypt, parse and re-encode (control port moved), adapt for the core, extract the
// selector's members, filter and sort them. Reported per megabyte so growth can be compared.
#include "engine/CoreConfig.h"
#include "engine/NodeList.h"
#include "utils/ConfigCipher.h"
#include "utils/Json.h"
#include "utils/Settings.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>

namespace {

// Shaped like a provider's configuration: per region a handful of servers and a group over
// them, a selector over the groups, rules and DNS around them.
QByteArray makeConfig(std::size_t targetBytes) {
    // There are 24 regions, and the server loop below takes them in turn, so each group ends up
    // with an equal share of servers, give or take one.
    const QStringList regions = {"HK", "SG", "JP", "TW", "VN", "MY", "KR", "US", "CA", "GB", "FR", "TR",
                                 "AE", "NZ", "DE", "RU", "BR", "AU", "IN", "NL", "SE", "CH", "IT", "ES"};
    Json config = Json::parse(R"({"log":{"level":"info"},
        "dns":{"servers":[{"tag":"remote","address":"tls://1.1.1.1"}]},
        "inbounds":[{"type":"mixed","tag":"mixed-in","listen":"127.0.0.1","listen_port":7890}],
        "outbounds":[],
        "route":{"rules":[{"ip_is_private":true,"outbound":"direct"}],"final":"select"},
        "experimental":{"clash_api":{"external_controller":"127.0.0.1:13564"}}})");
    Json servers = Json::array();
    std::vector<Json> members(regions.size(), Json::array());
    // A running estimate of the output length. It avoids dumping the growing document on every
    // pass, which would make building the 10 MB case quadratic.
    std::size_t size = config.dump().size();
    for (int i = 0; size < targetBytes; ++i) {
        // Servers go round the regions while the number counts completed rounds: i = 25 gives r =
        // 1 and 25 / 24 + 1 = 2, hence the tag "SG-002". Tags stay unique because the pair of
        // region and round never repeats.
        const int r = i % int(regions.size());
        const std::string tag = QStringLiteral("%1-%2")
                                    .arg(regions[r])
                                    .arg(i / regions.size() + 1, 3, 10, QChar('0'))
                                    .toStdString();
        // The port stays within 20000 to 59999 however many servers are made, and the password
        // differs per server.
        Json server = {{"type", "shadowsocks"},    {"tag", tag},
                       {"server", "203.0.113.10"}, {"server_port", 20000 + i % 40000},
                       {"method", "aes-256-gcm"},  {"password", "p4ssw0rd-" + std::to_string(i * 7919)}};
        // The tag is written twice, once in the server and once in its group's list. The extra 4
        // covers the second copy's two quotes and a comma, plus the comma after the server. The
        // selector and the group objects are not counted, so the result comes out a little above
        // the target.
        size += server.dump().size() + tag.size() + 4;
        servers.push_back(std::move(server));
        members[r].push_back(tag);
    }
    Json selector = {{"type", "selector"}, {"tag", "select"}};
    selector["outbounds"] = Json::array({"ALL-auto"});
    for (const QString& region : regions)
        selector["outbounds"].push_back((region + "-auto").toStdString());
    config["outbounds"].push_back(selector);
    for (int r = 0; r < regions.size(); ++r)
        config["outbounds"].push_back(
            {{"type", "urltest"}, {"tag", (regions[r] + "-auto").toStdString()}, {"outbounds", members[r]}});
    // The servers are moved out to avoid copying megabytes of JSON; the array holds only empty
    // values afterwards.
    for (Json& s : servers)
        config["outbounds"].push_back(std::move(s));
    config["outbounds"].push_back({{"type", "direct"}, {"tag", "direct"}});
    return QByteArray::fromStdString(config.dump());
}

// Both fields hold Base64 text, the form in which they are handed to ConfigCipher::decryptAES.
struct Encrypted {
    QString cipher;
    QString iv;
};

// AES-256-CBC reads 32 bytes from the key pointer and 16 from the IV, so the configured key must
// be at least 32 bytes long in UTF-8. The constant IV makes the same input give the same
// ciphertext in every run.
Encrypted encrypt(const QByteArray& plain) {
    const QByteArray key = Settings::configKey().toUtf8();
    const QByteArray iv = QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // CBC padding adds 1 to 16 bytes, so 32 spare bytes are enough. For 10240 bytes of input, the
    // update writes n = 10240, the final call adds tail = 16, and the buffer is cut to 10256.
    QByteArray out(plain.size() + 32, Qt::Uninitialized);
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    // The last padded block goes directly behind what the update wrote, hence the offset n.
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    out.truncate(n + tail);
    return {QString::fromLatin1(out.toBase64()), QString::fromLatin1(iv.toBase64())};
}

// Everything after decryption: prepare, adapt for the core, list the regions.
void afterDecrypt(const QString& plain) {
    const QString prepared = nodelist::prepareConfig(plain);
    // A failed adaptation becomes an empty string, so the run carries on and the selector work
    // below is still measured.
    const QString forCore =
        coreconfig::adapt(prepared, QStringLiteral("secret"), QStringLiteral("/tmp")).value_or(QString());
    const QStringList regions =
        nodelist::sortRegions(nodelist::regionOutbounds(nodelist::selectorMembers(prepared)));
    // Using the sizes keeps the compiler from dropping the work whose results nobody reads.
    benchmark::DoNotOptimize(forCore.size());
    benchmark::DoNotOptimize(regions.size());
}

void BM_ConfigPipeline(benchmark::State& state) {
    // Building and encrypting happen before the loop, so neither is part of the measured time.
    const QByteArray plain = makeConfig(std::size_t(state.range(0)));
    const Encrypted input = encrypt(plain);
    for (auto _ : state)
        afterDecrypt(ConfigCipher::decryptAES(input.cipher, input.iv));
    const double megabytes = double(plain.size()) / (1024 * 1024);
    // Throughput counts the plain configuration's bytes, not the longer Base64 text, so it
    // compares directly with the other two benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.size());
    state.counters["config_MB"] = megabytes;
    // The rate is megabytes per second and the inversion turns it into seconds per megabyte: 100
    // iterations over 1 MB in 2 s give 50, shown as 0.02. A value that stays level across the
    // sizes means linear growth.
    state.counters["s_per_MB"] = benchmark::Counter(double(state.iterations()) * megabytes,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
}

// The two halves on their own: decryption, and everything after it.
void BM_Decrypt(benchmark::State& state) {
    const QByteArray plain = makeConfig(std::size_t(state.range(0)));
    const Encrypted input = encrypt(plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigCipher::decryptAES(input.cipher, input.iv).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.size());
}

void BM_AfterDecrypt(benchmark::State& state) {
    // The conversion to UTF-16 is done once, outside the loop, because the pipeline steps take a
    // QString.
    const QString plain = QString::fromUtf8(makeConfig(std::size_t(state.range(0))));
    for (auto _ : state)
        afterDecrypt(plain);
    // Converted back to UTF-8 to count bytes, since QString::size() counts UTF-16 units. This runs
    // after the loop and is not timed.
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.toUtf8().size());
}

} // namespace

// The arguments are target sizes in bytes: 10240, 1048576 and 10485760.
BENCHMARK(BM_ConfigPipeline)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decrypt)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfterDecrypt)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Written out instead of using BENCHMARK_MAIN() so that the log filter is in place before the
// first benchmark runs.
int main(int argc, char** argv) {
    // The pipeline's own log lines would be measured too.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
