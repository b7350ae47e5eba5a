#pragma once

// What must hold of the terminal line reader and splitter for any bytes a peer sends: the line
// is the same however the bytes arrive, never longer than the limit, and what is split from it
// is exactly its words, each of which a terminal could send again. Shared by the fuzz target and
// the terminal control test, which replays its corpus and the inputs it once failed on.
#include "ControlLine.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace controlline::invariants {

// Feeds `input` as a socket might deliver it, `step` bytes at a time at most (0: all at once),
// never more than the reader has room for; `taken` is how much it took.
inline LineReader readLine(QByteArrayView input, qsizetype step, qsizetype* taken) {
    LineReader reader;
    *taken = 0;
    while (reader.status() == LineReader::Status::Incomplete && *taken < input.size()) {
        const qsizetype offered =
            std::min({step > 0 ? step : input.size(), reader.room(), input.size() - *taken});
        const qsizetype took = reader.feed(input.sliced(*taken, offered));
        if (took < 0 || took > offered)
            return LineReader();
        *taken += took;
        if (took < offered && reader.status() != LineReader::Status::Complete)
            return LineReader(); // it refused bytes it had room for
    }
    return reader;
}

// "" when all holds for `input`, else what does not.
inline QString violation(QByteArrayView input) {
    using Status = LineReader::Status;
    qsizetype taken = 0;
    const LineReader whole = readLine(input, 0, &taken);

    // what the bytes say by themselves
    const qsizetype lineFeed = input.indexOf('\n');
    Status expected = Status::Incomplete;
    if (lineFeed >= 0 && lineFeed <= kMaxLineBytes)
        expected = Status::Complete;
    else if (input.size() > kMaxLineBytes)
        expected = Status::TooLong;
    if (whole.status() != expected)
        return QStringLiteral("status %1 where the bytes say %2").arg(int(whole.status())).arg(int(expected));
    const qsizetype expectedTaken = expected == Status::Complete  ? lineFeed + 1
                                    : expected == Status::TooLong ? kMaxLineBytes + 1
                                                                  : input.size();
    if (taken != expectedTaken)
        return QStringLiteral("took %1 bytes, not %2").arg(taken).arg(expectedTaken);
    for (const qsizetype step : {1, 2, 7, 1000}) {
        qsizetype piecesTaken = 0;
        const LineReader pieces = readLine(input, step, &piecesTaken);
        if (pieces.status() != whole.status() || pieces.line() != whole.line() || piecesTaken != taken)
            return QStringLiteral("read %1 bytes at a time, the line differs").arg(step);
    }
    if (expected != Status::Complete)
        return QString();

    QByteArray line = input.first(lineFeed).toByteArray();
    if (line.endsWith('\r'))
        line.chop(1);
    if (whole.line() != line)
        return QStringLiteral("the line is not the bytes before the line feed");

    // split: only UTF-8 text without control characters, into exactly its words
    const bool text =
        QString::fromUtf8(line).toUtf8() == line &&
        std::none_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; });
    const std::optional<QStringList> args = splitArguments(line);
    if (args.has_value() != text)
        return text ? QStringLiteral("text refused") : QStringLiteral("bytes that are not text accepted");
    if (!args)
        return QString();
    if (!std::all_of(args->cbegin(), args->cend(), isSendable))
        return QStringLiteral("an argument a terminal could not send");
    QByteArrayList words = line.split(' ');
    words.removeAll(QByteArray());
    if (args->join(u' ').toUtf8() != words.join(' '))
        return QStringLiteral("the arguments are not the line's words");
    if (splitArguments(args->join(u' ').toUtf8()) != args)
        return QStringLiteral("the arguments, sent again, split differently");
    return QString();
}

} // namespace controlline::invariants
