#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// Holds the theme mode. The product always runs dark: the mode is fixed to dark when the
// manager is registered, and views bound to it rebuild when it announces a change.
class ThemeManager : public QObject {
    Q_OBJECT
public:
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    explicit ThemeManager(Mode mode = Dark) : m_mode(mode) {}

    Mode mode() const { return m_mode; }

    // Runs once when the registry first hands the manager out.
    void onInit() { loadThemeMode(); }

signals:
    void changed();

private:
    QCoro::Task<> loadThemeMode();

    Mode m_mode;
};
