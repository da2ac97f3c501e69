#pragma once
// The in-memory client dataset that every window reads and edits. It holds copies of the rows that a
// provider returned, a current row, an edit buffer and a change log that ApplyUpdates sends back.
// Method names follow the documented behaviour of the windows (FieldByName, First, Next, Post, ...).

#include "platform/dataset/appserver.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/datapacket.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class ClientDataSet;

enum class FieldKind { Data, Calculated, InternalCalc };
enum class DataSetState { Inactive, Browse, Edit, Insert };

class Field {
public:
    Field(ClientDataSet* owner, const QString& name, FieldType type, int size, FieldKind kind);

    ClientDataSet* DataSet() const { return m_owner; }
    const QString& FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    FieldKind Kind() const { return m_kind; }
    int Index() const { return m_index; } // position among the dataset's fields
    // The declared width of the column the rows came from (text: GBK bytes), as the server gave it with
    // the rows; 0 when unknown (no rows fetched yet, or no width declared).
    int StoredWidth() const { return m_storedWidth; }

    // Display properties used by grids, printouts and column settings.
    QString DisplayLabel;  // empty: the field name
    QString DisplayFormat; // e.g. "0.00" for a number, "yyyy-MM-dd" for a date
    bool Visible = true;
    int DisplayWidth = 0;  // in characters; 0: from Size or the type
    bool ReadOnly = false; // guards typing in grids; code may still write the field
    // Where grids put the value in its cell; empty: numbers to the right, other values to the left.
    std::optional<Qt::Alignment> Alignment;
    int DisplayChars() const; // DisplayWidth, or the default width of the field's type and size

    QString Label() const { return DisplayLabel.isEmpty() ? m_name : DisplayLabel; }

    // Value of the current row (the edit buffer while editing). Reading with no current row gives null.
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const; // null: ""
    double AsFloat() const;   // null or unparsable: 0; text is parsed
    qint64 AsInteger() const;
    bool AsBoolean() const;       // also "1"/"true"/"是"
    QDateTime AsDateTime() const; // from QDateTime or the text forms "yyyy-MM-dd[ HH:mm:ss]"
    QByteArray AsBytes() const;
    QString DisplayText() const;                        // formatted with DisplayFormat
    QString DisplayTextOf(const QVariant& value) const; // any value of this field, formatted the same way

    // Writing needs the dataset in Edit or Insert state (else DataError); values are converted to
    // the field's type. Every assignment runs OnChange, after calculated fields are refreshed.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsInteger(qint64 value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value); }
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    void Clear() { SetValue(QVariant()); }

    std::function<void(Field&)> OnChange;

private:
    friend class ClientDataSet;
    ClientDataSet* m_owner;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    int m_index = -1;
    int m_storedWidth = 0;
    bool m_declared = false; // added by AddField, kept over Close; others come from the opened rows
};

struct UpdateError {
    int recNo = 0; // 1-based position of the refused row in the current view, 0 for a deleted row
    ChangeKind kind = ChangeKind::Insert;
    QString message;
};

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject* parent = nullptr);
    ~ClientDataSet() override;

    // --- binding to the server
    AppServer* RemoteServer() const { return m_server; }
    void SetRemoteServer(AppServer* server) { m_server = server; }
    QString ProviderName;
    QString CommandText; // empty: the provider's last text for this session

    // --- fields
    // Persistent fields declared before Open: only they exist after Open, and each Data field must be
    // in the result (else Open throws DataError naming the missing field). Without declared fields the
    // result's fields are used.
    Field* AddField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    void ClearFields(); // drops declared fields (dataset must be closed)
    const QList<Field*>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    Field* FindField(const QString& name) const;   // case-insensitive; nullptr when absent
    Field* FieldByName(const QString& name) const; // throws DataError when absent
    QVariant FieldValues(const QString& name) const { return FieldByName(name)->Value(); }

    // --- opening and closing
    void Open();  // fetch with CommandText and Params through RemoteServer
    void Close(); // drops rows, change log and state; fields declared stay
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    void Refresh(); // reopens and keeps the current row by position where possible
    // Opens on rows that came from elsewhere (a procedure result, a test).
    void LoadPacket(const DataPacket& packet);
    // Opens an empty dataset on the declared fields; its rows live only on the client.
    void CreateDataSet();
    // The rows as the dataset holds them now (change log merged); dates may still be the wire's text.
    DataPacket Data() const;
    DataSetState State() const { return m_state; }

    // --- procedures and statements
    QList<Param>& Params() { return m_params; }
    const QList<Param>& Params() const { return m_params; }
    Param* FindParam(const QString& name);   // case-insensitive
    Param& ParamByName(const QString& name); // throws DataError when absent
    // Adds a parameter, or returns the existing one of that name.
    Param& AddParam(const QString& name, FieldType type, ParamDirection dir = ParamDirection::Input);
    void Execute(); // runs CommandText (or the provider's procedure with Params); output values kept
    qint64 RowsAffected() const { return m_rowsAffected; }

    // --- navigation: Bof after open, First, or a Prior that did not move; Eof after a Next that did
    // not move (moving onto the last row does not set it); both on an empty dataset.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // returns how far it moved
    int RecNo() const;        // 1-based in the current view; 0 when empty
    void SetRecNo(int recNo);
    int RecordCount() const; // rows in the current view (filter applied), a row being inserted included
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    // Finds the first row whose fields (names separated by ';') equal the values; moves to it.
    bool Locate(const QString& fields, const QVariantList& values, bool caseInsensitive = false,
                bool partialKey = false);
    bool Locate(const QString& field, const QVariant& value) { return Locate(field, QVariantList{value}); }
    using Bookmark = qint64;
    Bookmark GetBookmark() const; // stable for the life of the row
    bool BookmarkValid(Bookmark bookmark) const;
    void GotoBookmark(Bookmark bookmark);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    // Tells views that field properties (Visible, DisplayLabel, DisplayWidth, ...) changed.
    void NotifyFieldsChanged();

    // --- editing
    void Edit();
    void Append();
    void Insert(); // inserts before the current row
    // Post and CheckBrowseMode take first what the controls hold typed and not yet written (updatingRecord).
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a pending edit (one with no assignment is cancelled)
    bool Modified() const;  // a field was assigned since Edit, Append or Insert

    // --- change log
    int ChangeCount() const;
    QList<Change> Delta() const; // inserted, modified and deleted rows with their original values
    void CancelUpdates();        // back to the rows as last merged
    // The current row's change leaves the change log: an inserted row goes, a modified one gets its
    // values as last merged back. Nothing for a row without a change.
    void RevertRecord();
    void MergeChangeLog();  // the current rows become the original ones
    bool LogChanges = true; // false: edits merge at once and are never applied
    // Sends the change log through RemoteServer with the dataset's own CommandText; refused rows stay
    // in the log with their messages (UpdateErrors), applied rows merge. Returns the number refused.
    int ApplyUpdates(int maxErrors = -1);
    const QList<UpdateError>& UpdateErrors() const { return m_updateErrors; }

    // --- local filters: "名称 = 'x'", "数量 > 0 and 仓库 <> ''", "xinming = '管理员'" (=, <>, <, <=, >, >=,
    // and, or, is null, is not null; text literals in single quotes). OnFilterRecord applies as well.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);
    std::function<bool(ClientDataSet&)> OnFilterRecord;

    // --- temporary indexes: fields separated by ';', descending ones named in descFields
    void AddIndex(const QString& name, const QString& fields, const QString& descFields = QString());
    void DeleteIndex(const QString& name);
    QStringList IndexNames() const;
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name); // "" returns to the original order
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& fields); // ascending on the named fields

    // --- maintained aggregates
    void AddSumAggregate(const QString& name, const QString& field);
    QVariant AggregateValue(const QString& name) const; // sum over the current view; null when empty

    // --- events (a handler may throw DataError to abort the action)
    std::function<void(ClientDataSet&)> OnCalcFields;
    std::function<void(ClientDataSet&)> OnNewRecord;
    std::function<void(ClientDataSet&)> BeforePost;
    std::function<void(ClientDataSet&)> AfterPost;
    std::function<void(ClientDataSet&)> BeforeDelete;
    std::function<void(ClientDataSet&)> AfterDelete;
    std::function<void(ClientDataSet&)> BeforeScroll;
    std::function<void(ClientDataSet&)> AfterScroll;
    std::function<void(ClientDataSet&)> AfterOpen;
    std::function<void(ClientDataSet&)> BeforeClose;

    // --- row access for models and printouts, without moving the current row
    QVariant ValueAt(int row, int fieldIndex) const; // row 0-based in the current view

signals:
    // For views; not sent while controls are disabled (EnableControls sends dataReset once).
    void dataReset();             // rows, order, filter or fields changed
    void rowChanged(int row);     // one row's values changed (0-based)
    void currentChanged(int row); // the current row moved (0-based, -1 when none)
    void stateChanged(Platform::DataSetState state);
    // Post and CheckBrowseMode are about to look at the current row (a save, a close, a move): a control
    // holding a typed value it has not written yet writes it now, as leaving it would, since a tool button
    // or a key of the window takes no focus from it. A value its field refuses throws DataError and stops
    // what the dataset was doing. Not sent while controls are disabled, nor while the controls write.
    void updatingRecord();
    // First in the destructor, its fields taken off but not yet freed: views that keep fields (a grid's
    // model) drop them. Controls that show the current row are not told: they go with their window, which
    // deletes the dataset first among its children, and must not show anything while it does.
    void aboutToBeDestroyed();

private:
    friend class Field;
    struct Private;
    std::unique_ptr<Private> d;
    AppServer* m_server = nullptr;
    QList<Field*> m_fields;
    QList<Param> m_params;
    QList<UpdateError> m_updateErrors;
    QString m_filter;
    QString m_indexName;
    DataSetState m_state = DataSetState::Inactive;
    qint64 m_rowsAffected = 0;
    int m_disableCount = 0;
    bool m_filtered = false;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace Platform
