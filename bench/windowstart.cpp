// varuno-window-start: one start of a window, for bench/window-start. Shows either the program's
// main window on a program folder, as varuno-builder starts it, or an empty window of a given size,
// and prints how many nanoseconds passed from the moment its caller started the process (the
// caller's monotonic clock, passed as the second argument) to the window's first exposure on the
// screen; then it ends.
//
//   varuno-window-start program SPAWNED_NS PROGRAM_DIR
//   varuno-window-start empty SPAWNED_NS WIDTH HEIGHT
//
// It prints "<nanoseconds> <width>x<height>".

#include "ui/mainwindow.h"
#include "ui/qtprompts.h"
#include "ui/startup.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Ends the program at the window's first exposure, reporting the time since spawned.
class FirstExposure : public QObject
{
public:
    // The exposure reaches the window's native window, which exists once the widget is created.
    FirstExposure(QWidget& window, qint64 spawnedNs) : m_window(window), m_spawnedNs(spawnedNs)
    {
        window.winId();
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window.windowHandle() && event->type() == QEvent::Expose && !m_seen) {
            m_seen = true;
            const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            std::printf("%lld %dx%d\n", static_cast<long long>(now - m_spawnedNs), m_window.width(),
                        m_window.height());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    qint64 m_spawnedNs;
    bool m_seen = false;
};

int usage()
{
    std::fprintf(stderr, "usage: varuno-window-start program SPAWNED_NS PROGRAM_DIR\n"
                         "       varuno-window-start empty SPAWNED_NS WIDTH HEIGHT\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        return usage();
    const qint64 spawnedNs = args.at(2).toLongLong();

    QtPrompts prompts;
    std::unique_ptr<Startup> startup;
    std::unique_ptr<QWidget> empty;
    QWidget* window = nullptr;
    if (args.at(1) == QLatin1String("program")) {
        startup = std::make_unique<Startup>(args.at(3), prompts);
        window = &startup->mainWindow();
    } else if (args.at(1) == QLatin1String("empty") && args.size() >= 5) {
        empty = std::make_unique<QWidget>();
        empty->resize(args.at(3).toInt(), args.at(4).toInt());
        window = empty.get();
    } else {
        return usage();
    }
    FirstExposure watch(*window, spawnedNs);
    window->show();
    return QApplication::exec();
}
