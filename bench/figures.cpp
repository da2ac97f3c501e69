/*
 * Smoke-run detection, repetition counts, nearest-rank quantiles over Samples, building a Figure
 * from the operation's samples and the optional raw ones, and formatting the pipe-separated figure
 * line written to standard output.
 */
#include "bench/figures.h"

#include <QTextStream>

#include <algorithm>

namespace Bench {

bool smokeRun() {
    return qEnvironmentVariableIsSet("KV_BENCH_SMOKE");
}

int repetitions(int full) {
    // A full count of 0 stays 0 even in a smoke run.
    return smokeRun() ? std::min(full, 1) : full;
}

// The nearest-rank quantile: p99 of fewer than a hundred samples is their worst.
double Samples::at(double quantile) const {
    // An empty set yields NAN, which number() prints as a dash.
    if (m_ms.isEmpty())
        return NAN;
    QList<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    // Five samples at 0.99 give ceil(4.95) = 5, index 4, the worst; four samples at 0.5 give rank
    // 2, index 1, the lower middle. The clamp keeps a quantile of 0 at index 0.
    const auto rank = qsizetype(std::ceil(quantile * double(sorted.size())));
    return sorted.at(std::clamp<qsizetype>(rank - 1, 0, sorted.size() - 1));
}

double Samples::median() const {
    return at(0.5);
}

double Samples::p99() const {
    return at(0.99);
}

// Without raw samples the raw median comes out as NAN.
Figure figure(const QString& operation, const Samples& s, const QString& rawOperation, const Samples& raw) {
    Figure f;
    f.operation = operation;
    f.median = s.median();
    f.p99 = s.p99();
    f.rawOperation = rawOperation;
    f.rawMedian = raw.median();
    return f;
}

namespace {

QString number(double value, const QString& unit) {
    if (std::isnan(value))
        return QStringLiteral("–");
    // The digits shrink as the value grows: 123.4 prints as "123 ms", 12.34 as "12.3 ms", 0.1234
    // as "0.123 ms".
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : 3;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit);
}

} // namespace

QString figureLine(const Figure& f) {
    // A positive raw median is required, so the ratio never divides by zero; e.g. a median of 6
    // beside 2 prints "3.00×".
    const bool hasRaw = !f.rawOperation.isEmpty() && !std::isnan(f.rawMedian) && f.rawMedian > 0;
    return QStringList{QStringLiteral("figure"),
                       f.operation,
                       number(f.median, f.unit),
                       number(f.p99, f.unit),
                       hasRaw ? f.rawOperation : QStringLiteral("–"),
                       hasRaw ? number(f.rawMedian, f.unit) : QStringLiteral("–"),
                       hasRaw ? QStringLiteral("%1×").arg(f.median / f.rawMedian, 0, 'f', 2)
                              : QStringLiteral("–")}
        .join(QStringLiteral(" | "));
}

void print(const Figure& f) {
    QTextStream(stdout) << figureLine(f) << Qt::endl;
}

} // namespace Bench
