#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// Holds the theme mode. The product always runs dark: the mode is dark from the start (the
// window's first frame reads it), and views bound to it rebuild when it announces a change.
class ThemeManager : public QObject {
    Q_OBJECT
public:
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    explicit ThemeManager(Mode mode = Dark) : m_mode(mode) {}

    Mode mode() const { return m_mode; }

    // Records the mode in the preferences; start-up does it once the window is on screen.
    QCoro::Task<> loadThemeMode();

signals:
    void changed();

private:
    Mode m_mode;
};
