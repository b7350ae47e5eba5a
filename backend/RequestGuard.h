#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Reads along with the HTTP server, ahead of it: the bytes of one connection in the order they
// arrive, before the server takes them. Qt's server (6.4) holds a request's head, its body and
// the bytes they came in as in memory until the request is complete, with no limit of its own;
// this judges the request while it is still coming, from its head (a declared length) and from
// the bytes that follow the head (a chunked body, or one longer than declared).
class RequestGuard {
public:
    enum class Verdict { Pass, HeadTooLarge, BodyTooLarge };

    // The next bytes of the connection. Once refused, a request stays refused.
    Verdict feed(QByteArrayView bytes);
    // The server has taken one whole request; `unread`, bytes already fed, begin the next.
    Verdict nextRequest(QByteArrayView unread);

    // The request being received, once its head is complete: for the log line of a refusal.
    QByteArray method() const;
    QByteArray path() const;

private:
    // Where the head ends in m_head (after its empty line), or -1 while that has not come.
    qsizetype findHeadEnd();
    Verdict judgeHead() const;

    Verdict m_verdict = Verdict::Pass;
    qsizetype m_received = 0;  // bytes of this request so far, blank lines before it included
    qsizetype m_blank = 0;     // of those, the blank lines before it
    qsizetype m_headSize = -1; // where its head ended within those; -1 while it has not
    QByteArray m_head;         // the head as far as it came, from the request line on
    qsizetype m_scanFrom = 0;  // where in m_head the search for the head's end goes on
};
