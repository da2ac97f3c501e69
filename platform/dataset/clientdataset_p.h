#pragma once
// Internals shared by the files that implement ClientDataSet.

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/filterexpression.h"

#include <vector>

namespace Platform {

enum class RowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };

struct DataRow {
    QVariantList values;   // one per field, in field order; calculated fields included
    QVariantList original; // the values as last merged, kept while the row is modified or deleted
    qint64 id = 0;         // the bookmark
    qint64 seq = 0;        // when the row entered the change log
    RowStatus status = RowStatus::Unchanged;
};

struct IndexDef {
    QString name;
    QStringList fields;
    QStringList descending; // lower-case names
};

struct SumAggregate {
    QString name;
    QString field;
};

struct ClientDataSet::Private {
    explicit Private(ClientDataSet* owner) : q(owner) {}

    ClientDataSet* q;
    // Natural order; deleted rows stay here (out of the view) until the change log merges.
    std::vector<std::unique_ptr<DataRow>> rows;
    std::vector<DataRow*> view; // filtered and ordered
    int cur = -1;
    qint64 nextId = 1;
    qint64 nextSeq = 1;

    DataRow* editRow = nullptr;
    QVariantList editBuf;
    bool modified = false;
    bool updatingRecord = false; // the controls are writing what is typed in them

    // The row OnCalcFields or OnFilterRecord is looking at, instead of the current one.
    QVariantList* context = nullptr;
    int contextRecNo = 0;
    bool calculating = false;

    std::unique_ptr<FilterExpression> filter;
    QList<IndexDef> indexes;
    IndexDef fieldNamesIndex; // SetIndexFieldNames
    QList<SumAggregate> aggregates;
    mutable QHash<QString, QVariant> aggregateCache;
    mutable bool aggregatesValid = false;

    bool hasCalcFields() const;
    const QVariantList* activeValues() const;
    QVariant value(int fieldIndex) const;
    QVariant typed(int fieldIndex, const QVariant& raw) const; // dates kept as wire text become QDateTime
    QString qualified(const QString& message) const;           // prefixes the dataset's name

    // loading
    void load(const DataPacket& packet);
    void buildFields(const QList<FieldDef>& defs);
    void bindFilter();

    // view
    void rebuildView(const DataRow* keep);
    bool accepts(DataRow* row);
    const IndexDef* activeIndex() const;
    void sortView();
    int viewPos(const DataRow* row) const;
    void recalc(QVariantList& values, int recNo);
    void recalcAll();
    QVariantList dataValues(const QVariantList& values) const;
    QList<FieldDef> dataFieldDefs() const;
    void invalidate() { aggregatesValid = false; }
    void reorder(); // applies a new filter or order to an open dataset, keeping the current row

    // Points Field::Value and RecNo at another row while an event looks at it.
    class ContextGuard {
    public:
        ContextGuard(Private* d, QVariantList* values, int recNo, bool calculating);
        ~ContextGuard();
        ContextGuard(const ContextGuard&) = delete;
        ContextGuard& operator=(const ContextGuard&) = delete;

    private:
        Private* m_d;
        QVariantList* m_values;
        int m_recNo;
        bool m_calculating;
    };

    // navigation
    void requireActive() const;
    void placeCursor(int pos); // plain repositioning: Bof and Eof off unless empty
    void moveTo(int pos);      // placeCursor, and tells the views
    void removeRow(DataRow* row);
    void beginInsert(bool append);

    // signals, held back while controls are disabled
    void emitReset();
    void emitCurrent();
    void emitRow(int pos);
    void emitState();
    void updateRecord();
    void setState(DataSetState state);
};

} // namespace Platform
