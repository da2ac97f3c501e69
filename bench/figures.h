#pragma once
// What every benchmark prints: the median and p99 of an operation's times beside the raw database
// operation it stands on, measured in the same run, as one "figure" line that scripts/bench.sh gathers
// into the README's performance table. A smoke run (KV_BENCH_SMOKE, as ./test.sh runs them) does every
// step once and times nothing worth reading.

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Bench {

// True in a smoke run.
bool smokeRun();
// The number of repetitions: the given one, or 1 in a smoke run.
int repetitions(int full);

// Times of one operation, in milliseconds (or any measure taken several times).
class Samples {
public:
    void add(double ms) { m_ms.append(ms); }
    int count() const { return int(m_ms.size()); }
    double median() const;
    double p99() const;

private:
    double at(double quantile) const;
    QList<double> m_ms;
};

// The milliseconds that f takes.
template <typename F> double msOf(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Runs f `warmUp` times untimed, then `times` times timed (each 1 in a smoke run).
template <typename F> Samples timeEach(int times, int warmUp, F&& f) {
    Samples s;
    for (int i = 0, n = repetitions(warmUp); i < n; ++i)
        f();
    for (int i = 0, n = repetitions(times); i < n; ++i)
        s.add(msOf(f));
    return s;
}

// An operation and the raw one it is set beside, timed in turns: each warmed up `warmUp` times, then
// `rounds` rounds of f then g, `times` timed runs of each in all (each 1 in a smoke run). Both then meet
// the machine in the same state: a run just after a heavy one, or beside a busy neighbour, moves both.
template <typename F, typename G>
std::pair<Samples, Samples> timeInTurns(int times, int warmUp, int rounds, F&& f, G&& g) {
    std::pair<Samples, Samples> s;
    for (int i = 0, n = repetitions(warmUp); i < n; ++i) {
        f();
        g();
    }
    const int n = repetitions(times);
    rounds = std::clamp(rounds, 1, n);
    for (int r = 0; r < rounds; ++r) {
        const int each = n / rounds + (r < n % rounds ? 1 : 0);
        for (int i = 0; i < each; ++i)
            s.first.add(msOf(f));
        for (int i = 0; i < each; ++i)
            s.second.add(msOf(g));
    }
    return s;
}

struct Figure {
    QString operation;
    double median = 0;
    double p99 = NAN; // none for a single measurement such as a throughput
    QString unit = QStringLiteral("ms");
    QString rawOperation; // empty: nothing raw beside it
    double rawMedian = NAN;
};

Figure figure(const QString& operation, const Samples& s, const QString& rawOperation = {},
              const Samples& raw = {});
// The figure line: "figure | operation | median | p99 | raw operation | raw median | ratio".
QString figureLine(const Figure& f);
// Prints the line on standard output.
void print(const Figure& f);

} // namespace Bench
