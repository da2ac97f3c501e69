#pragma once
// Unit Xiugaidanji: TForm64 "修改单据", the header edit of one stored bill, opened by the bill inquiry
// on the bill of its current row. The bill's date, salesman and note are edited (number and partner
// shown read-only); 确定(F6) rewrites them on every stored line of the bill through yewukehu "xiugai"
// and refreshes the inquiry's rows; 取消(ESC) writes nothing.

#include <QDialog>
#include <QPointer>
#include <QTime>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class TForm25;

class TForm64 : public QDialog {
    Q_OBJECT
public:
    // The dialog edits the bill of the inquiry's current row.
    explicit TForm64(TForm25* inquiry, QWidget* parent = nullptr);

    QLineEdit* Edit1;                         // 单据号, read-only
    QLineEdit* Edit4;                         // 往来单位, read-only
    QDateEdit* DateTimePicker1;               // 单据日期
    QComboBox* ComboBox1;                     // 业务员: the staff names, typing allowed
    QLineEdit* Edit3;                         // 备注
    QToolButton* SpeedButton6;                // 确定(F6)
    QToolButton* SpeedButton1;                // 取消(ESC)
    Platform::ClientDataSet* ClientDataSet25; // the staff names (yuangon)
    Platform::ClientDataSet* ClientDataSet1;  // yewukehu

public slots:
    void FormCreate();        // fills the dialog from the inquiry's row
    void SpeedButton6Click(); // 确定(F6)
    void SpeedButton1Click(); // 取消(ESC)

private:
    bool FormKeyDown(QKeyEvent& key);

    QPointer<TForm25> m_inquiry;
    QTime m_timeOfDay; // the clock when the dialog was filled: the new date's time of day
};

} // namespace Kavrel
