#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// What a terminal may send over the control socket: one command line of at most kMaxLineBytes
// bytes before its line feed, UTF-8 text without control characters, its arguments separated by
// spaces. Kept apart from the socket, so that anything a peer could send can be fed to it.
namespace controlline {

inline constexpr qsizetype kMaxLineBytes = 4096;

// Collects what a terminal sends up to its first line feed, and never more than one byte beyond
// kMaxLineBytes: a peer that sends a megabyte without a line feed costs that much and no more.
class LineReader {
public:
    enum class Status { Incomplete, Complete, TooLong };

    // Takes what it still needs of `bytes` and says how many it took: nothing once the line is
    // complete or too long, and never a byte after the line feed.
    qsizetype feed(QByteArrayView bytes);
    // How many more bytes it may take; a reader reads no more than this at a time.
    qsizetype room() const;
    Status status() const { return m_status; }
    // The line without its line feed (and without a carriage return before it), once Complete.
    const QByteArray& line() const { return m_line; }

private:
    QByteArray m_line;
    Status m_status = Status::Incomplete;
};

// The arguments of a complete line: its words between spaces. nullopt, and `why` (if given),
// for bytes no terminal of ours sends: text that is not UTF-8, or that holds control characters.
std::optional<QStringList> splitArguments(QByteArrayView line, QString* why = nullptr);

// Whether a terminal can send `argument` as one argument of a line: not empty, with no space and
// no control character in it.
bool isSendable(const QString& argument);

} // namespace controlline
