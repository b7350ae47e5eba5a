#pragma once

#include <QObject>
#include <QString>

// How the one application-wide loading overlay looks: the spinner's size, the box's corners and
// how long a toast stays. (It is always dark, lets input through and ignores taps: the window's
// overlay is built so.)
struct LoadingOverlaySettings {
    int indicatorSize = 45;
    int radius = 10;
    int displayMs = 2000;
};

// The application-wide spinner and toast facility. Services ask for it here; the window
// shows it (and nothing shows it when there is no window, e.g. in tests).
class LoadingOverlay : public QObject {
    Q_OBJECT
public:
    enum class Kind { Plain, Success, Info, Error };
    Q_ENUM(Kind)

    static LoadingOverlay& instance();

    void configure(const LoadingOverlaySettings& settings) { m_settings = settings; }
    const LoadingOverlaySettings& settings() const { return m_settings; }

    void showSpinner(const QString& text = {}) { emit spinnerRequested(text); }
    void toast(Kind kind, const QString& text) { emit toastRequested(kind, text); }
    void dismiss() { emit dismissRequested(); }

signals:
    void spinnerRequested(const QString& text);
    void toastRequested(LoadingOverlay::Kind kind, const QString& text);
    void dismissRequested();

private:
    LoadingOverlaySettings m_settings;
};
