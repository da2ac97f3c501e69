#pragma once
// The period summaries: ten modes over the summary procedures rihui, monhui, kehui, yewuhui and liehui,
// each a caption (the menu item's text), a provider, the mode word sent as @liexin (none: the parameter
// is never given a value) and the widths and hidden columns set up after each query.

#include <QDate>
#include <QList>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct SummaryColumnWidth {
    QString field;
    int width = 0;
};

struct PeriodSummaryMode {
    int code = 0;    // the FormModeTag the menu item writes
    QString caption; // the menu item's text
    QString provider;
    QString word; // @liexin; "" : never assigned
    QList<SummaryColumnWidth> widths;
    QStringList hidden;
};

// The ten modes in the menu's order of codes.
const QList<PeriodSummaryMode>& periodSummaryModes();
// The mode of a code; an unknown code gives 日销售汇总.
const PeriodSummaryMode& periodSummaryMode(int code);

// The range texts of two days: "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59".
QString rangeStartText(const QDate& day);
QString rangeEndText(const QDate& day);

// Declares the procedure's parameters on the dataset: @RETURN_VALUE, then the named input texts.
void DeclareProcedureParams(Platform::ClientDataSet& call, const QStringList& inputs);

// Points the closed dataset at the mode's provider and sets @RETURN_VALUE, @ri1, @ri2 and, in a mode
// with a word, @liexin. A parameter left alone keeps the dataset's earlier value.
void SetPeriodSummaryParams(Platform::ClientDataSet& call, const PeriodSummaryMode& mode, const QDate& from,
                            const QDate& to);

// The numbers as "0.00", the mode's widths, then its hidden columns, on the opened result. A column the
// result lacks throws DataError; what was set before it stays.
void ApplyPeriodSummaryColumns(Platform::ClientDataSet& result, const PeriodSummaryMode& mode);

// The column titles the printout writes "0.00".
QStringList periodSummaryMoneyLabels();

} // namespace Kavrel
