#pragma once

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

class QLocalSocket;

// Terminal control: `orvane ctl …` talks to the running client over a local socket that only
// the same user can open. Every command runs the same controller path as its button.
class ControlServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QStringList lines;
        int exitCode = 0;
    };

    explicit ControlServer(QObject* parent = nullptr);
    ~ControlServer() override;

    // Listens at socketPath(); false (and logged) when it cannot.
    bool listen();
    static QString socketPath();

    // One command line, as the terminal typed it after "ctl".
    static QCoro::Task<Reply> run(QStringList args);

private:
    QCoro::Task<> serve(QLocalSocket* socket);

    QLocalServer m_server;
};

// The terminal side: sends the arguments, prints the answer, returns the exit code.
int runControlClient(const QStringList& args);
