#pragma once
// What the read-only lists over a range of days share (the settlement details; the partner, shift,
// trade detail and summary inquiries; the goods ranking): a top panel with the window's own search
// controls and the range of days, 查询, 打印 and 关闭, a read-only grid that selects whole rows, and the
// printout of the rows the last search left. The lists only read; each window builds its statement in
// the core and opens it in SpeedButton4Click.

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/listwindows/masterlistwindow.h"

#include <QWidget>

class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class RangeListWindow : public QWidget {
    Q_OBJECT
public:
    ~RangeListWindow() override;

    QFrame* Panel1;
    QDateTimeEdit* DateTimePicker1; // the first day
    QDateTimeEdit* DateTimePicker2; // the last day
    QToolButton* SpeedButton4;      // 查询
    QToolButton* SpeedButton3;      // 打印
    QToolButton* SpeedButton5;      // 关闭
    Platform::DBGrid* DBGrid1;

    GridPrintout& Printout() { return *m_printout; }

public slots:
    virtual void SpeedButton4Click() = 0; // 查询
    void SpeedButton3Click();             // 打印: the preview, from which the user prints
    void SpeedButton5Click();             // 关闭

protected:
    explicit RangeListWindow(const QString& caption);

    // A dataset of the list on the main window's connection, with its persistent fields.
    Platform::ClientDataSet* AddDataSet(const char* name, const QString& provider,
                                        const QList<ListField>& fields);
    // The dataset the grid shows and the printout prints.
    void ShowList(Platform::ClientDataSet* list, const PrintoutConfig& printout);
    // The top panel: the controls before the range, between its two days and after it; the buttons follow.
    void LayOut(const QList<QWidget*>& before, QWidget* between, const QList<QWidget*>& after);
    // Enter in the box runs 查询.
    void SearchOnEnter(QLineEdit* box);

private:
    GridPrintout* m_printout = nullptr;
};

} // namespace Kavrel
