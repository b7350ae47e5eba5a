/*
 * Keeps accounts, sessions, verification codes, products and orders in one SQLite database. The
 * methods build a Query, which prepares, binds and runs its statement at once, and wrap steps that
 * must succeed together in a Transaction. Both classes find the connection by name, so the
 * statements fall inside the open transaction. open() has to succeed before the other calls, since
 * it registers that connection and migrates the schema. Database failures surface as StoreError,
 * which open() turns into a return value; a lookup that finds nothing gives an empty optional or a
 * result code.
 */
#include "Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <initializer_list>

namespace {

constexpr int kSchemaVersion = 2;
// A verification code stops working after this many wrong guesses.
constexpr int kMaxCodeAttempts = 5;
// The 64-bit type keeps days times seconds from overflowing: 25000 days make 2160000000 seconds,
// more than a 32-bit int holds.
constexpr qint64 kSecondsPerDay = 86400;

QVariant nullableTime(std::optional<qint64> t) {
    return t ? QVariant(*t) : QVariant(QMetaType::fromType<qint64>());
}

// The null test has to come first, because toLongLong() turns NULL into 0, and an account that
// never had a membership would look like one that ended in 1970.
std::optional<qint64> readNullableTime(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// The state column holds these words. parseState and the SQL in this file spell them out too, so a
// renamed state must change there and in rows already stored.
const char* stateText(SessionState s) {
    switch (s) {
    case SessionState::Active:
        return "active";
    case SessionState::LoggedOut:
        return "logged_out";
    case SessionState::Evicted:
        return "evicted";
    case SessionState::Replaced:
        return "replaced";
    }
    return "logged_out";
}

// Text that matches none of the other words reads as LoggedOut, so an unknown state cannot pass
// for an active session.
SessionState parseState(const QString& s) {
    if (s == QLatin1String("active"))
        return SessionState::Active;
    if (s == QLatin1String("evicted"))
        return SessionState::Evicted;
    if (s == QLatin1String("replaced"))
        return SessionState::Replaced;
    return SessionState::LoggedOut;
}

// Version 1 of the tables, run in array order, so an index follows its table. A database already
// at version 1 skips this list: an edit here would reach new databases only. No foreign keys tie
// account_id to accounts, which lets deleteAccount leave other rows behind.
const char* const kSchema[] = {
    R"(CREATE TABLE accounts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_type TEXT NOT NULL,
        account TEXT NOT NULL,
        key_digest TEXT NOT NULL,
        username TEXT NOT NULL,
        uuid TEXT NOT NULL,
        source TEXT NOT NULL DEFAULT '',
        status INTEGER NOT NULL DEFAULT 1,
        expiration_at INTEGER,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        login_at INTEGER NOT NULL,
        UNIQUE (account_type, account)))",
    R"(CREATE TABLE sessions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        token_hash TEXT NOT NULL UNIQUE,
        account_id INTEGER NOT NULL,
        device_id TEXT NOT NULL,
        state TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        last_seen_at INTEGER NOT NULL,
        ended_at INTEGER))", "CREATE INDEX sessions_by_account ON sessions (account_id, state)",
    R"(CREATE TABLE codes (
        email TEXT PRIMARY KEY,
        code TEXT NOT NULL,
        attempts INTEGER NOT NULL DEFAULT 0,
        expires_at INTEGER NOT NULL))",
    R"(CREATE TABLE products (
        id TEXT PRIMARY KEY,
        position INTEGER NOT NULL,
        name TEXT NOT NULL,
        price INTEGER NOT NULL,
        description TEXT NOT NULL,
        status INTEGER NOT NULL,
        sku_id TEXT NOT NULL,
        ios TEXT NOT NULL,
        activity_desc TEXT NOT NULL,
        original_price INTEGER NOT NULL,
        bonus_days INTEGER NOT NULL,
        days_count INTEGER NOT NULL,
        android_show TEXT NOT NULL))",
    R"(CREATE TABLE orders (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id INTEGER NOT NULL,
        product_id TEXT NOT NULL,
        product_name TEXT NOT NULL,
        amount INTEGER NOT NULL,
        days INTEGER NOT NULL,
        pay_type TEXT NOT NULL,
        channel TEXT NOT NULL,
        paid INTEGER NOT NULL DEFAULT 0,
        paid_at INTEGER,
        created_at INTEGER NOT NULL))",
};

// Version 2: each order carries the secret its payment page is reached by.
const char* const kPayTokens[] = {
    "ALTER TABLE orders ADD COLUMN pay_token TEXT",
    "CREATE UNIQUE INDEX orders_pay_token ON orders (pay_token)",
};

} // namespace

// Runs one prepared statement; a failure of the database is an exception, never a silent miss.
class Query {
public:
    // The constructor does all the work, so a bare Query(...) line is a complete write. Values
    // fill the ? marks from left to right and must be listed in that order. The false argument
    // fetches the registered connection without trying to open it.
    Query(const QString& connection, const char* sql, std::initializer_list<QVariant> values)
        : m_query(QSqlDatabase::database(connection, false)) {
        if (!m_query.prepare(QString::fromUtf8(sql)))
            fail(sql);
        for (const QVariant& v : values)
            m_query.addBindValue(v);
        if (!m_query.exec())
            fail(sql);
    }

    bool next() { return m_query.next(); }
    QVariant value(const char* column) const { return m_query.value(QString::fromLatin1(column)); }
    QVariant value(int index) const { return m_query.value(index); }
    int affected() const { return m_query.numRowsAffected(); }
    qint64 lastId() const { return m_query.lastInsertId().toLongLong(); }

private:
    // The two-argument arg() fills both places in one pass, so a percent sign in the statement is
    // not taken for a place marker.
    [[noreturn]] void fail(const char* sql) {
        throw StoreError(QStringLiteral("database error in \"%1\": %2")
                             .arg(QString::fromUtf8(sql).simplified(), m_query.lastError().text())
                             .toStdString());
    }

    QSqlQuery m_query;
};

// Commits on request, rolls back otherwise (also when an exception passes through).
class Transaction {
public:
    // SQLite refuses a BEGIN inside an open transaction, so a method holding one must not call
    // another that starts its own. If the begin fails, the constructor throws and the destructor
    // never runs, so nothing is rolled back.
    explicit Transaction(const QString& connection) : m_db(QSqlDatabase::database(connection, false)) {
        if (!m_db.transaction())
            throw StoreError("cannot begin a transaction: " + m_db.lastError().text().toStdString());
    }
    ~Transaction() {
        if (!m_done)
            m_db.rollback();
    }
    // m_done is set only after the commit went through; a failed one throws with it still false,
    // and the destructor then rolls back.
    void commit() {
        if (!m_db.commit())
            throw StoreError("cannot commit: " + m_db.lastError().text().toStdString());
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

namespace {

Account readAccount(const Query& q) {
    Account a;
    a.id = q.value("id").toLongLong();
    a.accountType = q.value("account_type").toString();
    a.account = q.value("account").toString();
    a.keyDigest = q.value("key_digest").toString();
    a.username = q.value("username").toString();
    a.uuid = q.value("uuid").toString();
    a.source = q.value("source").toString();
    a.status = q.value("status").toInt();
    a.expirationAt = readNullableTime(q.value("expiration_at"));
    a.createdAt = q.value("created_at").toLongLong();
    a.updatedAt = q.value("updated_at").toLongLong();
    a.loginAt = q.value("login_at").toLongLong();
    return a;
}

Product readProduct(const Query& q) {
    Product p;
    p.id = q.value("id").toString();
    p.name = q.value("name").toString();
    p.price = q.value("price").toInt();
    p.description = q.value("description").toString();
    p.status = q.value("status").toInt();
    p.skuId = q.value("sku_id").toString();
    p.ios = q.value("ios").toString();
    p.activityDesc = q.value("activity_desc").toString();
    p.originalPrice = q.value("original_price").toInt();
    p.bonusDays = q.value("bonus_days").toInt();
    p.daysCount = q.value("days_count").toInt();
    p.androidShow = q.value("android_show").toString();
    return p;
}

} // namespace

Store::~Store() {
    // The name is set even when open() fails, so a half-opened connection is removed too. The
    // handle on the next line is a temporary, gone before removeDatabase(), which complains about
    // connections still in use.
    if (!m_connection.isEmpty()) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool Store::open(const QString& path, QString* error) {
    // addDatabase() replaces a connection of the same name, so with this fixed one a process can
    // have one open Store at a time. Qt ties a connection to the thread that made it: call the
    // other methods from the thread that called open().
    m_connection = QStringLiteral("orvane-backend-store");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
        return false;
    }
    try {
        Query(m_connection, "PRAGMA journal_mode=WAL", {});
        // The usual pairing with WAL: commits no longer wait for the disk, a crash of the
        // machine may lose the last ones but never corrupts the store.
        Query(m_connection, "PRAGMA synchronous=NORMAL", {});
        Query(m_connection, "PRAGMA busy_timeout=2000", {});
        migrate();
    } catch (const StoreError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

// A new file reports version 0 and gets both steps, version 1 gets the payment tokens only, and
// version 2 or higher is left alone. The number is written in the same transaction as the tables,
// so a failure part-way leaves the old schema with its old number.
void Store::migrate() {
    Query version(m_connection, "PRAGMA user_version", {});
    const int current = version.next() ? version.value(0).toInt() : 0;
    if (current >= kSchemaVersion)
        return;

    Transaction tx(m_connection);
    if (current < 1) {
        for (const char* statement : kSchema)
            Query(m_connection, statement, {});
    }
    // Orders from before payment tokens keep none: their pages are no longer reachable.
    for (const char* statement : kPayTokens)
        Query(m_connection, statement, {});
    // PRAGMA takes no bound values; the number is our own constant.
    Query(m_connection, "PRAGMA user_version = 2", {});
    static_assert(kSchemaVersion == 2, "update the PRAGMA above together with the schema version");
    tx.commit();
}

void Store::setProducts(const std::vector<Product>& products) {
    // The columns hold text, never NULL: a field the catalogue left out is stored empty.
    const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    // Deleting and inserting share one transaction: a repeated product id breaks the primary key,
    // throws, and leaves the previous catalogue in place.
    Transaction tx(m_connection);
    Query(m_connection, "DELETE FROM products", {});
    int position = 0;
    for (const Product& p : products) {
        // Twelve values meet thirteen columns because status is the literal 1, whatever p.status
        // says. Positions count from 1 in list order, which products() sorts by.
        Query(m_connection,
              "INSERT INTO products (id, position, name, price, description, status, sku_id, ios, "
              "activity_desc, original_price, bonus_days, days_count, android_show)"
              " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)",
              {p.id, ++position, p.name, p.price, text(p.description), text(p.skuId), text(p.ios),
               text(p.activityDesc), p.originalPrice, p.bonusDays, p.daysCount, p.androidShow});
    }
    tx.commit();
}

std::optional<Account> Store::accountById(qint64 id) {
    Query q(m_connection, "SELECT * FROM accounts WHERE id = ?", {id});
    if (!q.next())
        return std::nullopt;
    return readAccount(q);
}

std::optional<Account> Store::accountByName(const QString& type, const QString& account) {
    Query q(m_connection, "SELECT * FROM accounts WHERE account_type = ? AND account = ?", {type, account});
    if (!q.next())
        return std::nullopt;
    return readAccount(q);
}

// Throws StoreError when the type and account pair exists already. An e-mail account is named by
// the part before the @; otherwise a uuid starting 1b9d6bcd gives user-1b9d6bcd. Reading the row
// back fills in source and status, which the INSERT leaves to their defaults.
Account Store::createAccount(const QString& type, const QString& account, const QString& keyDigest,
                             std::optional<qint64> expirationAt, qint64 now) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString username =
        type == QLatin1String("email") ? account.section(u'@', 0, 0) : QStringLiteral("user-") + uuid.left(8);
    Query q(
        m_connection,
        "INSERT INTO accounts (account_type, account, key_digest, username, uuid, expiration_at, created_at,"
        " updated_at, login_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {type, account, keyDigest, username, uuid, nullableTime(expirationAt), now, now, now});
    auto created = accountById(q.lastId());
    if (!created)
        throw StoreError("a new account vanished right after it was written");
    return *created;
}

void Store::setLoginTime(qint64 accountId, qint64 now) {
    Query(m_connection, "UPDATE accounts SET login_at = ? WHERE id = ?", {now, accountId});
}

void Store::setKeyDigest(qint64 accountId, const QString& keyDigest, qint64 now) {
    Query(m_connection, "UPDATE accounts SET key_digest = ?, updated_at = ? WHERE id = ?",
          {keyDigest, now, accountId});
}

// The row keeps its id, uuid and expiration, so sessions, orders and membership carry over. If
// another e-mail account has this address, the UNIQUE pair makes the update throw.
void Store::bindEmail(qint64 accountId, const QString& email, const QString& keyDigest, qint64 now) {
    Query(m_connection,
          "UPDATE accounts SET account_type = 'email', account = ?, key_digest = ?, username = ?, updated_at "
          "= ?"
          " WHERE id = ?",
          {email, keyDigest, email.section(u'@', 0, 0), now, accountId});
}

void Store::deleteAccount(qint64 accountId) {
    // AUTOINCREMENT does not hand out a deleted id again, so sessions left behind cannot come to
    // point at a later account.
    Transaction tx(m_connection);
    Query(m_connection, "DELETE FROM accounts WHERE id = ?", {accountId});
    // Sessions stay: their tokens must keep answering "no rows" so clients notice the deletion.
    tx.commit();
}

void Store::startSession(qint64 accountId, const QString& deviceId, const QString& tokenHash, int limit,
                         qint64 now) {
    // The driver binds a null QString as SQL NULL; an unknown device is stored as "".
    const QString device = deviceId.isNull() ? QStringLiteral("") : deviceId;
    // Replacing comes before counting, so a new login on a known device does not push out another
    // one. With limit 2 and active sessions 5 and 8 on other devices, inserting 9 orders them 9,
    // 8, 5; OFFSET 2 skips two and 5 is evicted. Had 8 been on the same device, it would be
    // replaced and 5 would stay. LIMIT -1 means no limit; SQLite takes OFFSET only after a LIMIT.
    Transaction tx(m_connection);
    // Unknown devices all share the empty id and must not replace each other; their sessions still
    // count towards the limit.
    if (!device.isEmpty()) {
        Query(m_connection,
              "UPDATE sessions SET state = 'replaced', ended_at = ?"
              " WHERE account_id = ? AND device_id = ? AND state = 'active'",
              {now, accountId, device});
    }
    Query(m_connection,
          "INSERT INTO sessions (token_hash, account_id, device_id, state, created_at, last_seen_at)"
          " VALUES (?, ?, ?, 'active', ?, ?)",
          {tokenHash, accountId, device, now, now});
    Query(m_connection,
          "UPDATE sessions SET state = 'evicted', ended_at = ? WHERE id IN ("
          " SELECT id FROM sessions WHERE account_id = ? AND state = 'active' ORDER BY id DESC LIMIT -1 "
          "OFFSET ?)",
          {now, accountId, limit});
    tx.commit();
}

// Ended sessions are returned as well, so the caller has to look at state before accepting the
// token, and can tell an evicted session from an unknown hash.
std::optional<Session> Store::session(const QString& tokenHash) {
    Query q(m_connection, "SELECT account_id, device_id, state FROM sessions WHERE token_hash = ?",
            {tokenHash});
    if (!q.next())
        return std::nullopt;
    Session s;
    s.accountId = q.value("account_id").toLongLong();
    s.deviceId = q.value("device_id").toString();
    s.state = parseState(q.value("state").toString());
    return s;
}

void Store::touchSession(const QString& tokenHash, qint64 now) {
    Query(m_connection, "UPDATE sessions SET last_seen_at = ? WHERE token_hash = ?", {now, tokenHash});
}

// The state = 'active' condition keeps the first ending: logging out of an evicted session changes
// neither its state nor its ended_at.
void Store::endSession(const QString& tokenHash, qint64 now) {
    Query(m_connection,
          "UPDATE sessions SET state = ?, ended_at = ? WHERE token_hash = ? AND state = 'active'",
          {QString::fromLatin1(stateText(SessionState::LoggedOut)), now, tokenHash});
}

void Store::endAllSessions(qint64 accountId, qint64 now) {
    Query(m_connection,
          "UPDATE sessions SET state = ?, ended_at = ? WHERE account_id = ? AND state = 'active'",
          {QString::fromLatin1(stateText(SessionState::LoggedOut)), now, accountId});
}

// An address has one code at a time. A new one overwrites the old and resets attempts to 0.
void Store::putCode(const QString& email, const QString& code, qint64 expiresAt) {
    Query(m_connection,
          "INSERT INTO codes (email, code, attempts, expires_at) VALUES (?, ?, 0, ?)"
          " ON CONFLICT (email) DO UPDATE SET code = excluded.code, attempts = 0, expires_at = "
          "excluded.expires_at",
          {email, code, expiresAt});
}

CodeCheck Store::useCode(const QString& email, const QString& code, qint64 now) {
    Transaction tx(m_connection);
    Query q(m_connection, "SELECT code, attempts, expires_at FROM codes WHERE email = ?", {email});
    if (!q.next())
        return CodeCheck::Missing;
    // A code is dead at expires_at itself. Five wrong guesses raise attempts from 0 to 5; the
    // sixth call stops here and answers Missing even when the code is right.
    if (q.value("expires_at").toLongLong() <= now || q.value("attempts").toInt() >= kMaxCodeAttempts) {
        Query(m_connection, "DELETE FROM codes WHERE email = ?", {email});
        tx.commit();
        return CodeCheck::Missing;
    }
    if (q.value("code").toString() != code) {
        Query(m_connection, "UPDATE codes SET attempts = attempts + 1 WHERE email = ?", {email});
        // Without this commit the destructor would roll the count back, and wrong guesses would
        // never add up.
        tx.commit();
        return CodeCheck::Wrong;
    }
    Query(m_connection, "DELETE FROM codes WHERE email = ?", {email});
    tx.commit();
    return CodeCheck::Accepted;
}

std::vector<Product> Store::products() {
    std::vector<Product> out;
    Query q(m_connection, "SELECT * FROM products WHERE status = 1 ORDER BY position", {});
    while (q.next())
        out.push_back(readProduct(q));
    return out;
}

std::optional<Product> Store::product(const QString& id) {
    Query q(m_connection, "SELECT * FROM products WHERE id = ? AND status = 1", {id});
    if (!q.next())
        return std::nullopt;
    return readProduct(q);
}

// Name, price and days are copied into the order, so replacing the catalogue later does not alter
// it. A product of 30 days with 5 bonus days is stored as 35. A token already used by another
// order breaks the unique index and throws.
qint64 Store::createOrder(qint64 accountId, const Product& product, const QString& payType,
                          const QString& channel, const QString& payToken, qint64 now) {
    Query q(m_connection,
            "INSERT INTO orders (account_id, product_id, product_name, amount, days, pay_type, channel, "
            "pay_token, created_at)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {accountId, product.id, product.name, product.price, product.daysCount + product.bonusDays,
             payType, channel, payToken, now});
    return q.lastId();
}

std::optional<qint64> Store::orderIdByPayToken(const QString& payToken) {
    if (payToken.isEmpty())
        return std::nullopt;
    Query q(m_connection, "SELECT id FROM orders WHERE pay_token = ?", {payToken});
    if (!q.next())
        return std::nullopt;
    return q.value("id").toLongLong();
}

std::optional<Order> Store::order(qint64 id) {
    Query q(m_connection, "SELECT * FROM orders WHERE id = ?", {id});
    if (!q.next())
        return std::nullopt;
    Order o;
    o.id = q.value("id").toLongLong();
    o.accountId = q.value("account_id").toLongLong();
    o.productId = q.value("product_id").toString();
    o.productName = q.value("product_name").toString();
    o.amount = q.value("amount").toInt();
    o.payType = q.value("pay_type").toString();
    o.channel = q.value("channel").toString();
    o.paid = q.value("paid").toInt() != 0;
    o.paidAt = readNullableTime(q.value("paid_at"));
    o.createdAt = q.value("created_at").toLongLong();
    return o;
}

// With now = 1000000 and 30 days, or 2592000 seconds, a membership ending at 1500000 moves to
// 4092000, while one that ended at 900000 moves to 3592000. COALESCE is needed because SQLite's
// two-argument MAX yields NULL when either is NULL, as for an account that never had a membership.
PayResult Store::payOrder(qint64 id, qint64 now) {
    Transaction tx(m_connection);
    Query q(m_connection, "SELECT account_id, days, paid FROM orders WHERE id = ?", {id});
    if (!q.next())
        return PayResult::NotFound;
    // A second call for the same order stops here, so its days are granted once.
    if (q.value("paid").toInt() != 0)
        return PayResult::AlreadyPaid;
    const qint64 accountId = q.value("account_id").toLongLong();
    const qint64 days = q.value("days").toLongLong();

    Query(m_connection, "UPDATE orders SET paid = 1, paid_at = ? WHERE id = ?", {now, id});
    // A running membership is extended from its end, a lapsed one from now.
    Query(m_connection,
          "UPDATE accounts SET expiration_at = MAX(COALESCE(expiration_at, 0), ?) + ?, updated_at = ? WHERE "
          "id = ?",
          {now, days * kSecondsPerDay, now, accountId});
    tx.commit();
    return PayResult::Paid;
}
