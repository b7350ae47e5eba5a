#pragma once

#include <QCoro/QCoroTask>

class QQuickWindow;

// Moments the client reports itself for the benchmarks in bench/ (with ORVANE_REPORT_FIRST_FRAME
// set), so that no benchmark has to poll the interface. Each report is one line on standard
// output: "<label> <milliseconds> <resident KiB>".

// "connection-started <CLOCK_MONOTONIC ms>" each time the connection reaches "Started".
void reportConnectionStarts();

// With ORVANE_BENCH_TOUR set: reports "home-rest <ms since the process started>" five seconds
// after the home page, then opens every page once over it and closes it again, a frame each,
// then reports "tour-done <ms since the process started>".
QCoro::Task<> tourPagesForBenchmark(QQuickWindow* window);
