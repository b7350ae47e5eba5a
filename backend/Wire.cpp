/*
 * Builds the JSON envelope of the API answers and writes one log line per request, masking the
 * secret part of a path first.
 */
#include "Wire.h"

#include <QtDebug>

namespace wire {

QByteArray envelope(int code, const QString& message, nlohmann::ordered_json data) {
    nlohmann::ordered_json out;
    // ordered_json keeps insertion order, so these three assignments fix the order of the fields
    // sent.
    out["code"] = code;
    out["message"] = message.toStdString();
    out["data"] = std::move(data);
    return QByteArray::fromStdString(out.dump());
}

void logRequest(const QString& method, const QString& path, int status, std::optional<int> code) {
    static const QString logoutPrefix = QStringLiteral("/api/v1/auth/logout/");
    static const QString payPrefix = QStringLiteral("/pay/");
    QString shown = path;
    // The size test leaves a bare prefix as it is, so the log shows that nothing followed it.
    if (shown.startsWith(logoutPrefix) && shown.size() > logoutPrefix.size())
        shown = logoutPrefix + QStringLiteral("<device>");
    if (shown.startsWith(payPrefix) && shown.size() > payPrefix.size())
        shown = payPrefix + QStringLiteral("<token>");
    // A decoded path may hold line breaks: no request writes a line of its own.
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    QString line = method + u' ' + shown + u' ' + QString::number(status);
    if (code)
        line += QStringLiteral(" code=%1").arg(*code);
    qInfo().noquote() << line;
}

} // namespace wire
